/*
 * Checks the level-based stats and the unit building of the world battle field. The band tests
 * call static functions with a level and need no field; the field tests share a fixture with a
 * small map, a pool of rival names and a player. Many queue random numbers before they make a
 * unit, so the order of the pushed numbers must match the order in which the field draws them: one
 * draw more or less shifts the meaning of those behind it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/field/FieldFixture.h"
#include "battle/world/MapClassWorld.h"
#include "engine/Label.h"
#include "frame/records/DataObject.h"
#include "frame/records/RankObject.h"
#include "frame/widgets/RuneClass.h"

namespace {

// ---- the stat bands -----------------------------------------------------------------------

struct BandCase {
    int level;
    int attack, hp, defence;
};

class RivalBandTest : public ::testing::TestWithParam<BandCase> {};
class MonsterBandTest : public ::testing::TestWithParam<BandCase> {};

// Level 7 gives attack 160 and level 10 gives 220, which is 20 a level; level 11 then jumps by 80
// to 300 as a new band begins. Defence ignores the bands: in these rows it is 5 plus twice the
// level, so 25 at level 10.
TEST_P(RivalBandTest, AttackHitPointsAndDefencesFollowTheLevelBand) {
    const BandCase c = GetParam();
    const MapClassWorld::Band b = MapClassWorld::rivalBand(c.level);
    EXPECT_EQ(b.attack, c.attack);
    EXPECT_EQ(b.hp, c.hp);
    EXPECT_EQ(b.defence, c.defence);
}

// The first and last level of every band, and beyond the last.
INSTANTIATE_TEST_SUITE_P(Bands, RivalBandTest,
                         ::testing::Values(BandCase{1, 10, 200, 7}, BandCase{2, 30, 340, 9}, BandCase{3, 40, 460, 11},
                                           BandCase{4, 75, 700, 13}, BandCase{6, 105, 1000, 17},
                                           BandCase{7, 160, 1500, 19}, BandCase{10, 220, 2100, 25},
                                           BandCase{11, 300, 2850, 27}, BandCase{14, 375, 3600, 33},
                                           BandCase{15, 480, 4600, 35}, BandCase{19, 600, 5800, 43},
                                           BandCase{20, 735, 7100, 45}, BandCase{24, 875, 8500, 53},
                                           BandCase{25, 1040, 10100, 55}, BandCase{40, 1640, 16100, 85}));

TEST_P(MonsterBandTest, AttackHitPointsAndDefencesFollowTheLevelBand) {
    const BandCase c = GetParam();
    const MapClassWorld::Band b = MapClassWorld::monsterBand(c.level);
    EXPECT_EQ(b.attack, c.attack);
    EXPECT_EQ(b.hp, c.hp);
    EXPECT_EQ(b.defence, c.defence);
}

// Monsters start at level 0. From 7 to 10 attack climbs by 8, hit points by 35 and defence by 4 a
// level (64 to 88, 280 to 385, 36 to 48); level 11 then steps up to 120, 540 and 65. A changed
// slope shows at the last level of a band, a moved edge at the first.
INSTANTIATE_TEST_SUITE_P(
    Bands, MonsterBandTest,
    ::testing::Values(BandCase{0, 2, 10, 2}, BandCase{1, 4, 20, 3}, BandCase{2, 12, 45, 8}, BandCase{3, 16, 60, 10},
                      BandCase{4, 30, 125, 18}, BandCase{6, 42, 175, 24}, BandCase{7, 64, 280, 36},
                      BandCase{10, 88, 385, 48}, BandCase{11, 120, 540, 65}, BandCase{14, 150, 675, 80},
                      BandCase{15, 192, 880, 102}, BandCase{19, 240, 1100, 126}, BandCase{20, 294, 1365, 154},
                      BandCase{24, 350, 1625, 182}, BandCase{25, 390, 1820, 215}, BandCase{29, 450, 2100, 247},
                      BandCase{30, 620, 2480, 320}, BandCase{34, 700, 2800, 360}, BandCase{35, 900, 3240, 480},
                      BandCase{39, 1000, 3600, 532}, BandCase{40, 1230, 4100, 630}));

// ---- the field ------------------------------------------------------------------------------

class WorldFieldTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // Starts from an empty list so that id n belongs to "Rival n": ids count from 1, the list
        // from 0.
        player.opponentNames.clear();
        for (int i = 1; i <= 20; ++i) player.opponentNames.push_back("Rival " + std::to_string(i));
        player.currentData->lv = 12;
        const std::string map = writeMap("world", fixtureTmx(8, 6, 50, {{"Main", grid(8, 6)},
                                                                      {"Unmain", grid(8, 6)},
                                                                      {"Object", objectRows()},
                                                                      {"Object2", object2Rows()}}));
        auto f = std::make_unique<MapClassWorld>();
        // Taken before the move, which leaves f null. The fixture's field owns the object; world
        // is a second pointer to it under its own type.
        world = f.get();
        field = std::move(f);
        field->iniMap(scene.get(), "mapbg0.png", map, false);
        field->setDelegate(&owner);
        field->setPlayer(&player);
        field->physicWorld(true);
        field->addObject();
        field->addOpen();
    }
    static std::vector<std::vector<int>> objectRows() {
        auto rows = grid(8, 6);
        rows[0][0] = 3;
        return rows;
    }
    static std::vector<std::vector<int>> object2Rows() {
        auto rows = grid(8, 6);
        rows[5][0] = 5;  // bottom-left
        return rows;
    }

    // Appends an entry, so the place in the ranking is the order of the calls and the last one
    // pushed is the lowest rank.
    void rank(int id, int type, int lv, int vip) {
        eng::Ptr<RankObject> r = RankObject::create();
        r->id = id;
        r->type = type;
        r->lv = lv;
        r->vip = vip;
        player.rankEntries.push(r.get());
    }
    // Wings hang on the unit's armature, not on the unit itself, so the search goes through the
    // armature's children. Null means no wings.
    static eng::Armature* wingOf(MonterObject* unit) {
        for (const auto& c : unit->armature->children())
            if (auto* a = dynamic_cast<eng::Armature*>(c.get())) return a;
        return nullptr;
    }
    static eng::Sprite* childSprite(MonterObject* u, const std::string& prefix) {
        return dynamic_cast<eng::Sprite*>(u->find([&](eng::Node* n) {
            auto* s = dynamic_cast<eng::Sprite*>(n);
            return n->parent() == u && s && s->frameName().rfind(prefix, 0) == 0;
        }));
    }
    static eng::Label* nameLabel(MonterObject* u) {
        for (const auto& c : u->children())
            if (auto* l = dynamic_cast<eng::Label*>(c.get())) return l;
        return nullptr;
    }

    MapClassWorld* world = nullptr;
};

// The map is 300 high with y counted upwards. The second layer's cell spans 0 to 50 both ways and
// its sprite sits on the top right corner; the first layer's cell is at the top left, with its
// centre at (25, 275).
TEST_F(WorldFieldTest, SecondDecorLayerLiesUnderTheUnitsOnTheCellsCorner) {
    eng::Sprite* decor2 = nullptr;
    eng::Node* decor = nullptr;
    for (const auto& c : field->container->children()) {
        auto* s = dynamic_cast<eng::Sprite*>(c.get());
        if (s && s->frameName() == "mapobj2_4.png") decor2 = s;
        if (s && s->frameName() == "mapobj2.png") decor = s;
    }
    ASSERT_NE(decor2, nullptr);
    EXPECT_EQ(decor2->position(), (eng::Vec2{50, 50}));
    EXPECT_EQ(decor2->localZ(), 0);
    // The first layer is laid as on the campaign field, at its cell's centre.
    ASSERT_NE(decor, nullptr);
    EXPECT_EQ(decor->position(), (eng::Vec2{25, 275}));
    EXPECT_EQ(decor->localZ(), 1500 - 275);
}

// 0.7 of three entries is 2.1, cut to index 2, the entry of id 7. The name, the level 10 with its
// band stats of 220, 2100 and 25, and the badge number all follow from that entry.
TEST_F(WorldFieldTest, ARivalOfRankThreeWithVipNineWearsTheTopWingsAndTheRankBadge) {
    rank(4, 1, 30, 0);
    rank(5, 1, 30, 0);
    rank(7, 1, 10, 9);  // place 3
    // Lifetime, power-up delay, the ranking draw (taken), the entry (index 2).
    random->push({0.5f, 0.5f, 0.1f, 0.7f});
    MonterObject* u = world->addHeroEp(1, {300.7f, 200.2f});
    ASSERT_NE(u, nullptr);
    // Fractions of the asked position are dropped: 300.7 becomes 300 and 200.2 becomes 200.
    EXPECT_EQ(u->position(), (eng::Vec2{300, 200}));
    EXPECT_EQ(u->lifetime, 65000);
    EXPECT_EQ(u->powerBonus, -600);
    EXPECT_EQ(u->nameId, 7);
    EXPECT_EQ(std::count(field->nameIds.begin(), field->nameIds.end(), 7), 0) << "taken out of the pool";
    EXPECT_EQ(u->typeId, 1);
    EXPECT_EQ(u->lv, 10);
    EXPECT_EQ(u->upc1, 220);
    EXPECT_EQ(u->upc2, 220);
    EXPECT_EQ(u->upc3, 2100);
    EXPECT_EQ(u->hp, 2100);
    EXPECT_EQ(u->upc4, 25);
    EXPECT_EQ(u->unitKind, 2);
    EXPECT_FALSE(u->hostile);
    ASSERT_TRUE(u->armature);
    EXPECT_EQ(u->armature->name(), "role_046");
    ASSERT_NE(wingOf(u), nullptr);
    EXPECT_EQ(wingOf(u)->name(), "wing_m_03");
    eng::Sprite* badge = childSprite(u, "rankchar");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->frameName(), "rankchar3.png");
    ASSERT_NE(nameLabel(u), nullptr);
    EXPECT_EQ(nameLabel(u)->text(), "Rival 7");
    EXPECT_EQ(nameLabel(u)->color(), (eng::Rgb{255, 190, 255}));
    EXPECT_EQ(field->heroUnits.back(), u);
    // Full hit points, a partly filled bar.
    auto* bar = dynamic_cast<RuneClass*>(u->childByTag(11));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->max, 2100);
    EXPECT_LT(bar->value, 2100);
}

TEST_F(WorldFieldTest, ALookOutsideTheCharacterListTakesTheNearestEntry) {
    // Entry type 6 and character index 7 name no character: the only one is worn.
    rank(3, 6, 4, 0);
    random->push({0.5f, 0.5f, 0.1f, 0.0f});
    MonterObject* ranked = world->addHeroEp(1, {300, 200});
    EXPECT_EQ(ranked->nameId, 3);
    // The entry's type is kept as it is and only the look falls back. The unranked rival below
    // gets the replaced number itself: 7 becomes 1.
    EXPECT_EQ(ranked->typeId, 6);
    EXPECT_EQ(ranked->armature->name(), "role_046");
    // 0.9 refuses the ranking although an entry exists, where 0.1 above accepted it.
    random->push({0.5f, 0.5f, 0.9f});
    MonterObject* unranked = world->addHeroEp(7, {300, 200});
    EXPECT_EQ(unranked->typeId, 1);
    EXPECT_EQ(unranked->armature->name(), "role_046");
}

// With a bound of 20, a level draw of 0.5 gives 10 and 0.99 gives 19, so the bound is not reached;
// a draw of 0 gives 1, not 0. The wing draw counts in tenths: 3 gives wing_m_01, 8 gives wing_m_02
// and 9 gives none.
TEST_F(WorldFieldTest, AnUnrankedRivalDrawsItsLevelBelowTheLowestRankAndNeverTheTopWings) {
    struct Case {
        const char* what;
        int lowestRank;  // 0: no ranking at all
        float levelDraw, wingDraw;
        int level;
        const char* wing;
    };
    const Case cases[] = {
        {"no ranking: the character's level bounds it", 0, 0.5f, 0.95f, 6, nullptr},
        {"no ranking, lowest draw", 0, 0.0f, 0.85f, 1, "wing_m_02"},
        {"below the lowest rank", 20, 0.5f, 0.35f, 10, "wing_m_01"},
        {"a draw of nine becomes nothing", 20, 0.99f, 0.9f, 19, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Entries are only appended, so those of the previous row would otherwise stay in the
        // ranking and set the bound.
        player.rankEntries.clear();
        // Ids outside the pool: never a rival's name.
        if (c.lowestRank) {
            // The higher level goes in first, which shows that the bound is 20 and not 25: from
            // 25, a draw of 0.5 would not give 10.
            rank(-1, 1, c.lowestRank + 5, 0);
            rank(900, 1, c.lowestRank, 0);
        }
        // Lifetime, power, the ranking draw (refused), the pool's pick, level, wings.
        random->push({0.5f, 0.5f, 0.9f, 0.0f, c.levelDraw, c.wingDraw});
        MonterObject* u = world->addHeroEp(1, {300, 200});
        EXPECT_EQ(u->lv, c.level);
        EXPECT_EQ(u->upc3, MapClassWorld::rivalBand(c.level).hp);
        EXPECT_EQ(childSprite(u, "rankchar"), nullptr);
        eng::Armature* wing = wingOf(u);
        if (c.wing) {
            ASSERT_NE(wing, nullptr);
            EXPECT_EQ(wing->name(), c.wing);
        } else {
            EXPECT_EQ(wing, nullptr);
        }
        EXPECT_EQ(nameLabel(u)->color(), (eng::Rgb{}));
    }
}

// A type below 1 asks for a draw, which is scaled by the count of 9 and cut: 0.12 gives 1.08 and
// so 1, 0.5 gives 4. A result of 0, as from 0.1, turns into 9, so each type keeps an equal share.
TEST_F(WorldFieldTest, AMonsterTypeIsDrawnFromOneToTheCountAndNeverZero) {
    struct Case {
        int typeId;
        float draw;
        int type;
    };
    for (const Case c : {Case{0, 0.0f, 9}, Case{0, 0.1f, 9}, Case{0, 0.12f, 1}, Case{0, 0.999f, 8},
                         Case{-3, 0.5f, 4}, Case{4, 0.0f, 4}}) {
        SCOPED_TRACE(std::to_string(c.typeId) + " " + std::to_string(c.draw));
        if (c.typeId < 1) random->push(c.draw);
        eng::Ptr<MonterObject> m = world->getMonterInfo(0, 9, c.typeId, 1, false);
        EXPECT_EQ(m->typeId, c.type);
    }
}

// Elite comes first, times 1.2 and cut, then boss, times 1.5 for attack and 2 for hit points. With
// both, attack goes from 88 to 105 to 157; the other order would end at 158. Hit points go 385,
// 462, 924, and defence stays at 48.
TEST_F(WorldFieldTest, ElitesAndBossesRaiseTheBandsStats) {
    struct Case {
        bool elite, boss;
        int attack, hp;
    };
    for (const Case c : {Case{false, false, 88, 385}, Case{true, false, 105, 462}, Case{false, true, 132, 770},
                         Case{true, true, 157, 924}}) {
        SCOPED_TRACE(std::string(c.elite ? "elite " : "") + (c.boss ? "boss" : ""));
        random->push({0.5f, c.elite ? 0.05f : 0.5f});  // upc8, then the elite draw
        eng::Ptr<MonterObject> m = world->getMonterInfo(2, 9, 3, 10, c.boss);
        EXPECT_EQ(m->upc1, c.attack);
        EXPECT_EQ(m->upc2, c.attack);
        EXPECT_EQ(m->upc3, c.hp);
        EXPECT_EQ(m->upc4, 48);
        EXPECT_EQ(m->upc6, 90);
        EXPECT_EQ(m->upc7, 100);
        EXPECT_EQ(m->upc8, 135);
        EXPECT_EQ(m->lv, 10);
        EXPECT_EQ(m->wait, 2);
        EXPECT_EQ(m->marked, c.boss);
        // The unit comes back with its stats only: it is not in the field and has no children yet.
        EXPECT_EQ(m->parent(), nullptr);
        EXPECT_EQ(m->childCount(), 0);
    }
}

TEST_F(WorldFieldTest, UnitsFaceLeftOrRightAtFullSize) {
    MonterObject* u = world->addHeroEp(1, {300, 200});
    u->unitKind = 10;  // no half size on this field, whatever the kind
    eng::Ptr<MonterObject> target = MonterObject::create();
    // The unit stands at x 300. Going left first mirrors the armature, so the second step also
    // proves that the mirroring is undone.
    for (const float x : {100.f, 500.f}) {
        target->setPosition(x, 200);
        world->monterMoveToEp(u, target.get(), false);
        EXPECT_FLOAT_EQ(u->armature->scaleX(), x < 300 ? -1.f : 1.f);
    }
}

}  // namespace
