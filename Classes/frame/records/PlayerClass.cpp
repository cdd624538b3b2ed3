#include "frame/records/PlayerClass.h"

#include "engine/Services.h"

PlayerClass::PlayerClass() { eng::logf("Created player+++++++++++++++++++++++++++"); }

PlayerClass::~PlayerClass() {
    currentData = nullptr;
    texts.clear();
    characters.clear();
    ownedHeroes.clear();
    ownedItems.clear();
    bagScratch.clear();
    heroCatalogue.clear();
    itemCatalogue.clear();
    levels.clear();
    skillCatalogue.clear();
    quests.clear();
    enemyTeam.clear();
    rankEntries.clear();
    worlds.clear();
    eng::logf("===========================remove player=============================");
    opponentNames.clear();
}
