/*
 * Declares a node that stores text and layout settings but no laid-out lines. The lines are
 * computed on request by the font that also measured the content size, so both agree.
 */
#pragma once
#include <string>

#include "engine/Font.h"
#include "engine/Node.h"

namespace eng {

enum class TextAlign { Left, Center, Right };

// A text label. Its content size is the measured, unscaled size of the text.
class Label : public Node {
public:
    static constexpr const char* kDefaultFont = "font_inapp_button.fnt";
    static Ptr<Label> create(const std::string& utf8, const std::string& font = kDefaultFont, float wrapWidth = 0,
                             TextAlign align = TextAlign::Center);
    bool init() override;

    void setText(const std::string& utf8);
    const std::string& text() const { return text_; }
    void setWrapWidth(float w);
    float wrapWidth() const { return wrap_; }
    // No new measuring: alignment does not enter into the measured size.
    void setAlign(TextAlign a) { align_ = a; }
    TextAlign align() const { return align_; }
    const std::string& fontName() const { return fontName_; }
    void setFontName(const std::string& name);
    // Looked up by name on each call instead of being stored, so a label does not hold on to a
    // font that clearCache has destroyed.
    Font& font() const { return Font::get(fontName_); }
    std::vector<Font::Line> lines() const { return font().layout(text_, wrap_); }

    std::string className() const override { return "Label"; }
    std::string detail() const override { return text_; }

private:
    void remeasure();
    std::string text_;
    std::string fontName_ = kDefaultFont;
    float wrap_ = 0;
    TextAlign align_ = TextAlign::Center;
};

}  // namespace eng
