#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "bases/hunt/MapClassAttack.h"
#include "bases/hunt/mapattack.h"
#include "bases/popups/OpenGift.h"
#include "engine/Label.h"
#include "frame/ScreenFixture.h"
#include "frame/widgets/ListApp.h"

namespace {
constexpr double kMask = 0.6;
struct Cell { int tx, ty, gid; };

std::string layer(int id, const char* name, int w, int h, const std::vector<Cell>& cells) {
    std::vector<int> g(static_cast<size_t>(w * h), 0);
    for (const Cell& c : cells) g[static_cast<size_t>(c.ty * w + c.tx)] = c.gid;
    std::string csv;
    for (size_t i = 0; i < g.size(); ++i) csv += (i ? "," : "") + std::to_string(g[i]);
    return " <layer id=\"" + std::to_string(id) + "\" name=\"" + name + "\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\" visible=\"0\"><data encoding=\"csv\">" + csv + "</data></layer>\n";
}

// A hunting map of w x h tiles; "Object2" may be given its own size.
std::string huntMap(int w, int h, const std::vector<Cell>& city, const std::vector<Cell>& object = {},
                    const std::vector<Cell>& object2 = {}, int w2 = 0, int h2 = 0) {
    return "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" "
           "width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" tilewidth=\"50\" tileheight=\"50\">\n" + layer(1, "City", w, h, city) +
           layer(2, "Object", w, h, object) + layer(3, "Object2", w2 ? w2 : w, h2 ? h2 : h, object2) + "</map>\n";
}

// Five points in five columns, zig-zagging.
const std::vector<Cell> kFivePoints = {{1, 1, 1}, {4, 3, 1}, {7, 2, 1}, {10, 4, 1}, {13, 1, 1}};
}  // namespace

class HuntTest : public ScreenTest {
protected:
    std::vector<int> probes() const override { return {models::kCity, models::kTeam}; }
    void SetUp() override {
        ScreenTest::SetUp();
        player().currentData->map = 0;
    }
    mapattack* openHunt(int mid, const std::string& tmx = huntMap(16, 6, kFivePoints)) {
        if (!tmx.empty()) {
            shipFile("map/.keep", "");  // makes the replacement directory
            std::filesystem::create_directories(assetDir + "map");
        }
        if (!tmx.empty()) shipFile("map/mapplay" + std::to_string(player().currentData->map) + ".tmx", tmx);
        player().levels.atInt(player().currentData->map)->mid = mid;
        return open<mapattack>(4);
    }
    static std::vector<int> numbers(MapClassAttack& f) {
        std::vector<int> out;
        for (MapObject* p : f.attackPoints) out.push_back(p->objectId);
        return out;
    }
    static std::vector<int> locks(MapClassAttack& f) {
        std::vector<int> out;
        for (MapObject* p : f.attackPoints) out.push_back(p->closed);
        return out;
    }
    // Taps a node's middle on the screen.
    static void tapOn(eng::Node* n) {
        eng::Stage::get().tap(n->toWorld({n->contentSize().w / 2, n->contentSize().h / 2}));
    }
};

TEST_F(HuntTest, PageBuildNumbersTheProgressPageAndLocksWhatIsAhead) {
    struct Case { int mid; std::vector<int> numbers; std::vector<int> locks; int current; };
    const Case cases[] = {
        {7, {6, 7, 8, 9, 10}, {0, 0, 1, 1, 1}, 7},
        {10, {6, 7, 8, 9, 10}, {0, 0, 0, 0, 0}, 10},
        {3, {1, 2, 3, 4, 5}, {0, 0, 0, 1, 1}, 3},
        {0, {1, 2, 3, 4, 5}, {0, 1, 1, 1, 1}, 1},  // a progress below 1 is taken as 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mid);
        mapattack* screen = openHunt(c.mid);
        ASSERT_NE(screen, nullptr);
        MapClassAttack& f = *screen->field();
        EXPECT_EQ(numbers(f), c.numbers);
        EXPECT_EQ(locks(f), c.locks);
        ASSERT_NE(f.hitObject, nullptr);
        EXPECT_EQ(f.hitObject->objectId, c.current);
        const long open = std::count(c.locks.begin(), c.locks.end(), 0);
        EXPECT_EQ(f.monsters.count(), open);
        for (MapObject* p : f.attackPoints) {
            EXPECT_EQ(p->frameName(), p->closed ? "mvattack_dis.png" : "mvattack.png");
            auto* label = dynamic_cast<eng::Label*>(p->childByTag(MapClassAttack::kNumberTag));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), std::to_string(p->objectId));
        }
        // Monster type (map + k) mod 9, 0 being 9; level k .. k + 2.
        for (int i = 0; i < f.monsters.count(); ++i) {
            const int k = f.attackPoints.atInt(i)->objectId;
            EXPECT_EQ(f.monsters.atInt(i)->typeId, k % 9 == 0 ? 9 : k % 9);
            EXPECT_GE(f.monsters.atInt(i)->lv, k);
            EXPECT_LE(f.monsters.atInt(i)->lv, k + 2);
            for (int m : {f.monsters.atInt(i)->upc2, f.monsters.atInt(i)->upc4, f.monsters.atInt(i)->upc6})
                EXPECT_GE(m, 1) << "minion levels are at least 1";
        }
        control->removeModel(models::kHuntingMap);
    }
}

TEST_F(HuntTest, TheUpperPointOfAColumnGetsTheLowerNumber) {
    mapattack* screen = openHunt(3, huntMap(8, 6, {{5, 1, 1}, {2, 4, 1}, {5, 4, 1}}));
    MapClassAttack& f = *screen->field();
    ASSERT_EQ(f.attackPoints.count(), 3);
    EXPECT_EQ(f.attackPoints.atInt(0)->position().x, 125);
    const MapObject* upper = f.attackPoints.atInt(1);
    const MapObject* lower = f.attackPoints.atInt(2);
    EXPECT_EQ(upper->position().x, lower->position().x);
    EXPECT_GT(upper->position().y, lower->position().y);
    EXPECT_LT(upper->objectId, lower->objectId);
}

TEST_F(HuntTest, BrokenMapsBuildWhatTheyCanAndNeverCrash) {
    // No attack point: no page and a tap anywhere does nothing.
    mapattack* screen = openHunt(4, huntMap(16, 6, {}));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->field()->attackPoints.count(), 0);
    EXPECT_EQ(screen->field()->hitObject, nullptr);
    wait(kMask);
    eng::Stage::get().tap({400, 330});
    EXPECT_EQ(probe(models::kTeam), nullptr);
    control->removeModel(models::kHuntingMap);

    // An "Object2" larger than "Object" is read within its own size.
    screen = openHunt(1, huntMap(16, 6, kFivePoints, {{0, 0, 3}}, {{19, 9, 2}}, 20, 10));
    int flat = 0;
    for (const auto& c : screen->field()->container->children())
        if (auto* s = dynamic_cast<eng::Sprite*>(c.get()); s && s->frameName() == "mapobj2_1.png") ++flat;
    EXPECT_EQ(flat, 1);
}

TEST_F(HuntTest, EnemyStatsFollowTheCharactersLevelBand) {
    mapattack* screen = openHunt(1);
    MapClassAttack& f = *screen->field();
    HeroObjectOpen* h = player().heroCatalogue.atInt(0);
    h->upc1 = 50, h->upc2 = 0, h->upc3 = 1000, h->upc4 = 50, h->upc5 = 50, h->upc8 = 20;
    struct Case { int charLevel; bool boss; float elite; int upc1, upc2, upc3, upc4; };
    const Case cases[] = {
        {1, false, 0.5f, 15, 0, 280, 15},   // u / 4 + d, + 10d
        {5, false, 0.5f, 26, 0, 460, 26},   // int(u / 2.5 + 2d)
        {1, true, 0.05f, 27, 0, 672, 15},   // elite, then boss: 2 x int(1.2 x 280)
        {12, false, 0.5f, 40, 0, 650, 40},  // u / 2 + 5d
        {30, false, 0.5f, 80, 0, 1300, 65}, // u + 10d, + 100d, + 5d
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charLevel);
        player().currentData->lv = c.charLevel;
        f.addPoss();
        random->push({0.0f, 0.0f, c.elite});  // slot, upc8, elite
        eng::Ptr<MonterObject> u = f.getMonterInfo(2, 9, 1, 3, c.boss);
        EXPECT_EQ(u->typeId, 1);
        EXPECT_EQ(u->lv, 3);
        EXPECT_EQ(u->wait, 2);
        EXPECT_EQ(u->unitKind, 1);
        EXPECT_EQ(u->upc1, c.upc1);
        EXPECT_EQ(u->upc2, c.upc2) << "no magic attack for a physical type";
        EXPECT_EQ(u->upc3, c.upc3);
        EXPECT_EQ(u->upc4, c.upc4);
        EXPECT_EQ(u->upc8, 20);
    }
    // A point monster of level 2: minion levels int(2 - r * 5), at least 1.
    random->push({0.0f, 0.9f, 0.5f, 0.0f});
    MonterObject* m = f.addHeroEp(3, 2, {100, 100});
    EXPECT_EQ(m->lv, 2);
    EXPECT_EQ(m->upc2, 1);
    EXPECT_EQ(m->upc4, 1);
    EXPECT_EQ(m->upc6, 2);
}

// The three minion records of one point monster at every edge of the level
// bands. The point monster: level int(5 + 0.5 x 3) = 6, minion levels
// int(6 - 0.2 x 5) = 5, int(6 - 0.5 x 5) = 3, int(6 - 0.9 x 5) = 1. Catalogue
// hero 1: upc1 50, upc3 1000, upc4 30, upc5 21. Values by hand from the bands
// (base u/4, u/3, u/2.5, u/2, u/2, u, u, u; addends d, 2d, 4d, 5d, 5d, 7d, 10d
// on upc1, ten times that on upc3 but 60d and 100d at the top, and d, 2d, 3d,
// then 5d on upc4 and upc5).
TEST_F(HuntTest, MinionRecordsAtEveryBandEdge) {
    mapattack* screen = openHunt(1);
    MapClassAttack& f = *screen->field();
    HeroObjectOpen* h = player().heroCatalogue.atInt(0);
    h->upc1 = 50, h->upc2 = 0, h->upc3 = 1000, h->upc4 = 30, h->upc5 = 21;
    random->push({0.5f, 0.2f, 0.5f, 0.9f});
    MonterObject* point = f.addHeroEp(1, 5, {100, 100});
    ASSERT_EQ(point->lv, 6);
    const int minions[3] = {point->upc2, point->upc4, point->upc6};
    ASSERT_EQ(std::vector<int>(minions, minions + 3), (std::vector<int>{5, 3, 1}));

    struct Stats { int upc1, upc3, upc4, upc5; };
    struct Case { int charLevel; Stats byMinion[3]; };
    const Case cases[] = {
        {1, {{17, 300, 12, 10}, {15, 280, 10, 8}, {13, 260, 8, 6}}},
        {2, {{21, 383, 15, 12}, {19, 363, 13, 10}, {17, 343, 11, 8}}},
        {3, {{21, 383, 15, 12}, {19, 363, 13, 10}, {17, 343, 11, 8}}},
        {4, {{30, 500, 22, 18}, {26, 460, 18, 14}, {22, 420, 14, 10}}},  // 21 / 2.5 = 8.4
        {6, {{30, 500, 22, 18}, {26, 460, 18, 14}, {22, 420, 14, 10}}},
        {7, {{45, 700, 30, 25}, {37, 620, 24, 19}, {29, 540, 18, 13}}},
        {10, {{45, 700, 30, 25}, {37, 620, 24, 19}, {29, 540, 18, 13}}},
        {11, {{50, 750, 40, 35}, {40, 650, 30, 25}, {30, 550, 20, 15}}},
        {14, {{50, 750, 40, 35}, {40, 650, 30, 25}, {30, 550, 20, 15}}},
        {15, {{75, 1250, 55, 46}, {65, 1150, 45, 36}, {55, 1050, 35, 26}}},
        {19, {{75, 1250, 55, 46}, {65, 1150, 45, 36}, {55, 1050, 35, 26}}},
        {20, {{85, 1300, 55, 46}, {71, 1180, 45, 36}, {57, 1060, 35, 26}}},
        {24, {{85, 1300, 55, 46}, {71, 1180, 45, 36}, {57, 1060, 35, 26}}},
        {25, {{100, 1500, 55, 46}, {80, 1300, 45, 36}, {60, 1100, 35, 26}}},
    };
    for (const Case& c : cases) {
        player().currentData->lv = c.charLevel;
        f.addPoss();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("character level " + std::to_string(c.charLevel) + ", minion " + std::to_string(i + 1));
            random->push({0.0f, 0.0f, 0.5f});  // slot, upc8, no elite
            eng::Ptr<MonterObject> u = f.getMonterInfo(1, 9, 1, minions[i], false);
            const Stats& want = c.byMinion[i];
            EXPECT_EQ(u->lv, minions[i]);
            EXPECT_EQ(u->upc1, want.upc1);
            EXPECT_EQ(u->upc2, 0);
            EXPECT_EQ(u->upc3, want.upc3);
            EXPECT_EQ(u->upc4, want.upc4);
            EXPECT_EQ(u->upc5, want.upc5);
        }
    }
}

TEST_F(HuntTest, AttackFillsNineFoesAndTheHandOverThenOpensTheTeam) {
    // Level index 6 with five points per map: point 12 is current on page 3.
    player().currentData->map = 6;
    mapattack* screen = openHunt(12);
    ASSERT_NE(screen, nullptr);
    wait(kMask);
    MapClassAttack& f = *screen->field();
    ASSERT_EQ(f.hitObject->objectId, 12);
    // Clear any egg from the way.
    while (!f.gifts.empty()) f.removeGift(f.gifts.front());
    MonterObject* boss = f.monsters.atInt(f.hitObject->objectNumber - 1);
    const int bossType = boss->typeId, bossLevel = boss->lv;
    tapOn(f.hitObject);
    ASSERT_NE(probe(models::kTeam), nullptr);
    EXPECT_EQ(control->childByTag(models::kHuntingMap), nullptr);
    const eng::RefList<MonterObject>& foes = player().enemyTeam;
    ASSERT_EQ(foes.count(), 9);
    const int waves[9] = {1, 1, 1, 2, 2, 2, 3, 3, 3};
    std::set<int> slots[4];
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(foes.atInt(i)->wait, waves[i]);
        EXPECT_TRUE(slots[waves[i]].insert(foes.atInt(i)->unitKind).second) << "slot repeated in wave " << waves[i];
    }
    EXPECT_EQ(foes.atInt(8)->typeId, bossType);
    EXPECT_EQ(foes.atInt(8)->lv, bossLevel);
    EXPECT_EQ(player().battleTargetId, bossType);
    EXPECT_EQ(player().battleTargetLevel, bossLevel);
    EXPECT_EQ(player().battleStep, 12);
    EXPECT_EQ(player().battleLevelIndex, 6);
    EXPECT_EQ(player().battleMapIndex, 2);
    EXPECT_EQ(player().battleMode, 0);
}

TEST_F(HuntTest, EggTimerRules) {
    const uint32_t now = clock->unixSeconds();
    LevelObject* level = player().levels.atInt(0);
    level->timegift = now - 1;
    mapattack* screen = openHunt(1);
    ASSERT_EQ(screen->field()->gifts.count(), 1);
    EXPECT_EQ(level->timegift, now + 600);
    const eng::Vec2 first{static_cast<float>(level->xgift), static_cast<float>(level->ygift)};
    EXPECT_EQ(screen->field()->gifts.front()->position(), first);
    control->removeModel(models::kHuntingMap);

    // While the timer runs the unopened egg comes back where it was.
    clock->advance(300);
    screen = openHunt(1, "");
    ASSERT_EQ(screen->field()->gifts.count(), 1);
    EXPECT_EQ(screen->field()->gifts.front()->position(), first);
    control->removeModel(models::kHuntingMap);

    // An opened egg is not replaced before the timer passes...
    level->xgift = level->ygift = 0;
    screen = openHunt(1, "");
    EXPECT_EQ(screen->field()->gifts.count(), 0);
    control->removeModel(models::kHuntingMap);
    // ...and once it has, a new one lies at a new place.
    clock->advance(301);
    screen = openHunt(1, "");
    EXPECT_EQ(screen->field()->gifts.count(), 1);
    EXPECT_EQ(level->timegift, clock->unixSeconds() + 600);
    EXPECT_NE(level->xgift, 0);
}

// The egg is spent when the popup opens it: closed unopened, it lies where
// it was and nothing is saved; opened, the spent egg is saved with the reward.
TEST_F(HuntTest, AnEggIsSpentWhenItIsOpenedNotWhenItIsTapped) {
    LevelObject* level = player().levels.atInt(0);
    level->timegift = 0;
    mapattack* screen = openHunt(1);
    wait(kMask);
    MapClassAttack& f = *screen->field();
    ASSERT_EQ(f.gifts.count(), 1);
    // The egg lies over the current point: the egg wins.
    MapObject* egg = f.gifts.front();
    egg->stopAllActions();
    egg->setPosition(f.hitObject->position());
    level->xgift = static_cast<int>(egg->position().x);
    level->ygift = static_cast<int>(egg->position().y);
    const int x = level->xgift, y = level->ygift;
    saves.clear();
    saveSets.clear();
    tapOn(egg);
    EXPECT_EQ(probe(models::kTeam), nullptr) << "no attack";
    auto* gift = dynamic_cast<OpenGift*>(screen->childByTag(mapattack::kGiftTag));
    ASSERT_NE(gift, nullptr);
    EXPECT_FALSE(screen->enabled);
    EXPECT_EQ(f.gifts.count(), 0) << "the egg is in the popup";
    EXPECT_EQ(level->xgift, x);
    EXPECT_TRUE(saves.empty());

    gift->menuCloseCallback(nullptr);  // closed without Open
    wait(0.5);
    EXPECT_EQ(screen->childByTag(mapattack::kGiftTag), nullptr);
    EXPECT_TRUE(screen->enabled);
    ASSERT_EQ(f.gifts.count(), 1) << "the egg is back";
    EXPECT_EQ(f.gifts.front()->position().x, x);
    EXPECT_GE(f.gifts.front()->position().y, y) << "bobbing from its place";
    EXPECT_LE(f.gifts.front()->position().y, y + 30);
    EXPECT_EQ(level->xgift, x);
    EXPECT_EQ(level->ygift, y);
    EXPECT_TRUE(saves.empty());

    const int gold = player().currentData->gold;
    f.gifts.front()->stopAllActions();
    tapOn(f.gifts.front());
    gift = dynamic_cast<OpenGift*>(screen->childByTag(mapattack::kGiftTag));
    ASSERT_NE(gift, nullptr);
    random->push({0.0f, 0.0f});  // gold, 5 of it
    gift->openItem->activate();
    wait(1.1);
    EXPECT_EQ(player().currentData->gold, gold + 5);
    EXPECT_EQ(level->xgift, 0);
    EXPECT_EQ(level->ygift, 0);
    // The reward and the spent egg: one set.
    EXPECT_EQ(saveSets, (RecordingSaves::Sets{{"data", "item", "level"}}));
    EXPECT_FALSE(screen->enabled);

    saves.clear();
    gift->menuCloseCallback(nullptr);
    wait(0.5);
    EXPECT_EQ(screen->childByTag(mapattack::kGiftTag), nullptr);
    EXPECT_TRUE(screen->enabled);
    EXPECT_EQ(f.gifts.count(), 0) << "an opened egg does not come back";
    EXPECT_TRUE(saves.empty());
}

TEST_F(HuntTest, TheLevelListSwitchesMapsAndIgnoresTheCurrentLevel) {
    mapattack* screen = openHunt(1, "");
    wait(kMask);
    MapClassAttack& f = *screen->field();
    const int maxX = f.cameraMaxX, minX = f.cameraMinX;
    ASSERT_EQ(screen->mapList->items.count(), player().levels.count());
    MapObject* before = f.attackPoints.front();
    screen->actionDelegate(mapattack::kLevelCode, 1);  // the current level
    EXPECT_EQ(f.attackPoints.front(), before) << "nothing rebuilt";
    EXPECT_EQ(player().currentData->map, 0);
    player().levels.atInt(2)->mid = 4;
    screen->mapList->items.atInt(2)->amount = 4;
    screen->actionDelegate(mapattack::kLevelCode, 3);
    EXPECT_EQ(player().currentData->map, 2);
    EXPECT_EQ(f.hitObject->objectId, 4);
    EXPECT_EQ(screen->mapList->selected.get(), screen->mapList->items.atInt(2));
    EXPECT_EQ(f.cameraMaxX, maxX);
    EXPECT_EQ(f.cameraMinX, minX);
    EXPECT_TRUE(screen->enabled);
    // A level the first hero is too low for has its button disabled.
    for (AppObject* row : screen->mapList->items)
        EXPECT_EQ(row->active, player().ownedHeroes.front()->lv >= player().levels.atInt(row->value - 1)->lvr);
}

// A new player's first tap: on every shipped level the first point, with the
// monster that stands on it, is clear of the title plate.
TEST_F(HuntTest, TheFirstPointOfEveryShippedLevelIsClearOfTheTitlePlate) {
    const int levels = player().levels.count();
    ASSERT_GE(levels, 10);
    for (int level = 0; level < levels && level < 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        player().currentData->map = level;
        mapattack* screen = openHunt(1, "");
        ASSERT_TRUE(screen && screen->mapField && !screen->mapField->attackPoints.empty());
        wait(1.0);
        const eng::Rect plate = screen->childByTag(mapattack::kTitleTag)->worldBoundingBox();
        MapObject* first = screen->mapField->attackPoints.front();
        std::vector<eng::Rect> boxes{first->worldBoundingBox()};
        first->parent()->find([&](eng::Node* n) {
            if (dynamic_cast<eng::Armature*>(n) && n->visibleInTree() &&
                (n->toWorld({0, 0}) - first->toWorld({0, 0})).length() < 120 &&
                std::abs(n->worldBoundingBox().midX() - first->worldBoundingBox().midX()) < 40)
                boxes.push_back(n->worldBoundingBox());
            return false;
        });
        for (const eng::Rect& b : boxes)
            EXPECT_FALSE(b.intersects(plate)) << "at (" << b.x << ", " << b.y << " " << b.w << "x" << b.h << ")";
        control->removeChildByTag(models::kHuntingMap, true);
        wait(0.1);
    }
}
