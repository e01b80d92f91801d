/*
 * Holds the tables of loaded sound samples and empties them at clean-up, stopping all voices first
 * and then disposing of each table's samples in turn, with every entry set to null so that no
 * freed sample stays reachable there.
 */
#include "game/data/GameSounds.h"

#include "sound/SoundMixer.h"

#include "platform/Forbidden.h"

SoundSample* InterfaceSounds[kInterfaceSoundCount];
SoundSample* EffectSounds[kEffectSoundCount];
SoundSample* WeaponSounds[kWeaponSoundCount];
SoundSample* ExplosionSounds[kExplosionSoundCount];

namespace {

void DisposeSounds(SoundSample** sounds, int count)
{
    for (int i = 0; i < count; ++i) {
        Sound_Dispose(sounds[i]);
        sounds[i] = nullptr;
    }
}

}  // namespace

void DisposeGameSounds()
{
    Sound_Stop(kSoundAllVoices);
    DisposeSounds(InterfaceSounds, kInterfaceSoundCount);
    DisposeSounds(EffectSounds, kEffectSoundCount);
    DisposeSounds(WeaponSounds, kWeaponSoundCount);
    DisposeSounds(ExplosionSounds, kExplosionSoundCount);
}
