#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

// The file operations of a save, one call per step, so that a test can make
// any single step fail or stop. Paths are full paths; `dir` ends with '/'.
// Nothing here follows a symbolic link or waits on a pipe: a path that is not
// a regular file is refused by every call that opens it.
class SaveIo {
public:
    enum class Kind {
        Missing,  // no entry of that name
        File,     // a regular file
        Other,    // a link, a directory, a pipe, a device: never read, written or renamed into place
    };

    virtual ~SaveIo() = default;
    // Creates or truncates the file and writes every byte; false on any error
    // (a full disk, a read-only directory, an entry that is not a regular file).
    virtual bool write(const std::string& path, const std::string& bytes);
    virtual bool sync(const std::string& path);
    virtual bool rename(const std::string& from, const std::string& to);
    virtual bool syncDir(const std::string& dir);
    // Removes the entry (a link itself, never what it names); true when it is
    // gone afterwards, an absent one included whatever `unlink` answered (a
    // read-only directory answers EROFS for a name it does not hold).
    bool remove(const std::string& path);
    // The system's unlink; errno as the system answers.
    virtual bool unlink(const std::string& path);
    // The entry itself, a link is not followed.
    virtual Kind kind(const std::string& path);
    // Nullopt for a missing or unreadable file, or one that is not a regular file.
    virtual std::optional<std::string> read(const std::string& path);
    // Names (not paths) of every entry of the directory but its subdirectories.
    virtual std::vector<std::string> list(const std::string& dir);

    // The real file system.
    static SaveIo& system();
};

// One save of several files of the writable directory, all or nothing.
//
// `stage` collects the new contents; `commit` writes each beside its file
// (name + kStagedSuffix) and syncs it, syncs the directory, then writes and
// syncs the journal, which lists the names, and syncs the directory: from that
// moment the set counts as saved. It then renames every staged file over its
// target, syncs the directory and removes the journal.
//
// `recover` runs once at start, before any save file is read: a journal that
// is whole finishes its set (renames whatever is still staged); without one,
// or with a torn one, every staged file is removed, so the old set stays. A
// process killed at any step therefore leaves either the whole old set or the
// whole new set after the next start. The names in a journal are outside
// input: one that is not a plain file name of the directory voids it. A set
// that cannot be finished (a target that cannot be replaced, a staged entry or
// a journal that is not a regular file) is left exactly as it is, and its
// files are named in the answer, so that nobody reads the mixed set.
class SaveTransaction {
public:
    static constexpr const char* kJournal = "\\zendrasave.journal";
    static constexpr const char* kStagedSuffix = ".saving";

    enum class Result {
        Saved,      // the whole new set is in place
        NotSaved,   // the journal never held: the old set stays (the next start drops what is staged)
        Committed,  // the journal was written and synced, a later step failed: the next start finishes the set
    };

    // What a recovery found and did.
    struct Recovery {
        enum class State {
            Clean,       // nothing was left of an earlier save
            Finished,    // a committed set was put in place (its journal kept when the directory cannot be synced)
            Dropped,     // an uncommitted set was dropped: the old files stay
            Unfinished,  // a set could not be finished: its files are as the failure left them
        };
        State state = State::Clean;
        std::vector<std::string> names;  // an unfinished set's files; empty when the journal cannot be read
        std::string blocker;             // the entry that stopped it: a name of the directory

        bool unfinished() const { return state == State::Unfinished; }
    };

    explicit SaveTransaction(std::string dir, SaveIo& io = SaveIo::system());

    // The new contents of a file of the directory; a second stage of the same
    // name replaces the first.
    void stage(const std::string& name, std::string bytes);
    bool empty() const { return staged_.empty(); }
    // Writes the set and empties it. An empty set writes nothing (Saved).
    Result commit();
    // The entry in the way of the last commit, when one was: a staged name or
    // a journal that is not a regular file, a target that cannot be replaced.
    const std::string& failedName() const { return failedName_; }

    static Recovery recover(const std::string& dir, SaveIo& io = SaveIo::system());

private:
    Result giveUp(const std::map<std::string, std::string>& set, const std::string& step, const std::string& name,
                  bool journalWritten);

    std::string dir_;
    SaveIo& io_;
    std::map<std::string, std::string> staged_;
    std::string failedName_;
};
