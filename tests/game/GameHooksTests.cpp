/*
 * Checks that InstallGameHooks routes RandomInt through the game's own generator: from the same
 * seed, both functions yield the same eight draws.
 */
#include <gtest/gtest.h>

#include "game/flow/GameHooks.h"
#include "game/player/Util.h"
#include "toolbox/GameRandom.h"

#include "platform/Forbidden.h"

TEST(GameHooksTest, LowerLayersDrawFromTheGamesOneSequence)
{
    InstallGameHooks();
    RandomSeed = 1;
    int16_t drawn[8];
    for (int16_t& value : drawn) value = GameRandomInt(1000);
    RandomSeed = 1;
    for (const int16_t value : drawn) EXPECT_EQ(value, RandomInt(1000));
    SetRandomIntProc(nullptr);
}
