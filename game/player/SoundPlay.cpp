/*
 * Works out how loud a sound is from its place relative to the listener and hands it to the mixer.
 * SoundVolumesAt yields a volume for each side, scaled from EffectsVolume, and PlayGameSound
 * averages the pair into the single volume it passes on. UpdateSoundVolume must run after the
 * preference changes, because the other calls read only the stored EffectsVolume.
 */
#include "game/player/SoundPlay.h"

#include <algorithm>

#include "game/data/GameSounds.h"
#include "game/flow/GameLoop.h"
#include "game/flow/Preferences.h"
#include "game/ships/Geometry.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

// Effects placed by SoundVolumesAt stay silent until UpdateSoundVolume has run.
int16_t EffectsVolume = 0;

namespace {

constexpr int64_t kFullVolumeDistance = 200;
constexpr int64_t kNearFactor = 722500;  // 850 squared
constexpr int64_t kFarFactor = kFullVolumeDistance * kFullVolumeDistance;
constexpr int32_t kMaxEffectsVolume = 256;
constexpr int32_t kVolumePerLevel = 8;

}  // namespace

void PlayGameSound(const SoundSample* sound, uint16_t priority, int32_t volume1, int32_t volume2)
{
    const int32_t mean = std::clamp((volume1 + volume2) / 2, 0, static_cast<int32_t>(UINT16_MAX));
    Sound_Play(sound, priority, static_cast<uint16_t>(mean));
}

SoundVolumes SoundVolumesAt(FloatPoint sound, FloatPoint listener)
{
    const int32_t v = EffectsVolume;
    if (v <= 0) return {0, 0};
    const int64_t dx = TruncToInt32(static_cast<double>(sound.x) - listener.x);
    const int64_t dy = TruncToInt32(static_cast<double>(sound.y) - listener.y);
    // Squared in 64 bits: two places far apart would overflow 32.
    const int64_t d = dx * dx + dy * dy;
    if (d <= kFarFactor) return {v, v};
    const int32_t floor = std::max(v / 8, 1);
    const auto clamped = [v, floor](int64_t volume) {
        return static_cast<int32_t>(std::clamp<int64_t>(volume, floor, v));
    };
    // At volume 256 and 1000 units to one side, near is 256 * 722500 / 1000000 = 184; far comes to
    // 10 and is raised to the floor of 32. The upper clamp keeps near at full volume out to 850
    // units.
    const int32_t near = clamped(v * kNearFactor / d);
    const int32_t far = clamped(v * kFarFactor / d);
    if (dx > kFullVolumeDistance) return {near, far};
    if (dx < -kFullVolumeDistance) return {far, near};
    // With no more than 200 units of sideways offset neither side is favoured, however great the
    // vertical distance.
    return {near, near};
}

bool PlaySoundAt(const SoundSample* sound, uint16_t priority, FloatPoint at, FloatPoint listener)
{
    const SoundVolumes volumes = SoundVolumesAt(at, listener);
    PlayGameSound(sound, priority, volumes.first, volumes.second);
    return true;
}

void UpdateSoundVolume()
{
    EffectsVolume = static_cast<int16_t>(std::clamp(Prefs.volume * kVolumePerLevel, 0, kMaxEffectsVolume));
}

int16_t GetPlayerModeValue() { return SpoolTicks[DoubleSpeed ? 1 : 0]; }
