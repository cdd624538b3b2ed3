/*
 * Checks how the field places, moves and removes its units, on a small map that SetUp writes and
 * builds before each test. addHero puts the player's character at a given point, addHeroEp2 a team
 * hero on its post, and addMonterEp a prepared foe at a drawn place; the tests then read the
 * unit's stats, child nodes, armature and Box2D body. Random values are queued with random->push
 * before the call that draws them, in the order of the draws. Pixels and metres meet at 32 px to
 * the metre, which links the distances, radii and impulses expected here.
 */
#include <climits>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "battle/field/FieldFixture.h"
#include "engine/Label.h"
#include "frame/records/RankObject.h"
#include "frame/widgets/RuneCircleClass.h"
#include "frame/widgets/RuneClass.h"

namespace {

// A 1600 x 1000 field with posts 1..3 and 10, and two foe places.
class UnitsTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // Cells are addressed as [row][column] and hold the id of the place. The two layers number
        // their places separately, so id 1 is both a post in Main and a foe place in Unmain.
        auto main = grid(32, 20), unmain = grid(32, 20);
        main[10][2] = 1;
        main[10][4] = 2;
        main[12][4] = 3;
        main[14][4] = 10;
        unmain[5][25] = 1;
        unmain[12][28] = 2;
        build(writeMap("units", fixtureTmx(32, 20, 50, {{"Main", main}, {"Unmain", unmain}})));
    }

    // A foe record as it is before addMonterEp. wait and marked get values that placing has to
    // replace, so a test can tell a placed foe from a refused one.
    eng::Ptr<MonterObject> preparedFoe(int typeId) {
        eng::Ptr<MonterObject> foe = MonterObject::create();
        foe->typeId = typeId;
        foe->lv = 4;
        foe->upc3 = 300;
        foe->wait = 2;  // its wave, until placed
        foe->marked = true;
        return foe;
    }

    // Returns the first armature nested in the unit's own armature, or null when it has none. Only
    // direct children are searched, so the wing has to hang on the armature and not on the unit.
    static eng::Armature* wingOf(MonterObject* unit) {
        for (const auto& c : unit->armature->children())
            if (auto* a = dynamic_cast<eng::Armature*>(c.get())) return a;
        return nullptr;
    }

    // The player data is read at each call, so a test sets name, VIP level or rank entries before
    // calling this. Each call also owns one more hero, of type 1 with status 0, which matters
    // where a test checks an index among the owned heroes.
    MonterObject* character() { return field->addHero(player.currentData, ownHero(1, 0).get(), nullptr, {400, 300}); }
};

// Zero damping: a unit keeps the speed of its impulse, 2.61 m/s for 0.2 and
// 3.91 m/s for 0.3 on the 5 px circle of density 1.
TEST_F(UnitsTest, ImpulsesMoveUnitsAtTheirSpeedOnTheStepWorld) {
    struct Case {
        const char* what;
        std::function<void(MonterObject*)> move;
        // The distance follows from impulse / mass: a disc of radius 5 / 32 = 0.15625 m has mass
        // 0.0767, so 0.2 gives 2.61 m/s, or 83.4 px in the second that 60 frames take. 0.3 gives
        // 125.1 px in the same way.
        float px;  // after 60 frames
        eng::Vec2 direction;
    };
    // Field y grows upward while the pad's angle turns clockwise, so an angle of pi / 2 moves the
    // unit towards negative y.
    const Case cases[] = {
        {"walk to a point", [&](MonterObject* u) { field->heroMoveTo(u, {1200, 300}, false); }, 83.4f, {1, 0}},
        {"walk to a unit", [&](MonterObject* u) {
             eng::Ptr<MonterObject> target = MonterObject::create();
             target->setPosition(400, 900);
             field->monterMoveToEp(u, target.get(), false);
         }, 83.4f, {0, 1}},
        {"pad to the right", [&](MonterObject* u) { field->heroMoveAngle(u, 0); }, 125.1f, {1, 0}},
        {"pad down", [&](MonterObject* u) { field->heroMoveAngle(u, std::numbers::pi_v<float> / 2); }, 125.1f, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new unit for each case, removed at its end, so no speed or position carries over.
        MonterObject* u = character();
        const eng::Vec2 start = u->position();
        c.move(u);
        for (int i = 0; i < 60; ++i) stepFrame();
        const float dx = u->position().x - start.x, dy = u->position().y - start.y;
        EXPECT_NEAR(std::hypot(dx, dy), c.px, 1.0f);
        // Dividing by the distance leaves the pure direction, so a wrong speed and a wrong heading
        // fail separately. A unit that never moved gives 0 / 0, and the NaN fails the check as
        // well.
        EXPECT_NEAR(dx / std::hypot(dx, dy), c.direction.x, 1e-3f);
        EXPECT_NEAR(dy / std::hypot(dx, dy), c.direction.y, 1e-3f);
        EXPECT_TRUE(u->moving);
        // A stop holds it where it is.
        field->heroMoveTo(u, {0, 0}, true);
        EXPECT_FALSE(u->moving);
        const eng::Vec2 stopped = u->position();
        for (int i = 0; i < 10; ++i) stepFrame();
        // Compared exactly: with zero damping even a small remaining speed would shift the unit
        // within these 10 frames.
        EXPECT_EQ(u->position(), stopped);
        field->removeHeroEp(u);
    }
}

// The impulse each operation stores, and the facing it gives.
TEST_F(UnitsTest, MovementStoresItsImpulseAndFacesTheWay) {
    // The character's armature has scale 1 and the team hero's 0.5, so the pair shows that turning
    // round changes only the sign and keeps the size.
    MonterObject* u = character();
    MonterObject* hero = field->addHeroEp2(ownHero(2, 1).get(), false, nullptr);
    ASSERT_NE(hero, nullptr);
    auto target = [](float x, float y) {
        eng::Ptr<MonterObject> t = MonterObject::create();
        t->setPosition(x, y);
        return t;
    };
    struct Case {
        const char* what;
        MonterObject* unit;
        std::function<void()> move;
        float ix, iy, scaleX;  // 0: either way (straight up or down)
    };
    // The cases share u and run in order, each starting from the impulse and facing the one before
    // left. A new impulse replaces the old: the second case expects 0 in x although the first had
    // just given 0.2.
    const Case cases[] = {
        {"unit to the right", u, [&] { field->monterMoveToEp(u, target(700, 300).get(), false); }, 0.2f, 0, 1},
        {"unit straight above", u, [&] { field->monterMoveToEp(u, target(400, 600).get(), false); }, 0, 0.2f, 0},
        {"unit to the left", u, [&] { field->monterMoveToEp(u, target(100, 300).get(), false); }, -0.2f, 0, -1},
        {"hero to the left", hero, [&] { field->monterMoveToEp(hero, target(10, hero->position().y).get(), false); },
         -0.2f, 0, -0.5f},
        {"pad down", u, [&] { field->heroMoveAngle(u, std::numbers::pi_v<float> / 2); }, 0, -0.3f, -1},
        {"pad right", u, [&] { field->heroMoveAngle(u, 0); }, 0.3f, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.move();
        EXPECT_NEAR(c.unit->targetX, c.ix, 1e-6f);
        EXPECT_NEAR(c.unit->targetY, c.iy, 1e-6f);
        if (c.scaleX != 0) {
            EXPECT_FLOAT_EQ(c.unit->armature->scaleX(), c.scaleX);
        }
        // Speed times mass gives back the impulse, which shows that the body got the same value as
        // the unit's fields and that no earlier speed was added to it.
        const b2Vec2 v = c.unit->body->GetLinearVelocity();
        const float mass = c.unit->body->GetMass();
        EXPECT_NEAR(v.x * mass, c.ix, 1e-5f);
        EXPECT_NEAR(v.y * mass, c.iy, 1e-5f);
    }

    // monterMoveToEp draws a move timer of 250..449 frames and starts "walk".
    field->heroMoveTo(u, {}, true);
    u->moving = false;
    // The draw 0.5 becomes 0.5 * 200 + 250 = 350 frames.
    random->push(0.5f);
    field->monterMoveToEp(u, target(700, 300).get(), false);
    EXPECT_EQ(u->moveTimer, 350);
    EXPECT_EQ(u->armature->movementName(), "walk");
    // heroMoveTo leaves the point's x in targetX and starts no animation.
    field->heroAniByIndex(u, 0);
    // No frame has been stepped in this test, so u still stands at x 400 and the point at x 100
    // lies to its left. targetY, unlike targetX, holds the impulse: 0, not the point's 300.
    field->heroMoveTo(u, {100, 300}, false);
    EXPECT_EQ(u->targetX, 100);
    EXPECT_NEAR(u->targetY, 0, 1e-6f);
    EXPECT_EQ(u->armature->scaleX(), -1);
    EXPECT_EQ(u->armature->movementName(), "breath");
}

// The limits apply to the sum of hero and item, not to each part: defence 300 + 150 = 450 is
// placed as 400. Stat 6 has a floor instead of a cap: 50 is raised to 90, while 40 + 70 = 110
// stays.
TEST_F(UnitsTest, StatsAreCappedWhenPlaced) {
    struct Case {
        const char* what;
        int stat;  // 4..8
        int hero, item, placed;
    };
    const Case cases[] = {
        {"range 50", 6, 50, 0, 90},          {"range 89", 6, 89, 0, 90},        {"range 90", 6, 90, 0, 90},
        {"range from the item", 6, 40, 70, 110}, {"defence 450", 4, 450, 0, 400}, {"defence 400", 4, 400, 0, 400},
        {"defence with item", 4, 300, 150, 400}, {"magic defence 450", 5, 450, 0, 400}, {"critical 350", 7, 350, 0, 300},
        {"critical 299", 7, 299, 0, 299},     {"speed 200", 8, 200, 0, 150},      {"speed 150", 8, 150, 0, 150},
    };
    // Returns a reference, so the same helper writes the stat into hero, item and foe records and
    // reads it from placed units. Any number outside 4..7 selects upc8.
    auto statOf = [](auto& r, int n) -> int& {
        switch (n) {
            case 4: return r.upc4;
            case 5: return r.upc5;
            case 6: return r.upc6;
            case 7: return r.upc7;
            default: return r.upc8;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Status 2 names a post that the map has; without one addHeroEp2 would return null and the
        // loop below would read through it.
        eng::Ptr<HeroObject> h = ownHero(3, 2);
        eng::Ptr<ItemObject> item = ItemObject::create();
        statOf(*h, c.stat) = c.hero;
        statOf(*item, c.stat) = c.item;
        h->upc1 = 10;
        item->upc1 = 5;
        MonterObject* character = field->addHero(player.currentData, h.get(), item.get(), {300, 300});
        MonterObject* hero = field->addHeroEp2(h.get(), false, item.get());
        eng::Ptr<MonterObject> foe = preparedFoe(1);
        // addMonterEp takes no item, so the foe carries the whole sum itself and has to end at the
        // same limit.
        statOf(*foe, c.stat) = c.hero + c.item;
        ASSERT_NE(field->addMonterEp(foe.get()), nullptr);
        for (MonterObject* u : {character, hero, foe.get()}) {
            EXPECT_EQ(statOf(*u, c.stat), c.placed);
            EXPECT_EQ(u->hp, u->upc3);
        }
        // Attack stands for a stat below any limit: 10 + 5 stays 15.
        EXPECT_EQ(character->upc1, 15);
        field->removeHeroEp(character);
        field->removeHeroEp(hero);
        field->removeMonterEp(foe.get());
    }
}

// Stats that grew to the top of the int range add the bonus item's without
// overflowing: attack and hit points stay at the top.
TEST_F(UnitsTest, StatsAtTheTopOfTheRangeAddTheItemsWithoutOverflow) {
    eng::Ptr<HeroObject> h = ownHero(3, 2);
    eng::Ptr<ItemObject> item = ItemObject::create();
    // The true sum is 4294967293, which a 32-bit int would wrap to -3. Both ways of placing a hero
    // have to stop at the top instead.
    h->upc1 = h->upc2 = h->upc3 = INT_MAX - 1;
    item->upc1 = item->upc2 = item->upc3 = INT_MAX;
    MonterObject* character = field->addHero(player.currentData, h.get(), item.get(), {300, 300});
    MonterObject* hero = field->addHeroEp2(h.get(), false, item.get());
    for (MonterObject* u : {character, hero}) {
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->upc1, INT_MAX);
        EXPECT_EQ(u->upc2, INT_MAX);
        EXPECT_EQ(u->upc3, INT_MAX);
        EXPECT_EQ(u->hp, INT_MAX);
    }
}

TEST_F(UnitsTest, TheCharacterCarriesBarNameMarkAndArmature) {
    random->push(0.25f);  // wait = int(0.25 * 100 + 50)
    MonterObject* u = character();
    EXPECT_EQ(u->frameName(), "mvnpcstand.png");
    EXPECT_EQ(u->contentSize(), (eng::Size{80, 120}));
    EXPECT_EQ(u->anchor(), (eng::Vec2{0.5f, 0.2f}));
    EXPECT_FLOAT_EQ(u->scale(), 0.7f);
    EXPECT_EQ(u->localZ(), 1200);
    EXPECT_EQ(u->typeId, 1);
    EXPECT_EQ(u->unitKind, 0);
    EXPECT_EQ(u->wait, 75);
    EXPECT_EQ(u->hp, 500);
    // Parts are looked up by tag: 11 is the hit point bar, 88 the name and 0 the armature. Other
    // code that finds them this way depends on these numbers staying unique within the unit.
    auto* bar = dynamic_cast<RuneClass*>(u->childByTag(11));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->localZ(), 15);
    EXPECT_EQ(bar->max, 500);
    EXPECT_EQ(bar->value, 500);
    auto* label = dynamic_cast<eng::Label*>(u->childByTag(88));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Aldo");
    EXPECT_EQ(label->color(), (eng::Rgb{255, 250, 0}));
    EXPECT_EQ(u->armature->name(), "role_046");
    EXPECT_EQ(u->armature->localZ(), 10);
    EXPECT_EQ(u->childByTag(0), u->armature);
    EXPECT_EQ(u->armature->position(), (eng::Vec2{40, 22}));
    EXPECT_EQ(u->armature->movementIndex(), 0);
    EXPECT_NE(u->find([](eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        return s && s->frameName() == "mvattackselect.png" && n->localZ() == 500;
    }), nullptr);
    ASSERT_NE(u->body, nullptr);
    // 400 px / 32 = 12.5 m, and the 5 px circle gives 5 / 32 = 0.15625 m.
    EXPECT_FLOAT_EQ(u->body->GetPosition().x, 12.5f);
    EXPECT_FLOAT_EQ(u->body->GetFixtureList()->GetShape()->m_radius, 0.15625f);
    // The body holds a bare pointer back to its unit, so it must not outlive the unit; removal has
    // to take both.
    EXPECT_EQ(reinterpret_cast<MonterObject*>(u->body->GetUserData().pointer), u);

    // A name of 3 bytes or less shows text 1.
    for (const char* name : {"Bob", "Bobo"}) {
        player.currentData->name = name;
        MonterObject* v = field->addHero(player.currentData, nullptr, nullptr, {200, 200});
        // The fourth byte decides: "Bob" falls back to the text, "Bobo" is shown as it is. The
        // null hero and item above show that neither is needed to place a character.
        EXPECT_EQ(dynamic_cast<eng::Label*>(v->childByTag(88))->text(), std::string(name) == "Bob" ? "text1" : name);
    }

    // Attack ends, breath plays again.
    field->heroAniByIndex(u, 2);
    EXPECT_EQ(u->armature->movementName(), "attack1");
    // 0.6 s is enough for the attack movement to end, and its end is what brings breath back.
    eng::Stage::get().advanceTime(0.6);
    EXPECT_EQ(u->armature->movementName(), "breath");
}

TEST_F(UnitsTest, WingsFollowTheVipLevel) {
    struct Case {
        int vip;
        const char* wing;
    };
    // The wing changes at levels 3, 6 and 9, and the cases stand on both sides of each step.
    const Case cases[] = {{0, nullptr},     {2, nullptr},     {3, "wing_m_01"}, {5, "wing_m_01"},
                          {6, "wing_m_02"}, {8, "wing_m_02"}, {9, "wing_m_03"}, {12, "wing_m_03"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("vip " + std::to_string(c.vip));
        player.currentData->vip1 = c.vip;
        // Units of earlier cases stay on the field; wingOf looks only inside this one, so they do
        // not disturb the result.
        MonterObject* u = character();
        eng::Armature* wing = wingOf(u);
        if (!c.wing) {
            EXPECT_EQ(wing, nullptr);
            continue;
        }
        ASSERT_NE(wing, nullptr);
        EXPECT_EQ(wing->name(), c.wing);
        EXPECT_EQ(wing->localZ(), -5);
        EXPECT_EQ(wing->scaleX(), -1);
        EXPECT_EQ(wing->position(), (eng::Vec2{0, 40}));
        EXPECT_EQ(wing->movementIndex(), 1);
        EXPECT_TRUE(wing->playing());
    }
}

TEST_F(UnitsTest, RankBadgeComesFromThePlayersOwnEntry) {
    struct Case {
        int position;  // 1-based place of the own entry; 0 none
        const char* effect;
        const char* badge;
    };
    const Case cases[] = {{2, "electric_ball01.png", "rankchar2.png"},
                          {3, "electric_ball01.png", "rankchar3.png"},
                          {7, "gsqg_001.png", "rankchar4.png"},
                          {0, nullptr, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE("place " + std::to_string(c.position));
        player.rankEntries.clear();
        for (int i = 1; i <= 8; ++i) {
            eng::Ptr<RankObject> r = RankObject::create();
            // The own entry is the one with id -1, and its place is its index in the list plus
            // one. For position 0 no entry gets -1, so the player has no rank.
            r->id = i == c.position ? -1 : i;
            player.rankEntries.push(r.get());
        }
        MonterObject* u = character();
        auto sprite = [&](const char* frame, int z) {
            return dynamic_cast<eng::Sprite*>(u->find([&](eng::Node* n) {
                auto* s = dynamic_cast<eng::Sprite*>(n);
                // The parent check keeps the match to direct children of the unit, since find also
                // reaches nodes further down.
                return n->parent() == u && n->localZ() == z && s && s->frameName() == frame;
            }));
        };
        EXPECT_EQ(u->childByTag(0), u->armature) << "tag 0 is the armature's";
        // With a badge, the bar and the name move 10 px to the right to make room; without one
        // they stay centred at 40, half the unit's width.
        const float x = c.effect ? 50 : 40;
        EXPECT_EQ(u->childByTag(11)->position().x, x);
        EXPECT_EQ(u->childByTag(88)->position().x, x);
        if (!c.effect) {
            // Searches for the name's prefix at any depth and z, so a badge of any rank in any
            // spot would fail the case.
            EXPECT_EQ(u->find([](eng::Node* n) {
                auto* s = dynamic_cast<eng::Sprite*>(n);
                return s && s->frameName().rfind("rankchar", 0) == 0;
            }), nullptr);
            continue;
        }
        eng::Sprite* effect = sprite(c.effect, 2);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->position(), (eng::Vec2{40, 20}));
        EXPECT_EQ(effect->actionCount(), 1);  // the frame loop
        eng::Sprite* badge = sprite(c.badge, 17);
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->position(), (eng::Vec2{5, 145}));
    }
}

// A team hero stands on the post of its status, or nowhere.
TEST_F(UnitsTest, TeamHeroesStandOnTheirPostOrAreLeftOut) {
    // A refused hero must leave no trace, so the list is counted before the two refusals and
    // compared after them.
    const size_t before = field->heroUnits.size();
    EXPECT_EQ(field->addHeroEp2(ownHero(1, 4).get(), false, nullptr), nullptr);  // no post 4
    EXPECT_EQ(field->addHeroEp2(ownHero(99, 1).get(), false, nullptr), nullptr);  // no catalogue entry 99
    EXPECT_EQ(field->heroUnits.size(), before);

    MonterObject* hero = field->addHeroEp2(ownHero(2, 3).get(), false, nullptr);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->position(), field->getPlaceById(3)->position());
    EXPECT_EQ(hero->typeId, 2);
    EXPECT_EQ(hero->hoid, 102);
    EXPECT_EQ(hero->lv, 5);
    // The kind is 10 although the hero stands on post 3, so it marks a team hero and is not the
    // post's number; the character has kind 0.
    EXPECT_EQ(hero->unitKind, 10);
    EXPECT_EQ(hero->armature->name(), "hero2");
    EXPECT_EQ(hero->armature->scaleX(), 0.5f);
    EXPECT_EQ(hero->armature->movementName(), "breath");
    ASSERT_NE(dynamic_cast<RuneClass*>(hero->childByTag(11)), nullptr);
    EXPECT_EQ(hero->childByTag(88), nullptr);
}

TEST_F(UnitsTest, FoesEnterAtARandomPlaceWithRingAndEntrance) {
    eng::Ptr<MonterObject> foe = preparedFoe(3);
    // The place is drawn first: int(0.6 * 2) = 1 picks the second foe place. Swapping the draws
    // would change both the position and the wait.
    random->push({0.6f, 0.1f});  // place 1 of 2; wait int(0.1 * 100 + 50)
    ASSERT_EQ(field->addMonterEp(foe.get()), foe.get());
    EXPECT_EQ(foe->position(), field->foePlaces.at(1)->position());
    EXPECT_EQ(foe->frameName(), "mvmonterstand.png");
    EXPECT_EQ(foe->contentSize(), (eng::Size{80, 80}));
    EXPECT_EQ(foe->wait, 60);
    EXPECT_FALSE(foe->marked);
    EXPECT_EQ(foe->hp, 300);
    EXPECT_EQ(foe->lv, 4);
    auto* ring = dynamic_cast<RuneCircleClass*>(foe->childByTag(11));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->localZ(), 3);
    EXPECT_FLOAT_EQ(ring->scaleY(), 0.53f);
    EXPECT_EQ(ring->max, 300);
    EXPECT_EQ(foe->armature->name(), "hero3");
    EXPECT_EQ(foe->armature->position(), (eng::Vec2{40, 40}));
    EXPECT_EQ(foe->armature->scaleX(), -1);
    // The entrance effect is a separate node in the container, added after the foe, and is found
    // as the last child. It has to be read before anything else is placed.
    auto* entrance = dynamic_cast<eng::Armature*>(field->container->children().back().get());
    ASSERT_NE(entrance, nullptr);
    EXPECT_EQ(entrance->name(), "ui_dachenggong");
    EXPECT_EQ(entrance->position(), foe->position());
    EXPECT_EQ(field->foeUnits.back(), foe.get());

    // An unknown type places nothing and keeps the record as it was.
    eng::Ptr<MonterObject> stray = preparedFoe(40);
    EXPECT_EQ(field->addMonterEp(stray.get()), nullptr);
    // The refusal comes before the record is touched, so the wave number in wait survives and the
    // caller can still use the record.
    EXPECT_EQ(stray->wait, 2);
    EXPECT_EQ(stray->parent(), nullptr);

    // Removal takes body, node and list entry.
    const int bodies = field->physics->GetBodyCount();
    field->removeMonterEp(foe.get());
    EXPECT_EQ(field->physics->GetBodyCount(), bodies - 1);
    // The test's own Ptr keeps the record alive after removal, so its cleared body and parent can
    // be read.
    EXPECT_EQ(foe->body, nullptr);
    EXPECT_EQ(foe->parent(), nullptr);
    EXPECT_TRUE(field->foeUnits.empty());

    // A field without foe places lets no foe in.
    build(writeMap("noplaces", fixtureTmx(32, 20, 50, {{"Main", grid(32, 20)}})));
    // Type 1 is one the first field accepted, so only the absent Unmain layer can be the cause of
    // the null.
    EXPECT_EQ(field->addMonterEp(preparedFoe(1).get()), nullptr);
}

// Removing the main unit hands control to the first hero-side unit left;
// after the last one nobody is in control.
TEST_F(UnitsTest, MainUnitIsHandedOverAndNullAfterTheLast) {
    // Its result is not used: it fills index 0 of the owned heroes, which puts the hero on post 10
    // at index 1. With one hero fewer, a lookup that always reported the first index would pass
    // too.
    ownHero(3, 2);
    eng::Ptr<HeroObject> onPost10 = ownHero(2, 10);
    MonterObject* c = character();
    field->mainUnit = c;
    MonterObject* hero = field->addHeroEp2(onPost10.get(), false, nullptr);
    ASSERT_NE(hero, nullptr);
    // The removed unit is both the main and the picked one, so removal has to clear the second
    // pointer as well as hand over the first.
    field->pickedUnit = c;
    const int bodies = field->physics->GetBodyCount();

    field->removeHeroEp(c);
    EXPECT_EQ(field->mainUnit, hero);
    EXPECT_EQ(field->pickedUnit, nullptr);
    EXPECT_EQ(field->physics->GetBodyCount(), bodies - 1);
    // The owned hero whose status is the new main unit's kind (10): index 1.
    ASSERT_EQ(owner.calls.size(), 1u);
    EXPECT_EQ(owner.calls[0], (std::pair<int, int>{77, 1}));

    field->removeHeroEp(hero);
    EXPECT_EQ(field->mainUnit, nullptr);
    EXPECT_TRUE(field->heroUnits.empty());
    // With nobody left to take control, the owner is not called again.
    EXPECT_EQ(owner.calls.size(), 1u);
    EXPECT_EQ(field->physics->GetBodyCount(), 1);  // the walls

    // Removing a unit that is not the main one leaves the main unit alone.
    MonterObject* a = character();
    MonterObject* b = character();
    field->mainUnit = a;
    // The main unit stays although b was placed later, so neither placing nor removing another
    // unit moves control.
    field->removeHeroEp(b);
    EXPECT_EQ(field->mainUnit, a);
}

}  // namespace
