#include "frame/save/SaveTransaction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <utility>

#include "engine/Services.h"

namespace {

constexpr const char* kJournalHead = "zendra save set 1";
constexpr const char* kJournalEnd = "end";

bool syncFd(int fd) {
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A name the journal may hold: one file of the directory, nothing above or below it.
bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The names of a whole journal; nullopt for a torn or foreign one.
std::optional<std::vector<std::string>> parseJournal(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kJournalHead) return std::nullopt;
    std::vector<std::string> names;
    while (std::getline(in, line)) {
        if (line == kJournalEnd) return names;
        if (!plainName(line)) return std::nullopt;
        names.push_back(line);
    }
    return std::nullopt;
}

}  // namespace

// ---- the real file system ------------------------------------------------------

namespace {

// Opened without following a link and without waiting on a pipe, and only
// when it is a regular file; -1 otherwise.
int openRegular(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// True when the entry is gone, an absent one whatever `unlink` answers.
bool unlinkGone(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    const int error = errno;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return true;
    errno = error;
    return false;
}

}  // namespace

bool SaveIo::write(const std::string& path, const std::string& bytes) {
    // Always a new file: whatever stood under the name (a link, a file linked
    // from elsewhere) is unlinked, never written through.
    if (!unlinkGone(path)) return false;
    const int fd = openRegular(path, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0) return false;
    const char* at = bytes.data();
    size_t left = bytes.size();
    bool ok = true;
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) {
            at += n;
            left -= static_cast<size_t>(n);
        }
    }
    return ::close(fd) == 0 && ok;
}

bool SaveIo::sync(const std::string& path) { return syncFd(openRegular(path, O_RDONLY)); }

bool SaveIo::rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool SaveIo::syncDir(const std::string& dir) {
    return syncFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

bool SaveIo::unlink(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool SaveIo::remove(const std::string& path) {
    if (unlink(path)) return true;
    const int error = errno;
    if (kind(path) == Kind::Missing) return true;
    errno = error;
    return false;
}

SaveIo::Kind SaveIo::kind(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? Kind::Missing : Kind::Other;
    return S_ISREG(st.st_mode) ? Kind::File : Kind::Other;
}

std::optional<std::string> SaveIo::read(const std::string& path) {
    const int fd = openRegular(path, O_RDONLY);
    if (fd < 0) return std::nullopt;
    std::string text;
    char block[16384];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(block, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

std::vector<std::string> SaveIo::list(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::error_code kindEc;
        if (!entry.is_directory(kindEc) || entry.is_symlink(kindEc))
            names.push_back(entry.path().filename().string());
    }
    return names;
}

SaveIo& SaveIo::system() {
    static SaveIo io;
    return io;
}

// ---- the transaction ---------------------------------------------------------------

namespace {

// What an earlier save may have left beside its files: staged files, and the
// temporary files the game's single-file writes once used.
bool leftover(const std::string& name) {
    return endsWith(name, SaveTransaction::kStagedSuffix) ||
           (!name.empty() && name.front() == '\\' && endsWith(name, ".xml.tmp"));
}

// Removes the leftovers of the directory; true when there were any.
bool dropLeftovers(const std::string& dir, SaveIo& io) {
    bool any = false;
    for (const std::string& name : io.list(dir)) {
        if (!leftover(name)) continue;
        any = true;
        if (!io.remove(dir + name))
            eng::logf("save: cannot remove the leftover %s%s (%s)", dir.c_str(), name.c_str(), std::strerror(errno));
    }
    return any;
}

}  // namespace

SaveTransaction::SaveTransaction(std::string dir, SaveIo& io) : dir_(std::move(dir)), io_(io) {
    if (!dir_.empty() && dir_.back() != '/') dir_ += '/';
}

void SaveTransaction::stage(const std::string& name, std::string bytes) { staged_[name] = std::move(bytes); }

SaveTransaction::Result SaveTransaction::giveUp(const std::map<std::string, std::string>& set,
                                                const std::string& step, const std::string& name,
                                                bool journalWritten) {
    eng::logf("save failed: cannot %s %s%s (%s); the previous save is kept", step.c_str(), dir_.c_str(),
              name.c_str(), std::strerror(errno));
    // An entry that is not a regular file stands in the way of every later
    // save too: it is named to the player. A full or read-only disk is not.
    if (!name.empty() && io_.kind(dir_ + name) == SaveIo::Kind::Other) failedName_ = name;
    // The journal goes first: staged files without it are only leftovers. A
    // journal that stays may be whole, and then its staged files stay with it,
    // so that a later start finishes all of the set rather than a part.
    if (journalWritten && !io_.remove(dir_ + kJournal)) {
        eng::logf("save failed: cannot remove %s%s (%s)", dir_.c_str(), kJournal, std::strerror(errno));
        return Result::NotSaved;
    }
    for (const auto& [n, bytes] : set) io_.remove(dir_ + n + kStagedSuffix);
    io_.syncDir(dir_);
    return Result::NotSaved;
}

SaveTransaction::Result SaveTransaction::commit() {
    std::map<std::string, std::string> set;
    set.swap(staged_);
    failedName_.clear();
    if (set.empty()) return Result::Saved;
    // A set an earlier run (or commit) left committed goes in first, so that
    // this one never mixes with it.
    if (io_.kind(dir_ + kJournal) != SaveIo::Kind::Missing) {
        const Recovery earlier = recover(dir_, io_);
        if (io_.kind(dir_ + kJournal) != SaveIo::Kind::Missing) {
            failedName_ = earlier.blocker.empty() ? kJournal : earlier.blocker;
            eng::logf("save failed: the previous save in %s cannot be finished (%s stands in its way)", dir_.c_str(),
                      failedName_.c_str());
            return Result::NotSaved;
        }
    }

    for (const auto& [name, bytes] : set) {
        const std::string staged = dir_ + name + kStagedSuffix;
        if (!io_.write(staged, bytes)) return giveUp(set, "write", name + kStagedSuffix, false);
        if (!io_.sync(staged)) return giveUp(set, "sync", name + kStagedSuffix, false);
    }
    if (!io_.syncDir(dir_)) return giveUp(set, "sync the directory", "", false);

    std::string journal = std::string(kJournalHead) + "\n";
    for (const auto& [name, bytes] : set) journal += name + "\n";
    journal += std::string(kJournalEnd) + "\n";
    // A journal whose write or sync failed may still stand, whole or torn.
    if (!io_.write(dir_ + kJournal, journal)) return giveUp(set, "write", kJournal, true);
    if (!io_.sync(dir_ + kJournal)) return giveUp(set, "sync", kJournal, true);
    if (!io_.syncDir(dir_)) return giveUp(set, "sync the directory after", kJournal, true);

    // Committed: from here a failure is finished by the next recovery.
    for (const auto& [name, bytes] : set) {
        if (!io_.rename(dir_ + name + kStagedSuffix, dir_ + name)) {
            failedName_ = name;
            eng::logf("save: cannot replace %s%s (%s); the next start finishes the save", dir_.c_str(), name.c_str(),
                      std::strerror(errno));
            return Result::Committed;
        }
    }
    if (!io_.syncDir(dir_) || !io_.remove(dir_ + kJournal)) {
        eng::logf("save: cannot close the journal in %s (%s); the next start finishes the save", dir_.c_str(),
                  std::strerror(errno));
        return Result::Committed;
    }
    io_.syncDir(dir_);  // a lost removal only makes the next start redo a finished set
    return Result::Saved;
}

SaveTransaction::Recovery SaveTransaction::recover(const std::string& rawDir, SaveIo& io) {
    Recovery r;
    std::string dir = rawDir;
    if (dir.empty()) return r;
    if (dir.back() != '/') dir += '/';
    const std::string journalPath = dir + kJournal;
    auto unfinished = [&](const std::string& blocker, const char* why) {
        r.state = Recovery::State::Unfinished;
        r.blocker = blocker;
        eng::logf("save: cannot finish the last save in %s: %s %s; its files are kept as they are", dir.c_str(),
                  blocker.c_str(), why);
        return r;
    };

    switch (io.kind(journalPath)) {
    case SaveIo::Kind::Missing:
        if (dropLeftovers(dir, io)) {
            r.state = Recovery::State::Dropped;
            eng::logf("save: dropped an unfinished save (it was never committed)");
            io.syncDir(dir);
        }
        return r;
    case SaveIo::Kind::Other:
        return unfinished(kJournal, "is not a regular file");
    case SaveIo::Kind::File:
        break;
    }

    const std::optional<std::string> text = io.read(journalPath);
    if (!text) return unfinished(kJournal, "cannot be read");
    const std::optional<std::vector<std::string>> names = parseJournal(*text);
    if (names) {
        r.names = *names;
        // Every entry is looked at before the first rename, so that one in the
        // way leaves the set as the stop left it.
        for (const std::string& name : *names) {
            const std::string staged = name + kStagedSuffix;
            if (io.kind(dir + staged) == SaveIo::Kind::Other) return unfinished(staged, "is not a regular file");
            if (io.kind(dir + name) == SaveIo::Kind::Other) return unfinished(name, "is not a regular file");
        }
        for (const std::string& name : *names) {
            const std::string staged = name + kStagedSuffix;
            if (io.kind(dir + staged) == SaveIo::Kind::Missing) continue;  // renamed before the stop
            if (!io.rename(dir + staged, dir + name)) return unfinished(name, "cannot be replaced");
        }
        r.names.clear();
        r.state = Recovery::State::Finished;
        if (!io.syncDir(dir)) {
            // The set is in place; only a power cut could still undo a rename,
            // and the journal stays so that the next start redoes them.
            eng::logf("save: finished the last save in %s, which cannot be synced (%s); the next start checks it again",
                      dir.c_str(), std::strerror(errno));
            return r;
        }
        eng::logf("save: finished the last save of %zu files", names->size());
    } else {
        r.state = Recovery::State::Dropped;
        eng::logf("save: dropped an unfinished save (its journal is incomplete)");
    }
    dropLeftovers(dir, io);
    io.syncDir(dir);
    if (!io.remove(journalPath)) {
        eng::logf("save: cannot remove %s (%s)", journalPath.c_str(), std::strerror(errno));
        return r;
    }
    io.syncDir(dir);
    return r;
}
