// The record tables set up empty with the player's ship in slot 0, AI ships
// placed straight into their slots, and the loop globals the AI reads put
// back after each test.
#pragma once

#include <gtest/gtest.h>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/flow/GameLoop.h"
#include "game/player/OutfitEffects.h"
#include "game/player/Util.h"

constexpr int16_t kPlayerClass = 1;
constexpr int16_t kAIClass = 2;

class AIShipTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitArrays();
        InitObjects();
        ShipObject& player = Ships[0];
        player.active = 1;
        player.shipClass = kPlayerClass;
        player.armour = 100.0f;
        for (const int16_t c : {kPlayerClass, kAIClass}) ShipClasses[c].maxArmour = 100;
        ShipClasses[kAIClass].acceleration = 1.0f;
        ShipClasses[kAIClass].topSpeed = 4.0f;
        UpdatePlayerAttributes();
        FrameCounter = 0;
        AIThinningLevel = 0;
        FrameStep = 1.0;
        DisplayOnlyPass = false;
        RandomSeed = 12345;
    }
    void TearDown() override
    {
        FrameCounter = saved_.frame;
        AIThinningLevel = saved_.level;
        FrameStep = saved_.step;
        DisplayOnlyPass = saved_.displayOnly;
        RandomSeed = saved_.seed;
        DisposeArrays();
    }

    // An active AI ship of its own side, healthy, with no links.
    static ShipObject& Place(int16_t slot, int16_t shipClass = kAIClass)
    {
        ShipObject& ship = Ships[slot];
        ship.active = 1;
        ship.slot = slot;
        ship.shipClass = shipClass;
        ship.aiType = 1;
        ship.armour = 100.0f;
        ship.classScale = 1.0f;
        ship.leader = ship.target = ship.navTarget = ship.government = -1;
        ship.missionSlot = ship.defendedStellar = ship.person = -1;
        return ship;
    }
    // Below a third of its armour.
    static void Disable(int16_t slot) { Ships[slot].armour = 10.0f; }

private:
    struct Globals {
        int16_t frame = FrameCounter;
        int16_t level = AIThinningLevel;
        double step = FrameStep;
        bool displayOnly = DisplayOnlyPass;
        uint32_t seed = RandomSeed;
    } saved_;
};
