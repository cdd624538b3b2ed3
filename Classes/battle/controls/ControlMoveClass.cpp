/*
 * Turns one finger's drags into a walking direction and an arrow that points the same way. setMove
 * claims the pad for a touch id, updateMove lets that id steer, and endMove gives the pad back.
 * addMove has to run first, because setMove refuses every touch while the sprites are null.
 */
#include "battle/controls/ControlMoveClass.h"

#include <cmath>

#include "engine/Sprite.h"

namespace {
const char* const kBaseFrame = "btmovect.png";
const char* const kFreeFrame = "btmove0.png";
const char* const kSteerFrame = "btmove1.png";
}  // namespace

void ControlMoveClass::addMove(eng::Node* screen) {
    if (!screen) return;
    eng::Ptr<eng::Sprite> b = eng::Sprite::fromFrame(kBaseFrame);
    b->setPosition(kCentreX, kCentreY);
    screen->addChild(b, kBaseZ, kTag);
    base = b.get();
    eng::Ptr<eng::Sprite> a = eng::Sprite::fromFrame(kFreeFrame);
    a->setPosition(kCentreX, kCentreY);
    screen->addChild(a, kArrowZ, kTag);
    arrow = a.get();
}

bool ControlMoveClass::setMove(int id, eng::Vec2 point) {
    if (taken_ || !base || !arrow) return false;
    if (!base->boundingBox().contains(point)) return false;
    taken_ = true;
    touchId = id;
    arrow->setFrame(kSteerFrame);
    steer(point);
    return true;
}

bool ControlMoveClass::updateMove(int id, eng::Vec2 point) {
    // The flag is tested as well as the id, since a free pad holds touchId 0 and 0 is also a real
    // finger.
    if (!taken_ || id != touchId) return false;
    steer(point);
    return true;
}

bool ControlMoveClass::endMove(int id) {
    if (!taken_ || id != touchId) return false;
    taken_ = false;
    touchId = 0;
    if (arrow) arrow->setFrame(kFreeFrame);
    return true;
}

void ControlMoveClass::steer(eng::Vec2 point) {
    const eng::Vec2 at = arrow->position();
    dx = static_cast<int>(point.x - at.x);
    dy = static_cast<int>(at.y - point.y);
    // dy is positive below the arrow, so a touch 50 straight above gives dx 0 and dy -50: radians
    // is about -1.57 and degrees comes out as 0.
    radians = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
    // The factor is a hair above 180 / pi and the result is truncated: a walk
    // to the right shows 89, one up and to the right 44.
    degrees = static_cast<int>(180.0 - std::atan2(static_cast<double>(dx), static_cast<double>(dy)) *
                                           static_cast<double>(kDegreesPerRadian));
    arrow->setRotation(static_cast<float>(degrees));
}
