/*
 * Lets widgets and popups be tested without the real controller: a sheet of frames with fixed
 * sizes, two delegates that record what they are told, and a running scene to hang the widget on.
 * A test adds its widget to `root`, drives it with taps and waits through the global stage, then
 * reads the recorder's lists. `start()` has to run before nodes are built, since it resets the
 * stage and registers the sheet they take their frames from.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Stage.h"
#include "frame/control/ActionDelegate.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/records/HeroObject.h"
#include "frame/records/ItemObject.h"

// Frames of known sizes for the widgets under test.
inline const char* kWidgetSheet = R"(<sheet>
  <frame name="bgmask.png" x="0" y="0" w="800" h="480"/>
  <frame name="mvlistf.png" x="0" y="0" w="380" h="144"/>
  <frame name="mvtitle.png" x="0" y="0" w="204" h="64"/>
  <frame name="closedialog.png" x="0" y="0" w="50" h="50"/>
  <frame name="btsmall.png" x="0" y="0" w="120" h="66"/>
  <frame name="btsmall_dis.png" x="0" y="0" w="120" h="66"/>
  <frame name="btmail.png" x="0" y="0" w="60" h="50"/>
  <frame name="door.png" x="0" y="0" w="800" h="480"/>
  <frame name="logo.png" x="0" y="0" w="420" h="160"/>
  <frame name="logo_en.png" x="0" y="0" w="420" h="160"/>
  <frame name="logoload1.png" x="0" y="0" w="200" h="191"/>
  <frame name="logoload2.png" x="0" y="0" w="200" h="191"/>
  <frame name="logoload3.png" x="0" y="0" w="200" h="191"/>
  <frame name="mvnamechar.png" x="0" y="0" w="80" h="21"/>
  <frame name="mvnamecharhp.png" x="0" y="0" w="80" h="21"/>
  <frame name="odd81.png" x="0" y="0" w="81" h="21"/>
  <frame name="mvhpbarct.png" x="0" y="0" w="80" h="80"/>
  <frame name="cell.png" x="0" y="0" w="380" h="50"/>
  <frame name="tile.png" x="0" y="0" w="90" h="145"/>
  <frame name="mvdialognpc.png" x="0" y="0" w="330" h="100"/>
  <frame name="mvtalk.png" x="0" y="0" w="40" h="40"/>
  <frame name="tiemnangicon1.png" x="0" y="0" w="40" h="40"/>
  <frame name="tiemnangicon4.png" x="0" y="0" w="40" h="40"/>
  <frame name="slot.png" x="0" y="0" w="75" h="75"/>
  <frame name="slot_on.png" x="0" y="0" w="75" h="75"/>
  <frame name="icon.png" x="0" y="0" w="30" h="30"/>
</sheet>)";

// Answers of widgets and popups, as a screen would get them.
struct AnswerRecorder : ActionDelegate {
    void actionDelegate(int code, int value) override { answers.emplace_back(code, value); }
    // The id stays readable in the text: id 27 gives "t27", so a label shows which text was asked
    // for.
    std::string getText(int id) override { return "t" + std::to_string(id); }
    std::vector<std::pair<int, int>> answers;
};

// The controller's services as the overlays use them; every call is recorded.
struct FakeGameplay : GameplayDelegate {
    int getExp(int) override { return 0; }
    std::string getText(int id) override { return "t" + std::to_string(id); }
    // No conversion takes place, so on a window other than 800 x 480 a widget gets its window
    // point back unscaled.
    eng::Vec2 getPointScale(eng::Vec2 p) override { return p; }
    void openSound(const std::string& file) override { sounds.push_back(file); }
    // Heroes and items come back as null pointers, so only widgets that cope with a missing one
    // can run on this fake.
    eng::Ptr<HeroObject> getHero(const HeroObjectOpen*) override { return nullptr; }
    eng::Ptr<ItemObject> getItem(const ItemObjectOpen*) override { return nullptr; }
    int getItIndexBag() override { return 0; }
    int getCountHero() override { return 9; }
    bool openQuest(int) override { return false; }
    void saveData(const eng::RefList<DataObject>&) override {}
    void saveHero(const eng::RefList<HeroObject>&) override {}
    void saveItem(const eng::RefList<ItemObject>&) override {}
    void saveLevel(const eng::RefList<LevelObject>&) override {}
    void saveQuest(const eng::RefList<QuestObject>&) override {}
    void saveWorld(const eng::RefList<WorldObject>&) override {}
    void addModel(int, int) override {}
    void removeModel(int, bool, bool) override {}
    void sendModel(int) override {}
    void sendEnable(bool) override {}
    void openDialog(int, const std::string&, const std::string&) override {}
    // Only counts. The box stays in the tree, so a test checks for the request, not for the box
    // being gone.
    void closeDialog() override { ++closeDialogCalls; }
    void openSuccess(int, const std::string&, const std::string&) override {}
    void openDoor() override {}
    // Stamped with the stage's clock, which `wait()` advances, so delays can be compared without
    // real time passing.
    void okDoor() override { okDoorTimes.push_back(eng::Stage::get().elapsed()); }
    void loadDoor(int, int) override {}
    void loadOkDoor(int step) override { loadOkSteps.push_back(step); }
    void closeDoor() override {}

    std::vector<std::string> sounds;
    int closeDialogCalls = 0;
    std::vector<double> okDoorTimes;
    std::vector<int> loadOkSteps;
};

// A running scene with one full screen (`root`) in the 800 x 480 design
// space, scaled to the window as the controller scales its screens.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override { start({800, 480}); }
    void TearDown() override {
        // The fixture gives up its own references first, so none of them keeps a node alive past
        // the stage's shutdown.
        root.reset();
        scene.reset();
        eng::Stage::get().shutdown();
    }
    // May be called again inside a test for another window size; nodes from the earlier call must
    // not be used afterwards, as `root` and `scene` are replaced.
    void start(eng::Size window) {
        root.reset();
        scene.reset();
        eng::Stage& stage = eng::Stage::get();
        stage.reset(window);
        ASSERT_TRUE(stage.frames().addSheetFromMemory("test/widgets.plist", kWidgetSheet));
        scene = eng::Scene::create();
        auto scaled = eng::Layer::create();
        // The axes scale independently: a 1280 x 720 window gives 1.6 and 1.5.
        const float sx = window.w / 800, sy = window.h / 480;
        scaled->setScale(sx, sy);
        scene->addChild(scaled);
        root = eng::Layer::create();
        // Puts the design centre (400, 240) on the window's centre. For 1280 x 720 the offset is
        // (240, 120), and 240 + 400 = 640 is half the width. This suits a layer scaled about its
        // centre: the left edge lands at 640 + (240 - 640) * 1.6 = 0.
        root->setPosition(sx * 400 - 400, sy * 240 - 240);
        scaled->addChild(root);
        stage.run(scene);
    }
    // A tap at a point of a node's own space.
    static void tapAt(eng::Node* node, eng::Vec2 local) { eng::Stage::get().tap(node->toWorld(local)); }
    static void tap(eng::Node* node) { eng::Stage::get().tapNode(node); }
    static void wait(double seconds) { eng::Stage::get().advanceTime(seconds); }
    static std::vector<std::string>& hostCalls() {
        // The cast is unchecked, so the stage's host must be the recording one. The list comes
        // back by reference and a test may clear it between steps.
        return static_cast<eng::RecordingHostBridge&>(eng::host()).calls;
    }

    eng::Ptr<eng::Scene> scene;
    eng::Ptr<eng::Layer> root;
};
