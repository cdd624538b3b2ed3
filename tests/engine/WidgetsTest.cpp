/*
 * Drives labels, menus, clip nodes, scroll lists, armatures and fonts through a Stage, using
 * synthetic touches and stepped time, and checks what they measure, show and report. The fixture
 * builds a running scene with a scaled layer and inside it root, a full screen in design units, to
 * which the tests add their widgets. A touch enters through Stage and reaches widgets by position,
 * so layout, order and clipping decide who gets it. The list test runs this setup at two window
 * sizes; the others use 800 x 480, where design and window points are the same.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Armature.h"
#include "engine/ClipNode.h"
#include "engine/Font.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/ScrollList.h"
#include "engine/Stage.h"

using namespace eng;

namespace {
class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { start({800, 480}); }
    void TearDown() override { Stage::get().shutdown(); }
    // Can be called again within a test: it resets the stage and replaces scene and root, so
    // widgets must be created after it.
    void start(Size window) {
        Stage::get().reset(window);
        scene = Scene::create();
        auto scaled = Layer::create();
        const float sx = window.w / 800, sy = window.h / 480;
        scaled->setScale(sx, sy);
        scene->addChild(scaled);
        root = Layer::create();  // a full screen in the 800 x 480 design space
        // The offset makes design points map to window points by scaling alone. At 1600 x 960 the
        // scale is 2 and the offset (400, 240), and the design point (20, 90) lands on (40, 180).
        root->setPosition(sx * 400 - 400, sy * 240 - 240);
        scaled->addChild(root);
        Stage::get().run(scene);
    }
    // A bare node with a size and no picture is enough here, since hit tests and clipping work on
    // the content size.
    Ptr<Node> box(Size s) {
        auto n = Node::create();
        n->setContentSize(s);
        return n;
    }
    Ptr<Scene> scene;
    Ptr<Layer> root;
};

TEST_F(WidgetsTest, LabelsMeasureTheirTextAndWrap) {
    auto one = Label::create("Cấp 1");
    auto two = Label::create("Cấp 1\nCấp 1");
    EXPECT_GT(one->contentSize().w, 0);
    // Two equal lines double the height but not the width, because the width is that of the widest
    // line.
    EXPECT_FLOAT_EQ(two->contentSize().h, 2 * one->contentSize().h);
    EXPECT_FLOAT_EQ(two->contentSize().w, one->contentSize().w);
    auto wrapped = Label::create("Ngôn ngữ Languge Ngôn ngữ Languge Ngôn ngữ", Label::kDefaultFont, 120);
    EXPECT_LE(wrapped->contentSize().w, 120);
    EXPECT_GT(wrapped->lines().size(), 2u);
    auto empty = Label::create("");
    EXPECT_EQ(empty->contentSize(), Size(0, 0));
    one->setScale(2);  // content size stays unscaled
    EXPECT_FLOAT_EQ(one->contentSize().w, Label::create("Cấp 1")->contentSize().w);
}

// Follows one touch from press to release. A click counts only if the touch both began and ended
// on the same enabled item, and a touch the menu claims must not reach layers below it.
TEST_F(WidgetsTest, MenuItemFiresOnReleaseOverTheItemItBeganOn) {
    auto menu = Menu::create();
    root->addChild(menu);
    int a = 0, b = 0;
    auto ia = MenuItem::create(box({100, 50}), box({100, 50}), box({100, 50}), [&](Node*) { ++a; });
    auto ib = MenuItem::create(box({100, 50}), nullptr, nullptr, [&](Node*) { ++b; });
    ia->setPosition(100, 100);
    ib->setPosition(300, 100);
    menu->addChild(ia);
    menu->addChild(ib);
    struct Rec : Layer {
        int began = 0;
        void onTouchesBegan(const std::vector<Touch>&) override { ++began; }
    };
    auto screen = createNode<Rec>();
    screen->setTouchEnabled(true);
    // Order -1 puts the screen beneath the menu, so it sees only touches that the menu did not
    // take.
    root->addChild(screen, -1);

    Stage::get().tap({100, 100});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(screen->began, 0);  // swallowed

    Stage::get().touchesBegan({{0, {100, 100}}});
    EXPECT_EQ(ia->shownImage(), ia->selectedImage());
    // Sliding off the item takes back the pressed look while the touch is still held.
    Stage::get().touchesMoved({{0, {300, 100}}});
    EXPECT_EQ(ia->shownImage(), ia->normalImage());
    Stage::get().touchesEnded({{0, {300, 100}}});  // released over another item
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);

    ia->setEnabled(false);
    EXPECT_EQ(ia->shownImage(), ia->disabledImage());
    Stage::get().tap({100, 100});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(screen->began, 1);  // not claimed: reaches the screen
    // Switching off the menu blocks its items though ib itself stays enabled; the tap after
    // switching it on again shows that ib was not changed.
    menu->setEnabled(false);
    Stage::get().tap({300, 100});
    EXPECT_EQ(b, 0);
    menu->setEnabled(true);
    Stage::get().tap({300, 100});
    EXPECT_EQ(b, 1);
}

TEST_F(WidgetsTest, AButtonWithoutASelectedImageDarkensWhilePressed) {
    auto menu = Menu::create();
    root->addChild(menu);
    auto item = MenuItem::create(box({100, 50}));
    item->normalImage()->setColor({200, 100, 50});
    item->setPosition(100, 100);
    menu->addChild(item);
    // A pressed item without a selected image shows its normal image at 0.6 of its colour: 200,
    // 100, 50 become 120, 60, 30. White becomes 153 in the same way further down.
    const Rgb pressed{120, 60, 30};

    Stage::get().touchesBegan({{0, {100, 100}}});
    EXPECT_EQ(item->shownImage(), item->normalImage());
    EXPECT_EQ(item->normalImage()->color(), pressed);
    Stage::get().touchesMoved({{0, {400, 100}}});  // slid off: shown as it was
    EXPECT_EQ(item->normalImage()->color(), (Rgb{200, 100, 50}));
    // Sliding back on must darken the original colour and not one already darkened, which would
    // give 72, 36, 18.
    Stage::get().touchesMoved({{0, {100, 100}}});
    EXPECT_EQ(item->normalImage()->color(), pressed);
    Stage::get().touchesEnded({{0, {100, 100}}});
    EXPECT_EQ(item->normalImage()->color(), (Rgb{200, 100, 50})) << "released: its own colour again";

    // Replaced while pressed: the old image gets its colour back, the new one is darkened.
    Stage::get().touchesBegan({{0, {100, 100}}});
    // A reference of the test's own keeps the old image alive after the item lets go of it, so its
    // colour can still be read.
    Ptr<Node> old(item->normalImage());
    item->setNormalImage(box({100, 50}));
    EXPECT_EQ(old->color(), (Rgb{200, 100, 50}));
    EXPECT_EQ(item->normalImage()->color(), (Rgb{153, 153, 153}));
    // A cancelled touch restores the colour just as a release does.
    Stage::get().touchesCancelled({{0, {100, 100}}});
    EXPECT_EQ(item->normalImage()->color(), (Rgb{255, 255, 255}));
}

TEST_F(WidgetsTest, ClipNodeHidesButtonsOutsideItsStencil) {
    auto stencil = box({100, 100});
    auto clip = ClipNode::create(stencil);
    root->addChild(clip);
    auto menu = Menu::create();
    clip->addChild(menu);
    int hits = 0;
    auto item = MenuItem::create(box({200, 50}), nullptr, nullptr, [&](Node*) { ++hits; });
    item->setPosition(100, 25);  // spans x 0..200
    menu->addChild(item);
    // The point x = 150 lies on the button but outside the stencil, which covers 0 to 100, so the
    // tap must not count.
    Stage::get().tap({150, 25});
    EXPECT_EQ(hits, 0);
    // Scaled by 2.5 in x, the stencil covers 0 to 250 and now includes the point. Hit tests
    // therefore have to use the stencil's current transform, not its size when the clip node was
    // made.
    stencil->runAction(act::scaleTo(0.5f, 2.5f, 1));  // the gauges move the stencil's scale
    Stage::get().advanceTime(0.5);
    EXPECT_FLOAT_EQ(stencil->scaleX(), 2.5f);
    Stage::get().tap({150, 25});
    EXPECT_EQ(hits, 1);
    // An endless action never finishes by itself, so a count of zero after the removal can only
    // come from the clean-up.
    stencil->runAction(act::repeatForever(act::rotateBy(1, 90)));
    clip->removeFromParent();  // clean-up reaches the stencil
    EXPECT_EQ(stencil->actionCount(), 0);
}

// Serves as data source and delegate at once and records what the list asks for: created counts
// new cells and touched holds the index of each reported tap.
struct Source : ScrollList::DataSource, ScrollList::Delegate {
    int count = 20;
    int created = 0;
    std::vector<int> touched;
    int numberOfCells(ScrollList&) override { return count; }
    Size cellSize(ScrollList&) override { return {200, 50}; }
    Ptr<ListCell> cellAtIndex(ScrollList& l, int) override {
        // dequeueCell gives null when no spare cell is waiting, and only then is one created. The
        // index is not set here; cellTouched reads it from the cell, so the list must assign it,
        // also for reused cells.
        Ptr<ListCell> c = l.dequeueCell();
        if (!c) {
            c = ListCell::create();
            ++created;
        }
        return c;
    }
    void cellTouched(ScrollList&, ListCell& c) override { touched.push_back(c.index()); }
};

// WidgetsTest already derives from the gtest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class ScrollListTest : public WidgetsTest, public ::testing::WithParamInterface<Size> {};

TEST_P(ScrollListTest, ClipsToItsDesignRectangleReusesCellsAndReportsTaps) {
    // SetUp has already built an 800 x 480 scene; this replaces it with one for the window size
    // under test.
    start(GetParam());
    Source src;
    auto list = ScrollList::create(&src, {200, 150});
    list->setDelegate(&src);
    list->setPosition(20, 90);
    root->addChild(list);
    list->reloadData();
    const float sx = GetParam().w / 800, sy = GetParam().h / 480;
    // The clip rectangle comes back in window points, so the list's design rectangle has to be
    // scaled by sx and sy.
    Rect clip;
    ASSERT_TRUE(list->clipRectWorld(clip));
    EXPECT_NEAR(clip.x, 20 * sx, 1e-3);
    EXPECT_NEAR(clip.y, 90 * sy, 1e-3);
    EXPECT_NEAR(clip.w, 200 * sx, 1e-3);
    EXPECT_NEAR(clip.h, 150 * sy, 1e-3);
    auto cells = list->visibleCells();
    // A view 150 high holds exactly three rows of 50, and a row that only touches the edge is not
    // counted.
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells.front()->index(), 0);
    // Cell 0 is at the top of the view.
    EXPECT_NEAR(cells.front()->worldBoundingBox().maxY(), (90 + 150) * sy, 1e-3);

    // The view's top edge is at 240. Row 1 spans 190 down to 140, so 165 is its middle.
    Stage::get().tap(Stage::get().designToWindow({100, 90 + 150 - 75}));  // second row
    EXPECT_EQ(src.touched, std::vector<int>{1});

    // A drag scrolls and reports nothing; cells are reused.
    auto p = [&](float y) { return Stage::get().designToWindow({100, y}); };
    Stage::get().touchesBegan({{0, p(100)}});
    // The finger leaves the view, whose top is at 240, and the list must go on following it. It
    // travels 300 design units, or six rows, so cell 6 becomes the first visible one. The offset
    // stays in design units at both window sizes.
    for (float y = 100; y <= 400; y += 20) Stage::get().touchesMoved({{0, p(y)}});
    Stage::get().touchesEnded({{0, p(400)}});
    EXPECT_EQ(src.touched.size(), 1u);
    EXPECT_NEAR(list->offset().y, list->minOffset().y + 300, 1e-2);
    EXPECT_LE(src.created, 5);
    EXPECT_EQ(list->visibleCells().front()->index(), 6);

    // Pulled past the end, it bounces back.
    for (int k = 0; k < 2; ++k) {
        // Twenty rows make 1000 units, and the view shows 150, which leaves 850 to scroll. The
        // list stands at 300, and two pulls of 375 carry it beyond that.
        Stage::get().touchesBegan({{0, p(95)}});
        for (float y = 95; y <= 470; y += 10) Stage::get().touchesMoved({{0, p(y)}});
        Stage::get().touchesEnded({{0, p(470)}});
    }
    EXPECT_GT(list->offset().y, list->maxOffset().y);
    // A quarter of a second is enough for the bounce to finish, exactly on the limit.
    Stage::get().advanceTime(0.25);
    EXPECT_NEAR(list->offset().y, list->maxOffset().y, 1e-3);
    EXPECT_EQ(list->visibleCells().back()->index(), 19);

    // A locked list neither scrolls nor reports.
    list->setTouchEnabled(false);
    Stage::get().tap(Stage::get().designToWindow({100, 200}));
    EXPECT_EQ(src.touched.size(), 1u);

    // Fewer cells than the view: they stay at the top.
    src.count = 2;
    // The list was scrolled to its end before; reloading must bring the offset back into a range
    // that suits two rows. They fill only 100 of the 150 units, and the gap belongs below them.
    list->reloadData();
    EXPECT_NEAR(list->visibleCells().front()->worldBoundingBox().maxY(), (90 + 150) * sy, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScrollListTest, ::testing::Values(Size{800, 480}, Size{1600, 960}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                             // gtest allows only letters, digits and underscores in these names.
                             // The casts remove the decimals, whose dot would make the name
                             // invalid.
                             return std::to_string(static_cast<int>(i.param.w)) + "x" +
                                    std::to_string(static_cast<int>(i.param.h));
                         });

TEST_F(WidgetsTest, ArmaturesPlayTheirMovementsAndReportCompletion) {
    ASSERT_TRUE(armatures().addFromMemory("spine/test/hero.xml", R"(
        <armature name="hero" width="80" height="100" originX="40" originY="10">
          <movement name="breath" duration="1" loop="1"><frame name="b1.png"/><frame name="b2.png"/></movement>
          <movement name="attack1" duration="0.5" loop="0"><frame name="a1.png"/></movement>
        </armature>)"));
    auto a = Armature::create("hero");
    root->addChild(a);
    EXPECT_EQ(a->contentSize(), Size(80, 100));
    // The anchor is the origin divided by the size: 40 / 80 and 10 / 100.
    EXPECT_FLOAT_EQ(a->anchor().x, 0.5f);
    EXPECT_FLOAT_EQ(a->anchor().y, 0.1f);
    std::vector<std::pair<MovementEvent, std::string>> events;
    a->setMovementHandler([&](Armature* self, MovementEvent e, const std::string& m) {
        events.emplace_back(e, m);
        // Starting a movement from inside the handler must not be undone when the finished
        // movement's own step ends; the check for "breath" below covers this.
        if (e == MovementEvent::Complete) self->playIndex(0);  // back to idle, inside the handler
    });
    a->playIndex(0);
    EXPECT_EQ(a->currentFrame(), "b1.png");
    // The two frames share the one second evenly, so the second one shows from 0.5 s on.
    Stage::get().advanceTime(0.6);
    EXPECT_EQ(a->currentFrame(), "b2.png");
    // The clock now stands at 1.6 s, past one loop end at 1.0 s and before the next at 2.0 s. That
    // gives one LoopComplete, and attack1 adds the Complete after its 0.5 s.
    Stage::get().advanceTime(1.0);
    a->play("attack1");
    Stage::get().advanceTime(0.5);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, MovementEvent::LoopComplete);
    EXPECT_EQ(events[1], std::make_pair(MovementEvent::Complete, std::string("attack1")));
    EXPECT_EQ(a->movementName(), "breath");

    a->play("fly");  // unknown movement: nothing changes
    EXPECT_EQ(a->movementName(), "breath");
    // An unknown name yields an armature that is not valid instead of a null pointer. Playing it
    // does nothing, and the log names it.
    auto none = Armature::create("nobody");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->valid());
    none->playIndex(0);
    EXPECT_FALSE(none->playing());
    EXPECT_TRUE(Stage::get().log().contains("nobody"));
}
// Descriptions are shipped files a modder may edit: numbers that are not
// numbers ("nan") count as absent, and a movement still plays through.
TEST_F(WidgetsTest, ArmaturesWithoutNumbersTakeTheDefaults) {
    ASSERT_TRUE(armatures().addFromMemory("spine/test/odd.xml", R"(
        <armature name="odd" width="nan" height="inf" originX="nan" originY="-nan">
          <movement name="breath" duration="nan" loop="0"><frame name="b1.png"/><frame name="b2.png"/></movement>
        </armature>)"));
    auto a = Armature::create("odd");
    root->addChild(a);
    EXPECT_EQ(a->contentSize(), Size(0, 0));
    int completed = 0;
    // The comparison is added as 0 or 1, so other events leave the count alone.
    a->setMovementHandler([&](Armature*, MovementEvent e, const std::string&) { completed += e == MovementEvent::Complete; });
    a->playIndex(0);
    EXPECT_EQ(a->currentFrame(), "b1.png");
    // Two frames of 1/60 s are enough for the default duration to run out. A movement that does
    // not loop then stays on its last frame.
    Stage::get().advanceTime(1.0 / 30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(a->currentFrame(), "b2.png");
}

// A font descriptor with an absurd size makes glyphs no taller than the
// screen, and a line height that is not a number takes the default.
TEST_F(WidgetsTest, FontSizesStayWithinTheScreen) {
    // Sizes beyond the 480 high window are cut to 480, and a size of 0 gives 20. A line height
    // that is not finite becomes 1.2 times the resulting pixel size, so 480 gives 576; finite ones
    // such as 36 are kept.
    struct Case { const char* size; const char* line; int pixels; float lineHeight; };
    const Case cases[] = {
        {"2147483647", "inf", 480, 576},
        {"6264", "nan", 480, 576},
        {"0", "24", 20, 24},
        {"30", "36", 30, 36},
    };
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zendra-fonts-test";
    std::filesystem::create_directories(dir);
    // The temporary directory holds only the descriptors, so the second root is there for other
    // files, such as the ttf they name.
    Stage::get().files().setAssetRoots({dir.string() + "/", ZENDRA_ASSETS});
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each case, because fonts are cached and a repeated name could bring back
        // the font of an earlier case.
        const std::string name = "odd" + std::to_string(n++) + ".fnt";
        std::ofstream(dir / name) << "<font ttf='DejaVuSans.ttf' size='" << c.size << "' lineHeight='" << c.line
                                  << "'/>";
        const Font& font = Font::get(name);
        EXPECT_EQ(font.pixelSize(), c.pixels) << c.size;
        EXPECT_FLOAT_EQ(font.lineHeight(), c.lineHeight) << c.size;
        // The sizes above are checked even when no font face could be loaded; a glyph can only be
        // measured with one.
        if (font.hasFace()) {
            EXPECT_LE(font.glyph(U'W').height, 480) << c.size;
        }
    }
    // Drops the test's fonts so that they do not stay cached for later tests after their
    // descriptors are deleted.
    Font::clearCache();
    std::filesystem::remove_all(dir);
}
}  // namespace
