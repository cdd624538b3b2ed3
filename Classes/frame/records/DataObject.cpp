/*
 * Creates and places a save slot's sprite. Both text setters pass their input through capText,
 * each with its own cap from the header.
 */
#include "frame/records/DataObject.h"

#include "Constants/TextCap.h"

eng::Ptr<DataObject> DataObject::create() { return eng::createNode<DataObject>(); }

bool DataObject::init() { return eng::Sprite::init(); }

void DataObject::setPro(const std::string& frameName, int x, int y) {
    setFrame(frameName);
    setPosition(static_cast<float>(x), static_cast<float>(y));
}

void DataObject::setName(std::string_view text) { name = capText(text, kNameCap); }
void DataObject::setRole(std::string_view text) { role = capText(text, kRoleCap); }
