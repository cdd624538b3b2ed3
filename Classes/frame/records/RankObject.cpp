/*
 * Creates ranking entries as sprites, sets their frame, zero anchor and position in one call, and
 * passes their names through `capText` with `kNameCap`.
 */
#include "frame/records/RankObject.h"

#include "Constants/TextCap.h"

eng::Ptr<RankObject> RankObject::create() { return eng::createNode<RankObject>(); }

bool RankObject::init() { return eng::Sprite::init(); }

void RankObject::setPro(const std::string& frameName, int x, int y) {
    setFrame(frameName);
    setAnchor({0, 0});
    setPosition(static_cast<float>(x), static_cast<float>(y));
}

void RankObject::setName(std::string_view text) { name = capText(text, kNameCap); }
