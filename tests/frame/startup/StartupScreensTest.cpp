#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "frame/StartupFixture.h"
#include "engine/Armature.h"
#include "frame/startup/LangClass.h"
#include "frame/widgets/PopupPanel.h"
#include "frame/widgets/RuneClass.h"
#include "frame/startup/createchar.h"
#include "frame/startup/loading.h"
#include "frame/startup/menu.h"
#include "frame/save/SaveTransaction.h"

namespace {

std::string stepLine(int k) { return "--------step cache----------- " + std::to_string(k); }

int countTagged(eng::Node* parent, int tag) {
    int n = 0;
    for (auto& c : parent->children()) n += c->tag() == tag;
    return n;
}

// Configuration files of every armature, in the order the loading steps register them.
const std::vector<std::string> kRegistrations = {
    "spine/wether/login_huaban/login_huaban.ExportJson",
    "spine/skel/1002_dragon_mercurium_b_3.xml", "spine/skel/1003_dragon_gummy_b_3.xml",
    "spine/skel/1005_dragon_tropical_b_3.xml",
    "spine/skel/1017_dragon_nenufar_a_3.xml", "spine/skel/1020_dragon_fire_a_3.xml",
    "spine/skel/1032_dragon_battery_b_3.xml",
    "spine/skel/1033_dragon_water_a_3.xml", "spine/skel/1042_dragon_vampire_a_3.xml",
    "spine/skel/1055_dragon_coral_a_3.xml",
    "spine/ui/ui_dachenggong/ui_dachenggong.ExportJson", "spine/ui/ui_star/ui_star.ExportJson",
    "spine/ui/role_death/role_death.ExportJson", "spine/ui/ui_xuanzhong/ui_xuanzhong.ExportJson",
    "spine/ui/ui_qianghua/ui_qianghua.ExportJson", "spine/ui/upLevel/addSpeed.ExportJson",
    "spine/ui/ronglian0/ronglian0.ExportJson", "spine/ui/ronglian1/ronglian1.ExportJson",
    "spine/ui/ronglian2/ronglian2.ExportJson", "spine/ui/guangquan/guangquan.ExportJson",
    "spine/ui/click/SHOU1.xml",
    "spine/skill/1/CS1.xml", "spine/skill/1/CS2.xml", "spine/skill/2/FLJ1.xml", "spine/skill/2/FLJ5.xml",
    "spine/skill/3_4/HY5.xml", "spine/skill/3_4/HY8.xml", "spine/skill/3_4/HY1.xml", "spine/skill/5/ABL2.xml",
    "spine/skill/5/ABL4.xml", "spine/skill/6/ZK1.xml", "spine/skill/6/ZK2.xml", "spine/skill/7_8/YNE1.xml",
    "spine/skill/7_8/YNE2.xml", "spine/skill/7_8/YNE4.xml", "spine/skill/9/SP1.xml", "spine/skill/9/SP4.xml",
    "spine/skill/10/QBT1.xml", "spine/skill/10/QBT2.xml", "spine/skill/11/NZ1.xml", "spine/skill/11/NZ5.xml",
    "spine/skill/buff_12_hp/buff_12.ExportJson", "spine/skill/buff_11_atk/buff_11.ExportJson",
    "spine/skill/buff_10_def/buff_10.ExportJson", "spine/skill/buff_0_angry/YXS5.xml",
    "spine/skelplayer/role_046/role_046.ExportJson", "spine/skelplayer/role_049/role_049.ExportJson",
    "spine/skelplayer/role_062/role_062.ExportJson",
    "spine/wing/wing_m_01.ExportJson", "spine/wing/wing_m_02.ExportJson", "spine/wing/wing_m_03.ExportJson",
};

class FirstRunTest : public StartupTest, public ::testing::WithParamInterface<eng::Size> {};

// From an empty writable directory through the chooser, the twelve steps, the
// title menu and the save-slot screen to the start of slot 3.
TEST_P(FirstRunTest, ChooserThenStepsThenTitleThenSlotThreeStarts) {
    launch(GetParam());
    auto* load = dynamic_cast<loading*>(screen(models::kLoading));
    ASSERT_NE(load, nullptr);

    // The chooser waits before any step; sound is already stored as on.
    auto* chooser = dynamic_cast<LangClass*>(load->childByTag(LangClass::kTag));
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->localZ(), LangClass::kZOrder);
    EXPECT_EQ(chooser->closeButton(), nullptr);
    // Its title, spelt right, fits the face of its plate (x 16 to 188 of 204).
    {
        eng::Node* plate = chooser->childByTag(LangClass::kPanelTag)->childByTag(popup::kTitlePlateTag);
        ASSERT_NE(plate, nullptr);
        auto* title = dynamic_cast<eng::Label*>(plate->childByTag(popup::kTitleLabelTag));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), "Ngôn ngữ-Language");
        const eng::Rect face = plate->worldBoundingBox(), text = title->worldBoundingBox();
        const float k = face.w / 204;  // the window's scale
        EXPECT_GE(text.x, face.x + 16 * k);
        EXPECT_LE(text.x + text.w, face.x + 188 * k);
    }
    EXPECT_TRUE(soundStored());
    EXPECT_TRUE(storedSound());
    EXPECT_FALSE(eng::settings().has(SaveFiles::kLanguageKey));
    wait(1.0);
    EXPECT_FALSE(logged(stepLine(0)));
    EXPECT_EQ(load->bar()->stencil->scaleX(), 0.0f);

    // English: stored, texts from "nameen", the English logo, step 0 at once.
    tapEnglish();
    EXPECT_EQ(load->childByTag(LangClass::kTag), nullptr);
    EXPECT_EQ(storedLanguage(), 1);
    EXPECT_EQ(player().language, 1);
    ASSERT_FALSE(player().texts.empty());
    EXPECT_EQ(player().texts[0], "Start");
    EXPECT_TRUE(logged(stepLine(0)));
    eng::Node* content = load->childByTag(loading::kContentTag);
    ASSERT_NE(content, nullptr);
    EXPECT_NE(content->find([](eng::Node* n) { return frameOf(n) == "logo_en.png"; }), nullptr);

    // Each step starts when the bar has reached the share of the steps before it.
    std::vector<int> order;
    std::vector<float> barAtStart;
    auto seen = [&](int k) { return std::find(order.begin(), order.end(), k) != order.end(); };
    order.push_back(0);
    barAtStart.push_back(0);
    for (int frame = 0; frame < 400 && screen(models::kMenu) == nullptr; ++frame) {
        const float bar = load->bar()->stencil->scaleX();
        eng::Stage::get().advanceFrames(1);
        for (int k = 1; k <= loading::kLastStep; ++k)
            if (!seen(k) && logged(stepLine(k))) {
                order.push_back(k);
                barAtStart.push_back(screen(models::kLoading) ? load->bar()->stencil->scaleX() : bar);
            }
    }
    ASSERT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    for (int k = 1; k <= loading::kLastStep; ++k)
        EXPECT_FLOAT_EQ(barAtStart[static_cast<size_t>(k)], static_cast<float>(k) * (1.0f / 11.0f)) << "step " << k;
    EXPECT_EQ(player().texts[0], "Start");  // step 10 kept the chosen table

    // Every armature is registered, in order, and exists.
    std::vector<std::string> configs;
    for (const auto& r : eng::armatures().registrations()) configs.push_back(r[2]);
    EXPECT_EQ(configs, kRegistrations);
    EXPECT_EQ(eng::armatures().registrations().back()[0], "spine/wing/wing_m_030.pkm");
    EXPECT_EQ(eng::armatures().size(), kRegistrations.size());
    EXPECT_EQ(player().characters.count(), 3);
    EXPECT_FALSE(player().opponentNames.empty());

    // The title menu, with music on and the interstitial asked for.
    ASSERT_NE(dynamic_cast<menu*>(screen(models::kMenu)), nullptr);
    EXPECT_EQ(screen(models::kLoading), nullptr);
    EXPECT_TRUE(logged("open model 1 menu"));
    EXPECT_TRUE(audio().musicPlaying);
    EXPECT_EQ(audio().music, "sound/bg.mp3");
    EXPECT_TRUE(audio().musicLoop);
    EXPECT_FLOAT_EQ(audio().musicVolume, 0.7f);
    EXPECT_FLOAT_EQ(audio().effectsVolume, 0.7f);
    ASSERT_FALSE(hostCalls().empty());
    EXPECT_EQ(hostCalls().front(), "addInterstitialAd");

    // Start leads to the save-slot screen with slot 1 chosen.
    wait(kPopInSeconds);
    tap(500, 180);
    auto* slots = dynamic_cast<createchar*>(screen(models::kCreateChar));
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(screen(models::kMenu), nullptr);
    EXPECT_EQ(control->currentModel, models::kCreateChar);
    EXPECT_EQ(slots->chosenSlot(), 1);
    EXPECT_FALSE(slots->slotButton(1)->enabled());
    EXPECT_TRUE(slots->slotButton(2)->enabled());
    EXPECT_TRUE(slots->slotButton(3)->enabled());
    EXPECT_EQ(player().currentData, player().characters.at(0));
    EXPECT_EQ(player().currentData->hoa, 1);

    // Slot 3: its button is disabled, the armatures are replaced, not added.
    tap(75, 140);
    EXPECT_EQ(slots->chosenSlot(), 3);
    EXPECT_TRUE(slots->slotButton(1)->enabled());
    EXPECT_FALSE(slots->slotButton(3)->enabled());
    EXPECT_EQ(countTagged(slots, createchar::kCharacterTag), 1);
    EXPECT_EQ(countTagged(slots, createchar::kDragonTag), 1);
    auto* dragon = dynamic_cast<eng::Armature*>(slots->childByTag(createchar::kDragonTag));
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->name(), "1005_dragon_tropical_b_3");
    EXPECT_EQ(player().currentData, player().characters.at(2));

    // Start: the character's files are made and the city is asked for.
    tap(400, 100);
    EXPECT_EQ(control->currentModel, models::kCity);
    EXPECT_EQ(screen(models::kCreateChar), nullptr);
    EXPECT_TRUE(player().gameLoaded);
    for (const std::string& f : {SaveFiles::heroFile(3), SaveFiles::itemFile(3), SaveFiles::levelFile(3),
                                 SaveFiles::questFile(3), SaveFiles::worldFile(3)})
        EXPECT_TRUE(writable(f)) << f;
    EXPECT_FALSE(writable(SaveFiles::heroFile(1)));
}

INSTANTIATE_TEST_SUITE_P(Windows, FirstRunTest, ::testing::Values(eng::Size{800, 480}, eng::Size{1280, 720}),
                         [](const ::testing::TestParamInfo<eng::Size>& i) {
                             return std::to_string(static_cast<int>(i.param.w)) + "x" +
                                    std::to_string(static_cast<int>(i.param.h));
                         });

// A second launch shows no chooser and starts the steps at once.
TEST_F(StartupTest, SecondLaunchHasNoChooser) {
    launch();
    wait(kOpenSeconds);
    tapVietnamese();
    wait(kLoadingSeconds);
    ASSERT_NE(screen(models::kMenu), nullptr);

    launch();
    auto* load = dynamic_cast<loading*>(screen(models::kLoading));
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->childByTag(LangClass::kTag), nullptr);
    EXPECT_TRUE(logged(stepLine(0)));
    EXPECT_EQ(player().language, 2);
    EXPECT_EQ(player().texts.size(), 0u);  // read by step 10
    wait(kLoadingSeconds);
    ASSERT_NE(screen(models::kMenu), nullptr);
    EXPECT_EQ(player().texts[0], "Bắt đầu");
    auto* logo = screen(models::kMenu)->childByTag(menu::kLogoTag);
    EXPECT_EQ(frameOf(logo), "logo.png");
}

// Only 1 and 2 name a chosen language; anything else opens the chooser.
TEST_F(StartupTest, StoredLanguageOutsideTheRangeCountsAsNotChosen) {
    struct Case {
        int stored;
        bool chooser;
    };
    for (const Case c : {Case{1, false}, Case{2, false}, Case{0, true}, Case{3, true}, Case{-1, true}, Case{99, true}}) {
        SCOPED_TRACE(c.stored);
        launchWithStored(c.stored, false);
        auto* load = dynamic_cast<loading*>(screen(models::kLoading));
        ASSERT_NE(load, nullptr);
        EXPECT_EQ(load->childByTag(LangClass::kTag) != nullptr, c.chooser);
        EXPECT_EQ(player().language, c.chooser ? 0 : c.stored);
        EXPECT_EQ(logged(stepLine(0)), !c.chooser);
        // The loading screen shows the logo of the stored language.
        eng::Node* content = load->childByTag(loading::kContentTag);
        ASSERT_NE(content, nullptr);
        const char* logo = c.stored == 1 ? "logo_en.png" : "logo.png";
        EXPECT_EQ(content->find([&](eng::Node* n) { return frameOf(n) == logo; }) != nullptr, !c.chooser);
    }
}

// With sound stored as off, loading ends silent.
TEST_F(StartupTest, SoundOffLoadsWithoutMusic) {
    launchToTitle(2, false);
    EXPECT_FALSE(audio().musicPlaying);
    EXPECT_FLOAT_EQ(audio().musicVolume, 0);
    EXPECT_FLOAT_EQ(audio().effectsVolume, 0);
    EXPECT_FALSE(player().soundOn);
}

// Touches and the Back key do nothing while loading.
TEST_F(StartupTest, LoadingIgnoresTouchesAndBack) {
    launchWithStored(1, true);
    back();
    tap(400, 240);
    tap(500, 180);
    EXPECT_TRUE(hostCalls().empty());
    wait(kLoadingSeconds);
    EXPECT_NE(screen(models::kMenu), nullptr);
}

// A save-slot file with fewer than three rows: the slots without a row, and
// the start button while nothing is chosen, are disabled.
TEST_F(StartupTest, ShortSaveSlotFileDisablesMissingSlots) {
    const std::string head = "<?xml version=\"1.0\"?>\n<at>\n";
    // Unnamed slots without files: new characters.
    const std::string row1 = "\t<a id=\"1\" name=\"\" lv=\"4\" vip1=\"2\" hoa=\"0\" countnapvl=\"0\" />\n";
    const std::string row2 = "\t<a id=\"2\" name=\"\" lv=\"2\" vip1=\"0\" hoa=\"0\" countnapvl=\"0\" />\n";
    struct Case {
        std::string rows;
        int count;
    };
    for (const Case& c : {Case{row1 + row2, 2}, Case{row1, 1}, Case{"", 0}}) {
        SCOPED_TRACE(c.count);
        writeFile(SaveFiles::kSlotFile, head + c.rows + "</at>\n");
        launchToTitle();
        tap(500, 180);
        auto* slots = dynamic_cast<createchar*>(screen(models::kCreateChar));
        ASSERT_NE(slots, nullptr);
        ASSERT_EQ(player().characters.count(), c.count);
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ(slots->slotButton(s)->enabled(), s != 1 && s <= c.count) << "slot " << s;
        EXPECT_EQ(slots->chosenSlot(), c.count > 0 ? 1 : 0);
        EXPECT_EQ(slots->startButton()->enabled(), c.count > 0);
        tap(55, 240);   // slot 2
        tap(75, 140);   // slot 3
        EXPECT_EQ(slots->chosenSlot(), std::min(c.count, 2));
        tap(400, 100);  // start
        EXPECT_EQ(control->currentModel, c.count > 0 ? 3 : 2);
        EXPECT_EQ(player().gameLoaded, c.count > 0);
    }
}

// A refused start (a file of the character cannot be read, is missing or has
// lost its rows) loads nothing, writes nothing, says so in the player's
// language and leaves the save-slot screen usable once the message is closed.
TEST_F(StartupTest, RefusedStartSaysWhyAndLeavesTheSlotScreenUsable) {
    const std::string slots3 = "<at><a id=\"1\" name=\"Alpha\" lv=\"7\" exp=\"90\"/><a id=\"2\"/><a id=\"3\"/></at>";
    const std::string rows = "<at><a id=\"1\"/></at>";
    struct Case {
        const char* what;
        int language;
        std::vector<std::pair<std::string, std::string>> files;  // written before the launch
        const char* message;
    };
    const std::string heroes = SaveFiles::heroFile(1);
    const std::string whole[][2] = {{SaveFiles::itemFile(1), "<at/>"},
                                    {SaveFiles::questFile(1), rows},
                                    {SaveFiles::levelFile(1), "<atlv><a id=\"1\"/></atlv>"},
                                    {SaveFiles::worldFile(1), rows}};
    auto with = [&](std::vector<std::pair<std::string, std::string>> files, const std::string& skip) {
        for (const auto& w : whole)
            if (w[0] != skip) files.emplace_back(w[0], w[1]);
        return files;
    };
    const char* en = "This character's save files are missing or damaged";
    const char* vi = "Dữ liệu của nhân vật này bị thiếu hoặc hỏng";
    const std::vector<Case> cases = {
        {"unparsable hero file", 1, with({{heroes, "<at><a id=\"1\" hoid="}}, ""), en},
        {"hero file without rows", 2, with({{heroes, "<at />"}}, ""), vi},
        {"missing quest file", 1, with({{heroes, rows}}, SaveFiles::questFile(1)), en},
        {"missing level file", 1, with({{heroes, rows}}, SaveFiles::levelFile(1)), en},
        {"named slot without files", 1, {}, en},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& f : {heroes, SaveFiles::itemFile(1), SaveFiles::questFile(1),
                                     SaveFiles::levelFile(1), SaveFiles::worldFile(1)})
            std::filesystem::remove(dir + f);
        writeFile(SaveFiles::kSlotFile, slots3);
        for (const auto& [name, text] : c.files) writeFile(name, text);
        launchToTitle(c.language);
        tap(500, 180);
        auto* slots = dynamic_cast<createchar*>(screen(models::kCreateChar));
        ASSERT_NE(slots, nullptr);
        tap(400, 100);  // start slot 1
        EXPECT_EQ(screen(models::kCreateChar), slots);
        EXPECT_EQ(control->currentModel, models::kCreateChar);
        EXPECT_FALSE(player().gameLoaded);
        auto* box = control->childByTag(100);
        ASSERT_NE(box, nullptr) << "the message dialog";
        EXPECT_NE(box->dump().find(c.message), std::string::npos) << box->dump();
        for (const auto& [name, text] : c.files) {
            std::ifstream in(dir + name, std::ios::binary);
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), text) << name;
        }
        if (c.files.empty()) {
            EXPECT_FALSE(writable(heroes));
        }
        wait(0.2);
        back();  // closes the message
        wait(0.2);
        EXPECT_EQ(control->childByTag(100), nullptr);
        EXPECT_TRUE(slots->enabled);

        tap(55, 240);  // slot 2, a new character, starts
        tap(400, 100);
        EXPECT_EQ(control->currentModel, models::kCity);
        EXPECT_TRUE(player().gameLoaded);
        player().gameLoaded = false;
    }
}

// A save the start could not finish (here a directory stands where the hero
// file goes): the start button names it in the dialog and refuses the slot,
// and the set stays as it was for the player to rescue.
TEST_F(StartupTest, AnUnfinishedSaveIsToldAndItsSlotRefused) {
    const std::string hero = SaveFiles::heroFile(1);
    writeFile(SaveFiles::kSlotFile, "<at><a id=\"1\" name=\"Alpha\" lv=\"7\"/><a id=\"2\"/><a id=\"3\"/></at>");
    writeFile(SaveTransaction::kJournal, "zendra save set 1\n" + hero + "\nend\n");
    writeFile(hero + SaveTransaction::kStagedSuffix, "<at><a id=\"1\"/></at>");
    std::filesystem::create_directories(dir + hero);
    launchToTitle(1);
    tap(500, 180);
    auto* slots = dynamic_cast<createchar*>(screen(models::kCreateChar));
    ASSERT_NE(slots, nullptr);
    tap(400, 100);  // start slot 1
    EXPECT_EQ(control->currentModel, models::kCreateChar);
    EXPECT_FALSE(player().gameLoaded);
    auto* box = control->childByTag(GameControl::kDialogTag);
    ASSERT_NE(box, nullptr) << "the message dialog";
    EXPECT_NE(box->dump().find("(!)The last save of this character cannot be finished: " + hero +
                               " in the data directory is in its way."),
              std::string::npos)
        << box->dump();
    EXPECT_TRUE(std::filesystem::is_directory(dir + hero));
    EXPECT_TRUE(writable(hero + SaveTransaction::kStagedSuffix));
    EXPECT_TRUE(writable(SaveTransaction::kJournal));
}

// A damaged settings file that lost the sound (and the language) opens the
// chooser with the sound still off: the first run's sound-on is for a file
// that never held a choice.
TEST_F(StartupTest, ADamagedSettingsFileNeverTurnsTheSoundOn) {
    std::ofstream(dir + "settings.xml") << "<settings><value key=\"zendrasound\" value=\"fal";
    launch();
    auto* load = dynamic_cast<loading*>(screen(models::kLoading));
    ASSERT_NE(load, nullptr);
    EXPECT_NE(load->childByTag(LangClass::kTag), nullptr) << "the chooser";
    EXPECT_FALSE(eng::settings().getBool(SaveFiles::kSoundKey, false));
    const std::vector<std::string>& lines = eng::logger().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("settings: ", 0) == 0; }),
              1);
    EXPECT_FALSE(soundStored());
}

// The name list keeps every name whole whatever the line ends; its last line is not a name.
TEST(NameListTest, ParsesLines) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"CRLF", "Kiem\r\nSat Thu\r\nDummy\r\n", {"Kiem", "Sat Thu"}},
        {"LF", "Kiem\nSat Thu\nDummy\n", {"Kiem", "Sat Thu"}},
        {"mixed", "Kiem\r\nSat Thu\nDummy\r\n", {"Kiem", "Sat Thu"}},
        {"empty line", "Kiem\r\n\r\nSat Thu\r\nDummy\r\n", {"Kiem", "", "Sat Thu"}},
        {"bare empty line", "Kiem\n\nDummy\n", {"Kiem", ""}},
        {"no final line end", "Kiem\r\nSat Thu\r\nDummy", {"Kiem", "Sat Thu"}},
        {"one CR only", "Kiem\r\r\nDummy\r\n", {"Kiem\r"}},
        {"UTF-8", "Kiếm Khách\r\nDummy\r\n", {"Kiếm Khách"}},
        {"one line", "Dummy\r\n", {}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(loading::parseNames(c.text), c.names) << c.what;
}

// The shipped list: one name fewer than lines, none cut.
TEST_F(StartupTest, ShippedNameListLoadsWhole) {
    launchToTitle();
    std::ifstream in(ZENDRA_SOURCE_DIR "/assets/component/data.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    ASSERT_EQ(player().opponentNames.size(), lines - 1);
    EXPECT_EQ(player().opponentNames.front(), "KiemKhach");
    for (const std::string& n : player().opponentNames) EXPECT_EQ(n.find('\r'), std::string::npos);
}

}  // namespace
