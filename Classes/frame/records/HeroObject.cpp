/*
 * Creates an owned hero's sprite; setPro anchors it at 0, 0, not at its centre.
 */
#include "frame/records/HeroObject.h"

eng::Ptr<HeroObject> HeroObject::create() { return eng::createNode<HeroObject>(); }

bool HeroObject::init() { return eng::Sprite::init(); }

void HeroObject::setPro(const std::string& frameName, int x, int y) {
    setFrame(frameName);
    setAnchor({0, 0});
    setPosition(static_cast<float>(x), static_cast<float>(y));
}
