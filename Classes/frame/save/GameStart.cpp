#include "frame/save/GameStart.h"

#include <climits>
#include <utility>

#include "Constants/Saturate.h"
#include "engine/Stage.h"
#include "frame/records/Catalogue.h"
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

// Hero stats by hero type 1..5.
constexpr int kHeroStats[5][8] = {
    {50, 0, 1000, 50, 50, 10, 30, 40},
    {0, 50, 300, 10, 50, 40, 35, 50},
    {0, 30, 600, 30, 40, 170, 30, 50},
    {20, 10, 400, 30, 30, 150, 50, 10},
    {10, 40, 500, 20, 50, 50, 40, 30},
};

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

int atLeast(int v, int floor) { return v < floor ? floor : v; }

// A product of two values that each came from an int (or a small multiple of
// one), held within +-2^40: far past the int range, and room left to add more
// such terms without overflow.
long long mul(long long a, long long b) {
    constexpr long long kWide = 1LL << 40;
    long long r;
    if (__builtin_mul_overflow(a, b, &r) || r > kWide || r < -kWide) return (a < 0) != (b < 0) ? -kWide : kWide;
    return r;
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

void GameStart::getHeroInfo(HeroObjectOpen* e, int upc1, int upc2, int upc3, int upc4, int upc5, int upc6, int upc7,
                            int upc8) {
    e->upc1 = upc1;
    e->upc2 = upc2;
    e->upc3 = upc3;
    e->upc4 = upc4;
    e->upc5 = upc5;
    e->upc6 = upc6;
    e->upc7 = upc7;
    e->upc8 = upc8;
}

void GameStart::getItemInfo(ItemObjectOpen* e, int upc1, int upc2, int upc3, int upc4, int upc5, int upc6, int upc7,
                            int upc8) {
    e->upc1 = upc1;
    e->upc2 = upc2;
    e->upc3 = upc3;
    e->upc4 = upc4;
    e->upc5 = upc5;
    e->upc6 = upc6;
    e->upc7 = upc7;
    e->upc8 = upc8;
}

void GameStart::deriveHero(HeroObjectOpen& e) {
    if (e.type >= 1 && e.type <= 5) {
        const int* s = kHeroStats[e.type - 1];
        getHeroInfo(&e, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
    }
    const long long id = e.id;
    e.km1 = saturateInt(3 * id - 2);
    e.km2 = saturateInt(3 * id - 1);
    e.km3 = saturateInt(3 * id);
    e.km4 = 0;
    e.lc = saturateInt(5LL * e.star);
}

// Every sum and product below is taken in a wider type and brought back into
// the int range: a catalogue edited by hand may hold any number.
void GameStart::deriveItem(ItemObjectOpen& e) {
    const long long s = e.star;
    const long long id = e.id;
    const int type = e.type;
    auto info = [&e](long long u1, long long u2, long long u3, long long u4, long long u5, long long u6, long long u7,
                     long long u8) {
        getItemInfo(&e, saturateInt(u1), saturateInt(u2), saturateInt(u3), saturateInt(u4), saturateInt(u5),
                    saturateInt(u6), saturateInt(u7), saturateInt(u8));
    };
    if (type <= 6) {
        // Equipment: stats by slot type (types 0 and below skip the table).
        switch (type) {
        case 1:
            if (id <= 5) info(6 * s, 0, 0, 0, 0, 1, s + 5, s + 5);
            else if (id <= 10) info(0, 6 * s, 0, 0, 0, 1, s + 5, s + 5);
            else info(4 * s, 3 * s, 0, 0, 0, 1, s + 5, s + 5);
            break;
        case 2: info(s, s, 5 * s, 1, 1, 0, 2, 2 * s); break;
        case 3: info(5 * s, s, 6 * s, 5 * s, 1, 0, 2, 2); break;
        case 4: info(0, 0, 15 * s, 5 * s, 5 * s, 0, 0, 0); break;
        case 5: info(s, s, 5 * s, 1, 1, 0, 2 * s, 2); break;
        case 6: info(s, 5 * s, 6 * s, 1, 5 * s, 0, 2, 2); break;
        default: break;
        }
        if (s >= 4 && type != 1) e.upc3 = saturateInt(e.upc3 + 10 * s);
        if (s >= 5 && type != 4) {
            const int extra = type == 1 ? 13 : 3;
            e.upc1 = saturateInt(static_cast<long long>(e.upc1) + extra);
            e.upc2 = saturateInt(static_cast<long long>(e.upc2) + extra);
        }
        if (s >= 4) {
            e.priceom = saturateInt(100 * s);
            e.priceog = 0;
        } else {
            e.priceom = 0;
            e.priceog = saturateInt(500 * s);
        }
    } else if (type == 7) {
        e.upc1 = saturateInt(20 * (id - 40));
        if (s <= 3) {
            e.priceom = 0;
            e.priceog = saturateInt(mul(20 * id, s));
        } else {
            e.priceom = saturateInt(mul(60 * (id - 40), s - 3) + 20 * s);
            e.priceog = 0;
        }
    } else if (type == 8) {
        const long long d = id - 50;
        info(7 * d, 7 * d, 50 * d, 2 * d + 5, 2 * d + 5, 2, 2, 2);
        e.priceom = saturateInt(5 * id + mul(s, 10 * (id - 10) + id));
        e.priceog = 0;
    } else if (type == 9) {
        if (s <= 3) {
            e.priceom = 0;
            e.priceog = 2000;
        } else {
            e.priceom = saturateInt(10 * s);
            e.priceog = 0;
        }
    } else if (type == 10) {
        if (id <= 103) {
            e.upc1 = saturateInt(150 * s + 30);
            e.upc3 = 5;
            e.upc4 = 1;
        } else if (id <= 105) {
            e.upc1 = 0;
            e.upc2 = saturateInt(10 * s + 20);
            e.upc3 = 2;
        } else if (id <= 107) {
            e.upc1 = saturateInt(100 * s + 20);
            e.upc2 = saturateInt(7 * s + 10);
            e.upc3 = 5;
            e.upc4 = 3;
        } else if (id == 108) {
            e.upc1 = saturateInt(10 * s + 70);
            e.upc2 = 5;
            e.upc3 = 4;
        } else if (id == 109) {
            e.upc1 = 2;
            e.upc2 = 1800;
            e.upc3 = 0;
        }
        if (id == 109) {
            e.priceom = 150;
            e.priceog = 0;
        } else {
            e.priceom = 0;
            e.priceog = saturateInt(200 * s + 100);
        }
    }

    switch (e.bonus) {
    case 1:
        e.upc1 = atLeast(saturateInt(2LL * e.upc1), 50);
        e.upc3 = saturateInt(3LL * e.upc3);
        e.priceom = saturateInt(2LL * e.priceom);
        break;
    case 3:
        e.upc2 = atLeast(saturateInt(2LL * e.upc2), 50);
        e.upc3 = saturateInt(3LL * e.upc3);
        e.priceom = saturateInt(2LL * e.priceom);
        break;
    case 2:
        e.upc1 = atLeast(saturateInt(static_cast<float>(e.upc1) * 1.25f), 35);
        e.upc2 = atLeast(saturateInt(static_cast<float>(e.upc2) * 1.25f), 35);
        e.upc3 = saturateInt(3LL * e.upc3);
        e.priceom = saturateInt(2LL * e.priceom);
        break;
    default:
        break;
    }
    e.lc = saturateInt(5 * s);
    e.price = saturateInt(2 * s + id);
}

void GameStart::readHeroCatalogue(PlayerClass& player) {
    const char* name = SaveFiles::nameKey(player.language);
    readCatalogue(kHeroCatalogue, player.heroCatalogue, records::kHeroEntry,
                  [name](HeroObjectOpen& e, pugi::xml_node row) {
        e.setName(row.attribute(name).as_string());
        e.setAname(row.attribute("aname").as_string());
        valueranges::clamp(e);
        deriveHero(e);
    });
}

void GameStart::readItemCatalogue(PlayerClass& player) {
    const char* name = SaveFiles::nameKey(player.language);
    readCatalogue(kItemCatalogue, player.itemCatalogue, records::kItemEntry,
                  [name](ItemObjectOpen& e, pugi::xml_node row) {
        e.setName(row.attribute(name).as_string());
        valueranges::clamp(e);
        deriveItem(e);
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
