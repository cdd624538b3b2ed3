/*
 * Creates a shot's sprite and places it; setPro leaves the anchor as it was.
 */
#include "frame/records/FireObject.h"

eng::Ptr<FireObject> FireObject::create() { return eng::createNode<FireObject>(); }

bool FireObject::init() { return eng::Sprite::init(); }

void FireObject::setPro(const std::string& frameName, int x, int y) {
    setFrame(frameName);
    setPosition(static_cast<float>(x), static_cast<float>(y));
}
