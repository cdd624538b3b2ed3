/*
 * Exercises the battle skill bar by tapping its buttons, advancing time and scripting random
 * draws, then reading back gauge states, covers, labels and the answers sent to `owner`. Tests
 * stock `ownedItems` and the character's `it1` to `it3` first and call `build()` afterwards,
 * because the bar takes its slots from the character when it is built. A press on a ready battle
 * button answers 87 with a skill id, and one on a filled item slot answers 88 with the item's
 * catalogue id. A city bar has just the slots, and there 88 carries the slot number.
 */
#include <algorithm>
#include <memory>

#include "battle/controls/ControlSkillClass.h"
#include "battle/controls/ControlsFixture.h"
#include "frame/widgets/RuneClass.h"

namespace {

using State = ControlSkillClass::State;

class SkillBarTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Entries get ids 1 to 110, so items 101 and 102 resolve to an icon while an id such as
        // 400 has no entry.
        itemCatalogue(110);
    }
    // The bar was built with pointers to the player and the character, so it goes before the base
    // class drops that character.
    void TearDown() override {
        bar.reset();
        ControlsTest::TearDown();
    }
    // A fresh bar on a fresh screen; the main hero's skills 1, 2, 3 cost
    // `costs` mana (cool-downs 3, 5 and 30 s).
    void build(bool cityMode = false, std::initializer_list<int> costs = {30, 20, 50}) {
        // The old bar is destroyed before its layer leaves the root and before the hero it was
        // given is dropped from `ownedHeroes`.
        bar.reset();
        if (screen) screen->removeFromParent();
        screen = eng::Layer::create();
        root->addChild(screen);
        // `mainHero()` numbers new skills from the catalogue's count, so without clearing, a
        // second build would append skills 4 to 6 and the hero would keep the old costs of 1 to 3.
        // Owned items and the character's slots are left alone, which lets a test build a second
        // bar from the same character.
        player.heroCatalogue.clear();
        player.skillCatalogue.clear();
        player.ownedHeroes.clear();
        HeroObject* hero = mainHero(1, 1, 2, 3, costs);
        bar = std::make_unique<ControlSkillClass>();
        bar->setDelegate(&owner);
        bar->setPlayer(&player);
        bar->addBgSkill(screen, &data(), hero, cityMode);
    }
    RuneClass* g(int index) const { return ControlSkillClass::gauge(bar->button(index)); }
    // 0 is unusable, 1 ready, 2 cooling, and 3 cooling while the pool is too low to pay.
    int state(int index) const { return g(index)->value; }
    // The stencil's vertical scale is the covered share of the button: 1 is fully greyed, 0 fully
    // clear.
    float cover(int index) const { return g(index)->stencil->scaleY(); }
    std::string slotIcon(int index) const { return frameOf(g(index)->childByTag(ControlSkillClass::kSlotIconTag)); }
    std::string slotCount(int index) const { return labelText(bar->button(index), ControlSkillClass::kCountTag); }
    void press(int index) { tap(bar->button(index)); }
    // Looks for the stack's own `itid`, not the catalogue id that answers and icon names carry.
    bool owns(int itid) const {
        return std::any_of(player.ownedItems.begin(), player.ownedItems.end(),
                           [itid](ItemObject* i) { return i->itid == itid; });
    }

    // Held by pointer so that a test can destroy the bar while the buttons stay on `screen`.
    std::unique_ptr<ControlSkillClass> bar;
    eng::Ptr<eng::Layer> screen;
};

TEST_F(SkillBarTest, BuildsTheAttackTheArcAndTheSlotsFromTheCharacter) {
    own(101, 501, 3);
    data().it1 = 501;
    data().it2 = 999;  // names no owned item
    build();

    // `id` is the skill id or the stack's `itid`, and 0 for the attack and for empty slots. `type`
    // is 100 for the attack, skills and power, while slots carry their position 0 to 3. `max` is
    // the cool-down in seconds for the first group but the item count for a slot, so the stack of
    // 3 in button 5 gives 3.
    struct Row { int index; eng::Vec2 at; int id, type, max, state; float scale; };
    const Row rows[] = {
        {0, {690, 110}, 0, 100, 1, 1, 1},       {1, {600, 77}, 1, 100, 3, 1, 0.8f},
        {2, {603, 150}, 2, 100, 5, 1, 0.8f},    {3, {657, 199}, 3, 100, 30, 1, 0.8f},
        {4, {730, 196}, 1000, 100, 10, 1, 0.8f}, {5, {310, 45}, 501, 0, 3, 1, 0.7f},
        {6, {370, 45}, 0, 1, 0, 0, 0.7f},       {7, {430, 45}, 0, 2, 0, 0, 0.7f},
        {8, {490, 45}, 0, 3, 0, 0, 0.7f},
    };
    ASSERT_EQ(bar->buttons.count(), 9);
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "button " << r.index);
        eng::MenuItem* b = bar->button(r.index);
        EXPECT_EQ(b->position(), r.at);
        EXPECT_EQ(g(r.index)->id, r.id);
        EXPECT_EQ(g(r.index)->type, r.type);
        EXPECT_EQ(g(r.index)->max, r.max);
        EXPECT_EQ(state(r.index), r.state);
        EXPECT_EQ(b->enabled(), r.state == 1);
        EXPECT_FLOAT_EQ(cover(r.index), r.state == 1 ? 0 : 1);
        EXPECT_FLOAT_EQ(b->scale(), r.scale);
    }
    EXPECT_EQ(slotIcon(5), "itemicon101.png");
    EXPECT_EQ(slotCount(5), "3");
    EXPECT_EQ(slotIcon(6), "mvitemlock.png");
    EXPECT_EQ(slotCount(6), "0");
    EXPECT_NE(bar->button(4)->childByTag(ControlSkillClass::kGlowTag), nullptr) << "the power glows when ready";
    EXPECT_EQ(screen->childByTag(ControlSkillClass::kMenuTag), bar->menu());
    EXPECT_EQ(bar->menu()->localZ(), 90);
    EXPECT_TRUE(eng::logger().contains("item id 1 = 501"));
}

// Every transition of a skill, the power and the attack, from each state
// reached by the bar's own events. MP gates the skills, PP the power.
TEST_F(SkillBarTest, ButtonStatesMoveAsTheTransitionTableSays) {
    enum Event { Press, Auto, CoolDownEnds, Low, Enough };
    const char* names[] = {"press", "auto start", "cool-down ends", "too low", "enough"};
    struct Row { int index; int from; Event event; int to; };
    // Row {1, 3, CoolDownEnds, 0} runs as follows: the press moves skill 1 from 1 to 2, 29 MP
    // moves it to 3, and after 3.05 s it lands on 0 because the mana is still short. With enough
    // mana, state 3 goes back to 2, not to 1, since the cool-down is still running.
    const Row rows[] = {
        {1, 1, Press, 2}, {1, 1, Auto, 2},  {1, 2, CoolDownEnds, 1}, {1, 3, CoolDownEnds, 0},
        {1, 1, Low, 0},   {1, 2, Low, 3},   {1, 0, Enough, 1},       {1, 3, Enough, 2},
        {1, 0, Low, 0},   {1, 1, Enough, 1}, {1, 2, Enough, 2},      {1, 3, Low, 3},
        {1, 0, Press, 0}, {1, 3, Press, 3}, {1, 2, Press, 2},
        {4, 1, Press, 2}, {4, 1, Auto, 2},  {4, 2, CoolDownEnds, 1}, {4, 3, CoolDownEnds, 0},
        {4, 1, Low, 0},   {4, 2, Low, 3},   {4, 0, Enough, 1},       {4, 3, Enough, 2},
        {4, 0, Press, 0},
        {0, 1, Press, 2}, {0, 1, Auto, 2},  {0, 2, CoolDownEnds, 1}, {0, 1, Low, 1},
    };
    // Both arrays are indexed by button: the id a press reports, and the seconds its cool-down
    // lasts.
    const int ids[] = {0, 1, 2, 3, 1000};
    const float coolDowns[] = {1, 3, 5, 30, 10};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "button " << r.index << ", " << r.from << " on " << names[r.event]);
        // A new bar for each row keeps cool-downs and greying from leaking into the next one.
        build();
        const bool power = r.index == 4;
        // The values sit on either side of the price: skill 1 costs 30 MP and the power 80 PP. The
        // attack is sent the MP values too and must stay ready.
        auto low = [&] { power ? bar->checkPp(79) : bar->checkMp(29); };
        auto enough = [&] { power ? bar->checkPp(80) : bar->checkMp(30); };
        // The press has to come before the shortage. In the other order the button would already
        // be unusable, the press would be ignored and state 3 never reached.
        if (r.from == 2 || r.from == 3) press(r.index);
        if (r.from == 0 || r.from == 3) low();
        ASSERT_EQ(state(r.index), r.from);
        // Drops the answer from the setup press, so the check at the end sees just what the event
        // itself sent.
        owner.answers.clear();

        switch (r.event) {
            case Press: press(r.index); break;
            case Auto:
                random->push(0.5f);  // draws skill 1
                if (power) ASSERT_EQ(bar->getPower(100), 1);
                else if (r.index == 0) ASSERT_EQ(bar->getSkill(0), 0) << "skill 1 unaffordable: the attack";
                else ASSERT_EQ(bar->getSkill(100), 1);
                break;
            case CoolDownEnds: wait(coolDowns[r.index] + 0.05); break;
            case Low: low(); break;
            case Enough: enough(); break;
        }
        EXPECT_EQ(state(r.index), r.to);
        EXPECT_EQ(bar->button(r.index)->enabled(), r.to == 1);
        if (r.to == 0) {
            EXPECT_FLOAT_EQ(cover(r.index), 1);
            EXPECT_FLOAT_EQ(bar->button(r.index)->scale(), 0.8f);
        } else if (r.to == 1) {
            EXPECT_FLOAT_EQ(cover(r.index), 0);
        }
        if (power) {
            EXPECT_EQ(bar->button(4)->childByTag(ControlSkillClass::kGlowTag) != nullptr, r.to == 1);
        }
        // An automatic start changes the state like a press does but sends no answer, as its
        // caller gets the choice as a return value.
        const bool reported = r.event == Press && r.from == 1;
        if (reported) EXPECT_EQ(owner.answers, (std::vector<std::pair<int, int>>{{87, ids[r.index]}}));
        else EXPECT_TRUE(owner.answers.empty());
    }
}

TEST_F(SkillBarTest, ACoolDownPulsesTheButtonAndUncoversItOverItsWholeLength) {
    build();
    press(2);  // skill 2: 5 s
    wait(0.15);
    // The pulse grows from 0.8 to 1.3 in 0.15 s and is back at 0.8 after 0.3 s, while the
    // cool-down goes on.
    EXPECT_NEAR(bar->button(2)->scale(), 1.3f, 1e-4f);
    wait(0.15);
    EXPECT_NEAR(bar->button(2)->scale(), 0.8f, 1e-4f);
    wait(2.2);
    // 0.15 + 0.15 + 2.2 is 2.5 s, half of the 5 s, so half of the button is still covered.
    EXPECT_NEAR(cover(2), 0.5f, 0.01f);
    EXPECT_EQ(state(2), State::kCooling);
    wait(2.55);
    EXPECT_EQ(state(2), State::kReady);
    // Neither the pulse nor the uncovering may leave an action behind once the button is ready.
    EXPECT_EQ(bar->button(2)->actionCount(), 0);
    EXPECT_EQ(g(2)->stencil->actionCount(), 0);
}

// An empty pool buys only what costs nothing: MP 0 never makes a skill free.
TEST_F(SkillBarTest, AtZeroMpEverySkillStillCostsItsMana) {
    build(false, {30, 0, 50});
    bar->checkMp(0);
    EXPECT_EQ(state(1), State::kUnusable);
    EXPECT_EQ(state(2), State::kReady) << "costs nothing";
    EXPECT_EQ(state(3), State::kUnusable);
    press(1);
    press(3);
    EXPECT_TRUE(owner.answers.empty());
    EXPECT_EQ(bar->getSkill(0), 0) << "skill 3 drawn, unaffordable: the attack instead";
    // 30 is exactly the cost of skill 1, so meeting the price is enough, while skill 3 at 50 stays
    // greyed.
    bar->checkMp(30);
    EXPECT_EQ(state(1), State::kReady);
    EXPECT_EQ(state(3), State::kUnusable);
}

TEST_F(SkillBarTest, AutoModeDrawsASkillAndFallsBackToTheAttack) {
    // `r` is the scripted draw: below 0.4 picks skill 3, from there to below 0.8 skill 1, and the
    // rest skill 2. `started` is the button expected to cool afterwards.
    struct Row { float r; int mp; int answer; int started; };
    const Row rows[] = {
        {0.0f, 100, 3, 3}, {0.399f, 100, 3, 3}, {0.4f, 100, 1, 1}, {0.799f, 100, 1, 1},
        {0.8f, 100, 2, 2}, {0.999f, 100, 2, 2},
        // Skill 3 (50 mana) drawn with 40 MP: the attack, though skill 1 would do.
        {0.1f, 40, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "draw " << row.r << " at " << row.mp << " MP");
        build();
        random->push(row.r);
        EXPECT_EQ(bar->getSkill(row.mp), row.answer);
        // The MP passed to `getSkill()` decides that one call and greys nothing: in the 40 MP row
        // skill 3 is refused yet its button stays ready.
        for (int i = 0; i <= 3; ++i) EXPECT_EQ(state(i), i == row.started ? State::kCooling : State::kReady) << i;
        EXPECT_TRUE(owner.answers.empty()) << "the caller fires it itself";
    }

    build();
    // Both draws pick skill 3, which 40 MP can't pay. The first call falls back to the attack and
    // starts its cool-down, so the second has nothing left to start and returns -1.
    random->push({0.1f, 0.1f});
    EXPECT_EQ(bar->getSkill(40), 0);
    EXPECT_EQ(bar->getSkill(40), -1) << "the attack cools too";

    // `getPower()` answers 1 when it starts the power and 0 when it can't, be it for lack of PP or
    // because the power is cooling.
    EXPECT_EQ(bar->getPower(79), 0);
    EXPECT_EQ(bar->getPower(80), 1);
    EXPECT_EQ(state(4), State::kCooling);
    EXPECT_EQ(bar->getPower(100), 0) << "cooling";
    EXPECT_TRUE(owner.answers.empty());
}

// Skill ids come from the catalogues: a main hero or a skill without an
// entry gives buttons that stay greyed whatever the MP, and Auto mode falls
// back to the attack.
TEST_F(SkillBarTest, SkillsWithoutACatalogueEntryNeverBecomeUsable) {
    struct Row { const char* name; int heroId; bool hasHero; std::vector<int> greyed; };
    const Row rows[] = {
        {"no main hero", 1, false, {1, 2, 3}},
        {"hero without an entry", 7, true, {1, 2, 3}},
        {"third skill without an entry", 1, true, {3}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Two costs make catalogue entries for skills 1 and 2 only, while the hero still names
        // skill 3.
        build(false, {30, 20});  // skill 3 has no entry
        // The hero catalogue holds one entry here, so id 7 finds none.
        if (r.heroId != 1) player.ownedHeroes.front()->id = r.heroId;
        // The bar is made again by hand, because `build()` would put back a main hero with a valid
        // entry.
        bar.reset();
        screen->removeAllChildren();
        bar = std::make_unique<ControlSkillClass>();
        bar->setDelegate(&owner);
        bar->setPlayer(&player);
        bar->addBgSkill(screen, &data(), r.hasHero ? player.ownedHeroes.front() : nullptr, false);
        // 100 MP covers all three costs, so a button that stays greyed does so for its missing
        // entry and not for its price.
        bar->checkMp(100);
        for (int i = 1; i <= 3; ++i) {
            const bool greyed = std::find(r.greyed.begin(), r.greyed.end(), i) != r.greyed.end();
            EXPECT_EQ(state(i), greyed ? State::kUnusable : State::kReady) << "skill " << i;
            if (greyed) press(i);
        }
        EXPECT_TRUE(owner.answers.empty());
        // Skill 3 is greyed in all three rows, so this draw forces the fallback whichever row
        // runs.
        random->push(0.1f);  // draws skill 3
        EXPECT_EQ(bar->getSkill(100), 0);
        EXPECT_EQ(state(4), State::kReady) << "the power is no skill";
    }
}

TEST_F(SkillBarTest, TwoSlotsWithOneItemShareItsCountCoolDownAndEnd) {
    own(101, 501, 2);
    own(102, 502, 5);
    data().it1 = 501;
    data().it2 = 502;
    data().it3 = 501;
    build();

    // Slots 1 to 3 are buttons 5 to 7. The press takes one from stack 501, and button 7 follows
    // because it names the same stack.
    press(5);
    EXPECT_EQ(owner.answers, (std::vector<std::pair<int, int>>{{88, 101}}));
    for (int i : {5, 7}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slotCount(i), "1");
        EXPECT_EQ(g(i)->max, 1);
        EXPECT_EQ(state(i), State::kCooling);
        EXPECT_FALSE(bar->button(i)->enabled());
    }
    EXPECT_EQ(state(6), State::kReady) << "another item";
    wait(1);
    // The potion cools for 2 s, so after 1 s half of the other slot is still covered.
    EXPECT_NEAR(cover(7), 0.5f, 0.01f);
    wait(1.05);
    EXPECT_EQ(state(5), State::kReady);
    EXPECT_EQ(state(7), State::kReady);

    owner.answers.clear();
    press(7);
    EXPECT_EQ(owner.answers, (std::vector<std::pair<int, int>>{{88, 101}}));
    // Checked before any wait: the stack leaves the player and the character's slots at the press
    // that uses its last item, not when the cool-down ends.
    EXPECT_FALSE(owns(501)) << "the used-up stack left the owned items";
    EXPECT_TRUE(owns(502));
    EXPECT_EQ(data().it1, 0) << "no slot names a used-up stack";
    EXPECT_EQ(data().it3, 0);
    EXPECT_EQ(data().it2, 502);
    // Waits past the 2 s cool-down, after which the buttons turn into empty slots instead of ready
    // ones.
    wait(3);
    for (int i : {5, 7}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slotIcon(i), "mvitemlock.png");
        EXPECT_EQ(slotCount(i), "0");
        EXPECT_EQ(g(i)->id, 0);
        EXPECT_EQ(state(i), State::kUnusable);
        EXPECT_FALSE(bar->button(i)->enabled());
        EXPECT_FLOAT_EQ(cover(i), 1);
    }

    // The next bar built from the same character shows both slots empty.
    build();
    EXPECT_EQ(state(5), State::kUnusable);
    EXPECT_EQ(state(7), State::kUnusable);
    EXPECT_EQ(slotCount(6), "5");
}

TEST_F(SkillBarTest, SlotsWithoutAUsableItemTakeNothing) {
    own(102, 502, 5);
    own(400, 503, 3);  // no catalogue entry 400
    data().it1 = 502;
    data().it2 = 503;
    build();
    // The stack is owned, but without a catalogue entry its slot is treated like an empty one.
    EXPECT_EQ(state(6), State::kUnusable);
    EXPECT_EQ(slotIcon(6), "mvitemlock.png");

    // The item went elsewhere while the bar stood: the press does nothing.
    player.ownedItems.clear();
    press(5);
    EXPECT_TRUE(owner.answers.empty());
    // The refused press starts no cool-down and leaves the slot's display as it was, old count
    // included.
    EXPECT_EQ(state(5), State::kReady);
    EXPECT_EQ(slotCount(5), "5");
}

// A frozen scene (wave entry, pause, end, a popup) ignores code 88: a slot
// pressed then must not drink the potion.
TEST_F(SkillBarTest, AFrozenBarTakesNothing) {
    ItemObject* potion = own(101, 501, 2);
    data().it1 = 501;
    build();
    bar->setEnable(false);
    press(5);
    press(0);
    press(4);
    EXPECT_TRUE(owner.answers.empty());
    EXPECT_EQ(potion->count, 2);
    // Freezing blocks presses without touching the states, so the buttons work again at once when
    // the bar is enabled.
    EXPECT_EQ(state(0), State::kReady);
    EXPECT_EQ(state(5), State::kReady);

    bar->setEnable(true);
    press(5);
    EXPECT_EQ(potion->count, 1);
    EXPECT_EQ(owner.answers, (std::vector<std::pair<int, int>>{{88, 101}}));
}

TEST_F(SkillBarTest, CitySlotsAskForAnItemAndKeepTheChoiceInTheCharacter) {
    own(101, 501, 2);
    own(102, 502, 5);
    data().it1 = 501;
    build(true);
    ASSERT_EQ(bar->buttons.count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bar->button(i)->position(), (eng::Vec2{310.0f + 60 * i, 45}));
        EXPECT_TRUE(bar->button(i)->enabled()) << "city slots open whatever their count";
    }
    bar->checkMp(0);  // battle-only calls leave a city bar alone
    bar->checkPp(0);
    EXPECT_EQ(bar->getSkill(100), -1);

    press(1);
    // The 2 is the slot's number counted from 1, so button 1 asks for an item for `it2`.
    EXPECT_EQ(owner.answers, (std::vector<std::pair<int, int>>{{88, 2}}));
    // The pressed slot is held in the cooling state while the choice is open, and `updateItem()`
    // makes it ready again.
    EXPECT_EQ(state(1), State::kCooling);
    EXPECT_FALSE(bar->button(1)->enabled());
    bar->updateItem(502);
    EXPECT_EQ(data().it2, 502);
    EXPECT_EQ(slotIcon(1), "itemicon102.png");
    EXPECT_EQ(slotCount(1), "5");
    EXPECT_EQ(g(1)->id, 502);
    EXPECT_EQ(state(1), State::kReady);
    EXPECT_TRUE(bar->button(1)->enabled());
    EXPECT_TRUE(eng::logger().contains("Chon item = 502"));

    // Closing the picker without a choice empties the pressed slot.
    press(0);
    bar->updateItem(0);
    EXPECT_EQ(data().it1, 0);
    EXPECT_EQ(slotIcon(0), "mvitemlock.png");
    EXPECT_EQ(slotCount(0), "0");

    // An itid that names no owned item is not kept.
    press(2);
    bar->updateItem(777);
    EXPECT_EQ(data().it3, 0);
    EXPECT_EQ(g(2)->id, 0);
    EXPECT_EQ(data().it2, 502) << "only the pressed slot changes";
}

TEST_F(SkillBarTest, ButtonsLeftOnTheScreenNeverCallADestroyedBar) {
    own(101, 501, 2);
    data().it1 = 501;
    build();
    press(0);
    press(4);
    press(5);
    // The layer keeps the buttons alive, so this pointer stays valid after the bar is gone.
    eng::MenuItem* attack = bar->button(0);
    owner.answers.clear();
    bar.reset();
    wait(11);  // every cool-down would have ended
    // The press left the attack disabled, so it is enabled by hand; otherwise the tap wouldn't
    // reach the callback and the test would prove nothing.
    attack->setEnabled(true);
    tap(attack);
    EXPECT_TRUE(owner.answers.empty());
}

}  // namespace
