#pragma once
#include <string>

#include "engine/Geometry.h"

class ActionDelegate;
class PlayerClass;
namespace eng {
class Node;
class Sprite;
}

// The direction pad in the lower-left corner of the battle screens and the
// city. A plain object owned by its screen, which feeds it the touches in
// design coordinates: a touch that begins on the pad's base while the pad is
// free takes it; from then on only that touch steers, wherever it moves,
// until it ends. The screen reads `radians` after a true answer of setMove or
// updateMove and walks the character that way; a true answer of endMove
// means stop.
//
// Whether the pad is taken is its own flag, so any touch id (0 included, the
// first finger) can own it, and a touch that began elsewhere never steers
// nor stops a walk it does not own.
//
// The base and the arrow belong to the screen's node tree; the pad only
// points at them, so the screen must outlive the pad's use of them.
class ControlMoveClass {
public:
    static constexpr float kCentreX = 110;
    static constexpr float kCentreY = 110;
    static constexpr int kBaseZ = 100;
    static constexpr int kArrowZ = 110;
    static constexpr int kTag = 0;
    // The single-precision value of 180 / pi.
    static constexpr float kDegreesPerRadian = 57.29578f;

    ControlMoveClass() = default;
    ~ControlMoveClass() = default;
    ControlMoveClass(const ControlMoveClass&) = delete;
    ControlMoveClass& operator=(const ControlMoveClass&) = delete;

    void setDelegate(ActionDelegate* d) { delegate = d; }
    void setPlayer(PlayerClass* p) { player = p; }
    // Puts the base and the arrow on the screen, both centred on (110, 110).
    void addMove(eng::Node* screen);

    // A touch began: true when it took the free pad (it began on the base).
    bool setMove(int id, eng::Vec2 point);
    // A touch moved: true, with the direction recomputed, for the owner only.
    bool updateMove(int id, eng::Vec2 point);
    // A touch ended: true when it was the owner; the pad is free again.
    bool endMove(int id);
    bool taken() const { return taken_; }
    void setEnable(eng::Node*, bool) {}

    std::string buffer;
    ActionDelegate* delegate = nullptr;  // not used by the pad
    PlayerClass* player = nullptr;       // not used by the pad
    eng::Sprite* base = nullptr;         // "btmovect.png", in the screen's tree
    eng::Sprite* arrow = nullptr;        // "btmove0.png" free, "btmove1.png" steering
    int touchId = 0;                     // the owning touch; meaningful while taken()
    int dx = 0;                          // touch x minus arrow x, truncated
    int dy = 0;                          // arrow y minus touch y, truncated
    int degrees = 0;                     // arrow rotation, clockwise, 0 pointing up
    float radians = 0;                   // direction of the walk: atan2(dy, dx)

private:
    void steer(eng::Vec2 point);
    bool taken_ = false;
};
