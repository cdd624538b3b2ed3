/*
 * Creates an owned item's sprite; setPro sets frame, anchor 0, 0 and position together.
 */
#include "frame/records/ItemObject.h"

eng::Ptr<ItemObject> ItemObject::create() { return eng::createNode<ItemObject>(); }

bool ItemObject::init() { return eng::Sprite::init(); }

void ItemObject::setPro(const std::string& frameName, int x, int y) {
    setFrame(frameName);
    setAnchor({0, 0});
    setPosition(static_cast<float>(x), static_cast<float>(y));
}
