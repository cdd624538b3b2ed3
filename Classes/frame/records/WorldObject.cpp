/*
 * Creates world sprites and passes their names through `capText`; `setPro` leaves the anchor as it
 * is, unlike that of the quest, ranking and skill records.
 */
#include "frame/records/WorldObject.h"

#include "Constants/TextCap.h"

eng::Ptr<WorldObject> WorldObject::create() { return eng::createNode<WorldObject>(); }

bool WorldObject::init() { return eng::Sprite::init(); }

void WorldObject::setPro(const std::string& frameName, int x, int y) {
    setFrame(frameName);
    setPosition(static_cast<float>(x), static_cast<float>(y));
}

void WorldObject::setName(std::string_view text) { name = capText(text, kNameCap); }
