/*
 * Checks the records the game keeps in memory: that new ones start empty, that the player and
 * battle objects give back the references their lists hold, that a map object builds its physics
 * body, and that texts are cut to their capacity. The reference tests hold each record themselves
 * and read refs() before and after the owner goes out of scope. The fixture resets the stage
 * first, as the records are engine objects.
 */
#include <gtest/gtest.h>

#include <string>

#include <box2d/box2d.h>

#include "Constants/TextCap.h"
#include "engine/Stage.h"
#include "frame/records/GameClass.h"
#include "frame/records/MapObject.h"
#include "frame/records/PlayerClass.h"

namespace {

class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Stage::get().reset({800, 480}); }
    void TearDown() override { eng::Stage::get().shutdown(); }
};

TEST_F(RecordsTest, FreshBattleRecordsAreZeroed) {
    eng::Ptr<MonterObject> m = MonterObject::create();
    ASSERT_TRUE(m);
    // A new numeric field of the record belongs in this list, or its starting value goes
    // unchecked.
    const int ints[] = {m->typeId, m->hoid,  m->lv,         m->unitKind,   m->upc1,     m->upc2,     m->upc3,
                        m->upc4,   m->upc5,  m->upc6,       m->upc7,       m->upc8,     m->wait,     m->moveTimer,
                        m->hp,     m->nameId, m->powerBonus, m->powerTimer, m->buffType, m->buffValue, m->buffTimer,
                        m->lifetime};
    for (int v : ints) EXPECT_EQ(v, 0);
    EXPECT_EQ(m->angle + m->targetX + m->targetY, 0.0f);
    EXPECT_FALSE(m->marked || m->moving || m->hostile);
    EXPECT_EQ(m->armature, nullptr);
    EXPECT_EQ(m->body, nullptr);

    eng::Ptr<FireObject> f = FireObject::create();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->fireType + f->damage + f->life, 0);
    EXPECT_EQ(f->vx + f->vy, 0.0f);
    EXPECT_FALSE(f->returns || f->spent || f->byPlayer || f->hitsHero);
    EXPECT_EQ(f->armature, nullptr);

    eng::Ptr<MapObject> o = MapObject::create();
    ASSERT_TRUE(o);
    EXPECT_EQ(o->objectId + o->objectNumber + o->closed, 0);
    EXPECT_EQ(o->icon, nullptr);
    EXPECT_EQ(o->body, nullptr);

    // A plain value, not a counted record: it and its lists end with the scope.
    GameClass g;
    EXPECT_EQ(g.spawnTimer + g.monsterTimer + g.wave + g.waveCount + g.damage + g.mp + g.pp, 0);
    EXPECT_TRUE(g.removals.empty() && g.playerShots.empty() && g.foeShots.empty());
}

TEST_F(RecordsTest, FreshPlayerStateIsEmpty) {
    PlayerClass p;
    EXPECT_FALSE(p.gameLoaded || p.soundOn || p.adsOn || p.highXuColumn || p.battleWon);
    EXPECT_EQ(p.language + p.battleTargetId + p.battleMode + p.battleMapIndex + p.battleTargetLevel +
                  p.battleStars + p.battleHeroExp + p.battleGold + p.battleLevelIndex + p.battleStep,
              0);
    EXPECT_EQ(p.currentData, nullptr);
    EXPECT_TRUE(p.texts.empty() && p.characters.empty() && p.ownedHeroes.empty() && p.enemyTeam.empty() &&
                p.opponentNames.empty());
    // The constructor writes this line and the destructor writes "remove player", which a later
    // test looks for.
    EXPECT_TRUE(eng::logger().contains("Created player"));

    eng::Ptr<DataObject> d = DataObject::create();
    EXPECT_TRUE(d->name.empty() && d->role.empty());
    EXPECT_EQ(d->timesummond1 + d->timesummond2 + d->timephoban + d->timerank, 0u);
    EXPECT_FALSE(d->isgiftnap);
    eng::Ptr<QuestObject> q = QuestObject::create();
    EXPECT_FALSE(q->isok || q->isget);
}

TEST_F(RecordsTest, PlayerReleasesWhatItsListsHold) {
    eng::Ptr<HeroObject> hero = HeroObject::create();
    eng::Ptr<MonterObject> foe = MonterObject::create();
    {
        PlayerClass p;
        p.ownedHeroes.push(hero);
        p.enemyTeam.push(foe);
        // Pushed twice on purpose: a list holds one reference for each place, so foe has 3 with
        // the test's own, and both must be given back.
        p.enemyTeam.push(foe);
        EXPECT_EQ(hero->refs(), 2);
        EXPECT_EQ(foe->refs(), 3);
    }
    EXPECT_EQ(hero->refs(), 1);
    EXPECT_EQ(foe->refs(), 1);
    EXPECT_TRUE(eng::logger().contains("remove player"));
}

TEST_F(RecordsTest, GameClassReleasesEachShotOnce) {
    eng::Ptr<FireObject> a = FireObject::create(), b = FireObject::create(), c = FireObject::create();
    {
        GameClass g;
        g.playerShots.push(a);
        g.foeShots.push(b);
        g.foeShots.push(c);
        g.removals.push(c);
        // c is held by the test, foeShots and removals. Going back to exactly 1 shows that each
        // list gives up its own reference and not the other's.
        EXPECT_EQ(c->refs(), 3);
    }
    EXPECT_EQ(a->refs(), 1);
    EXPECT_EQ(b->refs(), 1);
    EXPECT_EQ(c->refs(), 1);
}

TEST_F(RecordsTest, MapObjectMakesACircleBody) {
    b2World world(b2Vec2(0, 0));
    struct Case { bool isStatic; b2BodyType type; };
    for (Case c : {Case{false, b2_dynamicBody}, Case{true, b2_staticBody}}) {
        SCOPED_TRACE(c.isStatic);
        eng::Ptr<MapObject> o = MapObject::create();
        // The fourth argument is the number of pixels to a metre: (64, 96) / 32 puts the body at
        // (2, 3), and the radius becomes 16 / 32 = 0.5.
        o->setPhysic(&world, {64, 96}, 16, 32, c.isStatic);
        ASSERT_NE(o->body, nullptr);
        EXPECT_EQ(o->body->GetType(), c.type);
        EXPECT_FLOAT_EQ(o->body->GetPosition().x, 2);
        EXPECT_FLOAT_EQ(o->body->GetPosition().y, 3);
        // The body points back to its record with a plain pointer, which does not keep the record
        // alive.
        EXPECT_EQ(o->body->GetUserData().pointer, reinterpret_cast<uintptr_t>(o.get()));
        const b2Fixture* f = o->body->GetFixtureList();
        ASSERT_NE(f, nullptr);
        // Box2D links the fixtures of a body in a list; no next one means that the circle is the
        // only shape.
        EXPECT_EQ(f->GetNext(), nullptr);
        ASSERT_EQ(f->GetType(), b2Shape::e_circle);
        EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 0.5f);
        EXPECT_FLOAT_EQ(f->GetDensity(), 1);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0);
        // Done while the record still exists, since the body holds a plain pointer to it. It also
        // brings the world back to zero bodies for the count below.
        world.DestroyBody(o->body);
    }
    eng::Ptr<MapObject> o = MapObject::create();
    // Without a world, or with a scale of 0 that positions would be divided by, no body is made
    // and the pointer stays null.
    o->setPhysic(nullptr, {1, 1}, 1, 32, false);
    o->setPhysic(&world, {1, 1}, 1, 0, false);
    EXPECT_EQ(o->body, nullptr);
    EXPECT_EQ(world.GetBodyCount(), 0);
    o->setIcon("egg1.png");  // no icon: nothing
}

TEST(TextCapTest, CutsToCapacityOnCharacterBoundaries) {
    const std::string e = "\xE1\xBB\x85";  // a three-byte letter
    // At most capacity - 1 bytes are kept, so 30 keeps 29, and both 1 and 0 keep nothing. A letter
    // that does not fit whole is dropped whole.
    struct Case { std::string text; size_t capacity; std::string kept; };
    const Case cases[] = {
        {"abc", 30, "abc"},
        {std::string(29, 'a'), 30, std::string(29, 'a')},
        {std::string(30, 'a'), 30, std::string(29, 'a')},
        {"abcd" + e, 7, "abcd"},        // 6 bytes kept would split the letter
        {"abcde" + e, 7, "abcde"},      // the letter would need bytes 6..8
        {"abc" + e + "z", 7, "abc" + e},
        {e + e, 4, e},
        {e, 3, ""},
        {"abc", 1, ""},
        {"abc", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(capText(c.text, c.capacity), c.kept) << c.text << " / " << c.capacity;

    eng::Stage::get().reset();
    eng::Ptr<DataObject> d = DataObject::create();
    d->setName(std::string(40, 'n'));
    // The name has a capacity of 30 and the description one of 150, each with one byte left
    // unused.
    EXPECT_EQ(d->name.size(), 29u);
    eng::Ptr<SkillObject> s = SkillObject::create();
    s->setDes(std::string(200, 'd'));
    EXPECT_EQ(s->des.size(), 149u);
    // The records are let go before the stage shuts down; without this they would live on to the
    // end of the test.
    d.reset();
    s.reset();
    eng::Stage::get().shutdown();
}

}  // namespace
