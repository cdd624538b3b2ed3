#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "app/GameParts.h"
#include "engine/Stage.h"
#include "frame/control/GameControl.h"
#include "frame/save/GameStart.h"
#include "frame/records/PlayerClass.h"
#include "frame/control/RankDelegate.h"
#include "frame/save/SaveFiles.h"

// The ranking's delegate, as the save-slot screen is: it forwards to the controller.
class ForwardingRankDelegate : public RankDelegate {
public:
    explicit ForwardingRankDelegate(GameplayDelegate* control) : control_(control) {}
    int getExp(int level) override { return control_->getExp(level); }
    int getCountHero() override { return control_->getCountHero(); }

private:
    GameplayDelegate* control_;
};

// A fresh stage with its own empty writable directory, the shipped data (and
// an optional directory of replacement data files that wins over it), a
// scripted random source, a fake clock and one controller that writes real
// save files. The save slots are read as the loading screen reads them.
class PersistTest : public ::testing::Test {
protected:
    void SetUp() override { boot(); }

    void TearDown() override {
        control.reset();
        scene.reset();
        eng::Stage::get().shutdown();
        std::error_code ec;
        for (const std::string& d : {dir, assetDir}) if (!d.empty()) std::filesystem::remove_all(d, ec);
        dir.clear();  // a SetUp after this one makes a directory of its own
    }

    static std::string tempDir(const char* what) {
        std::string tmpl = (std::filesystem::temp_directory_path() / (std::string("zendra-") + what + "-XXXXXX")).string();
        if (!mkdtemp(tmpl.data())) return {};
        return tmpl + "/";
    }

    // (Re)starts the game on the same directories: a new controller and player.
    void boot() {
        control.reset();
        scene.reset();
        eng::Stage& stage = eng::Stage::get();
        stage.reset();
        if (dir.empty()) dir = tempDir("save");
        ASSERT_FALSE(dir.empty());
        std::vector<std::string> roots;
        if (!assetDir.empty()) roots.push_back(assetDir);
        roots.emplace_back(ZENDRA_ASSETS);
        stage.setFiles(std::make_unique<eng::Files>(roots, dir));
        auto r = std::make_unique<eng::ScriptedRandom>(11);
        random = r.get();
        stage.setRandom(std::move(r));
        auto c = std::make_unique<eng::FakeClock>(now);
        clock = c.get();
        stage.setClock(std::move(c));
        scene = eng::Scene::create();
        stage.run(scene);
        installGameParts();
        control = GameControl::create();
        ASSERT_TRUE(control);
        scene->addChild(control.get());
        ranking = std::make_unique<ForwardingRankDelegate>(control.get());
        for (int i = 1; i <= 40; ++i) player().opponentNames.push_back("Opponent" + std::to_string(i));
        SaveFiles::readSlots(player());
    }

    // Replacement shipped file, found before the real one.
    void shipFile(const std::string& name, const std::string& text) {
        if (assetDir.empty()) assetDir = tempDir("assets");
        writeFile(assetDir + name, text);
        eng::Stage::get().files().setAssetRoots({assetDir, ZENDRA_ASSETS});
    }

    GameStart::Result startSlot(int slot) {
        player().currentData = player().characters.atInt(slot - 1);
        return GameStart::start(player(), *control, *ranking);
    }

    PlayerClass& player() const { return *control->player; }
    std::string path(const std::string& name) const { return dir + name; }
    bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

    static void writeFile(const std::string& full, const std::string& text) {
        std::ofstream(full, std::ios::binary) << text;
    }
    static std::string readFile(const std::string& full) {
        std::ifstream in(full, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void writeSave(const std::string& name, const std::string& text) const { writeFile(path(name), text); }
    std::string readSave(const std::string& name) const { return readFile(path(name)); }

    // The file as a document; fails the test when it does not parse.
    pugi::xml_document parse(const std::string& name) const {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_file(path(name).c_str())) << name;
        return doc;
    }

    static int rowCount(const pugi::xml_document& doc, const char* root) {
        int n = 0;
        for (pugi::xml_node r : doc.child(root).children("a")) n += r ? 1 : 0;
        return n;
    }

    // The names of the files in the writable directory.
    std::vector<std::string> savedFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    uint32_t now = 1700000000u;
    std::string dir;
    std::string assetDir;
    eng::ScriptedRandom* random = nullptr;
    eng::FakeClock* clock = nullptr;
    eng::Ptr<eng::Scene> scene;
    eng::Ptr<GameControl> control;
    std::unique_ptr<ForwardingRankDelegate> ranking;
};
