/*
 * Keeps a label's content size in step with its text, font and wrap width by measuring again in
 * each setter.
 */
#include "engine/Label.h"

namespace eng {

Ptr<Label> Label::create(const std::string& utf8, const std::string& font, float wrapWidth, TextAlign align) {
    Ptr<Label> l = createNode<Label>();
    // Set directly rather than through the setters, so that only setText at the end measures.
    l->fontName_ = font.empty() ? kDefaultFont : font;
    l->wrap_ = wrapWidth;
    l->align_ = align;
    l->setText(utf8);
    return l;
}

bool Label::init() {
    setAnchor({0.5f, 0.5f});
    return true;
}

void Label::setText(const std::string& utf8) {
    text_ = utf8;
    remeasure();
}

void Label::setWrapWidth(float w) {
    wrap_ = w;
    remeasure();
}

void Label::setFontName(const std::string& name) {
    fontName_ = name;
    remeasure();
}

void Label::remeasure() { setContentSize(font().measure(text_, wrap_)); }

}  // namespace eng
