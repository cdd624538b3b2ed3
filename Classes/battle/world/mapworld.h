#pragma once
#include "battle/scene/BattleScene.h"
#include "frame/control/Models.h"

class MapClassWorld;
class WorldObject;

// The world battle (model 15): the character alone on the world map among
// rival heroes, who stand on its side until the player turns them hostile
// through their talk bubble, and monsters of the world's level that keep
// coming. No waves, no end and no result screen; kills earn what they earn in
// a campaign battle.
//
// The controller calls setPlayer (stores the player only), then setWorld(the
// world's id, its index in the player's worlds). After the opening fade 3 to
// 5 rivals stand on the field; every second a rival spawner (while at most 6
// units stand on the hero side) and a monster spawner (while at most 6
// monsters stand) count down; at a cap a timer stands still.
//
// Ways out: close, Back and the character's death save the character,
// heroes and items and go to the city. The world list (tag 222) keeps the
// fight running under it with the scene and the skill bar disabled; its
// answer saves the worlds unless it was closed, and then goes home, stays, or
// opens the chosen world in a new scene that replaces this one. A death while
// the list is open costs its penalty once; the scene leaves as soon as the
// list answers (to the chosen other world, or else to the city).
class mapworld : public BattleScene {
public:
    static constexpr int kModel = models::kWorldBattle;
    static constexpr int kListTag = 222;
    static constexpr int kListZ = 1000;
    // Hero-side units and monsters above which the spawners stand still.
    static constexpr int kRivalCap = 6;
    static constexpr int kMonsterCap = 6;

    static eng::Ptr<mapworld> create() { return eng::createNode<mapworld>(); }

    // Builds the scene for the world of that id.
    void setWorld(int worldId) override;
    // While the world list stands the scene stays disabled, whoever asks
    // (the new-hero popup's close asks to enable it).
    void setEnable(bool on) override;
    void updateSecond(float dt) override;

    void menuAtkMapCallback(eng::Node* sender);
    void menuCloseCallback(eng::Node* sender) override;

    MapClassWorld* field() const;
    WorldObject* world() const { return world_; }
    bool dead() const { return dead_; }

    std::string className() const override { return "mapworld"; }

protected:
    void buildField() override;
    std::string bannerText() override;
    void buildWaveGauge() override {}
    void addOpeningTips() override;
    void buildMenu() override;
    void startFight() override;
    void characterDies(bool byHero) override;
    void onCharacterDied() override;
    void actionWhileDisabled(int code, int value) override;

private:
    // A point inside the map, 150 px from each edge.
    eng::Vec2 spawnPoint() const;
    void spawnRival();
    void spawnMonsters();
    // Leaves for the city (0) or another world's new scene.
    void travel(int model, int argument);

    int worldId_ = 0;
    WorldObject* world_ = nullptr;  // entry of the player's worlds; not owned
    bool dead_ = false;             // the character fell: its penalty is taken, the scene is leaving
};
