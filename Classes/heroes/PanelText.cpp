/*
 * Creates labels and aligns them by their scaled width, and formats the short number texts.
 */
#include "heroes/PanelText.h"

namespace paneltext {

eng::Label* add(eng::Node* parent, const std::string& text, float scale, eng::Rgb colour, int z, int tag) {
    eng::Ptr<eng::Label> label = eng::Label::create(text);
    label->setScale(scale);
    label->setColor(colour);
    parent->addChild(label, z, tag);
    return label.get();
}

// A label 100 wide at scale 0.8 takes up 80, so with left at 20 its centre goes to 60.
void placeLeft(eng::Label* label, float left, float y) {
    label->setPosition(label->contentSize().w * label->scaleX() / 2 + left, y);
}

void placeRight(eng::Label* label, float right, float y) {
    label->setPosition(right - label->contentSize().w * label->scaleX() / 2, y);
}

std::string captioned(const std::string& caption, int n) { return caption + ": " + std::to_string(n); }

std::string plus(int n) { return "+" + std::to_string(n); }

}  // namespace paneltext
