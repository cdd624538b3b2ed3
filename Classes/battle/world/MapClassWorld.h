#pragma once
#include "battle/field/MapClassPlay.h"

class WorldObject;

// The field of a world battle: the campaign field with a second decor layer
// ("Object2", under every unit), facing that is always full size, and the two
// generators of the world: rival heroes on the player's side (`addHeroEp`)
// and monster records for `addMonterEp` (`getMonterInfo`).
//
// Built like the campaign field: construct, set `currentWorld`, iniMap,
// setDelegate, setPlayer, physicWorld, addObject, addOpen. Rivals are unit
// kind 2 in `heroUnits`; they turn on the character only once marked hostile.
//
// Bad input: a ranking entry or a character index that names no entry of the
// character list takes the nearest entry (the first or the last); with no
// character at all the rival wears no armature.
class MapClassWorld : public MapClassPlay {
public:
    static constexpr int kRivalKind = 2;
    // Chance that a rival stands for a ranking entry; chance that a monster is an elite.
    static constexpr float kRankedChance = 0.35f;
    static constexpr float kEliteChance = 0.1f;

    // Lays "Object" as the campaign field does, then "Object2": frame
    // "mapobj2_<gid-1>.png" on the cell's corner, z 0.
    void addObject() override;
    void monterMoveToEp(MonterObject* unit, MonterObject* target, bool stop) override;

    // A rival hero at `pos`, appended to `heroUnits`. `dataIndex` (1-based,
    // into the player's characters) gives its look unless it stands for a
    // ranking entry.
    MonterObject* addHeroEp(int dataIndex, eng::Vec2 pos);
    // A monster record of `level` for addMonterEp; a `typeId` below 1 draws
    // one of 1..typeCount.
    eng::Ptr<MonterObject> getMonterInfo(int waveNumber, int typeCount, int typeId, int level, bool boss);

    // The stat bands of a rival and of a monster of level `level`
    // (attack, both defences and hit points; the draws are left out).
    struct Band {
        int attack;
        int hp;
        int defence;
    };
    static Band rivalBand(int level);
    static Band monsterBand(int level);

    WorldObject* currentWorld = nullptr;  // an entry of the player's worlds; not owned

private:
    // The lowest level of the ranking; the character's level (at least 1)
    // when the ranking is empty.
    int lowestRankLevel() const;
};
