/*
 * Checks the skill panel's three rows: price, currency, opening level and the level-up button. A
 * tap does not raise a skill by itself; it reports a code and the row number to the owner, whose
 * callback, set up in open(), calls upgradeSkill(). That call charges the balance, raises the
 * hero's skill level and checks the rows again against what is left. Expected texts such as t63
 * stand for entry 63 of the text table.
 */
#include <string>
#include <vector>

#include "heroes/HeroPanelHarness.h"
#include "heroes/PanelText.h"
#include "heroes/panels/HeroSkill.h"

namespace {

class HeroSkillTest : public HeroPanelHarness {
protected:
    // The roster's answer to a level-up button.
    HeroSkill* open(HeroObject* h) {
        // The callback below holds this raw pointer, so no level-up may be tapped once the panel
        // is gone, until another open() has replaced the callback.
        HeroSkill* p = openPanel<HeroSkill>(h);
        owner.then = [p](int code, int value) {
            if (code == HeroSkill::kRaiseCode) p->upgradeSkill(value);
        };
        return p;
    }
    static eng::Label* price(AppObject* row) { return child(row, HeroSkill::kPriceTag); }
    // A row without a button counts as disabled.
    static bool enabled(AppObject* row) { return row->button && row->button->enabled(); }
};

// The longest shipped descriptions wrap inside the row: clear of its right
// edge, of the name above and of the Upgrade button and the type below.
TEST_F(HeroSkillTest, ALongDescriptionWrapsInsideItsRow) {
    HeroObject* h = ownHero(2, 1);  // skills 4, 5, 6
    skill(4).des = "Raises physical and magic defence for a while.";
    skill(5).des = "Tung sao b\u0103ng h\u00ecnh qu\u1ea1t, \u0111\u00e1nh nhi\u1ec1u k\u1ebb \u0111\u1ecbch.";
    HeroSkill* p = open(h);
    for (int row : {1, 2}) {
        // Adds the row number to the failure messages of the checks in this loop.
        SCOPED_TRACE(row);
        AppObject* r = p->rowAt(row);
        const eng::Rect des = child(r, HeroSkill::kDescriptionTag)->boundingBox();
        // Both texts must really break into two lines, or the overlap checks below would not
        // exercise the wrapped layout.
        EXPECT_EQ(child(r, HeroSkill::kDescriptionTag)->lines().size(), 2u);
        EXPECT_LE(des.maxX(), r->contentSize().w);
        EXPECT_GE(des.minX(), 100);
        for (int tag : {HeroSkill::kNameTag, HeroSkill::kTypeTag})
            EXPECT_FALSE(des.intersects(child(r, tag)->boundingBox())) << tag;
        EXPECT_FALSE(des.intersects(r->button->boundingBox()));
    }
}

TEST_F(HeroSkillTest, ANewHeroHasItsFirstSkillOpenAndTheOthersLocked) {
    HeroObject* h = ownHero(2, 1);  // skills 4, 5, 6
    data().gold = 1000;
    HeroSkill* p = open(h);
    ASSERT_EQ(p->skillList->items.size(), 3u);
    AppObject* first = p->rowAt(1);
    EXPECT_EQ(first->subValue, 4);
    EXPECT_EQ(first->amount, 1);
    // The next level costs 100 gold times its number: from level 1 to level 2 is 200.
    EXPECT_EQ(price(first)->text(), "t63: 200");
    EXPECT_EQ(price(first)->color(), paneltext::kGreen);
    EXPECT_EQ(frameOf(first, HeroSkill::kCurrencyTag), "mvgold.png");
    EXPECT_EQ(first->frameName(), "mvlistf.png");
    EXPECT_TRUE(enabled(first));
    EXPECT_EQ(textOf(first, HeroSkill::kNameTag), "skill4");
    EXPECT_EQ(textOf(first, HeroSkill::kLevelTag), "(t5: 1)");
    EXPECT_EQ(textOf(first, HeroSkill::kDescriptionTag), "does 4");
    EXPECT_EQ(frameOf(first, HeroSkill::kIconTag), "skillicon4.png");

    // Rows 2 and 3 open at hero levels 5 and 10. Until then they show that level in red in place
    // of a price, and no currency icon.
    for (auto [row, opening] : {std::pair{2, 5}, std::pair{3, 10}}) {
        AppObject* r = p->rowAt(row);
        EXPECT_EQ(price(r)->text(), "t62: " + std::to_string(opening));
        EXPECT_EQ(price(r)->color(), paneltext::kRed);
        EXPECT_EQ(child<eng::Sprite>(r, HeroSkill::kCurrencyTag), nullptr);
        EXPECT_EQ(r->frameName(), "mvlistf_dis.png");
        EXPECT_FALSE(enabled(r));
        EXPECT_EQ(textOf(r, HeroSkill::kLevelTag), "(t64)") << "not learned yet";
        // Called directly, past the disabled button: upgradeSkill() has to refuse by itself, and
        // the level and gold checked after the loop stay as they were.
        EXPECT_FALSE(p->upgradeSkill(row)) << "a locked row cannot be raised";
    }
    EXPECT_EQ(h->skc2, 0);
    EXPECT_EQ(data().gold, 1000);
}

TEST_F(HeroSkillTest, TypeLabelsByType) {
    struct Case {
        int type;
        const char* text;
        eng::Rgb colour;
    } cases[] = {{0, "t56", {255, 190, 255}}, {1, "t57", {0, 255, 0}}, {2, "t58", {255, 174, 0}}, {7, "t59", {255, 160, 150}}};
    for (const Case& k : cases) {
        // Changed in the catalogue before open(), because the label is made while the rows are
        // built. Type 7 lies beyond the first three and still gets a label.
        skill(1).type = k.type;
        HeroSkill* p = open(ownHero(1, 1));
        eng::Label* l = child(p->rowAt(1), HeroSkill::kTypeTag);
        EXPECT_EQ(l->text(), k.text) << "type " << k.type;
        EXPECT_EQ(l->color(), k.colour) << "type " << k.type;
        p->removeFromParent();
    }
}

// Row 1 raised from level 0 to 8, each level-up paid from the balance; rows 2
// (level 4: 500 gold) and 3 (level 6: 20 xu) are gated again after each one.
TEST_F(HeroSkillTest, PricesAreChargedAndEveryRowIsGatedAgainstTheNewBalance) {
    // Levels 0 to 4 cost 100 to 500 gold, and from level 5 on the price is 10 xu more per level,
    // starting at 10. The gold steps add up to 1500 and the xu steps to 60, which are exactly the
    // starting balances. A balance equal to the price is enough: row 2 is still enabled at 500
    // gold and goes red at 0.
    struct Step {
        int level;          // of row 1 before the level-up
        const char* price;  // shown for it
        const char* icon;
        int goldAfter, moneyAfter;
        bool row2, row3;  // buttons enabled after the payment
    } steps[] = {
        {0, "t63: 100", "mvgold.png", 1400, 60, true, true},
        {1, "t63: 200", "mvgold.png", 1200, 60, true, true},
        {2, "t63: 300", "mvgold.png", 900, 60, true, true},
        {3, "t63: 400", "mvgold.png", 500, 60, true, true},
        {4, "t63: 500", "mvgold.png", 0, 60, false, true},
        {5, "t63: 10", "mvmoney.png", 0, 50, false, true},
        {6, "t63: 20", "mvmoney.png", 0, 30, false, true},
        {7, "t63: 30", "mvmoney.png", 0, 0, false, false},
    };
    // Level 10 opens all three rows, so the balance alone decides which buttons are enabled.
    HeroObject* h = ownHero(1, 10);
    h->skc1 = 0;
    h->skc2 = 4;
    h->skc3 = 6;
    data().gold = 1500;
    data().money = 60;
    HeroSkill* p = open(h);
    // Held across all eight level-ups: the rows are updated in place, not replaced.
    AppObject* r1 = p->rowAt(1);
    EXPECT_EQ(textOf(r1, HeroSkill::kLevelTag), "(t64)");
    for (const Step& s : steps) {
        EXPECT_EQ(r1->amount, s.level);
        EXPECT_EQ(price(r1)->text(), s.price) << "level " << s.level;
        EXPECT_EQ(frameOf(r1, HeroSkill::kCurrencyTag), s.icon) << "level " << s.level;
        ASSERT_TRUE(enabled(r1)) << "level " << s.level;
        tap(r1->button.get());
        EXPECT_EQ(h->skc1, s.level + 1);
        EXPECT_EQ(data().gold, s.goldAfter) << "level " << s.level;
        EXPECT_EQ(data().money, s.moneyAfter) << "level " << s.level;
        EXPECT_EQ(enabled(p->rowAt(2)), s.row2) << "level " << s.level;
        EXPECT_EQ(enabled(p->rowAt(3)), s.row3) << "level " << s.level;
        EXPECT_EQ(price(p->rowAt(2))->color(), s.row2 ? paneltext::kGreen : paneltext::kRed);
    }
    // Level 8 costs 40 xu, which is no longer there.
    EXPECT_EQ(price(r1)->text(), "t63: 40");
    EXPECT_EQ(price(r1)->color(), paneltext::kRed);
    EXPECT_FALSE(enabled(r1));
    EXPECT_EQ(textOf(r1, HeroSkill::kLevelTag), "(t5: 8)");
    EXPECT_FALSE(p->upgradeSkill(1)) << "an unaffordable level-up changes nothing";
    EXPECT_EQ(h->skc1, 8);

    // Re-enabling the panel around a popup does not wake rows that cannot pay.
    p->setEnable(nullptr, false);
    p->setEnable(nullptr, true);
    EXPECT_FALSE(enabled(r1));
    EXPECT_FALSE(enabled(p->rowAt(3)));
    // Eight taps gave eight answers. The refused direct call above adds none, since reports come
    // from the button.
    std::vector<PanelOwner::Answer> raises(8, {30, 1});
    EXPECT_EQ(owner.answers, raises);
}

TEST_F(HeroSkillTest, AnUnaffordableRowIsRedAndDisabledFromTheStart) {
    HeroObject* h = ownHero(1, 5);
    h->skc2 = 5;  // 10 xu
    // One gold short of the 200 that row 1 costs, while the 10 xu match the price of row 2
    // exactly.
    data().gold = 199;
    data().money = 10;
    HeroSkill* p = open(h);
    EXPECT_FALSE(enabled(p->rowAt(1)));
    EXPECT_EQ(price(p->rowAt(1))->color(), paneltext::kRed);
    EXPECT_TRUE(enabled(p->rowAt(2)));
    tap(p->rowAt(1)->button.get());
    EXPECT_TRUE(owner.answers.empty());
}

TEST_F(HeroSkillTest, ATypeZeroLevelUpAddsOnlyTheAttacksTheHeroHas) {
    skill(1).type = 0;
    skill(1).upc1 = 5;
    skill(1).upc2 = 6;
    skill(1).upc3 = 7;
    HeroObject* h = ownHero(1, 1);
    data().gold = 1000;
    HeroSkill* p = open(h);
    tap(p->rowAt(1)->button.get());
    // The gains are added to the hero's own values: 100 + 5 here and 1000 + 7 below, while magic
    // attack stays at 0 although the skill offers 6.
    EXPECT_EQ(h->upc1, 105);
    EXPECT_EQ(h->upc2, 0) << "a hero without magic attack gains none";
    EXPECT_EQ(h->upc3, 1007);
}

TEST_F(HeroSkillTest, RowsOpenedByANewLevelWaitForTheNextBuild) {
    HeroObject* h = ownHero(1, 4);
    data().gold = 10000;
    HeroSkill* p = open(h);
    AppObject* before = p->rowAt(2);
    // Level 5 would open row 2, but updateHero() with the hero already shown leaves the rows
    // alone. Only going to another hero and back builds them anew, and the row then asks 100 gold
    // for its first level.
    h->lv = 5;
    p->updateHero(h);
    EXPECT_EQ(p->rowAt(2), before) << "the same hero changes nothing";
    EXPECT_FALSE(enabled(p->rowAt(2)));

    p->updateHero(ownHero(2, 1));
    p->updateHero(h);
    EXPECT_TRUE(enabled(p->rowAt(2)));
    EXPECT_EQ(price(p->rowAt(2))->text(), "t63: 100");
}

TEST_F(HeroSkillTest, ASkillMissingFromTheCatalogueGivesNoRow) {
    // Entry 0 is the catalogue hero of id 1. Skill 99 does not exist and 0 names no skill, so both
    // rows are left out, and at level 12 the hero is past the opening levels anyway.
    player.heroCatalogue.at(0)->km3 = 99;
    player.heroCatalogue.at(0)->km2 = 0;
    HeroSkill* p = open(ownHero(1, 12));
    ASSERT_EQ(p->skillList->items.size(), 1u);
    EXPECT_EQ(p->rowAt(1)->value, 1);
}

}  // namespace
