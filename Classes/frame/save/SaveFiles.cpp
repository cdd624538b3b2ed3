#include "frame/save/SaveFiles.h"

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/Stage.h"
#include "frame/records/PlayerClass.h"
#include "frame/save/RowKeys.h"
#include "frame/save/ValueRanges.h"

namespace {

// Save slot: every attribute but `id`, `name` and `isgiftnap`, which are
// handled on their own.
const IntKey<DataObject> kSlotInts[] = {
    {"hoa", &DataObject::hoa},       {"map", &DataObject::map},       {"__x", &DataObject::__x},
    {"__y", &DataObject::__y},       {"lc", &DataObject::lc},         {"lv", &DataObject::lv},
    {"exp", &DataObject::exp},       {"lvplay", &DataObject::lvplay}, {"money", &DataObject::money},
    {"gold", &DataObject::gold},     {"win", &DataObject::win},       {"lost", &DataObject::lost},
    {"upc1", &DataObject::upc1},     {"upc2", &DataObject::upc2},     {"upc3", &DataObject::upc3},
    {"upc4", &DataObject::upc4},     {"upc5", &DataObject::upc5},     {"upc6", &DataObject::upc6},
    {"upc7", &DataObject::upc7},     {"upc8", &DataObject::upc8},     {"it1", &DataObject::it1},
    {"it2", &DataObject::it2},       {"it3", &DataObject::it3},       {"it4", &DataObject::it4},
    {"it5", &DataObject::it5},       {"it6", &DataObject::it6},       {"km1", &DataObject::km1},
    {"km2", &DataObject::km2},       {"km3", &DataObject::km3},       {"km4", &DataObject::km4},
    {"skc1", &DataObject::skc1},     {"skc2", &DataObject::skc2},     {"skc3", &DataObject::skc3},
    {"skc4", &DataObject::skc4},     {"vip", &DataObject::vip},       {"vip1", &DataObject::vip1},
    {"vip2", &DataObject::vip2},     {"vip3", &DataObject::vip3},     {"vip4", &DataObject::vip4},
    {"countnapvl", &DataObject::countnapvl},
};
const UintKey<DataObject> kSlotUints[] = {
    {"timesummond1", &DataObject::timesummond1},
    {"timesummond2", &DataObject::timesummond2},
    {"timephoban", &DataObject::timephoban},
    {"timerank", &DataObject::timerank},
};

// Owned hero, in the order the file is written; `count` is read only.
const IntKey<HeroObject> kHeroInts[] = {
    {"id", &HeroObject::id},         {"lc", &HeroObject::lc},         {"lv", &HeroObject::lv},
    {"exp", &HeroObject::exp},       {"status", &HeroObject::status}, {"hontuong", &HeroObject::hontuong},
    {"addition", &HeroObject::addition}, {"hoid", &HeroObject::hoid}, {"upc1", &HeroObject::upc1},
    {"upc2", &HeroObject::upc2},     {"upc3", &HeroObject::upc3},     {"upc4", &HeroObject::upc4},
    {"upc5", &HeroObject::upc5},     {"upc6", &HeroObject::upc6},     {"upc7", &HeroObject::upc7},
    {"upc8", &HeroObject::upc8},     {"km1", &HeroObject::km1},       {"km2", &HeroObject::km2},
    {"km3", &HeroObject::km3},       {"km4", &HeroObject::km4},       {"skc1", &HeroObject::skc1},
    {"skc2", &HeroObject::skc2},     {"skc3", &HeroObject::skc3},     {"skc4", &HeroObject::skc4},
};
const UintKey<HeroObject> kHeroUints[] = {
    {"timerice", &HeroObject::timerice},
    {"timewater", &HeroObject::timewater},
};

// Owned item, in the order the file is written.
const IntKey<ItemObject> kItemInts[] = {
    {"id", &ItemObject::id},         {"lc", &ItemObject::lc},       {"count", &ItemObject::count},
    {"lv", &ItemObject::lv},         {"addition", &ItemObject::addition}, {"itid", &ItemObject::itid},
    {"hoid", &ItemObject::hoid},     {"indexbag", &ItemObject::indexbag}, {"upc1", &ItemObject::upc1},
    {"upc2", &ItemObject::upc2},     {"upc3", &ItemObject::upc3},   {"upc4", &ItemObject::upc4},
    {"upc5", &ItemObject::upc5},     {"upc6", &ItemObject::upc6},   {"upc7", &ItemObject::upc7},
    {"upc8", &ItemObject::upc8},
};

// Levels: read only, then the written ones.
const IntKey<LevelObject> kLevelReadInts[] = {
    {"id", &LevelObject::id},   {"lvr", &LevelObject::lvr}, {"it1", &LevelObject::it1}, {"it2", &LevelObject::it2},
    {"it3", &LevelObject::it3}, {"it4", &LevelObject::it4}, {"it5", &LevelObject::it5},
};
const IntKey<LevelObject> kLevelInts[] = {
    {"mid", &LevelObject::mid},
    {"midg", &LevelObject::midg},
    {"xgift", &LevelObject::xgift},
    {"ygift", &LevelObject::ygift},
};

const IntKey<QuestObject> kQuestReadInts[] = {
    {"id", &QuestObject::id},   {"it1", &QuestObject::it1},   {"it2", &QuestObject::it2},
    {"it3", &QuestObject::it3}, {"gold", &QuestObject::gold}, {"itc1", &QuestObject::itc1},
    {"itc2", &QuestObject::itc2}, {"itc3", &QuestObject::itc3},
};

const IntKey<WorldObject> kWorldReadInts[] = {
    {"id", &WorldObject::id},
    {"lvr", &WorldObject::lvr},
    {"type", &WorldObject::type},
    {"__x", &WorldObject::__x},
    {"__y", &WorldObject::__y},
};

template <class R, std::size_t N>
void updateInts(pugi::xml_node row, const R& r, const IntKey<R> (&keys)[N]) {
    for (const auto& k : keys) SaveDocument::update(row, k.key, r.*(k.field));
}
template <class R, std::size_t N>
void updateUints(pugi::xml_node row, const R& r, const UintKey<R> (&keys)[N]) {
    for (const auto& k : keys) SaveDocument::update(row, k.key, r.*(k.field));
}
template <class R, std::size_t N>
void appendInts(pugi::xml_node row, const R& r, const IntKey<R> (&keys)[N]) {
    for (const auto& k : keys) row.append_attribute(k.key).set_value(r.*(k.field));
}
template <class R, std::size_t N>
void appendUints(pugi::xml_node row, const R& r, const UintKey<R> (&keys)[N]) {
    for (const auto& k : keys) row.append_attribute(k.key).set_value(static_cast<unsigned int>(r.*(k.field)));
}

// One line for a file that held numbers out of their range.
void noteClamped(const std::string& path, int changed) {
    if (changed > 0) eng::logf("%s: %d values out of range were brought into range", path.c_str(), changed);
}

std::string perCharacter(const char* pattern, int id) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, id);
    return buf;
}

// Rewrite form: every top-level "at" goes, a new one takes the rows; other
// top-level content stays. Nothing is written over a file that does not parse.
template <class R, class Fill>
bool rewrite(SaveDocument& file, const std::string& name, const eng::RefList<R>& list, Fill fill) {
    if (file.loadWritable(name) == SaveDocument::State::Unreadable) {
        eng::logf("save skipped: %s cannot be parsed and is kept as it is", name.c_str());
        return false;
    }
    while (pugi::xml_node old = file.doc.child(SaveFiles::kRoot)) file.doc.remove_child(old);
    pugi::xml_node root = file.doc.append_child(SaveFiles::kRoot);
    for (R* r : list) {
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

const char* SaveFiles::nameKey(int language) { return language == 1 ? "nameen" : "name"; }
const char* SaveFiles::desKey(int language) { return language == 1 ? "desen" : "des"; }

// ---- update helpers ------------------------------------------------------------

SaveDocument::State SaveFiles::loadSlotTemplate(SaveDocument& out) {
    SaveDocument::State s = out.loadShipped(kSlotTemplate);
    if (s != SaveDocument::State::Parsed) return s;
    for (pugi::xml_node row : out.root(kRoot).children(kRow)) {
        SaveDocument::update(row, "upc1", 10);
        SaveDocument::update(row, "upc2", 200);
        SaveDocument::update(row, "upc3", 0);
        SaveDocument::update(row, "upc4", 0);
    }
    return s;
}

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
    if (!set_) set_ = std::make_unique<SaveTransaction>(eng::files().writableDir(), *io_);
}

bool SaveFiles::commitSet() {
    std::unique_ptr<SaveTransaction> set = std::move(set_);
    const bool dropped = std::exchange(setDropped_, false);
    if (!set) return true;
    if (dropped) {
        eng::logf("save dropped: a file of the set may not be written, so none is");
        return false;
    }
    return set->commit() != SaveTransaction::Result::NotSaved;
}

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

void SaveFiles::skipped() {
    if (set_) setDropped_ = true;
}

// ---- saves -----------------------------------------------------------------------

void SaveFiles::saveData(PlayerClass& player, const eng::RefList<DataObject>&) {
    DataObject* d = player.currentData;
    if (!d) return;
    if (HeroObject* main = player.ownedHeroes.front()) {
        d->lv = main->lv;
        d->exp = main->exp;
    }
    SaveDocument file;
    if (!openForUpdate(file, kSlotFile, kSlotTemplate)) return skipped();
    for (pugi::xml_node row : file.root(kRoot).children(kRow)) {
        if (row.attribute("id").as_int() != d->id) continue;
        updateInts(row, *d, kSlotInts);
        SaveDocument::update(row, "name", d->name);
        SaveDocument::update(row, "isgiftnap", d->isgiftnap);
        updateUints(row, *d, kSlotUints);
        break;
    }
    write(kSlotFile, file);
}

void SaveFiles::saveHero(PlayerClass& player, const eng::RefList<HeroObject>& heroes) {
    if (!player.currentData) return;
    const std::string name = heroFile(player.currentData->id);
    SaveDocument file;
    const bool ok = rewrite(file, name, heroes, [](pugi::xml_node row, const HeroObject& h) {
        appendInts(row, h, kHeroInts);
        appendUints(row, h, kHeroUints);
    });
    ok ? write(name, file) : skipped();
}

void SaveFiles::saveItem(PlayerClass& player, const eng::RefList<ItemObject>& items) {
    if (!player.currentData) return;
    const std::string name = itemFile(player.currentData->id);
    SaveDocument file;
    const bool ok =
        rewrite(file, name, items, [](pugi::xml_node row, const ItemObject& it) { appendInts(row, it, kItemInts); });
    ok ? write(name, file) : skipped();
}

void SaveFiles::saveLevel(PlayerClass& player, const eng::RefList<LevelObject>& levels) {
    if (!player.currentData) return;
    const std::string name = levelFile(player.currentData->id);
    SaveDocument file;
    const bool ok = updateByPosition(file, name, kLevelTemplate, kLevelRoot, 1, levels,
                                     [](pugi::xml_node row, const LevelObject& l) {
                                         updateInts(row, l, kLevelInts);
                                         SaveDocument::update(row, "timegift", l.timegift);
                                     });
    ok ? write(name, file) : skipped();
}

void SaveFiles::saveQuest(PlayerClass& player, const eng::RefList<QuestObject>& quests) {
    if (!player.currentData) return;
    const std::string name = questFile(player.currentData->id);
    SaveDocument file;
    const bool ok = updateByPosition(file, name, kQuestTemplate, kRoot, 1, quests,
                                     [](pugi::xml_node row, const QuestObject& q) {
                                         SaveDocument::update(row, "isok", q.isok);
                                         SaveDocument::update(row, "isget", q.isget);
                                     });
    ok ? write(name, file) : skipped();
}

void SaveFiles::saveWorld(PlayerClass& player, const eng::RefList<WorldObject>& worlds) {
    if (!player.currentData) return;
    const std::string name = worldFile(player.currentData->id);
    SaveDocument file;
    const bool ok = updateByPosition(file, name, kWorldTemplate, kRoot, 0, worlds,
                                     [](pugi::xml_node row, const WorldObject& w) {
                                         SaveDocument::update(row, "timetype", w.timetype);
                                         SaveDocument::update(row, "type", w.type);
                                     });
    ok ? write(name, file) : skipped();
}

// ---- readers -----------------------------------------------------------------------

void SaveFiles::readTexts(PlayerClass& player) {
    player.texts.clear();
    SaveDocument file;
    file.loadShipped(kTextTable);
    const char* key = nameKey(player.language);
    for (pugi::xml_node row : file.root(kRoot).children(kRow)) player.texts.emplace_back(row.attribute(key).as_string());
}

SaveDocument::State SaveFiles::readSlots(PlayerClass& player) {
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
        d->id = row.attribute("id").as_int();
        readInts(row, *d, kSlotInts);
        d->setName(row.attribute("name").as_string());
        d->isgiftnap = row.attribute("isgiftnap").as_bool();
        readUints(row, *d, kSlotUints);
        changed += valueranges::clamp(*d);
        d->setRole(d->id == 1 ? "role_046" : d->id == 2 ? "role_062" : "role_049");
        topUps += d->countnapvl;
        player.characters.push(d);
    }
    noteClamped(file.path, changed);
    player.adsOn = topUps <= 0;
    return state;
}

void SaveFiles::readHeroes(const SaveDocument& file, PlayerClass& player) {
    int changed = 0;
    for (pugi::xml_node row : file.root(kRoot).children(kRow)) {
        eng::Ptr<HeroObject> h = HeroObject::create();
        if (!h) continue;
        readInts(row, *h, kHeroInts);
        readUints(row, *h, kHeroUints);
        h->count = row.attribute("count").as_int();
        changed += valueranges::clamp(*h);
        player.ownedHeroes.push(h);
    }
    changed += valueranges::giveInstanceIds(player.ownedHeroes);
    noteClamped(file.path, changed);
}

void SaveFiles::readItems(const SaveDocument& file, PlayerClass& player) {
    int changed = 0;
    for (pugi::xml_node row : file.root(kRoot).children(kRow)) {
        eng::Ptr<ItemObject> it = ItemObject::create();
        if (!it) continue;
        readInts(row, *it, kItemInts);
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
        readInts(row, *l, kLevelReadInts);
        readInts(row, *l, kLevelInts);
        l->timegift = row.attribute("timegift").as_uint();
        changed += valueranges::clamp(*l);
        l->setName(row.attribute(key).as_string());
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
        readInts(row, *q, kQuestReadInts);
        q->isok = row.attribute("isok").as_bool();
        q->isget = row.attribute("isget").as_bool();
        changed += valueranges::clamp(*q);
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
        readInts(row, *w, kWorldReadInts);
        w->timetype = row.attribute("timetype").as_uint();
        changed += valueranges::clamp(*w);
        w->setName(row.attribute(key).as_string());
        player.worlds.push(w);
    }
    noteClamped(file.path, changed);
}
