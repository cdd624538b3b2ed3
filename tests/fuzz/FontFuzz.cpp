// A font descriptor replaced by the input: the font is made from it, and a
// Vietnamese and an English line are measured, wrapped and drawn into glyphs.
#include "engine/Font.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Sandbox& box = fuzz::Sandbox::get();
    box.reset();
    box.writeShipped("fuzz.fnt", std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::bootStage(fuzz::kNow);
    eng::Font::clearCache();
    eng::Font& font = eng::Font::get("fuzz.fnt");
    for (const char* line : {"Chiến binh cấp 5", "Level 12 hero\nnext line"}) {
        (void)font.measure(line, 0);
        (void)font.measure(line, 120);
        for (char32_t c : eng::utf8ToUtf32(line)) (void)font.glyph(c);
    }
    eng::Font::clearCache();
    return 0;
}
