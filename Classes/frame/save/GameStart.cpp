#include "frame/save/GameStart.h"

#include <climits>
#include <utility>

#include "engine/Stage.h"
#include "frame/records/Catalogue.h"
#include "frame/records/CatalogueRules.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/records/PlayerClass.h"
#include "frame/save/SaveDocument.h"
#include "frame/save/RecordTables.h"
#include "frame/save/SaveFiles.h"
#include "frame/save/ValueRanges.h"

namespace {

constexpr const char* kHeroCatalogue = "zendrahero.xml";
constexpr const char* kItemCatalogue = "zendraitem.xml";
constexpr const char* kSkillCatalogue = "zendraskill.xml";

// Empties `list` and reads the shipped catalogue `file` into it, an entry a
// row: the numbers by `fields`, then `finish` with the entry and its row.
template <class R, class Finish>
void readCatalogue(const char* file, eng::RefList<R>& list, records::Table<R> fields, Finish finish) {
    list.clear();
    SaveDocument doc;
    doc.loadShipped(file);
    for (pugi::xml_node row : doc.root(SaveFiles::kRoot).children(SaveFiles::kRow)) {
        eng::Ptr<R> e = R::create();
        if (!e) continue;
        records::read(row, *e, fields);
        finish(*e, row);
        list.push(e);
    }
}

GameStart::RankingLoad& rankingLoad() {
    static GameStart::RankingLoad load;
    return load;
}

// A name this short is no name: the city asks for one.
constexpr std::size_t kNamelessBytes = 3;

// Level, quest or world file of the character: when missing, its template is
// read in its place; true when the copy is to be saved (a template that cannot
// be read gives no rows and no file, so a later start can still make it).
bool fromTemplateIfMissing(SaveDocument& file, const std::string& name, const char* templateName) {
    if (file.state != SaveDocument::State::Missing) return false;
    if (file.loadShipped(templateName) == SaveDocument::State::Parsed) return true;
    eng::logf("template %s cannot be read; %s is not made", templateName, name.c_str());
    return false;
}

}  // namespace

// ---- catalogues ------------------------------------------------------------------

void GameStart::readHeroCatalogue(PlayerClass& player) {
    const char* name = SaveFiles::nameKey(player.language);
    readCatalogue(kHeroCatalogue, player.heroCatalogue, records::kHeroEntry,
                  [name](HeroObjectOpen& e, pugi::xml_node row) {
        e.setName(row.attribute(name).as_string());
        e.setAname(row.attribute("aname").as_string());
        valueranges::clamp(e);
        CatalogueRules::deriveHero(e);
    });
}

void GameStart::readItemCatalogue(PlayerClass& player) {
    const char* name = SaveFiles::nameKey(player.language);
    readCatalogue(kItemCatalogue, player.itemCatalogue, records::kItemEntry,
                  [name](ItemObjectOpen& e, pugi::xml_node row) {
        e.setName(row.attribute(name).as_string());
        valueranges::clamp(e);
        CatalogueRules::deriveItem(e);
        valueranges::clamp(e);  // what follows from an id or star near the top of its range
    });
}

void GameStart::readSkillCatalogue(PlayerClass& player) {
    const char* name = SaveFiles::nameKey(player.language);
    const char* des = SaveFiles::desKey(player.language);
    readCatalogue(kSkillCatalogue, player.skillCatalogue, records::kSkillEntry,
                  [name, des](SkillObject& e, pugi::xml_node row) {
        e.setName(row.attribute(name).as_string());
        e.setDes(row.attribute(des).as_string());
        valueranges::clamp(e);
    });
}

// ---- the start ---------------------------------------------------------------------

void GameStart::setRankingLoad(RankingLoad load) { rankingLoad() = std::move(load); }

GameStart::Result GameStart::start(PlayerClass& player, GameplayDelegate& control, RankDelegate& ranking) {
    DataObject* character = player.currentData;
    if (!character) {
        eng::logf("start refused: no character chosen");
        return Result::NoCharacter;
    }
    const int id = character->id;
    const std::string unfinished = control.unfinishedSaveOf(id);
    if (!unfinished.empty()) {
        eng::logf("start refused: the last save of character %d could not be finished (%s)", id, unfinished.c_str());
        return Result::UnfinishedSave;
    }

    readHeroCatalogue(player);
    readItemCatalogue(player);
    readSkillCatalogue(player);

    const std::string heroName = SaveFiles::heroFile(id);
    const std::string itemName = SaveFiles::itemFile(id);
    const std::string questName = SaveFiles::questFile(id);
    const std::string levelName = SaveFiles::levelFile(id);
    const std::string worldName = SaveFiles::worldFile(id);
    SaveDocument heroes, items, quests, levels, worlds;
    heroes.loadWritable(heroName);
    items.loadWritable(itemName);
    quests.loadWritable(questName);
    levels.loadWritable(levelName);
    worlds.loadWritable(worldName);
    for (const SaveDocument* f : {&heroes, &items, &quests, &levels, &worlds}) {
        if (f->unreadable()) {
            eng::logf("start refused: %s cannot be parsed", f->path.c_str());
            return Result::UnreadableSave;
        }
    }

    // A character is new while none of its files exists and it has no name.
    // Once started it needs every file whole: a missing one, or one without
    // its rows, refuses the slot instead of giving a named character the
    // starting set again over its progress.
    struct Part {
        const SaveDocument& file;
        const std::string& name;
        const char* root;
        bool mayBeEmpty;  // a bag may be empty; every other file has rows
    };
    const Part parts[] = {{heroes, heroName, SaveFiles::kRoot, false},
                          {items, itemName, SaveFiles::kRoot, true},
                          {quests, questName, SaveFiles::kRoot, false},
                          {levels, levelName, SaveFiles::kLevelRoot, false},
                          {worlds, worldName, SaveFiles::kRoot, false}};
    bool fresh = character->name.size() <= kNamelessBytes;
    for (const Part& p : parts) fresh = fresh && p.file.state == SaveDocument::State::Missing;
    // A lost bag alone costs the bag, not the character: its heroes are read
    // and a starting bag is made.
    const bool lostBag = !fresh && items.state == SaveDocument::State::Missing;
    for (const Part& p : parts) {
        if (fresh) break;
        if (lostBag && &p.file == &items) continue;
        pugi::xml_node root = p.file.root(p.root);
        const bool whole = p.mayBeEmpty ? !root.empty() : !root.child(SaveFiles::kRow).empty();
        if (p.file.state == SaveDocument::State::Missing || !whole) {
            eng::logf("start refused: %s of character %d is %s", p.name.c_str(), id,
                      p.file.state == SaveDocument::State::Missing ? "missing" : "without its rows");
            return Result::DamagedSave;
        }
    }
    const bool newHeroes = fresh;
    const bool newItems = fresh || lostBag;
    const int ordinary = control.getCountHero();
    HeroObjectOpen* ownHero = id > 0 && id <= INT_MAX - ordinary ? Catalogue::hero(player, ordinary + id) : nullptr;
    HeroObjectOpen* firstHero = Catalogue::hero(player, id);
    bool shortCatalogue = newHeroes && (!ownHero || !firstHero);
    if (newItems)
        for (const BagEntry& b : kStartingBag) shortCatalogue = shortCatalogue || !Catalogue::item(player, b.position + 1);
    if (shortCatalogue) {
        eng::logf("start refused: the catalogues are too short for a new character (%d heroes, %d items)",
                  player.heroCatalogue.count(), player.itemCatalogue.count());
        return Result::ShortCatalogue;
    }

    player.ownedHeroes.clear();
    player.ownedItems.clear();
    player.bagScratch.clear();
    player.levels.clear();
    player.quests.clear();
    player.worlds.clear();

    // A new character's files reach the disk as one set, when the start
    // returns: a kill in between leaves none of them, and the slot still new.
    SavePoint point(&control);
    if (newHeroes) {
        for (HeroObjectOpen* entry : {ownHero, firstHero})
            if (eng::Ptr<HeroObject> hero = control.getHero(entry)) player.ownedHeroes.push(hero.get());
        control.saveHero(player.ownedHeroes);
    } else {
        SaveFiles::readHeroes(heroes, player);
    }

    if (newItems) {
        if (lostBag) eng::logf("start: %s of character %d is missing; a starting bag is made", itemName.c_str(), id);
        for (const BagEntry& b : kStartingBag) {
            eng::Ptr<ItemObject> item = control.getItem(Catalogue::item(player, b.position + 1));
            if (!item) continue;
            item->count = b.count;
            player.ownedItems.push(item.get());
        }
        control.saveItem(player.ownedItems);
    } else {
        SaveFiles::readItems(items, player);
    }
    // A quick-slot naming no owned item (left by a sale in an older game)
    // is emptied, so that an item drawing that itid later is not in the bar.
    for (int* slot : {&character->it1, &character->it2, &character->it3, &character->it4}) {
        bool owned = false;
        for (const ItemObject* it : player.ownedItems) owned = owned || (*slot != 0 && it->itid == *slot);
        if (!owned) *slot = 0;
    }

    const bool newQuests = fromTemplateIfMissing(quests, questName, SaveFiles::kQuestTemplate);
    SaveFiles::readQuests(quests, player);
    if (newQuests) control.saveQuest(player.quests);
    const bool newLevels = fromTemplateIfMissing(levels, levelName, SaveFiles::kLevelTemplate);
    SaveFiles::readLevels(levels, player);
    if (newLevels) control.saveLevel(player.levels);
    const bool newWorlds = fromTemplateIfMissing(worlds, worldName, SaveFiles::kWorldTemplate);
    SaveFiles::readWorlds(worlds, player);
    if (newWorlds) control.saveWorld(player.worlds);

    if (rankingLoad()) rankingLoad()(player, ranking, control);
    // The new character's row (its level, the ranking's time) goes with its files.
    if (fresh) control.saveData(player.characters);

    player.gameLoaded = true;
    return Result::Started;
}
