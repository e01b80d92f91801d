// Empty record tables, a debug log open in the test's own folder, a fixed
// date and seed: the world the daily passes run over. log() gives what the
// test's code wrote to the log after the heading.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/flow/DebugLog.h"
#include "game/player/GameDate.h"
#include "game/player/Ranks.h"
#include "game/player/StatusBar.h"
#include "game/player/Util.h"
#include "tests/game/DebugLogFile.h"
#include "tests/toolbox/ResourceFixture.h"

class DailyWorldTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        InitArrays();
        InitObjects();
        std::ofstream(folder_ / "debuglog.txt").put('\n');
        OpenDebugLog("9:debuglog.txt");
        heading_ = ReadDebugLog(folder_).size();
        ASSERT_TRUE(IsDebugLogOpen());
        RandomSeed = 12345;
        CurrentGameDate = GameDate{2300, 1, 1};
        CurrentRank = -1;
        CargoPanelDirty = FuelPanelDirty = false;
    }
    void TearDown() override
    {
        CloseDebugLog();
        DisposeArrays();
        ResourceTest::TearDown();
    }
    std::string Log() const { return ReadDebugLog(folder_).substr(heading_); }

    // The next n draws of RandomInt from the current seed, the seed untouched.
    static int16_t PeekDraw(int16_t n)
    {
        const uint32_t seed = RandomSeed;
        const int16_t value = RandomInt(n);
        RandomSeed = seed;
        return value;
    }
    // A seed whose next RandomInt(n) gives value.
    static uint32_t SeedGiving(int16_t n, int16_t value)
    {
        for (uint32_t seed = 1; seed < 1000000; ++seed) {
            RandomSeed = seed;
            if (RandomInt(n) == value) return seed;
        }
        ADD_FAILURE() << "no seed gives " << value;
        return 1;
    }

private:
    size_t heading_ = 0;
};
