// The pictures and sounds behind the shipped sheets: every sheet names a page
// that decodes, every frame lies on its page and has pixels there (so the
// renderer never falls back to a placeholder box), every map's drawn tiles are
// whole tiles of its tile sheet, and every sound the game plays decodes. Which
// frames must exist is AssetSetTest's business.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "engine/TileMap.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlRenderer.h"
#include "platform/PlatformTestSupport.h"

namespace {

namespace fs = std::filesystem;
using eng::Image;

const fs::path kAssets = fs::path(ZENDRA_SOURCE_DIR) / "assets";

struct FrameOnPage {
    std::string sheet, name, page;
    int x, y, w, h;
};

// Every frame of every sheet under the asset folder (the loaded sheets and the
// armatures' sheets alike), or the reasons a sheet is unusable.
std::vector<FrameOnPage> shippedFrames(std::vector<std::string>& errors) {
    std::vector<FrameOnPage> out;
    for (const auto& e : fs::recursive_directory_iterator(kAssets)) {
        if (e.path().extension() != ".plist") continue;
        const std::string rel = fs::relative(e.path(), kAssets).string();
        pugi::xml_document doc;
        if (!doc.load_file(e.path().c_str())) {
            errors.push_back(rel + ": does not parse");
            continue;
        }
        pugi::xml_node sheet = doc.child("sheet");
        const std::string image = sheet.attribute("image").as_string();
        if (image.empty()) {
            errors.push_back(rel + ": names no page");
            continue;
        }
        for (pugi::xml_node f : sheet.children("frame"))
            out.push_back({rel, f.attribute("name").as_string(), (e.path().parent_path() / image).string(),
                           f.attribute("x").as_int(), f.attribute("y").as_int(), f.attribute("w").as_int(),
                           f.attribute("h").as_int()});
    }
    return out;
}

// What is wrong with one frame on its (decoded) page; empty when it is fine.
std::string frameFault(const FrameOnPage& f, const Image& page) {
    if (page.empty()) return f.page + " does not decode";
    if (f.x < 0 || f.y < 0 || f.x + f.w > page.width || f.y + f.h > page.height)
        return f.name + " lies outside its page";
    for (int y = f.y; y < f.y + f.h; ++y)
        for (int x = f.x; x < f.x + f.w; ++x)
            if (page.alphaAt(x, y) > 0) return {};
    return f.name + " has no pixels";
}

TEST(AssetPages, EveryFrameOfEverySheetHasPixelsOnItsPage) {
    std::vector<std::string> errors;
    std::vector<FrameOnPage> frames = shippedFrames(errors);
    ASSERT_GT(frames.size(), 500u);
    std::map<std::string, Image> pages;
    for (const FrameOnPage& f : frames) {
        auto it = pages.find(f.page);
        if (it == pages.end()) it = pages.emplace(f.page, eng::loadPng(f.page)).first;
        const std::string fault = frameFault(f, it->second);
        if (!fault.empty()) errors.push_back(f.sheet + ": " + fault);
    }
    for (const auto& e : errors) ADD_FAILURE() << e;
}

// The check itself, on small pages: a blank frame and one off the page fail.
TEST(AssetPages, BlankOrMisplacedFramesAreCaught) {
    Image page;
    page.width = 8;
    page.height = 4;
    page.rgba.assign(8 * 4 * 4, 0);
    page.rgba[(1 * 8 + 5) * 4 + 3] = 1;  // one faint pixel at (5, 1)
    struct Case {
        FrameOnPage f;
        const char* fault;
    } cases[] = {
        {{"s", "lit.png", "p", 4, 0, 4, 4}, ""},
        {{"s", "blank.png", "p", 0, 0, 4, 4}, "blank.png has no pixels"},
        {{"s", "wide.png", "p", 4, 0, 5, 4}, "wide.png lies outside its page"},
    };
    for (const Case& c : cases) EXPECT_EQ(frameFault(c.f, page), c.fault) << c.f.name;
    EXPECT_EQ(frameFault(cases[0].f, Image{}), "p does not decode");
}

// What is wrong with the drawn layers of a map whose tile sheets are `pages`
// (by image path): a sheet whose size is not the one the map declares (the
// editor refuses it), and a drawn gid that is no tile of its sheet or a tile
// with clear pixels (the renderer leaves a hole there).
std::vector<std::string> mapFaults(const eng::TileMapData& map, const std::map<std::string, Image>& pages) {
    std::vector<std::string> out;
    for (const eng::Tileset& t : map.tilesets) {
        auto it = pages.find(t.image);
        if (it == pages.end() || it->second.empty()) {
            out.push_back(t.image + " does not decode");
        } else if (it->second.width != t.imageWidth || it->second.height != t.imageHeight) {
            out.push_back(t.image + " is " + std::to_string(it->second.width) + " x " +
                          std::to_string(it->second.height) + ", the map says " + std::to_string(t.imageWidth) +
                          " x " + std::to_string(t.imageHeight));
        } else if (t.columns * t.tileWidth > t.imageWidth ||
                   (t.tileCount + t.columns - 1) / t.columns * t.tileHeight > t.imageHeight) {
            out.push_back(t.image + " holds fewer than its " + std::to_string(t.tileCount) + " tiles");
        }
    }
    std::set<uint32_t> seen;
    for (const eng::TileLayer& layer : map.layers) {
        if (!layer.visible) continue;
        for (uint32_t raw : layer.cells) {
            const uint32_t gid = raw & eng::kTileGidMask;
            if (gid == 0 || !seen.insert(gid).second) continue;
            const eng::Tileset* t = map.tilesetFor(gid);
            const uint32_t local = t ? gid - t->firstGid : 0;
            if (!t || t->columns <= 0 || local >= static_cast<uint32_t>(t->tileCount)) {
                out.push_back(layer.name + ": gid " + std::to_string(gid) + " is no tile of its sheet");
                continue;
            }
            auto it = pages.find(t->image);
            if (it == pages.end() || it->second.empty()) continue;
            const int x0 = static_cast<int>(local) % t->columns * t->tileWidth;
            const int y0 = static_cast<int>(local) / t->columns * t->tileHeight;
            bool whole = x0 + t->tileWidth <= it->second.width && y0 + t->tileHeight <= it->second.height;
            for (int y = y0; whole && y < y0 + t->tileHeight; ++y)
                for (int x = x0; whole && x < x0 + t->tileWidth; ++x) whole = it->second.alphaAt(x, y) == 255;
            if (!whole) out.push_back(layer.name + ": tile " + std::to_string(gid) + " has clear pixels");
        }
    }
    return out;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AssetPages, EveryMapDrawsWholeTilesOfItsSheet) {
    int maps = 0;
    std::map<std::string, Image> pages;
    for (const auto& e : fs::directory_iterator(kAssets / "map")) {
        if (e.path().extension() != ".tmx") continue;
        const std::string rel = fs::relative(e.path(), kAssets).string();
        const std::string text = readFile(e.path());
        eng::TileMapData map;
        ASSERT_TRUE(eng::parseTileMap(text.data(), text.size(), rel, map)) << rel;
        for (const eng::Tileset& t : map.tilesets)
            if (!pages.count(t.image)) pages.emplace(t.image, eng::loadPng((kAssets / t.image).string()));
        for (const std::string& fault : mapFaults(map, pages)) ADD_FAILURE() << rel << ": " << fault;
        ++maps;
    }
    EXPECT_GE(maps, 18) << "5 battle maps, 10 hunting maps, the world, the city and the dragon home";
}

// The check itself, on a sheet of two tiles of 2 x 2 px, the second half clear.
TEST(AssetPages, HolesInAMapsGroundAreCaught) {
    Image sheet;
    sheet.width = 4;
    sheet.height = 2;
    sheet.rgba.assign(4 * 2 * 4, 255);
    sheet.rgba[(0 * 4 + 3) * 4 + 3] = 0;  // (3, 0): a clear pixel of tile 2
    auto tmx = [](const char* size, const char* cells) {
        return std::string("<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"2\" "
                           "tileheight=\"2\"><tileset firstgid=\"1\" tilewidth=\"2\" tileheight=\"2\" "
                           "tilecount=\"2\" columns=\"2\"><image source=\"t.png\" ") +
               size + "/></tileset><layer name=\"Ground\" width=\"2\" height=\"1\"><data encoding=\"csv\">" +
               cells + "</data></layer></map>";
    };
    struct Case {
        const char* what;
        std::string tmx;
        const char* fault;  // "" when none
    } cases[] = {
        {"whole tiles", tmx("width=\"4\" height=\"2\"", "1,1"), ""},
        {"a clear tile", tmx("width=\"4\" height=\"2\"", "1,2"), "Ground: tile 2 has clear pixels"},
        {"past the sheet", tmx("width=\"4\" height=\"2\"", "1,3"), "Ground: gid 3 is no tile of its sheet"},
        {"another size", tmx("width=\"4\" height=\"4\"", "1,1"), "map/t.png is 4 x 2, the map says 4 x 4"},
    };
    for (const Case& c : cases) {
        eng::TileMapData map;
        ASSERT_TRUE(eng::parseTileMap(c.tmx.data(), c.tmx.size(), "map/m.tmx", map)) << c.what;
        const std::vector<std::string> faults = mapFaults(map, {{"map/t.png", sheet}});
        if (*c.fault == 0) {
            EXPECT_TRUE(faults.empty()) << c.what << ": " << faults.front();
        } else {
            EXPECT_EQ(faults, std::vector<std::string>{c.fault}) << c.what;
        }
    }
}

TEST(AssetPages, EverySoundTheGamePlaysDecodes) {
    platformtest::useDummyDrivers();
    eng::Stage::get().reset();
    eng::Stage::get().setFiles(
        std::make_unique<eng::Files>(std::vector<std::string>{kAssets.string() + "/"}, kAssets.string() + "/"));
    eng::SdlAudio audio;
    ASSERT_TRUE(audio.deviceOpen());
    audio.preloadMusic("sound/bg.mp3");
    EXPECT_TRUE(audio.loaded("sound/bg.mp3"));
    for (const char* e : {"sound/click.ogg", "sound/attack.ogg", "sound/die.ogg", "sound/end.ogg", "sound/powerup.ogg",
                          "sound/visible.ogg"}) {
        audio.preloadEffect(e);
        EXPECT_TRUE(audio.loaded(e)) << e;
    }
    audio.shutdown();
    eng::Stage::get().shutdown();
}

}  // namespace
