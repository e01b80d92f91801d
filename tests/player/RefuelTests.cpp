// Fuel bought on landing with the automatic-refuel outfit.
#include <gtest/gtest.h>

#include "game/player/Refuel.h"
#include "game/ships/ShipAttributes.h"
#include "tests/player/DailyWorldFixture.h"

#include "platform/Forbidden.h"

namespace {

using RefuelTest = DailyWorldTest;

TEST_F(RefuelTest, TheTankFillsAsFarAsTheCashGoes)
{
    Ships[0].shipClass = 0;
    ShipClasses[0].fuel = 300;
    Outfits[4].modifierType[1] = 19;
    const int32_t max = GetMaxFuel(0);
    ASSERT_EQ(max, 300);

    struct Case {
        float fuel;
        int32_t cash;
        float fuelAfter;
        int32_t cashAfter;
    };
    const Case cases[] = {
        {100.5f, 1000, static_cast<float>(max), 1000 - (max - 100)},  // the fraction is dropped first
        {100.0f, 50, 150.0f, 0},                                      // short cash buys what it can
        {static_cast<float>(max), 1000, static_cast<float>(max), 1000},
        {100.0f, 0, 100.0f, 0},
    };
    for (const Case& c : cases) {
        PlayerOutfitCounts[4] = 1;
        Ships[0].fuel = c.fuel;
        Ships[0].credits = c.cash;
        RefuelOnLanding();
        EXPECT_EQ(Ships[0].fuel, c.fuelAfter) << c.fuel << " " << c.cash;
        EXPECT_EQ(Ships[0].credits, c.cashAfter) << c.fuel << " " << c.cash;
    }
    // Without the outfit nothing is bought.
    PlayerOutfitCounts[4] = 0;
    Ships[0].fuel = 10.0f;
    RefuelOnLanding();
    EXPECT_EQ(Ships[0].fuel, 10.0f);
}

}  // namespace
