#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace eng {

// ---- log -----------------------------------------------------------------
class Log {
public:
    void line(const std::string& text);
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    bool contains(const std::string& needle) const;
    void setEcho(bool on) { echo_ = on; }
    bool echo() const { return echo_; }

private:
    std::vector<std::string> lines_;
    bool echo_ = false;
};

// printf-style line to the stage's log. Never pass data as the format.
void logf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// ---- settings (key-value store) --------------------------------------------
class Settings {
public:
    virtual ~Settings() = default;
    virtual int getInt(const std::string& key, int def = 0) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual bool getBool(const std::string& key, bool def = false) = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
    virtual bool has(const std::string& key) = 0;
    // True when the stored settings were damaged and only part of them (or
    // none) could be read: a default that switches something on is then not
    // taken for the player's choice.
    virtual bool damaged() const { return false; }
};

class MemorySettings : public Settings {
public:
    int getInt(const std::string& key, int def = 0) override;
    void setInt(const std::string& key, int value) override;
    bool getBool(const std::string& key, bool def = false) override;
    void setBool(const std::string& key, bool value) override;
    bool has(const std::string& key) override;

protected:
    std::map<std::string, std::string> values_;
};

// An XML file, rewritten (through a temporary file, a rename and a sync of
// the directory) on every set. A damaged file keeps the values read before the
// damage, logs one line and is `damaged`; a temporary file a stopped write
// left is removed at load.
class XmlFileSettings : public MemorySettings {
public:
    explicit XmlFileSettings(std::string path);
    void setInt(const std::string& key, int value) override;
    void setBool(const std::string& key, bool value) override;
    bool damaged() const override { return damaged_; }
    const std::string& path() const { return path_; }

private:
    void load();
    void save();
    std::string path_;
    bool damaged_ = false;
};

// ---- files -----------------------------------------------------------------
class Files {
public:
    Files() = default;
    Files(std::vector<std::string> assetRoots, std::string writableDir);
    void setAssetRoots(std::vector<std::string> roots) { roots_ = std::move(roots); }
    const std::vector<std::string>& assetRoots() const { return roots_; }
    void setWritableDir(std::string dir);
    const std::string& writableDir() const { return writable_; }  // ends with '/'
    // Full path of a shipped asset: the first root that holds it; "" if none.
    std::string fullPath(const std::string& asset) const;
    bool exists(const std::string& fullPath) const;
    std::optional<std::vector<char>> read(const std::string& fullPath) const;
    std::optional<std::string> readText(const std::string& fullPath) const;
    // Writes to a temporary file in the same directory and renames it over the
    // target, so the old file stays whole if the write fails.
    // A new file under `fullPath` + ".tmp" (never through a link), synced,
    // renamed over the target, and the directory synced. False (and no
    // temporary file left) when any step fails.
    bool writeAtomic(const std::string& fullPath, const std::string& bytes) const;

private:
    std::vector<std::string> roots_;
    std::string writable_;
};

// ---- random numbers ----------------------------------------------------------
class Random {
public:
    virtual ~Random() = default;
    virtual float next01() = 0;  // uniform in [0, 1)
};

class SeededRandom : public Random {
public:
    explicit SeededRandom(uint32_t seed = 1) : gen_(seed) {}
    float next01() override;
    void reseed(uint32_t seed) { gen_.seed(seed); }

private:
    std::mt19937 gen_;
};

// Hands out queued values first, then falls back to a seeded source.
class ScriptedRandom : public Random {
public:
    explicit ScriptedRandom(uint32_t seed = 1) : fallback_(seed) {}
    void push(float v) { queue_.push_back(v); }
    void push(std::initializer_list<float> vs) { for (float v : vs) queue_.push_back(v); }
    float next01() override;
    size_t queued() const { return queue_.size(); }
    int draws() const { return draws_; }

private:
    std::deque<float> queue_;
    SeededRandom fallback_;
    int draws_ = 0;
};

// ---- clock (Unix seconds) ------------------------------------------------------
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t unixSeconds() = 0;
};

class SystemClock : public Clock {
public:
    uint32_t unixSeconds() override;
};

class FakeClock : public Clock {
public:
    explicit FakeClock(uint32_t now = 1700000000u) : now_(now) {}
    uint32_t unixSeconds() override { return now_; }
    void set(uint32_t now) { now_ = now; }
    void advance(uint32_t seconds) { now_ += seconds; }

private:
    uint32_t now_;
};

// ---- audio -------------------------------------------------------------------
class Audio {
public:
    virtual ~Audio() = default;
    virtual void preloadMusic(const std::string& file) = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void playMusic(const std::string& file, bool loop) = 0;  // from its start
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float v) = 0;
    virtual void setEffectsVolume(float v) = 0;
    virtual void playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f) = 0;
    virtual void shutdown() = 0;
};

// Remembers every call; what tests read.
class RecordingAudio : public Audio {
public:
    struct Event {
        std::string op, file;
        float value = 0;
    };
    void preloadMusic(const std::string& file) override;
    void preloadEffect(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float v) override;
    void setEffectsVolume(float v) override;
    void playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void shutdown() override;

    std::vector<std::string> effectsPlayed() const;
    std::vector<Event> events;
    std::string music;
    bool musicPlaying = false, musicPaused = false, musicLoop = false, isShutdown = false;
    float musicVolume = 1, effectsVolume = 1;
};

// ---- host bridge (static calls into the host application) ----------------------
class HostBridge {
public:
    virtual ~HostBridge() = default;
    virtual void callStatic(const std::string& className, const std::string& method,
                            const std::string& signature) = 0;
    // Whether the host has a rating page to open; a button that leads there is
    // shown only then.
    virtual bool hasRatingPage() const { return true; }
};

class RecordingHostBridge : public HostBridge {
public:
    void callStatic(const std::string& className, const std::string& method, const std::string& signature) override;
    bool hasRatingPage() const override { return ratingPage; }
    std::vector<std::string> calls;  // method names in order
    bool ratingPage = true;
};

}  // namespace eng
