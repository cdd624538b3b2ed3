/*
 * Reads orthogonal TMX maps into TileMapData and wraps them in a TileMap node. parseTileMap()
 * checks the map header, then a Reader walks the XML, flattens groups into one layer list and
 * collects the tilesets. A broken layer or tileset is logged and left out while the rest still
 * loads; a bad header fails the whole map. The factories return a node either way and hand the
 * result to adopt(), which records whether loading worked.
 */
#include "engine/TileMap.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "engine/Stage.h"

namespace eng {

namespace {

// Far above any map the game ships (32 x 20) and small enough that a forged
// size cannot exhaust memory: 4M cells are 16 MB.
constexpr long long kMaxCells = 4LL * 1024 * 1024;
// Groups are read by recursion, so this also bounds the stack a map file can use.
constexpr int kMaxGroupDepth = 32;

// Keeps the trailing slash: "maps/a.tmx" gives "maps/", and a bare "a.tmx" gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "a/b/../c" -> "a/c", so a page path names one file whatever way it was written.
std::string joinPath(const std::string& folder, const std::string& rel) {
    // A path that is already absolute ignores the folder and is returned as written.
    if (!rel.empty() && rel[0] == '/') return rel;
    std::vector<std::string> parts;
    auto push = [&](const std::string& s) {
        size_t start = 0;
        while (start <= s.size()) {
            size_t end = s.find('/', start);
            if (end == std::string::npos) end = s.size();
            std::string part = s.substr(start, end - start);
            if (part == "..") {
                // A ".." removes the part before it; with nothing left to remove it is kept. So
                // "maps/" and "../img/t.png" give "img/t.png", while an empty folder and
                // "../t.png" give "../t.png".
                if (!parts.empty() && parts.back() != "..") parts.pop_back();
                else parts.push_back(part);
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            start = end + 1;
        }
    };
    push(folder);
    push(rel);
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Appends the decoded bytes to out. Each character adds 6 bits and a byte leaves as soon as 8 are
// waiting: in "TWFu", T (19) and W (22) make 1238, and shifting off the 4 spare bits gives 77, the
// letter M. On false, out may hold a partial result.
bool decodeBase64(const char* text, std::vector<unsigned char>& out) {
    unsigned buffer = 0;
    int bits = 0;
    bool ended = false;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ended = true;
            continue;
        }
        const int v = base64Value(c);
        if (v < 0 || ended) return false;
        // The buffer is not cleared between bytes: used bits move up and fall off the top, and the
        // mask below picks out the current byte.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    return true;
}

// Inflates into exactly `expected` bytes; more or fewer is an error.
bool inflateExact(const std::vector<unsigned char>& in, bool gzip, size_t expected, std::vector<unsigned char>& out) {
    z_stream z{};
    // 15 is the largest window size; adding 16 makes zlib expect a gzip header instead of a zlib
    // one.
    if (inflateInit2(&z, gzip ? 15 + 16 : 15) != Z_OK) return false;
    out.assign(expected, 0);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // With Z_FINISH a stream longer than the buffer stops short of its end.
    const int rc = inflate(&z, Z_FINISH);
    // Both tests are needed. A full buffer without the end of the stream means there was more
    // data, and an end reached early means too little. The output cannot grow past the expected
    // size, whatever the input claims.
    const size_t produced = expected - z.avail_out;
    inflateEnd(&z);
    return rc == Z_STREAM_END && produced == expected;
}

// Lives for one parse and only borrows the path and the map. The map's own size and tile size must
// be set beforehand, because layers and tilesets that state none fall back to them.
struct Reader {
    const std::string& path;
    TileMapData& map;

    // Why a layer's data could not be read; empty when it could.
    std::string readCells(pugi::xml_node data, size_t count, std::vector<uint32_t>& cells) {
        if (data.child("chunk")) return "chunked (infinite map) data";
        const std::string encoding = data.attribute("encoding").as_string();
        const std::string compression = data.attribute("compression").as_string();
        cells.clear();
        // The count was checked against kMaxCells by layer(), which bounds this allocation.
        cells.reserve(count);
        if (encoding.empty()) {
            if (!compression.empty()) return "compression without encoding";
            for (pugi::xml_node t : data.children("tile")) {
                // Tested before the push, so an overlong list stops at the first extra cell.
                if (cells.size() == count) return "more cells than the layer holds";
                cells.push_back(static_cast<uint32_t>(t.attribute("gid").as_ullong(0)));
            }
        } else if (encoding == "csv") {
            if (!compression.empty()) return "compressed CSV";
            const char* p = data.text().get();
            // Runs of commas and white space are skipped as one separator, so a trailing comma or
            // line break adds no cell.
            while (*p) {
                while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t' || *p == ',') ++p;
                if (!*p) break;
                // strtoull alone would accept a sign and turn "-1" into a huge value, so the first
                // character must be a digit.
                if (*p < '0' || *p > '9') return "a CSV cell that is not a number";
                // strtoull sets errno on overflow but does not clear it on success, so an old
                // ERANGE would be taken for a new one.
                errno = 0;
                char* end = nullptr;
                unsigned long long v = std::strtoull(p, &end, 10);
                if (errno == ERANGE || v > 0xFFFFFFFFull) return "a CSV cell out of range";
                if (cells.size() == count) return "more cells than the layer holds";
                cells.push_back(static_cast<uint32_t>(v));
                p = end;
                if (*p && *p != ',' && *p != ' ' && *p != '\n' && *p != '\r' && *p != '\t')
                    return "a CSV cell that is not a number";
            }
        } else if (encoding == "base64") {
            std::vector<unsigned char> bytes;
            if (!decodeBase64(data.text().get(), bytes)) return "broken base64";
            // Binary data holds one 32-bit value per cell, so a 32x20 layer must decode to 2560
            // bytes.
            const size_t want = count * 4;
            if (compression == "zlib" || compression == "gzip") {
                std::vector<unsigned char> raw;
                if (!inflateExact(bytes, compression == "gzip", want, raw)) return "broken " + compression + " data";
                bytes.swap(raw);
            } else if (!compression.empty()) {
                return "unsupported compression " + compression;
            }
            if (bytes.size() != want) return "wrong cell count";
            // Built byte by byte, lowest first, so the result does not depend on the machine's
            // byte order: 05 00 00 80 becomes 0x80000005. Bits outside kTileGidMask stay in the
            // cell; tilesetFor() masks them off.
            for (size_t i = 0; i < count; ++i)
                cells.push_back(static_cast<uint32_t>(bytes[4 * i]) | static_cast<uint32_t>(bytes[4 * i + 1]) << 8 |
                                static_cast<uint32_t>(bytes[4 * i + 2]) << 16 |
                                static_cast<uint32_t>(bytes[4 * i + 3]) << 24);
        } else {
            return "unsupported encoding " + encoding;
        }
        // Catches lists that ended too soon in the XML and CSV forms.
        if (cells.size() != count) return "wrong cell count";
        return {};
    }

    // Reads one layer, which is added to the map only once all its cells are valid. The visibility
    // and opacity passed in already combine all enclosing groups.
    void layer(pugi::xml_node node, bool groupVisible, float groupOpacity) {
        TileLayer l;
        l.name = node.attribute("name").as_string();
        l.width = node.attribute("width").as_int(map.width);
        l.height = node.attribute("height").as_int(map.height);
        l.visible = groupVisible && node.attribute("visible").as_int(1) != 0;
        // Opacities multiply down the tree: a layer at 0.5 in a group at 0.5 ends up at 0.25.
        l.opacity = groupOpacity * node.attribute("opacity").as_float(1);
        // Widened before multiplying: 65536 x 65536 would overflow an int and could slip past the
        // limit.
        if (l.width <= 0 || l.height <= 0 || static_cast<long long>(l.width) * l.height > kMaxCells) {
            logf("tmx: %s: layer \"%s\" has a bad size %dx%d; left out", path.c_str(), l.name.c_str(), l.width,
                 l.height);
            return;
        }
        pugi::xml_node data = node.child("data");
        if (!data) {
            logf("tmx: %s: layer \"%s\" has no data; left out", path.c_str(), l.name.c_str());
            return;
        }
        const std::string why = readCells(data, static_cast<size_t>(l.width) * static_cast<size_t>(l.height), l.cells);
        if (!why.empty()) {
            logf("tmx: %s: layer \"%s\": %s; left out", path.c_str(), l.name.c_str(), why.c_str());
            return;
        }
        map.layers.push_back(std::move(l));
    }

    // Layers are added in document order, whatever group they sit in, so the flat list keeps the
    // order of the file. Tilesets count only directly under the map, at depth 0.
    void children(pugi::xml_node parent, bool visible, float opacity, int depth) {
        for (pugi::xml_node n : parent.children()) {
            const std::string kind = n.name();
            if (kind == "layer") {
                layer(n, visible, opacity);
            } else if (kind == "group") {
                // Top-level nodes have depth 0, so 32 nested groups are read and the next one
                // inside is skipped. Its siblings are still visited.
                if (depth >= kMaxGroupDepth) {
                    logf("tmx: %s: groups nested too deep; the rest is left out", path.c_str());
                    continue;
                }
                children(n, visible && n.attribute("visible").as_int(1) != 0,
                         opacity * n.attribute("opacity").as_float(1), depth + 1);
            } else if (kind == "tileset" && depth == 0) {
                tileset(n);
            }
            // objectgroup, imagelayer, properties, editorsettings: not read.
        }
    }

    void tileset(pugi::xml_node n) {
        Tileset t;
        // Read as a wide integer so the range test comes before narrowing to 32 bits. Zero is
        // refused because gid 0 marks an empty cell.
        long long first = n.attribute("firstgid").as_llong(0);
        if (first <= 0 || first > static_cast<long long>(kTileGidMask)) {
            logf("tmx: %s: tileset with a bad firstgid; left out", path.c_str());
            return;
        }
        t.firstGid = static_cast<uint32_t>(first);
        t.name = n.attribute("name").as_string();
        if (n.attribute("source")) {
            // Kept so its gids are not taken for the tileset before it.
            map.tilesets.push_back(t);
            return;
        }
        t.tileWidth = n.attribute("tilewidth").as_int(map.tileWidth);
        t.tileHeight = n.attribute("tileheight").as_int(map.tileHeight);
        // Negative values become 0, which also keeps the divisor in the column formula below
        // positive.
        t.spacing = std::max(0, n.attribute("spacing").as_int(0));
        t.margin = std::max(0, n.attribute("margin").as_int(0));
        t.tileCount = std::max(0, n.attribute("tilecount").as_int(0));
        pugi::xml_node img = n.child("image");
        if (img && img.attribute("source")) {
            // Image paths in the file are relative to the map's folder, not to the working
            // directory.
            t.image = joinPath(folderOf(path), img.attribute("source").as_string());
            t.imageWidth = img.attribute("width").as_int(0);
            t.imageHeight = img.attribute("height").as_int(0);
        }
        // Without a usable count, the columns come from the image width. Spacing is added once
        // because no gap follows the last tile: width 272, margin 1, spacing 2 and tile width 32
        // give (272 - 2 + 2) / 34 = 8.
        t.columns = n.attribute("columns").as_int(0);
        if (t.columns <= 0 && t.tileWidth > 0 && t.imageWidth > 0)
            t.columns = std::max(1, (t.imageWidth - 2 * t.margin + t.spacing) / (t.tileWidth + t.spacing));
        map.tilesets.push_back(t);
    }
};

}  // namespace

// With duplicate names the first layer wins. The pointer refers into layers and is valid only
// while that vector is unchanged.
const TileLayer* TileMapData::layer(const std::string& name) const {
    for (const TileLayer& l : layers)
        if (l.name == name) return &l;
    return nullptr;
}

// Picks the tileset with the largest firstGid not above the gid: with tilesets at 1 and 101, gid
// 100 belongs to the first and 101 to the second. The tile count is not consulted, so a gid past
// the last tile still yields a tileset. Null means an empty cell or a gid below all tilesets.
const Tileset* TileMapData::tilesetFor(uint32_t gid) const {
    gid &= kTileGidMask;
    if (gid == 0) return nullptr;
    const Tileset* found = nullptr;
    for (const Tileset& t : tilesets)
        if (t.firstGid <= gid && (!found || t.firstGid >= found->firstGid)) found = &t;
    return found;
}

bool parseTileMap(const char* data, size_t size, const std::string& path, TileMapData& out) {
    // Cleared first and filled only at the very end, so a failed parse leaves an empty map rather
    // than a partial one.
    out = TileMapData{};
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(data, size);
    if (!r) {
        logf("tmx: %s does not parse: %s at offset %ld", path.c_str(), r.description(),
             static_cast<long>(r.offset));
        return false;
    }
    pugi::xml_node m = doc.child("map");
    if (!m) {
        logf("tmx: %s is not a map", path.c_str());
        return false;
    }
    const std::string orientation = m.attribute("orientation").as_string("orthogonal");
    if (orientation != "orthogonal") {
        logf("tmx: %s: %s maps are not supported", path.c_str(), orientation.c_str());
        return false;
    }
    TileMapData map;
    map.width = m.attribute("width").as_int(0);
    map.height = m.attribute("height").as_int(0);
    map.tileWidth = m.attribute("tilewidth").as_int(0);
    map.tileHeight = m.attribute("tileheight").as_int(0);
    if (map.width <= 0 || map.height <= 0 || map.tileWidth <= 0 || map.tileHeight <= 0 ||
        static_cast<long long>(map.width) * map.height > kMaxCells || map.tileWidth > 4096 || map.tileHeight > 4096) {
        logf("tmx: %s has a bad size %dx%d tiles of %dx%d", path.c_str(), map.width, map.height, map.tileWidth,
             map.tileHeight);
        return false;
    }
    Reader{path, map}.children(m, true, 1, 0);
    // Stable, so tilesets with equal firstGid keep their file order, and tilesetFor() then settles
    // on the later one.
    std::stable_sort(map.tilesets.begin(), map.tilesets.end(),
                     [](const Tileset& a, const Tileset& b) { return a.firstGid < b.firstGid; });
    out = std::move(map);
    return true;
}

// ---- node ------------------------------------------------------------------------
Ptr<TileMap> TileMap::create(const std::string& tmxFile) {
    Ptr<TileMap> t = createNode<TileMap>();
    Files& f = Stage::get().files();
    const std::string full = f.fullPath(tmxFile);
    // Stays empty both when the path does not resolve and when the read fails, so the two cases
    // share one message and one result.
    std::optional<std::vector<char>> bytes;
    if (!full.empty()) bytes = f.read(full);
    if (!bytes) {
        logf("tmx: %s not found", tmxFile.c_str());
        t->adopt(tmxFile, false, {});
        return t;
    }
    TileMapData d;
    // The name as given, not the resolved path, is passed on, so image paths are built relative to
    // it.
    const bool ok = parseTileMap(bytes->data(), bytes->size(), tmxFile, d);
    t->adopt(tmxFile, ok, std::move(d));
    return t;
}

// The path is not opened here; it serves for log messages and as the base of image paths.
Ptr<TileMap> TileMap::fromMemory(const std::string& path, const std::string& tmx) {
    Ptr<TileMap> t = createNode<TileMap>();
    TileMapData d;
    const bool ok = parseTileMap(tmx.data(), tmx.size(), path, d);
    t->adopt(path, ok, std::move(d));
    return t;
}

bool TileMap::init() {
    setAnchor({0, 0});
    return true;
}

void TileMap::adopt(const std::string& path, bool ok, TileMapData data) {
    path_ = path;
    loaded_ = ok;
    data_ = std::move(data);
    // One counter shared by all TileMap nodes, so two adoptions get different revisions even on
    // different nodes. The first is 1.
    static uint64_t revisions = 0;
    revision_ = ++revisions;
    setContentSize({static_cast<float>(data_.width * data_.tileWidth), static_cast<float>(data_.height * data_.tileHeight)});
}

}  // namespace eng
