/*
 * Creates quest sprites through the engine's node factory, gives them a frame and a place, and
 * passes their names through `capText` with `kNameCap`.
 */
#include "frame/records/QuestObject.h"

#include "Constants/TextCap.h"

eng::Ptr<QuestObject> QuestObject::create() { return eng::createNode<QuestObject>(); }

bool QuestObject::init() { return eng::Sprite::init(); }

void QuestObject::setPro(const std::string& frameName, int x, int y) {
    setFrame(frameName);
    setAnchor({0, 0});
    setPosition(static_cast<float>(x), static_cast<float>(y));
}

void QuestObject::setName(std::string_view text) { name = capText(text, kNameCap); }
