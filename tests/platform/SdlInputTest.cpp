/*
 * Pushes made-up SDL events into the queue and checks what the engine makes of them. An event
 * travels from the queue through the window's pumpEvents and the SdlInput to the stage, and ends
 * at a recording layer or a focused text box. Tests push a batch, call pump once and compare the
 * list of results in order. The input object remembers which touches are down and whether the game
 * is in the background, so the order of events within a test matters.
 */
#include <gtest/gtest.h>

#include "engine/Layer.h"
#include "engine/Stage.h"
#include "engine/TextBox.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlWindow.h"
#include "platform/PlatformTestSupport.h"

using namespace eng;

namespace {
// Remembers every touch and key it gets, as "phase id x y".
class Recorder : public Layer {
public:
    static Ptr<Recorder> create() { return createNode<Recorder>(); }
    bool init() override {
        Layer::init();
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    void onTouchesBegan(const std::vector<Touch>& t) override { note("began", t); }
    void onTouchesMoved(const std::vector<Touch>& t) override { note("moved", t); }
    void onTouchesEnded(const std::vector<Touch>& t) override { note("ended", t); }
    void onTouchesCancelled(const std::vector<Touch>& t) override { note("cancelled", t); }
    void onKeyReleased(int key) override { events.push_back("key " + std::to_string(key)); }
    std::vector<std::string> events;

private:
    // Logs every touch of the batch, id included, so that a mix-up between two pointers would
    // show.
    void note(const char* phase, const std::vector<Touch>& ts) {
        for (auto& t : ts)
            events.push_back(std::string(phase) + " " + std::to_string(t.id) + " " +
                             std::to_string(static_cast<int>(t.location.x)) + " " +
                             std::to_string(static_cast<int>(t.location.y)));
    }
};

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        platformtest::useDummyDrivers();
        // The stage and the window have the same size, so a mouse position needs no scaling and
        // only its y is flipped.
        Stage::get().reset({200, 100});
        std::string error;
        window = SdlWindow::open({200, 100, "test", true}, error);
        // If the window cannot open, the fatal failure ends SetUp and the test body is not run.
        ASSERT_TRUE(window) << error;
        auto scene = Scene::create();
        rec = Recorder::create();
        scene->addChild(rec);
        Stage::get().run(scene);
        window->pumpEvents(input);  // whatever the window system sent on opening
        // Dropping these early events makes each test start from an empty record.
        rec->events.clear();
    }
    void TearDown() override {
        window.reset();
        Stage::get().shutdown();
    }
    // Hands over the events of this pump and clears the record, so a later call returns only what
    // came after.
    std::vector<std::string> pump() {
        window->pumpEvents(input);
        auto out = rec->events;
        rec->events.clear();
        return out;
    }
    std::unique_ptr<SdlWindow> window;
    SdlInput input;
    Ptr<Recorder> rec;
};

using Events = std::vector<std::string>;

// SDL counts y from the top and the engine from the bottom, so in a window 100 high the press at y
// 20 arrives as 80 and the release at y 90 as 10. Hovering and the right button leave no trace.
TEST_F(SdlInputTest, LeftMouseButtonIsTouchZeroWithYTurnedUp) {
    sdlevents::pushMouseMotion(5, 5, false);  // hovering is no touch
    sdlevents::pushMouseButton(10, 20, true);
    sdlevents::pushMouseMotion(30, 50, true);
    sdlevents::pushMouseButton(40, 90, false);
    sdlevents::pushMouseButton(60, 60, true, false);  // right button
    sdlevents::pushMouseButton(60, 60, false, false);
    EXPECT_EQ(pump(), (Events{"began 0 10 80", "moved 0 30 50", "ended 0 40 10"}));
}

TEST_F(SdlInputTest, FingersKeepTheirOwnIdsWhileDown) {
    // Finger positions are fractions of the window: (0.5, 0.25) becomes x = 0.5 * 200 = 100 and y
    // = 100 - 25 = 75. The last argument is 0 for down, 1 for move and 2 for up. SDL's large
    // finger numbers are mapped to small touch ids, and a finger keeps its id until it lifts.
    sdlevents::pushFinger(9001, 0.5f, 0.25f, 0);
    sdlevents::pushFinger(9002, 0.1f, 0.5f, 0);
    sdlevents::pushFinger(9002, 0.2f, 0.5f, 1);
    sdlevents::pushFinger(9001, 0.5f, 0.5f, 2);
    sdlevents::pushFinger(9003, 1.0f, 1.0f, 0);  // takes the free id 0 again
    sdlevents::pushFinger(9002, 0.2f, 0.5f, 2);
    sdlevents::pushFinger(9003, 1.0f, 1.0f, 2);
    sdlevents::pushFinger(9004, 0.0f, 0.0f, 2);  // never went down
    EXPECT_EQ(pump(), (Events{"began 0 100 75", "began 1 20 50", "moved 1 40 50", "ended 0 100 50", "began 0 200 0",
                              "ended 1 40 50", "ended 0 200 0"}));
}

// The mouse can use id 0 alone, while a finger takes the lowest free one. A press that finds 0
// taken is dropped along with its motion and release; a stray "ended 0" would otherwise end the
// finger's touch.
TEST_F(SdlInputTest, MouseAndFingersNeverShareATouchId) {
    sdlevents::pushMouseButton(10, 20, true);
    sdlevents::pushFinger(9001, 0.5f, 0.5f, 0);  // the mouse holds 0
    sdlevents::pushMouseButton(10, 20, false);
    sdlevents::pushFinger(9002, 0.1f, 0.5f, 0);  // 0 is free again
    sdlevents::pushMouseButton(30, 40, true);    // but a finger holds it: no touch
    sdlevents::pushMouseMotion(35, 45, true);
    sdlevents::pushMouseButton(35, 45, false);
    sdlevents::pushFinger(9002, 0.1f, 0.5f, 2);
    sdlevents::pushFinger(9001, 0.5f, 0.5f, 2);
    EXPECT_EQ(pump(), (Events{"began 0 10 80", "began 1 100 50", "ended 0 10 80", "began 0 20 50", "ended 0 20 50",
                              "ended 1 100 50"}));
    // Checks that the dropped mouse press was not counted and that every id has been given back.
    EXPECT_EQ(input.touchesDown(), 0);
}

TEST_F(SdlInputTest, EscapeAndBackspaceAreTheBackKey) {
    // Four keys are released but two results are expected: letters and Return mean nothing to the
    // layer when no box has the focus.
    for (const char* key : {"Escape", "Backspace", "A", "Return"}) sdlevents::pushKeyUp(key);
    EXPECT_EQ(pump(), (Events{"key 6", "key 6"}));
}

TEST_F(SdlInputTest, AFocusedTextBoxTakesTypedTextBackspaceAndReturn) {
    auto box = TextBox::create({100, 40}, "");
    box->setPosition(100, 50);
    rec->addChild(box);
    box->focus();
    sdlevents::pushText("ab");
    // This letter takes two bytes in UTF-8, so a Backspace that removed one byte would leave a
    // broken character behind.
    sdlevents::pushText("ư");
    // The erasing happens on the press. The release that follows must be swallowed too, since a
    // release is what sends the back key.
    sdlevents::pushKey("Backspace", true);
    sdlevents::pushKey("Backspace", false);
    EXPECT_EQ(pump(), Events{}) << "Backspace erased and was no back key";
    EXPECT_EQ(box->text(), "ab");
    sdlevents::pushKeyUp("Return");
    sdlevents::pushKey("Backspace", true);
    sdlevents::pushKey("Backspace", false);
    EXPECT_EQ(pump(), (Events{"key 6"})) << "after Return the box has no focus";
    EXPECT_EQ(box->text(), "ab");
    sdlevents::pushText("c");  // nobody has the focus: the text goes nowhere
    pump();
    EXPECT_EQ(box->text(), "ab");
}

TEST_F(SdlInputTest, ClosingTheWindowQuits) {
    ASSERT_FALSE(Stage::get().quitRequested());
    sdlevents::pushQuit();
    pump();
    EXPECT_TRUE(Stage::get().quitRequested());

    int quits = 0;
    // A quit callback given to SdlInput is called when the window closes. The window keeps no
    // input object of its own; each pump is told which one to feed.
    SdlInput custom({[&] { ++quits; }, {}, {}});
    sdlevents::pushQuit();
    window->pumpEvents(custom);
    EXPECT_EQ(quits, 1);
}

TEST_F(SdlInputTest, LosingFocusOrMinimisingIsTheBackground) {
    // The cast to a reference throws if the current audio is another kind, so the test cannot go
    // on with a wrong object.
    auto& music = dynamic_cast<RecordingAudio&>(audio());
    music.playMusic("sound/bg.mp3", true);
    // The two ways of leaving must behave alike, so both go through the same steps; each pass
    // returns to the foreground and leaves the next a clean start.
    struct Case { void (*leave)(); void (*back)(); } cases[] = {
        {[] { sdlevents::pushFocus(false); }, [] { sdlevents::pushFocus(true); }},
        {[] { sdlevents::pushMinimised(true); }, [] { sdlevents::pushMinimised(false); }},
    };
    for (auto& c : cases) {
        // Holds a touch down across the change, because its normal release may never arrive while
        // the game is away.
        sdlevents::pushMouseButton(10, 10, true);
        c.leave();
        c.leave();  // once is enough
        EXPECT_EQ(pump(), (Events{"began 0 10 90", "cancelled 0 10 90"})) << "a held touch is given up";
        EXPECT_TRUE(input.inBackground());
        EXPECT_FALSE(Stage::get().looping());
        EXPECT_TRUE(music.musicPaused);
        long frames = Stage::get().frameCount();
        // Asks for frames directly, which shows that the stage itself stands still, not just the
        // loop that drives it.
        Stage::get().advanceFrames(5);
        EXPECT_EQ(Stage::get().frameCount(), frames) << "no game time passes in the background";
        sdlevents::pushMouseButton(10, 10, false);  // the release of the given-up touch goes nowhere
        c.back();
        // Neither the late release nor the return brings an event: the touch was already closed by
        // its "cancelled" and must not end twice.
        EXPECT_EQ(pump(), Events{});
        EXPECT_FALSE(input.inBackground());
        EXPECT_TRUE(Stage::get().looping());
        EXPECT_FALSE(music.musicPaused);
    }
}
}  // namespace
