/*
 * Creates and places a map actor's sprite; armature and body are left for other code to attach.
 */
#include "frame/records/MonterObject.h"

eng::Ptr<MonterObject> MonterObject::create() { return eng::createNode<MonterObject>(); }

bool MonterObject::init() { return eng::Sprite::init(); }

void MonterObject::setPro(const std::string& frameName, int x, int y) {
    setFrame(frameName);
    setPosition(static_cast<float>(x), static_cast<float>(y));
}
