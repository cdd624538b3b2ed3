/*
 * Creates and places a campaign level's sprite without touching its anchor; setName passes the
 * text through capText with a cap of 40.
 */
#include "frame/records/LevelObject.h"

#include "Constants/TextCap.h"

eng::Ptr<LevelObject> LevelObject::create() { return eng::createNode<LevelObject>(); }

bool LevelObject::init() { return eng::Sprite::init(); }

void LevelObject::setPro(const std::string& frameName, int x, int y) {
    setFrame(frameName);
    setPosition(static_cast<float>(x), static_cast<float>(y));
}

void LevelObject::setName(std::string_view text) { name = capText(text, kNameCap); }
