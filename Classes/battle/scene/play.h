#pragma once
#include "battle/scene/BattleScene.h"

// The campaign battle (model 30): the field of the hunting map's stage, the
// character, the fed guard-post heroes and three waves of the prepared foes in
// the player's enemyTeam. Everything is built from the shared PlayerClass when
// the controller hands it over.
class play : public BattleScene {
public:
    static eng::Ptr<play> create() { return eng::createNode<play>(); }

    // Stores the player and builds the whole battle.
    void setPlayer(PlayerClass* p) override;

    // Starts the entry of the wave held in the battle state's `wave`: the
    // scene freezes, the wave's foes enter 1 s later and the fight goes on
    // 1.5 s after that.
    virtual void addMonter(int unused);
    void addMonterStep(float dt);
    void updateStep(float dt);

    // The pause button; the pause menu and the way out are not built yet.
    virtual void menuPauseCallback(eng::Node* sender);

    std::string className() const override { return "play"; }

    static constexpr float kWaveStepDelay = 1.0f;
    static constexpr float kWaveResumeDelay = 1.5f;

protected:
    void buildMenu() override;
    void placeTeam() override;
    void startFight() override;
};
