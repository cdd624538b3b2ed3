/*
 * Takes pictures of the roster's four tabs and of the summoning screen before and during a reveal.
 * Each test sets the player's data first, opens the screen on it and then drives it by its
 * callbacks or buttons between the shots.
 */
#include "frame/ScreenWindowFixture.h"
#include "heroes/screens/HeroScreensFixture.h"
#include "heroes/screens/heroopen.h"
#include "heroes/screens/herolist.h"

namespace {

// The catalogues in English too, like the texts.
class HeroScreensWindowTest : public ScreenWindowTest<HeroScreensTest> {
protected:
    void SetUp() override {
        ScreenWindowTest<HeroScreensTest>::SetUp();
        // These come after the base SetUp, which has to supply the player they fill.
        GameStart::readHeroCatalogue(player());
        GameStart::readItemCatalogue(player());
        GameStart::readSkillCatalogue(player());
    }
};

TEST_F(HeroScreensWindowTest, TheRosterOnEachTab) {
    main->lv = 12;  // the second skill row is open
    main->skc2 = 1;
    herolist* roster = open<herolist>(models::kHeroList);
    ASSERT_TRUE(roster);
    struct Shot {
        int tab;
        const char* file;
    } shots[] = {{1, "hero-roster-stats.png"},
                 {2, "hero-roster-skills.png"},
                 {3, "hero-roster-upgrade.png"},
                 {4, "hero-roster-bag.png"}};
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.file);
        if (s.tab == 1) roster->menuTab1Callback(nullptr);
        if (s.tab == 2) roster->menuTab2Callback(nullptr);
        if (s.tab == 3) roster->menuTab3Callback(nullptr);
        if (s.tab == 4) roster->menuBagCallback(nullptr);
        shoot(s.file);
    }
}

TEST_F(HeroScreensWindowTest, TheSummoningScreenCountingDownAndRevealingAHero) {
    // This is the money button's cooldown; the gold stamp stays 0 from the fixture, so the gold
    // button is free to be pressed below.
    data().timesummond2 = clock->unixSeconds() + 95;
    heroopen* summon = open<heroopen>(models::kSummon);
    ASSERT_TRUE(summon);
    shoot("summon.png");
    // A fixed draw keeps the revealed hero the same on each run.
    random->push(0.5f);
    summon->goldButton()->activate();
    ASSERT_TRUE(summon->revealing());
    ASSERT_FALSE(control->childByTag(GameControl::kNoticeTag)) << "the quest notice waits for the reveal's end";
    shoot("summon-reveal.png");
}

}  // namespace
