/*
 * Moves a player's records between memory and the XML files. A save either replaces all rows of
 * its file (heroes, items) or loads the file, or else its template, and sets attributes on the
 * rows found there (slots, levels, quests, worlds). It then ends in write, which stages the text
 * in the open set or commits it alone, or in skipped, which makes commitSet drop the whole open
 * set. The record readers turn rows into records, bring the numbers into range and append to the
 * player's lists. Without a current slot nothing is saved.
 */
#include "frame/save/SaveFiles.h"

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/Stage.h"
#include "frame/records/PlayerClass.h"
#include "frame/save/RecordTables.h"
#include "frame/save/ValueRanges.h"

namespace {

// One line for a file that held numbers out of their range.
void noteClamped(const std::string& path, int changed) {
    if (changed > 0) eng::logf("%s: %d values out of range were brought into range", path.c_str(), changed);
}

std::string perCharacter(const char* pattern, int id) {
    char buf[64];
    // The longest patterns have 14 characters before the number and 4 after it; with 11 for an int
    // such as -2147483648 that makes 29, so the 64 bytes never cut a name.
    std::snprintf(buf, sizeof buf, pattern, id);
    return buf;
}

// Rewrite form: every top-level "at" goes, a new one takes the rows; other
// top-level content stays. Nothing is written over a file that does not parse.
template <class R, class Fill>
bool rewrite(SaveDocument& file, const std::string& name, const eng::RefList<R>& list, Fill fill) {
    // A Missing file passes this test: its tree is empty, the new root goes into it, and the first
    // save of a character thus creates the file.
    if (file.loadWritable(name) == SaveDocument::State::Unreadable) {
        eng::logf("save skipped: %s cannot be parsed and is kept as it is", name.c_str());
        return false;
    }
    while (pugi::xml_node old = file.doc.child(SaveFiles::kRoot)) file.doc.remove_child(old);
    pugi::xml_node root = file.doc.append_child(SaveFiles::kRoot);
    for (R* r : list) {
        // A null entry leaves no row, so a row's place in the file can differ from the record's
        // place in the list.
        if (!r) continue;
        fill(root.append_child(SaveFiles::kRow), *r);
    }
    return true;
}

// Update form over rows matched by position: row `id` - `base` is the record.
template <class R, class Fill>
bool updateByPosition(SaveDocument& file, const std::string& name, const char* templateName, const char* rootName,
                      int base, const eng::RefList<R>& list, Fill fill) {
    if (!SaveFiles::openForUpdate(file, name, templateName)) return false;
    for (pugi::xml_node row : file.root(rootName).children(SaveFiles::kRow)) {
        // In a wider type: a damaged file may hold any int, INT_MIN included.
        const long long at = static_cast<long long>(row.attribute("id").as_int()) - base;
        // With base 1 and 40 records, ids 1 to 40 match records 0 to 39. A row without an id reads
        // 0, gives -1 and keeps its old values; with base 0 it would address record 0. Rows are
        // only matched, so a record without a row adds none.
        if (at < 0 || at >= static_cast<long long>(list.size())) continue;
        if (R* r = list.atInt(static_cast<int>(at))) fill(row, *r);
    }
    return true;
}

}  // namespace

std::string SaveFiles::heroFile(int id) { return perCharacter("\\zendrahero_%d.xml", id); }
std::string SaveFiles::itemFile(int id) { return perCharacter("\\zendraitem_%d.xml", id); }
std::string SaveFiles::levelFile(int id) { return perCharacter("\\zendralv1_%d.xml", id); }
std::string SaveFiles::questFile(int id) { return perCharacter("\\zendraquest3_%d.xml", id); }
std::string SaveFiles::worldFile(int id) { return perCharacter("\\zendraworld3_%d.xml", id); }

// Gives the id carried by a per-character file name, and 0 for names such as the save-slot file's.
// The comparison is needed because sscanf reports 1 as soon as the number is read, whatever
// follows it: "\zendraitem_2.xml" gives 2, while "\zendraitem_2.bak" also scans as 2 but is
// rebuilt with ".xml" and refused.
int SaveFiles::characterOf(const std::string& name) {
    for (const char* pattern : {"\\zendrahero_%d.xml", "\\zendraitem_%d.xml", "\\zendralv1_%d.xml",
                                "\\zendraquest3_%d.xml", "\\zendraworld3_%d.xml", "\\zendranapthe_%d.xml"}) {
        int id = 0;
        // Written back, the name must come out the same ("_01", "_1.xml.x" do not).
        if (std::sscanf(name.c_str(), pattern, &id) == 1 && perCharacter(pattern, id) == name) return id;
    }
    return 0;
}

// Any language number other than 1 falls back to the plain attribute.
const char* SaveFiles::nameKey(int language) { return language == 1 ? "nameen" : "name"; }
const char* SaveFiles::desKey(int language) { return language == 1 ? "desen" : "des"; }

// ---- update helpers ------------------------------------------------------------

SaveDocument::State SaveFiles::loadSlotTemplate(SaveDocument& out) {
    SaveDocument::State s = out.loadShipped(kSlotTemplate);
    if (s != SaveDocument::State::Parsed) return s;
    for (pugi::xml_node row : out.root(kRoot).children(kRow)) {
        // These change the tree in memory only; they reach the disk when the caller writes the
        // document. A template row that lacks one of the attributes does not gain it.
        SaveDocument::update(row, "upc1", 10);
        SaveDocument::update(row, "upc2", 200);
        SaveDocument::update(row, "upc3", 0);
        SaveDocument::update(row, "upc4", 0);
    }
    return s;
}

// Fills the document with a tree to update, or logs the reason and returns false. Only a Missing
// file leads to the template; an Unreadable one is refused, since writing template rows over it
// would destroy what the player might recover. After a template load the document's path is the
// template's, so callers must write by the save file's name.
bool SaveFiles::openForUpdate(SaveDocument& out, const std::string& name, const char* templateName) {
    switch (out.loadWritable(name)) {
    case SaveDocument::State::Parsed:
        return true;
    case SaveDocument::State::Unreadable:
        eng::logf("save skipped: %s cannot be parsed and is kept as it is", name.c_str());
        return false;
    case SaveDocument::State::Missing:
        break;
    }
    // A missing file is made again from its template (the save-slot file as
    // on the first run), so that it has every attribute the updates set.
    const bool slots = std::string_view(templateName) == kSlotTemplate;
    SaveDocument::State t = slots ? loadSlotTemplate(out) : out.loadShipped(templateName);
    if (t != SaveDocument::State::Parsed) {
        eng::logf("save skipped: %s is missing and its template %s cannot be read", name.c_str(), templateName);
        return false;
    }
    return true;
}

// ---- sets ------------------------------------------------------------------------

void SaveFiles::beginSet() {
    // A second call before commitSet joins the set already open and keeps what is staged.
    if (!set_) set_ = std::make_unique<SaveTransaction>(eng::files().writableDir(), *io_);
}

bool SaveFiles::commitSet() {
    // The set is closed and its mark cleared before any return, so a dropped or failed set cannot
    // affect the next one, and later writes go out alone.
    std::unique_ptr<SaveTransaction> set = std::move(set_);
    const bool dropped = std::exchange(setDropped_, false);
    failedName_.clear();
    // With no set open nothing could fail, so this counts as success.
    if (!set) return true;
    // failedName_ stays empty on this path, because no file was tried.
    if (dropped) {
        eng::logf("save dropped: a file of the set may not be written, so none is");
        return false;
    }
    const bool saved = set->commit() != SaveTransaction::Result::NotSaved;
    if (!saved) failedName_ = set->failedName();
    return saved;
}

// The tree becomes text at once, so the caller's document may go away before commitSet, and later
// changes to the records do not reach a file already staged.
void SaveFiles::write(const std::string& name, const SaveDocument& file) {
    std::ostringstream out;
    file.doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    if (set_) {
        set_->stage(name, out.str());
        return;
    }
    SaveTransaction one(eng::files().writableDir(), *io_);
    one.stage(name, out.str());
    one.commit();
}

// Called in place of write when a save cannot produce its file. One such file holds back the whole
// open set, so that files meant to change together do not end up from different moments. Outside a
// set there is nothing to hold back.
void SaveFiles::skipped() {
    if (set_) setDropped_ = true;
}

// ---- saves -----------------------------------------------------------------------

void SaveFiles::saveData(PlayerClass& player, const eng::RefList<DataObject>&) {
    DataObject* d = player.currentData;
    if (!d) return;
    // The slot row repeats the level and experience of the first owned hero, so they are copied
    // into the record before it is written. Without a hero the record keeps its own numbers.
    if (HeroObject* main = player.ownedHeroes.front()) {
        d->lv = main->lv;
        d->exp = main->exp;
    }
    SaveDocument file;
    if (!openForUpdate(file, kSlotFile, kSlotTemplate)) return skipped();
    for (pugi::xml_node row : file.root(kRoot).children(kRow)) {
        // Only the first row with the slot's id is updated. If none matches, the file is still
        // written, with its rows unchanged.
        if (row.attribute("id").as_int() != d->id) continue;
        records::update(row, *d, records::kSlotRow);
        SaveDocument::update(row, "name", d->name);
        break;
    }
    write(kSlotFile, file);
}

void SaveFiles::saveHero(PlayerClass& player, const eng::RefList<HeroObject>& heroes) {
    if (!player.currentData) return;
    const std::string name = heroFile(player.currentData->id);
    SaveDocument file;
    // The rows are built anew from the list, so a hero no longer in it disappears from the file.
    const bool ok = rewrite(file, name, heroes,
                            [](pugi::xml_node row, const HeroObject& h) { records::append(row, h, records::kHeroRow); });
    ok ? write(name, file) : skipped();
}

void SaveFiles::saveItem(PlayerClass& player, const eng::RefList<ItemObject>& items) {
    if (!player.currentData) return;
    const std::string name = itemFile(player.currentData->id);
    SaveDocument file;
    const bool ok =
        rewrite(file, name, items,
                [](pugi::xml_node row, const ItemObject& it) { records::append(row, it, records::kItemRow); });
    ok ? write(name, file) : skipped();
}

void SaveFiles::saveLevel(PlayerClass& player, const eng::RefList<LevelObject>& levels) {
    if (!player.currentData) return;
    const std::string name = levelFile(player.currentData->id);
    SaveDocument file;
    // Level ids count from 1, and the rows sit under their own root name, unlike those of the
    // other files.
    const bool ok = updateByPosition(file, name, kLevelTemplate, kLevelRoot, 1, levels,
                                     [](pugi::xml_node row, const LevelObject& l) {
                                         records::update(row, l, records::kLevelRow);
                                     });
    ok ? write(name, file) : skipped();
}

void SaveFiles::saveQuest(PlayerClass& player, const eng::RefList<QuestObject>& quests) {
    if (!player.currentData) return;
    const std::string name = questFile(player.currentData->id);
    SaveDocument file;
    const bool ok = updateByPosition(file, name, kQuestTemplate, kRoot, 1, quests,
                                     [](pugi::xml_node row, const QuestObject& q) {
                                         records::update(row, q, records::kQuestRow);
                                     });
    ok ? write(name, file) : skipped();
}

void SaveFiles::saveWorld(PlayerClass& player, const eng::RefList<WorldObject>& worlds) {
    if (!player.currentData) return;
    const std::string name = worldFile(player.currentData->id);
    SaveDocument file;
    // World ids count from 0. With the base of 1 used for quests, row 1 would receive record 0,
    // the values of its neighbour.
    const bool ok = updateByPosition(file, name, kWorldTemplate, kRoot, 0, worlds,
                                     [](pugi::xml_node row, const WorldObject& w) {
                                         records::update(row, w, records::kWorldRow);
                                     });
    ok ? write(name, file) : skipped();
}

// ---- readers -----------------------------------------------------------------------

void SaveFiles::readTexts(PlayerClass& player) {
    player.texts.clear();
    SaveDocument file;
    // The result needs no test: a failed load leaves an empty tree, the loop does not run and the
    // list stays empty.
    file.loadShipped(kTextTable);
    const char* key = nameKey(player.language);
    // Texts are known by their place, so a row without the attribute still adds an empty string
    // and the later ones keep their index.
    for (pugi::xml_node row : file.root(kRoot).children(kRow)) player.texts.emplace_back(row.attribute(key).as_string());
}

SaveDocument::State SaveFiles::readSlots(PlayerClass& player) {
    // Reset first, so that it does not name a slot of the list being emptied. Until a slot is
    // chosen again, the saves return at once.
    player.currentData = nullptr;
    player.characters.clear();
    SaveDocument file;
    SaveDocument::State state = file.loadWritable(kSlotFile);
    if (state == SaveDocument::State::Missing) {
        // First run: the template, with the first-run stats, becomes the file.
        if (loadSlotTemplate(file) == SaveDocument::State::Parsed) file.saveWritable(kSlotFile);
        else eng::logf("the save-slot template %s cannot be read", kSlotTemplate);
    }
    long long topUps = 0;  // three ints: cannot overflow
    int changed = 0;
    for (pugi::xml_node row : file.root(kRoot).children(kRow)) {
        eng::Ptr<DataObject> d = DataObject::create();
        if (!d) continue;
        records::read(row, *d, records::kSlotRow);
        d->setName(row.attribute("name").as_string());
        // Clamping comes before the role and the sum, so both use the corrected record.
        changed += valueranges::clamp(*d);
        d->setRole(d->id == 1 ? "role_046" : d->id == 2 ? "role_062" : "role_049");
        topUps += d->countnapvl;
        player.characters.push(d);
    }
    noteClamped(file.path, changed);
    // The sum covers all slots: counts of 0, 0 and 1 give 1 and turn adsOn off for every
    // character. With no rows it is true.
    player.adsOn = topUps <= 0;
    // This is the state of the player's own file: a first run returns Missing although the
    // characters were filled from the template.
    return state;
}

// Like the readers below, this appends without clearing, so the caller must empty the list before
// loading again. A document that failed to load adds nothing.
void SaveFiles::readHeroes(const SaveDocument& file, PlayerClass& player) {
    int changed = 0;
    for (pugi::xml_node row : file.root(kRoot).children(kRow)) {
        eng::Ptr<HeroObject> h = HeroObject::create();
        if (!h) continue;
        records::read(row, *h, records::kHeroRow);
        changed += valueranges::clamp(*h);
        player.ownedHeroes.push(h);
    }
    // Works on the whole list, hence after the last push; the ids it changes are counted with the
    // clamped values.
    changed += valueranges::giveInstanceIds(player.ownedHeroes);
    noteClamped(file.path, changed);
}

void SaveFiles::readItems(const SaveDocument& file, PlayerClass& player) {
    int changed = 0;
    for (pugi::xml_node row : file.root(kRoot).children(kRow)) {
        eng::Ptr<ItemObject> it = ItemObject::create();
        // A row whose record cannot be created is passed over and the rest are still read.
        if (!it) continue;
        records::read(row, *it, records::kItemRow);
        changed += valueranges::clamp(*it);
        player.ownedItems.push(it);
    }
    noteClamped(file.path, changed);
}

void SaveFiles::readLevels(const SaveDocument& file, PlayerClass& player) {
    const char* key = nameKey(player.language);
    int changed = 0;
    for (pugi::xml_node row : file.root(kLevelRoot).children(kRow)) {
        eng::Ptr<LevelObject> l = LevelObject::create();
        if (!l) continue;
        records::read(row, *l, records::kLevelRow);
        changed += valueranges::clamp(*l);
        l->setName(row.attribute(key).as_string());
        // File order matters: updateByPosition takes id 5 as the fifth record, so a list handed
        // back to saveLevel must keep this order, with rows numbered from 1.
        player.levels.push(l);
    }
    noteClamped(file.path, changed);
}

void SaveFiles::readQuests(const SaveDocument& file, PlayerClass& player) {
    const char* key = nameKey(player.language);
    int changed = 0;
    for (pugi::xml_node row : file.root(kRoot).children(kRow)) {
        eng::Ptr<QuestObject> q = QuestObject::create();
        if (!q) continue;
        records::read(row, *q, records::kQuestRow);
        changed += valueranges::clamp(*q);
        // The update form leaves a row's other attributes alone, so the names in both languages
        // survive a save. The one chosen here follows the language at load time; a later change
        // needs a new read.
        q->setName(row.attribute(key).as_string());
        player.quests.push(q);
    }
    noteClamped(file.path, changed);
}

void SaveFiles::readWorlds(const SaveDocument& file, PlayerClass& player) {
    const char* key = nameKey(player.language);
    int changed = 0;
    for (pugi::xml_node row : file.root(kRoot).children(kRow)) {
        eng::Ptr<WorldObject> w = WorldObject::create();
        if (!w) continue;
        records::read(row, *w, records::kWorldRow);
        changed += valueranges::clamp(*w);
        w->setName(row.attribute(key).as_string());
        // The first row pushed takes place 0 and so answers to id 0 in saveWorld.
        player.worlds.push(w);
    }
    noteClamped(file.path, changed);
}
