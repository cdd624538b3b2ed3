/*
 * Produces the list of ranked opponents and places the player's own row among them. loadData
 * drives it: generate fills the rows of a new ranking document, grow ages rows by the time passed,
 * readEntry turns them into records, and getMyRank adds the player before the list is sorted.
 * Opponents' line-ups and equipment come from rollTeam and rollItems, which refill the shared
 * pools on each call. Player and delegate must be set before loadData, which otherwise does
 * nothing.
 */
#include "ranking/RankClass.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Stage.h"
#include "frame/records/Catalogue.h"
#include "frame/records/PlayerClass.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/RankDelegate.h"
#include "frame/save/RecordTables.h"
#include "frame/save/ValueRanges.h"
#include "frame/save/SaveDocument.h"

namespace {


// Pointers to members let loops reach the numbered fields by index. Slot k here and slot k of
// kCellFields describe the same hero, so both tables keep the same order.
int RankObject::*const kHeroFields[5] = {&RankObject::ho1, &RankObject::ho2, &RankObject::ho3, &RankObject::ho4,
                                         &RankObject::ho5};
int RankObject::*const kCellFields[5] = {&RankObject::host1, &RankObject::host2, &RankObject::host3,
                                         &RankObject::host4, &RankObject::host5};
// Index k stands for item type k + 1, and kPlusFields runs parallel to it.
int RankObject::*const kItemFields[6] = {&RankObject::it1, &RankObject::it2, &RankObject::it3,
                                         &RankObject::it4, &RankObject::it5, &RankObject::it6};
int RankObject::*const kPlusFields[6] = {&RankObject::itad1, &RankObject::itad2, &RankObject::itad3,
                                         &RankObject::itad4, &RankObject::itad5, &RankObject::itad6};

// The attribute of an entry's field, as the ranking's table names it.
const char* key(int RankObject::*field) {
    // Uses the same table as readEntry, so a value is written under the name it will be read from.
    for (const records::Field<RankObject>& f : records::kRankRow)
        if (f.number == field) return f.key;
    return "";
}

// int(x): toward zero, kept inside the int range.
int truncInt(float x) {
    // The negated comparison also catches NaN, which gives INT_MIN. As a float INT_MAX rounds up
    // to 2147483648, so whatever passes both tests can be converted.
    if (!(x > static_cast<float>(INT_MIN))) return INT_MIN;
    if (!(x < static_cast<float>(INT_MAX))) return INT_MAX;
    return static_cast<int>(x);
}

// A sum or product of powers and levels, kept inside the int range (a ranking
// file edited by hand can hold any level).
int saturate(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

// The integer part of an attribute: its leading digits ("47.3824" reads 47).
int whole(pugi::xml_node row, const char* key) { return row.attribute(key).as_int(); }

void setInt(pugi::xml_node row, const char* key, int v) { SaveDocument::update(row, key, v); }

// Reals keep six significant digits; where that form would need an exponent
// (from a million up, from 999999.5 up, and below 0.0001) they are written
// without one, so that the integer part reads back unchanged. Answers the
// integer part that reads back.
int setReal(pugi::xml_node row, const char* key, float v) {
    char buf[64];
    // %g may round the integer part up: 123456.7 becomes "123457". The result is therefore parsed
    // from the text and not taken from v.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    if (std::strpbrk(buf, "eE")) {
        // Here 999999.5, which %g turns into "1e+06", is written as "999999".
        if (std::fabs(v) >= 1.0f) std::snprintf(buf, sizeof buf, "%.0f", std::trunc(static_cast<double>(v)));
        else std::snprintf(buf, sizeof buf, "%f", static_cast<double>(v));
    }
    // A row without the attribute is not given one; the result is the same either way.
    if (pugi::xml_attribute a = row.attribute(key)) a.set_value(buf);
    long whole = std::strtol(buf, nullptr, 10);
    return whole > INT_MAX ? INT_MAX : whole < INT_MIN ? INT_MIN : static_cast<int>(whole);
}

// Row of the formation grid for a hero: type 1 front, type 2 middle, any other
// type (and an unknown hero) back.
int rowOf(const HeroObjectOpen* hero) {
    if (hero && hero->type == 1) return 0;
    if (hero && hero->type == 2) return 1;
    return 2;
}

// The limits are exclusive: level 35 still accepts one star, 36 asks for two, and 81 is the first
// to ask for five.
int minimumStar(int level) {
    if (level > 80) return 5;
    if (level > 65) return 4;
    if (level > 50) return 3;
    if (level > 35) return 2;
    return 1;
}

}  // namespace

// Highest level first, then most experience. Full equals answer false both ways, as the standard
// sort requires of its comparison.
bool sortRankByLv(const RankObject* a, const RankObject* b) {
    if (a->lv != b->lv) return a->lv > b->lv;
    return a->exp > b->exp;
}

RankClass::RankClass() { path_.reserve(100); }

RankClass::~RankClass() { eng::logf("REMOVE Rank CLASS ALL"); }

void RankClass::setDelegate(RankDelegate* delegate) { delegate_ = delegate; }
void RankClass::setPlayer(PlayerClass* player) { player_ = player; }

// The rolls in this class all take their random number from here.
float RankClass::draw() { return eng::random().next01(); }

// ---- pools -----------------------------------------------------------------------

void RankClass::addHoId(Pool& row1, Pool& row2, Pool& row3) {
    row1.clear();
    row2.clear();
    row3.clear();
    Pool* rows[3] = {&row1, &row2, &row3};
    // The first entries of the catalogue, by position and not by id, are taken as the regular
    // heroes. A position without an entry ends the loop early.
    const int regular = delegate_ ? delegate_->getCountHero() : 0;
    for (int i = 0; i < regular; ++i) {
        HeroObjectOpen* hero = player_->heroCatalogue.atInt(i);
        if (!hero) break;
        rows[rowOf(hero)]->push_back(hero->id);
    }
}

// The upper bound is left out: from 1 to 4 fills the pool with 1, 2 and 3.
void RankClass::addPoss(Pool& pool, int from, int to) {
    pool.clear();
    for (int v = from; v < to; ++v) pool.push_back(v);
}

// Draws without putting back: the value leaves the pool, so a team gets no pooled hero or cell
// twice. An empty pool gives 0.
int RankClass::getPoss(Pool& pool, bool) {
    if (pool.empty()) return 0;
    const int size = static_cast<int>(pool.size());
    int index = truncInt(draw() * static_cast<float>(size));
    // Covers a product that reaches the size; such a draw falls back to the first value.
    if (index >= size || index < 0) index = 0;
    int v = pool[static_cast<size_t>(index)];
    pool.erase(pool.begin() + index);
    return v;
}

// Unlike getPoss this leaves the pool as it was, so the same item can be drawn again.
int RankClass::getRandomItId(Pool& pool) {
    if (pool.empty()) return 0;
    const int size = static_cast<int>(pool.size());
    int index = truncInt(draw() * static_cast<float>(size));
    if (index >= size || index < 0) index = 0;
    return pool[static_cast<size_t>(index)];
}

int RankClass::getHoId(int count1, int count2, int count3, Pool& row1, Pool& row2, Pool& row3) {
    Pool* chosen;
    // A row that already holds three heroes is closed, and the other two share the draw evenly: 0
    // to 9 for one, 10 and up for the other. With five heroes to a team, no two rows can be full
    // when the last is drawn.
    if (count1 >= 3) {
        chosen = truncInt(draw() * 20) <= 9 ? &row2 : &row3;
    } else if (count2 >= 3) {
        chosen = truncInt(draw() * 20) <= 9 ? &row1 : &row3;
    } else if (count3 >= 3) {
        chosen = truncInt(draw() * 20) <= 9 ? &row1 : &row2;
    } else {
        // With no row full each gets a third: 0 to 9, 10 to 19, and the rest.
        const int d = truncInt(draw() * 30);
        chosen = d <= 9 ? &row1 : d <= 19 ? &row2 : &row3;
    }
    return getPoss(*chosen, true);
}

void RankClass::addItId(int minStar, ItemPools& pools) {
    // Emptied first, because the star limit changes with the level and items of the previous roll
    // may no longer qualify.
    for (Pool& p : pools) p.clear();
    for (ItemObjectOpen* item : player_->itemCatalogue)
        if (item->star >= minStar && item->type >= 1 && item->type <= 6)
            pools[static_cast<size_t>(item->type - 1)].push_back(item->id);
}

// 0 stands for no item, both for a type outside 1 to 6 and for a type without a qualifying item.
int RankClass::getItId(int type, ItemPools& pools) {
    if (type < 1 || type > 6) return 0;
    return getRandomItId(pools[static_cast<size_t>(type - 1)]);
}

HeroObjectOpen* RankClass::getHeroById(int id) {
    for (HeroObjectOpen* hero : player_->heroCatalogue)
        if (hero->id == id) return hero;
    return nullptr;
}

ItemObjectOpen* RankClass::getItemById(int id) {
    for (ItemObjectOpen* item : player_->itemCatalogue)
        if (item->id == id) return item;
    return nullptr;
}

// ---- rolls -------------------------------------------------------------------------

RankClass::Team RankClass::rollTeam(int cls, int level) {
    Team team;
    int placed[3] = {0, 0, 0};
    // Drawing uses the pools up, so each team starts with full ones. Cells 1 to 3 belong to the
    // front row, 4 to 6 to the middle and 7 to 9 to the back.
    addHoId(heroPools_[0], heroPools_[1], heroPools_[2]);
    addPoss(cellPools_[0], 1, 4);
    addPoss(cellPools_[1], 4, 7);
    addPoss(cellPools_[2], 7, 10);

    const int regular = delegate_ ? delegate_->getCountHero() : 0;
    // `cls` comes from the ranking file: any int, so summed in a wider type.
    team.hero[0] = saturate(static_cast<long long>(regular) + cls);
    // The leader is the class's own hero, whose id follows the regular ones: with 40 regular
    // heroes class 3 gives 43. The class can be out of range, so a null is allowed for and counts
    // as 0 power.
    HeroObjectOpen* own = getHeroById(team.hero[0]);
    // Only the leader's lc counts, not that of the other four. With lc 200 at level 40 the team's
    // power is 200 + 600 = 800.
    team.power = saturate((own ? own->lc : 0) + 15LL * level);
    for (size_t k = 0; k < team.hero.size(); ++k) {
        if (k > 0)
            team.hero[k] = getHoId(placed[0], placed[1], placed[2], heroPools_[0], heroPools_[1], heroPools_[2]);
        const int row = rowOf(k == 0 ? own : getHeroById(team.hero[k]));
        // Counted before the next draw, since getHoId uses these totals to keep a row from
        // outgrowing its three cells.
        ++placed[row];
        team.cell[k] = getPoss(cellPools_[static_cast<size_t>(row)], true);
    }
    return team;
}

RankClass::Items RankClass::rollItems(int level, int powerFactor) {
    Items items;
    addItId(minimumStar(level), itemPools_);
    for (int k = 0; k < 6; ++k) items.item[static_cast<size_t>(k)] = getItId(k + 1, itemPools_);
    // At level 60 this lies between 3 and 23. The fraction is kept because writeTeam stores it;
    // the power below uses the whole part only.
    for (float& plus : items.plus) plus = draw() * static_cast<float>(level) / 3.0f + 3.0f;
    // An item with lc 30 and a plus of 12.7 adds 30 + 120 = 150 at factor 10. A slot whose id is
    // not in the catalogue adds nothing.
    for (size_t k = 0; k < 6; ++k)
        if (ItemObjectOpen* item = getItemById(items.item[k]))
            items.power = saturate(static_cast<long long>(items.power) + item->lc +
                                   static_cast<long long>(powerFactor) * truncInt(items.plus[k]));
    return items;
}

RankObject* RankClass::getNewRank(RankObject* entry, int id, int level, int cls) {
    // Fills the record directly, without a document row. If something is missing the entry comes
    // back untouched.
    if (!entry || !player_ || !delegate_) return entry;
    entry->id = id;
    entry->setName(opponentName(id));
    entry->type = cls;
    entry->lv = level;
    entry->exp = truncInt(draw() * static_cast<float>(delegate_->getExp(level) - 1));
    // Draws below 1 give 1 or 2 up to level 44, 3 or 4 up to 49, 5 or 6 up to 54, and 7 to 9
    // above.
    if (level <= 44) entry->vip = truncInt(2 * draw() + 1);
    else if (level <= 49) entry->vip = truncInt(2 * draw() + 3);
    else if (level <= 54) entry->vip = truncInt(2 * draw() + 5);
    else entry->vip = truncInt(3 * draw() + 7);
    entry->hoathan = 0;
    entry->win = truncInt(draw() * (3.0f * static_cast<float>(level)) + 30);
    entry->lost = truncInt(draw() * (2.0f * static_cast<float>(level)) + 20);

    const Team team = rollTeam(cls, level);
    const Items items = rollItems(level, 10);
    for (size_t k = 0; k < 5; ++k) {
        entry->*kHeroFields[k] = team.hero[k];
        entry->*kCellFields[k] = team.cell[k];
    }
    for (size_t k = 0; k < 6; ++k) {
        entry->*kItemFields[k] = items.item[k];
        entry->*kPlusFields[k] = truncInt(items.plus[k]);
    }
    entry->lc = saturate(static_cast<long long>(team.power) + items.power);
    return entry;
}

std::string RankClass::opponentName(int nameId) const {
    const std::vector<std::string>& names = player_->opponentNames;
    // Numbers count from 1, so 1 is the first name; 0 and numbers past the end give an empty name.
    if (nameId < 1 || static_cast<size_t>(nameId) > names.size()) return {};
    return names[static_cast<size_t>(nameId) - 1];
}

// ---- the ranking file ------------------------------------------------------------

void RankClass::writeTeam(pugi::xml_node row, const Team& team, const Items& items) {
    for (size_t k = 0; k < 5; ++k) {
        setInt(row, key(kHeroFields[k]), team.hero[k]);
        setInt(row, key(kCellFields[k]), team.cell[k]);
    }
    for (size_t k = 0; k < 6; ++k) {
        setInt(row, key(kItemFields[k]), items.item[k]);
        setReal(row, key(kPlusFields[k]), items.plus[k]);
    }
    setInt(row, key(&RankObject::lc), saturate(static_cast<long long>(team.power) + items.power));
}

void RankClass::generate(pugi::xml_node row) {
    const int names = static_cast<int>(player_->opponentNames.size());
    // The draw gives 0 to names - 1, and 0 is turned into the last number, so the range becomes 1
    // to names with equal chances. With 10 names a draw of 0.05 gives 10 and 0.95 gives 9. The
    // class below is drawn the same way.
    int k = truncInt(draw() * static_cast<float>(names));
    if (k == 0) k = names;
    setInt(row, key(&RankObject::id), k);
    // Without names the number stays 0 and the name empty.
    SaveDocument::update(row, "name", opponentName(k));

    const int classes = player_->characters.count();
    int c = truncInt(draw() * static_cast<float>(classes));
    if (c == 0) c = classes;
    setInt(row, key(&RankObject::type), c);

    // Between 30 and 70, stored with its fraction. The later rolls use the whole level that reads
    // back from the text, so they agree with the file.
    const int level = setReal(row, key(&RankObject::lv), 30 + 40 * draw());
    setReal(row, key(&RankObject::exp), draw() * static_cast<float>(delegate_->getExp(level) - 1));
    setReal(row, key(&RankObject::win), 30 + draw() * static_cast<float>(3 * level));
    setReal(row, key(&RankObject::lost), 20 + draw() * static_cast<float>(2 * level));
    float base = level <= 44 ? 1.0f : level <= 54 ? 3.0f : level <= 64 ? 5.0f : 7.0f;
    setReal(row, key(&RankObject::vip), base + 2 * draw());

    const Team team = rollTeam(c, level);
    const Items items = rollItems(level, 15);
    writeTeam(row, team, items);
}

void RankClass::grow(pugi::xml_node row) {
    const uint32_t last = row.attribute("timeup").as_uint();
    // A row without a stamp only gets one; it starts to grow on a later load.
    if (last == 0) {
        SaveDocument::update(row, "timeup", now_);
        return;
    }
    // A clock set back counts as no time passed: levels never fall.
    const int elapsed = std::max(0, static_cast<int>(static_cast<int32_t>(now_ - last)));
    const int old = whole(row, key(&RankObject::lv));

    // The period is the number of seconds per level and gets longer as levels rise. From level 60
    // with a period of 3500, 7200 seconds give 60 + 2.06, so 62. Up to level 50 there is also an
    // even chance of one extra level, however little time has passed.
    float base = static_cast<float>(old);
    float period;
    if (old > 80) {
        period = 10000 + 5000 * draw();
    } else if (old > 70) {
        period = 8000 + 4000 * draw();
    } else if (old > 60) {
        period = 6000 + 3000 * draw();
    } else if (old > 50) {
        period = 3000 + 1000 * draw();
    } else {
        if (draw() >= 0.5f) base = static_cast<float>(old) + 1;
        period = 1500 + 500 * draw();
    }
    const int level = truncInt(base + static_cast<float>(elapsed) / period);
    setInt(row, key(&RankObject::lv), level);

    // The stamp moves only when the level rises. Otherwise it stays, so that short gaps between
    // loads add up until they reach a level.
    if (level > old) {
        SaveDocument::update(row, "timeup", now_);
        setReal(row, key(&RankObject::exp), draw() * static_cast<float>(delegate_->getExp(level) - 1));
    } else {
        const int e = truncInt(draw() * static_cast<float>(delegate_->getExp(level) - 1));
        // Within the same level experience may rise but not fall, so a lower roll is dropped.
        if (whole(row, key(&RankObject::exp)) < e) setInt(row, key(&RankObject::exp), e);
    }

    // Wins and losses go up by 3 to 8 whenever a stamped row passes here, whether or not the level
    // rose.
    setReal(row, key(&RankObject::win), (static_cast<float>(whole(row, key(&RankObject::win))) + 3.0f) + 5 * draw());
    setReal(row, key(&RankObject::lost), (static_cast<float>(whole(row, key(&RankObject::lost))) + 3.0f) + 5 * draw());

    int vip;
    if (level <= 44) vip = truncInt(2 * draw() + 1);
    else if (level <= 54) vip = truncInt(2 * draw() + 3);
    else if (level <= 64) vip = truncInt(2 * draw() + 5);
    else vip = truncInt(3 * draw() + 7);
    if (whole(row, key(&RankObject::vip)) < vip) setInt(row, key(&RankObject::vip), vip);

    // The stored class keeps the leader the same; the other heroes, the cells and the items are
    // rolled anew.
    const Team team = rollTeam(whole(row, key(&RankObject::type)), level);
    const Items items = rollItems(level, 10);
    writeTeam(row, team, items);
}

void RankClass::readEntry(pugi::xml_node row) {
    eng::Ptr<RankObject> e = RankObject::create();
    if (!e) return;
    records::read(row, *e, records::kRankRow);
    e->setName(row.attribute("name").as_string());
    // The file can hold any number, so the record is brought into range before it joins the list
    // and is sorted.
    valueranges::clamp(*e);
    player_->rankEntries.push(e.get());
}

void RankClass::loadData() {
    if (!player_ || !delegate_) return;
    player_->rankEntries.clear();
    // Read once, so all rows of this load are aged and stamped by the same moment.
    now_ = eng::clock().unixSeconds();
    path_ = SaveDocument::writablePath(kRankFile);

    SaveDocument file;
    bool keep = true;  // the file may be written back
    if (file.loadPath(path_) == SaveDocument::State::Missing) {
        // Without a readable template there are no opponents (an empty document).
        file.loadShipped(kRankTemplate);
        if (player_->currentData) player_->currentData->timerank = now_ + 3600;
        for (pugi::xml_node row : file.root("at").children("a")) generate(row);
    } else if (file.unreadable()) {
        eng::logf("ranking file %s cannot be parsed: no opponents this time, the file is kept", path_.c_str());
        keep = false;
    }
    if (keep) {
        // Freshly generated rows pass through here as well, which is where those without a stamp
        // receive their first.
        for (pugi::xml_node row : file.root("at").children("a")) grow(row);
        if (saves_) saves_->saveDocument(kRankFile, file);
        else file.saveTo(path_);
    }

    for (pugi::xml_node row : file.root("at").children("a")) readEntry(row);
    getMyRank();
    std::vector<eng::Ptr<RankObject>>& list = player_->rankEntries.raw();
    // Stable, so equal rows keep the order of the file, and the player's row, pushed last, comes
    // after opponents with the same level and experience.
    std::stable_sort(list.begin(), list.end(),
                     [](const eng::Ptr<RankObject>& a, const eng::Ptr<RankObject>& b) {
                         return sortRankByLv(a.get(), b.get());
                     });
    // The player's row made the list one longer than the file's, so the lowest row is dropped.
    // That is the player's own when it ranks last.
    if (!player_->rankEntries.empty()) player_->rankEntries.removeAt(player_->rankEntries.size() - 1);
}

RankObject* RankClass::getMyRank() {
    if (!player_) return nullptr;
    eng::Ptr<RankObject> e = RankObject::create();
    if (!e) return nullptr;
    e->id = -1;
    if (const DataObject* d = player_->currentData) {
        e->setName(d->name);
        e->type = d->id;
        e->lv = d->lv;
        e->exp = d->exp;
        e->vip = d->vip1;
        e->hoathan = d->hoa;
    }
    // The first owned hero represents the player: the row's lc is that hero's alone, and only
    // items whose hoid matches it are shown.
    if (const HeroObject* main = player_->ownedHeroes.front()) {
        e->lc = main->lc;
        for (const ItemObject* item : player_->ownedItems) {
            if (item->hoid != main->hoid) continue;
            const ItemObjectOpen* entry = Catalogue::item(*player_, item->id);
            // The type becomes an index below, so anything outside 1 to 6 is skipped: type 3 fills
            // it3 and itad3. Of two items of one type the later one stays.
            if (!entry || entry->type < 1 || entry->type > 6) continue;
            const size_t k = static_cast<size_t>(entry->type - 1);
            e.get()->*kItemFields[k] = item->id;
            e.get()->*kPlusFields[k] = item->addition;
        }
    }
    size_t members = 0;
    for (const HeroObject* hero : player_->ownedHeroes) {
        if (members == 5) break;
        // A positive status means the hero is placed, and it is also the cell number. The first
        // five such heroes in list order form the line-up; unused slots are not written.
        if (hero->status <= 0) continue;
        e.get()->*kHeroFields[members] = hero->id;
        e.get()->*kCellFields[members] = hero->status;
        ++members;
    }
    // A hero's guard post runs past the line-up's nine cells: the row keeps
    // its own ranges, as every row read from the file does.
    valueranges::clamp(*e);
    player_->rankEntries.push(e.get());
    return e.get();
}
