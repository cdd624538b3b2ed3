#pragma once
#include <map>
#include <set>
#include <string>

#include "engine/Services.h"

namespace eng {

// Audio on SDL_mixer. Files are looked up among the assets; a file that is
// missing or cannot be decoded is reported once (one log line) and then stays
// silent. Without a sound device everything is silent but the state (music,
// volumes) is still kept. Pitch is not supported by the mixer and is ignored.
// Volumes are as asked for; the mixer plays every source at half of its
// volume, so that sounds overlapping the music do not clip.
class SdlAudio : public Audio {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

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

    bool deviceOpen() const { return open_; }
    const std::string& music() const { return music_; }
    bool musicPlaying() const;  // playing or paused
    bool musicPaused() const;
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }
    int effectsStarted() const { return effectsStarted_; }
    // True when the file was preloaded (or played) and decoded; needs the device.
    bool loaded(const std::string& file) const {
        auto m = musics_.find(file), c = chunks_.find(file);
        return (m != musics_.end() && m->second) || (c != chunks_.end() && c->second);
    }

private:
    void* loadMusic(const std::string& file);   // Mix_Music*
    void* loadEffect(const std::string& file);  // Mix_Chunk*
    std::string resolve(const std::string& file);
    void reportOnce(const std::string& file, const std::string& why);

    bool open_ = false;
    std::map<std::string, void*> musics_, chunks_;  // null: unusable, already reported
    std::set<std::string> reported_;
    std::string music_;
    float musicVolume_ = 1, effectsVolume_ = 1;
    int effectsStarted_ = 0;
};

}  // namespace eng
