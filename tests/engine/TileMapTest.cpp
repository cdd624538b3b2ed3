/*
 * Builds small TMX maps as text and checks how TileMap turns them into layers, tilesets and log
 * lines. The helpers form a chain: bytesOf packs the cells, deflated may compress them, base64 or
 * csv makes them text, and fixtureMap wraps the resulting data element in a whole map for
 * TileMap::fromMemory. The last test also goes through real files and TileMap::create. The tests
 * share one Stage: the fixture resets it before a test and shuts it down afterwards, and the loops
 * over cases clear its log before loading, because their checks depend on which lines one load
 * wrote.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "engine/TileMap.h"

using namespace eng;

namespace {

// The cells of the fixture layer "Main": 3 x 2, top row first. The flip flags
// on two cells must be masked off; 0 is empty.
const std::vector<uint32_t> kCells = {1, 0, 2 | kTileFlipHorizontal, 0, 15 | kTileFlipVertical | kTileFlipDiagonal, 3};

// Packs a cell as four bytes, least significant first, which is the order TMX uses for binary
// layer data whatever the byte order of the host. A cell of 15 becomes 0F 00 00 00, and the six
// cells of kCells make 24 bytes.
std::string bytesOf(const std::vector<uint32_t>& cells) {
    std::string out;
    for (uint32_t c : cells)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((c >> (8 * i)) & 0xFF));
    return out;
}

// Turns three bytes into four characters and pads a rest of one or two bytes with = signs. The 24
// bytes of kCells give 32 characters without padding; the 20 bytes of the "short base64" case
// leave a rest of two and so end in one =.
std::string base64(const std::string& in) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        // The casts to unsigned char are needed because char may be signed: a byte of 0x80 or more
        // would widen to a negative number and overwrite the bits of its neighbours.
        unsigned v = static_cast<unsigned char>(in[i]) << 16 | static_cast<unsigned char>(in[i + 1]) << 8 |
                     static_cast<unsigned char>(in[i + 2]);
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
    }
    // Here i is the first byte not yet encoded, with zero, one or two bytes left. Empty input and
    // lengths divisible by three take neither branch.
    if (i + 1 == in.size()) {
        unsigned v = static_cast<unsigned char>(in[i]) << 16;
        out += {k[v >> 18], k[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == in.size()) {
        unsigned v = static_cast<unsigned char>(in[i]) << 16 | static_cast<unsigned char>(in[i + 1]) << 8;
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
    }
    return out;
}

// Compresses the input in a single call, with a zlib wrapper or a gzip one. To zlib, window bits
// of 15 mean the zlib header and checksum, and adding 16 asks for the gzip wrapper around the same
// kind of stream.
std::string deflated(const std::string& in, bool gzip) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream, since its answer depends on the settings above.
    // With room for the worst case, one deflate call with Z_FINISH can write the whole stream, so
    // no loop is needed.
    std::string out(deflateBound(&z, static_cast<uLong>(in.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    // The buffer was sized for the worst case; cutting it to total_out keeps stray zero bytes out
    // of the base64 text.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Writes three cells to a row, with a line break after the row's comma, so the parser also meets
// white space between numbers. The cell count must be a nonzero multiple of three: only then does
// the text end in a comma and a line break, which are the two characters popped at the end.
std::string csv(const std::vector<uint32_t>& cells) {
    std::string out;
    for (size_t i = 0; i < cells.size(); ++i) out += std::to_string(cells[i]) + (i % 3 == 2 ? ",\n" : ",");
    out.pop_back();
    out.pop_back();
    return out;
}

// A map as the editor writes it: a tileset, a visible ground layer, the data
// layer inside a group, an object layer and an external tileset to skip.
std::string fixtureMap(const std::string& dataElement) {
    // The caller's element becomes the content of layer "Main", so a test varies just that layer
    // while "Ground" stays valid as a control. The first tileset owns gids 1 to 16 and the
    // external one starts at 17.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="3" height="2" tilewidth="50" tileheight="50" infinite="0">
 <tileset firstgid="1" name="ground" tilewidth="50" tileheight="50" tilecount="16" columns="4">
  <image source="../sheets/ground.png" width="200" height="200"/>
 </tileset>
 <tileset firstgid="17" source="elsewhere.tsx"/>
 <layer id="1" name="Ground" width="3" height="2">
  <data encoding="csv">5,5,5,6,6,6</data>
 </layer>
 <group id="2" name="Data" visible="0">
  <layer id="3" name="Main" width="3" height="2">
)" + dataElement + R"(
  </layer>
 </group>
 <objectgroup id="4" name="Spawns"><object id="1" x="10" y="10"/></objectgroup>
</map>)";
}

class TileMapTest : public ::testing::Test {
protected:
    void SetUp() override { Stage::get().reset(); }
    void TearDown() override { Stage::get().shutdown(); }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    static int logLinesWith(const std::string& needle) {
        int n = 0;
        for (const auto& l : Stage::get().log().lines())
            if (l.find(needle) != std::string::npos) ++n;
        return n;
    }
};

// The same six cells go in as CSV, as tile elements with and without gid on the empty cells, and
// as base64 that is plain, zlib or gzip. One set of checks serves all of these, so a difference
// between decoders shows up under the case's name.
TEST_F(TileMapTest, EveryEncodingTheEditorWritesGivesTheSameCells) {
    const std::string raw = bytesOf(kCells);
    struct Case {
        const char* name;
        std::string data;
    } cases[] = {
        {"csv", "<data encoding=\"csv\">\n" + csv(kCells) + "\n</data>"},
        {"xml tiles", [] {
             std::string s = "<data>";
             for (uint32_t c : kCells) s += "<tile gid=\"" + std::to_string(c) + "\"/>";
             return s + "</data>";
         }()},
        {"xml tiles, empty cells without gid", "<data><tile gid=\"1\"/><tile/><tile gid=\"" +
                                                    std::to_string(kCells[2]) + "\"/><tile/><tile gid=\"" +
                                                    std::to_string(kCells[4]) + "\"/><tile gid=\"3\"/></data>"},
        {"base64", "<data encoding=\"base64\">\n   " + base64(raw) + "\n  </data>"},
        {"base64 zlib", "<data encoding=\"base64\" compression=\"zlib\">" + base64(deflated(raw, false)) + "</data>"},
        {"base64 gzip", "<data encoding=\"base64\" compression=\"gzip\">" + base64(deflated(raw, true)) + "</data>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage::get().log().clear();
        Ptr<TileMap> map = TileMap::fromMemory("map/fixture.tmx", fixtureMap(c.data));
        ASSERT_TRUE(map->loaded());
        // The size is in pixels: 3 cells of 50 across and 2 cells of 50 down.
        EXPECT_EQ(map->contentSize(), Size(150, 100));
        const TileLayer* main = map->layerNamed("Main");
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->width, 3);
        EXPECT_EQ(main->height, 2);
        EXPECT_FALSE(main->visible) << "a hidden group hides its layers";
        // Read row by row from the top, the order of kCells, so swapped axes or a flipped row
        // order would fail the comparison.
        const std::vector<uint32_t> gids = {main->gidAt(0, 0), main->gidAt(1, 0), main->gidAt(2, 0),
                                            main->gidAt(0, 1), main->gidAt(1, 1), main->gidAt(2, 1)};
        // gidAt strips the flip flags, so the flagged cells come back as plain 2 and 15; rawAt
        // below keeps them.
        EXPECT_EQ(gids, (std::vector<uint32_t>{1, 0, 2, 0, 15, 3}));
        EXPECT_TRUE(main->present(2, 0));
        EXPECT_FALSE(main->present(1, 0));
        EXPECT_EQ(main->rawAt(2, 0) & kTileFlipHorizontal, kTileFlipHorizontal) << "flags stay for drawing";
        // Column 3 is one past the last of the three columns and row -1 lies before the first;
        // both read as an empty cell.
        EXPECT_EQ(main->gidAt(3, 0), 0u) << "outside the layer";
        EXPECT_EQ(main->gidAt(0, -1), 0u);
        EXPECT_TRUE(Stage::get().log().lines().empty()) << "objects and external tilesets pass silently";
    }
}

TEST_F(TileMapTest, LayersTilesetsAndThePagePath) {
    Ptr<TileMap> map = TileMap::fromMemory("map/fixture.tmx", fixtureMap("<data encoding=\"csv\">1,1,1,1,1,1</data>"));
    // The layer inside the group joins the same flat list as "Ground", in document order, while
    // the object layer adds no entry.
    ASSERT_EQ(map->data().layers.size(), 2u);
    EXPECT_EQ(map->data().layers[0].name, "Ground");
    EXPECT_TRUE(map->data().layers[0].visible);
    EXPECT_EQ(map->layerNamed("Spawns"), nullptr) << "object layers are not tile layers";
    EXPECT_EQ(map->layerNamed("Missing"), nullptr);
    ASSERT_EQ(map->data().tilesets.size(), 2u);
    // Gid 16 is the last one of the first tileset (first gid 1, 16 tiles), so this checks the
    // upper edge of its range; 17 already belongs to the next.
    const Tileset* ground = map->data().tilesetFor(16);
    ASSERT_NE(ground, nullptr);
    // The map names the image as ../sheets/ground.png relative to its own directory, map/, and the
    // loader folds that into a path from the asset root.
    EXPECT_EQ(ground->image, "sheets/ground.png");
    EXPECT_EQ(ground->columns, 4);
    // The lookup has to drop the flip flags first; the raw value would otherwise not match the
    // range that starts at 17.
    const Tileset* external = map->data().tilesetFor(17 | kTileFlipHorizontal);
    ASSERT_NE(external, nullptr);
    EXPECT_EQ(external->firstGid, 17u);
    EXPECT_TRUE(external->image.empty());
    EXPECT_EQ(map->data().tilesetFor(0), nullptr);
}

// Each case breaks the data of "Main" in one way. The loader must drop that layer alone, keep the
// map loaded, and write one line that names the file, the layer and the reason.
TEST_F(TileMapTest, ABadLayerIsLeftOutAndTheRestLoads) {
    const std::string raw = bytesOf(kCells);
    // The layer has 6 cells, or 24 bytes. The short base64 case holds 20 bytes, which is 5 cells;
    // the zlib case of too much unpacks to 48 bytes, and the gzip case of too little to 8. The out
    // of range number does not fit in 32 bits.
    struct Case {
        const char* name;
        std::string data;
        const char* reason;
    } cases[] = {
        {"too few csv cells", "<data encoding=\"csv\">1,2,3</data>", "wrong cell count"},
        {"too many csv cells", "<data encoding=\"csv\">1,2,3,4,5,6,7</data>", "more cells"},
        {"csv word", "<data encoding=\"csv\">1,2,x,4,5,6</data>", "not a number"},
        {"csv out of range", "<data encoding=\"csv\">1,2,3,4,5,99999999999</data>", "out of range"},
        {"zstd", "<data encoding=\"base64\" compression=\"zstd\">" + base64(raw) + "</data>", "compression zstd"},
        {"broken base64", "<data encoding=\"base64\">AAAA*AAA</data>", "broken base64"},
        {"short base64", "<data encoding=\"base64\">" + base64(raw.substr(0, 20)) + "</data>", "wrong cell count"},
        {"broken zlib", "<data encoding=\"base64\" compression=\"zlib\">" + base64(raw) + "</data>", "broken zlib"},
        {"zlib of too much",
         "<data encoding=\"base64\" compression=\"zlib\">" + base64(deflated(raw + raw, false)) + "</data>",
         "broken zlib"},
        {"gzip of too little",
         "<data encoding=\"base64\" compression=\"gzip\">" + base64(deflated(raw.substr(0, 8), true)) + "</data>",
         "broken gzip"},
        {"chunks", "<data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"3\" height=\"2\">1,1,1,1,1,1</chunk></data>",
         "chunked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage::get().log().clear();
        Ptr<TileMap> map = TileMap::fromMemory("map/fixture.tmx", fixtureMap(c.data));
        EXPECT_TRUE(map->loaded());
        EXPECT_EQ(map->layerNamed("Main"), nullptr);
        EXPECT_NE(map->layerNamed("Ground"), nullptr);
        // Asserted rather than expected, because the next line indexes the first entry.
        ASSERT_EQ(Stage::get().log().lines().size(), 1u);
        const std::string& line = Stage::get().log().lines()[0];
        EXPECT_NE(line.find("map/fixture.tmx"), std::string::npos) << line;
        EXPECT_NE(line.find("\"Main\""), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
}

TEST_F(TileMapTest, AMissingOrBrokenFileGivesAnEmptyMapAndOneLogLine) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    const fs::path dir = fs::temp_directory_path() / ("zendra_tmx_" + std::to_string(::getpid()));
    fs::create_directories(dir / "map");
    // The text stops inside the opening tag, so the parser fails. The unnamed stream closes at the
    // end of the statement, which puts the content on disk before the map is read.
    std::ofstream(dir / "map" / "broken.tmx") << "<map width=\"3\" height=\"2\" tilewidth=\"50\"";
    std::ofstream(dir / "map" / "good.tmx") << fixtureMap("<data encoding=\"csv\">1,1,1,1,1,1</data>");
    Stage::get().files().setAssetRoots({dir.string()});
    // An empty tmx sends the case through the asset root on disk; otherwise the text is parsed
    // directly and file only labels the log line. The huge map would need 100000 x 100000, or ten
    // billion, cells, so its size must be refused.
    struct Case {
        std::string file;
        std::string tmx;  // from memory when set
        const char* reason;
    } cases[] = {
        {"map/none.tmx", "", "not found"},
        {"map/broken.tmx", "", "does not parse"},
        {"map/text.tmx", "just text", "does not parse"},
        {"map/other.tmx", "<tileset/>", "not a map"},
        {"map/iso.tmx", "<map orientation=\"isometric\" width=\"2\" height=\"2\" tilewidth=\"50\" tileheight=\"25\"/>",
         "not supported"},
        {"map/nosize.tmx", "<map orientation=\"orthogonal\" width=\"0\" height=\"2\" tilewidth=\"50\" tileheight=\"50\"/>",
         "bad size"},
        {"map/huge.tmx",
         "<map width=\"100000\" height=\"100000\" tilewidth=\"50\" tileheight=\"50\"><layer name=\"Main\"/></map>",
         "bad size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Stage::get().log().clear();
        Ptr<TileMap> map = c.tmx.empty() ? TileMap::create(c.file) : TileMap::fromMemory(c.file, c.tmx);
        // A failed load still returns an object, so callers can use the map without a null check:
        // it has no layers and a size of zero.
        ASSERT_TRUE(map);
        EXPECT_FALSE(map->loaded());
        EXPECT_TRUE(map->data().layers.empty());
        EXPECT_EQ(map->contentSize(), Size(0, 0));
        EXPECT_EQ(map->layerNamed("Main"), nullptr);
        EXPECT_EQ(logLinesWith("tmx: " + c.file), 1) << c.reason;
        EXPECT_EQ(logLinesWith(c.reason), 1);
        // With one line in total, the two counts above must have matched the same line, so file
        // and reason stand together.
        EXPECT_EQ(Stage::get().log().lines().size(), 1u);
    }
    // A file that loads from the same root shows that the earlier failures did not come from the
    // root setup.
    Ptr<TileMap> good = TileMap::create("map/good.tmx");
    EXPECT_TRUE(good->loaded());
    EXPECT_EQ(good->contentSize(), Size(150, 100));
    fs::remove_all(dir);
}

}  // namespace
