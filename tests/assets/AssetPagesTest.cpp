// The pictures and sounds behind the shipped sheets: every sheet names a page
// that decodes, every frame lies on its page and has pixels there (so the
// renderer never falls back to a placeholder box), and every sound the game
// plays decodes. Which frames must exist is AssetSetTest's business.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Stage.h"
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
