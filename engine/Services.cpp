/*
 * Backs the engine's log, settings, file access, random numbers and clock, and records audio and
 * host calls instead of carrying them out. The parts meet in two places: logf formats a line and
 * passes it to the log of the one Stage, and the XML settings read and write through Files. Each
 * change to the XML settings updates the in-memory map first and then rewrites the whole file from
 * it, so that order must stay.
 */
#include "engine/Services.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <pugixml.hpp>

#include "engine/Stage.h"

namespace eng {

// ---- log -------------------------------------------------------------------
void Log::line(const std::string& text) {
    // Bounded: a long session must not grow without end.
    if (lines_.size() >= 20000) lines_.erase(lines_.begin(), lines_.begin() + 10000);
    // When the list was full, the oldest 10000 lines have just gone in one block, so 10001 remain
    // after this push and the costly shift happens once in 10000 lines.
    lines_.push_back(text);
    if (echo_) std::fprintf(stderr, "%s\n", text.c_str());
}

bool Log::contains(const std::string& needle) const {
    for (auto& l : lines_)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

void logf(const char* fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    Stage::get().log().line(buf);
}

// ---- settings ----------------------------------------------------------------
int MemorySettings::getInt(const std::string& key, int def) {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    // strtol leaves end at the start when it finds no number, so a stored "true" gives def, while
    // "12abc" gives 12.
    return end == it->second.c_str() ? def : static_cast<int>(v);
}
void MemorySettings::setInt(const std::string& key, int value) { values_[key] = std::to_string(value); }
bool MemorySettings::getBool(const std::string& key, bool def) {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // Only the exact text "true" counts, so a 1 stored through setInt reads as false; def serves
    // missing keys only.
    return it->second == "true";
}
void MemorySettings::setBool(const std::string& key, bool value) { values_[key] = value ? "true" : "false"; }
bool MemorySettings::has(const std::string& key) { return values_.count(key) > 0; }

XmlFileSettings::XmlFileSettings(std::string path) : path_(std::move(path)) { load(); }

void XmlFileSettings::load() {
    std::remove((path_ + ".tmp").c_str());  // a stopped write's: the file itself is whole
    Files files;
    const std::optional<std::vector<char>> bytes = files.exists(path_) ? files.read(path_) : std::nullopt;
    // A missing file is no damage: the map stays empty, damaged_ stays false and callers get their
    // defaults.
    if (!bytes) return;
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(bytes->data(), bytes->size());
    // A parse that fails keeps the elements read before the damage; a value
    // element is taken only when its tag ended before it.
    auto whole = [&](pugi::xml_node n) {
        if (result) return true;
        const ptrdiff_t at = n.offset_debug();
        // The byte at the error offset may be the closing '>' itself, hence the + 1. If the file
        // breaks off after key="b" val, no '>' follows that element's start, so its value is
        // dropped while earlier ones stay.
        const ptrdiff_t to = std::min<ptrdiff_t>(result.offset + 1, static_cast<ptrdiff_t>(bytes->size()));
        if (at < 0 || at >= to) return false;
        return std::memchr(bytes->data() + at, '>', static_cast<size_t>(to - at)) != nullptr;
    };
    for (pugi::xml_node n : doc.child("settings").children("value")) {
        if (!whole(n)) continue;
        std::string key = n.attribute("key").as_string();
        if (!key.empty()) values_[key] = n.attribute("value").as_string();
    }
    if (!result) {
        // Nothing clears this flag again, not even a save, which replaces the file with the values
        // that were kept plus later changes.
        damaged_ = true;
        logf("settings: %s is damaged (%s at offset %ld); %zu values kept", path_.c_str(), result.description(),
             static_cast<long>(result.offset), values_.size());
    }
}

void XmlFileSettings::save() {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("settings");
    for (auto& [k, v] : values_) {
        pugi::xml_node n = root.append_child("value");
        n.append_attribute("key") = k.c_str();
        n.append_attribute("value") = v.c_str();
    }
    std::ostringstream out;
    doc.save(out, "\t");
    Files f;
    // On failure the new value still holds in memory, and the setter's caller gets no sign but
    // this log line.
    if (!f.writeAtomic(path_, out.str())) logf("settings: cannot write %s", path_.c_str());
}

void XmlFileSettings::setInt(const std::string& key, int value) {
    MemorySettings::setInt(key, value);
    save();
}
void XmlFileSettings::setBool(const std::string& key, bool value) {
    MemorySettings::setBool(key, value);
    save();
}

// ---- files -------------------------------------------------------------------
Files::Files(std::vector<std::string> assetRoots, std::string writableDir) : roots_(std::move(assetRoots)) {
    setWritableDir(std::move(writableDir));
}

void Files::setWritableDir(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    writable_ = std::move(dir);
}

std::string Files::fullPath(const std::string& asset) const {
    if (asset.empty()) return {};
    if (asset.front() == '/') return exists(asset) ? asset : std::string();
    for (auto& r : roots_) {
        std::string p = r;
        if (!p.empty() && p.back() != '/') p += '/';
        p += asset;
        if (exists(p)) return p;
    }
    return {};
}

bool Files::exists(const std::string& path) const {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::optional<std::vector<char>> Files::read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // In blocks: a file that changes size while it is read is read to its end.
    std::vector<char> data;
    // A 20000-byte file comes as 16384 and then 3616 bytes: the short read sets the fail state,
    // but gcount still lets the tail through, and the next gcount of 0 ends the loop.
    char block[16384];
    while (in.read(block, sizeof block) || in.gcount() > 0) data.insert(data.end(), block, block + in.gcount());
    if (in.bad()) return std::nullopt;
    return data;
}

std::optional<std::string> Files::readText(const std::string& path) const {
    auto d = read(path);
    if (!d) return std::nullopt;
    return std::string(d->begin(), d->end());
}

bool Files::writeAtomic(const std::string& path, const std::string& bytes) const {
    const std::string tmp = path + ".tmp";
    ::unlink(tmp.c_str());
    // O_EXCL insists on a file that does not exist yet, which is why a leftover is unlinked first.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    // write may take fewer bytes than offered, so each round goes on from done. An interrupted
    // call is repeated, and a result of 0 counts as failure, which keeps the loop from spinning.
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // fsync and close stand left of && so that both run even after a failed write and the
    // descriptor is not leaked. The sync must precede the rename, or a crash could leave the
    // target name on incomplete data.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename holds only once the directory is synced.
    const size_t slash = path.rfind('/');
    // "save/a.xml" gives "save/", "/a.xml" gives "/", and a bare "a.xml" gives the current
    // directory.
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here on, false means that the target already holds the new bytes but the rename may not
    // outlast a crash.
    if (dirFd < 0) return false;
    ok = ::fsync(dirFd) == 0;
    return ::close(dirFd) == 0 && ok;
}

// ---- random --------------------------------------------------------------------
float SeededRandom::next01() {
    // 24 random bits: exactly representable, strictly below 1.
    return static_cast<float>(gen_() >> 8) / 16777216.0f;
}

float ScriptedRandom::next01() {
    // Counts queued and fallback draws alike; a queued value is returned as pushed, with no check
    // that it lies in [0, 1).
    ++draws_;
    if (queue_.empty()) return fallback_.next01();
    float v = queue_.front();
    queue_.pop_front();
    return v;
}

// ---- clock -----------------------------------------------------------------------
uint32_t SystemClock::unixSeconds() { return static_cast<uint32_t>(std::time(nullptr)); }

// ---- audio -----------------------------------------------------------------------
void RecordingAudio::preloadMusic(const std::string& f) { events.push_back({"preloadMusic", f}); }
void RecordingAudio::preloadEffect(const std::string& f) { events.push_back({"preloadEffect", f}); }
void RecordingAudio::playMusic(const std::string& f, bool loop) {
    events.push_back({"playMusic", f, loop ? 1.0f : 0.0f});
    music = f;
    musicPlaying = true;
    musicPaused = false;
    musicLoop = loop;
}
void RecordingAudio::stopMusic() {
    events.push_back({"stopMusic", {}});
    musicPlaying = false;
    musicPaused = false;
}
void RecordingAudio::pauseMusic() {
    events.push_back({"pauseMusic", {}});
    // A pause counts only while music plays, so pausing after stopMusic leaves musicPaused false,
    // though the event is still recorded.
    if (musicPlaying) musicPaused = true;
}
void RecordingAudio::resumeMusic() {
    events.push_back({"resumeMusic", {}});
    musicPaused = false;
}
void RecordingAudio::setMusicVolume(float v) {
    events.push_back({"musicVolume", {}, v});
    musicVolume = v;
}
void RecordingAudio::setEffectsVolume(float v) {
    events.push_back({"effectsVolume", {}, v});
    effectsVolume = v;
}
void RecordingAudio::playEffect(const std::string& f, bool, float, float, float gain) {
    // Only gain is kept; loop, pitch and pan leave no trace in the event.
    events.push_back({"playEffect", f, gain});
}
void RecordingAudio::shutdown() {
    events.push_back({"shutdown", {}});
    isShutdown = true;
    musicPlaying = false;
}
std::vector<std::string> RecordingAudio::effectsPlayed() const {
    std::vector<std::string> out;
    for (auto& e : events)
        if (e.op == "playEffect") out.push_back(e.file);
    return out;
}

// ---- host bridge ----------------------------------------------------------------
void RecordingHostBridge::callStatic(const std::string& cls, const std::string& method, const std::string& sig) {
    calls.push_back(method);
    logf("host: %s.%s%s", cls.c_str(), method.c_str(), sig.c_str());
}

}  // namespace eng
