/*
 * Opens the dragon home for a prepared character and checks that records, lists and walking
 * dragons stay in step. A hero's status is its team post, 0 meaning none; joining or leaving
 * changes the post, the power in lc, the ring and the dragons on the field together. Food goes
 * from an owned item to the ground, then either into a dragon, whose meal times it sets, or back
 * to the items on close. Heroes and items are given before the screen opens; pick code 50 reports
 * a dragon row and 60 a food row.
 */
#include "bases/home/HomeFixture.h"

#include <box2d/box2d.h>

#include "engine/Services.h"

namespace {
constexpr eng::Rgb kRed{255, 160, 150};
constexpr eng::Rgb kNeed{255, 240, 235};  // hungry, thirsty
bool same(eng::Rgb a, eng::Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
}  // namespace

TEST_F(HomeTest, MoreThanFiveSavedPostsShowFiveOfFiveInRedAndAllWalk) {
    clearTeam();
    const int ids[6] = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 6; ++i) giveHero(ids[i], i + 1);
    auto* home = open<homedragon>(16);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->ring()->value, 5);
    EXPECT_EQ(label(home, homedragon::kCountTag), "5/5");
    EXPECT_TRUE(same(home->childByTag(homedragon::kCountTag)->color(), kRed));
    EXPECT_EQ(home->field()->walkers.count(), 6);
    // Each dragon carries its hero's post.
    for (MonterObject* d : home->field()->walkers) EXPECT_EQ(player().ownedHeroes.atInt(d->buffType)->status, d->unitKind);
}

TEST_F(HomeTest, JoiningTakesThePostsOfTheTypeInOrderAndAFourthIsRefused) {
    clearTeam();
    player().currentData->lc = 3;
    // Heroes 1, 4 and 7 are of type 1; one more hero 1 makes a fourth.
    HeroObject* heroes[4] = {giveHero(1, 0, 10), giveHero(4, 0, 20), giveHero(7, 0, 30), giveHero(1, 0, 40)};
    auto* home = open<homedragon>(16);
    ASSERT_NE(home, nullptr);
    const int before = home->ring()->value;
    // Rows are found by hoid, the number of the owned hero, because catalogue id 1 is owned twice
    // here. Posts 1, 2 and 3 belong to type 1, so the fourth pick changes neither the ring nor the
    // power.
    for (HeroObject* h : heroes) pick(home, home->dragonList, 50, rowOf(home->dragonList, h->hoid));
    EXPECT_EQ(heroes[0]->status, 1);
    EXPECT_EQ(heroes[1]->status, 2);
    EXPECT_EQ(heroes[2]->status, 3);
    EXPECT_EQ(heroes[3]->status, 0) << "all three posts of the type are held";
    EXPECT_EQ(home->ring()->value, before + 3);
    EXPECT_EQ(player().currentData->lc, 3 + 10 + 20 + 30);
    EXPECT_TRUE(home->dragonList->items.atInt(rowOf(home->dragonList, heroes[0]->hoid))->childByTag(33));
    EXPECT_FALSE(home->dragonList->items.atInt(rowOf(home->dragonList, heroes[3]->hoid))->childByTag(33));

    // Leaving gives the post back and takes the power off, never below 0.
    player().currentData->lc = 15;
    // Picking a hero who already holds a post takes it out again. 15 - 30 would be -15, so the
    // power stops at 0.
    pick(home, home->dragonList, 50, rowOf(home->dragonList, heroes[2]->hoid));
    EXPECT_EQ(heroes[2]->status, 0);
    EXPECT_EQ(player().currentData->lc, 0);
    EXPECT_EQ(home->ring()->value, before + 2);
    for (MonterObject* d : home->field()->walkers) EXPECT_NE(d->unitKind, 3);
    EXPECT_EQ(label(home, homedragon::kCountTag), std::to_string(before + 2) + "/5");
}

TEST_F(HomeTest, TappingATeamDragonOnTheMapTakesItOut) {
    clearTeam();
    HeroObject* h = giveHero(2, 4, 7);
    player().currentData->lc = 50;
    auto* home = open<homedragon>(16);
    wait(0.6);
    ASSERT_EQ(home->field()->walkers.count(), 1);
    MonterObject* dragon = home->field()->walkers.front();
    // Into the middle of the screen, where the tap lands.
    const eng::Vec2 middle = home->field()->toHolder({400, 240});
    // The body is moved rather than the node, in metres of 32 pixels. update(0) then brings the
    // node to its body without time passing, so toWorld below gives the new place for the tap.
    dragon->body->SetTransform(b2Vec2(middle.x / 32, middle.y / 32), 0);
    home->update(0);
    eng::Stage::get().tap(dragon->toWorld({40, 60}));
    EXPECT_EQ(h->status, 0);
    EXPECT_EQ(home->field()->walkers.count(), 0);
    EXPECT_EQ(player().currentData->lc, 43);
    EXPECT_FALSE(home->dragonList->items.atInt(rowOf(home->dragonList, h->hoid))->childByTag(33));
}

TEST_F(HomeTest, DroppingTheLastUnitRemovesTheRowAndGroundFoodComesBackOnClose) {
    dropOwned(110);
    dropOwned(111);
    giveItem(110, 1);
    ItemObject* water = giveItem(111, 5);
    auto* home = open<homedragon>(16);
    ASSERT_EQ(home->foodList->items.count(), 2);
    pick(home, home->foodList, 60, 0);  // the only rice
    EXPECT_EQ(home->foodList->items.count(), 1);
    EXPECT_EQ(owned(110), nullptr);
    // The rice row is gone, so row 0 is now the water. Three picks take it from 5 to 2 and the
    // fourth is refused, which leaves one rice and three waters on the ground. Closing adds those
    // three back: 2 + 3 = 5.
    for (int i = 0; i < 4; ++i) pick(home, home->foodList, 60, 0);
    EXPECT_EQ(water->count, 2) << "at most three of a kind lie on the ground";
    EXPECT_EQ(home->field()->foodActors.count(), 4);

    home->menuCloseCallback(nullptr);
    ASSERT_NE(owned(110), nullptr) << "a new item for a kind no longer owned";
    EXPECT_EQ(owned(110)->count, 1);
    EXPECT_EQ(water->count, 5);
    EXPECT_EQ(control->childByTag(models::kDragonHome), nullptr);
    EXPECT_NE(probe(models::kCity), nullptr);
}

TEST_F(HomeTest, AHungryAndThirstyDragonGoesForTheNearestFoodOfEitherKind) {
    clearTeam();
    giveHero(1, 1);
    ItemObject* rice = giveItem(110, 3);
    ItemObject* water = giveItem(111, 3);
    auto* home = open<homedragon>(16);
    wait(0.6);
    MapHome& f = *home->field();
    MonterObject* dragon = f.walkers.front();
    // On a dragon, marked means hungry and hostile means thirsty.
    dragon->marked = dragon->hostile = true;
    MonterObject* far = f.addItemEp(rice);
    MonterObject* near = f.addItemEp(water);
    far->lifetime = near->lifetime = 0;
    const eng::Vec2 at = dragon->position();
    // The rice was added first but lies farther away. A search that took the first food in the
    // list would clear marked instead of hostile.
    far->setPosition(at.x + 90, at.y);
    near->setPosition(at.x + 50, at.y);
    home->update(1.0f / 60);
    EXPECT_FALSE(dragon->hostile) << "the water was nearer";
    EXPECT_TRUE(dragon->marked);
    EXPECT_EQ(f.foodActors.count(), 1);
    EXPECT_EQ(f.foodActors.front(), far);
    const uint32_t now = eng::clock().unixSeconds();
    HeroObject* hero = player().ownedHeroes.atInt(dragon->buffType);
    EXPECT_GE(hero->timewater, now + 500);
    EXPECT_LE(hero->timewater, now + 1000);
}

TEST_F(HomeTest, CountdownAndTheFeedingOfANeverFedDragon) {
    clearTeam();
    HeroObject* fed = giveHero(3, 7);
    const uint32_t now = eng::clock().unixSeconds();
    fed->timerice = now + 75;
    fed->timewater = now + 900;
    HeroObject* fresh = giveHero(2, 4);  // timerice and timewater 0
    ItemObject* rice = giveItem(110, 3);
    ItemObject* water = giveItem(111, 3);
    auto* home = open<homedragon>(16);
    wait(0.6);
    MapHome& f = *home->field();
    MonterObject* a = nullptr;
    MonterObject* b = nullptr;
    for (MonterObject* d : f.walkers) (d->unitKind == 7 ? a : b) = d;
    ASSERT_TRUE(a && b);
    wait(1.0);
    // The countdown runs to the earlier of the two meal times: 75 seconds of rice show as 01:15,
    // although the water lasts for 900.
    EXPECT_EQ(statusOf(a), "01:15");
    EXPECT_EQ(statusOf(b), "text 165");
    EXPECT_TRUE(same(statusColour(b), kNeed));
    EXPECT_TRUE(b->marked);

    auto feed = [&](ItemObject* item) {
        MonterObject* food = f.addItemEp(item);
        food->lifetime = 0;
        food->setPosition(b->position());
        home->update(1.0f / 60);
    };
    feed(rice);
    EXPECT_FALSE(b->marked);
    EXPECT_GT(fresh->timerice, now);
    wait(1.0);
    // With both times at 0 hunger is reported first, and thirst shows once the rice has been eaten
    // and the next second's check has run. One meal is therefore not enough for a battle.
    EXPECT_TRUE(b->hostile) << "thirsty at the next second";
    EXPECT_EQ(statusOf(b), "text 166");
    EXPECT_LT(fresh->timewater, eng::clock().unixSeconds() + 1) << "not yet fit for a battle";
    feed(water);
    EXPECT_FALSE(b->hostile);
    EXPECT_GT(fresh->timewater, eng::clock().unixSeconds()) << "both meals: it fights";
}

TEST_F(HomeTest, ExitWhileTheHomeStandsWithFoodOnTheGroundDestroysTheScreenFirst) {
    giveItem(110, 2);
    auto* home = open<homedragon>(16);
    pick(home, home->foodList, 60, rowOf(home->foodList, owned(110)->itid));
    ASSERT_EQ(home->field()->foodActors.count(), 1);
    // The stage shuts down inside its own dispatch, as the window run does.
    control.reset();
    scene.reset();
    eng::Stage::get().shutdown();
    const std::vector<std::string>& lines = eng::logger().lines();
    auto at = [&](const std::string& s) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(s) != std::string::npos) return static_cast<long>(i);
        return -1L;
    };
    // The search returns -1 for a text that was not logged. Without these two checks, a missing
    // screen line would pass the order test below, as -1 is less than a real index.
    ASSERT_GE(at("remove homedragon game"), 0);
    ASSERT_GE(at("remove player"), 0);
    EXPECT_LT(at("remove homedragon game"), at("remove player"));
}

TEST_F(HomeTest, DragonsWalkFromTheFirstFrameFacingTheirWayAndKeepItWhenStopped) {
    clearTeam();
    giveHero(1, 1);
    giveHero(2, 4);
    auto* home = open<homedragon>(16);
    wait(0.5);  // the mask fades; the first frames run
    MapHome& f = *home->field();
    for (MonterObject* d : f.walkers) EXPECT_TRUE(d->moving) << "a new dragon picks a goal at once";

    MonterObject* d = f.walkers.front();
    const eng::Vec2 at = d->position();
    f.heroMoveTo(d, {at.x - 100, at.y}, false);
    // The sign of scaleX is the facing and 0.7 the dragon's size, so turning has to keep the 0.7.
    EXPECT_FLOAT_EQ(d->armature->scaleX(), -0.7f);
    f.heroMoveTo(d, {}, true);
    EXPECT_FLOAT_EQ(d->armature->scaleX(), -0.7f);
    EXPECT_FALSE(d->moving);
    f.heroMoveTo(d, {at.x + 100, at.y}, false);
    EXPECT_FLOAT_EQ(d->armature->scaleX(), 0.7f);
}

TEST_F(HomeTest, FoodOfAnotherKindIsEatenWithoutChangingAnyTime) {
    clearTeam();
    HeroObject* hero = giveHero(1, 1);
    ItemObject* rice = giveItem(110, 1);
    auto* home = open<homedragon>(16);
    wait(1.6);
    MapHome& f = *home->field();
    MonterObject* dragon = f.walkers.front();
    ASSERT_TRUE(dragon->marked);
    // On a food actor buffType holds the item's catalogue id, 110 for rice and 111 for water.
    // Changing it after addItemEp gives a food that feeds neither need, yet it still leaves the
    // ground when eaten.
    MonterObject* odd = f.addItemEp(rice);
    odd->buffType = 109;  // a food of neither kind
    odd->lifetime = 0;
    odd->setPosition(dragon->position());
    home->update(1.0f / 60);
    EXPECT_TRUE(f.foodActors.empty());
    EXPECT_TRUE(dragon->marked);
    EXPECT_EQ(hero->timerice, 0u);
    EXPECT_EQ(hero->timewater, 0u);
}
