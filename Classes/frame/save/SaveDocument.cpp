/*
 * Loads one XML file into a pugixml tree and writes the tree back. Loading by name resolves a full
 * path and ends in loadPath, except that an asset the engine cannot find stops earlier as Missing.
 * A load first empties the tree, so a failed one leaves no rows of the previous file behind.
 * Saving turns the tree into text and hands it to a SaveTransaction that holds this one file.
 */
#include "frame/save/SaveDocument.h"

#include <sstream>

#include "engine/Stage.h"
#include "frame/save/SaveTransaction.h"

std::string SaveDocument::writablePath(const std::string& name) { return eng::files().writableDir() + name; }

SaveDocument::State SaveDocument::loadWritable(const std::string& name) { return loadPath(writablePath(name)); }

SaveDocument::State SaveDocument::loadShipped(const std::string& asset) {
    std::string full = eng::files().fullPath(asset);
    // An empty full path means the lookup found nothing. The tree and the path are cleared here
    // because loadPath, which otherwise does it, is not reached.
    if (full.empty()) {
        doc.reset();
        path.clear();
        state = State::Missing;
        return state;
    }
    return loadPath(full);
}

SaveDocument::State SaveDocument::loadPath(const std::string& fullPath) {
    doc.reset();
    path = fullPath;
    // A link or a pipe in the writable directory is never followed: it is
    // neither a save file nor missing.
    if (fullPath.compare(0, eng::files().writableDir().size(), eng::files().writableDir()) == 0 &&
        !eng::files().writableDir().empty() && SaveIo::system().kind(fullPath) == SaveIo::Kind::Other) {
        eng::logf("cannot read %s: it is not a regular file", fullPath.c_str());
        state = State::Unreadable;
        return state;
    }
    if (!eng::files().exists(fullPath)) {
        state = State::Missing;
        return state;
    }
    auto bytes = eng::files().read(fullPath);
    // Not Missing, although nothing was read: SaveFiles::openForUpdate answers Missing with a
    // template, which would then replace a file that is still there.
    if (!bytes) {
        eng::logf("cannot read %s", fullPath.c_str());
        state = State::Unreadable;
        return state;
    }
    pugi::xml_parse_result result =
        doc.load_buffer(bytes->data(), bytes->size(), pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        // A half-parsed tree is not trusted: the file is left for the player
        // to recover, and nothing is read from it.
        eng::logf("cannot parse %s: %s at offset %ld", fullPath.c_str(), result.description(),
                  static_cast<long>(result.offset));
        doc.reset();
        state = State::Unreadable;
        return state;
    }
    state = State::Parsed;
    return state;
}

bool SaveDocument::saveWritable(const std::string& name) const { return saveTo(writablePath(name)); }

bool SaveDocument::saveTo(const std::string& fullPath) const {
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    const size_t slash = fullPath.rfind('/');
    // The last slash stays with the directory: "/data/a.xml" splits into "/data/" and "a.xml", and
    // a bare name goes to "./".
    SaveTransaction one(slash == std::string::npos ? "./" : fullPath.substr(0, slash + 1));
    one.stage(slash == std::string::npos ? fullPath : fullPath.substr(slash + 1), out.str());
    if (one.commit() == SaveTransaction::Result::NotSaved) {
        eng::logf("cannot write %s", fullPath.c_str());
        return false;
    }
    return true;
}

// An absent attribute comes back as an empty handle that tests false, so the row stays as it is
// and the caller is not told.
void SaveDocument::update(pugi::xml_node row, const char* key, int value) {
    if (pugi::xml_attribute a = row.attribute(key)) a.set_value(value);
}

void SaveDocument::update(pugi::xml_node row, const char* key, uint32_t value) {
    if (pugi::xml_attribute a = row.attribute(key)) a.set_value(static_cast<unsigned int>(value));
}

void SaveDocument::update(pugi::xml_node row, const char* key, bool value) {
    if (pugi::xml_attribute a = row.attribute(key)) a.set_value(value);
}

void SaveDocument::update(pugi::xml_node row, const char* key, const std::string& value) {
    if (pugi::xml_attribute a = row.attribute(key)) a.set_value(value.c_str());
}
