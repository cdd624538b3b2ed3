/*
 * Opens the ranking screen and the opponent view with the fixture's own entries, the latter for
 * the third entry's id, and shoots each under its own file name.
 */
#include "frame/ScreenWindowFixture.h"
#include "ranking/RankScreenFixture.h"
#include "ranking/openhero.h"
#include "ranking/openrank.h"

namespace {

using RankScreensWindowTest = ScreenWindowTest<RankScreenTest>;

TEST_F(RankScreensWindowTest, TheRankingScreen) {
    ASSERT_TRUE(open<openrank>(models::kRanking));
    shoot("ranking.png");
}

TEST_F(RankScreensWindowTest, TheOpponentView) {
    ASSERT_TRUE(open<openhero>(models::kOpponent, player().rankEntries.atInt(2)->id));
    shoot("opponent.png");
}

}  // namespace
