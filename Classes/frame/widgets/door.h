#pragma once
#include <string>

#include "frame/control/GameLayer.h"
#include "frame/widgets/RuneClass.h"

// The loading curtain of the controller (tag 200, z-order 101). It covers the
// screen, calls okDoor() 2.5 s after setOpen, moves its bar to step / total in
// 0.3 s for each setLoad and then calls loadOkDoor(step), and on setClose
// fades out in 0.25 s and removes itself.
class door : public GameLayer {
public:
    static constexpr float kOpenSeconds = 2.5f;
    static constexpr float kStepSeconds = 0.3f;
    static constexpr float kCloseSeconds = 0.25f;
    static constexpr int kMaskTag = 0;
    static constexpr int kImageTag = 30;
    static constexpr int kTipTag = 97;

    // Text id of the tip shown for a random number r in [0, 1).
    static int tipText(float r);

    static eng::Ptr<door> create();
    bool init() override;

    void setOpen(PlayerClass* p);
    void setLoad(int step, int total);
    void setClose();
    // Target of the opening timer: cancels every timer and calls okDoor().
    void update(float dt) override;

    std::string className() const override { return "door"; }

    eng::Ptr<RuneClass> bar;
    int pendingStep = 0;
};
