/*
 * Plays one music track and overlapping effects through SDL_mixer. Playing and preloading both go
 * through loadMusic() or loadEffect(), which load a file on first use and keep the result, null
 * included, until shutdown(). open_ is set only once the device is ready and gates playback, while
 * volumes and the music's name are kept regardless.
 */
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Stage.h"

namespace eng {
namespace {
// The mixer adds its sources and clips the sum at full scale. Every source is
// played at this share of the volume asked for, so that the music with two
// effects on top of it, each near full scale, still sums below it.
constexpr float kHeadroom = 0.5f;
// A volume of 1 gives 64 of the mixer's 128, and 0.25 gives 16. The clamp also bounds an effect's
// volume times gain, so a large gain cannot exceed the headroom.
int mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * kHeadroom * MIX_MAX_VOLUME));
}
}  // namespace

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logf("audio: no sound device (%s); playing silently", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logf("audio: no sound device (%s); playing silently", Mix_GetError());
        // Undone here because shutdown() closes the audio only when open_ is true.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Limits effects to 16 at a time; music does not use these channels.
    Mix_AllocateChannels(16);
    open_ = true;
}

SdlAudio::~SdlAudio() { shutdown(); }

std::string SdlAudio::resolve(const std::string& file) { return Stage::get().files().fullPath(file); }

void SdlAudio::reportOnce(const std::string& file, const std::string& why) {
    // Keyed by file alone, so a second problem with the same file is not logged.
    if (reported_.insert(file).second) logf("audio: %s %s", why.c_str(), file.c_str());
}

void* SdlAudio::loadMusic(const std::string& file) {
    auto it = musics_.find(file);
    // A stored null is returned as well, so a file that failed is not tried again.
    if (it != musics_.end()) return it->second;
    Mix_Music* m = nullptr;
    std::string full = resolve(file);
    // A missing file is reported even without a device; decoding is tried only with one.
    if (full.empty()) reportOnce(file, "no file");
    else if (open_ && !(m = Mix_LoadMUS(full.c_str()))) reportOnce(file, std::string("cannot play (") + Mix_GetError() + ")");
    musics_[file] = m;
    return m;
}

void* SdlAudio::loadEffect(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    std::string full = resolve(file);
    if (full.empty()) reportOnce(file, "no file");
    else if (open_ && !(c = Mix_LoadWAV(full.c_str()))) reportOnce(file, std::string("cannot play (") + Mix_GetError() + ")");
    chunks_[file] = c;
    return c;
}

void SdlAudio::preloadMusic(const std::string& file) { loadMusic(file); }
void SdlAudio::preloadEffect(const std::string& file) { loadEffect(file); }

void SdlAudio::playMusic(const std::string& file, bool loop) {
    // Set before loading, so music() names the last track asked for even if it cannot play.
    music_ = file;
    auto* m = static_cast<Mix_Music*>(loadMusic(file));
    if (!open_) return;
    // Halting comes before the null check: an unplayable file silences the previous track.
    Mix_HaltMusic();
    if (!m) return;
    Mix_VolumeMusic(mixVolume(musicVolume_));
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) reportOnce(file, std::string("cannot play (") + Mix_GetError() + ")");
}

void SdlAudio::stopMusic() {
    if (open_) Mix_HaltMusic();
}

void SdlAudio::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlAudio::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

bool SdlAudio::musicPlaying() const { return open_ && Mix_PlayingMusic() != 0; }
bool SdlAudio::musicPaused() const { return open_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() != 0; }

void SdlAudio::setMusicVolume(float v) {
    musicVolume_ = std::clamp(v, 0.0f, 1.0f);
    if (open_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

void SdlAudio::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
    // Channel -1 means all of them, so effects already sounding follow the change.
    if (open_) Mix_Volume(-1, mixVolume(effectsVolume_));
}

void SdlAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    auto* c = static_cast<Mix_Chunk*>(loadEffect(file));
    if (!open_ || !c) return;
    // The number counts repeats, so 0 plays once, where Mix_PlayMusic takes 1 for that.
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) return;  // every channel busy
    ++effectsStarted_;
    Mix_Volume(ch, mixVolume(effectsVolume_ * gain));
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Only the side away from the sound is lowered: pan 0 gives 255 and 255, pan 0.5 gives 128
    // left and 255 right.
    Mix_SetPanning(ch, static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - pan))),
                   static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + pan))));
}

void SdlAudio::shutdown() {
    if (open_) {
        // Playback stops before the sounds it reads from are freed.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [f, m] : musics_)
        if (m) Mix_FreeMusic(static_cast<Mix_Music*>(m));
    for (auto& [f, c] : chunks_)
        if (c) Mix_FreeChunk(static_cast<Mix_Chunk*>(c));
    // Emptying the maps lets the destructor call shutdown() again after an explicit call without
    // freeing anything twice.
    musics_.clear();
    chunks_.clear();
    if (open_) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // Quits SDL as a whole only when no other subsystem is still running.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        open_ = false;
    }
}

}  // namespace eng
