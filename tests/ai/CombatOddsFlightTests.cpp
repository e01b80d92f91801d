// How a fight grows in the sample universe's flight, run frame by frame
// through the frame update: every ship's odds are worked out in turn, also
// once a new ship has taken the slot whose turn it was; a hit on a trader
// turns an allied warship on the player; and a call for reinforcements
// brings the system's defence fleet after its delay.
#include <gtest/gtest.h>

#include <vector>

#include "game/ai/AIGoals.h"
#include "game/ai/CombatOdds.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/flow/FrameUpdate.h"
#include "game/flow/GameLoop.h"
#include "game/player/ShipState.h"
#include "game/ships/Damage.h"
#include "game/ships/ShipCreation.h"
#include "sprites/SpriteWorld.h"
#include "tests/ai/AISceneFixture.h"
#include "toolbox/EventServices.h"

#include "platform/Forbidden.h"

namespace {

// The sample's dudes and fleets.
constexpr int16_t kPatrolSquadron = 1;
constexpr int16_t kPatrolGovernment = 0;
constexpr int16_t kReinforcementAIType = kAIInterceptor;
// A full turn of the odds visits slots 1..63 once, a frame for each ship.
constexpr int kOddsTurnFrames = kShipSlots;

class AIScene : public AIFlightScene {
protected:
    static bool OddsEligible(int16_t slot)
    {
        const ShipObject& ship = Ships[slot];
        return ship.active != 0 && ship.aiType >= 1 && ship.systemIndex == GetCurrentSystem();
    }

    // The ships whose odds were worked out over the frames: their marker
    // turned into odds.
    std::vector<int16_t> OddsVisits(int frames)
    {
        std::vector<int16_t> visited;
        for (int frame = 0; frame < frames; ++frame) {
            float before[kShipSlots];
            for (int16_t slot = 0; slot < kShipSlots; ++slot) before[slot] = Ships[slot].aiOdds;
            RunGameFrame();
            for (int16_t slot = 1; slot < kShipSlots; ++slot) {
                if (before[slot] < 0.0f && Ships[slot].aiOdds >= 0.0f && OddsEligible(slot)) visited.push_back(slot);
            }
        }
        return visited;
    }

    // The Concord's ships flying as reinforcements (the system's own traffic
    // may bring others meanwhile).
    static int16_t ConcordReinforcements()
    {
        int16_t n = 0;
        for (int16_t slot = 1; slot < kShipSlots; ++slot) {
            const ShipObject& ship = Ships[slot];
            n += ship.active != 0 && ship.government == kPatrolGovernment && ship.aiType == kReinforcementAIType ? 1 : 0;
        }
        return n;
    }
};

bool Visited(const std::vector<int16_t>& visits, int16_t slot)
{
    for (const int16_t v : visits)
        if (v == slot) return true;
    return false;
}

TEST_F(AIScene, TheOddsVisitEveryShipInTurnAlsoAfterANewShipTakesTheDueSlot)
{
    std::vector<int16_t> crowd;
    for (int i = 0; i < 6; ++i) {
        crowd.push_back(MakeBeside(static_cast<int16_t>(i % 3), 150.0f + 60.0f * i, 200.0f));
        ASSERT_GT(crowd.back(), 0);
    }
    std::vector<int16_t> visits = OddsVisits(kOddsTurnFrames);
    for (const int16_t slot : crowd) EXPECT_TRUE(Visited(visits, slot)) << "slot " << slot;

    // The ship whose turn is next is destroyed and a new one takes its slot
    // before its turn comes.
    int16_t due = -1;
    for (int frame = 0; frame < kOddsTurnFrames && due < 0; ++frame) {
        for (const int16_t slot : crowd)
            if (Ships[slot].aiOdds < 0.0f) due = slot;
        if (due < 0) RunGameFrame();
    }
    ASSERT_GT(due, 0) << "the turn never came to a ship";
    Ships[due].active = 0;
    const int16_t fresh = MakeBeside(kGuildTraders, -200.0f, 100.0f);
    ASSERT_EQ(fresh, due);
    visits = OddsVisits(2 * kOddsTurnFrames);
    for (const int16_t slot : crowd) EXPECT_TRUE(Visited(visits, slot)) << "slot " << slot;
}

TEST_F(AIScene, AHitOnATraderTurnsAnAlliedWarshipOnThePlayer)
{
    const int16_t trader = MakeBeside(kGuildTraders, 120.0f, 0.0f);
    const int16_t warship = MakeBeside(kConcordPatrol, -150.0f, 80.0f);
    const int16_t raider = MakeBeside(kReaverRaiders, 0.0f, 250.0f);
    ASSERT_GT(trader, 0);
    ASSERT_GT(warship, 0);
    ASSERT_GT(raider, 0);
    ASSERT_EQ(Ships[warship].aiType, kAIWarship);
    // Hit before its first decision: once it decides, the warship turns on
    // the raider, and a ship already fighting is not called to the trader.
    ASSERT_NE(Ships[warship].aiGoal, kGoalFightSh);

    const FloatPoint at{Ships[trader].x, Ships[trader].y};
    ApplyDamage(trader, &at, 0, 5, 5, 0, true, true, false, false, false, 0);
    EXPECT_EQ(Ships[warship].aiGoal, kGoalFightSh);
    EXPECT_EQ(Ships[warship].target, 0);
    EXPECT_NE(Ships[raider].target, 0) << "the traders' enemies stay out of it";
    for (int frame = 0; frame < 30; ++frame) RunGameFrame();
    EXPECT_EQ(Ships[warship].aiGoal, kGoalFightSh);
    EXPECT_EQ(Ships[warship].target, 0);
}

TEST_F(AIScene, CalledReinforcementsArriveAfterTheSystemsDelay)
{
    struct Case {
        int16_t delay;
        int arrivalFrame;
    };
    for (const Case c : {Case{50, 50}, Case{0, 1}}) {
        SCOPED_TRACE(c.delay);
        for (int16_t slot = 1; slot < kShipSlots; ++slot) Ships[slot].active = 0;
        StarSystem& here = SystemAt(GetCurrentSystem());
        here.reinforcementFleet = kPatrolSquadron;
        here.reinforcementDelay = c.delay;
        here.reinforcementInterval = 1;
        here.reinforcementTimer = -1.0f;
        here.reinforcementCounter = 0;
        const int16_t caller = MakeBeside(kConcordPatrol, 100.0f, 0.0f);
        ASSERT_GT(MakeBeside(kReaverRaiders, 300.0f, 0.0f), 0);
        ASSERT_GT(MakeBeside(kReaverRaiders, 300.0f, 60.0f), 0);
        ASSERT_GT(caller, 0);
        // Outnumbered, as the frame update's turn of the odds finds.
        for (int frame = 0; frame < kOddsTurnFrames && Ships[caller].aiOdds <= 0.0f; ++frame) RunGameFrame();
        ASSERT_GT(Ships[caller].aiOdds, 0.0f);
        ASSERT_TRUE(CallReinforcements(caller, false));

        ASSERT_EQ(ConcordReinforcements(), 0);
        int arrival = -1;
        for (int frame = 1; frame <= c.arrivalFrame + 5 && arrival < 0; ++frame) {
            RunGameFrame();
            if (ConcordReinforcements() > 0) arrival = frame;
        }
        EXPECT_EQ(arrival, c.arrivalFrame);
        EXPECT_EQ(here.reinforcementTimer, -1.0f);
        EXPECT_FALSE(CallReinforcements(caller, true)) << "one fleet a day";
    }
}

}  // namespace
