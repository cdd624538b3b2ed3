/*
 * Shared helpers for the panels: placing a framed panel by its (0, 0) anchor, making a tagged
 * sprite the caller must add, and fetching text through the delegate.
 */
#include "heroes/panels/HeroPanel.h"

#include "frame/control/ActionDelegate.h"

void HeroPanel::setPro(const std::string& frame, int x, int y) {
    setFrame(frame);
    setPosition(static_cast<float>(x), static_cast<float>(y));
    setAnchor({0, 0});
}

eng::Ptr<eng::Sprite> HeroPanel::getSprite(int tag, const std::string& frame, float x, float y) {
    eng::Ptr<eng::Sprite> s = eng::Sprite::fromFrame(frame);
    s->setTag(tag);
    s->setPosition(x, y);
    return s;
}

std::string HeroPanel::text(int id) const { return delegate ? delegate->getText(id) : std::string(); }
