/*
 * Counts the variants of each voice cue, measures two sounds in ticks and fetches the interface,
 * effect, weapon and explosion samples into their tables. LoadSounds does all this in one pass and
 * ends with two prepared play requests. The hyperspace request points at the first interface
 * sound, so that table has to be filled first. Both requests copy the volume from the loading
 * hooks at that moment, so a later change of preference does not reach them.
 */
#include <algorithm>

#include "game/data/GameSounds.h"
#include "game/data/LoadingHooks.h"
#include "platform/MMMemoryManager.h"
#include "sound/SoundFiles.h"
#include "toolbox/Resources.h"
#include "toolbox/SoundResource.h"

#include "platform/Forbidden.h"

int16_t VoiceCueCounts[kVoiceCount][kVoiceCueKindCount];
int16_t SpoolTicks[2];
SoundPlayParams HyperspaceSoundRequest;
SoundPlayParams StellarSoundRequest;

namespace {

constexpr int16_t kInterfaceSoundIds[kInterfaceSoundCount] = {128, 129, 130, 370, 371, 372, 380, 381, 390, 600};
constexpr uint16_t kRequestPriority = 32000;

int16_t CountVoiceVariants(int16_t firstId)
{
    // Counts from firstId up to the first gap, so variants must be numbered without holes: with
    // 1000, 1001 and 1003 present the count is 2.
    int16_t count = 0;
    while (count < kMaxVoiceVariants && HasResource(kResTypeSnd, static_cast<int16_t>(firstId + count))) ++count;
    return count;
}

int16_t MeasureSound(int16_t id)
{
    Handle h = GetResource(kResTypeSnd, id);
    if (h == nullptr) return kDefaultSpoolTicks;
    SoundFileInfo info{};
    const bool parsed = *h != nullptr && ParseSoundFile(&info, reinterpret_cast<const uint8_t*>(*h),
                                                        static_cast<uint32_t>(GetHandleSize(h))) == 0;
    // The handle can go before the length is worked out, because the frame count and rate are
    // already copied into info.
    ReleaseResource(h);
    return parsed ? SoundLengthTicks(info.frames, info.rate) : kDefaultSpoolTicks;
}

void LoadTable(SoundSample** table, int count, int16_t firstId)
{
    for (int i = 0; i < count; ++i) table[i] = GetSoundResource(static_cast<int16_t>(firstId + i));
}

SoundPlayParams Request(const SoundSample* sound)
{
    const auto volume = static_cast<uint16_t>(*GetLoadingHooks().volume);
    return SoundPlayParams{sound, 0, kSoundNormalRate, nullptr, 0, kRequestPriority, volume, volume, 0};
}

}  // namespace

int16_t SoundLengthTicks(uint32_t frames, uint32_t rate)
{
    // Guards the division below; a sound without a rate gets the default length.
    if (rate == 0) return kDefaultSpoolTicks;
    // 60 x frames overflows 32 bits for a sound of a few minutes.
    const int64_t ticks = static_cast<int64_t>(frames) * 60 / rate;
    // One second, 22050 frames at rate 22050, gives 60. Anything beyond 32767 ticks, about nine
    // minutes, is held there, since the cast could otherwise turn it negative.
    return static_cast<int16_t>(std::min<int64_t>(ticks, 32767));
}

void LoadSounds()
{
    for (int v = 0; v < kVoiceCount; ++v) {
        // Each voice has a block of 100 IDs and each cue kind 10 within it: voice 2, kind 3 starts
        // at 1230.
        for (int k = 0; k < kVoiceCueKindCount; ++k)
            VoiceCueCounts[v][k] = CountVoiceVariants(static_cast<int16_t>(1000 + 100 * v + 10 * k));
    }
    SpoolTicks[0] = MeasureSound(128);
    SpoolTicks[1] = MeasureSound(129);
    for (int i = 0; i < kInterfaceSoundCount; ++i) InterfaceSounds[i] = GetSoundResource(kInterfaceSoundIds[i]);
    LoadTable(EffectSounds, kEffectSoundCount, 150);
    LoadTable(WeaponSounds, kWeaponSoundCount, 200);
    LoadTable(ExplosionSounds, kExplosionSoundCount, 300);
    HyperspaceSoundRequest = Request(InterfaceSounds[0]);
    StellarSoundRequest = Request(nullptr);
}
