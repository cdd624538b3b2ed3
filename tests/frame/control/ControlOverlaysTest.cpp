#include "frame/FrameFixture.h"
#include "frame/widgets/RuneClass.h"
#include "frame/widgets/dialog.h"
#include "frame/widgets/dialogsuccess.h"
#include "frame/widgets/door.h"

// The controller's overlays: the message box, the notice and the curtain as
// the screens use them.
namespace {

// A pre-battle team screen that runs the curtain protocol: step 0 on okDoor,
// then one load step after another; the last opens the battle, lifts the
// curtain and removes itself.
class StepScreen : public ProbeScreen {
public:
    static constexpr int kTotal = 5;
    static eng::Ptr<StepScreen> create() { return eng::createNode<StepScreen>(); }
    void menuPlayBegin() override {
        times.push_back(eng::Stage::get().elapsed());
        ProbeScreen::menuPlayBegin();
        delegate->loadDoor(1, kTotal);
    }
    void menuPlayLoad(int step) override {
        times.push_back(eng::Stage::get().elapsed());
        ProbeScreen::menuPlayLoad(step);
        if (auto* curtain = dynamic_cast<door*>(parent()->childByTag(200)))
            bars.push_back(curtain->bar->stencil->scaleX());
        if (step < kTotal) {
            delegate->loadDoor(step + 1, kTotal);
            return;
        }
        delegate->addModel(models::kBattle, 0);
        delegate->closeDoor();
        delegate->removeModel(models::kTeam, true, false);
    }
    std::vector<double> times;
    std::vector<float> bars;
};

class ControlOverlayTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        for (int i = 0; i < 150; ++i) player().texts.push_back("text " + std::to_string(i));
    }
    static void wait(double seconds) { eng::Stage::get().advanceTime(seconds); }
    int count(int tag) const {
        int n = 0;
        for (auto& child : control->children()) n += child->tag() == tag ? 1 : 0;
        return n;
    }
    ProbeScreen* screenAt(int model) {
        probeAt(model);
        control->addModel(model, 0);
        return probe(model);
    }
};

TEST_F(ControlOverlayTest, CurtainRunsTheLoadStepsOfTheTeamScreen) {
    ModelTable::setTestRow(models::kTeam, screenRow<StepScreen>);
    probeAt(models::kBattle);
    control->addModel(models::kTeam, 0);
    eng::Ptr<StepScreen> team(dynamic_cast<StepScreen*>(control->childByTag(models::kTeam)));
    ASSERT_TRUE(team);
    control->openDoor();
    auto* curtain = dynamic_cast<door*>(control->childByTag(200));
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(curtain->localZ(), 101);
    EXPECT_TRUE(eng::logger().contains("000open dooo 12"));

    wait(2.4);
    EXPECT_TRUE(team->hooks.empty());
    wait(5);
    EXPECT_EQ(team->hooks, (std::vector<std::string>{"begin", "load1", "load2", "load3", "load4", "load5"}));
    ASSERT_EQ(team->times.size(), 6u);
    EXPECT_NEAR(team->times[0], 2.5, 1.5 / 60);
    for (size_t k = 1; k < team->times.size(); ++k)
        EXPECT_NEAR(team->times[k] - team->times[k - 1], 0.3, 1.5 / 60) << "step " << k;
    EXPECT_EQ(team->bars, (std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f, 1.0f}));

    // The last step opened the battle and removed the team screen; the
    // curtain left 0.25 s after it was lifted.
    EXPECT_EQ(control->currentModel, models::kBattle);
    EXPECT_EQ(control->childByTag(models::kTeam), nullptr);
    EXPECT_NE(probe(models::kBattle), nullptr);
    EXPECT_EQ(control->childByTag(200), nullptr);
}

TEST_F(ControlOverlayTest, CurtainFadesOutInAQuarterSecond) {
    screenAt(31);
    control->openDoor();
    wait(2.5);
    control->closeDoor();
    wait(0.2);
    ASSERT_NE(control->childByTag(200), nullptr);
    wait(0.05);
    EXPECT_EQ(control->childByTag(200), nullptr);
    EXPECT_EQ(probe(models::kResult)->hooks, std::vector<std::string>{"over"});
}

TEST_F(ControlOverlayTest, NewCurtainCancelsThePendingCallsOfTheOldOne) {
    ProbeScreen* team = screenAt(12);
    control->openDoor();
    wait(2);
    control->openDoor();
    EXPECT_EQ(count(200), 1);
    wait(0.6);  // past the first curtain's 2.5 s
    EXPECT_TRUE(team->hooks.empty());
    wait(2);
    EXPECT_EQ(team->hooks, std::vector<std::string>{"begin"});

    control->loadDoor(1, 5);
    wait(0.1);
    control->openDoor();  // the step in flight dies with its curtain
    wait(1);
    EXPECT_EQ(team->hooks, std::vector<std::string>{"begin"});
}

TEST_F(ControlOverlayTest, LoadAndCloseWithoutACurtainDoNothing) {
    ProbeScreen* team = screenAt(12);
    control->loadDoor(1, 5);
    control->closeDoor();
    wait(3);
    EXPECT_TRUE(team->hooks.empty());
    EXPECT_EQ(control->childCount(), 1);
}

TEST_F(ControlOverlayTest, SecondDialogReplacesTheFirstAndTheScreenStaysDisabled) {
    ProbeScreen* shop = screenAt(7);
    control->openDialog(1, "first", "");
    control->openDialog(1, "second", "line");
    EXPECT_EQ(count(100), 1);
    auto* box = dynamic_cast<dialog*>(control->childByTag(100));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->localZ(), 100);
    EXPECT_FALSE(shop->enabled);
    EXPECT_EQ(shop->enableCalls, (std::vector<bool>{false, false}));

    // Its Back key closes it after the slide and gives the screen back.
    wait(0.2);
    eng::Stage::get().keyReleased(6);
    wait(0.15);
    EXPECT_EQ(control->childByTag(100), nullptr);
    EXPECT_TRUE(shop->enabled);
}

TEST_F(ControlOverlayTest, NoticeReplacesADialogAndLeavesAfterFiveSeconds) {
    ProbeScreen* vip = screenAt(10);
    control->openDialog(1, "Card activated", "VIP 3");
    ASSERT_FALSE(vip->enabled);
    control->openSuccess(1, "Quest done", "VIP card");
    EXPECT_EQ(control->childByTag(100), nullptr);
    EXPECT_TRUE(vip->enabled);
    auto* notice = dynamic_cast<dialogsuccess*>(control->childByTag(300));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->localZ(), 500);
    control->openSuccess(0, "again", "");
    EXPECT_EQ(count(300), 1);
    wait(5.1);
    EXPECT_NE(control->childByTag(300), nullptr);
    wait(0.05);
    EXPECT_EQ(control->childByTag(300), nullptr);
    EXPECT_TRUE(vip->enabled);
}

TEST_F(ControlOverlayTest, ScreenGetsBackTheStateItHadWhenTheDialogOpened) {
    // A screen that disabled itself for its own popup stays disabled after a
    // notice or a dialog; an enabled one is enabled again.
    struct Case { bool disabledItself; bool dialogFirst; bool closeByBack; bool enabledAfter; };
    const Case cases[] = {
        {true, false, false, false},  // summoning: reveal popup, then the quest notice
        {true, true, true, false},    // a message over its own popup, closed by Back
        {true, true, false, false},   // ... or replaced by a notice
        {false, true, true, true},
        {false, true, false, true},
        {false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.disabledItself << c.dialogFirst << c.closeByBack);
        start({800, 480});
        for (int i = 0; i < 150; ++i) player().texts.push_back("t");
        ProbeScreen* screen = screenAt(6);
        if (c.disabledItself) screen->setEnable(false);
        if (c.dialogFirst) control->openDialog(1, "message", "");
        EXPECT_FALSE(c.dialogFirst && screen->enabled);
        if (c.closeByBack) {
            wait(0.2);
            eng::Stage::get().keyReleased(6);
            wait(0.2);
        } else {
            control->openSuccess(1, "Quest done", "Summon a hero");
        }
        EXPECT_EQ(control->childByTag(100), nullptr);
        EXPECT_EQ(screen->enabled, c.enabledAfter);
    }
}

TEST_F(ControlOverlayTest, DialogLeftOpenAcrossAScreenChangeLeavesTheNewScreenAlone) {
    screenAt(3);
    control->openDialog(1, "message", "");
    probeAt(models::kHeroList);
    control->addModel(models::kHeroList, 0);
    control->removeModel(models::kCity);
    ProbeScreen* roster = probe(models::kHeroList);
    roster->setEnable(false);  // the roster opened a popup of its own
    control->closeDialog();
    EXPECT_EQ(control->childByTag(100), nullptr);
    EXPECT_FALSE(roster->enabled);
}

// The overlays sit at the screens' offset, so that they too are laid out in
// the 800 x 480 design space on any window.
TEST_F(ControlOverlayTest, OverlaysArePlacedLikeTheScreens) {
    start({1280, 720});
    for (int i = 0; i < 150; ++i) player().texts.push_back("t");
    screenAt(12);
    control->openDialog(1, "message", "");
    control->openDoor();
    control->openSuccess(0, "done", "");
    control->openDialog(1, "again", "");
    for (int tag : {100, 200, 300}) {
        SCOPED_TRACE(tag);
        eng::Node* overlay = control->childByTag(tag);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->position(), eng::Vec2(240, 120));
    }
    // The curtain's bar: 200 x 191 at (400, 220), over everything of the curtain.
    auto* curtain = dynamic_cast<door*>(control->childByTag(200));
    ASSERT_TRUE(curtain && curtain->bar);
    EXPECT_EQ(curtain->bar->position(), eng::Vec2(400, 220));
    EXPECT_EQ(curtain->bar->contentSize(), eng::Size(200, 191));
    EXPECT_EQ(curtain->bar->localZ(), 1500);
    EXPECT_EQ(curtain->bar->type, 1);
    EXPECT_EQ(curtain->bar->max, 100);
}

}  // namespace
