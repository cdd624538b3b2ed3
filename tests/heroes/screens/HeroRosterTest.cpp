/*
 * Runs the hero roster with its real panels and popups inside a game control, and checks what a
 * player's choice does to the heroes, the items, the character's data and the saves. Most input
 * enters through `actionDelegate`, the entry that list, bag and panels report to, or through
 * `activate` on a button; later tests tap real screen positions. A popup or message box disables
 * the roster until it is closed, so the tests close it before the next step. Rolls are queued in
 * `random` before the action that draws them.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Armature.h"
#include "frame/widgets/ListApp.h"
#include "frame/widgets/OpenDialog.h"
#include "frame/widgets/RuneClass.h"
#include "heroes/panels/HeroBag.h"
#include "heroes/panels/HeroInfo.h"
#include "heroes/panels/HeroSkill.h"
#include "heroes/panels/HeroUpgrade.h"
#include "heroes/popups/ItemView.h"
#include "heroes/screens/HeroScreensFixture.h"
#include "heroes/screens/herolist.h"

namespace {

class HeroRosterTest : public HeroScreensTest {
protected:
    // A failed check here does not end the test, so callers still assert that the pointer is set
    // before they use it.
    herolist* openRoster() {
        herolist* r = open<herolist>(models::kHeroList);
        EXPECT_TRUE(r);
        return r;
    }
    // Null unless the bag is the open panel, so this also tells whether the bag is showing.
    HeroBag* bag(herolist* r) const { return dynamic_cast<HeroBag*>(r->panel()); }
    // Null when no item popup is open, which the tests use to show that one was closed or never
    // came up.
    ItemView* popup(herolist* r) const { return dynamic_cast<ItemView*>(r->childByTag(herolist::kItemPopupTag)); }
    // Opens the popup of a bag cell's item and presses its action button.
    void bagAction(herolist* r, ItemObject* it) {
        // The delegate gets the item's itid, as from a touch on its cell. A failed ASSERT leaves
        // just this helper and not the calling test, so callers check the result themselves.
        r->actionDelegate(herolist::kItemCode, it->itid);
        ItemView* view = popup(r);
        ASSERT_TRUE(view);
        ASSERT_TRUE(view->actionButton->enabled());
        view->actionButton->activate();
    }
    // Goes through a worn piece's popup: it takes the piece off, or sells it when `sell` is true.
    // The slot must hold a piece, since an empty slot is disabled and opens no popup.
    void slotAction(herolist* r, int slot, bool sell = false) {
        r->slot(slot)->activate();
        ItemView* view = popup(r);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->mode, ItemView::kUnequip);
        (sell ? view->sellButton : view->actionButton)->activate();
    }
    static std::string labelText(herolist* r, int tag) {
        auto* l = dynamic_cast<eng::Label*>(r->childByTag(tag));
        return l ? l->text() : "<none>";
    }
    // A bag cell keeps the itid of its item in value2, and 0 when it is empty.
    static int shownItid(HeroBag* b, int cell) { return b->cell(cell)->value2; }
    // Calls the callbacks directly, which also reaches the tab that is already open and whose
    // button is therefore disabled.
    static void tab(herolist* r, int k) {
        if (k == 1) r->menuTab1Callback(nullptr);
        if (k == 2) r->menuTab2Callback(nullptr);
        if (k == 3) r->menuTab3Callback(nullptr);
    }
    // The delegate and the tables of cases name heroes by hoid; this gives the object behind it,
    // or null.
    HeroObject* heroBy(int hoid) const {
        for (HeroObject* h : player().ownedHeroes)
            if (h->hoid == hoid) return h;
        return nullptr;
    }
};

TEST_F(HeroRosterTest, OpeningSelectsTheMainHeroShowsItsSlotsAndTheStatsPanel) {
    herolist* r = openRoster();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->currentHero(), main);
    EXPECT_EQ(clicks() - clicks0, 1);  // the first selection comes through the list
    EXPECT_EQ(r->currentTab(), herolist::kStatsTab);
    EXPECT_TRUE(dynamic_cast<HeroInfo*>(r->panel()));

    auto* portrait = dynamic_cast<eng::Armature*>(r->childByTag(herolist::kPortraitTag));
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->name(), "role_046");
    EXPECT_EQ(portrait->movementName(), "attack1");
    EXPECT_EQ(labelText(r, herolist::kLevelTag), "Lv.3");
    EXPECT_EQ(labelText(r, herolist::kPowerTag), "text 6: 300");
    auto* name = dynamic_cast<eng::Label*>(r->childByTag(herolist::kNameTag));
    EXPECT_EQ(name->color(), (eng::Rgb{132, 255, 0}));  // catalogue 10 has three stars
    auto* bar = dynamic_cast<RuneClass*>(r->childByTag(herolist::kExpBarTag));
    // The bar runs up to the experience needed at level 3, and the hero stands at 100 of it.
    EXPECT_EQ(bar->max, control->getExp(3));
    EXPECT_EQ(bar->value, 100);

    // Slots 1 and 6 carry the worn pieces; the others show their type and cannot be tapped.
    struct Case {
        int slot;
        eng::Vec2 at;
        std::string icon, plus;
        bool enabled, glow;
    } cases[] = {
        {1, {280, 340}, "itemicon12.png", "+2", true, false},  {2, {340, 340}, "itemtype2.png", "", false, false},
        {3, {280, 270}, "itemtype3.png", "", false, false},     {4, {340, 270}, "itemtype4.png", "", false, false},
        {5, {280, 200}, "itemtype5.png", "", false, false},     {6, {340, 200}, "itemicon39.png", "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        ControlObject* s = r->slot(c.slot);
        EXPECT_EQ(s->position(), c.at);
        EXPECT_EQ(s->icon->frameName(), c.icon);
        EXPECT_EQ(s->label->text(), c.plus);
        // Enabled follows whether a piece is worn: slots 1 and 6 can be tapped and the four empty
        // ones cannot.
        EXPECT_EQ(s->enabled(), c.enabled);
        auto* glow = dynamic_cast<eng::Armature*>(s->childByTag(herolist::kStarGlowTag));
        EXPECT_EQ(glow != nullptr, c.glow);
        if (glow) {
            EXPECT_EQ(glow->name(), "ronglian2");  // star 4
        }
    }

    // Team members carry the badge in their list cells.
    ListApp* list = r->heroList();
    ASSERT_EQ(list->items.count(), 5);
    std::vector<bool> badges;
    for (AppObject* cell : list->items) badges.push_back(cell->childByTag(herolist::kBadgeTag) != nullptr);
    // The first and the third hero are the team; later cases rely on 1001 and 1003 being its
    // members.
    EXPECT_EQ(badges, (std::vector<bool>{true, false, true, false, false}));
}

TEST_F(HeroRosterTest, SelectingAnotherHeroRedrawsTheLeftSideAndTheOpenPanel) {
    herolist* r = openRoster();
    ASSERT_TRUE(r);
    wait(2);  // the first selection's effect has ended
    r->actionDelegate(herolist::kListCode, scout->hoid);
    EXPECT_EQ(r->currentHero(), scout);
    EXPECT_EQ(r->panel()->hero, scout);
    EXPECT_EQ(labelText(r, herolist::kLevelTag), "Lv.1");
    for (int s = 1; s <= 6; ++s) EXPECT_FALSE(r->slot(s)->enabled()) << s;
    int effects = 0;
    for (const auto& c : r->children())
        if (auto* a = dynamic_cast<eng::Armature*>(c.get()); a && a->name() == "ui_dachenggong") ++effects;
    // Exactly one effect is expected for the new selection, which holds because the wait above let
    // the first one run out.
    EXPECT_EQ(effects, 1);

    // The hero already shown: only the click.
    const int before = clicks();
    eng::Node* portrait = r->childByTag(herolist::kPortraitTag);
    r->actionDelegate(herolist::kListCode, scout->hoid);
    EXPECT_EQ(clicks(), before + 1);
    // The same portrait node is still there, so selecting the shown hero rebuilds nothing.
    EXPECT_EQ(r->childByTag(herolist::kPortraitTag), portrait);
}

TEST_F(HeroRosterTest, TabsRebuildTheirPanelsAndTheBagIsKeptWhileOpen) {
    herolist* r = openRoster();
    ASSERT_TRUE(r);
    // Tab 3 comes twice in a row to cover opening a tab that is already open.
    struct Case {
        int tab;
        const char* panel;
    } cases[] = {{1, "HeroInfo"}, {2, "HeroSkill"}, {3, "HeroUpgrade"}, {3, "HeroUpgrade"}, {1, "HeroInfo"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        // The pointer keeps the old panel alive after the roster drops it. Its parent can then
        // still be read, and its address cannot be reused by the new panel, which would spoil the
        // comparison.
        eng::Ptr<HeroPanel> before(r->panel());
        tab(r, c.tab);
        EXPECT_NE(r->panel(), before.get());  // rebuilt even when it was open
        EXPECT_FALSE(before->parent());
        EXPECT_EQ(r->panel()->className(), c.panel);
        EXPECT_EQ(r->panel()->hero, main);
        EXPECT_EQ(r->panel()->position(), (eng::Vec2{580, 240}));
        for (int k = 1; k <= 3; ++k) {
            // The button of the open tab is off and the others are on, both in the tab row and at
            // the side.
            EXPECT_EQ(r->tabItem(k)->enabled(), k != c.tab) << k;
            EXPECT_EQ(r->sideItem(k)->enabled(), k != c.tab) << k;
        }
    }
    r->bagItem()->activate();
    HeroPanel* theBag = r->panel();
    ASSERT_TRUE(bag(r));
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(r->tabItem(k)->enabled());
    r->bagItem()->activate();
    // The bag differs from the other tabs: choosing it again keeps the same panel instead of
    // building a new one.
    EXPECT_EQ(r->panel(), theBag);
    EXPECT_EQ(r->currentTab(), herolist::kBagTab);
    EXPECT_EQ(shownItid(bag(r), 2), blade->itid);

    // While disabled no tab opens anything.
    r->setEnable(false);
    // The callback is called directly, so the roster itself has to refuse and not just a disabled
    // button.
    r->menuTab2Callback(nullptr);
    EXPECT_EQ(r->panel(), theBag);
}

TEST_F(HeroRosterTest, EquippingOverAWornPieceSwapsItIntoTheCellTheNewOneLeaves) {
    fillBag(6);  // cells 3 and 4 stay free: the old piece takes the lower of 3 and blade's cell 2
    herolist* r = openRoster();
    ASSERT_TRUE(r);
    r->bagItem()->activate();
    // The values before the swap serve as the base, because the sword's share is already contained
    // in them.
    const int upc1 = main->upc1, upc3 = main->upc3, upc4 = main->upc4;

    bagAction(r, blade);
    EXPECT_FALSE(popup(r));
    EXPECT_TRUE(r->enabled);
    EXPECT_EQ(blade->hoid, main->hoid);
    EXPECT_EQ(blade->indexbag, -1);
    EXPECT_EQ(sword->hoid, 0);
    // The blade leaves its cell before a place is sought for the sword, so cell 2 is free and is
    // taken before 3.
    EXPECT_EQ(sword->indexbag, 2);
    // The old piece's share goes off and the new one's comes on: 100 - 18 + 30 = 112.
    EXPECT_EQ(main->upc1, upc1 - 18 + 30);
    EXPECT_EQ(main->upc2, 0);  // a stat the hero lacks stays 0
    EXPECT_EQ(main->upc3, upc3 - 50 + 80);
    EXPECT_EQ(main->upc4, upc4);
    EXPECT_EQ(main->lc, 300 - 40 + 60);
    // The character's total moves by the same 20 as the hero's power, from 1000 to 1020.
    EXPECT_EQ(data().lc, 1000 - 40 + 60);  // the main hero is in the team
    EXPECT_EQ(labelText(r, herolist::kPowerTag), "text 6: 320");
    EXPECT_EQ(r->slot(1)->icon->frameName(), "itemicon13.png");
    EXPECT_EQ(r->slot(1)->label->text(), "");
    EXPECT_EQ(shownItid(bag(r), 2), sword->itid);
    EXPECT_TRUE(questDone(2));

    // Putting the sword back on with a full bag: the blade takes the sword's cell.
    closeMessages();
    fillBag(0);
    bagAction(r, sword);
    EXPECT_EQ(sword->hoid, main->hoid);
    // A swap needs no free cell beforehand: the sword's own cell 2 opens up when it is put on.
    EXPECT_EQ(blade->indexbag, 2);
    EXPECT_EQ(shownItid(bag(r), 2), blade->itid);
    EXPECT_EQ(r->slot(1)->label->text(), "+2");
}

TEST_F(HeroRosterTest, TakingOffNeedsAFreeCellAndOnlyActsOnAWornPiece) {
    herolist* r = openRoster();
    ASSERT_TRUE(r);
    fillBag(0);
    slotAction(r, 1);
    // With no free cell the piece has to stay where it is, so slot, hoid, indexbag and power are
    // all unchanged.
    EXPECT_TRUE(dialogShows("text 66"));
    EXPECT_EQ(sword->hoid, main->hoid);
    EXPECT_EQ(sword->indexbag, -1);
    EXPECT_TRUE(r->slot(1)->enabled());
    EXPECT_EQ(main->lc, 300);

    control->closeDialog();
    EXPECT_TRUE(r->enabled);
    // Frees exactly cell 3, which is therefore the cell where the charm must turn up.
    player().ownedItems.remove(inCell(3));
    r->bagItem()->activate();
    slotAction(r, 6);
    EXPECT_EQ(charm->hoid, 0);
    EXPECT_EQ(charm->indexbag, 3);
    EXPECT_EQ(shownItid(bag(r), 3), charm->itid);
    EXPECT_FALSE(r->slot(6)->enabled());
    EXPECT_EQ(r->slot(6)->icon->frameName(), "itemtype6.png");
    // The glow belongs to the worn piece and has to go with it, or an empty slot would keep
    // shining.
    EXPECT_FALSE(r->slot(6)->childByTag(herolist::kStarGlowTag));
    EXPECT_EQ(main->upc4, 20 - 3);
    // The charm carried 10 power and 3 of upc4, and both leave the hero with it.
    EXPECT_EQ(main->lc, 290);
}

TEST_F(HeroRosterTest, SellingAStackSellsOnePieceAndSellingAWornPieceTakesItOff) {
    herolist* r = openRoster();
    ASSERT_TRUE(r);
    r->bagItem()->activate();
    // Gold before the first sale; the sums below are built up from it.
    const int gold = data().gold;
    const int potionPrice = entry(101).price;

    r->actionDelegate(herolist::kItemCode, potions->itid);
    EXPECT_EQ(popup(r)->mode, 0);  // goods have no action
    popup(r)->sellButton->activate();
    // One sale takes one piece: the stack goes from 3 to 2 and keeps its cell.
    EXPECT_EQ(potions->count, 2);
    EXPECT_EQ(shownItid(bag(r), 1), potions->itid);
    EXPECT_EQ(data().gold, gold + potionPrice);
    EXPECT_TRUE(questDone(6));
    closeMessages();
    r->actionDelegate(herolist::kItemCode, potions->itid);
    popup(r)->sellButton->activate();
    EXPECT_EQ(potions->count, 1);
    r->actionDelegate(herolist::kItemCode, potions->itid);
    popup(r)->sellButton->activate();
    EXPECT_FALSE(owned(potions));  // the last piece took the item with it
    EXPECT_EQ(shownItid(bag(r), 1), 0);

    closeMessages();
    slotAction(r, 1, true);
    EXPECT_FALSE(owned(sword));
    // Three potions and the sword, whose price is 16.
    EXPECT_EQ(data().gold, gold + 3 * potionPrice + entry(12).price);
    EXPECT_EQ(entry(12).price, 2 * 2 + 12);
    EXPECT_FALSE(r->slot(1)->enabled());
    // Selling a worn piece first takes its share off the hero: upc1 falls from 100 to 82 and the
    // power from 300 to 260, and the character's total falls by the same 40.
    EXPECT_EQ(main->upc1, 100 - 18);
    EXPECT_EQ(main->lc, 260);
    EXPECT_EQ(data().lc, 960);

    // An unworn piece in the bag leaves its cell.
    r->actionDelegate(herolist::kItemCode, boots->itid);
    popup(r)->sellButton->activate();
    EXPECT_FALSE(owned(boots));
    EXPECT_EQ(shownItid(bag(r), 0), 0);
    // The boots were not worn, so their sale leaves the power alone.
    EXPECT_EQ(main->lc, 260);
    // Each of the five sales is saved whole at once.
    EXPECT_EQ(saveSets, RecordingSaves::Sets(5, RecordingSaves::whole()));
}

TEST_F(HeroRosterTest, PanelImprovementsAddFiveToThePowerAndCompleteTheirQuests) {
    struct Case {
        const char* what;
        int hoid;
        int tab, code, quest;
        int gold;  // the character's gold, for the skill's price
        // The power gained by the hero and by the character. The two differ for a hero outside the
        // team, which does not count towards the character's total.
        int heroGain, characterGain;
    } cases[] = {
        {"skill, team member", 1001, 2, 30, 7, 50000, 5, 5},
        {"skill the balance no longer covers", 1001, 2, 30, -1, 0, 0, 0},
        {"point, not in the team", 1002, 1, 31, 8, 50000, 5, 0},
        {"upgrade, team member", 1003, 3, 32, 9, 50000, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The quests are reset so that a quest found done must come from this case.
        for (QuestObject* q : player().quests) q->isok = false;
        data().gold = c.gold;
        data().money = 0;
        herolist* r = openRoster();
        ASSERT_TRUE(r);
        HeroObject* h = heroBy(c.hoid);
        r->actionDelegate(herolist::kListCode, h->hoid);
        tab(r, c.tab);
        const int heroLc = h->lc, characterLc = data().lc, skill = h->skc1;
        // Stands for the panel's own report. For codes 31 and 32 the panel has spent the point or
        // the soul before it reports, so none is spent here; for code 30 it is the roster that
        // pays and raises the skill.
        r->actionDelegate(c.code, 1);
        EXPECT_EQ(h->lc, heroLc + c.heroGain);
        EXPECT_EQ(data().lc, characterLc + c.characterGain);
        EXPECT_EQ(labelText(r, herolist::kPowerTag), "text 6: " + std::to_string(h->lc));
        if (c.code == 30) {
            // Without gold or money the level stays, and neither the power bonus nor the quest is
            // granted.
            EXPECT_EQ(h->skc1, skill + (c.heroGain ? 1 : 0));
        }
        for (int q : {7, 8, 9}) EXPECT_EQ(questDone(q), q == c.quest) << q;
        closeMessages();
        // The roster is removed so that the next case opens a new one on the data as it stands
        // then.
        control->removeModel(models::kHeroList);
    }
}

TEST_F(HeroRosterTest, TheSoulCellLeadsToTheShopsSoulTab) {
    herolist* r = openRoster();
    ASSERT_TRUE(r);
    r->menuTab3Callback(nullptr);
    auto* upgrade = dynamic_cast<HeroUpgrade*>(r->panel());
    ASSERT_TRUE(upgrade);
    upgrade->soulCell()->activate();
    // The soul cell's answer is 200 with 9; the roster hands the 9 on to the shop as its argument
    // and closes itself.
    ASSERT_TRUE(probe(models::kShop));
    EXPECT_EQ(probe(models::kShop)->argument, 9);
    EXPECT_FALSE(control->childByTag(models::kHeroList));
}

TEST_F(HeroRosterTest, DismissalIsRefusedInOrderWithItsMessage) {
    struct Case {
        const char* what;
        // The steps run after SetUp and reach the fixture through `this`, so they see the objects
        // of the new set-up and not those of an earlier case.
        std::function<void()> arrange;
        int hoid;
        std::string text;
    } cases[] = {
        {"not an ordinary hero", [] {}, 1001, "text 82"},
        {"wears an item", [this] { boots->hoid = scout->hoid; }, 1002, "text 79"},
        {"full bag", [this] { fillBag(0); }, 1002, "text 79"},
        {"in the team", [] {}, 1003, "text 80"},
        {"four heroes", [this] { player().ownedHeroes.remove(extra); }, 1002, "text 81"},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!first) {
            // The case before has changed the player's data, so the fixture is built anew. The
            // first case skips this because the test framework has already called SetUp.
            TearDown();
            SetUp();
        }
        first = false;
        c.arrange();
        herolist* r = openRoster();
        ASSERT_TRUE(r);
        r->actionDelegate(herolist::kListCode, c.hoid);
        const int heroes = player().ownedHeroes.count();
        r->dismissItem()->activate();
        EXPECT_TRUE(dialogShows(c.text));
        // A refusal comes instead of the confirm popup and not after it.
        EXPECT_FALSE(r->childByTag(herolist::kConfirmTag));
        EXPECT_EQ(player().ownedHeroes.count(), heroes);
        control->closeDialog();
        EXPECT_TRUE(r->enabled);
    }
}

TEST_F(HeroRosterTest, DismissingTurnsTheHeroIntoSoulsAndSelectsTheFirstHero) {
    // A sixth hero, so that two dismissals are possible before four are left.
    hero(4, 1006, 0);
    // A catalogue name of the longest kind reaches the message whole.
    Catalogue::item(player(), 63)->name = "Soul of the " + std::string(80, 'x') + " Dragon";
    herolist* r = openRoster();
    ASSERT_TRUE(r);
    r->bagItem()->activate();
    struct Case {
        int hoid;
        float roll;
        int soulId, count;
        std::string line;
    } cases[] = {
        // Hero 3's souls are owned (4 of them): the stack grows.
        {1002, 0.55f, 63, 6, "+2 " + entry(63).name},
        // Hero 1 has none: a new stack in the first free cell.
        {1004, 0.9f, 61, 3, "+3 " + entry(61).name},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hoid);
        const int hoid = c.hoid;
        r->actionDelegate(herolist::kListCode, hoid);
        r->dismissItem()->activate();
        auto* confirm = dynamic_cast<OpenDialog*>(r->childByTag(herolist::kConfirmTag));
        ASSERT_TRUE(confirm);
        EXPECT_FALSE(r->enabled);
        // The popup carries the hoid of the hero to be dismissed.
        EXPECT_EQ(confirm->okValue, hoid);
        // Queued after the popup has opened, since the roll is drawn once the player confirms.
        random->push(c.roll);
        confirm->menuOkCallback(nullptr);

        EXPECT_FALSE(r->childByTag(herolist::kConfirmTag));
        EXPECT_TRUE(dialogShows("text 78"));
        EXPECT_TRUE(dialogShows(c.line));
        EXPECT_FALSE(r->enabled);  // the message box stands
        ItemObject* soul = nullptr;
        for (ItemObject* it : player().ownedItems)
            if (it->id == c.soulId) soul = it;
        ASSERT_TRUE(soul);
        EXPECT_EQ(soul->count, c.count);
        // The open bag has to show the souls at once, in the cell the stack itself names.
        EXPECT_EQ(bag(r)->cell(soul->indexbag)->value2, soul->itid);
        for (HeroObject* o : player().ownedHeroes) EXPECT_NE(o->hoid, hoid);
        for (AppObject* cell : r->heroList()->items) EXPECT_NE(cell->value, hoid);
        // The dismissed hero was the selected one, so the selection must move to a hero that still
        // exists.
        EXPECT_EQ(r->currentHero(), main);
        control->closeDialog();
        EXPECT_TRUE(r->enabled);
    }
    // The new stack took the first free cell, which is 3 in this fixture.
    EXPECT_EQ(inCell(3)->id, 61);
    EXPECT_EQ(r->heroList()->items.count(), 4);

    // Four heroes are left: the next one is refused.
    r->actionDelegate(herolist::kListCode, extra->hoid);
    r->dismissItem()->activate();
    EXPECT_TRUE(dialogShows("text 81"));
}

TEST_F(HeroRosterTest, ClosingTheConfirmPopupDismissesNothing) {
    herolist* r = openRoster();
    ASSERT_TRUE(r);
    r->actionDelegate(herolist::kListCode, extra->hoid);
    r->dismissItem()->activate();
    auto* confirm = dynamic_cast<OpenDialog*>(r->childByTag(herolist::kConfirmTag));
    ASSERT_TRUE(confirm);
    confirm->menuCloseCallback(nullptr);
    // The popup closes with an animation; after a second it is gone and the roster is enabled
    // again.
    wait(1);
    EXPECT_FALSE(r->childByTag(herolist::kConfirmTag));
    EXPECT_TRUE(r->enabled);
    EXPECT_EQ(player().ownedHeroes.count(), 5);
    // The selection stays on the hero whose dismissal was called off.
    EXPECT_EQ(r->currentHero(), extra);
    EXPECT_FALSE(control->childByTag(GameControl::kDialogTag));
}

TEST_F(HeroRosterTest, TapsReachTheListTheSlotsAndTheTabs) {
    herolist* r = openRoster();
    ASSERT_TRUE(r);
    // Lets the opening mask fade first, because the taps below go through the stage and not
    // straight to the callbacks.
    wait(1);
    eng::Stage::get().tapNode(r->heroList()->items.atInt(1));
    EXPECT_EQ(r->currentHero(), scout);
    eng::Stage::get().tapNode(r->heroList()->items.atInt(0));
    EXPECT_EQ(r->currentHero(), main);
    eng::Stage::get().tapNode(r->tabItem(2));
    EXPECT_EQ(r->currentTab(), herolist::kSkillsTab);
    eng::Stage::get().tapNode(r->sideItem(3));
    EXPECT_EQ(r->currentTab(), herolist::kUpgradeTab);
    eng::Stage::get().tapNode(r->slot(2));  // empty: nothing
    EXPECT_FALSE(popup(r));
    eng::Stage::get().tapNode(r->slot(1));
    ASSERT_TRUE(popup(r));
    EXPECT_EQ(popup(r)->item, sword);
    // The open popup disables the roster beneath it.
    EXPECT_FALSE(r->enabled);
}

// A hero whose hoid is 0 wears nothing: items that are not worn also carry 0.
TEST_F(HeroRosterTest, AHeroWithoutAnInstanceIdWearsNothingAndPutsNothingOn) {
    scout->hoid = 0;
    herolist* r = openRoster();
    ASSERT_TRUE(r);
    // The list reports this hero as 0 too, and it must still be selectable.
    r->actionDelegate(herolist::kListCode, 0);
    ASSERT_EQ(r->currentHero(), scout);
    for (int s = 1; s <= 6; ++s) EXPECT_FALSE(r->slot(s)->enabled()) << s;
    // Comparing hoids alone would match the items in the bag, whose hoid is also 0.
    EXPECT_FALSE(r->wearsItems(*scout));

    // Putting a piece on it is refused: the piece stays in its cell, not lost
    // between the hero and the bag.
    r->bagItem()->activate();
    const int cell = blade->indexbag;
    const int upc1 = scout->upc1;
    bagAction(r, blade);
    EXPECT_LT(blade->hoid, 1);
    // The refusal leaves the piece exactly where it was, so neither its cell nor the hero's stats
    // change.
    EXPECT_EQ(blade->indexbag, cell);
    EXPECT_EQ(shownItid(bag(r), cell), blade->itid);
    EXPECT_EQ(scout->upc1, upc1);
}

// Selling the last piece of a stack that sits in quick-slots empties those
// slots: a later item given the same itid must not turn up in the bar.
TEST_F(HeroRosterTest, SellingTheLastPieceOfASlottedStackEmptiesItsQuickSlots) {
    // The sword's slot is the control: it must keep its itid while the potions' slots are emptied.
    data().it1 = sword->itid;
    data().it2 = potions->itid;
    data().it4 = potions->itid;
    herolist* r = openRoster();
    ASSERT_TRUE(r);
    r->bagItem()->activate();
    // The loop counts a number of its own, since the stack is gone after the last sale and its
    // count must not be read again.
    for (int left = potions->count; left > 0; --left) {
        // While pieces are left, the quick slot must keep the stack.
        EXPECT_EQ(data().it2, potions->itid) << "still " << left;
        r->actionDelegate(herolist::kItemCode, potions->itid);
        popup(r)->sellButton->activate();
        closeMessages();
    }
    EXPECT_EQ(data().it1, sword->itid);
    EXPECT_EQ(data().it2, 0);
    EXPECT_EQ(data().it3, 0);
    EXPECT_EQ(data().it4, 0);
}

TEST_F(HeroRosterTest, TheBackKeyClosesToTheCityOnlyOnceTheMaskHasFadedAndWhileEnabled) {
    herolist* r = openRoster();
    ASSERT_TRUE(r);
    back();
    EXPECT_TRUE(control->childByTag(models::kHeroList));  // the mask still stands
    // Long enough for the mask to fade, so that the next refusal is due to the disabled roster and
    // not to the mask.
    wait(0.6);
    r->setEnable(false);
    back();
    EXPECT_TRUE(control->childByTag(models::kHeroList));
    r->setEnable(true);
    const int before = clicks();
    back();
    EXPECT_FALSE(control->childByTag(models::kHeroList));
    EXPECT_TRUE(probe(models::kCity));
    // The click is heard for the press that closes the roster, and just once.
    EXPECT_EQ(clicks(), before + 1);
}

TEST_F(HeroRosterTest, TheMessageBoxDisablesTheWholeRosterUntilItCloses) {
    herolist* r = openRoster();
    ASSERT_TRUE(r);
    r->bagItem()->activate();
    control->openDialog(1, "line", "");
    // Opening the box reaches from the roster down to the list, the keypad and the menu of the
    // open panel.
    EXPECT_FALSE(r->enabled);
    EXPECT_FALSE(r->keypadEnabled());
    EXPECT_FALSE(r->heroList()->enabled);
    EXPECT_FALSE(dynamic_cast<eng::Menu*>(bag(r)->childByTag(HeroBag::kCellMenuTag))->enabled());
    // Both buttons are pressed although the roster is disabled; neither may open a popup.
    r->bagItem()->activate();
    r->slot(1)->activate();
    EXPECT_FALSE(popup(r));
    control->closeDialog();
    EXPECT_TRUE(r->enabled);
    EXPECT_TRUE(dynamic_cast<eng::Menu*>(bag(r)->childByTag(HeroBag::kCellMenuTag))->enabled());
}

}  // namespace

namespace {

// The panel lies at (580, 240) with its centre as anchor: its children's
// places are offsets from (370, 64) on the screen.
constexpr eng::Vec2 kPanelOrigin{370, 64};
// Turns a place inside the panel into a screen position: (85, 35) becomes (455, 99).
eng::Vec2 onPanel(float x, float y) { return {kPanelOrigin.x + x, kPanelOrigin.y + y}; }

// The real buttons, tapped where the player sees them; the power bonus and the
// quest come only with what the button spent.
TEST_F(HeroRosterTest, TheStatButtonSpendsAPointAndRaisesTheStatWithTheBonus) {
    herolist* r = openRoster();
    ASSERT_TRUE(r);
    wait(1);
    auto* info = dynamic_cast<HeroInfo*>(r->panel());
    ASSERT_TRUE(info);
    random->push(0.5f);
    // A tap by screen position also proves that nothing lies over the button.
    eng::Stage::get().tap(onPanel(85, 35));  // the first potential button, attack
    EXPECT_EQ(main->km1, 1) << "one point spent";
    EXPECT_EQ(info->buttons.atInt(0)->value3, 1);
    EXPECT_EQ(main->upc1, 101);
    EXPECT_EQ(main->upc3, 1003);  // int(1000 + 2 + 2 x 0.5)
    // The bonus of 5 goes to the hero and, as the main hero is in the team, to the character's
    // total as well.
    EXPECT_EQ(main->lc, 305);
    EXPECT_EQ(data().lc, 1005);
    EXPECT_TRUE(questDone(8));

    // Level 3 has three points: the last one switches every button off.
    random->push({0.0f, 0.0f});
    // The buttons stand 91 apart, so these are the second and the fourth; they spend the remaining
    // two points.
    eng::Stage::get().tap(onPanel(85 + 91, 35));
    eng::Stage::get().tap(onPanel(85 + 91 * 3, 35));
    EXPECT_EQ(main->km2 + main->km4, 2);
    for (ControlObject* b : info->buttons) EXPECT_FALSE(b->enabled());
    const int lc = main->lc;
    eng::Stage::get().tap(onPanel(85, 35));
    // Neither the point counter nor the power moves once the points are gone.
    EXPECT_EQ(main->km1, 1);
    EXPECT_EQ(main->lc, lc) << "no bonus without a point";
}

// The save of the power bonus is what a kill right after the tap leaves: the
// hero file holds the spent point with the power it paid for.
TEST_F(HeroRosterTest, TheSavedHeroHoldsTheSpentPointWithItsBonus) {
    // Replaces the recording saves with real files, because this test reads back what was written.
    // It must come before the tap that saves.
    control->setSaveFiles(std::make_unique<SaveFiles>());
    herolist* r = openRoster();
    ASSERT_TRUE(r);
    wait(1);
    random->push(0.5f);
    eng::Stage::get().tap(onPanel(85, 35));  // the first potential button, attack
    ASSERT_EQ(main->km1, 1);
    const pugi::xml_document heroes = parse(SaveFiles::heroFile(data().id));
    const pugi::xml_node row = heroes.child("at").find_child_by_attribute("a", "hoid", "1001");
    // Missing attributes would simply read as 0, so the row itself is asserted first.
    ASSERT_TRUE(row);
    EXPECT_EQ(row.attribute("km1").as_int(), 1) << "the point is saved spent";
    EXPECT_EQ(row.attribute("upc3").as_int(), 1003);
    // 305 in the file means that the save was made after the bonus had been added to 300.
    EXPECT_EQ(row.attribute("lc").as_int(), 305) << "with the bonus it paid for";
}

TEST_F(HeroRosterTest, TheUpgradeButtonSpendsASoulAndGrantsThePlusOneWithTheBonus) {
    herolist* r = openRoster();
    ASSERT_TRUE(r);
    wait(1);
    r->actionDelegate(herolist::kListCode, scout->hoid);  // four souls of hero 3 are owned
    r->menuTab3Callback(nullptr);
    ASSERT_TRUE(dynamic_cast<HeroUpgrade*>(r->panel()));
    // Draws of 0 give the low end of the gains: 100 + 3 and 1000 + 10.
    random->push({0.0f, 0.0f, 0.0f});
    // On the screen this is (705, 114).
    eng::Stage::get().tap(onPanel(335, 50));  // the upgrade button
    EXPECT_EQ(souls->count, 3);
    EXPECT_EQ(scout->addition, 1);
    EXPECT_EQ(scout->upc1, 103);
    EXPECT_EQ(scout->upc3, 1010);
    EXPECT_EQ(scout->lc, 105);
    EXPECT_EQ(data().lc, 1000) << "the scout is not in the team";
    EXPECT_TRUE(questDone(9));

    // A hero without souls: the button is off and a tap grants nothing.
    for (QuestObject* q : player().quests) q->isok = false;
    r->actionDelegate(herolist::kListCode, spare->hoid);
    // Fetched anew after the selection, so the check does not depend on the panel of the hero
    // before.
    auto* upgrade = dynamic_cast<HeroUpgrade*>(r->panel());
    ASSERT_TRUE(upgrade);
    EXPECT_FALSE(upgrade->upgradeButton->enabled());
    eng::Stage::get().tap(onPanel(335, 50));
    EXPECT_EQ(spare->addition, 0);
    EXPECT_EQ(spare->lc, 100);
    EXPECT_FALSE(questDone(9));
}

// r = int(roll x 30): 1 soul up to 14, 2 up to 24, 3 from 25.
TEST_F(HeroRosterTest, TheDismissalRollAtItsBoundaries) {
    struct Case {
        float roll;
        int heroId, souls;
    } cases[] = {{0.49999f, 4, 1}, {0.5f, 6, 2}, {0.83333f, 7, 2}, {0.83334f, 8, 3}};
    // Four different heroes, so that each case has a soul item of its own and its count is the
    // roll alone. They also keep the roster above the four heroes at which dismissal is refused.
    for (const Case& c : cases) hero(c.heroId, 1100 + c.heroId, 0);
    herolist* r = openRoster();
    ASSERT_TRUE(r);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        r->actionDelegate(herolist::kListCode, 1100 + c.heroId);
        eng::Stage::get().tapNode(r->dismissItem());
        auto* confirm = dynamic_cast<OpenDialog*>(r->childByTag(herolist::kConfirmTag));
        ASSERT_TRUE(confirm);
        random->push(c.roll);
        confirm->menuOkCallback(nullptr);
        // Hero 4 yields item 64, hero 6 item 66, and so on.
        const ItemObjectOpen& soul = entry(c.heroId + 60);
        EXPECT_TRUE(dialogShows("+" + std::to_string(c.souls) + " " + soul.name));
        ItemObject* owned = nullptr;
        for (ItemObject* it : player().ownedItems)
            if (it->id == soul.id) owned = it;
        ASSERT_TRUE(owned);
        EXPECT_EQ(owned->count, c.souls);
        // The message box has to go before the next hero can be selected and dismissed.
        control->closeDialog();
    }
}

// After a dismissal on the Skills tab the rows are built again under the
// message box: they stay off with the rest of the roster until it closes.
TEST_F(HeroRosterTest, SkillRowsRebuiltUnderTheMessageBoxAreOff) {
    herolist* r = openRoster();
    ASSERT_TRUE(r);
    r->actionDelegate(herolist::kListCode, extra->hoid);
    r->menuTab2Callback(nullptr);
    r->dismissItem()->activate();
    auto* confirm = dynamic_cast<OpenDialog*>(r->childByTag(herolist::kConfirmTag));
    ASSERT_TRUE(confirm);
    // A roll of 0 is enough, since the number of souls does not matter here.
    random->push(0.0f);
    confirm->menuOkCallback(nullptr);
    ASSERT_TRUE(dialogShows("text 78"));
    auto* skills = dynamic_cast<HeroSkill*>(r->panel());
    ASSERT_TRUE(skills);
    ASSERT_EQ(skills->hero, main) << "rebuilt for the first hero";
    AppObject* first = skills->rowAt(1);
    // `active` says that the skill can be paid for, apart from whether its button is enabled.
    // Checking it first shows that the button is off because of the message box and not for lack
    // of gold.
    ASSERT_TRUE(first && first->active) << "affordable";
    EXPECT_FALSE(first->button->enabled());
    const int level = main->skc1;
    eng::Stage::get().tapNode(first->button.get());
    // The tap under the message box must not raise the skill.
    EXPECT_EQ(main->skc1, level);

    control->closeDialog();
    // The same row is used before and after, so closing the box has to switch the existing button
    // on again.
    EXPECT_TRUE(first->button->enabled());
    eng::Stage::get().tapNode(first->button.get());
    // One level up and not two: the tap made under the box was dropped and not kept for later.
    EXPECT_EQ(main->skc1, level + 1);
}

}  // namespace
