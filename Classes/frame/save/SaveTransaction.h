#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

// The file operations of a save, one call per step, so that a test can make
// any single step fail or stop. Paths are full paths; `dir` ends with '/'.
class SaveIo {
public:
    virtual ~SaveIo() = default;
    // Creates or truncates the file and writes every byte; false on any error
    // (a full disk, a read-only directory).
    virtual bool write(const std::string& path, const std::string& bytes);
    virtual bool sync(const std::string& path);
    virtual bool rename(const std::string& from, const std::string& to);
    virtual bool syncDir(const std::string& dir);
    virtual bool remove(const std::string& path);
    virtual bool exists(const std::string& path);
    // Nullopt for a missing or unreadable file.
    virtual std::optional<std::string> read(const std::string& path);
    // Names (not paths) of the regular files in the directory.
    virtual std::vector<std::string> list(const std::string& dir);

    // The real file system.
    static SaveIo& system();
};

// One save of several files of the writable directory, all or nothing.
//
// `stage` collects the new contents; `commit` writes each beside its file
// (name + kStagedSuffix) and syncs it, syncs the directory, then writes and
// syncs the journal, which lists the names: from that moment the set counts
// as saved. It then renames every staged file over its target, syncs the
// directory and removes the journal.
//
// `recover` runs once at start, before any save file is read: a journal that
// is whole finishes its set (renames whatever is still staged); without one,
// or with a torn one, every staged file is removed, so the old set stays. A
// process killed at any step therefore leaves either the whole old set or the
// whole new set after the next start. The names in a journal are outside
// input: one that is not a plain file name of the directory voids it.
class SaveTransaction {
public:
    static constexpr const char* kJournal = "\\zendrasave.journal";
    static constexpr const char* kStagedSuffix = ".saving";

    enum class Result {
        Saved,      // the whole new set is in place
        NotSaved,   // a step before the journal failed: the old set is in place, nothing staged is left
        Committed,  // the journal holds, a later step failed: the next start (or commit) finishes the set
    };

    explicit SaveTransaction(std::string dir, SaveIo& io = SaveIo::system());

    // The new contents of a file of the directory; a second stage of the same
    // name replaces the first.
    void stage(const std::string& name, std::string bytes);
    bool empty() const { return staged_.empty(); }
    // Writes the set and empties it. An empty set writes nothing (Saved).
    Result commit();

    static void recover(const std::string& dir, SaveIo& io = SaveIo::system());

private:
    std::string dir_;
    SaveIo& io_;
    std::map<std::string, std::string> staged_;
};
