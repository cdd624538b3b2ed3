#pragma once
#include <string>

// One game per data directory: an exclusive `flock` on a file of the
// directory, held while the object lives. Take it before anything of the
// directory is read or written (the start's recovery would drop the staged
// files of a game saving there); a game that finds it taken must leave the
// directory untouched and end. A directory where the lock file can neither be
// made nor opened (a read-only one) gives Unavailable: the game may go on, its
// saves fail and say so.
class DataDirLock {
public:
    static constexpr const char* kFile = "zendra.lock";

    enum class State {
        Held,         // this game has the directory
        Taken,        // another game has it
        Unavailable,  // no lock file can be opened
    };

    explicit DataDirLock(const std::string& dir);  // `dir` ends with '/'
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    State state() const { return state_; }

    // What a second game says, in English and in Vietnamese, one line each.
    static std::string takenMessage(const std::string& dir);

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};
