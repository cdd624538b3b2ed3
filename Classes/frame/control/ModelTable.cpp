#include "frame/control/ModelTable.h"

#include <map>
#include <utility>

#include "bases/city/citymain.h"
#include "bases/home/homedragon.h"
#include "bases/hunt/mapattack.h"
#include "bases/team/team.h"
#include "battle/result/over.h"
#include "battle/scene/play.h"
#include "battle/world/mapworld.h"
#include "economy/openquest.h"
#include "economy/loren.h"
#include "economy/openvip.h"
#include "economy/shop.h"
#include "economy/topup/opennapthe.h"
#include "frame/startup/createchar.h"
#include "frame/startup/loading.h"
#include "frame/startup/menu.h"
#include "heroes/screens/heroopen.h"
#include "heroes/screens/herolist.h"
#include "ranking/openhero.h"
#include "ranking/openrank.h"

namespace {

// One row per screen, for example
//   {3, screenRow<citymain>},
//   {7, screenRowWith<shop, &shop::setType>},
const std::map<int, ScreenFactory>& rows() {
    static const std::map<int, ScreenFactory> table = {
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
    };
    return table;
}

std::map<int, ScreenFactory>& testRows() {
    static std::map<int, ScreenFactory> table;
    return table;
}

}  // namespace

const ScreenFactory* ModelTable::find(int model) {
    if (auto it = testRows().find(model); it != testRows().end()) return &it->second;
    if (auto it = rows().find(model); it != rows().end()) return &it->second;
    return nullptr;
}

void ModelTable::setTestRow(int model, ScreenFactory factory) { testRows()[model] = std::move(factory); }

void ModelTable::clearTestRows() { testRows().clear(); }
