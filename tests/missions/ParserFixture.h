// Empty record tables and the resource folder of the universe fixture, with
// the player's ship in slot 0 of system 0, the control bits clear and the
// random generator seeded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/flow/PilotFile.h"
#include "game/missions/Parser.h"
#include "game/player/Approach.h"
#include "game/player/Util.h"
#include "tests/game/UniverseFixture.h"
#include "toolbox/Description.h"

class ParserTest : public UniverseTest {
protected:
    void SetUp() override
    {
        UniverseTest::SetUp();
        std::memset(ControlBits, 0, kControlBitCount);
        std::fill(PlayerOutfitCounts, PlayerOutfitCounts + kOutfitCount, int16_t{0});
        Ships[0].active = 1;
        Ships[0].systemIndex = 0;
        PilotGender = 0;
        LandedAtStellar = false;
        MissionContextSlot = -1;
        RandomSeed = 1234;
    }

    static void SetBits(std::initializer_list<int> bits)
    {
        for (int b : bits) ControlBits[b] = 1;
    }
    // The bits of 0..63 that are set.
    static std::vector<int> LowBits()
    {
        std::vector<int> set;
        for (int b = 0; b < 64; ++b) {
            if (ControlBits[b] != 0) set.push_back(b);
        }
        return set;
    }
};
