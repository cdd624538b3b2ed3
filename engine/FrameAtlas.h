#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace eng {

struct Frame {
    std::string name;
    std::string sheet;  // sheet file the frame came from
    std::string image;  // page image path (asset-relative); empty: no page
    Rect rect;          // place on the page
    Size size;          // untrimmed size
};

// The one frame cache. Sheets are our own XML at the ".plist" paths:
//   <sheet image="page.png"> <frame name="a.png" x="0" y="0" w="10" h="10"/> </sheet>
// The image attribute is optional; frames of a sheet without a page are drawn
// as placeholders.
class FrameAtlas {
public:
    bool addSheet(const std::string& path);   // false when unreadable (logged)
    bool addSheetFromMemory(const std::string& path, const std::string& xml);
    void removeSheet(const std::string& path);
    void removeAll();
    bool hasSheet(const std::string& path) const;
    const Frame* find(const std::string& name) const;
    size_t size() const { return frames_.size(); }
    std::vector<std::string> sheets() const;

private:
    std::map<std::string, Frame> frames_;
    std::map<std::string, std::vector<std::string>> sheets_;
};

}  // namespace eng
