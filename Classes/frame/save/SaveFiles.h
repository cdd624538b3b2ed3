#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "frame/records/PendingTopUp.h"
#include "frame/save/SaveDocument.h"
#include "frame/save/SaveTransaction.h"

class DataObject;
class HeroObject;
class ItemObject;
class LevelObject;
class PlayerClass;
class QuestObject;
class WorldObject;

// Writes the current character's save files. Every save of the game goes
// through here; the readers of the same files live here too.
//
// Two write forms: heroes and items are rewritten whole from their list; the
// save slots, levels, quests and worlds are updated in place, where only the
// attributes the file already has are set. A file that exists but does not
// parse is never written over (the save is logged and dropped).
//
// Every save* call writes through a SaveTransaction. The saves between `beginSet`
// and `commitSet` form one set, written all or nothing; a save outside a set
// is a set of its own. A file skipped inside a set (it does not parse) drops
// the whole set, so that no save leaves its files disagreeing.
class SaveFiles {
public:
    // Settings keys.
    static constexpr const char* kLanguageKey = "zendralang";  // int: 0 not chosen, 1 English, 2 Vietnamese
    static constexpr const char* kSoundKey = "zendrasound";    // bool

    // Shipped files.
    static constexpr const char* kTextTable = "zendratext.xml";
    static constexpr const char* kSlotTemplate = "zendradata.xml";
    static constexpr const char* kLevelTemplate = "zendralv.xml";
    static constexpr const char* kQuestTemplate = "zendraquest.xml";
    static constexpr const char* kWorldTemplate = "zendraworld.xml";

    // Files of the writable directory; the leading backslash is part of the name.
    static constexpr const char* kSlotFile = "\\zendradata.xml";
    static std::string heroFile(int characterId);   // "\zendrahero_%d.xml"
    static std::string itemFile(int characterId);   // "\zendraitem_%d.xml"
    static std::string levelFile(int characterId);  // "\zendralv1_%d.xml"
    static std::string questFile(int characterId);  // "\zendraquest3_%d.xml"
    static std::string worldFile(int characterId);  // "\zendraworld3_%d.xml"
    static std::string topUpFile(int characterId);  // "\zendranapthe_%d.xml": cards sent without an answer

    // Roots of the rows.
    static constexpr const char* kRoot = "at";
    static constexpr const char* kLevelRoot = "atlv";
    static constexpr const char* kRow = "a";

    // The attribute that holds a name or a description in the language:
    // English ("nameen", "desen") for language 1, Vietnamese otherwise.
    static const char* nameKey(int language);
    static const char* desKey(int language);

    virtual ~SaveFiles() = default;

    // Opens a set; the saves until `commitSet` are staged in memory.
    virtual void beginSet();
    // Writes the set (nothing when it is empty). False when the new set is not
    // on disk: the old files stay, and the state in memory may be saved again.
    virtual bool commitSet();
    // The entry that stopped the last failed set when one can be named (a
    // file in the way of a save), else empty.
    const std::string& failedName() const { return failedName_; }
    // The file operations (the real file system unless a test replaces them);
    // the object must outlive these saves.
    void setIo(SaveIo& io) { io_ = &io; }

    // The current character's row of the save-slot file, after copying the
    // main hero's level and experience into the character.
    virtual void saveData(PlayerClass& player, const eng::RefList<DataObject>& characters);
    virtual void saveHero(PlayerClass& player, const eng::RefList<HeroObject>& heroes);
    virtual void saveItem(PlayerClass& player, const eng::RefList<ItemObject>& items);
    // Update every row whose record the list has; a missing file is first made
    // again from its template.
    virtual void saveLevel(PlayerClass& player, const eng::RefList<LevelObject>& levels);
    virtual void saveQuest(PlayerClass& player, const eng::RefList<QuestObject>& quests);
    virtual void saveWorld(PlayerClass& player, const eng::RefList<WorldObject>& worlds);
    // The current character's cards still waiting for the gateway, oldest first.
    virtual void saveTopUps(PlayerClass& player, const std::vector<PendingTopUp>& cards);
    // A whole file of the writable directory, as it stands in `file`.
    virtual void saveDocument(const std::string& name, const SaveDocument& file) { write(name, file); }
    // The character a file of the writable directory belongs to (one of the
    // per-character names above), 0 for a file of no character.
    static int characterOf(const std::string& name);

    // ---- readers ------------------------------------------------------------
    // Empties `texts` and fills it from the shipped text table in the player's
    // language.
    static void readTexts(PlayerClass& player);
    // Empties `characters` (and clears `currentData`) and fills it from the
    // save-slot file, which the first run makes from the template; sets
    // `adsOn`. An unreadable save-slot file gives no characters and is left
    // as it is.
    static SaveDocument::State readSlots(PlayerClass& player);
    // Append the rows of a loaded per-character file to the player's list;
    // names are taken in the player's language.
    static void readHeroes(const SaveDocument& file, PlayerClass& player);
    static void readItems(const SaveDocument& file, PlayerClass& player);
    static void readLevels(const SaveDocument& file, PlayerClass& player);
    static void readQuests(const SaveDocument& file, PlayerClass& player);
    static void readWorlds(const SaveDocument& file, PlayerClass& player);
    // The cards of a character still waiting for the gateway; a missing or
    // unreadable file gives none, and a row that is not a plausible card is
    // left out.
    static std::vector<PendingTopUp> readTopUps(int characterId);

    // The save-slot template as the first run writes it: `upc1` 10, `upc2`
    // 200, `upc3` and `upc4` 0 in every row that has them.
    static SaveDocument::State loadSlotTemplate(SaveDocument& out);
    // A per-character file of the update form: the file when it exists,
    // otherwise its shipped template. False (logged) when there is nothing
    // that may be written back.
    static bool openForUpdate(SaveDocument& out, const std::string& name, const char* templateName);

protected:
    // The new contents of a file of the writable directory, into the open set
    // (or a set of its own); `skipped` when the file may not be written.
    void write(const std::string& name, const SaveDocument& file);
    void skipped();

private:
    SaveIo* io_ = &SaveIo::system();
    std::unique_ptr<SaveTransaction> set_;  // the open set, or null
    bool setDropped_ = false;
    std::string failedName_;
};
