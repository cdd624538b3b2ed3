#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {

// Tiled maps in the editor's TMX form, as the fields read them.
//
// What loads: orthogonal maps; tile layers, also inside group layers (a group
// that is hidden hides its layers); layer data as CSV, as <tile gid> elements,
// as base64, base64 + zlib or base64 + gzip; embedded tilesets with one image.
// What is skipped without error: object layers, image layers, external
// tileset files (their tiles are not drawn, the gids stay readable).
// What is refused: a file that is not a map, a map that is not orthogonal or
// has no size. A refused file gives an empty map and one log line; a layer
// whose data cannot be read (zstd, a chunked infinite layer, a wrong cell
// count, broken base64 or compression) is left out with one log line naming
// the file and the layer, and the rest of the map loads.
//
// Gids are the raw numbers with the flip flags (the top four bits) masked
// off; 0 is an empty cell.

constexpr uint32_t kTileFlipHorizontal = 0x80000000u;
constexpr uint32_t kTileFlipVertical = 0x40000000u;
constexpr uint32_t kTileFlipDiagonal = 0x20000000u;
constexpr uint32_t kTileGidMask = 0x0FFFFFFFu;

struct TileLayer {
    std::string name;
    int width = 0;   // in tiles
    int height = 0;  // in tiles
    bool visible = true;   // its own flag and that of every enclosing group
    float opacity = 1;
    std::vector<uint32_t> cells;  // row by row from the top; raw, flip flags kept

    // The gid at (tx from the left, ty from the top); 0 outside the layer.
    uint32_t gidAt(int tx, int ty) const { return rawAt(tx, ty) & kTileGidMask; }
    uint32_t rawAt(int tx, int ty) const {
        if (tx < 0 || ty < 0 || tx >= width || ty >= height) return 0;
        return cells[static_cast<size_t>(ty) * static_cast<size_t>(width) + static_cast<size_t>(tx)];
    }
    bool present(int tx, int ty) const { return gidAt(tx, ty) != 0; }
};

struct Tileset {
    uint32_t firstGid = 1;
    std::string name;
    int tileWidth = 0, tileHeight = 0;
    int spacing = 0, margin = 0;
    int columns = 0, tileCount = 0;
    std::string image;  // asset path of the page, relative to the map's folder resolved; "" external
    int imageWidth = 0, imageHeight = 0;
};

struct TileMapData {
    int width = 0, height = 0;          // in tiles
    int tileWidth = 0, tileHeight = 0;  // in pixels
    std::vector<Tileset> tilesets;      // by ascending firstGid
    std::vector<TileLayer> layers;      // document order, groups flattened
    const TileLayer* layer(const std::string& name) const;  // first of that name; null when none
    // The tileset that holds a gid (flags masked); null when none does.
    const Tileset* tilesetFor(uint32_t gid) const;
};

// Parses a TMX document held in memory. `path` is the map's asset path: it
// names the file in log lines and is the base of the tileset image paths.
// False, with `out` empty and one log line, when the map is refused. Never
// reads past `size`, never throws; the cell count of a layer is capped, so a
// hostile file cannot make it allocate without bound.
bool parseTileMap(const char* data, size_t size, const std::string& path, TileMapData& out);

// The map as a node. Its content size is the map's size in pixels; it draws
// its visible layers (in a window, through the renderer's map drawer) with
// the map's lower-left corner at its own origin.
class TileMap : public Node {
public:
    // Reads the asset `tmxFile` through the stage's files. A missing or
    // refused file gives an empty map (no layers, size 0) and one log line.
    static Ptr<TileMap> create(const std::string& tmxFile);
    static Ptr<TileMap> fromMemory(const std::string& path, const std::string& tmx);
    bool init() override;

    const TileMapData& data() const { return data_; }
    bool loaded() const { return loaded_; }
    const std::string& path() const { return path_; }
    // The named tile layer; null when the map has none of that name.
    const TileLayer* layerNamed(const std::string& name) const { return data_.layer(name); }
    Size mapSizeInTiles() const { return {static_cast<float>(data_.width), static_cast<float>(data_.height)}; }
    Size tileSize() const { return {static_cast<float>(data_.tileWidth), static_cast<float>(data_.tileHeight)}; }
    // Differs between any two maps' contents, and changes whenever this
    // node's data is replaced: what a drawer may key a kept picture of the map by.
    uint64_t revision() const { return revision_; }

    std::string className() const override { return "TileMap"; }
    std::string detail() const override { return path_; }

private:
    void adopt(const std::string& path, bool ok, TileMapData data);
    TileMapData data_;
    std::string path_;
    bool loaded_ = false;
    uint64_t revision_ = 0;
};

}  // namespace eng
