/*
 * A save writer with one overridable method per kind of record. Each method takes the player and
 * the list to write by reference, and the base versions have empty bodies, so a save has effect
 * only through a subclass that overrides it.
 */
#pragma once
#include "engine/Ref.h"

class DataObject;
class HeroObject;
class ItemObject;
class LevelObject;
class PlayerClass;
class QuestObject;
class WorldObject;

// Writes the current character's save files. Every save of the game goes
// through here.
class SaveFiles {
public:
    virtual ~SaveFiles() = default;
    virtual void saveData(PlayerClass& player, const eng::RefList<DataObject>& characters);
    virtual void saveHero(PlayerClass& player, const eng::RefList<HeroObject>& heroes);
    virtual void saveItem(PlayerClass& player, const eng::RefList<ItemObject>& items);
    virtual void saveLevel(PlayerClass& player, const eng::RefList<LevelObject>& levels);
    virtual void saveQuest(PlayerClass& player, const eng::RefList<QuestObject>& quests);
    virtual void saveWorld(PlayerClass& player, const eng::RefList<WorldObject>& worlds);
};
