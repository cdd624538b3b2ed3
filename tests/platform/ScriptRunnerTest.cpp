/*
 * Checks a script runner at two levels: the parsing of single lines, and the running of commands
 * against a small live scene. The parser tests call the static parseLine alone and need no stage.
 * The fixture builds the scene in SetUp, and its exec helpers pass one line through parseLine and
 * then execute, after which a test looks at the touch log, the press count, the frame count or the
 * error text. The last tests hand whole scripts to run, where line numbers and quitting matter.
 * The stage is a global singleton, so the fixture resets it before a test and shuts it down after.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "proj.linux/ScriptRunner.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TextBox.h"
#include "platform/PlatformTestSupport.h"

using namespace eng;
using Kind = ScriptCommand::Kind;

namespace {

// Text arguments run to the end of the line: outer blanks are trimmed, but inner ones stay, so
// "out/title menu.png" is one path. A # inside an argument is ordinary text; it starts a comment
// only at the front of a line.
TEST(ScriptParserTest, ReadsEveryCommand) {
    struct Case { const char* line; Kind kind; std::vector<double> numbers; std::string text; } cases[] = {
        {"frames 12", Kind::Frames, {12}, ""},
        {"  seconds 1.5  ", Kind::Seconds, {1.5}, ""},
        {"tap 500 180", Kind::Tap, {500, 180}, ""},
        {"drag 10 20 -30 40.5 6", Kind::Drag, {10, 20, -30, 40.5, 6}, ""},
        {"back", Kind::Back, {}, ""},
        {"screenshot out/title menu.png", Kind::Screenshot, {}, "out/title menu.png"},
        {"tap-frame btplaygo.png", Kind::TapFrame, {}, "btplaygo.png"},
        {"dump tree.txt", Kind::Dump, {}, "tree.txt"},
        {"expect-model -1", Kind::ExpectModel, {-1}, ""},
        {"expect-text Chọn ngôn ngữ  # #1", Kind::ExpectText, {}, "Chọn ngôn ngữ  # #1"},
        {"type  12345 6&x=y ", Kind::Type, {}, "12345 6&x=y"},
        {"key Return", Kind::Key, {}, "Return"},
        {"key  BackSpace ", Kind::Key, {}, "BackSpace"},
    };
    for (auto& c : cases) {
        std::optional<ScriptCommand> cmd;
        std::string error;
        ASSERT_TRUE(ScriptRunner::parseLine(c.line, cmd, error)) << c.line << ": " << error;
        // Has to be an ASSERT: the checks below dereference cmd, which is empty when a line holds
        // no command.
        ASSERT_TRUE(cmd) << c.line;
        EXPECT_EQ(cmd->kind, c.kind) << c.line;
        EXPECT_EQ(cmd->numbers, c.numbers) << c.line;
        EXPECT_EQ(cmd->text, c.text) << c.line;
    }
    // Blank and comment lines are a third outcome beside success and error: parseLine returns true
    // but leaves cmd empty. The lone "\r" is what remains of an empty line in a file with Windows
    // line endings.
    for (const char* quiet : {"", "   ", "# a comment", "   # indented comment", "\r"}) {
        std::optional<ScriptCommand> cmd;
        std::string error;
        EXPECT_TRUE(ScriptRunner::parseLine(quiet, cmd, error)) << quiet;
        EXPECT_FALSE(cmd) << quiet;
    }
}

TEST(ScriptParserTest, RejectsBadLinesWithAReason) {
    // The reason is a fragment of the expected message, so the full wording may change around it.
    // The order of checks shows here: "frames 2.5" and "frames -1" are both numbers and fail
    // later, for different reasons, while "20x" is refused as a number because of its trailing
    // letter. A count of 1e12 or 99999999999 does not fit a 32-bit int, and -1e39 lies beyond the
    // range of a float.
    struct Case { const char* line; const char* reason; } cases[] = {
        {"jump 3", "unknown command"},
        {"frames", "takes 1 number"},
        {"frames 2 3", "takes 1 number"},
        {"frames ten", "not a number"},
        {"frames 2.5", "not a whole number"},
        {"frames -1", "back in time"},
        {"seconds -0.5", "back in time"},
        {"tap 10", "takes 2 numbers"},
        {"tap 10 nan", "not a number"},
        {"tap 10 20x", "not a number"},
        {"drag 0 0 10 10 0", "at least 1"},
        {"drag 0 0 10 10", "takes 5 numbers"},
        {"back now", "takes no arguments"},
        {"screenshot", "needs an argument"},
        {"expect-text", "needs an argument"},
        {"type", "needs an argument"},
        {"key", "needs an argument"},
        {"key Enter", "unknown key"},
        {"expect-model 1.5", "not a whole number"},
        // Too large to become a frame count, a model number or a point.
        {"frames 1e20", "out of range"},
        {"seconds 1e300", "out of range"},
        {"expect-model 99999999999", "out of range"},
        {"drag 0 0 10 10 1e12", "out of range"},
        {"tap -1e39 0", "out of range"},
    };
    for (auto& c : cases) {
        std::optional<ScriptCommand> cmd;
        std::string error;
        EXPECT_FALSE(ScriptRunner::parseLine(c.line, cmd, error)) << c.line;
        // The message is printed on failure, so a line refused for the wrong reason shows which
        // check caught it first.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << " -> " << error;
    }
}

// A screen in the 800 x 480 design space, scaled to a 1600 x 960 window the
// way the game's controller does, with one button and one label.
class ScriptRunnerTest : public ::testing::Test {
protected:
    // Stands in for a game screen: it logs the input that reaches it as text, so a test can
    // compare a whole gesture with one vector. Coordinates are those of the touch itself, in
    // window points, not design units.
    class Screen : public Layer {
    public:
        static Ptr<Screen> create() { return createNode<Screen>(); }
        bool init() override {
            Layer::init();
            // Touches and keys are switched on here so that the handlers below get called; the log
            // would otherwise have nothing to show.
            setTouchEnabled(true);
            setKeypadEnabled(true);
            return true;
        }
        void onTouchesBegan(const std::vector<Touch>& t) override { log.push_back("began " + at(t[0])); }
        void onTouchesMoved(const std::vector<Touch>& t) override { log.push_back("moved " + at(t[0])); }
        void onTouchesEnded(const std::vector<Touch>& t) override { log.push_back("ended " + at(t[0])); }
        void onKeyReleased(int key) override {
            log.push_back("key " + std::to_string(key));
            // Lets a test end the game from inside a command, the way a real screen would on the
            // back key.
            if (quitOnBack) Stage::get().requestQuit();
        }
        // Drops the fraction, which keeps the expected strings short; the tests pick points that
        // land on whole window pixels.
        static std::string at(const Touch& t) {
            return std::to_string(static_cast<int>(t.location.x)) + "," + std::to_string(static_cast<int>(t.location.y));
        }
        std::vector<std::string> log;
        bool quitOnBack = false;
    };

    void SetUp() override {
        // Comes first because the sheet and the scene below are put into the stage that this call
        // has just reset.
        Stage::get().reset({1600, 960});
        // The frames are described in memory, so no image file is read. Both button frames have
        // the same size, which keeps the button's box at 200 x 80 when it is disabled.
        Stage::get().frames().addSheetFromMemory("ui.plist", R"(<sheet>
            <frame name="btplaygo.png" x="0" y="0" w="200" h="80"/>
            <frame name="btplaygo_dis.png" x="0" y="0" w="200" h="80"/>
            <frame name="door.png" x="0" y="0" w="800" h="480"/></sheet>)");
        auto scene = Scene::create();
        auto control = Layer::create();
        control->setScale(2, 2);
        scene->addChild(control);
        screen = Screen::create();
        // Works out to (400, 240). The parent doubles everything about the centre of the window,
        // (800, 480), so this point lands at 2 * 400 - 800 = 0 and 2 * 240 - 480 = 0: the design
        // origin sits on the window origin, and design (100, 100) becomes window (200, 200).
        screen->setPosition(2 * 400 - 400, 2 * 240 - 240);
        control->addChild(screen);
        screen->addChild(Sprite::fromFrame("door.png"), 0, 30);
        screen->childByTag(30)->setPosition(400, 240);
        auto menu = Menu::create();
        // The last sprite is the one shown while the button is disabled. The callback counts
        // presses, so a tap that hits the button can be told from one that falls through to the
        // screen.
        item = MenuItem::create(Sprite::fromFrame("btplaygo.png"), nullptr, Sprite::fromFrame("btplaygo_dis.png"),
                                [this](Node*) { ++presses; });
        item->setPosition(500, 180);
        menu->addChild(item);
        // The order of 20 puts the menu above the door picture and the label; the tests that need
        // something in front of the button use a higher one.
        screen->addChild(menu, 20, 6);
        label = Label::create("Bắt đầu");
        label->setPosition(400, 27);
        screen->addChild(label, 0, 5);
        Stage::get().run(scene);
    }
    void TearDown() override { Stage::get().shutdown(); }

    // Returns false for a line that fails to parse, for a line with no command in it and for a
    // command that fails. Only error tells these apart, and a blank line or comment leaves no
    // reason to read.
    bool exec(const std::string& line, ScriptRunner& runner, std::string& error) {
        std::optional<ScriptCommand> cmd;
        if (!ScriptRunner::parseLine(line, cmd, error) || !cmd) return false;
        return runner.execute(*cmd, error);
    }
    // Runs the line on the fixture's own runner. The string is new for every call, so lastError
    // never carries a message over from an earlier command.
    bool exec(const std::string& line) {
        std::string error;
        bool ok = exec(line, runner, error);
        lastError = error;
        return ok;
    }

    // The four callbacks are, in order, the current model number, the screenshot, the frame step
    // and the placeholder count; an empty one means the host does not offer that service. The
    // lambda reads model when it is called, so a test can change the field later, and it does not
    // matter that model is initialised after runner.
    ScriptRunner runner{{[this] { return model; }, {}, {}, {}}};
    // These references let a test reach the nodes directly. TearDown runs before the fixture's
    // fields are destroyed, so the nodes held here outlive the stage's shutdown.
    Ptr<Screen> screen;
    Ptr<MenuItem> item;
    Ptr<Label> label;
    int presses = 0;
    int model = 1;
    std::string lastError;
    platformtest::TempDir dir;
};

// Seconds are turned into frames at 60 a second: 0.5 s adds 30 to the 3 already run, giving 33.
// Zero frames is a valid command that does nothing.
TEST_F(ScriptRunnerTest, FramesAndSecondsAdvanceTheStage) {
    ASSERT_TRUE(exec("frames 3"));
    EXPECT_EQ(Stage::get().frameCount(), 3);
    ASSERT_TRUE(exec("seconds 0.5"));
    EXPECT_EQ(Stage::get().frameCount(), 33);
    ASSERT_TRUE(exec("frames 0"));
    EXPECT_EQ(Stage::get().frameCount(), 33);
    int hooked = 0;
    // With a frame callback the runner calls it once for each frame, so a window can draw and pump
    // events as the script advances.
    ScriptRunner own({{}, {}, [&] { ++hooked; }, {}});
    std::string error;
    ASSERT_TRUE(exec("seconds 1", own, error));
    EXPECT_EQ(hooked, 60) << "a window run supplies its own frame";
}

TEST_F(ScriptRunnerTest, TapsAndDragsUseDesignCoordinates) {
    ASSERT_TRUE(exec("tap 500 180"));
    EXPECT_EQ(presses, 1);
    ASSERT_TRUE(exec("tap 100 100"));  // not on the button: the screen gets it, in window points
    EXPECT_EQ(screen->log, (std::vector<std::string>{"began 200,200", "ended 200,200"}));
    screen->log.clear();
    // The drag goes in four equal steps of (25, 12.5) design units, which are (50, 25) window
    // points. The start gives a "began", each step a "moved", and the release repeats the last
    // point.
    ASSERT_TRUE(exec("drag 0 0 100 50 4"));
    EXPECT_EQ(screen->log, (std::vector<std::string>{"began 0,0", "moved 50,25", "moved 100,50", "moved 150,75",
                                                     "moved 200,100", "ended 200,100"}));
    // The count is 4 although two taps ran before: a drag takes one frame a step, while a tap
    // takes none.
    EXPECT_EQ(Stage::get().frameCount(), 4);
    ASSERT_TRUE(exec("back"));
    EXPECT_EQ(screen->log.back(), "key 6");
}

TEST_F(ScriptRunnerTest, TapFrameTapsTheFrontMostVisibleNodeShowingTheFrame) {
    ASSERT_TRUE(exec("tap-frame btplaygo.png"));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(ScriptRunner::findFrame("btplaygo.png"), item.get()) << "a button's image stands for the button";
    EXPECT_EQ(ScriptRunner::findFrame("door.png"), screen->childByTag(30));
    // A second sprite of the same frame over the button is the front-most.
    auto cover = Sprite::fromFrame("btplaygo.png");
    cover->setPosition(100, 100);
    // An order of 50 beats the menu's 20, so the newcomer is drawn in front and is the one to be
    // found.
    screen->addChild(cover, 50);
    EXPECT_EQ(ScriptRunner::findFrame("btplaygo.png"), cover.get());
    cover->setVisible(false);
    EXPECT_EQ(ScriptRunner::findFrame("btplaygo.png"), item.get());
    item->setEnabled(false);  // the disabled image is shown now
    EXPECT_EQ(ScriptRunner::findFrame("btplaygo.png"), nullptr);
    EXPECT_EQ(ScriptRunner::findFrame("btplaygo_dis.png"), item.get());
    // With no node showing the frame, the command fails and names the frame, rather than tapping
    // where the button used to be.
    EXPECT_FALSE(exec("tap-frame btplaygo.png"));
    EXPECT_NE(lastError.find("btplaygo.png"), std::string::npos);
    EXPECT_FALSE(exec("tap-frame nothing.png"));
}

TEST_F(ScriptRunnerTest, ExpectationsCheckTheModelAndVisibleTexts) {
    EXPECT_TRUE(exec("expect-model 1"));
    EXPECT_FALSE(exec("expect-model 2"));
    EXPECT_EQ(lastError, "expected model 2, the current model is 1");
    model = 2;
    EXPECT_TRUE(exec("expect-model 2"));

    EXPECT_TRUE(exec("expect-text Bắt đầu"));
    // The whole text must match; a leading part of the label is not enough.
    EXPECT_FALSE(exec("expect-text Bắt"));
    label->setVisible(false);
    EXPECT_FALSE(exec("expect-text Bắt đầu"));
    label->setVisible(true);
    screen->setVisible(false);  // a hidden ancestor hides it too
    EXPECT_FALSE(exec("expect-text Bắt đầu"));

    // A runner built without callbacks cannot know the model, so the expectation fails instead of
    // passing unchecked.
    ScriptRunner blind;
    std::string error;
    EXPECT_FALSE(exec("expect-model 1", blind, error));
}

TEST_F(ScriptRunnerTest, TypeGoesToTheFocusedTextBox) {
    auto box = TextBox::create({200, 40}, "");
    box->setPosition(400, 400);
    screen->addChild(box, 30);
    // Adding the box does not focus it. Typing with no focus is an error, so a script that missed
    // its tap stops here.
    EXPECT_FALSE(exec("type 12345"));
    EXPECT_EQ(lastError, "type: no text box has the focus");
    ASSERT_TRUE(exec("tap 400 400"));
    ASSERT_TRUE(exec("type 12 a&b=c"));
    // Typed text is appended to what the box holds, and the character of more than one byte makes
    // the erasing below meaningful.
    ASSERT_TRUE(exec("type Đ"));
    EXPECT_EQ(box->text(), "12 a&b=cĐ");

    // BackSpace takes one character (Đ is two bytes); Return ends editing.
    ASSERT_TRUE(exec("key BackSpace"));
    EXPECT_EQ(box->text(), "12 a&b=c");
    ASSERT_TRUE(exec("key Return"));
    EXPECT_FALSE(box->focused());
    EXPECT_FALSE(exec("type x"));
    EXPECT_EQ(box->text(), "12 a&b=c");
}

TEST_F(ScriptRunnerTest, BackSpaceWithoutAFocusedBoxIsTheBackKey) {
    // The box is in the scene but never tapped or focused, so its "ab" must survive while the key
    // goes on to the screen.
    auto box = TextBox::create({200, 40}, "");
    box->setText("ab");
    screen->addChild(box, 30);
    screen->log.clear();
    ASSERT_TRUE(exec("key BackSpace"));
    ASSERT_TRUE(exec("key Escape"));
    EXPECT_EQ(screen->log, (std::vector<std::string>{"key 6", "key 6"}));
    EXPECT_EQ(box->text(), "ab");
}

TEST_F(ScriptRunnerTest, ScreenshotsNeedAWindow) {
    EXPECT_FALSE(exec("screenshot shot.png"));
    EXPECT_NE(lastError.find("window"), std::string::npos);
    std::vector<std::string> asked;
    // The callback's result decides the command's: false for "bad.png" becomes a failed command.
    // Both paths are recorded, which shows that the one with a space arrives in one piece.
    ScriptRunner windowed({{}, [&](const std::string& p) { asked.push_back(p); return p != "bad.png"; }, {}, {}});
    std::string error;
    EXPECT_TRUE(exec("screenshot out/shot one.png", windowed, error));
    EXPECT_FALSE(exec("screenshot bad.png", windowed, error));
    EXPECT_EQ(asked, (std::vector<std::string>{"out/shot one.png", "bad.png"}));
}

TEST_F(ScriptRunnerTest, PlaceholderCountsAreTheRenderersAndNeedAWindow) {
    EXPECT_FALSE(exec("expect-placeholders 0"));
    EXPECT_NE(lastError.find("window"), std::string::npos);
    long drawn = 0;
    // The count is read afresh for every command, so changing drawn between calls changes the
    // answer.
    ScriptRunner windowed({{}, {}, {}, [&] { return drawn; }});
    std::string error;
    EXPECT_TRUE(exec("expect-placeholders 0", windowed, error));
    drawn = 3;
    EXPECT_FALSE(exec("expect-placeholders 0", windowed, error));
    EXPECT_NE(error.find("drew 3"), std::string::npos) << error;
    EXPECT_TRUE(exec("expect-placeholders 3", windowed, error));
    // Checked through exec, so the test accepts a refusal in parsing as well as one in running.
    EXPECT_FALSE(exec("expect-placeholders -1", windowed, error));
}

TEST_F(ScriptRunnerTest, DumpWritesTheTreeInDesignCoordinates) {
    std::string path = dir.file("tree.txt");
    ASSERT_TRUE(exec("dump " + path));
    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    std::string tree = text.str();
    EXPECT_EQ(tree, ScriptRunner::dumpTree());
    // rfind with position 0 can match only at the start, so this says that the dump begins with
    // the scene.
    EXPECT_EQ(tree.rfind("Scene tag=-1", 0), 0u);
    // The button: 200 x 80 centred on (500, 180) in design units, though the window is twice as big.
    EXPECT_NE(tree.find("\n        MenuItem tag=-1 z=0 pos=(500.0,180.0) size=(200.0,80.0) box=(400.0,140.0,200.0,80.0) vis=1 op=255\n"),
              std::string::npos)
        << tree;
    // The position is relative to the parent but the box is absolute, so the image at (0, 0) has
    // the same box as its button. The left edge is 500 - 200 / 2 = 400 and the lower one 180 - 80
    // / 2 = 140. Indentation grows by two spaces a level, ten here for the fifth level below the
    // scene.
    EXPECT_NE(tree.find("\n          Sprite tag=-1 z=0 pos=(0.0,0.0) size=(200.0,80.0) box=(400.0,140.0,200.0,80.0) vis=1 op=255 \"btplaygo.png\"\n"),
              std::string::npos);
    EXPECT_NE(tree.find(" vis=0 op=255 \"btplaygo_dis.png\"\n"), std::string::npos);
    EXPECT_NE(tree.find("\"Bắt đầu\""), std::string::npos);
    label->setText("two\nlines");
    EXPECT_NE(ScriptRunner::dumpTree().find("\"two\\nlines\"\n"), std::string::npos) << "one node a line";
    EXPECT_FALSE(exec("dump " + dir.file("no/such/dir/tree.txt")));
}

TEST_F(ScriptRunnerTest, RunStopsAtTheFirstFailureWithItsLine) {
    std::istringstream script("# start\nframes 2\n\ntap 500 180\nexpect-model 7\nframes 100\n");
    std::ostringstream err;
    EXPECT_EQ(runner.run(script, "walk.txt", err), 1);
    EXPECT_EQ(err.str(), "walk.txt:5: expected model 7, the current model is 1\n");
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(Stage::get().frameCount(), 2) << "nothing after the failure runs";

    std::istringstream good("frames 1\nexpect-model 1\nexpect-text Bắt đầu\n");
    std::ostringstream quiet;
    EXPECT_EQ(runner.run(good, "good.txt", quiet), 0);
    EXPECT_EQ(quiet.str(), "");
}

TEST_F(ScriptRunnerTest, ABadLineStopsTheScriptBeforeAnythingRuns) {
    std::istringstream script("frames 5\ntap 1 2\nfly away\n");
    std::ostringstream err;
    EXPECT_EQ(runner.run(script, "s.txt", err), 1);
    EXPECT_EQ(err.str(), "s.txt:3: unknown command \"fly\"\n");
    EXPECT_EQ(Stage::get().frameCount(), 0);
    std::ostringstream missing;
    EXPECT_EQ(runner.runFile(dir.file("none.txt"), missing), 1);
    EXPECT_NE(missing.str().find("cannot read"), std::string::npos);
}

TEST_F(ScriptRunnerTest, LinesAfterTheGameQuitFail) {
    screen->quitOnBack = true;
    std::istringstream last("frames 1\nback\n");
    std::ostringstream err;
    EXPECT_EQ(runner.run(last, "a.txt", err), 0) << "quitting on the last line is a normal end";
    // The stage has already quit in the run above, so the very first line of this script is
    // refused.
    std::istringstream more("back\nframes 1\n");
    EXPECT_EQ(runner.run(more, "b.txt", err), 1);
    EXPECT_NE(err.str().find("b.txt:1: the game has quit"), std::string::npos) << err.str();
}

TEST_F(ScriptRunnerTest, NoFramesRunAfterTheGameQuitsDuringThem) {
    // At 60 frames a second, 0.05 s is about 3 frames, so the limit of 10 below leaves room for
    // rounding yet is far from 600.
    screen->scheduleOnce([](float) { Stage::get().requestQuit(); }, 0.05f, "quit");
    std::istringstream script("frames 600\nexpect-model 1\n");
    std::ostringstream err;
    EXPECT_EQ(runner.run(script, "q.txt", err), 1);
    EXPECT_LT(Stage::get().frameCount(), 10) << "the frames went on after the game quit";
    // The command during which the game quit is not itself the failure; the error is reported at
    // the next line, which could no longer run.
    EXPECT_NE(err.str().find("q.txt:2: the game has quit"), std::string::npos) << err.str();
}
}  // namespace
