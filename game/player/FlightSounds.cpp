/*
 * Finds the loaded sample for a sound ID, then plays it or asks whether it is playing. Effects are
 * found by their offset in the ID range, the few interface sounds by a fixed index, and an ID that
 * matches neither gives null, which both callers accept.
 */
#include "game/player/FlightSounds.h"

#include "game/data/GameSounds.h"
#include "game/player/SoundPlay.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kFirstEffectSound = 150;
// Where the jump, the alarms and the boarding sound stand among the
// interface sounds.
constexpr int kJumpOutIndex = 2;
constexpr int kAttackAlarmIndex = 3;
constexpr int kBreakUpAlarmIndex = 4;
constexpr int kBoardingIndex = 8;

const SoundSample* FlightSound(int16_t id)
{
    // The IDs run in table order, so 153 is EffectSounds[3]; the upper bound keeps larger IDs out
    // of the table.
    if (id >= kFirstEffectSound && id < kFirstEffectSound + kEffectSoundCount)
        return EffectSounds[id - kFirstEffectSound];
    if (id == kJumpOutSound) return InterfaceSounds[kJumpOutIndex];
    if (id == kAttackAlarmSound) return InterfaceSounds[kAttackAlarmIndex];
    if (id == kBreakUpAlarmSound) return InterfaceSounds[kBreakUpAlarmIndex];
    if (id == kBoardingSound) return InterfaceSounds[kBoardingIndex];
    return nullptr;
}

}  // namespace

void PlayFlightSound(int16_t id, uint16_t priority)
{
    const SoundSample* sound = FlightSound(id);
    if (sound != nullptr) PlayGameSound(sound, priority, EffectsVolume, EffectsVolume);
}

bool FlightSoundPlaying(int16_t id)
{
    const SoundSample* sound = FlightSound(id);
    return sound != nullptr && Sound_CountPlaying(sound) > 0;
}
