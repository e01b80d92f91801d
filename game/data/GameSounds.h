// The game's sound effects, loaded once at start-up: ten single interface
// sounds and three tables. A null entry plays nothing. Also the counts of the
// ships' voice cues, the hyperspace spool-up lengths and two play requests.
//
// Game thread only.
#pragma once

#include <cstdint>

#include "sound/SoundMixer.h"

constexpr int kInterfaceSoundCount = 10;
constexpr int kEffectSoundCount = 5;
constexpr int kWeaponSoundCount = 256;
constexpr int kExplosionSoundCount = 64;
constexpr int kVoiceCount = 8;
constexpr int kVoiceCueKindCount = 3;
constexpr int kMaxVoiceVariants = 9;
// The spool-up length when its sound is missing or cannot be measured.
constexpr int16_t kDefaultSpoolTicks = 350;

// snd 128, 129, 130, 370, 371, 372, 380, 381, 390 and 600, in that order.
extern SoundSample* InterfaceSounds[kInterfaceSoundCount];
// snd 150 + i.
extern SoundSample* EffectSounds[kEffectSoundCount];
// snd 200 + i.
extern SoundSample* WeaponSounds[kWeaponSoundCount];
// snd 300 + i.
extern SoundSample* ExplosionSounds[kExplosionSoundCount];

// For voice v and cue kind k: how many `snd ` resources exist with
// consecutive IDs from 1000 + 100 v + 10 k, at most 9.
extern int16_t VoiceCueCounts[kVoiceCount][kVoiceCueKindCount];
// The lengths in 60 Hz ticks of snd 128 and 129, the hyperspace spool-up at
// normal and at double speed.
extern int16_t SpoolTicks[2];
// The hyperspace spool-up's play request (snd 128) and the stellar sound's
// (no sound until a stellar names one).
extern SoundPlayParams HyperspaceSoundRequest;
extern SoundPlayParams StellarSoundRequest;

// Start-up step "loading sounds": counts the voice cues, measures the
// spool-up sounds, loads every table and fills the two play requests with the
// preferences' volume. Missing sounds stay null.
void LoadSounds();

// The length in 60 Hz ticks of a sound of frames sample frames at rate hertz,
// at most 32767; the default spool-up length for a rate of 0.
int16_t SoundLengthTicks(uint32_t frames, uint32_t rate);

// The clean-up step "disposing sounds": stops every voice first, so that the
// mixer never plays a freed sample, then frees every loaded sound.
void DisposeGameSounds();
