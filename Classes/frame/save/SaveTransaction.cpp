#include "frame/save/SaveTransaction.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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

bool SaveIo::write(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

bool SaveIo::sync(const std::string& path) { return syncFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)); }

bool SaveIo::rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool SaveIo::syncDir(const std::string& dir) {
    return syncFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

bool SaveIo::remove(const std::string& path) { return std::remove(path.c_str()) == 0 || errno == ENOENT; }

bool SaveIo::exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> SaveIo::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

std::vector<std::string> SaveIo::list(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::error_code kindEc;
        if (entry.is_regular_file(kindEc)) names.push_back(entry.path().filename().string());
    }
    return names;
}

SaveIo& SaveIo::system() {
    static SaveIo io;
    return io;
}

// ---- the transaction ---------------------------------------------------------------

SaveTransaction::SaveTransaction(std::string dir, SaveIo& io) : dir_(std::move(dir)), io_(io) {
    if (!dir_.empty() && dir_.back() != '/') dir_ += '/';
}

void SaveTransaction::stage(const std::string& name, std::string bytes) { staged_[name] = std::move(bytes); }

SaveTransaction::Result SaveTransaction::commit() {
    std::map<std::string, std::string> set;
    set.swap(staged_);
    if (set.empty()) return Result::Saved;
    // A set an earlier run (or commit) left committed goes in first, so that
    // this one never mixes with it.
    if (io_.exists(dir_ + kJournal)) recover(dir_, io_);
    if (io_.exists(dir_ + kJournal)) {
        eng::logf("save failed: the previous save in %s cannot be finished", dir_.c_str());
        return Result::NotSaved;
    }

    auto abandon = [&](const std::string& step, const std::string& name) {
        eng::logf("save failed: cannot %s %s%s (%s); the previous save is kept", step.c_str(), dir_.c_str(),
                  name.c_str(), std::strerror(errno));
        // The journal goes first: staged files without it are only leftovers.
        if (!io_.remove(dir_ + kJournal) || !io_.syncDir(dir_)) return Result::Committed;
        for (const auto& [n, bytes] : set) io_.remove(dir_ + n + kStagedSuffix);
        return Result::NotSaved;
    };

    for (const auto& [name, bytes] : set) {
        const std::string staged = dir_ + name + kStagedSuffix;
        if (!io_.write(staged, bytes)) return abandon("write", name + kStagedSuffix);
        if (!io_.sync(staged)) return abandon("sync", name + kStagedSuffix);
    }
    if (!io_.syncDir(dir_)) return abandon("sync the directory", "");

    std::string journal = std::string(kJournalHead) + "\n";
    for (const auto& [name, bytes] : set) journal += name + "\n";
    journal += std::string(kJournalEnd) + "\n";
    if (!io_.write(dir_ + kJournal, journal)) return abandon("write", kJournal);
    if (!io_.sync(dir_ + kJournal)) return abandon("sync", kJournal);
    if (!io_.syncDir(dir_)) return abandon("sync the directory after", kJournal);

    // Committed: from here a failure is finished by the next recovery.
    for (const auto& [name, bytes] : set) {
        if (!io_.rename(dir_ + name + kStagedSuffix, dir_ + name)) {
            eng::logf("save: cannot replace %s%s (%s); the next start finishes the save", dir_.c_str(), name.c_str(),
                      std::strerror(errno));
            return Result::Committed;
        }
    }
    if (!io_.syncDir(dir_) || !io_.remove(dir_ + kJournal)) {
        eng::logf("save: cannot close the journal in %s; the next start finishes the save", dir_.c_str());
        return Result::Committed;
    }
    io_.syncDir(dir_);  // a lost removal only makes the next start redo a finished set
    return Result::Saved;
}

void SaveTransaction::recover(const std::string& rawDir, SaveIo& io) {
    std::string dir = rawDir;
    if (dir.empty()) return;
    if (dir.back() != '/') dir += '/';
    const std::string journalPath = dir + kJournal;
    if (io.exists(journalPath)) {
        std::optional<std::string> text = io.read(journalPath);
        std::optional<std::vector<std::string>> names;
        if (text) names = parseJournal(*text);
        if (names) {
            bool finished = true;
            for (const std::string& name : *names) {
                const std::string staged = dir + name + kStagedSuffix;
                if (io.exists(staged) && !io.rename(staged, dir + name)) finished = false;
            }
            if (!finished || !io.syncDir(dir)) {
                eng::logf("save: cannot finish the last save in %s; it stays for the next start", dir.c_str());
                return;
            }
            eng::logf("save: finished the last save of %zu files", names->size());
        } else {
            eng::logf("save: dropped an unfinished save (its journal is incomplete)");
        }
        for (const std::string& name : io.list(dir))
            if (endsWith(name, kStagedSuffix)) io.remove(dir + name);
        io.syncDir(dir);
        if (!io.remove(journalPath)) return;
        io.syncDir(dir);
        return;
    }
    bool dropped = false;
    for (const std::string& name : io.list(dir)) {
        if (!endsWith(name, kStagedSuffix)) continue;
        io.remove(dir + name);
        dropped = true;
    }
    if (dropped) {
        eng::logf("save: dropped an unfinished save (it was never committed)");
        io.syncDir(dir);
    }
}
