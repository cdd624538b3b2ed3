// A tiled map replaced by the input: parsed as the battle field reads it, and
// then every cell of every layer looked up with its tileset, as a drawer
// would. A map that loads must keep its own promises: each layer holds one
// cell per tile, and the tilesets come in ascending order.
#include <string>

#include "engine/TileMap.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::bootStage(fuzz::kNow);
    eng::Ptr<eng::TileMap> map = eng::TileMap::fromMemory("map/fuzz.tmx", text);
    if (!map) fuzz::fail("no map node");
    const eng::TileMapData& d = map->data();
    if (!map->loaded() && (!d.layers.empty() || !d.tilesets.empty())) fuzz::fail("a refused map kept content");
    for (size_t i = 1; i < d.tilesets.size(); ++i)
        if (d.tilesets[i - 1].firstGid > d.tilesets[i].firstGid) fuzz::fail("tilesets out of order");
    for (const eng::TileLayer& layer : d.layers) {
        if (layer.width < 0 || layer.height < 0) fuzz::fail("a layer of negative size");
        if (layer.cells.size() != static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height))
            fuzz::fail("a layer without one cell per tile");
        for (int ty = -1; ty <= layer.height; ++ty)
            for (int tx = -1; tx <= layer.width; ++tx)
                if (layer.present(tx, ty)) (void)d.tilesetFor(layer.rawAt(tx, ty));
        (void)d.layer(layer.name);
    }
    (void)map->mapSizeInTiles();
    (void)map->worldBoundingBox();
    eng::Stage::get().shutdown();
    return 0;
}
