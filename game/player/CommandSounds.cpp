/*
 * Turns a sound id into an index of EffectSounds, so 152 plays entry 2, and ignores ids outside
 * the table.
 */
#include "game/player/CommandSounds.h"

#include "game/data/GameSounds.h"
#include "game/player/SoundPlay.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kFirstEffectSound = 150;
constexpr uint16_t kCommandPriority = 1;

}  // namespace

void PlayCommandSound(int16_t id)
{
    const int index = id - kFirstEffectSound;
    if (index < 0 || index >= kEffectSoundCount) return;
    PlayGameSound(EffectSounds[index], kCommandPriority, EffectsVolume, EffectsVolume);
}
