#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "frame/records/DataObject.h"
#include "frame/records/PendingTopUp.h"
#include "frame/records/HeroObject.h"
#include "frame/records/HeroObjectOpen.h"
#include "frame/records/ItemObject.h"
#include "frame/records/ItemObjectOpen.h"
#include "frame/records/LevelObject.h"
#include "frame/records/MonterObject.h"
#include "frame/records/QuestObject.h"
#include "frame/records/RankObject.h"
#include "frame/records/SkillObject.h"
#include "frame/records/WorldObject.h"

// The one shared state of a running game. Owned by GameControl; every screen
// holds a pointer to it and reads and writes the fields directly.
class PlayerClass {
public:
    PlayerClass();
    ~PlayerClass();
    PlayerClass(const PlayerClass&) = delete;
    PlayerClass& operator=(const PlayerClass&) = delete;

    // Takes `item` out of `ownedItems` and clears every quick-slot (`it1`..`it4`
    // of the current character) that names its `itid`, so that a later item
    // given the same itid never turns up in the bar by itself. The list may
    // hold the only reference: a caller that still uses the item keeps one.
    void removeOwnedItem(ItemObject* item);

    bool gameLoaded = false;
    bool soundOn = false;
    bool adsOn = false;
    bool highXuColumn = false;
    int language = 0;  // 0 not chosen, 1 English, 2 Vietnamese
    DataObject* currentData = nullptr;  // an element of `characters`
    std::vector<std::string> texts;     // row = text id
    eng::RefList<DataObject> characters;
    eng::RefList<HeroObjectOpen> heroCatalogue;
    eng::RefList<ItemObjectOpen> itemCatalogue;
    eng::RefList<HeroObject> ownedHeroes;  // element 0 is the main hero
    eng::RefList<ItemObject> ownedItems;
    eng::RefList<ItemObject> bagScratch;
    eng::RefList<LevelObject> levels;
    eng::RefList<SkillObject> skillCatalogue;
    eng::RefList<QuestObject> quests;
    eng::RefList<RankObject> rankEntries;
    eng::RefList<WorldObject> worlds;  // element 0 is home
    // The cards of character `topUpsOf` sent without an answer yet, oldest
    // first, as the game holds them: read from disk by the top-up screen's
    // first open, then changed here before they are saved.
    std::vector<PendingTopUp> topUps;
    std::optional<int> topUpsOf;

    // Hand-over to and from a battle.
    int battleTargetId = 0;
    int battleMode = 0;
    int battleMapIndex = 0;
    int battleTargetLevel = 0;
    bool battleWon = false;
    int battleStars = 0;
    int battleHeroExp = 0;
    int battleGold = 0;
    int battleLevelIndex = 0;
    int battleStep = 0;
    eng::RefList<MonterObject> enemyTeam;

    std::vector<std::string> opponentNames;  // name id n is element n - 1
};
