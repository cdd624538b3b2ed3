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

// The controller's services to the screens, overlays and popups. GameControl
// is the one implementation; each screen gets it through setDelegate before
// setPlayer and keeps it as a raw pointer, since the controller outlives every
// screen it adds. Tests put fakes of their own in its place.
class GameplayDelegate {
public:
    virtual ~GameplayDelegate() = default;

    // ---- numbers, texts, sound
    // Experience that fills `level`: 30 x ((level + 1)(2 level + 2) + 1), held
    // in the int range. The battles, the result, the roster and the ranking.
    virtual int getExp(int level) = 0;
    // Text `id` of the text table in the player's language ("" when there is
    // no such row). Every screen and popup.
    virtual std::string getText(int id) = 0;
    // A window point (a touch) in the 800 x 480 design space. The screens that
    // take touches: city, hunting map, dragon home, battles.
    virtual eng::Vec2 getPointScale(eng::Vec2 windowPoint) = 0;
    // Plays the sound effect `file` once, unless the player turned sound off.
    // Every screen, on its buttons and events.
    virtual void openSound(const std::string& file) = 0;

    // ---- new owned heroes and items, from a catalogue entry
    // A new hero of `entry` (level 1, stats spread a little above the entry's,
    // a free instance id); not yet in `ownedHeroes`. Null for no entry.
    // Summons, top-up gifts, battle recruits, the start of a character.
    virtual eng::Ptr<HeroObject> getHero(const HeroObjectOpen* entry) = 0;
    // A new item of `entry` in the lowest free bag cell; not yet in
    // `ownedItems`. Null for no entry or a full bag. Shop, quests, rewards.
    virtual eng::Ptr<ItemObject> getItem(const ItemObjectOpen* entry) = 0;
    // The lowest free bag cell, 0..29, or 100 when the bag is full. Shop,
    // roster, VIP screen, and getItem.
    virtual int getItIndexBag() = 0;
    // The number of ordinary heroes at the head of the hero catalogue (9);
    // the characters' own heroes follow them.
    virtual int getCountHero() = 0;
    // Marks quest `index` (clamped into the list) done and shows the success
    // notice; false when there are no quests or it was done already. Saves
    // nothing. Called where a quest's deed happens (summon, buy, forge, ...).
    virtual bool openQuest(int index) = 0;

    // ---- saves
    // Each writes one file of the current character (the slot row, the heroes,
    // items, levels, quests, worlds) from the list it is given, which is the
    // player's own list of that kind; inside a save point it joins the set.
    virtual void saveData(const eng::RefList<DataObject>& characters) = 0;
    virtual void saveHero(const eng::RefList<HeroObject>& heroes) = 0;
    virtual void saveItem(const eng::RefList<ItemObject>& items) = 0;
    virtual void saveLevel(const eng::RefList<LevelObject>& levels) = 0;
    virtual void saveQuest(const eng::RefList<QuestObject>& quests) = 0;
    virtual void saveWorld(const eng::RefList<WorldObject>& worlds) = 0;
    // A save point: every save between `beginSave` and the matching `endSave`
    // (they nest; only the outermost pair counts) reaches the disk as one set,
    // all or nothing. A failed set tells the player and leaves the old files.
    // Use the SavePoint guard below rather than the pair.
    virtual void beginSave() {}
    virtual void endSave() {}
    // The current character's whole set (slot row, heroes, items, levels,
    // quests, worlds) in one save point.
    virtual void saveAll() {}
    // The current character's cards sent without an answer yet. The top-up.
    // Once a set that held them failed, every later set carries the player's
    // record (PlayerClass::topUps) with the character's whole set, until one
    // reaches the disk: a credit and its card's clearing are saved together.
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

    // ---- screens (models::, Models.h)
    // Makes `model` the current model and adds its screen, built by its row of
    // the model table with `argument`; a number without a row adds nothing.
    // A screen leaving calls it for the next one, then removeModel for itself.
    virtual void addModel(int model, int argument = 0) = 0;
    // Removes the first screen tagged `model`; closing a screen of a loaded
    // game saves the whole set. The two flags are ignored.
    virtual void removeModel(int model, bool ignoredA = false, bool ignoredB = false) = 0;
    // Does nothing; nothing calls it.
    virtual void sendModel(int ignored) = 0;
    // Switches the current screen on or off when it is one of the screens the
    // controller switches (models::switchedByController). The overlays below.
    virtual void sendEnable(bool on) = 0;

    // ---- overlays over the current screen
    // The message dialog (tag 100): replaces one already shown, disables the
    // screen; `kind` is passed to the dialog (callers pass 1). A failed save's
    // message stays until closed.
    virtual void openDialog(int kind, const std::string& line1, const std::string& line2) = 0;
    // Removes the message dialog and switches the screen back on if the
    // dialog switched it off. The dialog's close button and Back key.
    virtual void closeDialog() = 0;
    // The success notice (tag 300), after closing the message dialog unless
    // it tells of a failed save; code 1 adds the mail icon. The screen stays
    // on. openQuest.
    virtual void openSuccess(int code, const std::string& line1, const std::string& line2) = 0;
    // The loading curtain, around a screen's load steps (team, battle,
    // result): openDoor closes it over the screen; once closed the curtain
    // calls okDoor, which starts the current screen's hook (menuPlayBegin,
    // menuPlayExit or menuOverBegin); the screen shows each step with
    // loadDoor(step, total), the curtain answers loadOkDoor(step) and the
    // screen performs it (menuPlayLoad); closeDoor lifts the curtain.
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
