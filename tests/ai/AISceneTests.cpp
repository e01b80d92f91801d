// Ships of the sample universe carrying out their goals in the real frame
// update, seeded, one frame step a frame: a trader stops at a stellar and
// stays, a warship leaves by hyperspace after its jump time and an escort
// follows its leader out, a ship refuels the player, ships dock to repair or
// plunder and drift off, and a carrier launches a fighter and takes it back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "game/ai/AIGoals.h"
#include "game/data/AITypes.h"
#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/player/ShipState.h"
#include "game/player/SoundPlay.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipCreation.h"
#include "platform/Ticks.h"
#include "tests/ai/AISceneFixture.h"

#include "platform/Forbidden.h"

namespace {

TEST_F(AISceneTest, TraderStopsAtAStellarAndStaysAWhile)
{
    const int16_t stellar = FirstStellar();
    ASSERT_GE(stellar, 0);
    const float sx = StellarAt(stellar).x;
    const float sy = StellarAt(stellar).y;
    const int16_t slot = Make(kGuildTraders, kWren, sx + 700.0f, sy - 400.0f);
    ShipObject& trader = Ships[slot];
    trader.aiGoal = kGoalGoStel;
    trader.navTarget = stellar;

    ASSERT_GT(RunUntil([&] { return trader.aiGoal == kGoalHiJack; }), 0);
    EXPECT_EQ(trader.lastStellar, stellar);
    // The approach radius of a class that turns 3 degrees a frame.
    const float radius = (9.0f - std::min(GetTurnRate(slot), 8.0f)) * 8.0f + 32.0f;
    EXPECT_LE(std::fabs(trader.x - std::trunc(sx)), radius);
    EXPECT_LE(std::fabs(trader.y - std::trunc(sy)), radius);
    const float x = trader.x;
    const float y = trader.y;
    const int stay = RunUntil([&] { return !AIIsWaiting(slot); });
    EXPECT_GE(stay, 299);
    EXPECT_LE(stay, 500);
    EXPECT_EQ(trader.x, x);
    EXPECT_EQ(trader.y, y);
}

TEST_F(AISceneTest, WarshipLeavesByHyperspaceAfterItsJumpTime)
{
    const int16_t slot = Make(kConcordPatrol, kKestrel, kOpenSpace, kOpenSpace);
    AIHyperOut(slot);
    ExpectJumpTakesItsTime(slot);
}

// The leader is on its way out; the escort told to follow takes its leader's
// jump, copies its run-up and is gone too. An escort that breaks away to
// jump by itself has run its own jump more than 30 frames.
TEST_F(AISceneTest, EscortFollowsItsLeaderOut)
{
    const int16_t leader = Make(kConcordPatrol, kHalberd, kOpenSpace, kOpenSpace);
    const int16_t follower = Make(kConcordPatrol, kKestrel, kOpenSpace + 60.0f, kOpenSpace);
    ShipObject& escort = Ships[follower];
    escort.leader = leader;
    escort.aiType = kAIEscort;
    AIHyperOut(leader);
    RunGameFrame();
    escort.aiGoal = kGoalHypPr;

    bool tookTheJump = false;
    // Which of the two is gone first depends on when their ticks run out;
    // a ship gone frees its slot for arrivals, so its leaving is noted once.
    bool leaderLeft = false;
    bool escortLeft = false;
    for (int frame = 0; frame < kLongEnough && !(escortLeft && leaderLeft); ++frame) {
        const bool hadLeader = escort.leader == leader;
        RunGameFrame();
        leaderLeft = leaderLeft || Ships[leader].active == 0;
        if (!escortLeft && escort.active == 0) {
            escortLeft = true;
            EXPECT_EQ(escort.systemIndex, -1);
        }
        if (escortLeft) continue;
        tookTheJump |= escort.aiBehaviour == kBehaviourJmpPar;
        if (hadLeader && escort.leader == -1 && escort.active != 0) {
            SCOPED_TRACE(frame);
            EXPECT_GT(escort.jumpTimer, 30.0f);
            EXPECT_EQ(escort.aiGoal, kGoalHypOut);
            EXPECT_EQ(escort.aiBehaviour, kBehaviourHypJmp);
            EXPECT_EQ(escort.aiType, ShipClasses[kKestrel].aiType);
        }
    }
    EXPECT_TRUE(tookTheJump);
    EXPECT_TRUE(escortLeft);
    EXPECT_TRUE(leaderLeft);
}

TEST_F(AISceneTest, RefuelsThePlayerJustPastAFullJump)
{
    Ships[0].fuel = 40.0f;
    const int16_t slot = Make(kGuildTraders, kCaravel, Ships[0].x + 60.0f, Ships[0].y);
    AIRefuelPlayer(slot);
    ASSERT_GT(RunUntil([&] { return Ships[slot].aiGoal != kGoalRefuel; }), 0);
    EXPECT_GT(Ships[0].fuel, 100.0f);
    EXPECT_LE(Ships[0].fuel, 101.0f);
    EXPECT_EQ(Ships[slot].aiGoal, kGoalHiJack);
    EXPECT_EQ(Ships[slot].target, -1);
}

// A ship docks with a disabled one, boards it for 100..179 frames, does its
// errand, then drifts off along its heading for 100 frames before it is idle.
struct DockingCase {
    const char* name;
    int16_t dude;
    int16_t shipClass;
    int16_t (*start)(int16_t slot);  // the docked ship
    void (*check)(int16_t slot, int16_t docked);
};

const DockingCase kDockings[] = {
    {"Repair", kConcordPatrol, kKestrel,
     [](int16_t slot) {
         Ships[0].armour = GetMaxArmor(0) * 0.1f;
         AIRepairPlayer(slot);
         return int16_t{0};
     },
     [](int16_t, int16_t docked) {
         EXPECT_FALSE(IsShipDisabled(docked));
         Ships[docked].armour -= 1.0f;
         EXPECT_TRUE(IsShipDisabled(docked));  // just above the disabled line
     }},
    {"Plunder", kReaverRaiders, kCutter,
     [](int16_t slot) {
         const int16_t victim = AISceneTest::Make(kGuildTraders, kCaravel, Ships[0].x - 300.0f, Ships[0].y + 200.0f);
         Ships[victim].armour = 1.0f;
         Ships[victim].cargo[2] = 80;
         Ships[slot].aiGoal = kGoalPlunder;
         Ships[slot].target = victim;
         return victim;
     },
     [](int16_t slot, int16_t docked) {
         EXPECT_GT(Ships[slot].cargo[2], 0);
         EXPECT_EQ(Ships[slot].cargo[2] + Ships[docked].cargo[2], 80);
     }},
};

class DockingScene : public AISceneTest, public testing::WithParamInterface<DockingCase> {};

TEST_P(DockingScene, DocksDoesItsErrandAndDriftsOff)
{
    const DockingCase& row = GetParam();
    const int16_t slot = Make(row.dude, row.shipClass, Ships[0].x + 150.0f, Ships[0].y - 100.0f);
    ShipObject& ship = Ships[slot];
    const int16_t docked = row.start(slot);
    ASSERT_GT(RunUntil([&] { return ship.aiGoal == kGoalUnPlunder; }), 0);
    EXPECT_LE(std::fabs(ship.x - Ships[docked].x), 3.0f);
    EXPECT_LE(std::fabs(ship.y - Ships[docked].y), 3.0f);
    row.check(slot, docked);
    EXPECT_EQ(ship.target, -1);

    FloatPoint drifted{ship.x, ship.y};
    MoveByAngle(static_cast<int16_t>(ship.heading), 0.7f, &drifted);
    RunGameFrame();
    EXPECT_NEAR(ship.x, drifted.x, 0.01f);
    EXPECT_NEAR(ship.y, drifted.y, 0.01f);
    const int drift = RunUntil([&] { return ship.aiGoal != kGoalUnPlunder; });
    EXPECT_GE(drift, 98);
    EXPECT_LE(drift, 101);
    EXPECT_EQ(ship.aiGoal, kGoalHiJack);
}

INSTANTIATE_TEST_SUITE_P(Errands, DockingScene, testing::ValuesIn(kDockings),
                         [](const testing::TestParamInfo<DockingCase>& info) { return std::string(info.param.name); });

// The Halberd fighting a raider launches a Gnat from its bay; sent home, the
// Gnat docks and the bay has its fighter back.
TEST_F(AISceneTest, CarrierLaunchesAFighterAndTakesItBack)
{
    const int16_t carrierSlot = Make(kConcordPatrol, kHalberd, kOpenSpace, kOpenSpace);
    const int16_t raider = Make(kReaverRaiders, kCutter, kOpenSpace + 600.0f, kOpenSpace);
    ShipObject& carrier = Ships[carrierSlot];
    ASSERT_EQ(Weapons[kGnatBay].ammoType - kFirstRecordID, kGnat);
    const int16_t carried = carrier.weapons[kGnatBay].ammo;
    ASSERT_GT(carried, 0);
    carrier.aiGoal = kGoalFightSh;
    carrier.target = raider;

    int16_t fighter = -1;
    ASSERT_GT(RunUntil([&] {
                  for (int16_t s = 1; s < kShipSlots; ++s) {
                      if (Ships[s].active != 0 && Ships[s].shipClass == kGnat) fighter = s;
                  }
                  return fighter > 0;
              }),
              0);
    EXPECT_EQ(Ships[fighter].leader, carrierSlot);
    EXPECT_EQ(Ships[fighter].aiType, kAIFighter);
    EXPECT_EQ(carrier.weapons[kGnatBay].ammo, carried - 1);

    // With its enemy gone the carrier has nothing left to fight.
    Ships[raider].active = 0;
    carrier.aiGoal = kGoalWait;
    carrier.target = -1;
    AISendHome(fighter);
    ASSERT_GT(RunUntil([&] { return Ships[fighter].active == 0; }), 0);
    EXPECT_EQ(Ships[fighter].leader, -1);
    EXPECT_EQ(Ships[fighter].aiType, -1);
    EXPECT_EQ(carrier.weapons[kGnatBay].ammo, carried);
}

}  // namespace
