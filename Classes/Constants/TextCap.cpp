#include "Constants/TextCap.h"

std::string capText(std::string_view text, std::size_t capacity) {
    if (capacity == 0) return {};
    const std::size_t limit = capacity - 1;
    if (text.size() <= limit) return std::string(text);
    std::size_t cut = limit;
    // Step back over continuation bytes (10xxxxxx) to the start of the sequence
    // that would be split, and drop that whole sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut));
}
