#include "engine/sdl/SdlTileMapDrawer.h"

#include <algorithm>

#include "engine/TileMap.h"

namespace eng {

namespace {

void drawLayer(const TileMapData& map, const TileLayer& layer, Canvas& canvas, const Affine& toWindow,
               uint8_t opacity) {
    const float gridW = static_cast<float>(map.tileWidth), gridH = static_cast<float>(map.tileHeight);
    for (int ty = 0; ty < layer.height; ++ty) {
        for (int tx = 0; tx < layer.width; ++tx) {
            const uint32_t raw = layer.rawAt(tx, ty);
            const uint32_t gid = raw & kTileGidMask;
            if (gid == 0) continue;
            const Tileset* set = map.tilesetFor(gid);
            if (!set || set->image.empty() || set->columns <= 0 || set->tileWidth <= 0 || set->tileHeight <= 0)
                continue;
            const uint32_t local = gid - set->firstGid;
            if (set->tileCount > 0 && local >= static_cast<uint32_t>(set->tileCount)) continue;
            const int col = static_cast<int>(local % static_cast<uint32_t>(set->columns));
            const int row = static_cast<int>(local / static_cast<uint32_t>(set->columns));
            const Rect src{static_cast<float>(set->margin + col * (set->tileWidth + set->spacing)),
                           static_cast<float>(set->margin + row * (set->tileHeight + set->spacing)),
                           static_cast<float>(set->tileWidth), static_cast<float>(set->tileHeight)};
            // Node space has y up; row 0 is the top row of the map.
            const Rect dst{static_cast<float>(tx) * gridW, static_cast<float>(map.height - 1 - ty) * gridH,
                           static_cast<float>(set->tileWidth), static_cast<float>(set->tileHeight)};
            canvas.drawImage(set->image, src, dst, toWindow, opacity, {}, (raw & kTileFlipHorizontal) != 0,
                             (raw & kTileFlipVertical) != 0);
        }
    }
}

}  // namespace

SdlRenderer::NodeDrawer tileMapDrawer() {
    return [](Node& node, Canvas& canvas) {
        auto* map = dynamic_cast<TileMap*>(&node);
        if (!map) return false;
        const Affine toWindow = map->worldTransform();
        for (const TileLayer& layer : map->data().layers) {
            if (!layer.visible || layer.opacity <= 0) continue;
            const float o = static_cast<float>(map->opacity()) * std::min(1.0f, layer.opacity);
            drawLayer(map->data(), layer, canvas, toWindow, static_cast<uint8_t>(o));
        }
        return true;
    };
}

}  // namespace eng
