/*
 * Ties the concrete screens and the ranking loader to the frame, which knows them through a table
 * and a callback. installGameParts fills the table with one row per model number and registers
 * loadRanking. This is the place that includes the screen headers, so a new screen needs its
 * include and its row here.
 */
#include "app/GameParts.h"

#include "bases/city/citymain.h"
#include "bases/home/homedragon.h"
#include "bases/hunt/mapattack.h"
#include "bases/team/team.h"
#include "battle/result/over.h"
#include "battle/scene/play.h"
#include "battle/world/mapworld.h"
#include "economy/loren.h"
#include "economy/openquest.h"
#include "economy/openvip.h"
#include "economy/shop.h"
#include "economy/topup/opennapthe.h"
#include "frame/control/ModelTable.h"
#include "frame/control/Models.h"
#include "frame/save/GameStart.h"
#include "frame/startup/createchar.h"
#include "frame/startup/loading.h"
#include "frame/startup/menu.h"
#include "heroes/screens/heroopen.h"
#include "heroes/screens/herolist.h"
#include "ranking/RankClass.h"
#include "ranking/openhero.h"
#include "ranking/openrank.h"

namespace {

// The loader lives for this one call. It gets its delegate, player and saves before loadData runs,
// and the references must stay valid until that returns.
void loadRanking(PlayerClass& player, RankDelegate& ranking, GameplayDelegate& saves) {
    RankClass rank;
    rank.setDelegate(&ranking);
    rank.setPlayer(&player);
    rank.setSaves(&saves);
    rank.loadData();
}

}  // namespace

void installGameParts() {
    // One row per screen, for example
    //   {models::kCity, screenRow<citymain>},
    //   {models::kShop, screenRowWith<shop, &shop::setType>},
    ModelTable::setRows({
        {models::kLoading, screenRow<loading>},
        {models::kMenu, screenRow<menu>},
        {models::kCreateChar, screenRow<createchar>},
        {models::kCity, screenRow<citymain>},
        {models::kHuntingMap, screenRow<mapattack>},
        {models::kHeroList, screenRow<herolist>},
        {models::kSummon, screenRow<heroopen>},
        {models::kShop, screenRowWith<shop, &shop::setType>},
        {models::kForge, screenRow<loren>},
        {models::kRanking, screenRow<openrank>},
        {models::kVip, screenRow<openvip>},
        {models::kQuests, screenRow<openquest>},
        {models::kTeam, screenRow<team>},
        {models::kOpponent, screenRowWith<openhero, &openhero::openChar>},
        {models::kTopUp, screenRow<opennapthe>},
        {models::kWorldBattle, screenRowWith<mapworld, &mapworld::setWorld>},
        {models::kDragonHome, screenRow<homedragon>},
        {models::kBattle, screenRow<play>},
        {models::kResult, screenRow<over>},
    });
    // Hands over the function without calling it: no ranking is read during installation, and
    // GameStart decides when to supply the player and the two delegates.
    GameStart::setRankingLoad(loadRanking);
}
