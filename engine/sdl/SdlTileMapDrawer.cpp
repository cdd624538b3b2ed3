#include "engine/sdl/SdlTileMapDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/TileMap.h"
#include "engine/sdl/SdlSignature.h"

namespace eng {

namespace {

// Cells [x0, x1) x [y0, y1) of the layer grid, rows counted from the top.
struct CellRange {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// The cells whose tiles may reach into `view` (window points): the view taken
// into the map's space, widened by the largest tile, which may overhang its
// cell to the right and upwards.
CellRange visibleCells(const TileMapData& map, const Affine& toWindow, Rect view) {
    CellRange all{0, map.width, 0, map.height};
    if (map.tileWidth <= 0 || map.tileHeight <= 0) return all;
    const Affine toMap = toWindow.inverse();
    if (toMap.a == 0 && toMap.b == 0 && toMap.c == 0 && toMap.d == 0) return {};  // squashed flat: nothing shows
    const Rect v = toMap.applyRect(view);
    float overW = 0, overH = 0;
    for (const Tileset& t : map.tilesets) {
        overW = std::max(overW, static_cast<float>(t.tileWidth - map.tileWidth));
        overH = std::max(overH, static_cast<float>(t.tileHeight - map.tileHeight));
    }
    const float gw = static_cast<float>(map.tileWidth), gh = static_cast<float>(map.tileHeight);
    // One cell of slack on every side against rounding to pixels.
    auto clampTo = [](float f, int hi) { return static_cast<int>(std::clamp(f, 0.0f, static_cast<float>(hi))); };
    CellRange r;
    r.x0 = clampTo(std::floor((v.x - overW) / gw) - 1, map.width);
    r.x1 = clampTo(std::ceil((v.x + v.w) / gw) + 1, map.width);
    // Cell row k from the bottom stands at y = k * gh; row ty from the top is k = height - 1 - ty.
    const int k0 = clampTo(std::floor((v.y - overH) / gh) - 1, map.height);
    const int k1 = clampTo(std::ceil((v.y + v.h) / gh) + 1, map.height);
    r.y0 = map.height - k1;
    r.y1 = map.height - k0;
    return r;
}

void drawLayer(const TileMapData& map, const TileLayer& layer, const CellRange& cells, Canvas& canvas,
               const Affine& toWindow, uint8_t opacity) {
    const float gridW = static_cast<float>(map.tileWidth), gridH = static_cast<float>(map.tileHeight);
    const int x1 = std::min(cells.x1, layer.width), y1 = std::min(cells.y1, layer.height);
    // Neighbouring tiles mostly come from one tileset: look it up again only
    // when the gid leaves the last one's range.
    const Tileset* set = nullptr;
    uint32_t setFirst = 0, setEnd = 0;
    for (int ty = std::max(0, cells.y0); ty < y1; ++ty) {
        for (int tx = std::max(0, cells.x0); tx < x1; ++tx) {
            const uint32_t raw = layer.rawAt(tx, ty);
            const uint32_t gid = raw & kTileGidMask;
            if (gid == 0) continue;
            if (!set || gid < setFirst || gid >= setEnd) {
                set = map.tilesetFor(gid);
                if (!set) continue;
                setFirst = set->firstGid;
                // The next tileset's first gid ends this one's range.
                setEnd = UINT32_MAX;
                for (const Tileset& t : map.tilesets)
                    if (t.firstGid > setFirst && t.firstGid < setEnd) setEnd = t.firstGid;
            }
            if (set->image.empty() || set->columns <= 0 || set->tileWidth <= 0 || set->tileHeight <= 0) continue;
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
        const TileMapData& data = map->data();
        // The layers' pixels depend on the map's data and its opacity (and
        // on where it is placed, which `drawMoving` takes as well).
        Signature key;
        const uint64_t revision = map->revision();
        const uint8_t opacity = map->opacity();
        key.add(revision);
        key.add(opacity);
        // Its cells, and the tiles that overhang them to the right and upwards.
        float overW = 0, overH = 0;
        for (const Tileset& t : data.tilesets) {
            overW = std::max(overW, static_cast<float>(t.tileWidth - data.tileWidth));
            overH = std::max(overH, static_cast<float>(t.tileHeight - data.tileHeight));
        }
        const Rect box{0, 0, static_cast<float>(data.width * data.tileWidth) + overW,
                       static_cast<float>(data.height * data.tileHeight) + overH};
        canvas.drawMoving(key.h, box, map->worldTransform(), [&](const Affine& toWindow, Rect view) {
            const CellRange cells = visibleCells(data, toWindow, view);
            if (cells.x0 >= cells.x1 || cells.y0 >= cells.y1) return;
            for (const TileLayer& layer : data.layers) {
                if (!layer.visible || layer.opacity <= 0) continue;
                const float o = static_cast<float>(opacity) * std::min(1.0f, layer.opacity);
                drawLayer(data, layer, cells, canvas, toWindow, static_cast<uint8_t>(o));
            }
        });
        return true;
    };
}

}  // namespace eng
