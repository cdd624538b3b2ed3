/*
 * Creates a catalogue hero's sprite, anchored at 0, 0 by setPro. The two text setters pass through
 * capText with different caps, 45 for name and 70 for aname.
 */
#include "frame/records/HeroObjectOpen.h"

#include "Constants/TextCap.h"

eng::Ptr<HeroObjectOpen> HeroObjectOpen::create() { return eng::createNode<HeroObjectOpen>(); }

bool HeroObjectOpen::init() { return eng::Sprite::init(); }

void HeroObjectOpen::setPro(const std::string& frameName, int x, int y) {
    setFrame(frameName);
    setAnchor({0, 0});
    setPosition(static_cast<float>(x), static_cast<float>(y));
}

void HeroObjectOpen::setName(std::string_view text) { name = capText(text, kNameCap); }
void HeroObjectOpen::setAname(std::string_view text) { aname = capText(text, kAnameCap); }
