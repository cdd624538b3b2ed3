/*
 * Drives the summoning screen through its cooldowns, payments, reveal, refusals and way back to
 * the city, on a fake clock. A typical test sets balances and stamps, opens the screen, lets one
 * tick enable the buttons, presses one, and dismisses the reveal before it uses the screen again.
 * Some tests call the callbacks directly, which bypasses the buttons' enabled state and reaches
 * the checks inside the callbacks. The last fixture swaps in real save files and starts the game a
 * second time.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Armature.h"
#include "frame/widgets/ListApp.h"
#include "heroes/StatBlock.h"
#include "heroes/screens/HeroScreensFixture.h"
#include "heroes/screens/heroopen.h"

namespace {

class SummonScreenTest : public HeroScreensTest {
protected:
    heroopen* openSummon() {
        heroopen* s = open<heroopen>(models::kSummon);
        EXPECT_TRUE(s);
        return s;
    }
    static std::string caption(eng::MenuItem* button) {
        auto* l = dynamic_cast<eng::Label*>(button->childByTag(heroopen::kCaptionTag));
        return l ? l->text() : "<none>";
    }
    static eng::Rgb priceColour(heroopen* s, int tag) { return dynamic_cast<eng::Label*>(s->childByTag(tag))->color(); }
    // One second of the fake clock and of the screen's timer.
    void second() {
        // The clock moves first, because the timer's tick compares the stamps with the time it
        // finds. Waiting alone would run the timer with the remaining time unchanged.
        clock->advance(1);
        wait(1.0);
    }
    // Presses the button of the reveal's menu, which takes the reveal down. A failed ASSERT leaves
    // just this helper, and the calling test goes on.
    void getHero(heroopen* s) {
        auto* menu = s->childByTag(heroopen::kGetMenuTag);
        ASSERT_TRUE(menu);
        ASSERT_FALSE(menu->children().empty());
        dynamic_cast<eng::MenuItem*>(menu->children().front().get())->activate();
    }
    // The host bridge records its calls by name; "addExit" among them means that Back asked to
    // leave the application instead of the screen.
    static int exits() {
        int n = 0;
        for (const std::string& call : hostCalls()) n += call == "addExit";
        return n;
    }
    // Counts the screen's children by tag range, from the mask to the get menu: 7 while a reveal
    // stands, 0 once it is dismissed.
    int revealNodes(heroopen* s) const {
        int n = 0;
        for (const auto& c : s->children()) n += c->tag() >= heroopen::kRevealMaskTag && c->tag() <= heroopen::kGetMenuTag;
        return n;
    }
};

TEST_F(SummonScreenTest, ButtonsWaitForTheFirstTickThenCountDownOrComeBackByStampAndBalance) {
    const uint32_t t = clock->unixSeconds();
    // Captions are read one tick after t, hence the "t + 1" in the stamps: t + 1 + 61 leaves 61
    // seconds, shown as "01:01". Minutes do not roll over into hours, so 7200 seconds show as
    // "120:00". Zero seconds left still counts as running. A button has tag 5 or 6 while it counts
    // down and 10 or 11 when its cooldown is over, whether or not the price can be paid.
    struct Case {
        const char* what;
        int gold, money;
        uint32_t stamp1, stamp2;
        std::string goldCaption, moneyCaption;
        bool goldOn, moneyOn;
        int goldTag, moneyTag;
    } cases[] = {
        {"long over, both affordable", 20000, 4000, 0, 0, "text 21", "text 21", true, true, 10, 11},
        {"long over, neither affordable", 19999, 3999, 0, 0, "text 21", "text 21", false, false, 10, 11},
        {"running", 50000, 9000, t + 1 + 1200, t + 1 + 61, "20:00", "01:01", false, false, 5, 6},
        {"ends now", 50000, 9000, t + 1, t + 1 + 5999, "00:00", "99:59", false, false, 5, 6},
        {"clock set back far", 50000, 9000, t + 1 + 7200, 0, "120:00", "text 21", false, true, 5, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before moved the clock by a second, and the stamps are computed from t.
        clock->set(t);
        data().gold = c.gold;
        data().money = c.money;
        data().timesummond1 = c.stamp1;
        data().timesummond2 = c.stamp2;
        heroopen* s = openSummon();
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->childByTag(552));  // no opening mask
        // The colour follows the balance alone: with 50000 gold the price is green even while the
        // cooldown keeps the button off.
        EXPECT_EQ(priceColour(s, heroopen::kGoldPriceTag), c.gold >= 20000 ? (eng::Rgb{0, 255, 0}) : (eng::Rgb{255, 160, 150}));
        EXPECT_EQ(priceColour(s, heroopen::kMoneyPriceTag), c.money >= 4000 ? (eng::Rgb{0, 255, 0}) : (eng::Rgb{255, 160, 150}));
        EXPECT_EQ(dynamic_cast<eng::Label*>(s->childByTag(heroopen::kGoldPriceTag))->text(), "text 22: 20000");
        // Before the first tick both buttons are off with their captions.
        EXPECT_FALSE(s->goldButton()->enabled());
        EXPECT_FALSE(s->moneyButton()->enabled());
        EXPECT_EQ(caption(s->goldButton()), "text 21");
        second();
        EXPECT_EQ(caption(s->goldButton()), c.goldCaption);
        EXPECT_EQ(caption(s->moneyButton()), c.moneyCaption);
        EXPECT_EQ(s->goldButton()->enabled(), c.goldOn);
        EXPECT_EQ(s->moneyButton()->enabled(), c.moneyOn);
        EXPECT_EQ(s->goldButton()->tag(), c.goldTag);
        EXPECT_EQ(s->moneyButton()->tag(), c.moneyTag);
        // The next case needs a newly built screen, since the price colours are set at building.
        control->removeModel(models::kSummon);
    }
}

// The stamp lies one second ahead at opening, so the first tick finds it equal to now and shows
// "00:00". The button returns on the second tick, when the stamp is in the past.
TEST_F(SummonScreenTest, AStampEqualToNowIsRestoredOnTheNextTick) {
    data().timesummond1 = clock->unixSeconds() + 1;
    heroopen* s = openSummon();
    ASSERT_TRUE(s);
    second();
    EXPECT_EQ(caption(s->goldButton()), "00:00");
    second();
    EXPECT_EQ(caption(s->goldButton()), "text 21");
    EXPECT_TRUE(s->goldButton()->enabled());
}

TEST_F(SummonScreenTest, AGoldSummonPaysStampsTheCooldownSavesAndRevealsTheHero) {
    data().gold = 20000;
    heroopen* s = openSummon();
    ASSERT_TRUE(s);
    second();
    ASSERT_TRUE(s->goldButton()->enabled());
    const uint32_t t = clock->unixSeconds();
    const int heroes = player().ownedHeroes.count();
    const int clicksBefore = clicks();
    random->push(0.0f);  // the first of the gold pool: catalogue 1, which `spare` already is
    s->goldButton()->activate();

    EXPECT_EQ(data().gold, 0);
    EXPECT_EQ(data().timesummond1, t + 1200);
    EXPECT_EQ(data().money, 9000);
    EXPECT_EQ(clicks(), clicksBefore + 1);
    ASSERT_EQ(player().ownedHeroes.count(), heroes + 1);
    // New heroes go to the end of the list, so the old count is the new one's index.
    HeroObject* made = player().ownedHeroes.atInt(heroes);
    EXPECT_EQ(made->id, 1);
    EXPECT_NE(made->hoid, spare->hoid);
    // The hero, the items it may wear, the price and the quests: one set.
    EXPECT_EQ(saveSets, (RecordingSaves::Sets{{"hero", "item", "data", "quest"}}));
    EXPECT_FALSE(questDone(0));  // announced, and saved, when the hero is received
    EXPECT_EQ(priceColour(s, heroopen::kGoldPriceTag), (eng::Rgb{0, 255, 0}));  // set at building only

    // The reveal: a second one of the same catalogue id shows "mvnewone.png".
    auto* badge = dynamic_cast<eng::Sprite*>(s->childByTag(heroopen::kBadgeTag));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->frameName(), "mvnewone.png");
    auto* armature = dynamic_cast<eng::Armature*>(s->childByTag(heroopen::kArmatureTag));
    ASSERT_TRUE(armature);
    EXPECT_EQ(armature->name(), Catalogue::hero(player(), 1)->aname);
    auto* list = dynamic_cast<ListApp*>(s->childByTag(heroopen::kStatListTag));
    ASSERT_TRUE(list);
    // The list has a row for each stat that is not zero, so the expected count comes from the
    // hero's own stats.
    int nonZero = 0;
    for (int k = 1; k <= 8; ++k) nonZero += statOf(*made, k) != 0;
    EXPECT_EQ(list->items.count(), nonZero);

    // The type icon and the name come to rest on screen.
    wait(0.6);
    for (int tag : {heroopen::kTypeTag, heroopen::kNameTag}) {
        eng::Node* n = s->childByTag(tag);
        ASSERT_TRUE(n) << tag;
        EXPECT_GT(n->position().x, 0) << tag;
        EXPECT_LT(n->position().x, 800) << tag;
        EXPECT_GT(n->position().y, 0) << tag;
        EXPECT_LT(n->position().y, 480) << tag;
    }
    EXPECT_EQ(s->childByTag(heroopen::kTypeTag)->position(), (eng::Vec2{100, 400}));

    // The cooldown goes on counting under the reveal: 1200 seconds less this one are 1199, or
    // "19:59".
    second();
    EXPECT_EQ(caption(s->goldButton()), "19:59");
    getHero(s);
    EXPECT_EQ(revealNodes(s), 0);
    EXPECT_TRUE(s->enabled);
    EXPECT_TRUE(s->menu()->enabled());
    // Dismissing the reveal enables the menu as a whole, yet this button stays off because its
    // cooldown still runs.
    EXPECT_FALSE(s->goldButton()->enabled());
}

TEST_F(SummonScreenTest, TheRevealStaysInChargeAndTheFirstSummonsQuestIsAnnouncedAfterIt) {
    data().gold = 50000;
    heroopen* s = openSummon();
    ASSERT_TRUE(s);
    second();
    random->push(0.99f);
    s->goldButton()->activate();
    // No notice over the new hero's name and stats while the reveal stands.
    EXPECT_FALSE(control->childByTag(GameControl::kNoticeTag));
    EXPECT_FALSE(questDone(0));
    EXPECT_FALSE(s->enabled);
    EXPECT_FALSE(s->menu()->enabled());
    EXPECT_FALSE(s->keypadEnabled());
    const int money = data().money, heroes = player().ownedHeroes.count();
    // Direct calls get past the disabled menu, so the callbacks themselves must refuse while the
    // reveal stands; otherwise 4000 money would go or the screen would close.
    s->menuOpen2Callback(nullptr);  // the restored money button, had it been live
    s->heroopenCloseCallback(nullptr);
    back();
    EXPECT_EQ(data().money, money);
    EXPECT_EQ(player().ownedHeroes.count(), heroes);
    EXPECT_EQ(revealNodes(s), 7);
    EXPECT_TRUE(control->childByTag(models::kSummon));
    EXPECT_EQ(exits(), 0);
    // A message box that comes and goes over the reveal leaves it in charge too.
    control->openDialog(1, "line", "");
    // Closing a message box normally enables the screen again, which must not happen while the
    // reveal is up.
    control->closeDialog();
    EXPECT_FALSE(s->enabled);
    EXPECT_FALSE(s->menu()->enabled());

    // The get button stands clear of the gold price it used to cover.
    auto* getMenu = s->childByTag(heroopen::kGetMenuTag);
    ASSERT_TRUE(getMenu);
    const eng::Rect get = getMenu->children().front()->worldBoundingBox();
    for (int tag : {heroopen::kGoldPriceTag, heroopen::kMoneyPriceTag})
        EXPECT_FALSE(get.intersects(s->childByTag(tag)->worldBoundingBox())) << tag;
    // The stat list reaches no higher than the NEW badge's lower edge.
    wait(0.4);
    auto* list = dynamic_cast<ListApp*>(s->childByTag(heroopen::kStatListTag));
    ASSERT_TRUE(list);
    // Here y grows upwards: y + h is the top of the rows, and the badge's y is its lower edge.
    const eng::Rect rows = list->tableView->worldBoundingBox();
    EXPECT_LE(rows.y + rows.h, s->childByTag(heroopen::kBadgeTag)->worldBoundingBox().y);

    // Drops the sets written by the summon, so that the check below sees just what receiving the
    // hero saves.
    saveSets.clear();
    getHero(s);
    EXPECT_TRUE(s->enabled);
    EXPECT_EQ(revealNodes(s), 0);
    EXPECT_TRUE(questDone(0));
    EXPECT_EQ(saveSets, (RecordingSaves::Sets{{"quest"}}));
    EXPECT_TRUE(control->childByTag(GameControl::kNoticeTag)) << "quest 0 completed";
}

// The limit is checked against the count before the summon: at 20 heroes it still goes through and
// makes 21, and at 21 it is refused.
TEST_F(SummonScreenTest, MoreThanTwentyHeroesRefuseTheSummonWithoutPaying) {
    while (player().ownedHeroes.count() < 20) hero(2, 5000 + player().ownedHeroes.count(), 0);
    heroopen* s = openSummon();
    ASSERT_TRUE(s);
    second();
    s->moneyButton()->activate();
    EXPECT_EQ(player().ownedHeroes.count(), 21);
    EXPECT_EQ(data().money, 5000);
    // The reveal and the quest notice after it must be gone before the next press, or they would
    // stand in its way.
    getHero(s);
    closeMessages();

    s->goldButton()->activate();
    EXPECT_TRUE(dialogShows("text 74"));
    EXPECT_EQ(player().ownedHeroes.count(), 21);
    EXPECT_EQ(data().gold, 50000);
    EXPECT_EQ(data().timesummond1, 0u);
    EXPECT_FALSE(s->revealing());
    EXPECT_FALSE(s->enabled);  // the message box stands
    control->closeDialog();
    EXPECT_TRUE(s->enabled);
}

// Both balances are one short of the price. The callbacks must return before the click sound, the
// payment and the save.
TEST_F(SummonScreenTest, TooLittleCurrencyStopsSilently) {
    data().gold = 19999;
    data().money = 3999;
    heroopen* s = openSummon();
    ASSERT_TRUE(s);
    const int before = clicks();
    s->menuOpen1Callback(nullptr);
    s->menuOpen2Callback(nullptr);
    EXPECT_EQ(clicks(), before);
    EXPECT_EQ(data().gold, 19999);
    EXPECT_EQ(data().money, 3999);
    EXPECT_FALSE(s->revealing());
    EXPECT_TRUE(saves.empty());
}

// Draws 300 times from each pool. The roster is emptied each round to stay under the hero limit,
// and the balances are refilled. The direct calls do not wait for the cooldown that the draw
// before has stamped.
TEST_F(SummonScreenTest, PoolsHoldOnlyOrdinaryHeroesAndTheGoldPoolNoneAboveThreeStars) {
    heroopen* s = openSummon();
    ASSERT_TRUE(s);
    for (bool gold : {true, false}) {
        SCOPED_TRACE(gold ? "gold" : "money");
        std::map<int, int> drawn;
        for (int i = 0; i < 300; ++i) {
            player().ownedHeroes.clear();
            data().gold = 20000;
            data().money = 4000;
            if (gold) s->menuOpen1Callback(nullptr);
            else s->menuOpen2Callback(nullptr);
            ASSERT_EQ(player().ownedHeroes.count(), 1);
            ++drawn[player().ownedHeroes.front()->id];
            getHero(s);
        }
        std::vector<int> expected;
        // Both pools take ids up to 9, and the gold pool also asks for at most 3 stars. The map
        // yields its ids in ascending order, so the comparison relies on the catalogue being
        // sorted by id too.
        for (HeroObjectOpen* e : player().heroCatalogue)
            if (e->id <= 9 && (!gold || e->star <= 3)) expected.push_back(e->id);
        std::vector<int> seen;
        for (auto [id, n] : drawn) seen.push_back(id);
        EXPECT_EQ(seen, expected);  // every one of the pool, nothing else
        // Each hero must come up more often than a third of an even share. With a pool of nine,
        // for example, 300 / 9 / 3 gives 11, so 12 draws would pass.
        for (auto [id, n] : drawn) EXPECT_GT(n, 300 / static_cast<int>(expected.size()) / 3) << id;
    }
}

TEST_F(SummonScreenTest, AnEmptyPoolTakesNothingAndSaysSo) {
    // With 5 stars on each entry nobody meets the gold pool's limit of 3. The summon must find
    // this out before it takes the price or stamps the cooldown.
    for (HeroObjectOpen* e : player().heroCatalogue) e->star = 5;
    heroopen* s = openSummon();
    ASSERT_TRUE(s);
    second();
    s->goldButton()->activate();
    EXPECT_TRUE(dialogShows("text 171"));
    EXPECT_EQ(data().gold, 50000);
    EXPECT_EQ(data().timesummond1, 0u);
    EXPECT_EQ(player().ownedHeroes.count(), 5);
    EXPECT_FALSE(s->revealing());
    EXPECT_TRUE(saves.empty());
}

TEST_F(SummonScreenTest, TheBackKeyAndCloseReturnToTheCityOnlyWhileTheScreenIsEnabled) {
    for (bool key : {true, false}) {
        SCOPED_TRACE(key ? "Back" : "close");
        heroopen* s = openSummon();
        ASSERT_TRUE(s);
        control->openDialog(1, "line", "");
        back();  // closes the message box only
        EXPECT_TRUE(control->childByTag(models::kSummon));
        control->closeDialog();

        const int before = clicks();
        if (key) back();
        else s->closeButton()->activate();
        EXPECT_EQ(exits(), 0) << "the application is not left";
        EXPECT_EQ(clicks(), before + 1);
        EXPECT_FALSE(control->childByTag(models::kSummon));
        EXPECT_TRUE(probe(models::kCity));
        // Removes the city probe, so that the second round cannot pass on the one left by the
        // first.
        control->removeModel(models::kCity);
    }
}

// With real save files: a restart after a summon keeps the hero, the price
// paid and the cooldown.
class SummonSaveTest : public SummonScreenTest {
protected:
    // The base SetUp puts its heroes and balances straight into memory. Writing them once here,
    // after the real files are in place, gives the restart matching files to read.
    void SetUp() override {
        SummonScreenTest::SetUp();
        control->setSaveFiles(std::make_unique<SaveFiles>());
        control->saveHero(player().ownedHeroes);
        control->saveData(player().characters);
    }
};

TEST_F(SummonSaveTest, DataAndHeroesAreBothOnDiskAfterASummon) {
    heroopen* s = openSummon();
    ASSERT_TRUE(s);
    second();
    const uint32_t t = clock->unixSeconds();
    s->moneyButton()->activate();
    // Kept as a plain number, because the hero objects of this run are not to be used after the
    // restart.
    const int hoid = player().ownedHeroes.atInt(5)->hoid;

    now = t;  // started again at once
    boot();
    ASSERT_EQ(startSlot(1), GameStart::Result::Started);
    // From here on the values are those loaded at the restart: 9000 less the price of 4000, and a
    // money cooldown of 120 seconds against 1200 for gold.
    EXPECT_EQ(data().money, 5000);
    EXPECT_EQ(data().timesummond2, t + 120);
    ASSERT_EQ(player().ownedHeroes.count(), 6);
    EXPECT_EQ(player().ownedHeroes.atInt(5)->hoid, hoid);
}

}  // namespace
