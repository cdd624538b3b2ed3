/*
 * Checks how a character slot is started from its save files: new, played before, damaged,
 * unfinished or with catalogues that are too short. A test usually starts a slot, changes the
 * player or the files on disk, calls boot() for a new launch and starts the slot again. It then
 * compares the result code, the player's lists and the bytes of the files. Tests that harm files
 * clear gameLoaded first, since a loaded game is saved on closing and would write over what the
 * test prepared.
 */
#include <functional>
#include <map>
#include <sstream>

#include "frame/PersistFixture.h"
#include "frame/save/SaveTransaction.h"

namespace {

using GameStartTest = PersistTest;

// Every field of a record, so that two reads can be compared whole.
std::string describe(const HeroObject& h) {
    // The spaces keep neighbouring numbers apart, so that 1 and 12 do not read like 11 and 2. A
    // field left out of these lists could be lost in saving without a test noticing.
    std::ostringstream o;
    o << h.id << ' ' << h.lc << ' ' << h.lv << ' ' << h.exp << ' ' << h.addition << ' ' << h.hoid << ' ' << h.count
      << ' ' << h.status << ' ' << h.hontuong << ' ' << h.upc1 << ' ' << h.upc2 << ' ' << h.upc3 << ' ' << h.upc4
      << ' ' << h.upc5 << ' ' << h.upc6 << ' ' << h.upc7 << ' ' << h.upc8 << ' ' << h.km1 << ' ' << h.km2 << ' '
      << h.km3 << ' ' << h.km4 << ' ' << h.skc1 << ' ' << h.skc2 << ' ' << h.skc3 << ' ' << h.skc4 << ' '
      << h.timerice << ' ' << h.timewater;
    return o.str();
}
std::string describe(const ItemObject& i) {
    std::ostringstream o;
    o << i.id << ' ' << i.lc << ' ' << i.lv << ' ' << i.addition << ' ' << i.itid << ' ' << i.count << ' ' << i.upc1
      << ' ' << i.upc2 << ' ' << i.upc3 << ' ' << i.upc4 << ' ' << i.upc5 << ' ' << i.upc6 << ' ' << i.upc7 << ' '
      << i.upc8 << ' ' << i.hoid << ' ' << i.indexbag;
    return o.str();
}
std::string describe(const LevelObject& l) {
    std::ostringstream o;
    o << l.id << ' ' << l.mid << ' ' << l.midg << ' ' << l.name << ' ' << l.lvr << ' ' << l.timegift << ' ' << l.xgift
      << ' ' << l.ygift << ' ' << l.it1 << ' ' << l.it2 << ' ' << l.it3 << ' ' << l.it4 << ' ' << l.it5;
    return o.str();
}
std::string describe(const QuestObject& q) {
    std::ostringstream o;
    o << q.id << ' ' << q.name << ' ' << q.it1 << ' ' << q.it2 << ' ' << q.it3 << ' ' << q.gold << ' ' << q.itc1
      << ' ' << q.itc2 << ' ' << q.itc3 << ' ' << q.isok << ' ' << q.isget;
    return o.str();
}
std::string describe(const WorldObject& w) {
    std::ostringstream o;
    o << w.id << ' ' << w.type << ' ' << w.lvr << ' ' << w.name << ' ' << w.timetype << ' ' << w.__x << ' ' << w.__y;
    return o.str();
}
std::string describe(const DataObject& d) {
    std::ostringstream o;
    // The four time stamps at the end are part of the text, so a start that moved one of them
    // would fail the comparison.
    o << d.id << ' ' << d.map << ' ' << d.__x << ' ' << d.__y << ' ' << d.hoa << ' ' << d.lc << ' ' << d.name << ' '
      << d.role << ' ' << d.lv << ' ' << d.exp << ' ' << d.lvplay << ' ' << d.money << ' ' << d.gold << ' ' << d.win
      << ' ' << d.lost << ' ' << d.upc1 << ' ' << d.upc2 << ' ' << d.upc3 << ' ' << d.upc4 << ' ' << d.upc5 << ' '
      << d.upc6 << ' ' << d.upc7 << ' ' << d.upc8 << ' ' << d.km1 << ' ' << d.km2 << ' ' << d.km3 << ' ' << d.km4
      << ' ' << d.skc1 << ' ' << d.skc2 << ' ' << d.skc3 << ' ' << d.skc4 << ' ' << d.vip << ' ' << d.vip1 << ' '
      << d.vip2 << ' ' << d.vip3 << ' ' << d.vip4 << ' ' << d.it1 << ' ' << d.it2 << ' ' << d.it3 << ' ' << d.it4
      << ' ' << d.it5 << ' ' << d.it6 << ' ' << d.countnapvl << ' ' << d.isgiftnap << ' ' << d.timesummond1 << ' '
      << d.timesummond2 << ' ' << d.timephoban << ' ' << d.timerank;
    return o.str();
}
// The record type picks the describe() above. The texts keep the list's order, so rows that come
// back in another order count as a difference too.
template <class T>
std::vector<std::string> describeAll(const eng::RefList<T>& list) {
    std::vector<std::string> out;
    for (T* r : list) out.push_back(describe(*r));
    return out;
}

// Ids run from 1 without gaps, so the number of rows is also the highest id the catalogue can
// supply.
std::string catalogue(int rows, const char* extra) {
    std::string text = "<at>";
    for (int id = 1; id <= rows; ++id)
        text += "<a id='" + std::to_string(id) + "' type='1' star='1' " + extra + "/>";
    return text + "</at>";
}

TEST_F(GameStartTest, ANewCharacterGetsItsStartingSetAndItsFiles) {
    ASSERT_EQ(startSlot(2), GameStart::Result::Started);
    PlayerClass& p = player();
    EXPECT_TRUE(p.gameLoaded);

    ASSERT_EQ(p.ownedHeroes.count(), 2);
    // Slot 2 starts with heroes 11 and 2, slot 1 with 10 and 1: the main hero's id is 9 + slot and
    // it comes first in the list, where other tests read it with front().
    EXPECT_EQ(p.ownedHeroes.atInt(0)->id, 11);  // the main hero: the character's own
    EXPECT_EQ(p.ownedHeroes.atInt(1)->id, 2);
    EXPECT_EQ(p.ownedHeroes.atInt(0)->lv, 1);

    // The starting bag, id and count side by side: for example three pieces of item 41 and five of
    // item 111. Its highest id is why an item catalogue of 110 rows is too short for a new
    // character.
    const int ids[] = {2, 6, 11, 17, 27, 41, 42, 43, 102, 105, 109, 110, 111};
    const int counts[] = {1, 1, 1, 1, 1, 3, 4, 5, 5, 5, 2, 5, 5};
    ASSERT_EQ(p.ownedItems.count(), 13);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(p.ownedItems.atInt(i)->id, ids[i]);
        EXPECT_EQ(p.ownedItems.atInt(i)->count, counts[i]);
        // The thirteen items fill the cells in order from 0.
        EXPECT_EQ(p.ownedItems.atInt(i)->indexbag, i);
    }

    // Five files carry the slot number, one set for each character. The slot list and the ranking
    // have no such ending.
    const std::vector<std::string> expected = {"\\zendradata.xml",    "\\zendrahero_2.xml",   "\\zendraitem_2.xml",
                                               "\\zendralv1_2.xml",   "\\zendraquest3_2.xml", "\\zendrarank9.xml",
                                               "\\zendraworld3_2.xml"};
    EXPECT_EQ(savedFiles(), expected);
    EXPECT_EQ(p.levels.count(), 10);
    EXPECT_EQ(p.quests.count(), 10);
    EXPECT_EQ(p.worlds.count(), 6);
    EXPECT_EQ(p.rankEntries.count(), 30);  // the template's opponents, the lowest of 31 dropped
    // The next ranking time is set one hour ahead of the start.
    EXPECT_EQ(p.currentData->timerank, now + 3600);
}

TEST_F(GameStartTest, ASecondStartReadsBackWhatWasSaved) {
    ASSERT_EQ(startSlot(2), GameStart::Result::Started);
    PlayerClass& p = player();
    HeroObject* main = p.ownedHeroes.front();
    // From here on at least one value changes in each saved list, so that a file which was not
    // written, or a field which was not read, shows up against the starting values.
    main->lv = 5;
    main->exp = 33;
    main->status = 4;
    main->timerice = now + 3600;  // double experience for an hour
    ItemObject* worn = p.ownedItems.atInt(1);
    // A worn item names its hero through hoid and leaves the bag with cell -1; the two must come
    // back together.
    worn->addition = 2;
    worn->hoid = main->hoid;
    worn->indexbag = -1;
    p.levels.front()->mid = 3;
    p.levels.front()->timegift = now + 50;
    p.quests.atInt(2)->isok = true;
    p.worlds.atInt(1)->type = 2;
    p.worlds.atInt(1)->timetype = now + 60;
    p.currentData->gold = 123456;
    // Letters outside ASCII and a space must survive the way to the file and back.
    p.currentData->setName("Người Chơi");
    control->saveData(p.characters);
    control->saveHero(p.ownedHeroes);
    control->saveItem(p.ownedItems);
    control->saveLevel(p.levels);
    control->saveQuest(p.quests);
    control->saveWorld(p.worlds);

    // The starting heroes have a count in memory, but the hero file does not hold it and a read
    // leaves 0. Setting it to 0 before the texts are made lets the whole records be compared.
    for (HeroObject* h : p.ownedHeroes) h->count = 0;  // not kept in the file
    // Taken as text before boot(), because the checks after the new launch ask player() again and
    // need something to compare it with.
    const auto heroes = describeAll(p.ownedHeroes), items = describeAll(p.ownedItems),
               levels = describeAll(p.levels), quests = describeAll(p.quests), worlds = describeAll(p.worlds);
    const std::string data = describe(*p.currentData);
    const int heroCount = p.heroCatalogue.count(), itemCount = p.itemCatalogue.count(),
              skillCount = p.skillCatalogue.count();

    boot();
    ASSERT_EQ(startSlot(2), GameStart::Result::Started);
    EXPECT_EQ(describe(*player().currentData), data);
    EXPECT_EQ(describeAll(player().ownedHeroes), heroes);
    EXPECT_EQ(describeAll(player().ownedItems), items);
    EXPECT_EQ(describeAll(player().levels), levels);
    EXPECT_EQ(describeAll(player().quests), quests);
    EXPECT_EQ(describeAll(player().worlds), worlds);
    EXPECT_EQ(player().heroCatalogue.count(), heroCount);
    EXPECT_EQ(player().itemCatalogue.count(), itemCount);
    EXPECT_EQ(player().skillCatalogue.count(), skillCount);

    // Starting the same slot again in the same run reads each catalogue once.
    ASSERT_EQ(startSlot(2), GameStart::Result::Started);
    // The counts must stay as they were; a second read added to the first would double them.
    EXPECT_EQ(player().heroCatalogue.count(), heroCount);
    EXPECT_EQ(player().itemCatalogue.count(), itemCount);
}

// A started character whose file is lost or has lost its rows is refused and
// keeps every file: it never gets the starting set again over its progress
// (the main hero's experience written back as 0, two starting heroes). Only
// a lost item file is made good, with a starting bag beside the heroes read.
TEST_F(GameStartTest, AStartedCharacterMissingAFileIsRefusedAndKeepsItsFiles) {
    ASSERT_EQ(startSlot(1), GameStart::Result::Started);
    // A value that no starting set has: 77 in a later check proves that the hero came from the
    // file and was not made again.
    player().ownedHeroes.front()->exp = 77;
    player().currentData->setName("Alpha");
    control->saveHero(player().ownedHeroes);
    control->saveData(player().characters);
    player().gameLoaded = false;
    // The bytes of the sound files, put back before each round so that only one file is damaged at
    // a time.
    std::map<std::string, std::string> played;
    for (const std::string& f : savedFiles()) played[f] = readSave(f);

    const std::string files[] = {SaveFiles::heroFile(1), SaveFiles::itemFile(1), SaveFiles::questFile(1),
                                 SaveFiles::levelFile(1), SaveFiles::worldFile(1)};
    // Five files with two kinds of damage make ten rounds. Eight must be refused; the two of the
    // item file start, with a new bag if the file is missing and with an empty one if it merely
    // has no rows.
    for (const std::string& f : files) {
        const bool bag = f == SaveFiles::itemFile(1);  // an empty bag is a sound file
        // The root must fit the file: levels use atlv, the others at. Only the rows are then
        // missing, not the document's form.
        const char* root = f == SaveFiles::levelFile(1) ? "<atlv />" : "<at />";
        for (const char* damage : {"missing", "without rows"}) {
            SCOPED_TRACE(f + " " + damage);
            for (const auto& [name, bytes] : played) writeSave(name, bytes);
            if (std::string(damage) == "missing") std::filesystem::remove(path(f));
            else writeSave(f, root);
            // Taken after the damage, so the comparison below also fails if a refused start brings
            // the missing file back.
            std::map<std::string, std::string> before;
            for (const std::string& name : savedFiles()) before[name] = readSave(name);
            boot();
            const GameStart::Result r = startSlot(1);
            if (bag && std::string(damage) != "missing") {
                EXPECT_EQ(r, GameStart::Result::Started);
                EXPECT_TRUE(player().ownedItems.empty());
                player().gameLoaded = false;
                continue;
            }
            if (bag) {
                ASSERT_EQ(r, GameStart::Result::Started);
                EXPECT_EQ(player().ownedHeroes.front()->exp, 77) << "the heroes are read";
                EXPECT_EQ(player().ownedHeroes.count(), 2);
                EXPECT_EQ(player().ownedItems.count(), 13) << "the starting bag";
                // The new bag must be on disk as soon as the start returns, without waiting for a
                // later save.
                EXPECT_EQ(rowCount(parse(f), "at"), 13) << "and it is saved";
                EXPECT_EQ(player().currentData->name, "Alpha");
                // The loss is reported, and just once.
                int lines = 0;
                for (const std::string& line : eng::logger().lines())
                    lines += line.find("a starting bag is made") != std::string::npos;
                EXPECT_EQ(lines, 1);
                player().gameLoaded = false;
                continue;
            }
            EXPECT_EQ(r, GameStart::Result::DamagedSave);
            EXPECT_FALSE(player().gameLoaded);
            std::map<std::string, std::string> after;
            for (const std::string& name : savedFiles()) after[name] = readSave(name);
            // Names and contents are compared together: nothing added, removed or rewritten by the
            // refusal.
            EXPECT_EQ(after, before);
        }
    }
    // With the sound files put back the same slot starts again, so a refusal leaves no lasting
    // mark on the character.
    for (const auto& [name, bytes] : played) writeSave(name, bytes);
    boot();
    ASSERT_EQ(startSlot(1), GameStart::Result::Started);
    ASSERT_EQ(player().ownedHeroes.count(), 2);
    EXPECT_EQ(player().ownedHeroes.front()->exp, 77);
}

// A new character's files are one set: when the disk refuses it, nothing of
// the character is left (no template copy, no ranking), so the next start
// still makes it new instead of refusing a slot that was never played.
TEST_F(GameStartTest, AFirstStartWhoseSaveFailsLeavesTheSlotNew) {
    // Stands for a full disk: each write fails with ENOSPC and leaves no file behind.
    class Refusing : public SaveIo {
    public:
        bool write(const std::string&, const std::string&) override {
            errno = ENOSPC;
            return false;
        }
    } disk;
    auto files = std::make_unique<SaveFiles>();
    files->setIo(disk);
    control->setSaveFiles(std::move(files));
    // Compared as a list of names, so whatever was there before the start may stay, but nothing
    // may be added.
    const std::vector<std::string> before = savedFiles();
    // The game still starts in memory when its files cannot be written; saveFailed() is what tells
    // the caller.
    EXPECT_EQ(startSlot(1), GameStart::Result::Started);
    EXPECT_TRUE(control->saveFailed());
    EXPECT_EQ(savedFiles(), before);
    player().gameLoaded = false;  // no closing save of what was never saved

    boot();
    // Started and not DamagedSave: a lone ranking file or a part of the set left behind would have
    // made the slot look played. The new launch writes normally again, so the whole set is
    // expected below.
    ASSERT_EQ(startSlot(1), GameStart::Result::Started);
    EXPECT_FALSE(control->saveFailed());
    EXPECT_EQ(player().ownedHeroes.count(), 2);
    for (const std::string& f : {SaveFiles::heroFile(1), SaveFiles::itemFile(1), SaveFiles::questFile(1),
                                 SaveFiles::levelFile(1), SaveFiles::worldFile(1), std::string("\\zendrarank9.xml")})
        EXPECT_TRUE(exists(f)) << f;
}

// A save the start could not finish (an entry in the way of one of the
// character's files) refuses that character and names the entry; its files,
// staged and old, are left as they are; another character starts.
TEST_F(GameStartTest, ASaveLeftUnfinishedRefusesItsCharacterAndKeepsItsFiles) {
    ASSERT_EQ(startSlot(1), GameStart::Result::Started);
    player().gameLoaded = false;
    const std::string hero = SaveFiles::heroFile(1);
    // Builds by hand what an interrupted save leaves: a journal with a heading, the name of each
    // file in the set and a closing end line, and beside it the new content under the staged name.
    writeSave(std::string(SaveTransaction::kJournal), "zendra save set 1\n" + hero + "\nend\n");
    writeSave(hero + SaveTransaction::kStagedSuffix, "<at/>");
    std::filesystem::remove(path(hero));
    // A folder now stands where the hero file belongs, so the staged file cannot be moved into
    // place and the launch cannot finish the save.
    std::filesystem::create_directories(path(hero));
    std::map<std::string, std::string> before;
    // A folder has no bytes to read, so it enters the map with an empty text; its name is still
    // compared.
    for (const std::string& name : savedFiles()) before[name] = std::filesystem::is_directory(path(name)) ? "" : readSave(name);

    boot();
    // The answer is the entry in the way, or an empty text for a character whose saves are
    // complete.
    EXPECT_EQ(control->unfinishedSaveOf(1), hero);
    EXPECT_EQ(control->unfinishedSaveOf(2), "");
    EXPECT_EQ(startSlot(1), GameStart::Result::UnfinishedSave);
    EXPECT_FALSE(player().gameLoaded);
    std::map<std::string, std::string> after;
    for (const std::string& name : savedFiles()) after[name] = std::filesystem::is_directory(path(name)) ? "" : readSave(name);
    EXPECT_EQ(after, before);
    // The journal names a file of slot 1 alone, so it must not hold up slot 2.
    EXPECT_EQ(startSlot(2), GameStart::Result::Started);
}

// A time stamp further ahead of the load time than the longest wait the game
// sets there comes from a damaged file: it is brought back to the load time,
// with one line for its file, so that no timer stays locked for years. One
// just within its wait, and one in the past, are kept.
TEST_F(GameStartTest, TimeStampsTooFarAheadAreBroughtBackToTheLoadTime) {
    ASSERT_EQ(startSlot(1), GameStart::Result::Started);
    // Writes the slot list with this character in it, so that its time stamps are there to be
    // changed below.
    control->saveData(player().characters);
    std::map<std::string, std::string> played;
    for (const std::string& f : savedFiles()) played[f] = readSave(f);
    // One row for each time stamp: its file, the root and attribute that lead to it, the longest
    // wait in seconds and a function that reads the value back from the started player. A wait of
    // 0 means that any time after the load is too far ahead.
    struct Case {
        std::string file;
        const char* root;
        const char* key;
        uint32_t wait;
        std::function<uint32_t(PlayerClass&)> read;
    } cases[] = {
        {SaveFiles::kSlotFile, "at", "timesummond1", 1200, [](PlayerClass& p) { return p.currentData->timesummond1; }},
        {SaveFiles::kSlotFile, "at", "timesummond2", 120, [](PlayerClass& p) { return p.currentData->timesummond2; }},
        {SaveFiles::kSlotFile, "at", "timephoban", 0, [](PlayerClass& p) { return p.currentData->timephoban; }},
        {SaveFiles::kSlotFile, "at", "timerank", 3600, [](PlayerClass& p) { return p.currentData->timerank; }},
        {SaveFiles::heroFile(1), "at", "timerice", 7 * 86400,
         [](PlayerClass& p) { return p.ownedHeroes.front()->timerice; }},
        {SaveFiles::heroFile(1), "at", "timewater", 1000,
         [](PlayerClass& p) { return p.ownedHeroes.front()->timewater; }},
        {SaveFiles::levelFile(1), "atlv", "timegift", 600, [](PlayerClass& p) { return p.levels.front()->timegift; }},
        {SaveFiles::worldFile(1), "at", "timetype", 6128, [](PlayerClass& p) { return p.worlds.front()->timetype; }},
    };
    const uint32_t first = now;
    const uint32_t load = now + 7200;  // the next launch, two hours later
    for (const Case& c : cases) {
        // Four values on both sides of the limit. For timesummond1, with a wait of 1200 and a load
        // at now + 7200, now + 8400 is kept and now + 8401 becomes now + 7200. The largest number
        // is brought back too, and a time already past stays as it is.
        struct Value { uint32_t written, read; } values[] = {
            {load + c.wait, load + c.wait}, {load + c.wait + 1, load}, {UINT32_MAX, load}, {first - 5, first - 5}};
        for (const Value& v : values) {
            SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(v.written));
            player().gameLoaded = false;  // no save at the exit over the damaged file
            for (const auto& [name, bytes] : played) writeSave(name, bytes);
            pugi::xml_document doc = parse(c.file);
            pugi::xml_node row = doc.child(c.root).child("a");  // slot 1, the main hero, the first level, home
            // pugixml quietly ignores a set_value on an attribute that does not exist; without
            // this check a wrong key would leave the file undamaged and the test would prove
            // nothing.
            ASSERT_TRUE(row.attribute(c.key)) << "the file has the attribute";
            row.attribute(c.key).set_value(v.written);
            ASSERT_TRUE(doc.save_file(path(c.file).c_str()));
            // The clock must move before boot(), because the limit is measured from the time of
            // loading, not from the time the file was written.
            now = load;
            boot();
            ASSERT_EQ(startSlot(1), GameStart::Result::Started);
            EXPECT_EQ(c.read(player()), v.read);
            int lines = 0;
            for (const std::string& line : eng::logger().lines())
                lines += line.find(c.file + ": 1 values out of range") != std::string::npos;
            // One bad value gives one line that names its file and the number of values; a value
            // that was kept gives none.
            EXPECT_EQ(lines, v.read == v.written ? 0 : 1);
            // Set back so that the next value starts from the same clock.
            now = first;
        }
    }
}

// Too short a catalogue refuses a new character and writes nothing; a
// character that needs nothing from the starting set still starts.
TEST_F(GameStartTest, ShortCataloguesRefuseOnlyWhatTheyCannotMake) {
    // The counts say how many rows each catalogue gets; existing means that the slot is started
    // once with the normal catalogues, so that its files are there before the short ones are put
    // in place.
    struct Case { int heroes, items; int slot; bool existing; GameStart::Result result; };
    const Case cases[] = {
        {11, 111, 3, false, GameStart::Result::ShortCatalogue},  // no hero 12
        {12, 110, 1, false, GameStart::Result::ShortCatalogue},  // no item 111
        {10, 111, 1, false, GameStart::Result::Started},         // slot 1 needs heroes 10 and 1
        {5, 40, 2, true, GameStart::Result::Started},            // the files are there already
    };
    for (const Case& c : cases) {
        if (c.existing) {
            ASSERT_EQ(startSlot(c.slot), GameStart::Result::Started);
        }
        shipFile("zendrahero.xml", catalogue(c.heroes, ""));
        shipFile("zendraitem.xml", catalogue(c.items, ""));
        // Taken after the earlier start, if there was one, so the comparison covers only what the
        // second start does.
        const std::vector<std::string> before = savedFiles();
        const std::string slots = readSave(SaveFiles::kSlotFile);
        player().gameLoaded = false;
        EXPECT_EQ(startSlot(c.slot), c.result) << c.heroes << " heroes, " << c.items << " items";
        EXPECT_EQ(player().gameLoaded, c.result == GameStart::Result::Started);
        // A refusal comes before anything is written: no file of the new character, and the slot
        // list byte for byte as before.
        if (c.result != GameStart::Result::Started) {
            EXPECT_EQ(savedFiles(), before);
            EXPECT_EQ(readSave(SaveFiles::kSlotFile), slots);
        }
        // Each case must begin as on a first launch. The saves go first, then the short
        // catalogues, and the asset root points to the normal files again. Reading the slots last
        // brings the player's list in line with the emptied disk; otherwise the next case would
        // still see the character of this one.
        for (const std::string& f : savedFiles()) std::filesystem::remove(path(f));
        std::filesystem::remove_all(assetDir);
        assetDir.clear();
        eng::Stage::get().files().setAssetRoots({ZENDRA_ASSETS});
        SaveFiles::readSlots(player());
    }
}

}  // namespace
