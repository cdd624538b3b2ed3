#pragma once

// The screens by model number. A screen's number is its tag under the
// controller, what `addModel` and `removeModel` take and the key of its row
// in the model table (ModelTable.h; the rows are in app/GameParts.cpp).
namespace models {

constexpr int kLoading = 0;       // loading: the title and the language chooser
constexpr int kMenu = 1;          // menu: the three save slots
constexpr int kCreateChar = 2;    // createchar: a new character
constexpr int kCity = 3;          // citymain: the hub
constexpr int kHuntingMap = 4;    // mapattack: the campaign's attack points
constexpr int kHeroList = 5;      // herolist: the hero roster
constexpr int kSummon = 6;        // heroopen: the summoning jars
constexpr int kShop = 7;          // shop; the argument is the tab shown first
constexpr int kForge = 8;         // loren
constexpr int kRanking = 9;       // openrank
constexpr int kVip = 10;          // openvip: the VIP cards
constexpr int kQuests = 11;       // openquest
constexpr int kTeam = 12;         // team: the line-up before a campaign battle
constexpr int kOpponent = 13;     // openhero: a computer opponent; the argument picks it
constexpr int kTopUp = 14;        // opennapthe: the card top-up
constexpr int kWorldBattle = 15;  // mapworld; the argument is the world
constexpr int kDragonHome = 16;   // homedragon
constexpr int kBattle = 30;       // play: the campaign battle
constexpr int kResult = 31;       // over: the result on top of the battle

// From the city on a game is loaded: closing one of these screens saves it.
constexpr bool holdsGame(int model) { return model >= kCity; }

// The screens that `sendEnable` switches on and off (the character creator
// to the top-up). The title and slot screens, the battles, their result and
// the dragon home are left as they are.
constexpr bool switchedByController(int model) { return model >= kCreateChar && model <= kTopUp; }

}  // namespace models
