/*
 * Exercises the SDL audio backend without a sound card. The fixture selects SDL's dummy drivers,
 * writes a playable tone and an undecodable file into a temporary asset folder, and then checks
 * playback state and the stage's log. A separate test outside the fixture sends the mix to a file
 * through SDL's disk driver and measures its samples. In both, the driver has to be chosen before
 * the SdlAudio object is created.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/Stage.h"
#include "engine/sdl/SdlAudio.h"
#include "platform/PlatformTestSupport.h"

using namespace eng;

namespace {
// A short, quiet mono WAV file: 16-bit samples at 22050 Hz.
void writeWav(const std::string& path, int samples) {
    // Writes the bytes lowest first, as WAV requires, whatever the byte order of the machine.
    auto u32 = [](std::ofstream& f, uint32_t v) { for (int i = 0; i < 4; ++i) f.put(static_cast<char>(v >> (8 * i))); };
    auto u16 = [](std::ofstream& f, uint16_t v) { f.put(static_cast<char>(v)); f.put(static_cast<char>(v >> 8)); };
    std::ofstream f(path, std::ios::binary);
    const uint32_t data = static_cast<uint32_t>(samples) * 2;
    // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus the
    // data. For 110250 samples the data is 220500 bytes and this field 220536.
    f.write("RIFF", 4); u32(f, 36 + data); f.write("WAVE", 4);
    f.write("fmt ", 4); u32(f, 16); u16(f, 1); u16(f, 1); u32(f, 22050); u32(f, 44100); u16(f, 2); u16(f, 16);
    f.write("data", 4); u32(f, data);
    // A sawtooth that repeats every 50 samples, 441 times a second, and climbs from 0 to 49 * 40 =
    // 1960, about 6 percent of full scale.
    for (int i = 0; i < samples; ++i) u16(f, static_cast<uint16_t>((i % 50) * 40));
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        platformtest::useDummyDrivers();
        Stage::get().reset();
        platformtest::useAssetDir(dir.path());
        std::filesystem::create_directories(dir.file("sound"));
        // Five seconds of sound, long enough not to run out while a test is checking that it
        // plays.
        writeWav(dir.file("sound/tone.wav"), 22050 * 5);
        std::ofstream(dir.file("sound/broken.ogg"), std::ios::binary) << "not a sound at all";
        audio = std::make_unique<SdlAudio>();
        // A skip in SetUp keeps the test body from running, but TearDown still follows, so it has
        // to cope with a device that did not open.
        if (!audio->deviceOpen()) GTEST_SKIP() << "no sound device, not even SDL's dummy one";
    }
    void TearDown() override {
        audio.reset();
        Stage::get().shutdown();
    }
    // Counts matching lines, not matches: a line that holds the needle twice adds 1.
    int logLinesWith(const std::string& needle) {
        int n = 0;
        for (auto& l : Stage::get().log().lines()) n += l.find(needle) != std::string::npos;
        return n;
    }
    platformtest::TempDir dir;
    std::unique_ptr<SdlAudio> audio;
};

TEST_F(SdlAudioTest, MusicPlaysPausesResumesAndStops) {
    audio->setMusicVolume(0.7f);
    audio->playMusic("sound/tone.wav", true);
    EXPECT_EQ(audio->music(), "sound/tone.wav");
    EXPECT_TRUE(audio->musicPlaying());
    EXPECT_FALSE(audio->musicPaused());
    audio->pauseMusic();
    EXPECT_TRUE(audio->musicPaused());
    audio->resumeMusic();
    EXPECT_FALSE(audio->musicPaused());
    audio->stopMusic();
    EXPECT_FALSE(audio->musicPlaying());
    // Stopping the music leaves the chosen volume in place for the next piece.
    EXPECT_FLOAT_EQ(audio->musicVolume(), 0.7f);
    EXPECT_EQ(logLinesWith("audio:"), 0);
}

TEST_F(SdlAudioTest, EffectsPlayWhenTheirFilesExist) {
    audio->setEffectsVolume(0.7f);
    audio->playEffect("sound/tone.wav", false, 1.0f, 0.0f, 1.0f);
    audio->playEffect("sound/tone.wav", false, 1.0f, -1.0f, 0.5f);
    EXPECT_EQ(audio->effectsStarted(), 2);
    EXPECT_EQ(logLinesWith("audio:"), 0);
}

TEST_F(SdlAudioTest, MissingOrUndecodableFilesAreReportedOnceAndStaySilent) {
    // Repeats each request to show that the report is made once per file, not once per call. The
    // first two files do not exist in the temporary folder; the third exists but is no sound.
    for (int i = 0; i < 3; ++i) {
        audio->playMusic("sound/bg.mp3", true);
        audio->playEffect("sound/click.ogg", false, 1.0f, 0.0f, 1.0f);
        audio->playEffect("sound/broken.ogg", false, 1.0f, 0.0f, 1.0f);
    }
    audio->preloadEffect("sound/click.ogg");
    EXPECT_EQ(logLinesWith("sound/bg.mp3"), 1);
    EXPECT_EQ(logLinesWith("sound/click.ogg"), 1);
    EXPECT_EQ(logLinesWith("sound/broken.ogg"), 1);
    EXPECT_EQ(audio->effectsStarted(), 0);
    EXPECT_FALSE(audio->musicPlaying());
    // The name of the requested music is kept even though nothing plays, so callers can still ask
    // what was meant to be heard.
    EXPECT_EQ(audio->music(), "sound/bg.mp3");
}

TEST_F(SdlAudioTest, ShutdownSilencesAndCanBeRepeated) {
    audio->playMusic("sound/tone.wav", true);
    audio->shutdown();
    EXPECT_FALSE(audio->deviceOpen());
    EXPECT_FALSE(audio->musicPlaying());
    // After shutdown a request is ignored rather than an error, and the second shutdown below
    // finds nothing left to do.
    audio->playEffect("sound/tone.wav", false, 1.0f, 0.0f, 1.0f);
    audio->shutdown();
    EXPECT_EQ(audio->effectsStarted(), 0);
}

// The game's own music and effects, at the game's volume (0.7), mixed by the
// real mixer into SDL's disk driver: music with two effects on top of it
// (a fight's shot and a death at once) never reaches full scale.
TEST(SdlAudioMix, MusicAndOverlappingEffectsLeaveHeadroom) {
    platformtest::TempDir dir;
    const std::string raw = dir.file("mix.raw");
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because the pointer from getenv may no longer be valid after setenv.
    const std::string before = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    Stage::get().reset();
    Stage::get().files().setAssetRoots({ZENDRA_ASSETS});
    {
        // Lives in its own block so that the device is closed before the environment is put back
        // and the file is read.
        SdlAudio audio;
        if (audio.deviceOpen()) {
            audio.setMusicVolume(0.7f);
            audio.setEffectsVolume(0.7f);
            audio.playMusic("sound/bg.mp3", true);
            // Three rounds of 400 ms give about 1.2 s of sound, with both effects started together
            // each time.
            for (int round = 0; round < 3; ++round) {
                audio.playEffect("sound/attack.ogg", false, 1.0f, 0.0f, 1.0f);
                audio.playEffect("sound/die.ogg", false, 1.0f, 0.0f, 1.0f);
                // The disk driver writes as a sound card would play.
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
            }
        }
        audio.shutdown();
    }
    // The variable goes back to its earlier value, so that tests run later in this process do not
    // write to disk by mistake.
    if (before.empty()) unsetenv("SDL_AUDIODRIVER");
    else setenv("SDL_AUDIODRIVER", before.c_str(), 1);
    Stage::get().shutdown();

    std::ifstream in(raw, std::ios::binary);
    if (!in) GTEST_SKIP() << "SDL has no disk audio driver here";
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t samples = bytes.size() / 2;  // signed 16-bit, the mixer's default
    // Guards the checks below against a nearly empty file. The count covers both channels: at
    // 44100 Hz in stereo, 22050 samples last a quarter of a second.
    ASSERT_GT(samples, 22050u) << "less than a quarter of a second was mixed";
    int clipped = 0, peak = 0;
    for (size_t i = 0; i < samples; ++i) {
        // Joins two bytes, low one first. The casts to uint8_t stop a negative char from spreading
        // its sign bits; the bytes 0x38 0xFF give 0xFF38, which is -200 as int16_t.
        const int s = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
        peak = std::max(peak, std::abs(s));
        clipped += s >= 32767 || s <= -32767;
    }
    // Without this floor a silent mix would pass the clipping check.
    EXPECT_GT(peak, 3000) << "the mix was silent";
    EXPECT_EQ(clipped, 0) << "samples at full scale; the loudest reached " << peak;
}
}  // namespace
