/*
 * Pairs each record type with its table for the shared records::clamp, so the ranges live in the
 * tables alone, and separately repairs missing or repeated hero ids.
 */
#include "frame/save/ValueRanges.h"

#include <algorithm>
#include <set>

#include "frame/save/RecordTables.h"

namespace valueranges {

int clamp(DataObject& d) { return records::clamp(d, records::kSlotRow); }
int clamp(HeroObject& h) { return records::clamp(h, records::kHeroRow); }
int clamp(ItemObject& it) { return records::clamp(it, records::kItemRow); }
int clamp(LevelObject& l) { return records::clamp(l, records::kLevelRow); }
int clamp(QuestObject& q) { return records::clamp(q, records::kQuestRow); }
int clamp(WorldObject& w) { return records::clamp(w, records::kWorldRow); }
int clamp(RankObject& r) { return records::clamp(r, records::kRankRow); }
int clamp(HeroObjectOpen& e) { return records::clamp(e, records::kHeroEntry); }
int clamp(ItemObjectOpen& e) { return records::clamp(e, records::kItemEntry); }
int clamp(SkillObject& e) { return records::clamp(e, records::kSkillEntry); }

int giveInstanceIds(eng::RefList<HeroObject>& heroes) {
    int top = 0;
    // The highest id is taken over the whole list first, so a new id cannot collide with one held
    // by a later hero.
    for (const HeroObject* h : heroes) top = std::max(top, h->hoid);
    std::set<int> seen;
    int given = 0;
    for (HeroObject* h : heroes) {
        // The first holder of an id keeps it: ids 5, 0, 5 become 5, 6, 7, and the answer is 2.
        if (h->hoid >= 1 && seen.insert(h->hoid).second) continue;
        if (top >= kLarge) break;  // no id left in the range: the hero stays as read
        h->hoid = ++top;
        seen.insert(h->hoid);
        ++given;
    }
    return given;
}

}  // namespace valueranges
