#pragma once
#include <cstdint>
#include <string>

#include <pugixml.hpp>

// One XML data or save file held in memory, with what became of its loading.
// Shipped files are found by name through the engine's asset lookup; the
// files of the writable directory by their name, which begins with a
// backslash that is part of the name.
class SaveDocument {
public:
    enum class State {
        Missing,     // no such file: the document is empty
        Parsed,      // read and parsed
        Unreadable,  // the file exists but cannot be read or parsed: the document is empty
    };

    // Full path of a file of the writable directory.
    static std::string writablePath(const std::string& name);

    State loadWritable(const std::string& name);
    State loadShipped(const std::string& asset);
    State loadPath(const std::string& fullPath);

    // UTF-8, an XML declaration, one element per line indented by tabs; written
    // as a save of one file (SaveTransaction). False when nothing was written.
    bool saveWritable(const std::string& name) const;
    bool saveTo(const std::string& fullPath) const;

    // The first top-level element of that name (the root of the rows).
    pugi::xml_node root(const char* name) const { return doc.child(name); }
    bool parsed() const { return state == State::Parsed; }
    bool unreadable() const { return state == State::Unreadable; }

    // Update form: an attribute is set only when the row already has it.
    static void update(pugi::xml_node row, const char* key, int value);
    static void update(pugi::xml_node row, const char* key, uint32_t value);
    static void update(pugi::xml_node row, const char* key, bool value);
    static void update(pugi::xml_node row, const char* key, const std::string& value);

    pugi::xml_document doc;
    State state = State::Missing;
    std::string path;  // where it was loaded from; empty for a missing shipped file
};
