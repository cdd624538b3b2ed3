/*
 * Shows a value as one of 5 or 16 pre-drawn frames. setPro puts the step sprite on the background;
 * setValue turns the value into a step, the step into a frame name and the name into the sprite's
 * picture. setMax only stores its number, so it belongs before setValue, and a changed maximum
 * shows at the next setValue.
 */
#include "frame/widgets/RuneCircleClass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gauge {

int steps(int type) { return type == 1 ? 5 : 16; }

std::string stepFrame(int type, int step) {
    const char* pattern = type == 1 ? "mvteambar%d.png" : type == 2 ? "mvmpbar%d.png" : "mvhpbar%d.png";
    char name[32];
    std::snprintf(name, sizeof name, pattern, step);
    return name;
}

// Rounds up, so a small value above 0 still shows step 1: for type 1, 41 of 100 gives 2.05 and so
// step 3, and 1 of 100 gives 0.05 and so step 1.
int step(int type, int value, int max) {
    if (max == 0) return -1;
    const int n = steps(type);
    // std::clamp needs its lower bound first, so the bounds are ordered for a negative max too.
    const int v = std::clamp(value, std::min(0, max), std::max(0, max));
    // In floats, as drawn: value x N first, then divided by max.
    const float raw = std::ceil(static_cast<float>(v) * static_cast<float>(n) / static_cast<float>(max));
    return std::clamp(static_cast<int>(raw), 0, n);
}

}  // namespace gauge

eng::Ptr<RuneCircleClass> RuneCircleClass::create() { return eng::createNode<RuneCircleClass>(); }

bool RuneCircleClass::init() {
    if (!eng::Sprite::init()) return false;
    type = value = max = 0;
    return true;
}

void RuneCircleClass::setPro(int gaugeType, const std::string& backgroundFrame, int width, int height, int x, int y) {
    type = gaugeType;
    setFrame(backgroundFrame);
    setContentSize({static_cast<float>(width), static_cast<float>(height)});
    setAnchor({0.5f, 0.5f});
    setPosition(static_cast<float>(x), static_cast<float>(y));
    frameName = gauge::stepFrame(type, gauge::steps(type));
    // A repeated setPro replaces the step sprite instead of stacking a second one.
    if (stepSprite) removeChild(stepSprite, true);
    stepSprite = eng::Sprite::fromFrame(frameName);
    stepSprite->setPosition(static_cast<float>(width / 2), static_cast<float>(height / 2));
    addChild(stepSprite);
}

void RuneCircleClass::setMax(int m) { max = m; }

void RuneCircleClass::setValue(int v) {
    value = v;
    if (max == 0) return;
    value = std::clamp(value, std::min(0, max), std::max(0, max));
    frameName = gauge::stepFrame(type, gauge::step(type, value, max));
    if (stepSprite) stepSprite->setFrame(frameName);
}
