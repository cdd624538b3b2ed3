#include <string>
#include <vector>

#include "frame/StartupFixture.h"
#include "frame/startup/LangClass.h"
#include "frame/startup/createchar.h"
#include "frame/startup/menu.h"

namespace {

constexpr eng::Vec2 kStart{500, 180}, kLanguage{620, 440}, kSound{700, 440}, kClose{760, 440};
constexpr eng::Vec2 kSlotStart{400, 100};

int count(const std::vector<std::string>& v, const std::string& s) {
    int n = 0;
    for (const auto& x : v) n += x == s;
    return n;
}

// The sound switch of the title menu and of the save-slot screen.
class SoundSwitchTest : public StartupTest, public ::testing::WithParamInterface<int> {};

TEST_P(SoundSwitchTest, TogglesMusicVolumesIconAndSetting) {
    const int model = GetParam();
    struct Case {
        bool before;
        bool click;         // heard: sound was on at the press
        float volume;
        const char* icon;
    };
    for (const Case c : {Case{true, true, 0.0f, "sound0.png"}, Case{false, false, 0.7f, "sound1.png"}}) {
        SCOPED_TRACE(c.before);
        launchToTitle(1, c.before);
        if (model == 2) tap(kStart.x, kStart.y);
        ASSERT_NE(screen(model), nullptr);
        audio().events.clear();

        tap(kSound.x, kSound.y);
        EXPECT_EQ(count(audio().effectsPlayed(), "sound/click.ogg"), c.click ? 1 : 0);
        EXPECT_EQ(player().soundOn, !c.before);
        EXPECT_FLOAT_EQ(audio().musicVolume, c.volume);
        EXPECT_FLOAT_EQ(audio().effectsVolume, c.volume);
        EXPECT_EQ(audio().musicPlaying, !c.before);
        if (!c.before) {
            // From its start, looping.
            ASSERT_FALSE(audio().events.empty());
            EXPECT_EQ(audio().events.back().op, "playMusic");
            EXPECT_EQ(audio().events.back().file, "sound/bg.mp3");
            EXPECT_EQ(audio().events.back().value, 1.0f);
        }
        eng::MenuItem* item = model == 1 ? dynamic_cast<menu*>(screen(models::kMenu))->soundButton
                                         : dynamic_cast<createchar*>(screen(models::kCreateChar))->soundButton();
        EXPECT_EQ(shown(item), c.icon);
        EXPECT_EQ(storedSound(), !c.before);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SoundSwitchTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == 1 ? "title" : "slots"; });

// The chooser from the title menu: the other language changes the setting,
// the logo, the icon and the texts of later screens.
TEST_F(StartupTest, LanguageSwitchChangesLogoIconAndLaterTexts) {
    launchToTitle(1, true);
    auto* title = dynamic_cast<menu*>(screen(models::kMenu));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(frameOf(title->childByTag(menu::kLogoTag)), "logo_en.png");
    EXPECT_EQ(shown(title->languageButton), "mven.png");

    tap(kLanguage.x, kLanguage.y);
    auto* chooser = dynamic_cast<LangClass*>(title->childByTag(LangClass::kTag));
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(title->enabled);
    EXPECT_NE(chooser->closeButton(), nullptr);
    EXPECT_FALSE(chooser->englishButton()->enabled());
    EXPECT_TRUE(chooser->vietnameseButton()->enabled());
    EXPECT_EQ(shown(chooser->englishButton()), "mven.png");
    EXPECT_EQ(shown(chooser->vietnameseButton()), "mvvi_dis.png");
    back();  // the chooser has no key handling and the menu is off
    EXPECT_TRUE(hostCalls().empty() || hostCalls().back() != "addExit");

    wait(kOpenSeconds);
    tapVietnamese();
    EXPECT_EQ(title->childByTag(LangClass::kTag), nullptr);
    EXPECT_TRUE(title->enabled);
    EXPECT_EQ(storedLanguage(), 2);
    EXPECT_EQ(player().language, 2);
    EXPECT_EQ(frameOf(title->childByTag(menu::kLogoTag)), "logo.png");
    EXPECT_EQ(shown(title->languageButton), "mvvi.png");

    tap(kStart.x, kStart.y);
    auto* slots = screen(models::kCreateChar);
    ASSERT_NE(slots, nullptr);
    auto* startText = dynamic_cast<eng::Label*>(
        dynamic_cast<createchar*>(slots)->startButton()->childByTag(createchar::kStartLabelTag));
    ASSERT_NE(startText, nullptr);
    EXPECT_EQ(startText->text(), "Bắt đầu");
}

// Closing the chooser without a choice stores nothing and changes nothing.
TEST_F(StartupTest, LanguageChooserClosedWithoutChoice) {
    launchToTitle(2, false);
    auto* title = dynamic_cast<menu*>(screen(models::kMenu));
    ASSERT_NE(title, nullptr);
    const std::vector<std::string> texts = player().texts;
    tap(kLanguage.x, kLanguage.y);
    wait(kOpenSeconds);
    tapChooserClose();
    EXPECT_NE(title->childByTag(LangClass::kTag), nullptr);  // still sliding out
    wait(kOpenSeconds);
    EXPECT_EQ(title->childByTag(LangClass::kTag), nullptr);
    EXPECT_TRUE(title->enabled);
    EXPECT_EQ(storedLanguage(), 2);
    EXPECT_EQ(player().texts, texts);
    EXPECT_EQ(frameOf(title->childByTag(menu::kLogoTag)), "logo.png");
    EXPECT_EQ(shown(title->languageButton), "mvvi.png");
    tap(kStart.x, kStart.y);  // the menu works again
    EXPECT_NE(screen(models::kCreateChar), nullptr);
}

// A close that comes while the chooser is still sliding in is not swallowed
// by the end of the opening animation: the chooser still leaves and answers.
TEST_F(StartupTest, LanguageChooserClosedWhileSlidingIn) {
    launchToTitle(2, true);
    auto* title = dynamic_cast<menu*>(screen(models::kMenu));
    ASSERT_NE(title, nullptr);
    tap(kLanguage.x, kLanguage.y);
    auto* chooser = dynamic_cast<LangClass*>(title->childByTag(LangClass::kTag));
    ASSERT_NE(chooser, nullptr);
    wait(0.1);  // the panel's slide takes 0.15 s, the mask's fade 0.2 s
    chooser->menuCloseCallback(nullptr);
    wait(2 * kOpenSeconds);
    EXPECT_EQ(title->childByTag(LangClass::kTag), nullptr);
    EXPECT_TRUE(title->enabled);
    EXPECT_EQ(storedLanguage(), 2);
}

// The start item pops in: from nothing to 1.3 times its size in 0.3 s, then
// back to its normal size 0.1 s later, where it stays.
TEST_F(StartupTest, TitleStartItemPopsIn) {
    launchWithStored(1, true);
    for (int frame = 0; frame < 600 && screen(models::kMenu) == nullptr; ++frame) eng::Stage::get().advanceFrames(1);
    auto* title = dynamic_cast<menu*>(screen(models::kMenu));
    ASSERT_NE(title, nullptr);
    eng::MenuItem* start = title->startButton;
    EXPECT_FLOAT_EQ(start->scaleX(), 0.0f);
    wait(0.3);
    EXPECT_NEAR(start->scaleX(), 1.3f, 0.03f);
    wait(0.1);
    EXPECT_FLOAT_EQ(start->scaleX(), 1.0f);
    EXPECT_EQ(start->actionCount(), 0);
    wait(1.0);
    EXPECT_FLOAT_EQ(start->scaleX(), 1.0f);
}

// Close and Back leave the application through the host; Back clicks, close does not.
TEST_F(StartupTest, TitleCloseAndBackLeaveThroughTheHost) {
    struct Case {
        bool key;
        int clicks;
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.key);
        launchToTitle(1, true);
        audio().events.clear();
        hostCalls().clear();
        if (c.key) back();
        else tap(kClose.x, kClose.y);
        EXPECT_EQ(hostCalls(), std::vector<std::string>{"addExit"});
        EXPECT_EQ(count(audio().effectsPlayed(), "sound/click.ogg"), c.clicks);
    }
}

// The save-slot screen's close and Back return to the title menu; the
// interstitial follows only while advertisements are on, and nothing happens
// while the screen is disabled.
TEST_F(StartupTest, SlotScreenCloseAndBackReturnToTitle) {
    struct Case {
        bool key;
        bool ads;
    };
    for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}, Case{true, false}}) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key << " ads " << c.ads);
        launchToTitle(1, true);
        tap(kStart.x, kStart.y);
        auto* slots = dynamic_cast<createchar*>(screen(models::kCreateChar));
        ASSERT_NE(slots, nullptr);
        player().adsOn = c.ads;

        slots->setEnable(false);
        if (c.key) back();
        else slots->menuCloseCallback(nullptr);
        EXPECT_EQ(screen(models::kCreateChar), slots);
        slots->setEnable(true);

        hostCalls().clear();
        if (c.key) back();
        else tap(kClose.x, kClose.y);
        EXPECT_EQ(screen(models::kCreateChar), nullptr);
        ASSERT_NE(screen(models::kMenu), nullptr);
        EXPECT_EQ(control->currentModel, models::kMenu);
        // The title menu asks for its banner first; the interstitial comes after it.
        const std::vector<std::string> expected =
            c.ads ? std::vector<std::string>{"addAds", "showInterstitialAd"} : std::vector<std::string>{};
        EXPECT_EQ(hostCalls(), expected);
    }
}

// Slot names of at most three bytes show text 1; level and VIP come from the character.
TEST_F(StartupTest, SlotLinesShowTheCharacter) {
    writeFile(SaveFiles::kSlotFile, "<?xml version=\"1.0\"?>\n<at>\n"
                                    "\t<a id=\"1\" name=\"Abc\" lv=\"7\" vip1=\"3\" />\n"
                                    "\t<a id=\"2\" name=\"Abcd\" lv=\"12\" vip1=\"0\" />\n"
                                    "\t<a id=\"3\" name=\"\" lv=\"1\" vip1=\"10\" />\n</at>\n");
    launchToTitle(1, true);
    tap(kStart.x, kStart.y);
    auto* slots = dynamic_cast<createchar*>(screen(models::kCreateChar));
    ASSERT_NE(slots, nullptr);
    auto text = [&](int tag) { return dynamic_cast<eng::Label*>(slots->childByTag(tag))->text(); };
    auto leftEdge = [&](int tag) { return slots->childByTag(tag)->boundingBox().x; };
    struct Case {
        eng::Vec2 tapAt;
        const char* name;
        const char* level;
        const char* badge;
    };
    for (const Case c : {Case{{75, 340}, "Nameless", "Level: 7", "vip3.png"},
                         Case{{55, 240}, "Abcd", "Level: 12", "vip0.png"},
                         Case{{75, 140}, "Nameless", "Level: 1", "vip10.png"}}) {
        SCOPED_TRACE(c.name);
        if (c.tapAt.y != 340) tap(c.tapAt.x, c.tapAt.y);
        EXPECT_EQ(text(createchar::kNameTag), c.name);
        EXPECT_EQ(text(createchar::kLevelTag), c.level);
        EXPECT_EQ(text(createchar::kVipTag), "VIP: ");
        EXPECT_EQ(frameOf(slots->childByTag(createchar::kBadgeTag)), c.badge);
        for (int tag : {createchar::kNameTag, createchar::kLevelTag, createchar::kVipTag})
            EXPECT_NEAR(leftEdge(tag), 140, 0.5) << tag;
    }
}

}  // namespace
