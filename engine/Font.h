#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace eng {

// A TrueType face at one pixel size, used both to measure labels (headless)
// and to rasterise their glyphs (window), so the layout is the same in both.
// A font name such as "font_inapp_button.fnt" is a small descriptor asset:
//   <font ttf="DejaVuSans.ttf" size="20" lineHeight="24"/>
// whose TrueType file is looked up among the assets, then in the system font folders.
class Font {
public:
    struct Glyph {
        int width = 0, height = 0;  // bitmap size
        int left = 0, top = 0;      // bitmap offset from the pen (top: above the baseline)
        float advance = 0;
        std::vector<uint8_t> alpha; // width * height coverage, row by row from the top
    };
    struct Line {
        std::u32string text;
        float width = 0;
    };

    // The font of that descriptor name; never null (falls back to a default face;
    // without any face every glyph has a fixed advance).
    static Font& get(const std::string& name);
    static void clearCache();

    float lineHeight() const { return lineHeight_; }
    float ascent() const { return ascent_; }
    int pixelSize() const { return pixelSize_; }
    bool hasFace() const { return face_ != nullptr; }
    float advance(char32_t c) const;
    const Glyph& glyph(char32_t c) const;
    // Lines of the text: split at '\n' and, with a wrap width above 0, at
    // spaces (or inside a word that is wider than the line).
    std::vector<Line> layout(const std::string& utf8, float wrapWidth) const;
    Size measure(const std::string& utf8, float wrapWidth = 0) const;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    Font() = default;
    bool load(const std::string& ttfPath, int pixelSize, float lineHeight);
    void* face_ = nullptr;  // FT_Face
    int pixelSize_ = 20;
    float lineHeight_ = 24, ascent_ = 18;
    mutable std::map<char32_t, Glyph> glyphs_;
};

std::u32string utf8ToUtf32(const std::string& s);
std::string utf32ToUtf8(const std::u32string& s);

}  // namespace eng
