#include <algorithm>
#include <string>
#include <vector>

#include "battle/result/over.h"
#include "battle/scene/play.h"
#include "bases/team/team.h"
#include "frame/ScreenFixture.h"
#include "ranking/openhero.h"

namespace {


// A challenge of a ranked opponent played headless on the real screens, from
// the opponent view through the team screen, the battle on Auto and the
// result back to the city.
class ChallengeTest : public ScreenTest {
protected:
    std::vector<int> probes() const override { return {}; }  // every screen is the game's own

    static void frames(int n) { eng::Stage::get().advanceFrames(n); }
    static void tap(eng::Node* n) { eng::Stage::get().tapNode(n); }
    int count(const std::string& what) const { return int(std::count(saves.begin(), saves.end(), what)); }
};

TEST_F(ChallengeTest, ARankedOpponentIsBeatenOnAutoAndTheRoadLeadsBackToTheCity) {
    ASSERT_FALSE(player().rankEntries.empty());
    RankObject* opponent = player().rankEntries.atInt(0);
    HeroObject& character = *player().ownedHeroes.atInt(0);
    character.upc1 = 20000;  // strong enough for any opponent
    character.upc3 = 2000000;

    openhero* view = open<openhero>(models::kOpponent, opponent->id);
    ASSERT_TRUE(view);
    wait(0.6);
    view->fightButton()->activate();
    ASSERT_EQ(player().enemyTeam.count(), 5);
    for (MonterObject* foe : player().enemyTeam) EXPECT_EQ(foe->wait, 1);

    auto* teamScreen = dynamic_cast<team*>(control->childByTag(models::kTeam));
    ASSERT_TRUE(teamScreen);
    wait(1.0);
    saveSets.clear();
    teamScreen->fightButton->activate();
    wait(6.0);  // the curtain's steps: the saves, then the battle
    // The curtain's save, then the team screen's close.
    EXPECT_EQ(saveSets, (RecordingSaves::Sets{{"data", "hero", "item"}, RecordingSaves::whole()}));
    auto* battle = dynamic_cast<play*>(control->childByTag(models::kBattle));
    ASSERT_TRUE(battle);
    EXPECT_FALSE(control->childByTag(models::kTeam));

    wait(3.0);  // the opening and the entry of the only wave
    auto* menu = dynamic_cast<eng::Menu*>(battle->childByTag(BattleScene::kMenuTag));
    ASSERT_TRUE(menu);
    tap(menu->children()[0].get());  // Auto
    for (int i = 0; i < 600 * 60 && !battle->ended(); ++i) frames(1);
    ASSERT_TRUE(battle->ended());
    EXPECT_TRUE(player().battleWon);
    EXPECT_EQ(player().battleMode, 2);

    wait(play::kEndDelay);
    auto* result = dynamic_cast<over*>(control->childByTag(models::kResult));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->rewardButton(), nullptr);  // no stage hero in an opponent fight
    wait(1.0);
    for (int i = 0; i < over::kChests && result->chestsRemaining() > 0; ++i)
        if (result->chest(i)->enabled()) tap(result->chest(i));
    control->removeChildByTag(100, true);  // a message of a chest, if any
    wait(1.0);
    ASSERT_TRUE(result->againButton());
    saveSets.clear();
    tap(result->againButton());
    wait(4.0);
    EXPECT_EQ(control->currentModel, models::kCity);
    EXPECT_TRUE(control->childByTag(models::kCity));
    EXPECT_FALSE(control->childByTag(models::kBattle));
    EXPECT_FALSE(control->childByTag(models::kResult));
    // The way out, then the close of the battle and of the result.
    EXPECT_EQ(saveSets, (RecordingSaves::Sets{{"data", "hero", "item"}, RecordingSaves::whole(),
                                              RecordingSaves::whole()}));
}

}  // namespace
