#pragma once
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "frame/records/PendingTopUp.h"

class DataObject;
class HeroObject;
class HeroObjectOpen;
class ItemObject;
class ItemObjectOpen;
class LevelObject;
class QuestObject;
class SaveDocument;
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
    // A save point: every save between `beginSave` and the matching `endSave`
    // (they nest; only the outermost pair counts) reaches the disk as one set,
    // all or nothing. A failed set tells the player and leaves the old files.
    virtual void beginSave() {}
    virtual void endSave() {}
    // The current character's whole set (slot row, heroes, items, levels,
    // quests, worlds) in one save point.
    virtual void saveAll() {}
    // The current character's cards sent without an answer yet.
    virtual void saveTopUps(const std::vector<PendingTopUp>&) {}
    // A whole file of the writable directory (the ranking), saved with the
    // open save point like the saves above.
    virtual void saveDocument(const std::string& /*name*/, const SaveDocument& /*file*/) {}
    // The entry of the writable directory that stopped the last save of the
    // character's files from being finished at this start; empty when its
    // files may be read. Set once, before the first screen.
    virtual std::string unfinishedSaveOf(int /*characterId*/) const { return {}; }
    // True when the last save point did not reach the disk.
    virtual bool saveFailed() const { return false; }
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

// Holds a save point open for its scope.
class SavePoint {
public:
    explicit SavePoint(GameplayDelegate* d) : d_(d) {
        if (d_) d_->beginSave();
    }
    ~SavePoint() {
        if (d_) d_->endSave();
    }
    SavePoint(const SavePoint&) = delete;
    SavePoint& operator=(const SavePoint&) = delete;

private:
    GameplayDelegate* d_;
};
