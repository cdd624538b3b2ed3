#pragma once

class PlayerClass;

// The sound switch that several screens carry: the player's flag, both
// volumes, the background music, the button's icon and the stored setting.
class SoundSwitch {
public:
    static constexpr const char* kMusic = "sound/bg.mp3";
    static constexpr float kVolume = 0.7f;

    // Icon of the switch for that state.
    static const char* frame(bool on) { return on ? "sound1.png" : "sound0.png"; }
    // Turns sound off when it was on (volumes 0, music stopped) or on when it
    // was off (volumes 0.7, music from its start, looping), and stores the new
    // state under the sound setting. Returns the new state.
    static bool toggle(PlayerClass& player);
};
