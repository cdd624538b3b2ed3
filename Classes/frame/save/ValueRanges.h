#pragma once

#include "engine/Ref.h"

class DataObject;
class HeroObject;
class HeroObjectOpen;
class ItemObject;
class ItemObjectOpen;
class LevelObject;
class QuestObject;
class RankObject;
class SkillObject;
class WorldObject;

// The valid range of every number a record takes from a file (a save file,
// the ranking file or a shipped catalogue), as given by the record's table
// (RecordTables.h), applied by the readers right after a row is read: a value
// outside its range is brought to the nearer end. Nothing past the readers ever holds a number
// outside these ranges, so the rules may add a few of them in an int.
//
// The ranges leave headroom: the large quantities (currencies, experience,
// power, counts) stop below 10^9, so that two of them add without overflow,
// and the stats below 10^8, so that a unit's sum of character, hero, item and
// VIP stats stays far inside an int. Sums that can still grow past that (the
// forge, rewards added again and again) saturate where they are made
// (Constants/Saturate.h).
//
// Each function answers how many fields it had to change (0 for a sound row).
namespace valueranges {

constexpr int kLarge = 999'999'999;  // currencies, experience, power, wins, counts, ids
constexpr int kStat = 99'999'999;    // upc1..upc8 of heroes, items and characters
constexpr int kLevel = 5000;         // getExp of every level up to this fits an int
constexpr int kSkillLevel = 999;
constexpr int kPlus = 999;           // forge and upgrade levels
constexpr int kPlace = 100'000;      // map coordinates in pixels
constexpr int kBagCells = 30;
constexpr int kVipLevels = 10;
constexpr int kTopUps = 9'999'999;   // the cap of the counted top-up total
constexpr int kGuardPosts = 15;

int clamp(DataObject& d);
int clamp(HeroObject& h);
int clamp(ItemObject& it);
int clamp(LevelObject& l);
int clamp(QuestObject& q);
int clamp(WorldObject& w);
int clamp(RankObject& r);
int clamp(HeroObjectOpen& e);
int clamp(ItemObjectOpen& e);
int clamp(SkillObject& e);

// Gives every owned hero without an instance id of its own (`hoid` below 1,
// or one an earlier hero already has) a new one above the highest, so that
// what it wears is counted as worn. Answers how many it gave.
int giveInstanceIds(eng::RefList<HeroObject>& heroes);

}  // namespace valueranges
