// The game's sound calls: attenuation by distance, the effects volume from
// the preferences, the spool-up length and the hyperspace request's rate.
#include <gtest/gtest.h>

#include "game/data/GameSounds.h"
#include "game/flow/GameLoop.h"
#include "game/flow/Preferences.h"
#include "game/player/SoundPlay.h"

#include "platform/Forbidden.h"

namespace {

TEST(SoundPlay, VolumesFallWithDistanceAndSide)
{
    // The listener is away from the origin, so a volume computed from the source's position
    // instead of its offset would come out wrong.
    const FloatPoint listener{1000.0f, -500.0f};
    const struct {
        const char* what;
        int16_t volume;
        float dx, dy;
        // For a sound on the right, first is the louder side. The far side falls no lower than an
        // eighth of the effects volume: 64 / 8 = 8 and 256 / 8 = 32. Volume 4 would give 0 there
        // and is raised to 1, but an effects volume of 0 stays silent.
        int32_t first, second;
    } cases[] = {
        {"beside the listener", 64, 10, 10, 64, 64},
        {"200 units away", 64, 200, 0, 64, 64},
        {"300 above: near, clamped to full", 64, 0, -300, 64, 64},
        {"1000 right: near first, far floored at an eighth", 64, 1000, 0, 46, 8},
        {"1000 left: far first", 64, -1000, 0, 8, 46},
        {"600 right of a louder one", 256, 600, 0, 256, 32},
        {"250 below, within the side band", 64, 150, 200, 64, 64},
        // Squared in 32 bits this distance would wrap and come out loud.
        {"100000 right", 64, 100000, 0, 8, 8},
        {"effects volume 0", 0, 1000, 0, 0, 0},
        {"effects volume 0, beside", 0, 0, 0, 0, 0},
        {"a quiet one never below 1", 4, 5000, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EffectsVolume = c.volume;
        const SoundVolumes v = SoundVolumesAt({listener.x + c.dx, listener.y + c.dy}, listener);
        EXPECT_EQ(v.first, c.first);
        EXPECT_EQ(v.second, c.second);
    }
}

TEST(SoundPlay, EffectsVolumeFollowsTheLevelWithinRange)
{
    // The volume is eight times the level, held within 0 to 256. Level 5 gives 40, level 40 would
    // give 320 and is cut to 256, and -3 gives 0.
    const struct {
        int16_t level, volume;
    } cases[] = {{0, 0}, {5, 40}, {8, 64}, {32, 256}, {40, 256}, {-3, 0}};
    for (const auto& c : cases) {
        Prefs.volume = c.level;
        UpdateSoundVolume();
        EXPECT_EQ(EffectsVolume, c.volume) << "level " << c.level;
    }
}

TEST(SoundPlay, SpoolLengthFollowsTheSpeed)
{
    // Entry 0 serves normal speed and entry 1 double speed. They hold different values, so picking
    // the wrong one shows.
    SpoolTicks[0] = 120;
    SpoolTicks[1] = kDefaultSpoolTicks;
    DoubleSpeed = false;
    EXPECT_EQ(GetPlayerModeValue(), 120);
    DoubleSpeed = true;
    EXPECT_EQ(GetPlayerModeValue(), 350);
    // The flag is global and would carry over into later tests.
    DoubleSpeed = false;
}

}  // namespace
