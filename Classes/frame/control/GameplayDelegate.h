#pragma once
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"

class DataObject;
class HeroObject;
class HeroObjectOpen;
class ItemObject;
class ItemObjectOpen;
class LevelObject;
class QuestObject;
class WorldObject;

// The controller's services to the screens, overlays and popups.
class GameplayDelegate {
public:
    virtual ~GameplayDelegate() = default;

    virtual int getExp(int level) = 0;
    virtual std::string getText(int id) = 0;
    virtual eng::Vec2 getPointScale(eng::Vec2 windowPoint) = 0;
    virtual void openSound(const std::string& file) = 0;
    virtual eng::Ptr<HeroObject> getHero(const HeroObjectOpen* entry) = 0;
    virtual eng::Ptr<ItemObject> getItem(const ItemObjectOpen* entry) = 0;
    virtual int getItIndexBag() = 0;
    virtual int getCountHero() = 0;
    virtual bool openQuest(int index) = 0;
    virtual void saveData(const eng::RefList<DataObject>& characters) = 0;
    virtual void saveHero(const eng::RefList<HeroObject>& heroes) = 0;
    virtual void saveItem(const eng::RefList<ItemObject>& items) = 0;
    virtual void saveLevel(const eng::RefList<LevelObject>& levels) = 0;
    virtual void saveQuest(const eng::RefList<QuestObject>& quests) = 0;
    virtual void saveWorld(const eng::RefList<WorldObject>& worlds) = 0;
    virtual void addModel(int model, int argument = 0) = 0;
    virtual void removeModel(int model, bool flagA = false, bool flagB = false) = 0;
    virtual void sendModel(int model) = 0;
    virtual void sendEnable(bool on) = 0;
    virtual void openDialog(int kind, const std::string& line1, const std::string& line2) = 0;
    virtual void closeDialog() = 0;
    virtual void openSuccess(int code, const std::string& line1, const std::string& line2) = 0;
    virtual void openDoor() = 0;
    virtual void okDoor() = 0;
    virtual void loadDoor(int step, int total) = 0;
    virtual void loadOkDoor(int step) = 0;
    virtual void closeDoor() = 0;
};
