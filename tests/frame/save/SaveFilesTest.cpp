/*
 * Checks how save slots, heroes, items, levels, quests, worlds, ranks and catalogues travel
 * between XML files and the player's memory. A test plants a file, sound or damaged, loads it
 * through readSlots, or through boot() and startSlot(), changes or saves the records through
 * control, and then parses the file again or looks at the player. All steps share player(), so its
 * current character must be in place before a slot's files are saved. Tests that restart set
 * gameLoaded to false before boot(), which keeps the state in memory from being saved over the
 * files they have prepared.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

#include "frame/PersistFixture.h"
#include "frame/save/ValueRanges.h"
#include "ranking/RankClass.h"

namespace {

using SaveFilesTest = PersistTest;

const std::string kSlot = SaveFiles::kSlotFile;

// Sets just the three values that a save test compares; hoid and the rest stay as create() leaves
// them.
eng::Ptr<HeroObject> hero(int id, int lv, int exp) {
    eng::Ptr<HeroObject> h = HeroObject::create();
    h->id = id;
    h->lv = lv;
    h->exp = exp;
    return h;
}

// The index counts "a" rows by place, not by their id attribute. Past the last row it returns a
// null node, whose attributes read as 0 or empty text, so an expected 0 does not by itself prove
// that the row is there. The node is a handle into doc, which must outlive it.
pugi::xml_node row(const pugi::xml_document& doc, const char* root, int index) {
    pugi::xml_node r = doc.child(root).child("a");
    for (int i = 0; i < index && r; ++i) r = r.next_sibling("a");
    return r;
}

TEST_F(SaveFilesTest, FirstRunMakesTheSlotFileFromTheTemplate) {
    // A template whose stats differ from the first-run ones; row 2 lacks upc4.
    shipFile("zendradata.xml",
             "<at><a id='1' upc1='1' upc2='2' upc3='3' upc4='4' upc5='5' gold='7' countnapvl='0'/>"
             "<a id='2' upc1='1' upc2='2' upc3='3' upc5='5' name='Lan'/>"
             "<a id='3' upc1='1' countnapvl='0'/></at>");
    // With no slot file present, readSlots takes the first-run path, makes the file from the
    // template and loads the characters from it.
    std::filesystem::remove(path(kSlot));
    SaveFiles::readSlots(player());

    pugi::xml_document doc = parse(kSlot);
    // The template holds 1 here, so 10 shows that the first-run stats replaced it. In the first
    // row upc1 to upc4 become 10, 200, 0 and 0, while upc5 and gold keep the template's 5 and 7.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(row(doc, "at", i).attribute("upc1").as_int(), 10);
    EXPECT_EQ(row(doc, "at", 0).attribute("upc2").as_int(), 200);
    EXPECT_EQ(row(doc, "at", 0).attribute("upc3").as_int(), 0);
    EXPECT_EQ(row(doc, "at", 0).attribute("upc4").as_int(), 0);
    EXPECT_EQ(row(doc, "at", 0).attribute("upc5").as_int(), 5);
    EXPECT_EQ(row(doc, "at", 0).attribute("gold").as_int(), 7);
    // First-run stats go into attributes that a row already has: the second row gains no upc4, and
    // the third, which has only upc1 of these stats, gains no upc2.
    EXPECT_FALSE(row(doc, "at", 1).attribute("upc4"));
    EXPECT_FALSE(row(doc, "at", 2).attribute("upc2"));

    ASSERT_EQ(player().characters.count(), 3);
    // The template has no role attribute, so these values can't come from the file; they follow
    // from the ids 1, 2 and 3.
    const char* roles[] = {"role_046", "role_062", "role_049"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(player().characters.atInt(i)->id, i + 1);
        EXPECT_EQ(player().characters.atInt(i)->role, roles[i]);
        EXPECT_EQ(player().characters.atInt(i)->upc1, 10);
    }
    EXPECT_EQ(player().characters.atInt(1)->name, "Lan");
    EXPECT_EQ(player().characters.atInt(1)->upc4, 0);  // missing: reads as 0

    // The advertisement flag follows the top-up totals of all slots.
    struct Case { const char* totals[3]; bool ads; };
    // A negative total leaves the advertisements on, just as 0 does. In the last case 2147483647 +
    // 2147483647 is 4294967294, which wrapped to 32 bits would be -2 and look like no top-up, so
    // the sum needs a wider type or an earlier limit.
    const Case cases[] = {{{"0", "0", "0"}, true}, {{"0", "3000", "0"}, false}, {{"-5", "0", "0"}, true},
                          {{"2147483647", "2147483647", "0"}, false}};  // a sum beyond the int range
    for (const Case& c : cases) {
        std::string text = "<at>";
        for (int i = 0; i < 3; ++i)
            text += "<a id='" + std::to_string(i + 1) + "' countnapvl='" + c.totals[i] + "'/>";
        writeSave(kSlot, text + "</at>");
        SaveFiles::readSlots(player());
        EXPECT_EQ(player().adsOn, c.ads) << c.totals[1];
    }
}

TEST_F(SaveFilesTest, SaveDataUpdatesOnlyTheFirstMatchingRowAndItsPresentAttributes) {
    // Two rows share id 2, so the update has to stop at the first match. The attributes differ on
    // purpose: "note" belongs to no expected change, and "money" is absent.
    writeSave(kSlot,
              "<at><a id='1' gold='1' lv='1'/>"
              "<a id='2' gold='2' lv='1' exp='0' name='' note='kept' timesummond1='0' timesummond2='0' isgiftnap='false'/>"
              "<a id='2' gold='3' lv='1'/></at>");
    SaveFiles::readSlots(player());
    DataObject* d = player().characters.atInt(1);
    player().currentData = d;
    d->gold = 999;
    d->money = 77;  // the row has no "money": it must not appear
    d->setName("Hà Nội");
    // This stamp must come back unchanged from the readSlots further down, so it lies at the end
    // of the wait and not past it.
    d->timesummond1 = now + 1200;  // the gold summon's whole wait
    d->timesummond2 = 12;
    d->isgiftnap = true;
    // saveData copies level and experience from the owned hero into the character before writing,
    // so 7 and 55 reach both d and the file although nothing here sets them on d.
    player().ownedHeroes.push(hero(11, 7, 55));
    control->saveData(player().characters);
    EXPECT_EQ(d->lv, 7);
    EXPECT_EQ(d->exp, 55);

    pugi::xml_document doc = parse(kSlot);
    pugi::xml_node r = row(doc, "at", 1);
    EXPECT_EQ(r.attribute("gold").as_int(), 999);
    EXPECT_EQ(r.attribute("lv").as_int(), 7);
    EXPECT_EQ(r.attribute("exp").as_int(), 55);
    EXPECT_STREQ(r.attribute("name").as_string(), "Hà Nội");
    EXPECT_STREQ(r.attribute("note").as_string(), "kept");
    EXPECT_EQ(r.attribute("timesummond1").as_uint(), now + 1200);
    EXPECT_EQ(r.attribute("timesummond2").as_uint(), 12u);
    EXPECT_STREQ(r.attribute("isgiftnap").as_string(), "true");
    EXPECT_FALSE(r.attribute("money"));
    EXPECT_EQ(row(doc, "at", 0).attribute("gold").as_int(), 1);
    // The second row with id 2 keeps its gold of 3 and level of 1: a duplicate id does not get the
    // values twice.
    EXPECT_EQ(row(doc, "at", 2).attribute("gold").as_int(), 3);
    EXPECT_EQ(row(doc, "at", 2).attribute("lv").as_int(), 1);

    // Both cool-downs come back from their own attributes.
    SaveFiles::readSlots(player());
    EXPECT_EQ(player().characters.atInt(1)->timesummond1, now + 1200);
    EXPECT_EQ(player().characters.atInt(1)->timesummond2, 12u);

    // Without heroes the character keeps its level and experience.
    player().currentData = player().characters.atInt(1);
    // The file holds level 7 from the hero by now. Setting 3 lets the checks tell the character's
    // own level from the one written before.
    player().currentData->lv = 3;
    player().ownedHeroes.clear();
    control->saveData(player().characters);
    EXPECT_EQ(player().currentData->lv, 3);
    // The parsed document is a temporary that lives to the end of the full expression, so the node
    // from row() is still valid when as_int() reads it.
    EXPECT_EQ(row(parse(kSlot), "at", 1).attribute("lv").as_int(), 3);
}

// Rows are matched to records by position: level and quest ids count from 1, world ids from 0.
// With two records in each list, level ids 1 and 2 take mid 7 and 8, world ids 0 and 1 take type
// 2, and quest id 1 takes the first quest. Ids outside that span leave their row alone.
TEST_F(SaveFilesTest, PositionUpdatesLeaveRowsOutsideTheListAndUnwrittenAttributes) {
    ASSERT_EQ(startSlot(1), GameStart::Result::Started);
    const std::string levels = SaveFiles::levelFile(1), worlds = SaveFiles::worldFile(1),
                      quests = SaveFiles::questFile(1);
    writeSave(levels,
              "<atlv><a id='0' mid='5' name='Zero' nameen='Zero'/><a id='1' mid='1' midg='0' timegift='0' "
              "name='Một' nameen='One' lvr='4'/><a id='2' mid='1'/><a id='9' mid='1'/></atlv>");
    writeSave(worlds, "<at><a id='0' type='1' timetype='0'/><a id='1' type='1' timetype='0' name='Hai' nameen='Two'/>"
                      "<a id='2' type='1' timetype='0'/></at>");
    writeSave(quests, "<at><a id='1' isok='false' isget='false' name='Ba' nameen='Three'/><a id='3' isok='false'/></at>");

    eng::RefList<LevelObject> lv;
    eng::RefList<WorldObject> wd;
    eng::RefList<QuestObject> qs;
    for (int i = 0; i < 2; ++i) {
        eng::Ptr<LevelObject> l = LevelObject::create();
        l->mid = 7 + i;
        // Larger than 2147483647, so it survives only if the stamp is written and read as an
        // unsigned number.
        l->timegift = 3000000000u;
        lv.push(l);
        eng::Ptr<WorldObject> w = WorldObject::create();
        w->type = 2;
        w->timetype = 99;
        wd.push(w);
        eng::Ptr<QuestObject> q = QuestObject::create();
        q->isok = q->isget = true;
        qs.push(q);
    }
    control->saveLevel(lv);
    control->saveWorld(wd);
    control->saveQuest(qs);

    pugi::xml_document l = parse(levels);
    EXPECT_EQ(row(l, "atlv", 0).attribute("mid").as_int(), 5);  // id 0 names no level
    EXPECT_EQ(row(l, "atlv", 1).attribute("mid").as_int(), 7);
    EXPECT_EQ(row(l, "atlv", 1).attribute("timegift").as_uint(), 3000000000u);
    EXPECT_STREQ(row(l, "atlv", 1).attribute("name").as_string(), "Một");
    EXPECT_STREQ(row(l, "atlv", 1).attribute("nameen").as_string(), "One");
    EXPECT_EQ(row(l, "atlv", 1).attribute("lvr").as_int(), 4);
    // The record has an xgift field or not as far as this row is concerned: an update adds no
    // attribute that the row lacks.
    EXPECT_FALSE(row(l, "atlv", 1).attribute("xgift"));
    EXPECT_EQ(row(l, "atlv", 2).attribute("mid").as_int(), 8);
    EXPECT_EQ(row(l, "atlv", 3).attribute("mid").as_int(), 1);  // beyond the list

    pugi::xml_document w = parse(worlds);
    EXPECT_EQ(row(w, "at", 0).attribute("type").as_int(), 2);
    EXPECT_EQ(row(w, "at", 1).attribute("timetype").as_uint(), 99u);
    EXPECT_STREQ(row(w, "at", 1).attribute("nameen").as_string(), "Two");
    EXPECT_EQ(row(w, "at", 2).attribute("type").as_int(), 1);  // id equal to the list's length

    pugi::xml_document q = parse(quests);
    EXPECT_STREQ(row(q, "at", 0).attribute("isok").as_string(), "true");
    EXPECT_STREQ(row(q, "at", 0).attribute("isget").as_string(), "true");
    // Quest id 3 lies past the two records, so its row neither gains isget nor changes isok.
    EXPECT_FALSE(row(q, "at", 1).attribute("isget"));
    EXPECT_STREQ(row(q, "at", 1).attribute("isok").as_string(), "false");
}

// A damaged file may hold any number as a row's id: the ends of the int range
// and numbers past it name no record, and their rows are left as they are.
TEST_F(SaveFilesTest, PositionUpdatesSkipRowsWithExtremeIds) {
    ASSERT_EQ(startSlot(1), GameStart::Result::Started);
    // For ids that count from 1, taking 1 from -2147483648 to get a list index would overflow an
    // int, so the range has to be checked before the subtraction. The last two ids do not fit an
    // int even as they are read.
    const char* const ids[] = {"-2147483648", "2147483647", "-99999999999", "99999999999"};
    std::string levels = "<atlv>", quests = "<at>", worlds = "<at>";
    for (const char* id : ids) {
        levels += std::string("<a id='") + id + "' mid='5'/>";
        quests += std::string("<a id='") + id + "' isok='false'/>";
        worlds += std::string("<a id='") + id + "' type='1'/>";
    }
    // The closing row has a valid id, 1 here and 0 for worlds. Without it the checks would also
    // pass if the save did nothing at all.
    writeSave(SaveFiles::levelFile(1), levels + "<a id='1' mid='5'/></atlv>");
    writeSave(SaveFiles::questFile(1), quests + "<a id='1' isok='false'/></at>");
    writeSave(SaveFiles::worldFile(1), worlds + "<a id='0' type='1'/></at>");
    eng::RefList<LevelObject> lv;
    eng::RefList<QuestObject> qs;
    eng::RefList<WorldObject> wd;
    eng::Ptr<LevelObject> l = LevelObject::create();
    l->mid = 7;
    lv.push(l);
    eng::Ptr<QuestObject> q = QuestObject::create();
    q->isok = true;
    qs.push(q);
    eng::Ptr<WorldObject> w = WorldObject::create();
    w->type = 2;
    wd.push(w);
    control->saveLevel(lv);
    control->saveQuest(qs);
    control->saveWorld(wd);

    pugi::xml_document ld = parse(SaveFiles::levelFile(1)), qd = parse(SaveFiles::questFile(1)),
                       wdoc = parse(SaveFiles::worldFile(1));
    // n is 4, which is also the zero-based place of the valid row that follows the four extreme
    // ones.
    const int n = static_cast<int>(std::size(ids));
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(row(ld, "atlv", i).attribute("mid").as_int(), 5) << ids[i];
        EXPECT_STREQ(row(qd, "at", i).attribute("isok").as_string(), "false") << ids[i];
        EXPECT_EQ(row(wdoc, "at", i).attribute("type").as_int(), 1) << ids[i];
    }
    EXPECT_EQ(row(ld, "atlv", n).attribute("mid").as_int(), 7);
    EXPECT_STREQ(row(qd, "at", n).attribute("isok").as_string(), "true");
    EXPECT_EQ(row(wdoc, "at", n).attribute("type").as_int(), 2);
}

TEST_F(SaveFilesTest, AnUpdateOfAMissingFileMakesItAgainFromItsTemplate) {
    ASSERT_EQ(startSlot(2), GameStart::Result::Started);
    PlayerClass& p = player();
    // These values are set in memory before the files are removed, so each rebuilt file must
    // combine the template's rows with the player's current state.
    p.levels.front()->mid = 4;
    p.quests.front()->isok = true;
    p.worlds.front()->type = 2;
    p.currentData->gold = 4242;
    struct Case {
        std::string file;
        const char* tmpl;
        const char* root;
        std::function<void()> save;
        const char* key;
        const char* value;
    };
    // Each save is paired with its own file, template and root name, since levels sit under "atlv"
    // and the others under "at". The lambdas hold references to p and the fixture, so they must
    // not outlive this test.
    const Case cases[] = {
        {SaveFiles::levelFile(2), "zendralv.xml", "atlv", [&] { control->saveLevel(p.levels); }, "mid", "4"},
        {SaveFiles::questFile(2), "zendraquest.xml", "at", [&] { control->saveQuest(p.quests); }, "isok", "true"},
        {SaveFiles::worldFile(2), "zendraworld.xml", "at", [&] { control->saveWorld(p.worlds); }, "type", "2"},
        {kSlot, "zendradata.xml", "at", [&] { control->saveData(p.characters); }, "gold", "4242"},
    };
    for (const Case& c : cases) {
        // Removed just before its own save, so the file checked next can only have been made by
        // that save.
        std::filesystem::remove(path(c.file));
        c.save();
        ASSERT_TRUE(exists(c.file)) << c.file;
        pugi::xml_document saved = parse(c.file);
        pugi::xml_document shipped;
        shipped.load_file((std::string(ZENDRA_ASSETS) + "/" + c.tmpl).c_str());
        // Equal row counts show that the whole template was copied, and not just the rows that
        // have a record in memory.
        EXPECT_EQ(rowCount(saved, c.root), rowCount(shipped, c.root)) << c.file;
        // The row of the record (for the save slots: slot 2) carries the saved value.
        pugi::xml_node r = row(saved, c.root, c.file == kSlot ? 1 : 0);
        EXPECT_STREQ(r.attribute(c.key).as_string(), c.value) << c.file;
        // An update does not write nameen, so finding it shows that the row came from the
        // template. The slot file is exempt.
        EXPECT_TRUE(r.attribute("nameen") || c.file == kSlot) << c.file;
    }
}

TEST_F(SaveFilesTest, RewriteKeepsOtherTopLevelContentAndWritesAnEmptyRoot) {
    ASSERT_EQ(startSlot(1), GameStart::Result::Started);
    const std::string heroes = SaveFiles::heroFile(1);
    // Two roots of the same name and a foreign element: the rewrite must keep the note, empty the
    // first root and drop the second, or the hero with id 6 would linger in the file.
    writeSave(heroes, "<note x='1'/><at><a id='5'/></at><at><a id='6'/></at>");
    control->saveHero(eng::RefList<HeroObject>());
    pugi::xml_document doc = parse(heroes);
    EXPECT_EQ(doc.child("note").attribute("x").as_int(), 1);
    ASSERT_TRUE(doc.child("at"));
    EXPECT_FALSE(doc.child("at").child("a"));
    EXPECT_FALSE(doc.child("at").next_sibling("at"));
    // Declaration first, tab indentation.
    EXPECT_EQ(readSave(heroes).rfind("<?xml", 0), 0u);
    // The item file is used here because the hero file's root is empty by now and has no row whose
    // indentation could be seen.
    EXPECT_NE(readSave(SaveFiles::itemFile(1)).find("\n\t<a "), std::string::npos);
}

TEST_F(SaveFilesTest, MissingAttributesReadAsDefaultsAndLongTextsAreCut) {
    const std::string longName(40, 'x');
    // 28 ASCII bytes, then a two-byte letter that would straddle the 29-byte cut.
    const std::string straddling = std::string(28, 'a') + "ơb";
    // The first name is cut from 40 bytes to 29. In the second the two-byte letter would end at
    // byte 30, so the cut moves back to 28 instead of leaving half a letter, which would be
    // invalid UTF-8.
    writeSave(kSlot, "<at><a id='1' name='" + longName + "'/><a id='2' name='" + straddling + "'/><a/></at>");
    SaveFiles::readSlots(player());
    ASSERT_EQ(player().characters.count(), 3);
    EXPECT_EQ(player().characters.atInt(0)->name, std::string(29, 'x'));
    EXPECT_EQ(player().characters.atInt(1)->name, std::string(28, 'a'));
    DataObject* blank = player().characters.atInt(2);
    EXPECT_EQ(blank->id, 1);  // a class is 1..3: the missing one reads as the lowest
    EXPECT_EQ(blank->name, "");
    EXPECT_FALSE(blank->isgiftnap);
    EXPECT_EQ(blank->timerank, 0u);
    // The role follows the corrected id 1 and not the row's place: as the third row it would
    // otherwise have been role_049.
    EXPECT_EQ(blank->role, "role_046");

    player().currentData = player().characters.atInt(0);
    // All five files of the slot exist before the start, with rows nearly bare, so the values
    // checked below are the loader's defaults and not a template's.
    writeSave(SaveFiles::heroFile(1), "<at><a id='3' hoid='17'/></at>");
    writeSave(SaveFiles::levelFile(1), "<atlv><a id='1' name='" + std::string(50, 'L') + "'/></atlv>");
    writeSave(SaveFiles::itemFile(1), "<at/>");
    writeSave(SaveFiles::questFile(1), "<at><a id='1'/></at>");
    writeSave(SaveFiles::worldFile(1), "<at><a id='0'/></at>");
    ASSERT_EQ(GameStart::start(player(), *control, *ranking), GameStart::Result::Started);
    HeroObject* h = player().ownedHeroes.front();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->id, 3);
    EXPECT_EQ(h->hoid, 17);
    EXPECT_EQ(h->lv, 1);  // levels start at 1
    EXPECT_EQ(h->count, 0);
    EXPECT_EQ(h->timerice, 0u);
    // Level names have a longer limit than character names: 50 bytes are cut to 39, not to 29.
    EXPECT_EQ(player().levels.front()->name, std::string(39, 'L'));
    EXPECT_EQ(player().levels.front()->mid, 1);  // the first attack point is always open
}

TEST_F(SaveFilesTest, NamesAreReadInTheLanguageOfTheMoment) {
    struct Case { int language; const char* text0; const char* level1; const char* world0; };
    // Language 1 selects the English texts; 0 and 2 both give the Vietnamese ones, so an unlisted
    // number falls back to Vietnamese here.
    const Case cases[] = {{0, "Bắt đầu", "Đồng Cỏ Xanh", "Thành phố"},
                          {1, "Start", "Green Meadow", "Home Town"},
                          {2, "Bắt đầu", "Đồng Cỏ Xanh", "Thành phố"}};
    for (const Case& c : cases) {
        player().language = c.language;
        SaveFiles::readTexts(player());
        ASSERT_FALSE(player().texts.empty());
        EXPECT_EQ(player().texts[0], c.text0);
        // The slot is started again in each pass because names are chosen while the records are
        // read.
        ASSERT_EQ(startSlot(1), GameStart::Result::Started);
        EXPECT_EQ(player().levels.front()->name, c.level1);
        EXPECT_EQ(player().worlds.front()->name, c.world0);
    }
    // Records already read keep their language.
    player().language = 1;
    // The last pass ran with language 2, so the Vietnamese names are the ones in memory when the
    // language changes.
    EXPECT_EQ(player().levels.front()->name, "Đồng Cỏ Xanh");
}

// A save file broken by a crash or by hand is never written over, and starting
// with it never crashes.
TEST_F(SaveFilesTest, BrokenFilesAreKeptAsTheyAre) {
    // Three ways to fail: a row cut off in the middle, bytes that are no XML, and a file of zero
    // length. The empty one must count as unreadable too, not as a missing file to be made from
    // the template.
    const std::string broken[] = {"<at><a id='1' gold='5'/><a id='2' go", "\x01\x02 not xml", ""};
    for (const std::string& bytes : broken) {
        // The save-slot file: no characters, and saves leave it alone.
        writeSave(kSlot, bytes);
        EXPECT_EQ(SaveFiles::readSlots(player()), SaveDocument::State::Unreadable);
        EXPECT_TRUE(player().characters.empty());
        EXPECT_EQ(GameStart::start(player(), *control, *ranking), GameStart::Result::NoCharacter);
        // The unreadable file yields no character, so one is made by hand to give saveData a
        // current character. Its id matches the first row of the truncated text, and still the
        // bytes must not change.
        eng::Ptr<DataObject> d = DataObject::create();
        d->id = 1;
        player().currentData = d.get();
        control->saveData(player().characters);
        EXPECT_EQ(readSave(kSlot), bytes);
        // Cleared before d goes out of scope at the end of the pass, so that the player keeps no
        // pointer to it.
        player().currentData = nullptr;

        // A hero file: the slot does not start, nothing is written, and a save
        // leaves the file alone.
        std::filesystem::remove(path(kSlot));
        // With the broken slot file gone, this makes a good one from the template, so the failure
        // of startSlot(2) below can come only from the hero file.
        SaveFiles::readSlots(player());
        writeSave(SaveFiles::heroFile(2), bytes);
        EXPECT_EQ(startSlot(2), GameStart::Result::UnreadableSave);
        EXPECT_FALSE(player().gameLoaded);
        EXPECT_EQ(readSave(SaveFiles::heroFile(2)), bytes);
        // The start must give up before it makes any of the slot's other files. This check relies
        // on slot 2 not having been started earlier in the test, since a successful start makes
        // them.
        EXPECT_FALSE(exists(SaveFiles::itemFile(2)));
        EXPECT_FALSE(exists(SaveFiles::levelFile(2)));
        // Gives the save a hero to write, so an unchanged file means that the write was refused
        // and not that there was nothing to store.
        player().ownedHeroes.push(hero(11, 1, 0));
        control->saveHero(player().ownedHeroes);
        EXPECT_EQ(readSave(SaveFiles::heroFile(2)), bytes);
        std::filesystem::remove(path(SaveFiles::heroFile(2)));
    }
}

// A save killed while writing its staged files, before it was committed,
// leaves the previous save whole, and the next start drops the leftovers.
TEST_F(SaveFilesTest, AnInterruptedSaveLeavesThePreviousOneLoadable) {
    ASSERT_EQ(startSlot(3), GameStart::Result::Started);
    // Remembered from before the interruption, so that the restart can be shown to load the
    // earlier save and not a newly made hero.
    const int mainHoid = player().ownedHeroes.front()->hoid;
    const std::string heroes = SaveFiles::heroFile(3);
    player().gameLoaded = false;  // the process dies: no saves on the way out
    // Half-written rows under the staged names, beside intact files under the final names, are
    // what a process leaves when it dies before the commit.
    writeSave(heroes + SaveTransaction::kStagedSuffix, "<at><a id='1' hoid='");
    writeSave(kSlot + SaveTransaction::kStagedSuffix, "<at><a id=");

    boot();
    EXPECT_FALSE(exists(heroes + SaveTransaction::kStagedSuffix));
    EXPECT_FALSE(exists(kSlot + SaveTransaction::kStagedSuffix));
    EXPECT_EQ(player().characters.count(), 3);
    ASSERT_EQ(startSlot(3), GameStart::Result::Started);
    ASSERT_EQ(player().ownedHeroes.count(), 2);
    EXPECT_EQ(player().ownedHeroes.front()->hoid, mainHoid);

    control->saveHero(player().ownedHeroes);
    control->saveData(player().characters);
    // A completed save must not leave its staged files behind either.
    EXPECT_FALSE(exists(heroes + SaveTransaction::kStagedSuffix));
    EXPECT_FALSE(exists(kSlot + SaveTransaction::kStagedSuffix));
    EXPECT_EQ(parse(heroes).child("at").child("a").attribute("hoid").as_int(), mainHoid);
}

// Numbers of a damaged file, a hand edit or an edited catalogue reach the game
// only inside their field's range: the rules and gauges never see them.
TEST_F(SaveFilesTest, NumbersOutOfRangeAreBroughtIntoRangeAtLoad) {
    using namespace valueranges;
    ASSERT_EQ(startSlot(1), GameStart::Result::Started);
    player().currentData->setName("Alpha");
    control->saveData(player().characters);
    player().gameLoaded = false;
    std::map<std::string, std::string> played;
    // Bytes of a sound, played save. Each case starts from this copy, so one damaged value can't
    // affect the next case.
    for (const std::string& f : savedFiles()) played[f] = readSave(f);

    // Null until the loop below sets it after boot(). The readers capture it by reference, so they
    // look at the player of the current case and must not be called earlier.
    PlayerClass* p = nullptr;
    auto first = [&p](auto& list) { return list.front(); };
    int rowId = 0;  // of the damaged row
    // Finds the entry by the damaged row's id, so its place in the rank list does not matter. If
    // the entry is missing the result is 0, which differs from the expected 1 and fails the check.
    auto rankType = [&] {
        for (RankObject* e : p->rankEntries)
            if (e->id == rowId) return e->type;
        return 0;
    };
    struct Case {
        std::string file;  // a save file, or a shipped one when it has no leading backslash
        const char* key;
        const char* raw;
        std::function<int()> read;
        int expected;
    };
    // A number outside its field's range goes to the nearest end: gold -5 becomes 0, a hero's
    // level 0 becomes 1, and mana 500 becomes 100. A bag cell counts from 0, so 77 becomes
    // kBagCells - 1. "99999999999" does not even fit an int and still has to end at the upper
    // limit.
    const Case cases[] = {
        {kSlot, "gold", "-5", [&] { return p->currentData->gold; }, 0},
        {kSlot, "money", "2147483647", [&] { return p->currentData->money; }, kLarge},
        {kSlot, "vip1", "99", [&] { return p->currentData->vip1; }, kVipLevels},
        {kSlot, "upc1", "-2147483648", [&] { return p->currentData->upc1; }, 0},
        {kSlot, "countnapvl", "99999999999", [&] { return p->currentData->countnapvl; }, kTopUps},
        {SaveFiles::heroFile(1), "lv", "0", [&] { return first(p->ownedHeroes)->lv; }, 1},
        {SaveFiles::heroFile(1), "upc3", "2147483647", [&] { return first(p->ownedHeroes)->upc3; }, kStat},
        {SaveFiles::heroFile(1), "status", "99", [&] { return first(p->ownedHeroes)->status; }, kGuardPosts},
        {SaveFiles::itemFile(1), "count", "0", [&] { return first(p->ownedItems)->count; }, 1},
        {SaveFiles::itemFile(1), "indexbag", "77", [&] { return first(p->ownedItems)->indexbag; }, kBagCells - 1},
        {SaveFiles::itemFile(1), "addition", "2147483647", [&] { return first(p->ownedItems)->addition; }, kPlus},
        {SaveFiles::itemFile(1), "hoid", "-2147483648", [&] { return first(p->ownedItems)->hoid; }, -1},
        {SaveFiles::levelFile(1), "mid", "-3", [&] { return first(p->levels)->mid; }, 1},
        {SaveFiles::questFile(1), "itc1", "2147483647", [&] { return first(p->quests)->itc1; }, kLarge},
        {SaveFiles::worldFile(1), "type", "7", [&] { return first(p->worlds)->type; }, 3},  // still a star
        {RankClass::kRankFile, "type", "-2147483648", [&] { return rankType(); }, 1},
        {"zendrahero.xml", "type", "9", [&] { return first(p->heroCatalogue)->type; }, 5},
        {"zendraitem.xml", "star", "2147483647", [&] { return first(p->itemCatalogue)->star; }, 99},
        {"zendraskill.xml", "mana", "500", [&] { return first(p->skillCatalogue)->mana; }, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.key + "=" + c.raw);
        for (const auto& [name, bytes] : played) writeSave(name, bytes);
        const bool shipped = c.file[0] != '\\';
        pugi::xml_document doc;
        if (shipped) doc.load_file((std::string(ZENDRA_ASSETS) + "/" + c.file).c_str());
        else doc = parse(c.file);
        // Takes the root by place because its name differs between files. The first row is the one
        // damaged, which is why most readers look at the front record of their list.
        pugi::xml_node r = doc.first_child().child("a");
        ASSERT_TRUE(r);
        rowId = r.attribute("id").as_int();
        // set_value on a null attribute does nothing, so a missing one is added first; otherwise
        // the case would run on undamaged data.
        if (!r.attribute(c.key)) r.append_attribute(c.key);
        r.attribute(c.key).set_value(c.raw);
        std::ostringstream out;
        doc.save(out);
        if (shipped) shipFile(c.file, out.str());
        else writeSave(c.file, out.str());
        // The damaged file has to be on disk before this restart, as catalogues and slots are
        // loaded again from here on.
        boot();
        ASSERT_EQ(startSlot(1), GameStart::Result::Started);
        p = &player();
        EXPECT_EQ(c.read(), c.expected);
        player().gameLoaded = false;
        // A changed catalogue would stay in use for the cases after it, so its directory is
        // removed and the asset root set back to the shipped files.
        if (shipped) {
            std::filesystem::remove_all(assetDir);
            assetDir.clear();
            eng::Stage::get().files().setAssetRoots({ZENDRA_ASSETS});
        }
    }
}

// A hero file with heroes of no instance id, or of one an earlier hero has,
// gives them new ones above the highest: what they wear can be counted.
TEST_F(SaveFilesTest, HeroesWithoutAnInstanceIdOfTheirOwnGetOneAtLoad) {
    ASSERT_EQ(startSlot(1), GameStart::Result::Started);
    player().gameLoaded = false;
    // The highest id in the file is 40, so new ones start at 41. Hero 10 keeps 40 as its first
    // holder, 0 becomes 41, the second 40 becomes 42, -7 becomes 43, and 12 is unique and stays.
    // The order of the heroes does not change.
    writeSave(SaveFiles::heroFile(1), "<at><a id='10' hoid='40'/><a id='1' hoid='0'/><a id='2' hoid='40'/>"
                                      "<a id='3' hoid='-7'/><a id='4' hoid='12'/></at>");
    boot();
    ASSERT_EQ(startSlot(1), GameStart::Result::Started);
    std::vector<int> hoids;
    for (HeroObject* h : player().ownedHeroes) hoids.push_back(h->hoid);
    EXPECT_EQ(hoids, (std::vector<int>{40, 41, 42, 43, 12}));
}

// Quick-slots saved naming an item the character no longer owns (a sale in
// an older game left them) come back empty; those naming owned items stay.
TEST_F(SaveFilesTest, QuickSlotsNamingNoOwnedItemAreEmptiedAtLoad) {
    ASSERT_EQ(startSlot(1), GameStart::Result::Started);
    const int potion = player().ownedItems.atInt(8)->itid;
    int gone = 1;
    // One more than the highest itid in the bag, so no owned item can have it.
    for (ItemObject* it : player().ownedItems) gone = std::max(gone, it->itid + 1);
    player().currentData->it1 = potion;
    player().currentData->it2 = gone;
    player().currentData->it4 = gone;
    // Writes the two stale references to the slot file; they are dropped by the load after boot(),
    // not by this save.
    control->saveData(player().characters);
    player().gameLoaded = false;
    boot();
    ASSERT_EQ(startSlot(1), GameStart::Result::Started);
    const DataObject& d = *player().currentData;
    EXPECT_EQ(d.it1, potion);
    EXPECT_EQ(d.it2, 0);
    // it3 was not assigned above, so it shows that a slot without an item stays at 0 beside the
    // emptied ones.
    EXPECT_EQ(d.it3, 0);
    EXPECT_EQ(d.it4, 0);
}

}  // namespace
