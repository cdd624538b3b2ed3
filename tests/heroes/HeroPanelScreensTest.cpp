// Window pictures of every hero panel and item popup, each on a plain screen
// with the shipped sprite sheets, texts and catalogues, for a fixture hero.
// Each picture is checked here; with ZENDRA_SCREENSHOT_DIR set (as
// scripts/screenshots does) it is also written to that directory.
#ifdef ZENDRA_HAVE_SDL

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "frame/save/GameStart.h"
#include "frame/save/SaveFiles.h"
#include "heroes/HeroPanelHarness.h"
#include "heroes/panels/HeroBag.h"
#include "heroes/panels/HeroInfo.h"
#include "heroes/panels/HeroSkill.h"
#include "heroes/panels/HeroUpgrade.h"
#include "heroes/popups/ItemOpenView.h"
#include "heroes/popups/ItemView.h"
#include "platform/PlatformTestSupport.h"

namespace {

class HeroPanelScreens : public HeroPanelHarness {
protected:
    void SetUp() override {
        platformtest::useDummyDrivers();
        HeroPanelHarness::SetUp();
        player.language = 1;
        SaveFiles::readTexts(player);
        GameStart::readHeroCatalogue(player);
        GameStart::readItemCatalogue(player);
        GameStart::readSkillCatalogue(player);
        ASSERT_GE(player.itemCatalogue.count(), 111);
        owner.texts = &player.texts;
        std::string error;
        window = eng::SdlWindow::open({800, 480, "zendra", true}, error);
        ASSERT_TRUE(window) << error;
        renderer = std::make_unique<eng::SdlRenderer>(*window);
        eng::Stage::get().setRenderer(renderer.get());
        fixture();
    }
    void TearDown() override {
        eng::Stage::get().setRenderer(nullptr);
        renderer.reset();
        window.reset();
        HeroPanelHarness::TearDown();
    }

    // A level-12 hero of catalogue id 3 with points spent, skills learned and
    // souls, wearing one sword; a bag of equipment and stacks.
    void fixture() {
        data().gold = 5000;
        data().money = 20;
        hero = ownHero(3, 12);
        hero->upc1 = 146;
        hero->upc2 = 0;
        hero->upc3 = 1320;
        hero->upc4 = 34;
        hero->upc5 = 21;
        hero->upc7 = 5;
        hero->km1 = 4;
        hero->km3 = 3;
        hero->skc1 = 5;
        hero->skc2 = 2;
        hero->addition = 2;
        worn = ownItem(5, 900, -1);
        worn->hoid = hero->hoid;
        worn->addition = 3;
        worn->lc = 40;
        worn->upc1 = 18;
        worn->upc2 = 6;
        worn->upc7 = 2;
        int cell = 0;
        for (int id : {2, 13, 24, 4}) {
            ownItem(id, 1000 + cell, cell)->addition = cell % 3;
            ++cell;
        }
        for (auto [id, n] : {std::pair{42, 5}, {45, 2}, {101, 9}, {110, 3}, {111, 1}, {3 + 60, 4}}) {
            ownItem(id, 1000 + cell, cell, n);  // the last: the hero's souls
            ++cell;
        }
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

TEST_F(HeroPanelScreens, Bag) {
    backdrop();
    HeroBag* bag = openPanel<HeroBag>(hero);
    bag->updateControlBag(player.ownedItems.at(5), 1);  // as the forge marks what it holds
    shoot("hero-bag.png");
}

TEST_F(HeroPanelScreens, Stats) {
    backdrop();
    openPanel<HeroInfo>(hero);
    shoot("hero-stats.png");
}

TEST_F(HeroPanelScreens, Skills) {
    backdrop();
    openPanel<HeroSkill>(hero);
    shoot("hero-skills.png");
}

TEST_F(HeroPanelScreens, Upgrade) {
    backdrop();
    openPanel<HeroUpgrade>(hero);
    shoot("hero-upgrade.png");
}

TEST_F(HeroPanelScreens, OwnedItem) {
    backdrop();
    openPanel<HeroBag>(hero);
    openPopup<ItemView>(worn, ItemView::kUnequip);
    shoot("item-view.png");
}

TEST_F(HeroPanelScreens, CatalogueItem) {
    openPopup<ItemOpenView>(player.itemCatalogue.at(4));
    shoot("item-open-view.png");
}

}  // namespace

#endif  // ZENDRA_HAVE_SDL
