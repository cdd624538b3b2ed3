#pragma once
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/sdl/SdlRenderer.h"

namespace platformtest {

// The colours a shipped frame's picture shows over a black ground: one per
// pixel of at least `minAlpha` that can be told from the ground (not nearly
// black), from the page of whichever sheet under assets/ lists the frame.
// Empty when no sheet has the frame with a page.
inline std::vector<eng::Rgb> frameColours(const std::string& frame, int minAlpha = 100) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(ZENDRA_SOURCE_DIR) / "assets";
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".plist") continue;
        pugi::xml_document doc;
        if (!doc.load_file(e.path().c_str())) continue;
        pugi::xml_node sheet = doc.child("sheet");
        pugi::xml_node f = sheet.find_child_by_attribute("frame", "name", frame.c_str());
        const std::string image = sheet.attribute("image").as_string();
        if (!f || image.empty()) continue;
        const eng::Image page = eng::loadPng((e.path().parent_path() / image).string());
        std::vector<eng::Rgb> out;
        const int x0 = f.attribute("x").as_int(), y0 = f.attribute("y").as_int();
        for (int y = y0; y < y0 + f.attribute("h").as_int(); ++y)
            for (int x = x0; x < x0 + f.attribute("w").as_int(); ++x) {
                const int a = page.alphaAt(x, y);
                if (a < minAlpha) continue;
                const eng::Rgb c = page.at(x, y);
                const eng::Rgb over{static_cast<uint8_t>(c.r * a / 255), static_cast<uint8_t>(c.g * a / 255),
                                    static_cast<uint8_t>(c.b * a / 255)};
                if (over.r + over.g + over.b > 24) out.push_back(over);
            }
        return out;
    }
    return {};
}

// True when a drawn pixel is (nearly) one of the frame's colours over black:
// the frame's picture, not the ground or another picture, is drawn there.
inline bool showsFrame(eng::Rgb drawn, const std::string& frame, int tolerance = 12) {
    for (const eng::Rgb& c : frameColours(frame))
        if (std::abs(c.r - drawn.r) + std::abs(c.g - drawn.g) + std::abs(c.b - drawn.b) <= tolerance) return true;
    return false;
}

}  // namespace platformtest
