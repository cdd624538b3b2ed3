#pragma once
// Private to the BattleScene sources (BattleScene*.cpp): the names and small
// helpers that more than one of them uses. Nothing else includes this.
#include <string>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "frame/records/MonterObject.h"

namespace battlescene {

inline constexpr const char* kFont = "font_inapp_button.fnt";
inline constexpr int kMaxGauge = 100;  // mana and power points
// Tip colours.
inline constexpr int kMagenta = 4;
// Unit kinds.
inline constexpr int kManual = 0, kAuto = 1, kRival = 2;
// Animations of heroAniByIndex.
inline constexpr int kStand = 0, kWalk = 1;
inline constexpr const char* kDieSound = "sound/die.ogg";

inline float r01() { return eng::random().next01(); }

inline float distance(const MonterObject* a, const MonterObject* b) { return (a->position() - b->position()).length(); }

// The nearer of `best` and `candidate` (ties keep `best`).
inline void nearer(const MonterObject* from, MonterObject* candidate, MonterObject*& best, float& bestDistance) {
    const float d = distance(from, candidate);
    if (!best || d < bestDistance) {
        best = candidate;
        bestDistance = d;
    }
}

inline void addSprite(eng::Node& parent, const std::string& frame, eng::Vec2 at, int z, int tag = eng::kNoTag) {
    eng::Ptr<eng::Sprite> s = eng::Sprite::fromFrame(frame);
    s->setPosition(at);
    parent.addChild(s, z, tag);
}

}  // namespace battlescene
