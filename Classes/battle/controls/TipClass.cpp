/*
 * Stacks short messages along the left side of a screen, the newest last. A line's height follows
 * from its index in `lines`; once the list is full, the oldest label is dropped and the rest are
 * placed anew before the next one is added.
 */
#include "battle/controls/TipClass.h"

#include <optional>

#include "engine/Node.h"

namespace {

std::optional<eng::Rgb> tipColour(int colour) {
    switch (colour) {
        case 1: return eng::Rgb{255, 235, 225};  // a pale red: tips stand on the bright ground too
        case 2: return eng::Rgb{0, 255, 0};
        case 3: return eng::Rgb{255, 150, 0};
        case 4: return eng::Rgb{255, 190, 255};
        case 5: return eng::Rgb{0, 150, 255};
        // An unlisted number leaves the label in the colour it was created with.
        default: return std::nullopt;
    }
}

}  // namespace

void TipClass::addTip(eng::Node* screen, const std::string& text, int colour, int y0) {
    if (!screen) return;
    if (lines.count() >= kMaxLines) {
        eng::Label* oldest = lines.front();
        oldest->stopAllActions();
        oldest->removeFromParent();
        lines.removeAt(0);
        for (int i = 0; i < lines.count(); ++i) {
            eng::Label* l = lines.atInt(i);
            // Heights count from this call's `y0`, so a different value moves the older lines too
            // when the list is full.
            l->setPosition(l->position().x, static_cast<float>(y0) - kLineStep * static_cast<float>(i));
        }
    }
    eng::Ptr<eng::Label> line = eng::Label::create(text);
    line->setScale(kScale);
    // Left edge at x = 15: the label is placed by its centre.
    line->setPosition(line->contentSize().w * kScale / 2 + kLeftEdge,
                      static_cast<float>(y0) - kLineStep * static_cast<float>(lines.count()));
    screen->addChild(line, kZ);
    if (auto rgb = tipColour(colour)) line->setColor(*rgb);
    lines.push(line.get());
}
