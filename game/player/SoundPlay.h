// The game's sound calls: the effects volume from the preferences, distance
// attenuation around the listener, and the hyperspace request's rate.
// Game thread only.
#pragma once

#include <cstdint>

#include "game/ships/Geometry.h"
#include "sound/SoundMixer.h"

// 0..256, from the preferences' sound level (UpdateSoundVolume).
extern int16_t EffectsVolume;

// The two channel volumes a sound at a place is given.
struct SoundVolumes {
    int32_t first;
    int32_t second;
};

// Plays at the mean of the two volumes.
void PlayGameSound(const SoundSample* sound, uint16_t priority, int32_t volume1, int32_t volume2);
// Within 200 units both volumes are the effects volume; farther away they
// fall with the square of the distance, the far side faster, and never below
// an eighth of it (nor below 1). Effects volume 0 is silence.
SoundVolumes SoundVolumesAt(FloatPoint sound, FloatPoint listener);
// PlayGameSound at SoundVolumesAt; always true.
bool PlaySoundAt(const SoundSample* sound, uint16_t priority, FloatPoint at, FloatPoint listener);
// Effects volume = sound level x 8, within 0..256.
void UpdateSoundVolume();
// The spool-up's length in 60 Hz ticks: of the fast sound at double speed.
int16_t GetPlayerModeValue();
