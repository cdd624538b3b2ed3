/*
 * Checks how the ranking file is generated, grown with time and turned into the player's list of
 * entries, and how teams, items and VIP ranks are rolled. Most tests write a ranking file, set the
 * clock or queue random draws, call loadData, then parse the file again and look at
 * player().rankEntries. The file keeps reals while the tests mostly read their integer parts, so
 * the bounds are on whole numbers. Queued draws are used up in order, so a test must push them in
 * the order in which the load asks for them.
 */
#include <algorithm>
#include <climits>
#include <set>

#include "frame/save/ValueRanges.h"
#include "frame/records/Catalogue.h"
#include "frame/PersistFixture.h"
#include "ranking/RankClass.h"

namespace {

const std::string kRank = RankClass::kRankFile;

// Player and catalogues as a started game has them (slot 1, a new character).
class RankClassTest : public PersistTest {
protected:
    // Starting the slot already generates the ranking file and the list, so a test that needs
    // another file overwrites or removes this one before it loads again.
    void SetUp() override {
        PersistTest::SetUp();
        ASSERT_EQ(startSlot(1), GameStart::Result::Started);
    }

    // A new RankClass for each load, so what carries over from one load to the next is in the save
    // file and the player. The delegate and the player are set before loading.
    void loadData() {
        RankClass rank;
        rank.setDelegate(ranking.get());
        rank.setPlayer(&player());
        rank.loadData();
    }

    struct Opponent {
        int lv, exp, win, lost, vip;
        uint32_t timeup;
    };
    // Reads the file rather than the player's list, which can also hold the player's own entry and
    // is sorted. as_int drops the fraction, so 45.75 is compared as 45.
    std::vector<Opponent> opponents() const {
        std::vector<Opponent> out;
        pugi::xml_document doc = parse(kRank);
        for (pugi::xml_node r : doc.child("at").children("a"))
            out.push_back({r.attribute("lv").as_int(), r.attribute("exp").as_int(), r.attribute("win").as_int(),
                           r.attribute("lost").as_int(), r.attribute("vip").as_int(), r.attribute("timeup").as_uint()});
        return out;
    }

    // A ranking file of one opponent on every attribute the template has.
    static std::string oneOpponent(const std::string& lv, const std::string& exp, uint32_t timeup) {
        // The level and experience are text, so that a test can pass fractions and extreme
        // numbers. The heroes are all 0, so an ho1 other than 0 after a load shows that a new team
        // was rolled; for class 2 it is hero 9 + 2 = 11.
        return "<at><a id='3' name='Opponent3' type='2' lv='" + lv + "' exp='" + exp +
               "' win='40.5' lost='30.25' vip='3' lc='0' ho1='0' ho2='0' ho3='0' ho4='0' ho5='0' host1='0' host2='0' "
               "host3='0' host4='0' host5='0' it1='0' it2='0' it3='0' it4='0' it5='0' it6='0' itad1='0' itad2='0' "
               "itad3='0' itad4='0' itad5='0' itad6='0' timeup='" + std::to_string(timeup) + "' hoathan='5'/></at>";
    }
};

TEST_F(RankClassTest, TheFirstStartGeneratesTheOpponentsAndStampsThem) {
    pugi::xml_document doc = parse(kRank);
    int rows = 0;
    bool fractional = false;
    for (pugi::xml_node r : doc.child("at").children("a")) {
        ++rows;
        const int id = r.attribute("id").as_int(), cls = r.attribute("type").as_int(), lv = r.attribute("lv").as_int();
        EXPECT_GE(id, 1);
        EXPECT_LE(id, 40);
        EXPECT_EQ(r.attribute("name").as_string(), "Opponent" + std::to_string(id));
        EXPECT_GE(cls, 1);
        EXPECT_LE(cls, 3);
        EXPECT_GE(lv, 30);
        EXPECT_LE(lv, 69);
        EXPECT_EQ(r.attribute("ho1").as_int(), 9 + cls);
        EXPECT_EQ(r.attribute("timeup").as_uint(), now);
        // Power is the class hero's own lc plus 15 for each level, so a level 30 opponent has at
        // least 450.
        EXPECT_GE(r.attribute("lc").as_int(), 15 * lv);
        // Looks at the raw text, because as_int would hide the fraction. One row with a point is
        // enough, as a drawn level may happen to be whole.
        fractional = fractional || std::string(r.attribute("lv").as_string()).find('.') != std::string::npos;
    }
    EXPECT_EQ(rows, 30);
    EXPECT_TRUE(fractional);  // levels are kept as reals
    EXPECT_EQ(player().currentData->timerank, now + 3600);
    ASSERT_EQ(player().rankEntries.count(), 30);
    // The player's own entry has id -1 and is left out when it comes last, as it does here behind
    // levels of 30 and more.
    for (RankObject* e : player().rankEntries) EXPECT_NE(e->id, -1);  // a level-1 player sorts last
    // Asks that no entry sorts before the one ahead of it. Equal neighbours pass, which a strict
    // check in the other direction would refuse.
    for (int i = 1; i < 30; ++i)
        EXPECT_FALSE(sortRankByLv(player().rankEntries.atInt(i), player().rankEntries.atInt(i - 1)));
}

TEST_F(RankClassTest, AnHourLaterEveryOpponentGrowsByItsBand) {
    const std::vector<Opponent> before = opponents();
    // Only the clock moves; now keeps the starting time, hence the now + 3600 expected as the new
    // stamp below.
    clock->advance(3600);
    loadData();
    const std::vector<Opponent> after = opponents();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const Opponent& b = before[i];
        const Opponent& a = after[i];
        // 3600 s against the periods 1500..2000 (plus a free level on half the
        // starts), 3000..4000 and 6000..9000 s.
        const int low = b.lv <= 50 ? b.lv + 1 : b.lv;
        // Up to level 50, 3600 / 2000 gives at least 1 level and 3600 / 1500 gives 2, or 3 with
        // the free one. From 51 to 60 it is 3600 / 4000 = 0 or 3600 / 3000 = 1. Above 60 the
        // shortest period, 6000 s, is longer than the hour, so the level stays.
        const int high = b.lv <= 50 ? b.lv + 3 : b.lv <= 60 ? b.lv + 1 : b.lv;
        EXPECT_GE(a.lv, low) << "opponent " << i << " at " << b.lv;
        EXPECT_LE(a.lv, high) << "opponent " << i << " at " << b.lv;
        EXPECT_EQ(a.timeup, a.lv > b.lv ? now + 3600 : now);
        // Experience may fall when a level is gained, so it is compared only at an unchanged
        // level.
        if (a.lv == b.lv) {
            EXPECT_GE(a.exp, b.exp);
        }
        // Wins and losses grow whether or not the level does: the gain is 3 plus five times a
        // draw.
        EXPECT_GE(a.win, b.win + 3);
        EXPECT_LE(a.win, b.win + 7);
        EXPECT_GE(a.lost, b.lost + 3);
        EXPECT_LE(a.lost, b.lost + 7);
        EXPECT_GE(a.vip, b.vip);
    }
}

TEST_F(RankClassTest, GrowthFollowsThePeriodOfTheLevelBand) {
    struct Case {
        int lv;
        int elapsed;
        std::vector<float> draws;  // the band's draws: [free level,] period
        int expected;
    };
    const Case cases[] = {
        {81, 3600, {0.0f}, 81},            // 10000 s a level
        {81, 15000, {0.5f}, 82},           // 12500 s a level
        {60, 3600, {0.0f}, 61},            // 3000 s
        {60, 3600, {0.99f}, 60},           // 3990 s
        {50, 1, {0.2f, 0.0f}, 50},         // one second later, no free level
        {50, 1, {0.7f, 0.0f}, 51},         // the free level
        {50, 3600, {0.7f, 0.0f}, 53},      // 51 + 3600 / 1500
        {81, -100000, {0.0f}, 81},         // the clock was set back: no level is lost
        {40, -100000, {0.2f, 0.0f}, 40},
    };
    for (const Case& c : cases) {
        // Worked out in 64 bits because elapsed can be negative: -100000 puts the stamp ahead of
        // now, as if the clock had been set back since.
        const uint32_t stamp = static_cast<uint32_t>(static_cast<int64_t>(now) - c.elapsed);
        // The .75 shows that the band goes by the whole level: 60.75 still grows at 3000 s a level
        // and 50.75 still draws for the free level. It also shows that only whole periods count,
        // since 3600 / 3990 added to 60.75 would pass 61.
        writeSave(kRank, oneOpponent(std::to_string(c.lv) + ".75", "10", stamp));
        for (float d : c.draws) random->push(d);
        loadData();
        pugi::xml_document doc = parse(kRank);
        pugi::xml_node r = doc.child("at").child("a");
        EXPECT_EQ(r.attribute("lv").as_int(), c.expected) << c.lv << " after " << c.elapsed << " s";
        // The stamp moves only when a level is gained. Otherwise the time already waited would be
        // lost, and an opponent loaded often enough would never complete a period.
        EXPECT_EQ(r.attribute("timeup").as_uint(), c.expected > c.lv ? now : stamp) << c.lv;
        EXPECT_EQ(r.attribute("hoathan").as_int(), 5);
        EXPECT_EQ(r.attribute("ho1").as_int(), 11);  // class 2's own hero
        // Shows that the load took all the draws pushed for this case, so none leaks into the next
        // one.
        EXPECT_EQ(random->queued(), 0u);
    }
}

TEST_F(RankClassTest, LargeRealsAreWrittenInPlainDigits) {
    // 20000 s at 10000 s a level makes 200 into 202, a level whose experience is large enough to
    // test the number format.
    writeSave(kRank, oneOpponent("200", "0", now - 20000));
    random->push({0.0f, 0.5f});  // period 10000 s: two levels; experience halfway
    loadData();
    pugi::xml_document doc = parse(kRank);
    pugi::xml_node r = doc.child("at").child("a");
    EXPECT_EQ(r.attribute("lv").as_int(), 202);
    // The text itself is searched, because reading it as a number would stop at the exponent
    // without a sign of trouble.
    const std::string exp = r.attribute("exp").as_string();
    EXPECT_EQ(exp.find('e'), std::string::npos) << exp;
    // The draw of 0.5 falls halfway between 0 and getExp(202) - 1. The product is taken in float
    // and then cut, to match the integer part read from the file.
    EXPECT_EQ(r.attribute("exp").as_int(), static_cast<int>(0.5f * static_cast<float>(control->getExp(202) - 1)));
}

// Reals whose "%g" form would be an exponent ("1e+06", "5.69e-05") read back
// as 1 or 5; they are written so that their integer part reads back.
TEST_F(RankClassTest, RealsReadBackAsTheirIntegerPart) {
    struct Case {
        const char* what;
        std::string lv, win;
        std::vector<float> draws;
        const char* key;
        int expected;
    };
    const Case cases[] = {
        // Period, experience, then wins: 999996 + 3 + 5 x 0.1 = 999999.5.
        {"wins just below a million", "200", "999996", {0.0f, 0.0f, 0.1f}, "win", 999999},
        // The free level to 2, its period, then experience 1e-7 x 569.
        {"a tiny experience", "1", "40", {0.7f, 0.0f, 1e-7f}, "exp", 0},
    };
    for (const Case& c : cases) {
        // One second is too short for a period, so level 200 stays and level 1 can rise only by
        // the free level.
        std::string text = oneOpponent(c.lv, "0", now - 1);
        // Replaces the 10 characters of win='40.5', so the length must change together with the
        // template in oneOpponent.
        text.replace(text.find("win='40.5'"), 10, "win='" + c.win + "'");
        writeSave(kRank, text);
        for (float d : c.draws) random->push(d);
        loadData();
        pugi::xml_document doc = parse(kRank);
        pugi::xml_node r = doc.child("at").child("a");
        const std::string written = r.attribute(c.key).as_string();
        EXPECT_EQ(written.find('e'), std::string::npos) << c.what << ": " << written;
        EXPECT_EQ(r.attribute(c.key).as_int(), c.expected) << c.what << ": " << written;
    }
}

// A ranking file edited to an absurd level: the power written stops at the int
// range instead of overflowing, and the entry read holds the top of its range.
TEST_F(RankClassTest, PowerOfAnAbsurdLevelStaysInRange) {
    // At 15 a level the power would be 30000000000, far past INT_MAX.
    writeSave(kRank, oneOpponent("2000000000", "0", now - 1));
    loadData();
    pugi::xml_document doc = parse(kRank);
    pugi::xml_node r = doc.child("at").child("a");
    EXPECT_EQ(r.attribute("lv").as_int(), 2000000000);
    EXPECT_EQ(r.attribute("lc").as_int(), INT_MAX);
    ASSERT_FALSE(player().rankEntries.empty());
    // The file keeps the level as it was and the power at INT_MAX, while the entry in the player's
    // list is held to the narrower limits of valueranges.
    EXPECT_EQ(player().rankEntries.front()->lc, valueranges::kLarge);
    EXPECT_EQ(player().rankEntries.front()->lv, valueranges::kLevel);
}

// The class of an opponent comes from the file: an extreme one names no hero
// and grows like any other (no overflow in the hero's id).
TEST_F(RankClassTest, AnExtremeClassGivesATeamWithoutTheClassHero) {
    // The hero is 9 + class, stopped at the int range: 2147483647 + 9 stays INT_MAX, while
    // -2147483648 + 9 fits and gives INT_MIN + 9.
    struct Case { const char* type; int hero; };
    // 9 regular heroes come before the class heroes; numbers past the int
    // range read as its ends.
    for (const Case& c : {Case{"2147483647", INT_MAX}, Case{"-2147483648", INT_MIN + 9},
                          Case{"99999999999", INT_MAX}}) {
        // 7200 s at no more than 2000 s a level gives at least 3 levels, so the growth checked
        // below does not depend on the draws.
        std::string file = oneOpponent("30", "0", now - 7200);
        file.replace(file.find("type='2'"), 8, std::string("type='") + c.type + "'");
        writeSave(kRank, file);
        loadData();
        pugi::xml_document doc = parse(kRank);
        pugi::xml_node r = doc.child("at").child("a");
        EXPECT_GT(r.attribute("lv").as_int(), 30) << c.type;
        EXPECT_EQ(r.attribute("ho1").as_int(), c.hero) << c.type;
    }
}

TEST_F(RankClassTest, ThePlayersOwnEntryIsListedUnlessItSortsLast) {
    PlayerClass& p = player();
    HeroObject* main = p.ownedHeroes.front();
    main->lc = 77;
    main->status = 2;
    p.ownedHeroes.atInt(1)->status = 7;
    ItemObject* sword = p.ownedItems.atInt(0);  // id 2, type 1
    ItemObject* boots = p.ownedItems.atInt(3);  // id 17, type 2
    // hoid ties an item to the hero who wears it, and the item's type picks the slot: the sword
    // goes to it1 and the boots to it2, with addition 4 in itad1 and itad2.
    for (ItemObject* it : {sword, boots}) {
        it->hoid = main->hoid;
        it->addition = 4;
    }
    // This item is worn by the same hero, but its id must not reach the row: it3 is still 0 at the
    // end.
    eng::Ptr<ItemObject> unknown = ItemObject::create();
    unknown->id = 999;
    unknown->hoid = main->hoid;
    p.ownedItems.push(unknown);
    p.currentData->setName("Tôi");
    p.currentData->vip1 = 3;

    // Stamped only: these opponents keep their values.
    const std::string row = "' win='0' lost='0' vip='1' lc='9' timeup='0' hoathan='0'/>";
    // With timeup 0 there is no earlier time to count from. Were 0 taken as a real stamp, the
    // whole span up to now would turn into levels and upset the orders below.
    const std::string file = "<at><a id='1' lv='40' exp='10" + row + "<a id='2' lv='40' exp='20" + row +
                             "<a id='3' lv='45' exp='0" + row + "</at>";
    struct Case { int lv; std::vector<int> order; };
    // Higher level comes first, then higher experience, and the last of the four is dropped. At 42
    // the order is 3, -1, 2, 1 and opponent 1 goes; at 1 the player is last and goes; at 40 the
    // player's 15 lies between 20 and 10, so opponent 1 goes again.
    const Case cases[] = {{42, {3, -1, 2}}, {1, {3, 2, 1}}, {40, {3, 2, -1}}};
    for (const Case& c : cases) {
        writeSave(kRank, file);
        p.currentData->lv = c.lv;
        p.currentData->exp = 15;
        loadData();
        std::vector<int> order;
        for (RankObject* e : p.rankEntries) order.push_back(e->id);
        EXPECT_EQ(order, c.order) << "player at level " << c.lv;
    }
    RankObject* own = nullptr;
    // Searches by id because the place of the player's entry varies; own stays null if it is not
    // listed. The last case above, level 40, does list it.
    for (RankObject* e : p.rankEntries) own = e->id == -1 ? e : own;
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->name, "Tôi");
    EXPECT_EQ(own->type, 1);
    EXPECT_EQ(own->exp, 15);
    EXPECT_EQ(own->vip, 3);
    EXPECT_EQ(own->hoathan, p.currentData->hoa);
    EXPECT_EQ(own->lc, 77);
    EXPECT_EQ((std::array<int, 4>{own->it1, own->itad1, own->it2, own->itad2}), (std::array<int, 4>{2, 4, 17, 4}));
    EXPECT_EQ(own->it3, 0);
    // The heroes follow the order in which they are owned, each with its status as the cell: hero
    // 10 in 2, hero 1 in 7.
    EXPECT_EQ((std::array<int, 4>{own->ho1, own->host1, own->ho2, own->host2}), (std::array<int, 4>{10, 2, 1, 7}));
    EXPECT_EQ(own->ho3, 0);
}

// Guard posts run to 15, the line-up's cells to 9: the player's own row
// keeps its cells in their range, as every row read from the file does.
TEST_F(RankClassTest, ThePlayersOwnRowKeepsItsCellsInTheirRange) {
    PlayerClass& p = player();
    // Generated opponents stop at level 69, so the player cannot be the last entry, which is
    // dropped.
    p.currentData->lv = 99;  // listed first
    struct Case { int status, host; } cases[] = {{9, 9}, {10, 9}, {15, 9}, {1, 1}};
    for (const Case& c : cases) {
        p.ownedHeroes.front()->status = c.status;
        loadData();
        RankObject* own = nullptr;
        for (RankObject* e : p.rankEntries) own = e->id == -1 ? e : own;
        ASSERT_NE(own, nullptr) << c.status;
        EXPECT_EQ(own->host1, c.host) << c.status;
        // Clamping the row once more must find nothing to change.
        EXPECT_EQ(valueranges::clamp(*own), 0) << c.status;
    }
}

TEST_F(RankClassTest, AnUnreadableRankingFileIsKeptAndGivesNoOpponents) {
    // Cut off inside an attribute, so it does not parse. The load must drop the 30 entries listed
    // at the start and leave the file byte for byte, not generate a new one over it.
    const std::string broken = "<at><a id='1' lv='4";
    writeSave(kRank, broken);
    loadData();
    EXPECT_TRUE(player().rankEntries.empty());
    EXPECT_EQ(readSave(kRank), broken);
}

TEST_F(RankClassTest, WithoutOpponentNamesTheOpponentsAreNameless) {
    // With the file gone, the load generates opponents again, this time with no names to draw
    // from. The level 1 player sorts last and is not listed, so id 0 holds for all 30 entries.
    std::filesystem::remove(path(kRank));
    player().opponentNames.clear();
    loadData();
    EXPECT_EQ(player().rankEntries.count(), 30);
    for (RankObject* e : player().rankEntries) {
        EXPECT_EQ(e->id, 0);
        EXPECT_EQ(e->name, "");
    }
}

TEST_F(RankClassTest, ATeamHasTheClassHeroAndFiveHeroesInTheirRows) {
    RankClass rank;
    rank.setDelegate(ranking.get());
    rank.setPlayer(&player());
    // Teams are random, so the rules are checked over 300 rolls, 100 for each class.
    for (int roll = 0; roll < 300; ++roll) {
        const int cls = 1 + roll % 3;
        const RankClass::Team team = rank.rollTeam(cls, 40);
        EXPECT_EQ(team.hero[0], 9 + cls);
        // Sets drop duplicates, so a size of 5 means that no hero and no cell is used twice.
        const std::set<int> heroes(team.hero.begin(), team.hero.end()), cells(team.cell.begin(), team.cell.end());
        EXPECT_EQ(heroes.size(), 5u);
        EXPECT_EQ(cells.size(), 5u);
        int perRow[3] = {0, 0, 0};
        for (size_t k = 0; k < 5; ++k) {
            const HeroObjectOpen* h = Catalogue::hero(player(), team.hero[k]);
            ASSERT_NE(h, nullptr);
            const int row = h->type == 1 ? 0 : h->type == 2 ? 1 : 2;
            // Cells 1 to 9 form rows of three: cell 3 gives (3 - 1) / 3 = 0, cell 4 gives 1 and
            // cell 9 gives 2. Hero type 1 belongs in the first row, type 2 in the second and the
            // others in the third.
            EXPECT_EQ((team.cell[k] - 1) / 3, row) << "hero " << h->id << " in cell " << team.cell[k];
            ++perRow[row];
        }
        for (int n : perRow) EXPECT_LE(n, 3);
        // Only the class hero's lc counts, plus 15 * 40 = 600 for the level; the other four heroes
        // add nothing.
        EXPECT_EQ(team.power, Catalogue::hero(player(), 9 + cls)->lc + 15 * 40);
    }
}

TEST_F(RankClassTest, ItemsFollowTheStarBandsAndNewRanksTheVipBands) {
    RankClass rank;
    rank.setDelegate(ranking.get());
    rank.setPlayer(&player());
    // Each band's lowest star is drawn, and nothing below it: the bands turn
    // over between 35 and 36, 50 and 51, 65 and 66, 80 and 81.
    struct StarCase { int level, minStar; };
    for (const StarCase& c : {StarCase{35, 1}, {36, 2}, {50, 2}, {51, 3}, {65, 3}, {66, 4}, {80, 4}, {81, 5}}) {
        int lowest = INT_MAX;
        // 50 rolls of 6 slots make 300 items. The check for equality below relies on the band's
        // lowest star turning up among them.
        for (int roll = 0; roll < 50; ++roll) {
            const RankClass::Items items = rank.rollItems(c.level, 10);
            for (size_t k = 0; k < 6; ++k) {
                const ItemObjectOpen* it = Catalogue::item(player(), items.item[k]);
                ASSERT_NE(it, nullptr) << "level " << c.level << " slot " << k + 1;
                EXPECT_EQ(it->type, static_cast<int>(k) + 1);
                lowest = std::min(lowest, it->star);
            }
        }
        EXPECT_EQ(lowest, c.minStar) << "level " << c.level;
    }
    // The plus is a real, so its integer part is held to 3 to 12.
    for (int roll = 0; roll < 50; ++roll)
        for (float plus : rank.rollItems(30, 10).plus) {
            EXPECT_GE(static_cast<int>(plus), 3);
            EXPECT_LE(static_cast<int>(plus), 12);
        }

    // Kept to show that getNewRank fills only the entry it is given and touches neither the file
    // nor the player's list.
    const std::string saved = readSave(kRank);
    const int listed = player().rankEntries.count();
    struct VipCase { int level, low, high; };
    // The levels sit on the edges of the bands: 44 is still in the lowest, and 45, 50 and 55 each
    // open the next.
    for (const VipCase& c : {VipCase{44, 1, 2}, {45, 3, 4}, {50, 5, 6}, {55, 7, 9}}) {
        for (int roll = 0; roll < 30; ++roll) {
            eng::Ptr<RankObject> e = RankObject::create();
            // The 7 picks the name Opponent7 and the class 2 gives hero 9 + 2 = 11.
            rank.getNewRank(e.get(), 7, c.level, 2);
            EXPECT_GE(e->vip, c.low) << c.level;
            EXPECT_LE(e->vip, c.high) << c.level;
            EXPECT_EQ(e->name, "Opponent7");
            EXPECT_EQ(e->ho1, 11);
        }
    }
    EXPECT_EQ(player().rankEntries.count(), listed);
    EXPECT_EQ(readSave(kRank), saved);
}

}  // namespace
