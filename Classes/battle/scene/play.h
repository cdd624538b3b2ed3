#pragma once
#include "battle/scene/BattleScene.h"

// The campaign battle (model 30): the field of the hunting map's stage, the
// character, the fed guard-post heroes and the waves of the prepared foes in
// the player's enemyTeam. Everything is built from the shared PlayerClass when
// the controller hands it over.
//
// Waves: a foe enters in the wave its `wait` names; the battle has as many
// waves as the highest `wait`, skips a wave that holds no foe, and a foe that
// found no place on the field stays in enemyTeam and tries again with the next
// entry. The fight is won when the field is clear and no later wave holds a
// foe, lost when the character falls; either way the result screen (model 31)
// comes on top 1.5 s later. A team of which no foe could ever be placed (only
// broken data makes one) is not fought: the battle leaves by the quit road,
// without a result, stars, chests or progress. Pause holds the fight under its
// own menu (continue, more, close), also during the opening fade, after which
// the fight then starts only on continue; close and Back leave through the
// curtain without a result, once: the battle freezes first, so it cannot end
// under the curtain.
class play : public BattleScene {
public:
    static eng::Ptr<play> create() { return eng::createNode<play>(); }

    // Stores the player and builds the whole battle.
    void setPlayer(PlayerClass* p) override;
    // The end of the opening fade; held while the pause menu is up.
    void updateBegin(eng::Node* mask) override;

    // Starts the entry of the wave held in the battle state's `wave`: the
    // scene freezes, the wave's foes enter 1 s later and the fight goes on
    // 1.5 s after that.
    virtual void addMonter(int unused);
    void addMonterStep(float dt);
    void updateStep(float dt);

    // The end of the battle: frozen, the outcome and its stars handed over,
    // the result screen added 1.5 s later (updateEnd). Only the first call counts.
    void endGame(bool won);
    void updateEnd(float dt);
    bool ended() const { return ended_; }

    void menuPauseCallback(eng::Node* sender);
    void menuContCallback(eng::Node* sender);
    void menuMoreCallback(eng::Node* sender);
    void menuCloseCallback(eng::Node* sender) override;
    bool leaving() const { return leaving_; }

    // The quit road through the curtain: steps 0, 1 (saves) and 2 (leave).
    void menuPlayExit() override;
    void menuPlayLoad(int step) override;

    std::string className() const override { return "play"; }

    static constexpr float kWaveStepDelay = 1.0f;
    static constexpr float kWaveResumeDelay = 1.5f;
    static constexpr float kEndDelay = 1.5f;
    static constexpr int kPauseMaskTag = 2000;
    static constexpr int kPauseMenuTag = 2001;

protected:
    void buildWaveGauge() override;
    void buildMenu() override;
    void placeTeam() override;
    void startFight() override;
    bool onFieldCleared() override;
    void onCharacterDied() override;

private:
    // The lowest wave after `wave` that holds a foe of enemyTeam; 0 when none.
    int nextWave(int wave) const;
    // True when some foe of enemyTeam enters at `wave` or earlier.
    bool holdsFoe(int wave) const;
    // Enters the next wave that holds a foe, or ends the battle: won, or
    // left drawn when no foe was ever placed.
    bool advanceWave();
    // The quit road's curtain, as close takes it.
    void leaveDrawn();
    eng::Ptr<eng::MenuItem> pauseButton(int textId, eng::NodeFn press, float y);

    bool ended_ = false;
    bool leaving_ = false;
    bool startHeld_ = false;  // the fade ended under the pause menu
    int placedFoes_ = 0;      // foes that found a place on the field so far
};
