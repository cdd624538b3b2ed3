#pragma once

#include "frame/records/DataObject.h"
#include "frame/records/HeroObject.h"
#include "frame/records/HeroObjectOpen.h"
#include "frame/records/ItemObject.h"
#include "frame/records/ItemObjectOpen.h"
#include "frame/records/LevelObject.h"
#include "frame/records/QuestObject.h"
#include "frame/records/RankObject.h"
#include "frame/records/SkillObject.h"
#include "frame/records/WorldObject.h"
#include "frame/save/RecordFields.h"

// One table per record that a file fills: the key, the range and the meaning
// of each number, read by the record's reader, its writer and
// valueranges::clamp alike. To add a field, add its member to the record and
// one line to its table; the file's form (whole rows or updated rows) is the
// writer's. The order of a table is the order in which a whole-row writer puts
// the attributes.
namespace records {

extern const Table<DataObject> kSlotRow;           // "\zendradata.xml", a row per save slot
extern const Table<HeroObject> kHeroRow;           // "\zendrahero_%d.xml", a row per owned hero
extern const Table<ItemObject> kItemRow;           // "\zendraitem_%d.xml", a row per owned item
extern const Table<LevelObject> kLevelRow;         // "\zendralv1_%d.xml", a row per campaign level
extern const Table<QuestObject> kQuestRow;         // "\zendraquest3_%d.xml", a row per quest
extern const Table<WorldObject> kWorldRow;         // "\zendraworld3_%d.xml", a row per world
extern const Table<RankObject> kRankRow;           // "\zendrarank9.xml", a row per ranking entry
extern const Table<HeroObjectOpen> kHeroEntry;  // the shipped hero catalogue
extern const Table<ItemObjectOpen> kItemEntry;  // the shipped item catalogue
extern const Table<SkillObject> kSkillEntry;    // the shipped skill catalogue

}  // namespace records
