// The armed choosers in the sample universe's flight, frame by frame through
// the frame update: a warship losing a fight runs at its government's odds,
// or only at twice them while allied reinforcements are on their way; and a
// patrol picks the player to inspect and fines the contraband it finds.
#include <gtest/gtest.h>

#include "game/ai/AIGoals.h"
#include "game/ai/CombatOdds.h"
#include "game/ai/WarshipRules.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipState.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipCreation.h"
#include "tests/ai/AISceneFixture.h"

#include "platform/Forbidden.h"

namespace {

// The sample's dudes, governments and fleets.
constexpr int16_t kConcord = 0;
constexpr int16_t kReavers = 2;
constexpr uint16_t kGovtFlagPirate = 0x1000;
constexpr int16_t kConcordSquadron = 1;

class ArmedScene : public AIFlightScene {
protected:
    // A ship of the dude at rest at the offset from the player, flying for
    // nobody, of no temper and no person.
    static int16_t Make(int16_t dude, float dx, float dy)
    {
        const int16_t slot = MakeBeside(dude, dx, dy);
        if (slot <= 0) return -1;
        Ships[slot].person = -1;
        Ships[slot].aggression = 0;
        return slot;
    }

    // Frames until the ship first has the goal; -1 when it has not within n.
    int FramesUntilGoal(int16_t slot, int16_t goal, int n)
    {
        for (int frame = 1; frame <= n; ++frame) {
            RunGameFrame();
            if (Ships[slot].aiGoal == goal) return frame;
        }
        return -1;
    }
};

TEST_F(ArmedScene, WarshipRunsAtItsOddsOrAtTwiceThemWithHelpComing)
{
    struct Case {
        const char* what;
        float share;  // R as a share of the warship's odds
        bool helpComing;
        bool runs;
    };
    const Case cases[] = {
        {"odds past R", 0.9f, false, true},
        {"odds short of R", 1.1f, false, false},
        {"help coming, odds between R and 2R", 0.9f, true, false},
        {"help coming, odds past 2R", 0.45f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int16_t slot = 1; slot < kShipSlots; ++slot) Ships[slot].active = 0;
        RandomSeed = kSeed;
        StarSystem& here = SystemAt(GetCurrentSystem());
        here.reinforcementFleet = c.helpComing ? kConcordSquadron : -1;
        here.reinforcementTimer = c.helpComing ? 5000.0f : -1.0f;
        here.reinforcementCounter = 1;  // none called in meanwhile
        const int16_t warship = Make(kConcordPatrol, 0.0f, 300.0f);
        const int16_t raider = Make(kReaverRaiders, 0.0f, 900.0f);
        ASSERT_GT(Make(kReaverRaiders, 60.0f, 900.0f), 0);
        ASSERT_GT(warship, 0);
        ASSERT_GT(raider, 0);
        // The odds as the warship itself would work them out.
        CalcAIOdds(warship);
        const float odds = Ships[warship].aiOdds;
        ASSERT_GT(odds, 0.0f);
        Governments[kConcord].flags = kGovtFlagWarshipsRetreat;
        Governments[kConcord].retreatOdds = odds * c.share;
        ShipObject& ship = Ships[warship];
        ship.shield = GetMaxShield(warship) * 0.1f;
        ship.target = raider;
        ship.aiGoal = kGoalFightSh;
        EXPECT_EQ(FramesUntilGoal(warship, kGoalDefRet, 20) != -1, c.runs);
    }
}

TEST_F(ArmedScene, PirateBoardsADisabledTraderWhileASecondStandsBack)
{
    Governments[kReavers].flags |= kGovtFlagPirate;
    const int16_t trader = Make(kGuildTraders, 0.0f, 400.0f);
    const int16_t pirates[2] = {Make(kReaverRaiders, -150.0f, 500.0f), Make(kReaverRaiders, 150.0f, 500.0f)};
    ASSERT_GT(trader, 0);
    Ships[trader].armour = GetMaxArmor(trader) * 0.1f;
    Ships[trader].shield = 0.0f;
    bool boarded[2] = {};
    bool stoodBack[2] = {};
    for (int i = 0; i < 2; ++i) {
        ASSERT_GT(pirates[i], 0);
        Ships[pirates[i]].aiType = kAIWarship;
    }
    for (int frame = 0; frame < 600; ++frame) {
        RunGameFrame();
        for (int i = 0; i < 2; ++i) {
            const ShipObject& pirate = Ships[pirates[i]];
            boarded[i] = boarded[i] || pirate.aiGoal == kGoalUnPlunder;
            stoodBack[i] = stoodBack[i] || pirate.aiGoal == kGoalCountWait;
        }
    }
    EXPECT_TRUE((boarded[0] && stoodBack[1]) || (boarded[1] && stoodBack[0]))
        << "boarded " << boarded[0] << boarded[1] << " stood back " << stoodBack[0] << stoodBack[1];
}

TEST_F(ArmedScene, PatrolInspectsThePlayerAndFinesTheContraband)
{
    constexpr int16_t kSmuggled = 1;  // contraband bit the Concord scans for
    constexpr int16_t kOutfit = 0;
    Outfits[kOutfit].contraband = kSmuggled;
    PlayerOutfitCounts[kOutfit] = 1;
    PlayerAttributes.contrabandOutfit = true;
    Governments[kConcord].scanFine = 700;
    Ships[0].credits = 10000;
    const int16_t patrol = Make(kConcordPatrol, 0.0f, 400.0f);
    ASSERT_GT(patrol, 0);
    Ships[patrol].aiType = kAIInterceptor;
    Ships[patrol].aiGoal = kGoalHiJack;
    Ships[patrol].target = -1;
    int inspected = -1;
    for (int frame = 1; frame <= 600 && Ships[0].credits == 10000; ++frame) {
        RunGameFrame();
        if (inspected < 0 && Ships[patrol].aiGoal == kGoalInspect && Ships[patrol].target == 0) inspected = frame;
    }
    EXPECT_GT(inspected, 0) << "the patrol never picked the player";
    EXPECT_EQ(Ships[patrol].lastInspected, 0);
    EXPECT_EQ(Ships[0].credits, 10000 - 700);
    EXPECT_EQ(Ships[patrol].target, 0);
    EXPECT_EQ(Ships[patrol].aiGoal, kGoalFightSh);
}

}  // namespace
