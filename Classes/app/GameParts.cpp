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
    //   {3, screenRow<citymain>},
    //   {7, screenRowWith<shop, &shop::setType>},
    ModelTable::setRows({
        {0, screenRow<loading>},
        {1, screenRow<menu>},
        {2, screenRow<createchar>},
        {3, screenRow<citymain>},
        {4, screenRow<mapattack>},
        {5, screenRow<herolist>},
        {6, screenRow<heroopen>},
        {7, screenRowWith<shop, &shop::setType>},
        {8, screenRow<loren>},
        {9, screenRow<openrank>},
        {10, screenRow<openvip>},
        {11, screenRow<openquest>},
        {12, screenRow<team>},
        {13, screenRowWith<openhero, &openhero::openChar>},
        {14, screenRow<opennapthe>},
        {15, screenRowWith<mapworld, &mapworld::setWorld>},
        {16, screenRow<homedragon>},
        {30, screenRow<play>},
        {31, screenRow<over>},
    });
    GameStart::setRankingLoad(loadRanking);
}
