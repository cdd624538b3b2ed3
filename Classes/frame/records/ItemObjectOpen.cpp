/*
 * Creates a catalogue item's sprite, anchored at 0, 0 by setPro; setName passes the text through
 * capText before storing it.
 */
#include "frame/records/ItemObjectOpen.h"

#include "Constants/TextCap.h"

eng::Ptr<ItemObjectOpen> ItemObjectOpen::create() { return eng::createNode<ItemObjectOpen>(); }

bool ItemObjectOpen::init() { return eng::Sprite::init(); }

void ItemObjectOpen::setPro(const std::string& frameName, int x, int y) {
    setFrame(frameName);
    setAnchor({0, 0});
    setPosition(static_cast<float>(x), static_cast<float>(y));
}

void ItemObjectOpen::setName(std::string_view text) { name = capText(text, kNameCap); }
