/*
 * Creates skill entries as sprites and places them by a zero anchor; names and descriptions go
 * through `capText` with separate limits, 50 and 150.
 */
#include "frame/records/SkillObject.h"

#include "Constants/TextCap.h"

eng::Ptr<SkillObject> SkillObject::create() { return eng::createNode<SkillObject>(); }

bool SkillObject::init() { return eng::Sprite::init(); }

void SkillObject::setPro(const std::string& frameName, int x, int y) {
    setFrame(frameName);
    setAnchor({0, 0});
    setPosition(static_cast<float>(x), static_cast<float>(y));
}

void SkillObject::setName(std::string_view text) { name = capText(text, kNameCap); }
void SkillObject::setDes(std::string_view text) { des = capText(text, kDesCap); }
