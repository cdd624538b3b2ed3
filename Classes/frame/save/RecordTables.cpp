/*
 * Defines, for each kind of record, which XML attributes fill which members and between which
 * limits. The constants give the limits that belong to these records alone, and the arrays combine
 * them with the shared ones from `valueranges`. The spans at the end are what other code passes to
 * `read`, `update`, `append` and `clamp`. `read` stores the number as the file has it, so a limit
 * takes effect only when `clamp` runs afterwards. A lower limit of 1 therefore also decides what a
 * missing attribute becomes: it reads 0 and is then raised to 1.
 */
#include "frame/save/RecordTables.h"

#include "frame/save/ValueRanges.h"

namespace records {

namespace {

using namespace valueranges;

// A skill level's price is its factor times up to the highest skill level.
constexpr int kPriceFactor = 1'000'000;
// Upper limit of a skill entry's `mana`: 100 stays, 130 becomes 100, and a missing cost stays 0.
constexpr int kGauge = 100;  // mana of a skill: the gauge holds 100
// One hour, as 60 x 60. It limits a plain number of seconds in the skill catalogue, not a time
// stamp, so no clock is involved.
constexpr int kBuffSeconds = 3600;
// Shared by hero and item entries. The start clamps `star` before it derives anything from it, so
// a file's 150 counts as 99 in the derivation.
constexpr int kStars = 99;
// Limits both `mid` and `midg`, but from different lower ends: a missing `mid` becomes 1, so the
// first attack point is open, while a missing `midg` stays 0.
constexpr int kAttackPoints = 999;
// Types start at 1, so a hero entry without a type reads 0 and is clamped to type 1 before its
// stats are derived.
constexpr int kHeroTypes = 5;
// The highest type in the item table's list, food. A new item type needs this raised too, or
// `clamp` turns its 12 into 11 and the item becomes food.
constexpr int kItemTypes = 11;
// The range starts at 0, so an item without a `bonus` keeps 0 and is not moved to a class.
constexpr int kItemClasses = 3;  // bonus 0..3
// Limits the slot's `id` as well as the ranking's `type`, since both name a class. Both start at
// 1: 0 becomes 1, and 7 becomes 3.
constexpr int kClasses = 3;      // character classes 1..3
// Limits `type` and `typedes`. As the lower end is 0, a skill without a type stays 0, which is
// neither of the two kinds.
constexpr int kSkillKinds = 2;   // 1 a shot skill, 2 a timed buff
// The cells of the 3 x 3 line-up count from 1, but the range starts at 0, so a missing `host`
// value stays 0 instead of landing in cell 1.
constexpr int kGridCells = 9;
// Clamping cannot turn a star into a sun or a moon: 8 becomes 3 and -4 becomes 0, and both ends of
// the range are stars.
constexpr int kStarWorld = 3;  // a world's kind: 1 sun, 2 moon, any other a star (0 and 3 here)

// The longest waits the game sets, in seconds: a stamp further ahead than
// its wait from the moment the file is read comes from a damaged file.
constexpr long long kGoldSummonWait = 1200;
// With the clock at 1,700,000,000, a stamp of 1,700,000,120 is kept. One second more and it is set
// to 1,700,000,000, so the summon is ready at once and does not wait another 120 seconds.
constexpr long long kXuSummonWait = 120;
// Only stamps too far ahead are changed. One that has already passed lies above the lower end 0
// and is kept, however old it is.
constexpr long long kRankingWait = 3600;
// Feeding: 500 + up to 500 s. Double experience adds 1800 s a potion to
// what is left, so the main hero's timerice may hold many; a week of them.
constexpr long long kFedWait = 1000;
// 604,800 seconds, which is 336 potions of 1800 s. The table has one line for `timerice`, so the
// same week also applies to a dragon's feeding, although that sets at most 1000 s. A main hero's
// stamp past the week loses all of its time, not just the part above the week.
constexpr long long kDoubleExperienceWait = 7 * 86400;
// Ten minutes. Like the other waits it must stay constexpr, because it is a template argument of
// `waitsAtMost`; the table stores the resulting function, and `clamp` calls it with the current
// time.
constexpr long long kGiftEggWait = 600;
// Day and night: 3000 + up to 3000 s, summed in single precision (steps of
// 128 s at present-day clocks).
constexpr long long kDayNightWait = 6000 + 128;

// Short for the last argument of a table line. `read` fills such a field and `clamp` limits it,
// but both writers pass over it. In a file that is updated in place the attribute keeps its old
// text; in a file written whole it is absent from the new row.
constexpr Use kReadOnly = Use::ReadOnly;

using D = DataObject;
using H = HeroObject;
using I = ItemObject;
using L = LevelObject;
using Q = QuestObject;
using W = WorldObject;
using R = RankObject;
using HO = HeroObjectOpen;
using IO = ItemObjectOpen;
using S = SkillObject;

// The save-slot file: what the character has and where it stands.
constexpr Field<D> kSlotFields[] = {
    {"id", &D::id, 1, kClasses, "slot 1..3: the class, and the %d of the character's files", kReadOnly},
    {"hoa", &D::hoa, 0, kLarge, "avatar number: 0 until the slot is first chosen, then its id"},
    {"map", &D::map, 0, kLarge, "index of the current hunting map"},
    {"__x", &D::__x, 0, kPlace, "x on the city map (0: the map's centre)"},
    {"__y", &D::__y, 0, kPlace, "y on the city map"},
    {"lc", &D::lc, 0, kLarge, "combat power"},
    {"lv", &D::lv, 1, kLevel, "level, copied from the main hero when saved"},
    {"exp", &D::exp, 0, kLarge, "experience, copied from the main hero when saved"},
    {"lvplay", &D::lvplay, 0, kLevel, "campaign progress: the stage hero whose win raises it"},
    {"money", &D::money, 0, kLarge, "xu, the premium currency"},
    {"gold", &D::gold, 0, kLarge, "gold"},
    {"win", &D::win, 0, kLarge, "battles won"},
    {"lost", &D::lost, 0, kLarge, "battles lost"},
    {"upc1", &D::upc1, 0, kStat, "physical attack"},
    {"upc2", &D::upc2, 0, kStat, "magic attack"},
    {"upc3", &D::upc3, 0, kStat, "hit points"},
    {"upc4", &D::upc4, 0, kStat, "physical defence"},
    {"upc5", &D::upc5, 0, kStat, "magic defence"},
    {"upc6", &D::upc6, 0, kStat, "attack range"},
    {"upc7", &D::upc7, 0, kStat, "critical rate"},
    {"upc8", &D::upc8, 0, kStat, "attack speed"},
    {"it1", &D::it1, 0, kLarge, "itid in quick slot 1 of the item bar, 0 when empty"},
    {"it2", &D::it2, 0, kLarge, "itid in quick slot 2"},
    {"it3", &D::it3, 0, kLarge, "itid in quick slot 3"},
    {"it4", &D::it4, 0, kLarge, "itid in quick slot 4"},
    {"it5", &D::it5, 0, kLarge, "kept with the character"},
    {"it6", &D::it6, 0, kLarge, "kept with the character"},
    {"km1", &D::km1, 0, kStat, "kept with the character"},
    {"km2", &D::km2, 0, kStat, "kept with the character"},
    {"km3", &D::km3, 0, kStat, "kept with the character"},
    {"km4", &D::km4, 0, kStat, "kept with the character"},
    {"skc1", &D::skc1, 0, kSkillLevel, "kept with the character"},
    {"skc2", &D::skc2, 0, kSkillLevel, "kept with the character"},
    {"skc3", &D::skc3, 0, kSkillLevel, "kept with the character"},
    {"skc4", &D::skc4, 0, kSkillLevel, "kept with the character"},
    {"vip", &D::vip, 0, kLarge, "itid of the active VIP card, 0 when none"},
    {"vip1", &D::vip1, 0, kVipLevels, "level of the active VIP card (its id - 50), 0 when none"},
    {"vip2", &D::vip2, 0, kLarge, "kept with the character"},
    {"vip3", &D::vip3, 0, kLarge, "kept with the character"},
    {"vip4", &D::vip4, 0, kLarge, "kept with the character"},
    {"countnapvl", &D::countnapvl, 0, kTopUps, "xu from top-ups over 2999 xu: no advertisements above 0"},
    {"isgiftnap", &D::isgiftnap, "a first top-up gift waits for room in the bag"},
    {"timesummond1", &D::timesummond1, waitsAtMost<kGoldSummonWait>, "until when the gold summon waits"},
    {"timesummond2", &D::timesummond2, waitsAtMost<kXuSummonWait>, "until when the xu summon waits"},
    {"timephoban", &D::timephoban, waitsAtMost<0>, "kept with the character; nothing sets it ahead"},
    {"timerank", &D::timerank, waitsAtMost<kRankingWait>, "set to an hour ahead when the ranking is first made"},
};

// The hero file, written whole: an owned hero a row.
constexpr Field<H> kHeroFields[] = {
    {"id", &H::id, 0, kLarge, "catalogue id"},
    {"lc", &H::lc, 0, kLarge, "combat power"},
    {"lv", &H::lv, 1, kLevel, "level"},
    {"exp", &H::exp, 0, kLarge, "experience"},
    {"status", &H::status, 0, kGuardPosts, "guard post in the battle line-up, 0 when not placed"},
    {"hontuong", &H::hontuong, 0, kLarge, "kept with the hero"},
    {"addition", &H::addition, 0, kPlus, "upgrade level"},
    {"hoid", &H::hoid, 0, kLarge, "instance id, unique among the owned heroes"},
    {"count", &H::count, 0, kLarge, "1 for a new hero; not written back", kReadOnly},
    {"upc1", &H::upc1, 0, kStat, "physical attack"},
    {"upc2", &H::upc2, 0, kStat, "magic attack"},
    {"upc3", &H::upc3, 0, kStat, "hit points"},
    {"upc4", &H::upc4, 0, kStat, "physical defence"},
    {"upc5", &H::upc5, 0, kStat, "magic defence"},
    {"upc6", &H::upc6, 0, kStat, "attack range"},
    {"upc7", &H::upc7, 0, kStat, "critical rate"},
    {"upc8", &H::upc8, 0, kStat, "attack speed"},
    {"km1", &H::km1, 0, kStat, "potential points spent on the first kind"},
    {"km2", &H::km2, 0, kStat, "potential points spent on the second kind"},
    {"km3", &H::km3, 0, kStat, "potential points spent on the third kind"},
    {"km4", &H::km4, 0, kStat, "potential points spent on the fourth kind"},
    {"skc1", &H::skc1, 0, kSkillLevel, "level of the first skill (1 for a new hero)"},
    {"skc2", &H::skc2, 0, kSkillLevel, "level of the second skill"},
    {"skc3", &H::skc3, 0, kSkillLevel, "level of the third skill"},
    {"skc4", &H::skc4, 0, kSkillLevel, "level of the fourth skill"},
    {"timerice", &H::timerice, waitsAtMost<kDoubleExperienceWait>,
     "until when a dragon is fed; the main hero: double experience's end"},
    {"timewater", &H::timewater, waitsAtMost<kFedWait>,
     "until when a dragon has water; the main hero: double experience on"},
};

// The item file, written whole: an owned item a row.
constexpr Field<I> kItemFields[] = {
    {"id", &I::id, 0, kLarge, "catalogue id"},
    {"lc", &I::lc, 0, kLarge, "combat power"},
    {"count", &I::count, 1, kLarge, "stack size"},
    {"lv", &I::lv, 0, kLevel, "level"},
    {"addition", &I::addition, 0, kPlus, "forge level"},
    {"itid", &I::itid, 0, kLarge, "instance id, unique among the owned items"},
    {"hoid", &I::hoid, -1, kLarge, "hoid of the hero wearing it, below 1 when not worn"},
    {"indexbag", &I::indexbag, -1, kBagCells - 1, "bag cell, -1 when not in the bag"},
    {"upc1", &I::upc1, 0, kStat, "physical attack"},
    {"upc2", &I::upc2, 0, kStat, "magic attack"},
    {"upc3", &I::upc3, 0, kStat, "hit points"},
    {"upc4", &I::upc4, 0, kStat, "physical defence"},
    {"upc5", &I::upc5, 0, kStat, "magic defence"},
    {"upc6", &I::upc6, 0, kStat, "attack range"},
    {"upc7", &I::upc7, 0, kStat, "critical rate"},
    {"upc8", &I::upc8, 0, kStat, "attack speed"},
};

// The level file: the template's levels, with the progress and the gift eggs updated.
constexpr Field<L> kLevelFields[] = {
    {"id", &L::id, 0, kLarge, "1 + the level's index", kReadOnly},
    {"mid", &L::mid, 1, kAttackPoints, "the attack point reached: those up to it are open"},
    {"midg", &L::midg, 0, kAttackPoints, "kept with mid"},
    {"lvr", &L::lvr, 0, kLevel, "level needed to enter", kReadOnly},
    {"timegift", &L::timegift, waitsAtMost<kGiftEggWait>, "when the next gift egg comes"},
    {"xgift", &L::xgift, 0, kPlace, "x of the waiting gift egg, 0 when none"},
    {"ygift", &L::ygift, 0, kPlace, "y of the waiting gift egg"},
    {"it1", &L::it1, 0, kLarge, "catalogue id of the first reward item", kReadOnly},
    {"it2", &L::it2, 0, kLarge, "second reward item", kReadOnly},
    {"it3", &L::it3, 0, kLarge, "third reward item", kReadOnly},
    {"it4", &L::it4, 0, kLarge, "fourth reward item", kReadOnly},
    {"it5", &L::it5, 0, kLarge, "fifth reward item", kReadOnly},
};

// The quest file: the template's quests, with what is done and taken updated.
constexpr Field<Q> kQuestFields[] = {
    {"id", &Q::id, 0, kLarge, "1 + the quest's index", kReadOnly},
    {"it1", &Q::it1, 0, kLarge, "catalogue id of the first reward item", kReadOnly},
    {"it2", &Q::it2, 0, kLarge, "second reward item", kReadOnly},
    {"it3", &Q::it3, 0, kLarge, "third reward item", kReadOnly},
    {"gold", &Q::gold, 0, kLarge, "reward gold", kReadOnly},
    {"itc1", &Q::itc1, 0, kLarge, "how many of the first reward item", kReadOnly},
    {"itc2", &Q::itc2, 0, kLarge, "how many of the second", kReadOnly},
    {"itc3", &Q::itc3, 0, kLarge, "how many of the third", kReadOnly},
    {"isok", &Q::isok, "done"},
    {"isget", &Q::isget, "reward taken"},
};

// The world file: the template's worlds, with their day and night updated.
constexpr Field<W> kWorldFields[] = {
    {"id", &W::id, 0, kLarge, "the world's index; 0 is home", kReadOnly},
    {"type", &W::type, 0, kStarWorld, "1 sun, 2 moon (they swap at timetype), other a star"},
    {"lvr", &W::lvr, 0, kLevel, "level needed to enter", kReadOnly},
    {"timetype", &W::timetype, waitsAtMost<kDayNightWait>, "when the world next turns from day to night or back"},
    {"__x", &W::__x, 0, kPlace, "x of the world's button", kReadOnly},
    {"__y", &W::__y, 0, kPlace, "y of the world's button", kReadOnly},
};

// The ranking's rows are made and changed by its own rolls (RankClass), which
// find each attribute here by its member; no writer walks this table whole.
constexpr Field<R> kRankFields[] = {
    {"id", &R::id, -1, kLarge, "-1 for the player's own entry"},
    {"type", &R::type, 1, kClasses, "class: the character id of the avatar"},
    {"vip", &R::vip, 0, kVipLevels, "VIP level"},
    {"hoathan", &R::hoathan, 0, kLarge, "avatar number, from the character's hoa"},
    {"lv", &R::lv, 1, kLevel, "level"},
    {"exp", &R::exp, 0, kLarge, "experience"},
    {"lc", &R::lc, 0, kLarge, "combat power"},
    {"win", &R::win, 0, kLarge, "battles won: made by the rolls, not read", Use::NotRead},
    {"lost", &R::lost, 0, kLarge, "battles lost: made by the rolls, not read", Use::NotRead},
    {"it1", &R::it1, 0, kLarge, "catalogue id of the worn item of type 1"},
    {"it2", &R::it2, 0, kLarge, "worn item of type 2"},
    {"it3", &R::it3, 0, kLarge, "worn item of type 3"},
    {"it4", &R::it4, 0, kLarge, "worn item of type 4"},
    {"it5", &R::it5, 0, kLarge, "worn item of type 5"},
    {"it6", &R::it6, 0, kLarge, "worn item of type 6"},
    {"itad1", &R::itad1, 0, kPlus, "forge level of it1"},
    {"itad2", &R::itad2, 0, kPlus, "forge level of it2"},
    {"itad3", &R::itad3, 0, kPlus, "forge level of it3"},
    {"itad4", &R::itad4, 0, kPlus, "forge level of it4"},
    {"itad5", &R::itad5, 0, kPlus, "forge level of it5"},
    {"itad6", &R::itad6, 0, kPlus, "forge level of it6"},
    {"ho1", &R::ho1, 0, kLarge, "catalogue id of the first team hero"},
    {"ho2", &R::ho2, 0, kLarge, "second team hero"},
    {"ho3", &R::ho3, 0, kLarge, "third team hero"},
    {"ho4", &R::ho4, 0, kLarge, "fourth team hero"},
    {"ho5", &R::ho5, 0, kLarge, "fifth team hero"},
    {"host1", &R::host1, 0, kGridCells, "cell 1..9 of ho1 in the 3 x 3 line-up"},
    {"host2", &R::host2, 0, kGridCells, "cell of ho2"},
    {"host3", &R::host3, 0, kGridCells, "cell of ho3"},
    {"host4", &R::host4, 0, kGridCells, "cell of ho4"},
    {"host5", &R::host5, 0, kGridCells, "cell of ho5"},
};

// Catalogue entries: numbers only; the stats and skills that follow from them
// are derived by the start (GameStart).
constexpr Field<HO> kHeroEntryFields[] = {
    {"id", &HO::id, 0, kLarge, "1 + the entry's index", kReadOnly},
    {"lc", &HO::lc, 0, kLarge, "combat power (then derived from star)", kReadOnly},
    {"type", &HO::type, 1, kHeroTypes, "hero type 1..5: its base stats and line-up row", kReadOnly},
    {"star", &HO::star, 0, kStars, "stars", kReadOnly},
    {"price", &HO::price, 0, kLarge, "price", kReadOnly},
    {"priceom", &HO::priceom, 0, kLarge, "price in xu", kReadOnly},
    {"priceog", &HO::priceog, 0, kLarge, "price in gold", kReadOnly},
};

// Numbers of the shipped item catalogue; the name is taken by the start, since its attribute
// depends on the language. Neither `read` nor `clamp` compares an `id` with the row's place, so
// the order of the file has to keep the two in step. The starting bag relies on this numbering:
// its position 1 asks the catalogue for item 2, and its position 110 for item 111.
constexpr Field<IO> kItemEntryFields[] = {
    {"id", &IO::id, 0, kLarge, "1 + the entry's index", kReadOnly},
    {"lc", &IO::lc, 0, kLarge, "combat power (then derived)", kReadOnly},
    {"bonus", &IO::bonus, 0, kItemClasses, "bonus kind, shown as a class badge", kReadOnly},
    {"type", &IO::type, 1, kItemTypes, "1..6 equipment, 7 gem, 8 VIP card, 9 soul, 10 potion, 11 food", kReadOnly},
    {"star", &IO::star, 0, kStars, "stars", kReadOnly},
    {"priceom", &IO::priceom, 0, kLarge, "price in xu", kReadOnly},
    {"priceog", &IO::priceog, 0, kLarge, "price in gold", kReadOnly},
    {"price", &IO::price, 0, kLarge, "sell price", kReadOnly},
    {"upc1", &IO::upc1, 0, kStat, "physical attack", kReadOnly},
    {"upc2", &IO::upc2, 0, kStat, "magic attack", kReadOnly},
    {"upc3", &IO::upc3, 0, kStat, "hit points", kReadOnly},
    {"upc4", &IO::upc4, 0, kStat, "physical defence", kReadOnly},
    {"upc5", &IO::upc5, 0, kStat, "magic defence", kReadOnly},
    {"upc6", &IO::upc6, 0, kStat, "attack range", kReadOnly},
    {"upc7", &IO::upc7, 0, kStat, "critical rate", kReadOnly},
    {"upc8", &IO::upc8, 0, kStat, "attack speed", kReadOnly},
};

// `money` and `gold` are factors, not final prices: a factor of 500 costs 1500 at skill level 3.
// Their limit of a million keeps the product within an int for levels up to 2147. A factor missing
// from the file reads 0, which is in range, so that currency then costs nothing.
constexpr Field<S> kSkillEntryFields[] = {
    {"id", &S::id, 0, kLarge, "1 + the entry's index", kReadOnly},
    {"type", &S::type, 0, kSkillKinds, "1 a shot skill, 2 a timed buff", kReadOnly},
    {"typedes", &S::typedes, 0, kSkillKinds, "kept with the skill; no rule reads it", kReadOnly},
    {"money", &S::money, 0, kPriceFactor, "xu per skill level for the next level", kReadOnly},
    {"gold", &S::gold, 0, kPriceFactor, "gold per skill level for the next level", kReadOnly},
    {"upc1", &S::upc1, 0, kStat, "first value of the skill in battle", kReadOnly},
    {"upc2", &S::upc2, 0, kStat, "second value", kReadOnly},
    {"upc3", &S::upc3, 0, kStat, "third value", kReadOnly},
    {"upc4", &S::upc4, 0, kStat, "fourth value", kReadOnly},
    {"mana", &S::mana, 0, kGauge, "mana cost", kReadOnly},
    {"timer", &S::timer, 0, kBuffSeconds, "kept with the skill (seconds); no rule reads it", kReadOnly},
};

}  // namespace

// These spans hold only a pointer and a length into the arrays above, which live as long as the
// program. Both are constant expressions, so the tables are ready before any dynamic initialiser
// runs. In the slot row `id` is the one field that is read but never written, so saving cannot
// move a character to another slot's files.
const Table<DataObject> kSlotRow = kSlotFields;
// `append` follows the table's order, so moving a line in the array changes the order of
// attributes in new hero files. Reading is not affected, since it looks each attribute up by its
// key.
const Table<HeroObject> kHeroRow = kHeroFields;
// `hoid` and `indexbag` may be -1, and a lower end of 0 would put unbagged items into cell 0.
// Cells count from 0, hence the upper end `kBagCells - 1`. A stack of 0 is raised to 1, so an item
// that is used up has to leave the list and cannot be saved with a count of 0.
const Table<ItemObject> kItemRow = kItemFields;
// Only `mid`, `midg` and the three gift egg fields are written back. `update` sets just the
// attributes a row already has, so a new kept field also needs its attribute in the level template
// and in the files already made from it.
const Table<LevelObject> kLevelRow = kLevelFields;
// `isok` and `isget` are flags, which `clamp` passes over. `as_bool` goes by the first character:
// 1, t, T, y and Y give true, and anything else, or no attribute, gives false.
const Table<QuestObject> kQuestRow = kQuestFields;
// `type` and `timetype` are both kept because they belong together: one says whether it is day or
// night, the other when that ends. Writing only one of them would pair the old phase with a new
// time.
const Table<WorldObject> kWorldRow = kWorldFields;
// `read` skips `win` and `lost`, so the record keeps its own values, but `clamp` still holds them
// in range. The lower end of `id` is -1 so that the player's own entry is not turned into 0.
const Table<RankObject> kRankRow = kRankFields;
// The start reads an entry, clamps it and then calls `deriveHero`, so the derivation sees a type
// of 1..5 and at most 99 stars. The `lc` read here does not last, since the derivation replaces
// it.
const Table<HeroObjectOpen> kHeroEntry = kHeroEntryFields;
// The start clamps an item entry twice with these limits: first so that the derivation begins from
// valid numbers, then because a valid `id` or `star` near its upper end can still lead to a result
// above the range.
const Table<ItemObjectOpen> kItemEntry = kItemEntryFields;
// Skills have no derivation step: after the read and one clamp, these numbers are final, so a
// change in the shipped file reaches the game directly.
const Table<SkillObject> kSkillEntry = kSkillEntryFields;

}  // namespace records
