/*
 * Checks the two item popups: one for an item the player owns, with Sell and an action that
 * depends on the mode, and one for a catalogue entry, with Buy. The tests read the popup's list by
 * row number, then compare label texts, colours and sprite frames. Answers reach the owner as
 * pairs of code 100 and a button value, and it is the owner that takes the popup off the screen.
 * Closing answers 0 after the panel has moved out, so those tests have to let time pass with
 * `wait`.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Services.h"
#include "heroes/HeroPanelHarness.h"
#include "heroes/PanelText.h"
#include "heroes/popups/ItemOpenView.h"
#include "heroes/popups/ItemView.h"

namespace {

using Answers = std::vector<PanelOwner::Answer>;
constexpr int kSword = 1;  // equipment, type 1
constexpr int kGem = 45;   // goods, type 7

class ItemViewTest : public HeroPanelHarness {
protected:
    ItemView* open(ItemObject* it, int mode) { return openPopup<ItemView>(it, mode); }
    ItemOpenView* openEntry(ItemObjectOpen& e) { return openPopup<ItemOpenView>(&e); }
    // Row numbers in list order. A number names the kind of row and not its position: 8 is the
    // class, 9 the type, 9 + k the stat upck of equipment, and 18 its price. The popup must have a
    // list, which it lacks when the item is not in the catalogue.
    static std::vector<int> rows(ItemPopup* p) {
        std::vector<int> out;
        for (AppObject* r : p->list->items) out.push_back(r->value);
        return out;
    }
    // Gives null when the popup has no row of that number; the tests first compare `rows`, so a
    // missing row shows up there.
    static AppObject* row(ItemPopup* p, int n) {
        for (AppObject* r : p->list->items)
            if (r->value == n) return r;
        return nullptr;
    }
    // The labels of a row, left to right.
    static std::vector<eng::Label*> labels(AppObject* r) {
        std::vector<eng::Label*> out;
        for (const auto& c : r->children())
            if (auto* l = dynamic_cast<eng::Label*>(c.get())) out.push_back(l);
        // The order of the children need not follow the layout, so the labels are sorted by their
        // x position; index 0 is then the caption and index 1 the value.
        std::sort(out.begin(), out.end(), [](eng::Label* a, eng::Label* b) { return a->position().x < b->position().x; });
        return out;
    }
    // Joins the labels into one string, as in "t47 | 3", so that a row can be compared in a single
    // check.
    static std::string texts(AppObject* r) {
        std::string s;
        for (eng::Label* l : labels(r)) s += (s.empty() ? "" : " | ") + l->text();
        return s;
    }
    // The caption label of a button.
    static std::string caption(eng::Node* button) {
        for (const auto& c : button->children())
            if (auto* l = dynamic_cast<eng::Label*>(c.get())) return l->text();
        return "<none>";
    }
    // The frame names of the sprites that are direct children of the row, in child order; three
    // stars give the same name three times.
    static std::vector<std::string> frames(AppObject* r) {
        std::vector<std::string> out;
        for (const auto& c : r->children())
            if (auto* s = dynamic_cast<eng::Sprite*>(c.get()); s && c.get() != r) out.push_back(s->frameName());
        return out;
    }
    // A sword with three stats set: upc1, upc2 and upc7 lead to rows 10, 11 and 16. The catalogue
    // entry is dressed first because class and stars come from there, while lc and the stats are
    // set on the owned item.
    ItemObject* sword(int cell = 0) {
        dressEntry(kSword);
        ItemObject* it = ownItem(kSword, 501, cell);
        it->lc = 77;
        it->upc1 = 12;
        it->upc2 = 9;
        it->upc7 = 3;
        return it;
    }
    void dressEntry(int id) {
        ItemObjectOpen& e = itemEntry(id);
        e.bonus = 2;
        e.star = 3;
    }
};

TEST_F(ItemViewTest, EquipmentShowsClassTypeStarsItsStatsAndTheSellPrice) {
    ItemObject* it = sword();
    ItemView* p = open(it, ItemView::kEquip);
    EXPECT_EQ(frameOf(p->panel, ItemPopup::kIconTag), "itemicon1.png");
    EXPECT_EQ(textOf(p->panel, ItemPopup::kNameTag), "item1");
    EXPECT_EQ(textOf(p->panel, ItemPopup::kLineTag), "t6: 77");
    EXPECT_EQ(rows(p), (std::vector<int>{8, 9, 10, 11, 16, 18})) << "stats at 0 have no row";
    // The bonus 2 of the catalogue entry picks the frame rankchar2.png in this row, and its star 3
    // gives the three star sprites in the next.
    EXPECT_EQ(texts(row(p, 8)), "t146 | t151");
    EXPECT_EQ(labels(row(p, 8))[0]->color(), eng::Rgb(255, 190, 255));
    EXPECT_EQ(frames(row(p, 8)), (std::vector<std::string>{"rankchar2.png"}));
    // The type selects the text: type 1 shows t96 here, and the gem of type 7 shows t102.
    EXPECT_EQ(texts(row(p, 9)), "t96");
    EXPECT_EQ(labels(row(p, 9))[0]->color(), paneltext::kGold);
    EXPECT_EQ(frames(row(p, 9)), (std::vector<std::string>{"mvstarsmall.png", "mvstarsmall.png", "mvstarsmall.png"}));
    EXPECT_EQ(texts(row(p, 16)), "t47 | 3");
    EXPECT_EQ(labels(row(p, 16))[1]->color(), paneltext::kGreen) << "nobody wears it";
    // The sell prices seen in these tests fit the item id plus 4: 5 for item 1 and 49 for item 45.
    EXPECT_EQ(texts(row(p, 18)), "t50 | 5");
    EXPECT_EQ(frames(row(p, 18)), (std::vector<std::string>{"mvgold.png"}));
    EXPECT_TRUE(p->list->touchLocked);
    // Right-aligned values end at x 365 of the row.
    eng::Label* v = labels(row(p, 10))[1];
    // The position is the label's centre and its content size is unscaled, so half the width times
    // the scale 0.8 leads to the right edge.
    EXPECT_NEAR(v->position().x + v->contentSize().w * 0.8f / 2, 365, 0.01);
}

TEST_F(ItemViewTest, AStatTheWearerLacksIsGreyWithItsNote) {
    // Cell -1 is the place of a worn item, which lies in no bag cell.
    ItemObject* it = sword(-1);
    HeroObject* wearer = ownHero(2, 1);  // upc1 and upc3 but no upc2 nor upc7
    // The wearer is found through this hoid, and its own stats decide which rows turn grey.
    it->hoid = wearer->hoid;
    ItemView* p = open(it, ItemView::kUnequip);
    EXPECT_EQ(texts(row(p, 10)), "t41 | 12");
    EXPECT_EQ(labels(row(p, 10))[1]->color(), paneltext::kGreen);
    EXPECT_EQ(texts(row(p, 11)), "t42 | (t114) 9");
    // Both the caption and the value are grey, unlike a stat that counts, where the value is
    // green.
    for (eng::Label* l : labels(row(p, 11))) EXPECT_EQ(l->color(), eng::Rgb(180, 180, 180));
    EXPECT_EQ(texts(row(p, 16)), "t47 | (t114) 3");

    // A hoid that names no owned hero: no wearer, every row green.
    it->hoid = 4242;
    // The popup reads the wearer when it is built, so it has to be opened again to see the changed
    // hoid.
    p->removeFromParent();
    p = open(it, ItemView::kUnequip);
    EXPECT_EQ(texts(row(p, 11)), "t42 | 9");
}

TEST_F(ItemViewTest, GoodsShowTheirCountTypeDescriptionAndPriceOnly) {
    ItemObject* gems = ownItem(kGem, 600, 2, 6);
    // An lc is set on purpose: the line under the name must still show the count for goods.
    gems->lc = 500;
    ItemView* p = open(gems, 0);
    EXPECT_EQ(textOf(p->panel, ItemPopup::kLineTag), "t8: 6");
    // Goods use the numbers after the type differently: row 10 is the description and row 11 the
    // price, where equipment has upc1 and upc2.
    EXPECT_EQ(rows(p), (std::vector<int>{9, 10, 11}));
    EXPECT_EQ(texts(row(p, 9)), "t102");
    EXPECT_EQ(labels(row(p, 9))[0]->color(), paneltext::kWhite);
    EXPECT_TRUE(frames(row(p, 9)).empty()) << "no stars";
    EXPECT_EQ(texts(row(p, 10)), "t108");
    EXPECT_EQ(labels(row(p, 10))[0]->color(), paneltext::kMagenta);
    EXPECT_EQ(texts(row(p, 11)), "t50 | 49");
}

TEST_F(ItemViewTest, NameColourByStarAndTheForgeLevel) {
    const eng::Rgb grey{170, 170, 170};
    // Colours for stars 1 to 7. The seventh entry lies past the last coloured star and falls back
    // to the grey of star 1.
    const eng::Rgb byStar[] = {grey, {0, 255, 0}, {80, 160, 255}, {255, 190, 255}, {255, 180, 0}, {255, 78, 0}, grey};
    ItemObject* it = ownItem(kSword, 501, 0);
    for (int star = 1; star <= 7; ++star) {
        itemEntry(kSword).star = star;
        // The forge level runs along with the star, from +0 to +6, so one loop covers both.
        it->addition = star - 1;
        ItemView* p = open(it, 0);
        EXPECT_EQ(child(p->panel, ItemPopup::kNameTag)->color(), byStar[star - 1]) << "star " << star;
        // The level label is looked up by its leading "+", and stays null when the popup has none.
        eng::Label* level = nullptr;
        for (const auto& c : p->panel->children())
            if (auto* l = dynamic_cast<eng::Label*>(c.get()); l && l->text().starts_with("+")) level = l;
        if (star == 1) {
            EXPECT_EQ(level, nullptr) << "no forge level at +0";
        } else {
            ASSERT_NE(level, nullptr);
            EXPECT_EQ(level->text(), "+" + std::to_string(star - 1));
            EXPECT_EQ(level->position(), eng::Vec2(265, 370));
        }
        p->removeFromParent();
    }
}

TEST_F(ItemViewTest, TheWholeCatalogueNameIsShown) {
    std::string name;
    for (int i = 0; i < 100; ++i) name += static_cast<char>('a' + i % 26);
    itemEntry(kSword).name = name;
    ItemView* p = open(ownItem(kSword, 501, 0), 0);
    EXPECT_EQ(textOf(p->panel, ItemPopup::kNameTag), name) << "a name of 100 characters is not cut";
    eng::Label* l = child(p->panel, ItemPopup::kNameTag);
    // The label is placed by its centre, so the centre has to move right with the length of the
    // name to keep the left edge fixed.
    EXPECT_NEAR(l->position().x - l->contentSize().w / 2, 90, 0.01) << "left edge at x 90";
}

// The action button by mode, and what each button answers.
TEST_F(ItemViewTest, ButtonsAndAnswersByMode) {
    struct Case {
        int mode;
        const char* label;
        bool enabled;
        // A disabled action adds nothing, so those modes expect the Sell answer alone. An enabled
        // action answers with the mode itself.
        Answers answers;  // Sell, then the action
    } cases[] = {
        {0, "t19", false, {{100, 1}}},
        {2, "t16", true, {{100, 1}, {100, 2}}},
        {3, "t17", true, {{100, 1}, {100, 3}}},
        {5, "t14", true, {{100, 1}, {100, 5}}},
        {4, "t19", false, {{100, 1}}},  // not a mode of any opener
    };
    ItemObject* it = sword();
    for (const Case& k : cases) {
        // The owner collects answers across popups, so the list is emptied before each case.
        owner.answers.clear();
        ItemView* p = open(it, k.mode);
        EXPECT_EQ(caption(p->actionButton), k.label) << "mode " << k.mode;
        EXPECT_EQ(p->actionButton->enabled(), k.enabled) << "mode " << k.mode;
        EXPECT_EQ(caption(p->sellButton), "t15");
        EXPECT_EQ(p->sellButton->position(), eng::Vec2(148, 45));
        EXPECT_EQ(p->actionButton->position(), eng::Vec2(268, 45));
        wait(0.3);
        tap(p->sellButton);  // still opening: the buttons already answer
        tap(p->actionButton);
        EXPECT_EQ(owner.answers, k.answers) << "mode " << k.mode;
        // Two answers in a row are possible because an answer neither locks the buttons nor takes
        // the popup down.
        EXPECT_EQ(p->parent(), root.get()) << "the popup never removes itself";
        p->removeFromParent();
    }
}

TEST_F(ItemViewTest, OpensInAndClosesOutWithOneAnswer) {
    ItemView* p = open(sword(), ItemView::kEquip);
    EXPECT_EQ(p->opacity(), 0);
    // The panel starts below the screen and moves up to the centre, growing past its final size to
    // about 1.3 at 0.3 seconds before it settles at 1.
    EXPECT_EQ(p->panel->position(), eng::Vec2(400, -240));
    wait(0.3);
    EXPECT_NEAR(p->panel->scale(), 1.3f, 0.05);
    wait(0.15);
    EXPECT_EQ(p->panel->position(), eng::Vec2(400, 240));
    EXPECT_FLOAT_EQ(p->panel->scale(), 1);
    EXPECT_EQ(p->opacity(), 255);

    // The close button has no member to reach it by, so it is the menu child that is neither Sell
    // nor the action.
    eng::Node* close = nullptr;
    for (const auto& c : child<eng::Menu>(p->panel, ItemPopup::kMenuTag)->children())
        if (c.get() != p->sellButton && c.get() != p->actionButton) close = c.get();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->position(), eng::Vec2(407, 390));
    tap(close);
    // Once closing has begun, these taps and the second one on the close button must be ignored,
    // or more than one answer would arrive.
    tap(p->sellButton);
    tap(p->actionButton);
    tap(close);
    wait(0.35);
    EXPECT_TRUE(owner.answers.empty()) << "the close answer waits for the animation";
    wait(0.1);
    EXPECT_EQ(owner.answers, (Answers{{100, 0}}));
    EXPECT_EQ(p->panel->position(), eng::Vec2(400, -240));
    wait(1);
    EXPECT_EQ(owner.answers.size(), 1u);
}

TEST_F(ItemViewTest, TheOwnerRemovesItOnTheAnswer) {
    ItemObject* it = sword();
    ItemView* p = open(it, ItemView::kEquip);
    // The owner removes the popup from inside the popup's own answer, so the button's callback
    // must get through the removal of its popup. The test does not use `p` again until it opens a
    // new one.
    owner.then = [this](int code, int) {
        if (code == 100) root->removeChildByTag(ItemPopup::kPopupTag);
    };
    // Cleared so that the message found below can only come from this removal.
    eng::logger().clear();
    wait(0.5);
    tap(p->actionButton);
    wait(0.1);
    EXPECT_EQ(root->childByTag(ItemPopup::kPopupTag), nullptr);
    EXPECT_TRUE(eng::logger().contains("REMOVE ITEM VIEW INFO GAME"));

    p = open(it, 0);
    // Closing is asked for while the popup is still moving in; the answer 0 must arrive all the
    // same.
    p->menuCloseCallback(nullptr);  // the forge closes it itself
    wait(0.5);
    EXPECT_EQ(root->childByTag(ItemPopup::kPopupTag), nullptr);
    EXPECT_EQ(owner.answers, (Answers{{100, 2}, {100, 0}}));
}

TEST_F(ItemViewTest, AnItemMissingFromTheCatalogueCanOnlyBeClosed) {
    ItemObject* it = ownItem(500, 501, 0);
    ItemView* p = open(it, ItemView::kEquip);
    // Without a catalogue entry there is nothing to list, so `list` is null and must be tested
    // before use. Closing still works, so the player is not stuck with the popup.
    EXPECT_EQ(p->list, nullptr);
    EXPECT_FALSE(p->sellButton->enabled());
    EXPECT_FALSE(p->actionButton->enabled());
    p->menuCloseCallback(nullptr);
    wait(0.5);
    EXPECT_EQ(owner.answers, (Answers{{100, 0}}));
}

TEST_F(ItemViewTest, CatalogueEntryShowsItsOwnStatsAndTheBuyPrice) {
    ItemObjectOpen& e = itemEntry(kSword);
    e.lc = 40;
    e.upc1 = 7;
    e.upc5 = 2;
    // Both prices are set: priceom wins and is shown with the mvmoney.png icon. The gem further
    // down has just priceog and shows that with mvgold.png.
    e.priceom = 5;
    e.priceog = 300;
    ItemOpenView* p = openEntry(e);
    EXPECT_EQ(textOf(p->panel, ItemPopup::kLineTag), "t6: 40");
    EXPECT_EQ(rows(p), (std::vector<int>{9, 10, 14, 18}));
    // The stats of a catalogue entry are orange, where those of an owned item are green or grey.
    EXPECT_EQ(labels(row(p, 10))[1]->color(), paneltext::kOrange);
    EXPECT_EQ(texts(row(p, 18)), "t49 | 5");
    EXPECT_EQ(frames(row(p, 18)), (std::vector<std::string>{"mvmoney.png"}));
    // This list takes touches, so the tap on row 14 below reaches the owner as code 3 with the row
    // number.
    EXPECT_FALSE(p->list->touchLocked);
    EXPECT_EQ(caption(p->buyButton), "t18");
    EXPECT_EQ(p->buyButton->position(), eng::Vec2(208, 45));
    wait(0.5);
    tap(p->buyButton);
    tap(row(p, 14));
    EXPECT_EQ(owner.answers, (Answers{{100, 1}, {3, 14}}));

    ItemObjectOpen& gem = itemEntry(kGem);
    gem.priceog = 300;
    gem.lc = 9;
    p->removeFromParent();
    p = openEntry(gem);
    // A catalogue entry has no count, so goods show their lc here, unlike an owned stack.
    EXPECT_EQ(textOf(p->panel, ItemPopup::kLineTag), "t6: 9");
    EXPECT_EQ(rows(p), (std::vector<int>{9, 10, 11}));
    EXPECT_EQ(texts(row(p, 11)), "t49 | 300");
    EXPECT_EQ(frames(row(p, 11)), (std::vector<std::string>{"mvgold.png"}));
    EXPECT_TRUE(p->list->touchLocked);
}

}  // namespace
