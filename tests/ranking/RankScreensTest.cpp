/*
 * Drives the ranking screen and the opponent view and checks what ends up in their node trees and
 * in the shared player state. Tests fill or clear player().rankEntries before opening a screen,
 * because the opening itself selects an entry and fills the panel and the grid. Input goes in
 * through actionDelegate, a key release or the fight button; it comes out as a new selection, a
 * click count, another screen or a filled enemyTeam.
 */
#include <string>
#include <vector>

#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "ranking/RankScreenFixture.h"
#include "frame/widgets/AppObject.h"
#include "frame/widgets/ListApp.h"
#include "frame/widgets/RuneClass.h"
#include "frame/widgets/ScreenChrome.h"
#include "ranking/openhero.h"
#include "ranking/openrank.h"

namespace {

constexpr int kClassHero = 10;  // above the nine ordinary heroes

using RankScreensTest = RankScreenTest;

// Direct children of `node` that are sprites showing `frame`.
int spritesShowing(const eng::Node* node, const std::string& frame) {
    int n = 0;
    for (const auto& c : node->children())
        if (auto* s = dynamic_cast<eng::Sprite*>(c.get()); s && s->frameName() == frame) ++n;
    return n;
}

// Keeps the order of the children, so comparing the result with a list checks the number and order
// of the armatures as well as their names.
std::vector<std::string> armaturesOf(const eng::Node* node) {
    std::vector<std::string> names;
    for (const auto& c : node->children())
        if (auto* a = dynamic_cast<eng::Armature*>(c.get())) names.push_back(a->name());
    return names;
}

const eng::Label* labelAt(const eng::Node* node, int tag) { return dynamic_cast<const eng::Label*>(node->childByTag(tag)); }

// ---- the ranking screen ----------------------------------------------------------

TEST_F(RankScreensTest, TheListShowsNamesLevelsAndBadgesAndSelectsTheFirstEntry) {
    rankEntries({"Alpha One", "me", "abc", "Delta Four", "Echo Five"});
    openrank* screen = open<openrank>(models::kRanking);
    ASSERT_TRUE(screen);
    ListApp* list = screen->list();
    ASSERT_EQ(list->items.count(), 5);

    struct Row {
        int index;
        std::string name;
        eng::Rgb colour;
        std::string badge, icon;
        std::string place;  // "" when the badge itself names the place
    } rows[] = {
        {0, "Alpha One", {255, 200, 0}, "rankchar1.png", "rankicon1.png", ""},
        {1, "me", {255, 160, 150}, "rankchar2.png", "rankicon2.png", ""},  // own entry red; 2 bytes: text 1
        {2, "abc", {255, 200, 0}, "rankchar3.png", "rankicon3.png", ""},
        {3, "Delta Four", {255, 200, 0}, "rankchar4.png", "rankicon4.png", "4"},
        {4, "Echo Five", {255, 200, 0}, "rankchar4.png", "rankicon4.png", "5"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        AppObject* cell = list->items.atInt(r.index);
        EXPECT_EQ(cell->value, r.index);
        const eng::Label* name = labelAt(cell, openrank::kCellNameTag);
        ASSERT_TRUE(name);
        // Names of three bytes or fewer are replaced by text 1: "abc" has 3 and is replaced,
        // "Delta Four" has 10 and stays.
        EXPECT_EQ(name->text(), r.name.size() > 3 ? r.name : player().texts[1]);
        EXPECT_EQ(name->color(), r.colour);
        EXPECT_EQ(labelAt(cell, openrank::kCellLevelTag)->text(), "Lv." + std::to_string(20 + r.index));
        EXPECT_EQ(spritesShowing(cell, r.badge), 1);
        EXPECT_EQ(spritesShowing(cell, r.icon), 1);
        EXPECT_EQ(cell->icon->frameName(), "heroicon10.png");
        // In the first three rows r.place is empty, so a label with empty text would count as a
        // place and fail the row; the last two need a label reading exactly 4 or 5.
        bool placeShown = false;
        for (const auto& c : cell->children())
            if (auto* l = dynamic_cast<eng::Label*>(c.get()); l && l->text() == r.place) placeShown = true;
        EXPECT_EQ(placeShown, !r.place.empty());
    }

    // The first entry is shown, with one click for its automatic selection.
    EXPECT_EQ(screen->shown(), player().rankEntries.atInt(0));
    EXPECT_EQ(clicks() - clicks0, 1);
    EXPECT_EQ(labelAt(screen, RankView::kNameTag)->text(), "Alpha One");

    // The short-name rule is the list's only: the panel shows the name itself.
    screen->actionDelegate(openrank::kListCode, 2);
    EXPECT_EQ(labelAt(screen, RankView::kNameTag)->text(), "abc");
    EXPECT_EQ(clicks() - clicks0, 2);
}

TEST_F(RankScreensTest, TheDetailPanelShowsTheTeamOnTheGridAndTheItemsWithTheirForgeLevelsAndGlows) {
    rankEntries({"Alpha One", "Bravo Two"});
    RankObject& e = *player().rankEntries.atInt(0);
    // Classes count from 1 while characters is indexed from 0, so type 2 has to show the role at
    // index 1.
    e.type = 2;
    e.vip = 3;
    e.lc = 4321;
    // Each pair names a hero id and the grid cell it stands on. The two valid pairs, at cells 1
    // and 5, are mixed with three that have to be dropped.
    e.ho1 = kClassHero, e.host1 = 1;
    e.ho2 = 3, e.host2 = 5;
    e.ho3 = 2, e.host3 = 12;    // outside the grid: skipped
    e.ho4 = 0, e.host4 = 2;     // no hero
    e.ho5 = 9999, e.host5 = 3;  // not in the catalogue
    const int four = itemOfStar(4), three = itemOfStar(3), six = itemOfStar(6);
    e.it1 = four, e.itad1 = 2;
    e.it2 = three, e.itad2 = 0;
    e.it3 = 0;
    e.it4 = 99999;
    e.it5 = six, e.itad5 = 7;
    e.it6 = 0;

    openrank* screen = open<openrank>(models::kRanking);
    ASSERT_TRUE(screen);
    // The same tag is used at two levels: on the screen for the class figure, and inside a grid
    // cell for the hero standing there.
    auto* klass = dynamic_cast<eng::Armature*>(screen->childByTag(RankView::kArmatureTag));
    ASSERT_TRUE(klass);
    EXPECT_EQ(klass->name(), player().characters.atInt(1)->role);
    EXPECT_EQ(klass->movementName(), "attack1");
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(screen->childByTag(RankView::kVipTag))->frameName(), "vip3.png");
    EXPECT_EQ(labelAt(screen, RankView::kLevelTag)->text(), "Lv.20");
    EXPECT_EQ(labelAt(screen, RankView::kPowerTag)->text(), player().texts[6] + ": 4321");
    auto* bar = dynamic_cast<RuneClass*>(screen->childByTag(RankView::kExpTag));
    EXPECT_EQ(bar->max, control->getExp(20));
    EXPECT_EQ(bar->value, 100);

    // The grid: cell positions and their depth, and who stands where.
    struct CellCase {
        int number;
        eng::Vec2 at;
        int hero;
        float scale;
    } cells[] = {
        {1, {720, 330}, kClassHero, 1.0f}, {2, {670, 265}, 0, 0}, {3, {620, 200}, 0, 0},
        {5, {570, 265}, 3, 0.6f},          {6, {520, 200}, 0, 0}, {9, {420, 200}, 0, 0},
    };
    // Cells 2 and 3 are the ones named by ho4 and ho5, so finding them empty shows that hero 0 and
    // the unknown id 9999 were dropped.
    for (const CellCase& c : cells) {
        SCOPED_TRACE(c.number);
        ControlObject* cell = screen->cell(c.number);
        EXPECT_EQ(cell->position(), c.at);
        // A smaller y gives a larger depth: the row at y 200 gets 800 and is drawn over the cell
        // at y 330, which gets 670.
        EXPECT_EQ(cell->localZ(), static_cast<int>(1000 - c.at.y));
        EXPECT_EQ(cell->value2, c.hero);
        EXPECT_EQ(cell->enabled(), c.hero != 0);
        auto* look = dynamic_cast<eng::Armature*>(cell->childByTag(RankView::kArmatureTag));
        ASSERT_EQ(look != nullptr, c.hero != 0);
        if (look) {
            EXPECT_EQ(look->scaleX(), c.scale);
            EXPECT_EQ(look->scaleY(), c.scale);
        }
    }

    // The slots: forge level label from 1, icon, star frame, glow from 4 stars.
    struct SlotCase {
        int number;
        std::string label, icon, frame;
        bool enabled;
        std::vector<std::string> glow;
    } slots[] = {
        {1, "+2", "itemicon" + std::to_string(four) + ".png", "mvitem4.png", true, {"ronglian2"}},
        {2, "", "itemicon" + std::to_string(three) + ".png", "mvitem3.png", true, {}},
        {3, "", "itemtype3.png", "mvitem0.png", false, {}},
        {4, "", "itemtype4.png", "mvitem0.png", false, {}},  // unknown item: the empty slot
        {5, "+7", "itemicon" + std::to_string(six) + ".png", "mvitem6.png", true, {"ronglian0"}},
    };
    for (const SlotCase& s : slots) {
        SCOPED_TRACE(s.number);
        ControlObject* slot = screen->slot(s.number);
        EXPECT_EQ(slot->label->text(), s.label);
        // The x is derived from the label's own width, so the label has to be placed after its
        // text is set: a width of 20 gives 60.
        EXPECT_FLOAT_EQ(slot->label->position().x, 70 - slot->label->contentSize().w / 2);
        EXPECT_EQ(slot->icon->frameName(), s.icon);
        EXPECT_EQ(dynamic_cast<eng::Sprite*>(slot->normalImage())->frameName(), s.frame);
        EXPECT_EQ(slot->enabled(), s.enabled);
        EXPECT_EQ(armaturesOf(slot), s.glow);
    }

    // Another entry clears the grid and the glows before it fills them.
    screen->actionDelegate(openrank::kListCode, 1);
    // The second entry brings no heroes, so anything found here would be left over from the first.
    // The old armature has to be removed, not just hidden.
    for (int n = 1; n <= RankView::kCells; ++n) {
        EXPECT_EQ(screen->cell(n)->value2, 0) << n;
        EXPECT_FALSE(screen->cell(n)->enabled()) << n;
        EXPECT_EQ(screen->cell(n)->childByTag(RankView::kArmatureTag), nullptr) << n;
    }
    EXPECT_TRUE(armaturesOf(screen->slot(1)).empty());
}

TEST_F(RankScreensTest, AClassOutsideTheCharactersShowsNoClassArmature) {
    rankEntries({"Alpha One"});
    // The type is changed before the screen opens, because opening already selects this entry and
    // builds its panel.
    player().rankEntries.atInt(0)->type = 7;
    openrank* screen = open<openrank>(models::kRanking);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->childByTag(RankView::kArmatureTag), nullptr);
    EXPECT_EQ(labelAt(screen, RankView::kNameTag)->text(), "Alpha One");
}

TEST_F(RankScreensTest, AnEmptyRankingSelectsNothing) {
    player().rankEntries.clear();
    openrank* screen = open<openrank>(models::kRanking);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->list()->items.count(), 0);
    EXPECT_EQ(screen->shown(), nullptr);
    EXPECT_EQ(clicks() - clicks0, 0);
    EXPECT_EQ(labelAt(screen, RankView::kNameTag)->text(), "");
    auto* bar = dynamic_cast<RuneClass*>(screen->childByTag(RankView::kExpTag));
    EXPECT_EQ(bar->max, 100);
    EXPECT_EQ(bar->value, 100);
    // The lock frame differs from the itemtype frames that a shown entry gives its vacant slots,
    // so "nothing selected" and "no item" can be told apart.
    for (int n = 1; n <= RankView::kSlots; ++n) EXPECT_EQ(screen->slot(n)->icon->frameName(), "mvitemlock.png");
    screen->actionDelegate(openrank::kListCode, 0);  // nothing to show
    EXPECT_EQ(screen->shown(), nullptr);
}

TEST_F(RankScreensTest, TheRankingClosesToTheCityOnceAndIgnoresTapsWhileDisabled) {
    rankEntries({"Alpha One", "Bravo Two"});
    openrank* screen = open<openrank>(models::kRanking);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->childByTag(RankView::kMaskTag));
    // A mask lies over the screen right after opening and is gone after this wait; the fight and
    // closing tests of the opponent view wait equally long before they act.
    wait(0.6);
    EXPECT_FALSE(screen->childByTag(RankView::kMaskTag));

    screen->setEnable(false);
    const int before = clicks();
    screen->actionDelegate(openrank::kListCode, 1);
    // Neither the selection nor the click count may move, so the disabled screen has to drop the
    // tap before it plays the click.
    EXPECT_EQ(screen->shown(), player().rankEntries.atInt(0));
    EXPECT_EQ(clicks(), before);
    screen->setEnable(true);

    eng::Stage::get().keyReleased(6);
    EXPECT_TRUE(control->childByTag(models::kCity));
    EXPECT_FALSE(control->childByTag(models::kRanking));
}

// ---- the opponent view ------------------------------------------------------------

TEST_F(RankScreensTest, ThePlaceBarShowsTheRankingPlaceOrNoneForARivalOutsideIt) {
    rankEntries({"Alpha One", "Bravo Two", "Charlie Three", "Delta Four", "Echo Five"});
    player().battleTargetLevel = 12;
    player().battleMode = 2;
    struct Case {
        int id, place;
        std::string badge, number, title;
        eng::Rgb colour;
        bool shine;
    } cases[] = {
        {1, 1, "rankicon1.png", "1", player().texts[115], {255, 190, 255}, true},
        {3, 3, "rankicon3.png", "3", player().texts[115], {255, 190, 255}, true},
        {5, 5, "rankicon4.png", "5", player().texts[115], {0, 255, 255}, true},
        {35, 0, "rankicon4_dis.png", "", "", {255, 255, 255}, false},
    };
    // Places 1 and 3 share a number colour, and place 5 has its own. Place 0 means the rival is
    // not ranked and gives the dimmed badge, no number, no title and no armature.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        openhero* view = open<openhero>(models::kOpponent, c.id);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->place(), c.place);
        EXPECT_EQ(view->shown()->id, c.id);
        eng::Sprite* bar = view->placeBar();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->position(), (eng::Vec2{400, 80}));
        EXPECT_EQ(spritesShowing(bar, c.badge), 1);
        EXPECT_EQ(armaturesOf(bar), c.shine ? std::vector<std::string>{"ui_qianghua"} : std::vector<std::string>{});
        std::vector<std::string> texts;
        const eng::Label* number = nullptr;
        // The number label is recognised by its position, the level and the title by child order,
        // second and last. Reordering the labels on the bar breaks these checks even if it looks
        // the same.
        for (const auto& child : bar->children())
            if (auto* l = dynamic_cast<eng::Label*>(child.get())) {
                texts.push_back(l->text());
                if (l->position() == eng::Vec2{275, 30}) number = l;
            }
        ASSERT_TRUE(number);
        EXPECT_EQ(number->text(), c.number);
        EXPECT_EQ(number->color(), c.colour);
        EXPECT_EQ(texts.back(), c.title);
        EXPECT_EQ(texts[1], player().texts[5] + ": " + std::to_string(view->shown()->lv));
        control->removeModel(models::kOpponent);
    }
}

TEST_F(RankScreensTest, ARivalOutsideTheRankingIsRolledAfreshAtEachVisitAndFacesTheOtherWay) {
    rankEntries({"Alpha One"});
    player().battleTargetLevel = 15;
    player().battleMode = 3;  // the rival's class, as the city stores it
    // Gathers heroes, cells, items and experience into one comparable list. Level, class and name
    // are left out because the player state and the id fix them, so they are equal on both visits.
    auto team = [](const RankObject& e) {
        return std::vector<int>{e.ho1, e.ho2, e.ho3, e.ho4, e.ho5, e.host1, e.host2, e.host3, e.host4, e.host5,
                                e.it1,  e.it2, e.it3, e.it4, e.it5, e.exp};
    };
    openhero* first = open<openhero>(models::kOpponent, 33);
    ASSERT_TRUE(first);
    // The numbers are copied out now, so the later comparison does not need the first view's entry
    // after that view is removed.
    const std::vector<int> one = team(*first->shown());
    EXPECT_EQ(first->shown()->lv, 15);
    EXPECT_EQ(first->shown()->type, 3);
    // Names are indexed from 0 and ids from 1, so id 33 takes index 32.
    EXPECT_EQ(first->shown()->name, player().opponentNames[32]);
    EXPECT_EQ(player().rankEntries.indexOf(first->shown()), -1);  // neither listed nor saved

    // Mirrored grid, mirrored hero armatures.
    EXPECT_EQ(first->cell(1)->position(), (eng::Vec2{430, 330}));
    // Mirroring keeps y and turns x into 1150 - x: cell 3 goes from 620 to 530 and cell 9 from 420
    // to 730.
    EXPECT_EQ(first->cell(3)->position(), (eng::Vec2{530, 200}));
    EXPECT_EQ(first->cell(9)->position(), (eng::Vec2{730, 200}));
    int heroes = 0;
    for (int n = 1; n <= RankView::kCells; ++n)
        if (auto* look = dynamic_cast<eng::Armature*>(first->cell(n)->childByTag(RankView::kArmatureTag))) {
            ++heroes;
            EXPECT_LT(look->scaleX(), 0) << n;
            EXPECT_EQ(look->scaleX(), -look->scaleY()) << n;
        }
    // Without this, a grid with no figures would pass the loop unchecked.
    EXPECT_GT(heroes, 0);

    control->removeModel(models::kOpponent);
    openhero* second = open<openhero>(models::kOpponent, 33);
    ASSERT_TRUE(second);
    EXPECT_NE(team(*second->shown()), one);
}

TEST_F(RankScreensTest, AFoesStatsFollowTheLevelBandsTheEliteRollAndTheLeader) {
    // The catalogue hero at index 0 is the one requested as id 1 below. upc4 and upc5 differ by
    // one to show the rounding: 30 / 3 and 31 / 3 both give 10.
    HeroObjectOpen& o = *player().heroCatalogue.atInt(0);
    o.upc1 = 100, o.upc2 = 0, o.upc3 = 400, o.upc4 = 30, o.upc5 = 31, o.upc6 = 5, o.upc7 = 6, o.upc8 = 20;
    rankEntries({"Alpha One"});
    openhero* view = open<openhero>(models::kOpponent, 1);
    ASSERT_TRUE(view);

    // Band and bonus follow the level passed in, not the rolled one: a foe requested at 16 ends at
    // level 18 but still gets 100 / 1.5 + 3 x 16, cut to 114.
    struct Case {
        int level;
        bool leader;
        float elite;  // the elite draw; below 0.1 is an elite
        int upc1, upc3, upc4, upc5;
    } cases[] = {
        {4, false, 0.5f, 100 / 3 + 4, 400 / 3 + 60, 30 / 3 + 4, 31 / 3 + 4},
        {5, false, 0.5f, 55, 275, 20, 20},
        {9, false, 0.5f, 59, 335, 24, 24},
        {10, false, 0.5f, 96, 566, 40, 40},   // 100 / 1.5 + 30, 400 / 1.5 + 300 in floats
        {16, false, 0.5f, 114, 746, 52, 52},
        {17, false, 0.5f, 185, 910, 81, 82},
        {20, true, 0.5f, 300, 2000, 90, 91},  // (100 + 100) x 1.5, (400 + 600) x 2
        {20, false, 0.05f, 240, 1200, 90, 91},
        {49, false, 0.5f, 737, 3830, 373, 374},
        {50, false, 0.5f, 850, 5400, 380, 381},
    };
    // The rows sit on both sides of the band edges. Level 5 gives 100 / 2 + 5 = 55, level 17
    // counts the base in full with 100 + 5 x 17 = 185, level 49 gives 100 + 13 x 49 = 737 and
    // level 50 gives 100 + 15 x 50 = 850.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Queued in the order in which getMonterInfo draws them, so changing its draw order
        // changes these results.
        random->push({0.99f, 0.5f, c.elite});  // level, attack speed, elite
        eng::Ptr<MonterObject> foe = view->getMonterInfo(1, c.level, 7, c.leader);
        ASSERT_TRUE(foe);
        EXPECT_EQ(foe->typeId, 1);
        EXPECT_EQ(foe->lv, c.level + 2);
        EXPECT_EQ(foe->wait, 1);
        EXPECT_EQ(foe->unitKind, 7);
        // A leader gets 1.5 times upc1 and twice upc3, an elite 1.2 times both: at level 20, 200
        // becomes 300 or 240 and 1000 becomes 2000 or 1200. upc4 and upc5 stay at 90 and 91 either
        // way.
        EXPECT_EQ(foe->upc1, c.upc1);
        EXPECT_EQ(foe->upc2, 0);  // the hero has no magic attack
        EXPECT_EQ(foe->upc3, c.upc3);
        EXPECT_EQ(foe->upc4, c.upc4);
        EXPECT_EQ(foe->upc5, c.upc5);
        EXPECT_EQ(foe->upc6, 5);
        EXPECT_EQ(foe->upc7, 6);
        EXPECT_EQ(foe->upc8, 17);  // int(20 - 5 x 0.5)
    }
    // An id without a catalogue hero gives a null pointer, so a caller has to test the result
    // before using it.
    EXPECT_FALSE(view->getMonterInfo(0, 20, 1, true));
    EXPECT_FALSE(view->getMonterInfo(9999, 20, 1, true));

    // Levels from a damaged ranking file stay inside the int range.
    random->push({0.99f, 0.5f, 0.5f});
    // Level plus 2 and the level bonus would both pass the int maximum, so the results have to
    // stop at 2147483647 instead of overflowing.
    eng::Ptr<MonterObject> huge = view->getMonterInfo(1, 2147483647, 1, true);
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->lv, 2147483647);
    EXPECT_EQ(huge->upc3, 2147483647);
}

TEST_F(RankScreensTest, TheFightHandsTheOpponentsTeamToTheTeamScreenOnce) {
    rankEntries({"Alpha One", "Bravo Two"});
    RankObject& e = *player().rankEntries.atInt(1);
    e.lv = 30;
    e.ho1 = kClassHero, e.host1 = 4;
    e.ho2 = 2, e.host2 = 1;
    e.ho3 = 0, e.host3 = 2;  // no hero: no foe
    e.ho4 = 5, e.host4 = 9;
    e.ho5 = 7, e.host5 = 6;
    // Mode and map index start at values other than the 2 and 1 expected after the fight, so the
    // checks below prove that both were written.
    player().battleMode = 1;
    player().battleMapIndex = 4;

    // Held by a Ptr because the fight takes the view off the control, and the test still presses
    // its button afterwards.
    eng::Ptr<openhero> view = open<openhero>(models::kOpponent, 2);
    ASSERT_TRUE(view);
    wait(0.6);
    view->fightButton()->activate();

    EXPECT_EQ(player().battleTargetId, 2);
    EXPECT_EQ(player().battleTargetLevel, 30);
    EXPECT_EQ(player().battleMode, 2);
    EXPECT_EQ(player().battleMapIndex, 1);
    struct Foe {
        int hero, cell;
        bool leader;
    } foes[] = {{kClassHero, 4, true}, {2, 1, false}, {5, 9, false}, {7, 6, false}};
    // Five pairs give four foes: the third pair has no hero and leaves no gap, so hero 5 of the
    // fourth pair becomes foe 2.
    ASSERT_EQ(player().enemyTeam.count(), 4);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const MonterObject& foe = *player().enemyTeam.atInt(k);
        EXPECT_EQ(foe.typeId, foes[k].hero);
        EXPECT_EQ(foe.unitKind, foes[k].cell);
        EXPECT_EQ(foe.marked, foes[k].leader);
        EXPECT_EQ(foe.wait, 1);  // every foe enters in the first wave
        // The level is rolled here without queued draws, from the entry's 30 up to 32, so only the
        // range can be checked.
        EXPECT_GE(foe.lv, 30);
        EXPECT_LE(foe.lv, 32);
    }
    EXPECT_TRUE(control->childByTag(models::kTeam));
    EXPECT_FALSE(control->childByTag(models::kOpponent));

    // The view disabled itself first: a second press starts nothing.
    player().enemyTeam.clear();
    control->removeModel(models::kTeam);
    view->fightButton()->activate();
    // Calling the callback directly tests its own guard, apart from whatever the button does with
    // a second press.
    view->menuFightCallback(nullptr);
    EXPECT_TRUE(player().enemyTeam.empty());
    EXPECT_FALSE(control->childByTag(models::kTeam));
}

TEST_F(RankScreensTest, TheRankingAndTheOpponentViewEachHaveTheirOwnTitle) {
    rankEntries({"Alpha One"});
    // A missing plate or label gives a marker text, so the comparison fails readably instead of
    // following a null pointer.
    auto title = [](eng::Node* screen) {
        eng::Node* plate = screen->childByTag(ScreenChrome::kTitleTag);
        auto* l = dynamic_cast<eng::Label*>(plate ? plate->childByTag(ScreenChrome::kTitleLabelTag) : nullptr);
        return l ? l->text() : std::string("<none>");
    };
    EXPECT_EQ(title(open<openrank>(models::kRanking)), "text 27");
    control->removeModel(models::kRanking);
    EXPECT_EQ(title(open<openhero>(models::kOpponent, 1)), "text 173");
}

TEST_F(RankScreensTest, TheOpponentViewClosesToTheCity) {
    rankEntries({"Alpha One"});
    openhero* view = open<openhero>(models::kOpponent, 1);
    ASSERT_TRUE(view);
    wait(0.6);
    // Counted from here, so the click expected below belongs to the actionDelegate call alone.
    const int before = clicks();
    view->actionDelegate(5, 1);  // no popup sends here: only the click
    EXPECT_EQ(clicks(), before + 1);
    eng::Stage::get().keyReleased(6);
    EXPECT_TRUE(control->childByTag(models::kCity));
    EXPECT_FALSE(control->childByTag(models::kOpponent));
}

}  // namespace
