#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameParts.h"
#include "engine/Layer.h"
#include "engine/Stage.h"
#include "frame/control/GameControl.h"
#include "frame/control/ModelTable.h"
#include "frame/records/PlayerClass.h"

// A screen that only records what the controller asks of it.
class ProbeScreen : public GameLayer {
public:
    static eng::Ptr<ProbeScreen> create() { return eng::createNode<ProbeScreen>(); }
    void setEnable(bool on) override {
        GameLayer::setEnable(on);
        enableCalls.push_back(on);
    }
    void menuPlayBegin() override { hooks.push_back("begin"); }
    void menuPlayExit() override { hooks.push_back("exit"); }
    void menuOverBegin() override { hooks.push_back("over"); }
    void menuPlayLoad(int step) override { hooks.push_back("load" + std::to_string(step)); }
    // The creation calls, with the tag and whether the screen was added yet.
    void setDelegate(GameplayDelegate* d) override {
        GameLayer::setDelegate(d);
        note("delegate");
    }
    void setPlayer(PlayerClass* p) override {
        GameLayer::setPlayer(p);
        note("player");
    }
    void setArgument(int a) {
        argument = a;
        note("argument");
    }

    std::vector<bool> enableCalls;
    std::vector<std::string> hooks;
    std::vector<std::string> creation;
    int argument = -1;

private:
    void note(const std::string& call) {
        creation.push_back(call + " tag " + std::to_string(tag()) + (parent() ? " added" : ""));
    }
};

// Records the saves instead of writing files: every save in `log`, and each
// set (one save point, written all or nothing) as one entry of `sets`.
class RecordingSaves : public SaveFiles {
public:
    using Sets = std::vector<std::vector<std::string>>;
    explicit RecordingSaves(std::vector<std::string>* log, Sets* sets = nullptr, const bool* failing = nullptr)
        : log_(log), sets_(sets), failing_(failing) {}
    // The character's whole set, as GameplayDelegate::saveAll writes it.
    static std::vector<std::string> whole() { return {"data", "hero", "item", "level", "quest", "world"}; }
    void saveData(PlayerClass&, const eng::RefList<DataObject>&) override { note("data"); }
    void saveHero(PlayerClass&, const eng::RefList<HeroObject>&) override { note("hero"); }
    void saveItem(PlayerClass&, const eng::RefList<ItemObject>&) override { note("item"); }
    void saveLevel(PlayerClass&, const eng::RefList<LevelObject>&) override { note("level"); }
    void saveQuest(PlayerClass&, const eng::RefList<QuestObject>&) override { note("quest"); }
    void saveWorld(PlayerClass&, const eng::RefList<WorldObject>&) override { note("world"); }
    // Also written, as a set of its own: tests read the record back.
    void saveTopUps(PlayerClass& player, const std::vector<PendingTopUp>& cards) override {
        note("topup");
        SaveFiles::saveTopUps(player, cards);
    }
    void beginSet() override { open_.clear(); }
    bool commitSet() override {
        if (sets_ && !open_.empty()) sets_->push_back(open_);
        open_.clear();
        return !(failing_ && *failing_);
    }

private:
    void note(const char* what) {
        log_->push_back(what);
        open_.push_back(what);
    }
    std::vector<std::string>* log_;
    Sets* sets_;
    const bool* failing_;  // while true, every set fails
    std::vector<std::string> open_;
};

// A fresh stage with a scripted random source, an empty writable directory
// and one controller in the running scene.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override { start({800, 480}); }

    void TearDown() override {
        ModelTable::clearTestRows();
        control.reset();
        scene.reset();
        eng::Stage::get().shutdown();
        removeDir();
    }

    void start(eng::Size window) {
        control.reset();
        scene.reset();
        eng::Stage& stage = eng::Stage::get();
        stage.reset(window);
        removeDir();
        std::string tmpl = (std::filesystem::temp_directory_path() / "zendra-frame-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        stage.setFiles(std::make_unique<eng::Files>(std::vector<std::string>{}, dir));
        auto scripted = std::make_unique<eng::ScriptedRandom>(7);
        random = scripted.get();
        stage.setRandom(std::move(scripted));
        scene = eng::Scene::create();
        stage.run(scene);
        installGameParts();
        ModelTable::setTestRow(models::kLoading, ScreenFactory{});  // no loading screen under the controller tests
        control = GameControl::create();
        ASSERT_TRUE(control);
        scene->addChild(control.get());
        control->setSaveFiles(std::make_unique<RecordingSaves>(&saves, &saveSets, &savesFail));
        saves.clear();
        saveSets.clear();
    }

    // Puts the probe screen under `model`; the argument goes to setArgument.
    static void probeAt(int model) {
        ModelTable::setTestRow(model, screenRowWith<ProbeScreen, &ProbeScreen::setArgument>);
    }
    ProbeScreen* probe(int model) const { return dynamic_cast<ProbeScreen*>(control->childByTag(model)); }
    PlayerClass& player() const { return *control->player; }

    void removeDir() {
        if (dir.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        dir.clear();
    }

    std::string dir;
    eng::ScriptedRandom* random = nullptr;
    eng::Ptr<eng::Scene> scene;
    eng::Ptr<GameControl> control;
    std::vector<std::string> saves;
    RecordingSaves::Sets saveSets;
    bool savesFail = false;  // makes every save point fail, as a full disk does
};
