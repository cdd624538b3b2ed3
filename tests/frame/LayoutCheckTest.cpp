// The layout check on small scenes drawn by the real renderer: each fault it
// looks for is found, alone, and a plain readable label passes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "frame/LayoutCheck.h"
#include "platform/PlatformTestSupport.h"

namespace {

// Builds small scenes under one stage, draws them with the software window's renderer and compares
// what layout::check reports with a table of expected findings. SetUp makes the stage, window,
// renderer and scene, in that order; the helpers write single-colour pictures to a temporary
// directory and hang sprites and labels on a node. The test runs its cases in one scene, each
// under a holder node that is removed again, so a case sees only the shared ground and its own
// nodes.
class LayoutCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        platformtest::useDummyDrivers();
        eng::Stage& stage = eng::Stage::get();
        stage.reset({800, 480});
        // The temporary directory is a read root as well as the write directory, so a sheet can
        // name a picture that solid() has just saved there.
        stage.setFiles(std::make_unique<eng::Files>(std::vector<std::string>{dir.path() + "/", ZENDRA_ASSETS "/"},
                                                    dir.path() + "/"));
        std::string error;
        window = eng::SdlWindow::open({800, 480, "layout", true}, error);
        // Stops SetUp before the window is dereferenced below; TearDown still runs and copes with
        // the empty pointers.
        ASSERT_TRUE(window) << error;
        renderer = std::make_unique<eng::SdlRenderer>(*window);
        scene = eng::Scene::create();
        stage.run(scene);
        // The sheet has no image attribute, so its frame has a size but no picture behind it: the
        // placeholder case needs that.
        stage.frames().addSheetFromMemory("nopage.plist", R"(<sheet><frame name="nopage.png" x="0" y="0" w="40" h="40"/></sheet>)");
    }
    void TearDown() override {
        // The renderer was built on *window, so it goes first, and both go before the stage shuts
        // down.
        renderer.reset();
        window.reset();
        eng::Stage::get().shutdown();
    }
    // Makes an opaque one-colour sprite: writes a PNG, registers a sheet whose single frame covers
    // it, and builds the sprite from that frame. The file name is also the frame name, which is
    // how "lid.png" or "cup.png" comes to stand in an expected finding.
    eng::Ptr<eng::Sprite> solid(const std::string& name, eng::Rgb c, eng::Size size) {
        eng::Image img;
        img.width = static_cast<int>(size.w);
        img.height = static_cast<int>(size.h);
        for (int i = 0; i < img.width * img.height; ++i) img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, 255});
        EXPECT_TRUE(eng::savePng(img, dir.file(name)));
        eng::Stage::get().frames().addSheetFromMemory(
            name + ".plist", "<sheet image=\"" + name + "\"><frame name=\"" + name + "\" x=\"0\" y=\"0\" w=\"" +
                                 std::to_string(img.width) + "\" h=\"" + std::to_string(img.height) + "\"/></sheet>");
        return eng::Sprite::fromFrame(name);
    }
    // A dull red picture at `at`.
    void plate(eng::Node& n, const std::string& name, eng::Size size, eng::Vec2 at, int z = 1) {
        // Text meant to lie on a plate needs a higher z than the plate's: the cases use 2, or 3
        // when a cup lies between.
        eng::Ptr<eng::Sprite> p = solid(name, {90, 40, 40}, size);
        p->setPosition(at);
        n.addChild(p, z);
    }
    // A name on a field (a node larger than the window) with a panel drawn over it.
    void hudOverName(eng::Node& n) {
        eng::Ptr<eng::Node> field = eng::Node::create();
        field->setContentSize({1600, 960});
        // Brings the label's place in the field, (800, 480), to the middle of the window: 800 -
        // 400 = 400 and 480 - 240 = 240.
        field->setPosition(-400, -240);
        n.addChild(field, 1);
        label(*field, "Walker", {800, 480});
        // The panel is the field's sibling at a higher z, so it draws over the field and the name
        // inside it. Centred at height 250 and 40 high, it spans 230 to 270, across the name's
        // centre at 240.
        eng::Ptr<eng::Sprite> panel = solid("panel.png", {30, 30, 50}, {120, 40});
        panel->setPosition(400, 250);
        n.addChild(panel, 2);
    }
    // Static, so that case lambdas capturing nothing can call it. The label is returned after it
    // is added, for a case to scale or colour.
    static eng::Ptr<eng::Label> label(eng::Node& parent, const std::string& text, eng::Vec2 at, int z = 1) {
        eng::Ptr<eng::Label> l = eng::Label::create(text);
        l->setPosition(at);
        parent.addChild(l, z);
        return l;
    }

    platformtest::TempDir dir;
    std::unique_ptr<eng::SdlWindow> window;
    std::unique_ptr<eng::SdlRenderer> renderer;
    eng::Ptr<eng::Scene> scene;
};

TEST_F(LayoutCheckTest, EachFaultIsFoundAloneAndAReadableLabelPasses) {
    struct Case {
        const char* name;
        std::function<void(eng::Node&)> build;  // on a navy ground, under a white "Plain" label at (200, 400)
        // Compared as a prefix, so a case fixes measured numbers only where it spells them out.
        const char* finds;                     // the start of the one problem; "" for none
        // Counts "Plain" too, so a case that adds one readable label expects 2.
        int labels;                            // shown labels
        layout::View view = layout::View::Later;
    } cases[] = {
        {"a readable label", [](eng::Node&) {}, "", 1},
        {"past the right edge", [](eng::Node& n) { label(n, "Edge", {795, 240}); }, "off screen: \"Edge\"", 2},
        {"10 px text",
         [](eng::Node& n) { label(n, "Small", {400, 240})->setScale(0.5f); }, "too small: \"Small\" is 10.0", 2},
        {"two labels in one place",
         [](eng::Node& n) {
             label(n, "One", {400, 240});
             label(n, "Two", {410, 240});
         },
         "overlap: \"One\" and \"Two\"", 3},
        {"a picture over a label",
         [this](eng::Node& n) {
             // The label stays at z 1 and the lid goes in at 2; the other way round nothing would
             // be covered.
             label(n, "Under", {400, 240});
             eng::Ptr<eng::Sprite> lid = solid("lid.png", {200, 200, 200}, {80, 30});
             lid->setPosition(400, 240);
             n.addChild(lid, 2);
         },
         "covered: \"Under\" under lid.png", 2},
        {"navy on navy",
         [](eng::Node& n) { label(n, "Dim", {400, 240})->setColor({60, 70, 120}); }, "contrast: \"Dim\" stands", 2},
        {"a frame without a page",
         [](eng::Node& n) {
             eng::Ptr<eng::Sprite> box = eng::Sprite::fromFrame("nopage.png");
             box->setPosition(600, 100);
             n.addChild(box, 2);
         },
         "placeholder: 1 frame", 1},
        {"grey text, read at 20 px",
         [](eng::Node& n) { label(n, "Grey", {400, 240})->setColor({125, 125, 125}); }, "", 2},
        {"the same grey at 12 px",
         [](eng::Node& n) {
             eng::Ptr<eng::Label> l = label(n, "Grey", {400, 240});
             // At full size this grey passes in the case above. Scaled by 0.6 the 20 px text is 12
             // px, where the same colour is expected to fail, and for contrast alone, not for
             // size.
             l->setColor({125, 125, 125});
             l->setScale(0.6f);
         },
         "contrast: \"Grey\" stands", 2},
        {"a line taller than its plate",
         [this](eng::Node& n) {
             // The text box is 24 high and the plate 16, so the line sticks out 4 above and 4
             // below.
             plate(n, "low.png", {120, 16}, {400, 240});
             label(n, "Tall", {400, 240}, 2);
         },
         "off its plate: \"Tall\"", 2},
        {"a line on its plate's upper edge",
         [this](eng::Node& n) {
             plate(n, "row.png", {200, 36}, {400, 240});
             // The plate spans 222 to 258 in height and the text 234 to 258: it still fits, but
             // touches the upper edge, 6 off the middle.
             label(n, "High", {400, 246}, 2);
         },
         "off its plate: \"High\" at (376, 234 47x24) is off the middle", 2},
        {"a line centred on its plate",
         [this](eng::Node& n) {
             plate(n, "row.png", {200, 36}, {400, 240});
             label(n, "Middle", {400, 240}, 2);
         },
         "", 2},
        {"a cup on the plate under a name",
         [this](eng::Node& n) {
             plate(n, "card.png", {200, 120}, {400, 240});
             // The cup spans x 410 to 450 and the name 371 to 429, so the name's last 19 points
             // lie on the cup and the rest on the card.
             plate(n, "cup.png", {40, 40}, {430, 230}, 2);
             label(n, "Name", {400, 230}, 3);
         },
         "off its plate: \"Name\" at (371, 218 58x24) lies on cup.png", 2},
        {"a name on the field under a panel, in the opening view",
         [this](eng::Node& n) { hudOverName(n); }, "under the HUD: \"Walker\"", 2, layout::View::Opening},
        {"the same later: the field has scrolled it there",
         [this](eng::Node& n) { hudOverName(n); }, "", 2},
        {"a label behind a popup's panel",
         [this](eng::Node& n) {
             label(n, "Behind", {400, 240});
             // Spans 190 to 610 by 70 to 370, hiding "Behind" whole but staying below "Plain" at
             // height 400. Unlike the label under the small lid, this one is expected to be
             // neither reported nor counted.
             eng::Ptr<eng::Sprite> panel = solid("panel.png", {30, 30, 50}, {420, 300});
             panel->setPosition(400, 220);
             n.addChild(panel, 2);
         },
         "", 1},
    };
    eng::Ptr<eng::Sprite> ground = solid("navy.png", {20, 25, 60}, {800, 480});
    ground->setPosition(400, 240);
    // Stays for all cases; z -1 keeps it below the holders.
    scene->addChild(ground, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Ptr<eng::Node> holder = eng::Node::create();
        scene->addChild(holder);
        label(*holder, "Plain", {200, 400});
        c.build(*holder);
        // Draws this case before the check gets the renderer, which otherwise would still hold the
        // previous case's frame.
        renderer->redrawFrame(*scene);
        const layout::Report r = layout::check(c.name, *scene, *renderer, c.view);
        EXPECT_EQ(r.labels, c.labels);
        if (*c.finds) {
            // Fatal, because the next line reads problems[0]; a failure here also ends the
            // remaining cases.
            ASSERT_EQ(r.problems.size(), 1u) << layout::table({r});
            EXPECT_EQ(r.problems[0].rfind(c.finds, 0), 0u) << r.problems[0];
        } else {
            EXPECT_TRUE(r.problems.empty()) << layout::table({r});
        }
        // No case hides a node, so a hidden one found here would have been left so by the check.
        EXPECT_EQ(holder->find([](eng::Node* n) { return !n->visible(); }), nullptr) << "the tree is left as it was";
        scene->removeChild(holder);
    }
}

}  // namespace
