// Window pictures of every hero panel and item popup, each on a plain screen
// with the shipped sprite sheets, texts and catalogues, for a fixture hero.
// Each picture is checked here; with ZENDRA_SCREENSHOT_DIR set (as
// scripts/screenshots does) it is also written to that directory.
#ifdef ZENDRA_HAVE_SDL

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "frame/LayoutCheck.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "heroes/HeroPanelHarness.h"
#include "heroes/panels/HeroBag.h"
#include "heroes/panels/HeroInfo.h"
#include "heroes/panels/HeroSkill.h"
#include "heroes/panels/HeroUpgrade.h"
#include "heroes/popups/ItemOpenView.h"
#include "heroes/popups/ItemView.h"
#include "platform/PlatformTestSupport.h"

namespace {

class HeroPanelScreenshots : public HeroPanelHarness {
protected:
    void SetUp() override {
        platformtest::useDummyDrivers();
        HeroPanelHarness::SetUp();
        useShippedData();
        std::string error;
        window = eng::SdlWindow::open({800, 480, "zendra", true}, error);
        ASSERT_TRUE(window) << error;
        renderer = std::make_unique<eng::SdlRenderer>(*window);
        eng::Stage::get().setRenderer(renderer.get());
        hero = fixtureHero();
        worn = fixtureWorn;
    }
    void TearDown() override {
        eng::Stage::get().setRenderer(nullptr);
        renderer.reset();
        window.reset();
        HeroPanelHarness::TearDown();
    }

    // The right-hand panel's frame, as the roster draws it behind a panel.
    void backdrop() {
        eng::Ptr<eng::Sprite> bg = eng::Sprite::fromFrame("bgform_rightct.png");
        bg->setPosition(580, 240);
        root->addChild(bg, 0);
    }

    void shoot(const std::string& name) {
        wait(1);
        eng::Stage::get().advanceFrames(2);
        const std::string path = dir.file(name);
        ASSERT_TRUE(renderer->saveScreenshot(path));
        const layout::Report readable = layout::check(name, *eng::Stage::get().runningScene(), *renderer);
        EXPECT_TRUE(readable.problems.empty()) << layout::table({readable});
        const eng::Image img = eng::loadPng(path);
        ASSERT_EQ(img.width, 800);
        ASSERT_EQ(img.height, 480);
        // Something is drawn where the panel or popup stands.
        const eng::Rgb corner = img.at(5, 5);
        const eng::Rgb middle = img.at(580, 240);
        EXPECT_FALSE(corner.r == middle.r && corner.g == middle.g && corner.b == middle.b) << name;
        if (const char* out = std::getenv("ZENDRA_SCREENSHOT_DIR"); out && *out) {
            std::filesystem::create_directories(out);
            ASSERT_TRUE(renderer->saveScreenshot(std::string(out) + "/" + name));
        }
    }

    platformtest::TempDir dir;
    std::unique_ptr<eng::SdlWindow> window;
    std::unique_ptr<eng::SdlRenderer> renderer;
    HeroObject* hero = nullptr;
    ItemObject* worn = nullptr;
};

TEST_F(HeroPanelScreenshots, Bag) {
    backdrop();
    HeroBag* bag = openPanel<HeroBag>(hero);
    bag->updateControlBag(player.ownedItems.at(5), 1);  // as the forge marks what it holds
    shoot("hero-bag.png");
}

TEST_F(HeroPanelScreenshots, Stats) {
    backdrop();
    openPanel<HeroInfo>(hero);
    shoot("hero-stats.png");
}

TEST_F(HeroPanelScreenshots, Skills) {
    backdrop();
    openPanel<HeroSkill>(hero);
    shoot("hero-skills.png");
}

TEST_F(HeroPanelScreenshots, Upgrade) {
    backdrop();
    openPanel<HeroUpgrade>(hero);
    shoot("hero-upgrade.png");
}

TEST_F(HeroPanelScreenshots, OwnedItem) {
    backdrop();
    openPanel<HeroBag>(hero);
    openPopup<ItemView>(worn, ItemView::kUnequip);
    shoot("item-view.png");
}

TEST_F(HeroPanelScreenshots, CatalogueItem) {
    openPopup<ItemOpenView>(player.itemCatalogue.at(4));
    shoot("item-open-view.png");
}

}  // namespace

#endif  // ZENDRA_HAVE_SDL
