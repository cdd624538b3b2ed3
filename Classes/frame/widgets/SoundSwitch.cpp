/*
 * Flips the player's sound flag, brings volumes and music into line with it and then stores the
 * flag, so the setting matches what is heard.
 */
#include "frame/widgets/SoundSwitch.h"

#include "engine/Stage.h"
#include "frame/records/PlayerClass.h"
#include "frame/save/SaveFiles.h"

bool SoundSwitch::toggle(PlayerClass& player) {
    eng::Audio& audio = eng::audio();
    if (player.soundOn) {
        player.soundOn = false;
        audio.setEffectsVolume(0);
        audio.setMusicVolume(0);
        audio.stopMusic();
    } else {
        player.soundOn = true;
        audio.setEffectsVolume(kVolume);
        audio.setMusicVolume(kVolume);
        audio.playMusic(kMusic, true);
    }
    eng::settings().setBool(SaveFiles::kSoundKey, player.soundOn);
    return player.soundOn;
}
