/*
 * Keeps the frames of all loaded sheets in one table by frame name, with a list of names per sheet
 * so that a sheet can be taken out again. addSheet reads the file and passes its text to
 * addSheetFromMemory, which fills both tables; removeSheet uses the list to undo that.
 */
#include "engine/FrameAtlas.h"

#include <pugixml.hpp>

#include "engine/Stage.h"

namespace eng {

bool FrameAtlas::addSheet(const std::string& path) {
    // A sheet already present is not read again, so repeated calls are cheap and changes to the
    // file go unnoticed until the sheet is removed.
    if (hasSheet(path)) return true;
    Files& f = Stage::get().files();
    std::string full = f.fullPath(path);
    auto text = full.empty() ? std::nullopt : f.readText(full);
    if (!text) {
        logf("frames: sheet %s not found", path.c_str());
        return false;
    }
    return addSheetFromMemory(path, *text);
}

// Both failure checks come before the tables are touched, so a bad sheet leaves the atlas as it
// was.
bool FrameAtlas::addSheetFromMemory(const std::string& path, const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) {
        logf("frames: sheet %s is not readable", path.c_str());
        return false;
    }
    pugi::xml_node sheet = doc.child("sheet");
    if (!sheet) {
        logf("frames: sheet %s has no <sheet> root", path.c_str());
        return false;
    }
    std::string image = sheet.attribute("image").as_string();
    if (!image.empty()) {
        // The page lies next to the sheet file.
        auto slash = path.find_last_of('/');
        // "ui/shop.plist" with image "page.png" gives "ui/page.png".
        if (slash != std::string::npos) image = path.substr(0, slash + 1) + image;
    }
    std::vector<std::string> names;
    for (pugi::xml_node fr : sheet.children("frame")) {
        Frame f;
        f.name = fr.attribute("name").as_string();
        if (f.name.empty()) continue;
        f.sheet = path;
        f.image = image;
        f.rect = {fr.attribute("x").as_float(), fr.attribute("y").as_float(), fr.attribute("w").as_float(),
                  fr.attribute("h").as_float()};
        f.size = {f.rect.w, f.rect.h};
        // Names are shared by all sheets: a later frame of the same name replaces the earlier one
        // and records its own sheet.
        frames_[f.name] = f;
        names.push_back(f.name);
    }
    sheets_[path] = std::move(names);
    return true;
}

void FrameAtlas::removeSheet(const std::string& path) {
    auto it = sheets_.find(path);
    if (it == sheets_.end()) return;
    for (auto& n : it->second) {
        auto f = frames_.find(n);
        // A frame whose name another sheet has since taken over belongs to that sheet and must
        // stay.
        if (f != frames_.end() && f->second.sheet == path) frames_.erase(f);
    }
    sheets_.erase(it);
}

void FrameAtlas::removeAll() {
    frames_.clear();
    sheets_.clear();
}

bool FrameAtlas::hasSheet(const std::string& path) const { return sheets_.count(path) > 0; }

// The pointer refers into the table: it holds until the frame is removed, and a reload under the
// same name changes what it shows.
const Frame* FrameAtlas::find(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
}

std::vector<std::string> FrameAtlas::sheets() const {
    std::vector<std::string> out;
    for (auto& [k, v] : sheets_) out.push_back(k);
    return out;
}

}  // namespace eng
