// Two AI ships for the behaviour step: the one under test at the origin,
// heading east, and a second one as its target or navigation target. The
// class turns 5 degrees a frame; acceleration and top speed come from the
// bare table's class.
#pragma once

#include "game/ai/AIBehaviours.h"
#include "game/ai/AIGoals.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAttributes.h"
#include "tests/ai/AIShipFixture.h"

class BehaviourTest : public AIShipTest {
protected:
    static constexpr int16_t kSelf = 2;
    static constexpr int16_t kOther = 3;
    static constexpr int16_t kOtherClass = 3;

    void SetUp() override
    {
        AIShipTest::SetUp();
        MakeTrigTables();
        for (const int16_t c : {kAIClass, kOtherClass}) {
            ShipClasses[c].turnRate = 5.0f;
            ShipClasses[c].acceleration = 1.0f;
            ShipClasses[c].topSpeed = 4.0f;
            ShipClasses[c].maxArmour = 100;
        }
        ShipObject& self = Place(kSelf);
        self.heading = 90.0f;
        self.target = kOther;
        ShipObject& other = Place(kOther, kOtherClass);
        other.x = 1000.0f;
    }

    static ShipObject& Self() { return Ships[kSelf]; }
    static ShipObject& Other() { return Ships[kOther]; }
    static void Step() { AIBehaviourStep(kSelf); }
    static float Acceleration() { return GetAcceleration(kSelf); }
    static float TopSpeed() { return GetTopSpeed(kSelf); }

    // The seed after the given draws, from the present seed.
    static uint32_t SeedAfter(std::initializer_list<int16_t> draws)
    {
        const uint32_t saved = RandomSeed;
        for (const int16_t n : draws) RandomInt(n);
        const uint32_t after = RandomSeed;
        RandomSeed = saved;
        return after;
    }
};
