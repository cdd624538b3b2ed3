#include "Constants/XmlText.h"

#include <vector>

namespace {

// Length in bytes of the UTF-8 sequence at s[i], 0 when it is malformed (a
// stray continuation byte, a cut sequence, an overlong form, a surrogate or a
// code point past U+10FFFF); `cp` receives the code point.
size_t sequenceAt(std::string_view s, size_t i, char32_t& cp) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = b(i);
    size_t n;
    char32_t min;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        n = 2, min = 0x80, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3, min = 0x800, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4, min = 0x10000, cp = lead & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool printable(char32_t cp) { return !(cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0xFFFE || cp == 0xFFFF); }

}  // namespace

bool xmlPrintable(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const size_t n = sequenceAt(s, i, cp);
        if (n == 0 || !printable(cp)) return false;
        i += n;
    }
    return true;
}

std::string printableTail(std::string_view s, std::size_t count) {
    std::vector<std::string_view> kept;  // the printable characters, in order
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const size_t n = sequenceAt(s, i, cp);
        if (n == 0) {
            ++i;
            continue;
        }
        if (printable(cp)) kept.push_back(s.substr(i, n));
        i += n;
    }
    std::string out;
    for (size_t k = kept.size() > count ? kept.size() - count : 0; k < kept.size(); ++k) out += kept[k];
    return out;
}
