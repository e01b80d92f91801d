// The six-ship scene with a beam to arm ships with, a government that is
// neither friend nor foe of the navy, class strengths and shields for the
// side-strength tests, and the player's class without a government.
#pragma once

#include <initializer_list>

#include "game/ai/WarshipChoosers.h"
#include "game/data/UniverseLoading.h"
#include "tests/ai/AIFixture.h"

class WarshipTest : public AITest {
protected:
    static constexpr int16_t kOthers = 4;  // no lists
    static constexpr int16_t kBeam = 1;    // no ammunition, hurts armour
    static constexpr int16_t kStrongClass = 3;

    void SetUp() override
    {
        AITest::SetUp();
        Define(Governments[kOthers], 104);
        for (const int16_t g : {kNavy, kMerchants, kPirates, kOthers}) Governments[g].retreatOdds = 1.0f;
        ShipClasses[kPlayerClass].government = -1;
        ShipClasses[kStrongClass].maxArmour = 100;
        Weapons[kBeam].guidance = 0;
        Weapons[kBeam].ammoType = -1;
        Weapons[kBeam].armourDamage = 5;
    }

    static constexpr int16_t kPlayerClass = 1;

    static void Arm(int16_t slot) { Ships[slot].weapons[kBeam].count = 1; }
    static void At(int16_t slot, float x, float y)
    {
        Ships[slot].x = x;
        Ships[slot].y = y;
    }
    // Only the player and the given ships stay in play.
    static void Keep(std::initializer_list<int16_t> slots)
    {
        for (int16_t j = 1; j < kShipSlots; ++j) Ships[j].active = 0;
        for (const int16_t j : slots) Ships[j].active = 1;
    }
};
