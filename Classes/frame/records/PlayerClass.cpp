/*
 * Logs the start and end of the shared game state, empties its lists at the end, and takes owned
 * items out together with their quick slots.
 */
#include "frame/records/PlayerClass.h"

#include "engine/Services.h"

PlayerClass::PlayerClass() { eng::logf("Created player+++++++++++++++++++++++++++"); }

PlayerClass::~PlayerClass() {
    // It points into `characters`, so it is dropped before that list lets its elements go.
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

void PlayerClass::removeOwnedItem(ItemObject* item) {
    if (!item) return;
    // Copied before the removal, because `item` may no longer exist after it.
    const int itid = item->itid;
    ownedItems.remove(item);
    if (!currentData || itid == 0) return;
    for (int* slot : {&currentData->it1, &currentData->it2, &currentData->it3, &currentData->it4})
        if (*slot == itid) *slot = 0;
}
