// The main screen's four sounds, snd 600 to 603. Game thread only.
#pragma once

#include <cstdint>

struct SoundSample;

enum MainScreenSound : int {
    kButtonDownSound,
    kButtonUpSound,
    kSlideStartSound,
    kSlideEndSound,
    kMainScreenSoundCount
};

// Null where the resource is missing.
extern SoundSample* MainScreenSounds[kMainScreenSoundCount];

void LoadMainScreenSounds();
// Each loaded sound is let finish, stopped, disposed of and forgotten.
void StopMainScreenSounds();
// The button-down sound, then the button-up sound, each played to its end.
void PlayClickSounds();
// At full volume; nothing for a missing sound.
void PlayMainScreenSound(MainScreenSound which, uint16_t priority);
