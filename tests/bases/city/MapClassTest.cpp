/*
 * Builds city maps from small generated tile layers and checks what MapClass makes of them:
 * positions, depth, camera limits, walls, service characters, the player, named walkers, movement
 * and touch. The field tests write a map file, build a field from it and read the resulting nodes
 * and Box2D bodies directly. Randomness is scripted: pushed values are consumed in the order the
 * code draws them, so the pushes before addHeroEp settle a walker's timers and name. Positions are
 * in pixels with y upward, and bodies use 32 pixels to the metre.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <vector>

#include "bases/city/CityFixture.h"
#include "engine/Label.h"
#include "engine/TileMap.h"
#include "frame/records/MapObject.h"

namespace {

// Looks at direct children alone, in sortedChildren order, so an expected list fixes the order as
// well as the names. Children that are not sprites, or have an empty frame name, are left out.
std::vector<std::string> frames(eng::Node* n) {
    std::vector<std::string> out;
    for (eng::Node* c : n->sortedChildren())
        if (auto* s = dynamic_cast<eng::Sprite*>(c); s && !s->frameName().empty()) out.push_back(s->frameName());
    return out;
}
eng::Label* nameLabel(eng::Node* actor) { return dynamic_cast<eng::Label*>(actor->childByTag(MapClass::kNameLabelTag)); }

TEST(CityTileTest, TilesSitOnAFiftyPixelGridCountedFromTheTopRow) {
    // The layer height turns rows counted from the top into y counted from the bottom: x = tx * 50
    // + 25 and y = (layerHeight - 1 - ty) * 50 + 25. Tile (3, 0) of a 20-row layer gives 175 and
    // 19 * 50 + 25 = 975.
    struct Case { int tx, ty, layerHeight; eng::Vec2 at; } cases[] = {
        {0, 19, 20, {25, 25}},
        {3, 0, 20, {175, 975}},
        {39, 0, 24, {1975, 1175}},
    };
    for (const Case& c : cases) EXPECT_EQ(MapClass::tilePosition(c.tx, c.ty, c.layerHeight), c.at) << c.tx << "," << c.ty;
    // The results fit 1500 - y cut to an int, so an actor lower on the map gets a higher depth.
    // 1500 - 1600.5 = -100.5 becomes -100, where rounding down would give -101.
    EXPECT_EQ(MapClass::depthAt(975.5f), 524);
    EXPECT_EQ(MapClass::depthAt(1600.5f), -100) << "truncated toward zero";
}

TEST_F(CityFieldTest, AThousandPixelMapGivesItsLimitsWallsServiceCharactersAndDecor) {
    writeMap("map/c.tmx", cityMap(20, {{3, 0, 2}, {0, 19, 7}, {10, 10, 1}}, {{5, 10, 4}}));
    MapClass& f = build("map/c.tmx");

    EXPECT_EQ(f.mapSize(), eng::Size(1000, 1000));
    EXPECT_EQ(f.container->position(), eng::Vec2(400, 240));
    EXPECT_EQ(f.container->parent(), root.get());
    EXPECT_EQ(f.container->childByTag(MapClass::kMapTag), f.mapNode);
    // The holder's position is where the map's middle lies on an 800 x 480 screen. The map has to
    // cover the screen, so x runs from 800 - 500 = 300 to 500 and y from 480 - 500 = -20 to 500.
    EXPECT_EQ(f.cameraMaxX, 500);
    EXPECT_EQ(f.cameraMinX, 300);
    EXPECT_EQ(f.cameraMaxY, 500);
    EXPECT_EQ(f.cameraMinY, -20);

    // The walls: four edges of the 31 x 31 metre square (992 pixels).
    ASSERT_NE(f.boxWorld, nullptr);
    EXPECT_EQ(f.boxWorld->GetGravity(), b2Vec2(0, 0));
    std::vector<std::pair<b2Vec2, b2Vec2>> edges;
    for (b2Body* b = f.boxWorld->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* fx = b->GetFixtureList(); fx; fx = fx->GetNext())
            if (auto* e = dynamic_cast<b2EdgeShape*>(fx->GetShape())) edges.emplace_back(e->m_vertex1, e->m_vertex2);
    ASSERT_EQ(edges.size(), 4u);
    float maxX = 0, maxY = 0;
    for (auto& [a, b] : edges) maxX = std::max({maxX, a.x, b.x}), maxY = std::max({maxY, a.y, b.y});
    EXPECT_FLOAT_EQ(maxX, 31);
    EXPECT_FLOAT_EQ(maxY, 31);

    // Service characters in scan order: the top row first.
    ASSERT_EQ(f.npcs.count(), 3);
    MonterObject* summon = f.npcs.at(0);
    EXPECT_EQ(summon->typeId, 1);
    EXPECT_EQ(summon->lv, 1);
    EXPECT_EQ(summon->position(), eng::Vec2(175, 975));
    EXPECT_EQ(summon->localZ(), 525);
    EXPECT_EQ(summon->contentSize(), eng::Size(80, 120));
    EXPECT_EQ(summon->body, nullptr);
    EXPECT_EQ(frames(summon), (std::vector<std::string>{"mvnpc1.png", "npctitle.png"}));
    MonterObject* kindless = f.npcs.at(1);
    EXPECT_EQ(kindless->typeId, 0);
    MonterObject* portal = f.npcs.at(2);
    EXPECT_EQ(portal->typeId, 6);
    EXPECT_EQ(portal->position(), eng::Vec2(25, 25));
    EXPECT_EQ(portal->localZ(), 0) << "the portal lies under everything";
    EXPECT_EQ(frames(portal), (std::vector<std::string>{"effect_bingjia_lianb_buff_01.png"}));
    EXPECT_EQ(portal->children().front()->actionCount(), 1) << "animated";

    // Titles by kind, through the screen's texts; kind 0 has an empty one.
    auto title = [](MonterObject* m) {
        // The fallback text keeps a missing label apart from an empty one: kind 0 has a label
        // without text, the portal has no label.
        for (eng::Node* c : m->children())
            if (auto* l = dynamic_cast<eng::Label*>(c)) return l->text();
        return std::string("<none>");
    };
    EXPECT_EQ(title(summon), "t21");
    EXPECT_EQ(title(kindless), "");
    EXPECT_EQ(title(portal), "<none>");

    // Decor: frame by gid - 1, no body, in no list.
    MapObject* decor = nullptr;
    for (eng::Node* c : f.container->children())
        if (auto* m = dynamic_cast<MapObject*>(c)) decor = m;
    ASSERT_NE(decor, nullptr);
    EXPECT_EQ(decor->frameName(), "mapobj3.png");
    EXPECT_EQ(decor->position(), eng::Vec2(275, 475));
    EXPECT_EQ(decor->anchor(), eng::Vec2(0.5f, 0.15f));
    EXPECT_EQ(decor->localZ(), 1025);
}

TEST_F(CityFieldTest, ThePlayersLabelIsRedWhateverItsRankAndItsBadgeFollowsTheRank) {
    writeMap("map/c.tmx", cityMap(20, {}, {}));
    struct Case { const char* name; int ownIndex; const char* badge; const char* shown; } cases[] = {
        {"Bo", -1, nullptr, "t1"},  // 2 bytes: unnamed; no own entry: no badge
        {"Dũng", 1, "rankchar2.png", "Dũng"},
        {"Mailan", 6, "rankchar4.png", "Mailan"},
    };
    for (const Case& c : cases) {
        player.rankEntries.clear();
        // Fills the ranking up to the player's own place, with id -1 for the player and 100 + i
        // for the others. Index 1 makes the player second, with badge 2; index 6 makes the player
        // seventh, with badge 4. Index -1 leaves the ranking empty.
        for (int i = 0; i <= c.ownIndex; ++i) rank(i == c.ownIndex ? -1 : 100 + i, 1, 10);
        MapClass& f = build("map/c.tmx");
        DataObject& d = *player.currentData;
        d.setName(c.name);
        d.upc3 = 700;
        MonterObject* hero = f.addHero(&d, {500.7f, 300.2f});
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->position(), eng::Vec2(500, 300)) << c.name;
        EXPECT_FLOAT_EQ(hero->scale(), 0.7f);
        EXPECT_EQ(hero->typeId, 1);
        EXPECT_EQ(hero->upc3, 700);
        EXPECT_EQ(hero->localZ(), 1200);
        ASSERT_NE(hero->armature, nullptr);
        EXPECT_EQ(hero->armature->name(), "role_a");
        ASSERT_NE(hero->body, nullptr);
        EXPECT_FLOAT_EQ(hero->body->GetPosition().x, 500.f / 32);
        eng::Label* label = nameLabel(hero);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), c.shown);
        EXPECT_EQ(label->color(), (eng::Rgb{255, 160, 150})) << c.name;
        const std::vector<std::string> shown = frames(hero);
        // A null badge is searched for as "-", because comparing a std::string with a null char
        // pointer is undefined. That case expects the search to fail.
        const bool hasBadge = std::find(shown.begin(), shown.end(), c.badge ? c.badge : "-") != shown.end();
        EXPECT_EQ(hasBadge, c.badge != nullptr) << c.name;
        EXPECT_FLOAT_EQ(label->position().x, c.badge ? 50 : 40) << c.name;
        field.reset();
        root->removeAllChildren();
    }
}

TEST_F(CityFieldTest, AWalkerNamedAfterARankingEntryShowsThatEntrysClassLevelAndBadge) {
    writeMap("map/c.tmx", cityMap(20, {}, {}));
    rank(-1, 1, 40);  // the player
    rank(4, 3, 25);   // opponent with name id 4
    MapClass& f = build("map/c.tmx");
    // lifetime, move timer, the 35 % draw missed, pool index 3 of 5 -> name id 4.
    random->push({0.5f, 0.5f, 0.9f, 0.7f});
    MonterObject* w = f.addHeroEp(1, {400, 400});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->wait, 65000);
    EXPECT_EQ(w->moveTimer, 300);
    EXPECT_EQ(w->nameId, 4);
    EXPECT_EQ(nameLabel(w)->text(), "Dan");
    EXPECT_EQ(w->typeId, 3) << "the entry's class, not the one asked for";
    EXPECT_EQ(w->lv, 25);
    EXPECT_EQ(w->armature->name(), "role_c");
    EXPECT_EQ(nameLabel(w)->color(), (eng::Rgb{255, 190, 255})) << "rank 2";
    const std::vector<std::string> shown = frames(w);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "rankchar2.png"), shown.end());
    EXPECT_EQ(f.walkers.count(), 1);
    EXPECT_EQ(f.nameIds, (std::vector<int>{1, 2, 3, 5}));

    // An unranked name: the class asked for, a level below the lowest entry's.
    random->push({0.1f, 0.1f, 0.9f, 0.0f, 0.5f});
    MonterObject* u = f.addHeroEp(2, {400, 400});
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->nameId, 1);
    EXPECT_EQ(u->typeId, 2);
    EXPECT_EQ(u->lv, 12) << "int(0.5 x 25)";
    EXPECT_EQ(u->armature->name(), "role_b");
    EXPECT_EQ(nameLabel(u)->color(), (eng::Rgb{255, 255, 255}));
}

// An entry whose class is no character's (the lowest int among them) takes
// the look of the class asked for.
TEST_F(CityFieldTest, AWalkerOfAnEntryWithAnAbsurdClassTakesTheLookAskedFor) {
    writeMap("map/c.tmx", cityMap(20, {}, {}));
    rank(-1, 1, 40);
    // INT_MIN is the hardest edge: subtracting 1 from it overflows a signed int, so a class has to
    // be checked for range before it is turned into an index.
    rank(4, INT_MIN, 25);
    MapClass& f = build("map/c.tmx");
    random->push({0.5f, 0.5f, 0.9f, 0.7f});  // as above: name id 4
    MonterObject* w = f.addHeroEp(2, {400, 400});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->nameId, 4);
    EXPECT_EQ(w->armature->name(), "role_b");
}

TEST_F(CityFieldTest, NamesGoBackToTheEndOfThePoolAndAnEmptyPoolMakesNoWalker) {
    writeMap("map/c.tmx", cityMap(20, {}, {}));
    MapClass& f = build("map/c.tmx");
    random->push({0.5f, 0.5f, 0.9f, 0.0f});
    MonterObject* w = f.addHeroEp(1, {300, 300});
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->nameId, 1);
    b2Body* body = w->body;
    ASSERT_NE(body, nullptr);
    const int bodies = f.boxWorld->GetBodyCount();
    // Removal undoes three things together: the walker leaves the list, its body leaves the world
    // and its name id returns to the pool. The body count is therefore read beforehand, and w is
    // not used afterwards.
    f.removeHeroEp(w);
    EXPECT_EQ(f.walkers.count(), 0);
    EXPECT_EQ(f.boxWorld->GetBodyCount(), bodies - 1);
    EXPECT_EQ(f.nameIds, (std::vector<int>{2, 3, 4, 5, 1}));
    random->push(0.99f);
    EXPECT_EQ(f.getNameId(), 1) << "the last place of the pool can be drawn";

    // No opponent names: nothing to name a walker with.
    player.opponentNames.clear();
    MapClass& empty = build("map/c.tmx");
    EXPECT_TRUE(empty.nameIds.empty());
    EXPECT_EQ(empty.getNameId(), 0);
    EXPECT_EQ(empty.addHeroEp(1, {300, 300}), nullptr);
    EXPECT_EQ(empty.walkers.count(), 0);
    for (int id : {-1, 0, 1, 6}) EXPECT_EQ(empty.opponentName(id), "") << id;
}

TEST_F(CityFieldTest, MovingZeroesTheVelocityThenPushesAndFacesTheWay) {
    writeMap("map/c.tmx", cityMap(20, {}, {}));
    MapClass& f = build("map/c.tmx");
    MonterObject* hero = f.addHero(player.currentData, {500, 500});
    ASSERT_NE(hero, nullptr);
    // The push works as an impulse: the velocity changes at once by push / mass, so the checks
    // below need no world step between the call and the result.
    const float mass = hero->body->GetMass();

    f.heroMoveTo(hero, {500, 800}, false);  // straight up
    EXPECT_NEAR(hero->targetX, 0, 1e-6);
    EXPECT_FLOAT_EQ(hero->targetY, 0.2f) << "y grows upward";
    EXPECT_TRUE(hero->moving);
    EXPECT_FLOAT_EQ(hero->armature->scaleX(), -1) << "target.x is not greater: faces left";
    EXPECT_NEAR(hero->body->GetLinearVelocity().y, 0.2f / mass, 1e-4);

    f.heroMoveAngle(hero, 0);  // the pad, to the right: the old push is gone
    EXPECT_FLOAT_EQ(hero->targetX, 0.3f);
    EXPECT_NEAR(hero->body->GetLinearVelocity().x, 0.3f / mass, 1e-4);
    EXPECT_NEAR(hero->body->GetLinearVelocity().y, 0, 1e-5);
    EXPECT_FLOAT_EQ(hero->armature->scaleX(), 1);

    f.heroMoveTo(hero, {}, true);
    EXPECT_FALSE(hero->moving);
    EXPECT_EQ(hero->body->GetLinearVelocity(), b2Vec2(0, 0));

    struct Anim { int index; const char* movement; } anims[] = {{0, "breath"}, {1, "walk"}, {2, "attack1"}, {7, "breath"}};
    for (const Anim& a : anims) {
        f.heroAniByIndex(hero, a.index);
        EXPECT_EQ(hero->armature->movementName(), a.movement) << a.index;
    }
}

TEST_F(CityFieldTest, ADragOntoALimitIsNotAppliedAndATouchEndingExactlyDAwayIsATap) {
    writeMap("map/c.tmx", cityMap(20, {}, {}));
    MapClass& f = build("map/c.tmx");
    // Holder at (400, 240); x limits (300, 500), y limits (-20, 500), strict.
    struct Case { eng::Vec2 by; eng::Vec2 at; } cases[] = {
        {{50, 50}, {450, 290}},
        {{100, 0}, {400, 240}},   // x exactly 500
        {{-100, 0}, {400, 240}},  // x exactly 300
        {{0, -260}, {400, 240}},  // y exactly -20
        {{99, -259}, {499, -19}},
    };
    for (const Case& c : cases) {
        // Each case starts from the centred holder, so offsets do not add up. The last one ends at
        // (499, -19), one pixel inside both limits, and is applied.
        f.container->setPosition(400, 240);
        f.touchBegan({100, 100});
        f.touchMoved((eng::Vec2{100, 100} + c.by));
        EXPECT_EQ(f.container->position(), c.at) << c.by.x << "," << c.by.y;
        EXPECT_EQ(f.touchLast, (eng::Vec2{100, 100} + c.by));
    }
    f.touchBegan({100, 100});
    // Offsets of 12 and 16 give sqrt(144 + 256) = 20, which still counts as a tap; 12 and 16.1
    // give about 20.08, which does not.
    EXPECT_TRUE(f.checkPress({112, 116}, 20)) << "exactly 20 away";
    EXPECT_FALSE(f.checkPress({112, 116.1f}, 20));
}

TEST_F(CityFieldTest, TapTestsFindTheFirstActorWhoseBoxHoldsTheHolderPoint) {
    writeMap("map/c.tmx", cityMap(20, {{3, 0, 2}, {4, 0, 3}}, {}));
    MapClass& f = build("map/c.tmx");
    random->push({0.5f, 0.5f, 0.9f, 0.0f});
    MonterObject* w = f.addHeroEp(1, {600, 600});
    // The holder centred: a design point d is d - (400, 240) + (500, 500).
    EXPECT_EQ(f.toHolder({400, 240}), eng::Vec2(500, 500));
    f.container->setPosition(450, 200);
    EXPECT_EQ(f.toHolder({400, 240}), eng::Vec2(450, 540));

    EXPECT_TRUE(f.checkOpen({175, 975}));
    EXPECT_EQ(f.hitActor, f.npcs.at(0));
    EXPECT_TRUE(f.checkOpen({230, 1050})) << "inside the second one's 80 x 120 box only";
    EXPECT_EQ(f.hitActor, f.npcs.at(1));
    // checkOpen searches the service characters and checkHero the walkers, so each misses a point
    // held by the other kind. Both report through hitActor, so read it before the next hit
    // replaces it.
    EXPECT_FALSE(f.checkOpen({600, 600}));
    EXPECT_TRUE(f.checkHero({600, 620}));
    EXPECT_EQ(f.hitActor, w);
    EXPECT_FALSE(f.checkHero({175, 975}));
}

}  // namespace
