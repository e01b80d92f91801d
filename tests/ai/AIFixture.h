// Six ships in the player's system: the player, the player's escort, a navy
// warship fighting the player, a merchant, a pirate (whose government attacks
// everyone) raiding the merchant, and a ship without a government. The navy
// and the merchants are allied; the navy and the pirates are enemies.
#pragma once

#include <algorithm>
#include <iterator>

#include "game/ai/AIGoals.h"
#include "game/data/AITypes.h"
#include "game/player/Governments.h"
#include "tests/ships/ShipTableFixture.h"

class AITest : public ShipTableTest {
protected:
    static constexpr int16_t kPlayer = 0;
    static constexpr int16_t kEscort = 1;
    static constexpr int16_t kWarship = 2;
    static constexpr int16_t kTrader = 3;
    static constexpr int16_t kPirate = 4;
    static constexpr int16_t kLoner = 5;

    static constexpr int16_t kNavy = 1;
    static constexpr int16_t kMerchants = 2;
    static constexpr int16_t kPirates = 3;

    void SetUp() override
    {
        ShipTableTest::SetUp();
        for (int g = 0; g < kGovernmentCount; ++g) Define(Governments[g], -1);
        Define(Governments[0], 100);
        Define(Governments[kNavy], 101);
        Define(Governments[kMerchants], 102);
        Define(Governments[kPirates], 103);
        Governments[kNavy].allyClasses[0] = 102;
        Governments[kNavy].enemyClasses[0] = 103;
        Governments[kPirates].flags = kGovtFlagAttacksAll;
        SystemAt(kHomeSystem).government = kNavy;
        Ships[kPlayer].leader = -1;
        Ships[kPlayer].target = -1;
        Ships[kPlayer].government = -1;

        ShipObject& escort = Escort(kEscort);
        escort.aiGoal = kGoalProtect;
        escort.target = -1;
        ShipObject& warship = Ship(kWarship, kNavy, kAIWarship);
        warship.aiGoal = kGoalFightSh;
        warship.target = kPlayer;
        ShipObject& trader = Ship(kTrader, kMerchants, kAITrader);
        trader.aiGoal = kGoalGoStel;
        trader.navTarget = 40;
        ShipObject& pirate = Ship(kPirate, kPirates, kAIWarship);
        pirate.aiGoal = kGoalFightSh;
        pirate.target = kTrader;
        ShipObject& loner = Ship(kLoner, -1, kAITrader);
        loner.aiGoal = kGoalWait;
    }

    static void Define(Government& g, int16_t cls)
    {
        std::fill(std::begin(g.classes), std::end(g.classes), int16_t{-1});
        std::fill(std::begin(g.allyClasses), std::end(g.allyClasses), int16_t{-1});
        std::fill(std::begin(g.enemyClasses), std::end(g.enemyClasses), int16_t{-1});
        g.classes[0] = cls;
        g.flags = 0;
        g.voiceModifier = -1;
    }

    // An idle ship of the government, without target.
    static ShipObject& Ship(int16_t slot, int16_t government, int16_t aiType)
    {
        ShipObject& ship = Place(slot);
        ship.government = government;
        ship.aiType = aiType;
        ship.target = ship.navTarget = -1;
        ship.aiGoal = kGoalHiJack;
        return ship;
    }
};
