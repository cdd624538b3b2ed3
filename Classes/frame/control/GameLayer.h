#pragma once
#include <string>

#include "engine/Armature.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

class GameplayDelegate;
class PlayerClass;

// Base of every full screen, of the controller and of its overlays.
//
// The controller talks to a screen only through the virtuals below: a screen
// class overrides what it needs and gets one row in the model table.
class GameLayer : public eng::Layer {
public:
    bool init() override;

    virtual eng::Size getScreenSize() const { return screenSize; }
    virtual void setScreenSize(eng::Size size) { screenSize = size; }

    // ---- screen protocol ---------------------------------------------------
    virtual void setDelegate(GameplayDelegate* d) { delegate = d; }
    // Stores the player; a screen builds its content here.
    virtual void setPlayer(PlayerClass* p) { player = p; }
    // Stores the flag and switches the Back key; screens switch more.
    virtual void setEnable(bool on);
    // Curtain hooks, called by the controller for the current model.
    virtual void menuPlayBegin() {}        // pre-battle team screen
    virtual void menuPlayExit() {}         // battle
    virtual void menuOverBegin() {}        // result screen
    virtual void menuPlayLoad(int /*step*/) {}

    // ---- helpers -------------------------------------------------------------
    // A sprite of the named frame with that tag and position; not added.
    eng::Ptr<eng::Sprite> getSprite(int tag, const std::string& frameName, float x, float y);
    // Plays the frames "<prefix>1.png" .. "<prefix><count>.png" on `target`,
    // 0.2 s each, after stopping its actions; repeats for ever when `loop` is
    // set, otherwise runs once and then calls `done` with the target.
    static void playerRun(const std::string& prefix, int count, eng::Sprite* target, bool loop, eng::NodeFn done);
    // Stops all actions of the node (an action call-back).
    void movefinish(eng::Node* node);
    // Armature movement handlers. onMovementEvent: when a movement completes,
    // the armature plays its first movement again. onMovementEvent33: when a
    // movement completes, the one-shot effect stops and leaves its parent.
    static void onMovementEvent(eng::Armature* armature, eng::MovementEvent type, const std::string& movement);
    static void onMovementEvent33(eng::Armature* armature, eng::MovementEvent type, const std::string& movement);

    std::string className() const override { return "GameLayer"; }

    eng::Size screenSize;
    bool enabled = true;
    std::string textBuffer;
    PlayerClass* player = nullptr;        // not owned
    GameplayDelegate* delegate = nullptr; // not owned
};
