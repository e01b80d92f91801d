// Traders of the sample universe deciding in the real frame update: one in a
// system without stellars leaves or waits, one that stopped here leaves at
// its next idle decision, and a brave one fights an attacker within 1250 and
// runs from one farther off, calling the player for help either way.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/ai/AIGoals.h"
#include "game/ai/CommText.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/player/ShipState.h"
#include "game/screens/StatusMessage.h"
#include "tests/ai/AISceneFixture.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

namespace {

using TrafficScene = AISceneTest;

TEST_F(TrafficScene, ATraderInASystemWithoutStellarsLeavesOrWaits)
{
    for (int16_t& st : SystemAt(GetCurrentSystem()).stellars) st = -1;
    for (const bool canJump : {true, false}) {
        SCOPED_TRACE(canJump);
        if (!canJump) ShipClasses[kWren].fuel = 0;
        const int16_t slot = Make(kGuildTraders, kWren, kOpenSpace, kOpenSpace);
        ShipObject& trader = Ships[slot];
        RunGameFrame();
        if (canJump) {
            EXPECT_EQ(trader.aiGoal, kGoalHypOut);
            ASSERT_GT(RunUntil([&] { return trader.active == 0; }), 0);
            continue;
        }
        EXPECT_EQ(trader.aiGoal, kGoalWait);
        for (int frame = 0; frame < 600; ++frame) {
            RunGameFrame();
            ASSERT_NE(trader.aiGoal, kGoalHypOut) << frame;
            ASSERT_NE(trader.aiGoal, kGoalGoStel) << frame;
        }
        EXPECT_NE(trader.active, 0);
    }
}

TEST_F(TrafficScene, ATraderThatStoppedHereLeavesAtItsNextIdleDecision)
{
    const int16_t stellar = FirstStellar();
    ASSERT_GE(stellar, 0);
    const int16_t slot = Make(kGuildTraders, kWren, StellarAt(stellar).x + 700.0f, StellarAt(stellar).y - 400.0f);
    ShipObject& trader = Ships[slot];
    trader.aiGoal = kGoalGoStel;
    trader.navTarget = stellar;
    ASSERT_GT(RunUntil([&] { return trader.aiGoal != kGoalGoStel; }), 0);
    EXPECT_EQ(trader.lastStellar, stellar);
    // It never heads for a stellar again, whatever the system holds.
    ASSERT_GT(RunUntil([&] { return trader.aiGoal != kGoalHiJack; }), 0);
    EXPECT_EQ(trader.aiGoal, kGoalHypOut);
    EXPECT_GT(RunUntil([&] { return trader.active == 0 || trader.aiGoal == kGoalGoStel; }), 0);
    EXPECT_EQ(trader.active, 0);
}

TEST_F(TrafficScene, ABraveTraderFightsAt1250AndRunsAt1300CallingForHelp)
{
    LoadStartupStrings();
    struct Case {
        float dx;
        AIGoal goal;
    };
    for (const Case c : {Case{1250.0f, kGoalFightSh}, Case{1300.0f, kGoalDefRet}}) {
        SCOPED_TRACE(c.dx);
        for (int16_t slot = 1; slot < kShipSlots; ++slot) Ships[slot].active = 0;
        StatusMessageLine = {};
        const int16_t slot = Make(kGuildTraders, kCaravel, kOpenSpace, kOpenSpace);
        const int16_t raider = Make(kReaverRaiders, kCutter, kOpenSpace + c.dx, kOpenSpace);
        ASSERT_GT(raider, 0);
        // The raider holds still while the trader makes up its mind.
        Ships[raider].waitTimer = 1000.0f;
        Ships[raider].aiGoal = kGoalWait;
        ShipObject& trader = Ships[slot];
        trader.aiType = kAIBraveTrader;
        trader.target = raider;
        trader.damageTally = 1;
        RunGameFrame();
        EXPECT_EQ(trader.aiGoal, c.goal);
        // Running, or fighting a warship, it calls for help.
        ASSERT_GT(Ships[raider].aiType, kAIBraveTrader);
        const std::string line(reinterpret_cast<const char*>(StatusMessageLine.text + 1), StatusMessageLine.text[0]);
        EXPECT_EQ(line.rfind(ClassHailName(trader) + ":  ", 0), 0u) << line;
    }
}

}  // namespace
