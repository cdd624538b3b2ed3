/*
 * Opens the curtain, the message box, the notice and the confirm popup, moves stage time on with
 * wait, and compares the node tree and the recorded calls with what is expected. Where a moment
 * matters, one check comes just before it and one at or just after it, so the lengths of the waits
 * carry the meaning and add up from the step that started the movement. A tag counts only within
 * one parent: 0 is the backdrop on the message box but the first text line on its panel.
 */
#include "frame/WidgetFixture.h"
#include "engine/Armature.h"
#include "frame/widgets/OpenDialog.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/dialog.h"
#include "frame/widgets/dialogsuccess.h"
#include "frame/widgets/door.h"

// The overlays on their own, driven by a recording stand-in of the
// controller; their interplay with the controller is in ControlOverlaysTest.
namespace {

// The widgets are given the plain addresses of control and player. Both are members of the
// fixture, so they stay valid through the whole test body, including the calls made while time
// passes.
class OverlayTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        scripted = new eng::ScriptedRandom(3);
        // The stage takes ownership through the unique_ptr. The scripted member is only a borrowed
        // pointer for pushing values and must not be deleted here.
        eng::Stage::get().setRandom(std::unique_ptr<eng::Random>(scripted));
    }
    // Puts the curtain under root before setOpen starts it. Each call uses tag 200 again, so with
    // two curtains open a test has to go through the returned pointer.
    eng::Ptr<door> openCurtain() {
        eng::Ptr<door> d = door::create();
        d->setDelegate(&control);
        root->addChild(d, 101, 200);
        d->setOpen(&player);
        return d;
    }
    // Fills the box before adding it to root. On return the panel is still at its starting place
    // outside the view, so a test waits 0.2 s for it to arrive.
    eng::Ptr<dialog> openBox(const std::string& line1, const std::string& line2) {
        eng::Ptr<dialog> d = dialog::create();
        d->setDelegate(&control);
        d->setPlayer(&player);
        d->setDialog(1, line1, line2);
        root->addChild(d, 100, 100);
        return d;
    }
    static eng::Node* panelOf(eng::Node* overlay) { return overlay->childByTag(1); }
    static eng::MenuItem* closeButtonOf(eng::Node* overlay) {
        // The close button is the last item of the menu. In the confirm popup the first item is
        // OK, so taking the front one would give the opposite answer.
        eng::Node* menu = panelOf(overlay)->childByTag(2);
        return dynamic_cast<eng::MenuItem*>(menu->children().back().get());
    }

    FakeGameplay control;
    PlayerClass player;
    eng::ScriptedRandom* scripted = nullptr;
};

// ---- curtain --------------------------------------------------------------------

TEST_F(OverlayTest, CurtainCallsOkDoorTwoAndAHalfSecondsAfterOpening) {
    auto d = openCurtain();
    EXPECT_EQ(d->childByTag(door::kMaskTag)->opacity(), 0);
    wait(0.25);
    EXPECT_EQ(d->childByTag(door::kMaskTag)->opacity(), 255);
    EXPECT_FLOAT_EQ(d->bar->stencil->scaleX(), 0);  // the bar starts empty
    // 0.25 + 2.2 makes 2.45 s, just short of the due 2.5 s; the next 0.06 s passes it at 2.51 s.
    wait(2.2);
    EXPECT_TRUE(control.okDoorTimes.empty());
    wait(0.06);
    ASSERT_EQ(control.okDoorTimes.size(), 1u);
    // The tolerance is one and a half frames at 60 a second, or 0.025 s, so times from 2.475 to
    // 2.525 pass.
    EXPECT_NEAR(control.okDoorTimes[0], 2.5, 1.5 / 60);
    // A timer that repeated every 2.5 s would fire again within this wait.
    wait(5);
    EXPECT_EQ(control.okDoorTimes.size(), 1u);
}

TEST_F(OverlayTest, EachLoadStepIsAnsweredAfterTheBarHasMoved) {
    auto d = openCurtain();
    wait(2.5);
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        d->setLoad(k, 5);
        // The answer is due 0.3 s after setLoad. At 0.28 s just the k - 1 earlier steps have been
        // answered, and 0.02 s more brings the answer to step k.
        wait(0.28);
        EXPECT_EQ(control.loadOkSteps.size(), static_cast<size_t>(k - 1));
        wait(0.02);
        ASSERT_EQ(control.loadOkSteps.size(), static_cast<size_t>(k));
        EXPECT_EQ(control.loadOkSteps.back(), k);
        // The fill is the step over the total, so step 2 of 5 stretches the stencil to 0.4.
        EXPECT_FLOAT_EQ(d->bar->stencil->scaleX(), k / 5.0f);
        EXPECT_FLOAT_EQ(d->bar->stencil->scaleY(), 1);
    }
    EXPECT_TRUE(eng::logger().contains("dor load 1"));
    EXPECT_TRUE(eng::logger().contains("dor load 2"));

    // The first curtain is still open here. The new one takes its load step at once, without the
    // 2.5 s wait after opening.
    auto single = openCurtain();
    single->setLoad(1, 1);
    wait(0.3);
    EXPECT_FLOAT_EQ(single->bar->stencil->scaleX(), 1);
}

TEST_F(OverlayTest, ASecondLoadDuringTheMoveAnswersOnlyTheNewest) {
    auto d = openCurtain();
    d->setLoad(1, 5);
    wait(0.1);
    d->setLoad(2, 5);
    // Time is now 0.35 s, past the 0.3 s at which step 1 would have answered, so an empty list
    // shows that the second setLoad dropped it. Step 2 was set at 0.1 s and answers at 0.4 s.
    wait(0.25);
    EXPECT_TRUE(control.loadOkSteps.empty());
    wait(0.05);
    EXPECT_EQ(control.loadOkSteps, std::vector<int>{2});
    wait(1);
    EXPECT_EQ(control.loadOkSteps, std::vector<int>{2});
}

TEST_F(OverlayTest, CurtainFadesOutAndRemovesItself) {
    auto d = openCurtain();
    wait(2.5);
    d->setLoad(1, 1);
    wait(0.3);
    d->setClose();
    wait(0.2);
    ASSERT_EQ(d->parent(), root.get());
    EXPECT_LT(d->childByTag(door::kMaskTag)->opacity(), 255);
    EXPECT_EQ(d->childByTag(door::kImageTag)->opacity(), 255);  // the curtain stays until the end
    wait(0.05);
    // The local pointer d still holds the curtain after root has let it go, which is why its
    // parent and child count can be read here.
    EXPECT_EQ(d->parent(), nullptr);
    EXPECT_EQ(d->childCount(), 0);
    EXPECT_EQ(root->childByTag(200), nullptr);
}

TEST_F(OverlayTest, CurtainTipAndLogo) {
    struct Case { float r; int text; int language; const char* logo; };
    // The values sit on both sides of each boundary: 0.332 gives 142 and 0.333 gives 143, 0.659
    // gives 143 and 0.66 gives 144. The logo follows the language: none for 0, logo_en.png for 1,
    // logo.png for 2.
    const Case cases[] = {
        {0.0f, 142, 0, nullptr},    {0.332f, 142, 1, "logo_en.png"}, {0.333f, 143, 2, "logo.png"},
        {0.659f, 143, 1, "logo_en.png"}, {0.66f, 144, 2, "logo.png"}, {0.999f, 144, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(door::tipText(c.r), c.text);
        // The value has to be queued before the curtain opens, because the tip is chosen during
        // opening.
        scripted->push(c.r);
        player.language = c.language;
        auto d = openCurtain();
        auto* image = d->childByTag(door::kImageTag);
        ASSERT_NE(image, nullptr);
        auto* tip = dynamic_cast<eng::Label*>(image->childByTag(door::kTipTag));
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->text(), "t" + std::to_string(c.text));
        EXPECT_EQ(tip->color(), (eng::Rgb{255, 190, 255}));
        eng::Sprite* logo = nullptr;
        // The logo has the same tag as the curtain image and childByTag returns the image, so the
        // logo is found as the other child with that tag.
        for (auto& child : d->children())
            if (child->tag() == door::kImageTag && child.get() != image) logo = dynamic_cast<eng::Sprite*>(child.get());
        if (c.logo) {
            ASSERT_NE(logo, nullptr);
            EXPECT_EQ(logo->frameName(), c.logo);
        } else {
            EXPECT_EQ(logo, nullptr);
        }
        d->removeFromParent();
    }
}

// ---- message box ------------------------------------------------------------------

TEST_F(OverlayTest, MessageBoxLaysOutItsLinesUnderTheTitle) {
    auto d = openBox("A first line that is long enough to be wrapped at the width of the box", "second");
    eng::Node* panel = panelOf(d);
    EXPECT_EQ(panel->position(), eng::Vec2(400, -200));
    wait(0.2);
    EXPECT_EQ(panel->position(), eng::Vec2(400, 240));
    EXPECT_EQ(d->childByTag(0)->opacity(), 255);
    auto* title = dynamic_cast<eng::Label*>(panel->childByTag(5)->childByTag(1));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "t75");
    auto* first = dynamic_cast<eng::Label*>(panel->childByTag(0));
    auto* second = dynamic_cast<eng::Label*>(panel->childByTag(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_LE(first->contentSize().w, 435);
    eng::Rect b1 = first->boundingBox(), b2 = second->boundingBox();
    EXPECT_NEAR(b1.minX(), 20, 1e-3);
    EXPECT_NEAR(b1.maxY(), 115, 1e-3);
    EXPECT_NEAR(b2.midX(), 190, 1e-3);
    // The second line hangs from the bottom of the first, so a first line that wraps into more
    // rows pushes it down instead of being covered.
    EXPECT_NEAR(b2.maxY(), b1.minY(), 1e-3);
    EXPECT_EQ(second->color(), (eng::Rgb{0, 186, 255}));
}

TEST_F(OverlayTest, BackKeyClosesTheMessageBoxLikeItsButton) {
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey);
        // Assigning a new value clears the records but keeps the address that the delegate
        // pointers hold.
        control = FakeGameplay();
        auto d = openBox("a", "b");
        wait(0.2);
        if (byKey) eng::Stage::get().keyReleased(6);
        else tap(closeButtonOf(d));
        EXPECT_EQ(control.sounds, std::vector<std::string>{"sound/click.ogg"});
        wait(0.1);
        EXPECT_EQ(control.closeDialogCalls, 0);  // still sliding out
        wait(0.05);
        EXPECT_EQ(control.closeDialogCalls, 1);
        EXPECT_EQ(panelOf(d)->position(), eng::Vec2(400, -200));
        // The box reports its closing but stays under root, so it is removed here before the next
        // round sends a key.
        d->removeFromParent();
    }
}

TEST_F(OverlayTest, SecondCloseDuringTheSlideClosesOnce) {
    auto d = openBox("a", "b");
    wait(0.2);
    eng::Stage::get().keyReleased(6);
    wait(0.1);
    eng::Stage::get().keyReleased(6);  // the Back key stays active
    wait(1);
    // The second press still clicks, yet the owner is told once. A second call would ask it to
    // close a box it may already have dropped.
    EXPECT_EQ(control.sounds.size(), 2u);
    EXPECT_EQ(control.closeDialogCalls, 1);
}

TEST_F(OverlayTest, BannerOnlyWhileAdvertisementsAreOn) {
    for (bool ads : {true, false}) {
        SCOPED_TRACE(ads);
        hostCalls().clear();
        player.adsOn = ads;
        auto box = openBox("a", "");
        const std::vector<std::string> shown = ads ? std::vector<std::string>{"addAds"} : std::vector<std::string>{};
        EXPECT_EQ(hostCalls(), shown);
        wait(0.2);
        box->menuCloseCallback(nullptr);
        wait(0.2);
        const std::vector<std::string> both =
            ads ? std::vector<std::string>{"addAds", "removeAds"} : std::vector<std::string>{};
        EXPECT_EQ(hostCalls(), both);
        box->removeFromParent();

        // These two ask for the banner as early as setPlayer, before they have any text or parent,
        // hence two calls with advertisements on.
        hostCalls().clear();
        auto notice = dialogsuccess::create();
        notice->setPlayer(&player);
        auto confirm = OpenDialog::create();
        confirm->setPlayer(&player);
        EXPECT_EQ(hostCalls().size(), ads ? 2u : 0u);
    }
}

// ---- notice -------------------------------------------------------------------------

TEST_F(OverlayTest, NoticeShowsTheMailForCodeOneAndLeavesAfterFiveSeconds) {
    for (int code : {1, 0, 2}) {
        SCOPED_TRACE(code);
        auto n = dialogsuccess::create();
        n->setDelegate(&control);
        n->setPlayer(&player);
        n->setDialog(code, "Quest done", "Find the dragon");
        root->addChild(n, 500, 300);
        eng::Node* panel = panelOf(n);
        auto* emblem = dynamic_cast<eng::Armature*>(panel->find([](eng::Node* x) { return x->className() == "Armature"; }));
        ASSERT_NE(emblem, nullptr);
        EXPECT_EQ(emblem->name(), "ui_qianghua");
        auto* mail = dynamic_cast<eng::Sprite*>(panel->childByTag(5));
        if (code == 1) {
            ASSERT_NE(mail, nullptr);
            EXPECT_EQ(mail->frameName(), "btmail.png");
            EXPECT_GT(mail->localZ(), emblem->localZ());
        } else {
            EXPECT_EQ(mail, nullptr);
        }
        eng::Rect b1 = panel->childByTag(0)->boundingBox(), b2 = panel->childByTag(1)->boundingBox();
        EXPECT_NEAR(b1.minX(), 90, 1e-3);
        EXPECT_NEAR(b1.maxY(), 130, 1e-3);
        EXPECT_NEAR(b2.minX(), 90, 1e-3);
        EXPECT_NEAR(b2.maxY(), b1.minY(), 1e-3);
        wait(0.15);
        EXPECT_EQ(panel->position(), eng::Vec2(400, 350));
        eng::Stage::get().keyReleased(6);  // ignores keys
        // The five seconds count from the end of the 0.15 s slide: at 5.10 s the notice is still
        // there, at 5.15 s it has removed itself.
        wait(4.95);
        EXPECT_EQ(n->parent(), root.get());
        wait(0.05);
        EXPECT_EQ(n->parent(), nullptr);
        EXPECT_EQ(n->childCount(), 0);
    }
    EXPECT_TRUE(control.sounds.empty());
}

// ---- confirm popup ----------------------------------------------------------------

TEST_F(OverlayTest, ConfirmAnswersOkAtOnceAndCloseAfterTheSlide) {
    AnswerRecorder owner;
    auto make = [&] {
        auto c = OpenDialog::create();
        c->setDelegate(&owner);
        c->setPlayer(&player);
        // 88 comes back as the first half of the answer and 4321 as the second half on OK; closing
        // sends 0 instead. 40 is the text number of the OK caption.
        c->setOpenDialog(88, 4321, "Dismiss this hero?", "", 40);
        root->addChild(c, 1000, 88);
        return c;
    };
    auto c = make();
    eng::Node* panel = panelOf(c);
    eng::Node* menu = panel->childByTag(2);
    auto* ok = dynamic_cast<eng::MenuItem*>(menu->children().front().get());
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->position(), eng::Vec2(190, 33));
    auto* caption = dynamic_cast<eng::Label*>(ok->find([](eng::Node* x) { return x->className() == "Label"; }));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "t40");
    EXPECT_NEAR(panel->childByTag(0)->boundingBox().maxY(), 116, 1e-3);
    wait(0.15);
    tap(ok);
    // No time passes between the tap and this check, so OK must not wait for a slide as the close
    // button does.
    EXPECT_EQ(owner.answers, (std::vector<std::pair<int, int>>{{88, 4321}}));

    owner.answers.clear();
    c->removeFromParent();
    c = make();
    wait(0.15);
    eng::Stage::get().keyReleased(6);  // no key listener
    tap(closeButtonOf(c));
    wait(0.1);
    EXPECT_TRUE(owner.answers.empty());
    // This tap falls 0.1 s into the slide of 0.15 s. If the menu still took it, the single answer
    // expected below could come twice or late.
    tap(closeButtonOf(c));  // the menu is off while it slides out
    wait(0.05);
    EXPECT_EQ(owner.answers, (std::vector<std::pair<int, int>>{{88, 0}}));
    EXPECT_EQ(c->parent(), root.get());  // the owner removes it
    EXPECT_EQ(panelOf(c)->position(), eng::Vec2(400, -200));
    EXPECT_TRUE(control.sounds.empty());
}

}  // namespace
