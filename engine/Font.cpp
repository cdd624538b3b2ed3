/*
 * Turns a font name into a cached face, and UTF-8 text into measured, wrapped lines. Font::get
 * reads the descriptor, looks up the TrueType file and calls load, which sets fallback metrics
 * before it tries FreeType, so a font without a face can still lay out text. measure goes through
 * layout, layout through advance, and advance through glyph, which renders a character on first
 * use and keeps it. Fonts stay in one cache until clearCache, which ends every reference that get
 * or glyph has returned. No lock guards the caches, so calls must not overlap between threads.
 */
#include "engine/Font.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <pugixml.hpp>

#include "engine/Stage.h"

namespace eng {
namespace {
// Shared by all faces and started on the first call; null when FreeType fails to start, which load
// treats like a missing font file.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

std::map<std::string, std::unique_ptr<Font>>& cache() {
    static std::map<std::string, std::unique_ptr<Font>> c;
    return c;
}

const char* const kSystemFontDirs[] = {
    "/usr/share/fonts/truetype/dejavu/",
    "/usr/share/fonts/TTF/",
    "/usr/share/fonts/truetype/",
    "/usr/local/share/fonts/",
};

// Assets win over the system folders, and an earlier folder wins over a later one. The empty
// result makes load give up before it touches FreeType.
std::string findTtf(const std::string& file) {
    if (file.empty()) return {};
    Files& f = Stage::get().files();
    std::string p = f.fullPath(file);
    if (!p.empty()) return p;
    for (const char* dir : kSystemFontDirs) {
        std::string q = std::string(dir) + file;
        if (f.exists(q)) return q;
    }
    return {};
}
}  // namespace

// The lead byte gives the top bits and the count of continuation bytes, each of which adds six
// bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9. Malformed input yields U+FFFD
// instead of an error.
std::u32string utf8ToUtf32(const std::string& s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int extra;
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else { ++i; out.push_back(0xFFFD); continue; }
        // The last byte needed is at i + extra. A sequence cut off by the end of the string
        // becomes one U+FFFD, and decoding stops there.
        if (extra > 0 && i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: C3
        // 41 gives U+FFFD and then 'A'.
        if (!ok) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Six bits go into each continuation byte and the rest into the lead byte: U+20AC becomes E2 82
// AC.
std::string utf32ToUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) { out += static_cast<char>(0xC0 | (c >> 6)); out += static_cast<char>(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The result is cached under the descriptor name even when the descriptor or the face is missing,
// so the search and its log lines are not repeated for each label.
Font& Font::get(const std::string& name) {
    auto& c = cache();
    auto it = c.find(name);
    if (it != c.end()) return *it->second;
    std::unique_ptr<Font> f(new Font());
    std::string ttf = "DejaVuSans.ttf";
    int size = 20;
    float line = 24;
    Files& files = Stage::get().files();
    std::string desc = files.fullPath(name);
    if (auto text = desc.empty() ? std::nullopt : files.readText(desc)) {
        pugi::xml_document doc;
        if (doc.load_buffer(text->data(), text->size())) {
            pugi::xml_node n = doc.child("font");
            if (n.attribute("ttf")) ttf = n.attribute("ttf").as_string();
            size = n.attribute("size").as_int(size);
            line = n.attribute("lineHeight").as_float(0);  // 0: from the size the face gets
        }
    } else {
        logf("font: no descriptor %s, using %s", name.c_str(), ttf.c_str());
    }
    if (!f->load(findTtf(ttf), size, line)) logf("font: no face for %s; fixed advances", name.c_str());
    Font& ref = *f;
    // The map owns the font through a pointer, so the returned reference stays valid while other
    // fonts are added.
    c[name] = std::move(f);
    return ref;
}

void Font::clearCache() { cache().clear(); }

Font::~Font() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

bool Font::load(const std::string& path, int pixelSize, float lineHeight) {
    // No glyph is taller than the screen: a larger size (a damaged
    // descriptor) would only make huge bitmaps.
    constexpr int kMaxPixelSize = 480;
    // A size of 0 or less becomes 20, and 1000 becomes 480. Without a usable line height, size 20
    // gets 20 * 1.2 = 24. These are set ahead of the early returns because layout needs them
    // without a face too.
    pixelSize_ = pixelSize > 0 ? std::min(pixelSize, kMaxPixelSize) : 20;
    lineHeight_ = lineHeight > 0 && std::isfinite(lineHeight) ? lineHeight : static_cast<float>(pixelSize_) * 1.2f;
    ascent_ = static_cast<float>(pixelSize_) * 0.9f;
    if (path.empty() || !library()) return false;
    FT_Face face = nullptr;
    if (FT_New_Face(library(), path.c_str(), 0, &face) != 0) return false;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize_));
    face_ = face;
    // FreeType gives scaled metrics in 1/64 pixel: 1184 means 18.5. The real ascender replaces the
    // estimate of 0.9 times the size.
    ascent_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    return true;
}

// Returned references survive later insertions, since std::map does not move its elements. A
// character that fails to load is stored as an empty glyph with no advance, so it is not tried
// again.
const Font::Glyph& Font::glyph(char32_t c) const {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (face_) {
        FT_Face face = static_cast<FT_Face>(face_);
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) == 0) {
            FT_GlyphSlot s = face->glyph;
            g.width = static_cast<int>(s->bitmap.width);
            g.height = static_cast<int>(s->bitmap.rows);
            g.left = s->bitmap_left;
            g.top = s->bitmap_top;
            g.advance = static_cast<float>(s->advance.x) / 64.0f;
            // The face's slot is overwritten by the next load, so the coverage is copied out. Rows
            // are pitch bytes apart in the source, which can differ from the width, but are packed
            // in alpha.
            g.alpha.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x)
                    g.alpha[static_cast<size_t>(y * g.width + x)] = s->bitmap.buffer[y * s->bitmap.pitch + x];
        }
    } else {
        // At size 20 a space advances 6 and any other character 12.
        g.advance = c == U' ' ? static_cast<float>(pixelSize_) * 0.3f : static_cast<float>(pixelSize_) * 0.6f;
    }
    return glyphs_.emplace(c, std::move(g)).first->second;
}

float Font::advance(char32_t c) const { return glyph(c).advance; }

// Wrapping is greedy. With advances of 12 per letter and 6 per space, "aaa bb cc" at wrap 70 gives
// "aaa bb" (66) and "cc" (24), as adding "cc" would reach 96.
std::vector<Font::Line> Font::layout(const std::string& utf8, float wrap) const {
    std::vector<Line> lines;
    std::u32string text = utf8ToUtf32(utf8);
    auto width = [&](const std::u32string& s) {
        float w = 0;
        for (char32_t c : s) w += advance(c);
        return w;
    };
    auto push = [&](std::u32string s) {
        // Trailing spaces do not count towards the width.
        while (!s.empty() && s.back() == U' ') s.pop_back();
        lines.push_back({s, width(s)});
    };
    size_t start = 0;
    // The bound includes text.size() so that a text ending in '\n' gets a last, empty line; an
    // empty text gives one empty line.
    while (start <= text.size()) {
        size_t nl = text.find(U'\n', start);
        std::u32string para = text.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        if (wrap <= 0) {
            push(para);
        } else {
            std::u32string cur;
            float curW = 0;
            size_t i = 0;
            while (i < para.size()) {
                // next word with its following spaces
                size_t j = i;
                while (j < para.size() && para[j] != U' ') ++j;
                std::u32string word = para.substr(i, j - i);
                size_t k = j;
                while (k < para.size() && para[k] == U' ') ++k;
                std::u32string spaces = para.substr(j, k - j);
                float ww = width(word);
                // The pending spaces count in curW here, but push removes them and measures the
                // line again.
                if (!cur.empty() && curW + ww > wrap) {
                    push(cur);
                    cur.clear();
                    curW = 0;
                }
                if (cur.empty() && ww > wrap) {
                    // A word wider than the line is cut inside.
                    for (char32_t c : word) {
                        float cw = advance(c);
                        // The test for an empty line lets a character wider than the wrap width
                        // stand alone instead of pushing empty lines. What is left of the word
                        // stays in cur, and the next word may join it.
                        if (!cur.empty() && curW + cw > wrap) {
                            push(cur);
                            cur.clear();
                            curW = 0;
                        }
                        cur += c;
                        curW += cw;
                    }
                } else {
                    cur += word;
                    curW += ww;
                }
                cur += spaces;
                curW += width(spaces);
                i = k;
            }
            // Also runs for an empty paragraph, so blank lines in the text keep their height.
            push(cur);
        }
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return lines;
}

Size Font::measure(const std::string& utf8, float wrap) const {
    // Without this, empty text would be one line high, because layout returns an empty line for
    // it.
    if (utf8.empty()) return {0, 0};
    auto lines = layout(utf8, wrap);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    // The width is rounded up to a whole unit so that the box is not narrower than its widest
    // line.
    return {std::ceil(w), lineHeight_ * static_cast<float>(lines.size())};
}

}  // namespace eng
