/*
 * Drives TipClass and ControlHpMonter directly and checks the nodes they leave behind instead of
 * pixels. The tip tests add lines and compare order, height and colour. The target tests open one
 * panel in SetUp and feed it units from unit(); the panel follows a single current unit, and calls
 * about another one must not touch it. Hit-point scales are read after a half-second wait.
 */
#include "battle/controls/ControlHpMonter.h"
#include "battle/controls/ControlsFixture.h"
#include "battle/controls/TipClass.h"
#include "frame/records/MonterObject.h"
#include "frame/widgets/RuneClass.h"

namespace {

using TipTest = ControlsTest;

TEST_F(TipTest, AFifthLinePushesTheOldestOutAndTheRestMoveUpWithTheirColours) {
    TipClass tips;
    // The fourth text carries printf specifiers and must come out unchanged, so a line may never
    // be treated as a format string.
    const struct { const char* text; int colour; } calls[] = {
        {"first", 1}, {"second", 2}, {"third", 3}, {"fourth %d %s", 4}, {"fifth", 9},
    };
    for (auto& c : calls) tips.addTip(root, c.text, c.colour, 305);

    ASSERT_EQ(tips.lines.count(), 4);
    struct Want { const char* text; float y; eng::Rgb rgb; };
    const Want want[] = {
        {"second", 305, {0, 255, 0}},
        {"third", 280, {255, 150, 0}},
        {"fourth %d %s", 255, {255, 190, 255}},
        {"fifth", 230, {255, 255, 255}},  // no colour of its own: the font's
    };
    // Line i sits at 305 - 25 * i, so the last is at 305 - 75 = 230. The left edge is taken from
    // the bounding box, which makes texts of different widths all start at 15.
    for (int i = 0; i < 4; ++i) {
        eng::Label* l = tips.lines.atInt(i);
        SCOPED_TRACE(want[i].text);
        EXPECT_EQ(l->text(), want[i].text);
        EXPECT_FLOAT_EQ(l->position().y, want[i].y);
        EXPECT_EQ(l->color(), want[i].rgb);
        EXPECT_FLOAT_EQ(l->boundingBox().x, 15) << "left edge";
        EXPECT_FLOAT_EQ(l->scale(), 0.7f);
        EXPECT_EQ(l->parent(), root.get());
    }
    // Dropping out of the list does not prove that the label left the scene, so the tree is
    // searched as well.
    EXPECT_EQ(root->find([](eng::Node* n) {
        auto* l = dynamic_cast<eng::Label*>(n);
        return l && l->text() == "first";
    }), nullptr) << "the oldest line left the screen";
}

TEST_F(TipTest, TheTeamScreenStacksFromItsOwnTop) {
    TipClass tips;
    tips.addTip(root, "a", 5, 150);
    tips.addTip(root, "b", 5, 150);
    // The last argument of addTip is the height of the top line: 150, then 150 - 25 = 125.
    EXPECT_FLOAT_EQ(tips.lines.atInt(0)->position().y, 150);
    EXPECT_FLOAT_EQ(tips.lines.atInt(1)->position().y, 125);
    EXPECT_EQ(tips.lines.atInt(1)->color(), (eng::Rgb{0, 150, 255}));
}

class TargetTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        panel.setDelegate(&owner);
        panel.setPlayer(&player, 9);
        panel.openMonter(root);
    }
    eng::Ptr<MonterObject> unit(int typeId, int lv, int maxHp, int hp) {
        eng::Ptr<MonterObject> u = MonterObject::create();
        u->typeId = typeId;
        u->lv = lv;
        u->upc3 = maxHp;
        u->hp = hp;
        return u;
    }
    // True only when all three parts are visible. A false result could mean just one is hidden, so
    // the tests for a hidden panel check each part separately.
    bool shown() const { return panel.hpBar->visible() && panel.icon->visible() && panel.label->visible(); }
    ControlHpMonter panel;
};

TEST_F(TargetTest, ShowsTheUnitsPortraitLevelAndHitPoints) {
    EXPECT_FALSE(panel.hpBar->visible());
    EXPECT_FALSE(panel.icon->visible());
    EXPECT_EQ(panel.label->text(), "");

    auto friendly = unit(3, 7, 200, 50);
    panel.setMonter(friendly, false);
    EXPECT_TRUE(shown());
    EXPECT_EQ(panel.icon->frameName(), "heroicon3.png");
    EXPECT_EQ(panel.label->text(), "t5: 7");
    // The expected x is 317 plus half the label's width, so it shifts with the length of the text.
    EXPECT_FLOAT_EQ(panel.label->position().x, 317 + panel.label->contentSize().w / 2);
    EXPECT_FLOAT_EQ(panel.label->position().y, 395);
    wait(0.5);
    // 50 of 200 hit points is a quarter of the bar.
    EXPECT_FLOAT_EQ(panel.hpBar->stencil->scaleX(), 0.25f);

    auto hostile = unit(3, 12, 100, 100);
    panel.setMonter(hostile, true);
    EXPECT_EQ(panel.current, hostile.get());
    EXPECT_EQ(panel.icon->frameName(), "heroicon12.png") << "typeId 3 plus the offset 9";
    EXPECT_EQ(panel.label->text(), "t5: 12");
}

TEST_F(TargetTest, OnlyTheUnitShownMovesOrHidesThePanel) {
    auto shownUnit = unit(1, 1, 100, 100);
    auto other = unit(1, 1, 100, 100);
    panel.setMonter(shownUnit, false);
    wait(0.5);

    // If this change leaked into the panel, the bar would drop to 0.1; it has to stay at 1.
    other->hp = 10;
    panel.updateHp(other);
    panel.removeMonter(other);
    panel.updateHp(nullptr);
    panel.removeMonter(nullptr);
    wait(0.5);
    EXPECT_TRUE(shown());
    EXPECT_FLOAT_EQ(panel.hpBar->stencil->scaleX(), 1);

    shownUnit->hp = 40;
    panel.updateHp(shownUnit);
    wait(0.5);
    EXPECT_FLOAT_EQ(panel.hpBar->stencil->scaleX(), 0.4f);

    panel.removeMonter(shownUnit);
    EXPECT_FALSE(panel.hpBar->visible());
    EXPECT_FALSE(panel.icon->visible());
    EXPECT_FALSE(panel.label->visible());
    EXPECT_EQ(panel.current, nullptr);
    panel.updateHp(shownUnit);  // no longer shown: nothing

    // A panel that was hidden by removeMonter must come back for the next unit, even one it
    // ignored earlier.
    panel.setMonter(other, false);
    EXPECT_TRUE(shown());
}

}  // namespace
