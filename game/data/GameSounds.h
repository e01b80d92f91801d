// The game's sound effects, loaded once at start-up: ten single interface
// sounds and three tables. A null entry plays nothing.
//
// Game thread only.
#pragma once

#include <cstdint>

struct SoundSample;

constexpr int kInterfaceSoundCount = 10;
constexpr int kEffectSoundCount = 5;
constexpr int kWeaponSoundCount = 256;
constexpr int kExplosionSoundCount = 64;

// snd 128, 129, 130, 370, 371, 372, 380, 381, 390 and 600, in that order.
extern SoundSample* InterfaceSounds[kInterfaceSoundCount];
// snd 150 + i.
extern SoundSample* EffectSounds[kEffectSoundCount];
// snd 200 + i.
extern SoundSample* WeaponSounds[kWeaponSoundCount];
// snd 300 + i.
extern SoundSample* ExplosionSounds[kExplosionSoundCount];

// The clean-up step "disposing sounds": stops every voice first, so that the
// mixer never plays a freed sample, then frees every loaded sound.
void DisposeGameSounds();
