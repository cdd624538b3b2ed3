#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Stage.h"
#include "app/AppDelegate.h"
#include "frame/control/GameControl.h"
#include "frame/records/PlayerClass.h"
#include "frame/save/SaveFiles.h"

// The real game, headless, on the shipped assets: a fresh writable directory
// whose settings file outlives a relaunch, recording audio and host bridge,
// and input as taps at design coordinates.
class StartupTest : public ::testing::Test {
protected:
    static constexpr double kOpenSeconds = 0.25;     // a popup has slid in
    static constexpr double kLoadingSeconds = 4.0;   // twelve steps and the fade
    static constexpr double kPopInSeconds = 0.45;    // the title menu's start button has settled

    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zendra-startup-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl + "/";
    }

    void TearDown() override {
        eng::Stage::get().shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Starts the game the way the desktop entry does, on a window of `window`.
    void launch(eng::Size window = {800, 480}) {
        eng::Stage& stage = eng::Stage::get();
        stage.reset(window);
        stage.setFiles(std::make_unique<eng::Files>(std::vector<std::string>{ZENDRA_SOURCE_DIR "/assets"}, dir));
        stage.setSettings(std::make_unique<eng::XmlFileSettings>(dir + "settings.xml"));
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        control = dynamic_cast<GameControl*>(stage.runningScene()->children().front().get());
        ASSERT_NE(control, nullptr);
    }

    // A later launch: the language (and sound) are already stored.
    void launchWithStored(int language, bool sound) {
        {
            eng::XmlFileSettings stored(dir + "settings.xml");
            stored.setInt(SaveFiles::kLanguageKey, language);
            stored.setBool(SaveFiles::kSoundKey, sound);
        }
        launch();
    }

    void launchToTitle(int language = 1, bool sound = true) {
        launchWithStored(language, sound);
        wait(kLoadingSeconds + kPopInSeconds);
        ASSERT_NE(screen(models::kMenu), nullptr) << "the title menu did not open";
    }

    static void wait(double seconds) { eng::Stage::get().advanceTime(seconds); }
    static void tap(float x, float y) {
        eng::Stage& stage = eng::Stage::get();
        stage.tap(stage.designToWindow({x, y}));
    }
    static void back() { eng::Stage::get().keyReleased(6); }

    // The language chooser's buttons, in design coordinates: the panel stands
    // centred at (400, 240).
    static eng::Vec2 chooserPoint(float x, float y) {
        const eng::Frame* panel = eng::frames().find("mvlistf.png");
        const eng::Size s = panel ? panel->size : eng::Size{};
        return {400 - s.w / 2 + x, 240 - s.h / 2 + y};
    }
    static void tapEnglish() { auto p = chooserPoint(100, 70); tap(p.x, p.y); }
    static void tapVietnamese() { auto p = chooserPoint(280, 70); tap(p.x, p.y); }
    static void tapChooserClose() { auto p = chooserPoint(360, 120); tap(p.x, p.y); }

    GameLayer* screen(int model) const { return dynamic_cast<GameLayer*>(control->childByTag(model)); }
    PlayerClass& player() const { return *control->player; }

    static eng::RecordingAudio& audio() { return static_cast<eng::RecordingAudio&>(eng::audio()); }
    static std::vector<std::string>& hostCalls() {
        return static_cast<eng::RecordingHostBridge&>(eng::host()).calls;
    }
    static bool logged(const std::string& line) {
        for (const std::string& l : eng::logger().lines())
            if (l == line) return true;
        return false;
    }
    // The frame a menu item shows.
    static std::string shown(const eng::MenuItem* item) {
        auto* s = item ? dynamic_cast<eng::Sprite*>(item->shownImage()) : nullptr;
        return s ? s->frameName() : std::string();
    }
    static std::string frameOf(eng::Node* node) {
        auto* s = dynamic_cast<eng::Sprite*>(node);
        return s ? s->frameName() : std::string();
    }
    bool writable(const std::string& name) const { return std::filesystem::exists(dir + name); }
    void writeFile(const std::string& name, const std::string& text) const {
        std::ofstream(dir + name, std::ios::binary) << text;
    }
    // What the settings file holds now, read as a next launch would.
    int storedLanguage() const { return eng::XmlFileSettings(dir + "settings.xml").getInt(SaveFiles::kLanguageKey); }
    bool storedSound() const { return eng::XmlFileSettings(dir + "settings.xml").getBool(SaveFiles::kSoundKey); }
    bool soundStored() const { return eng::XmlFileSettings(dir + "settings.xml").has(SaveFiles::kSoundKey); }

    std::string dir;
    GameControl* control = nullptr;  // held by the running scene
};
