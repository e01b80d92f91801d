// The pirate's choice of a prize and what it does with it: the nearest
// disabled ship worth boarding, plunder or fight by the kind of ship, and
// standing back while another pirate boards its victim.
#include <gtest/gtest.h>

#include "game/ai/AIGoals.h"
#include "game/ai/WarshipChoosers.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/missions/ActiveMissions.h"
#include "tests/ai/AIFixture.h"

#include "platform/Forbidden.h"

namespace {

// Checks the pirate at two points: AIPickPlunderTarget, which searches for a prize when there is
// none, and AIThinkPirate, which decides what to do with a victim already held. The scene starts
// with one valid prize, a disabled trader 100 units away, and each case changes what matters to
// it. The cases edit shared tables, so the scene is rebuilt after each one.
constexpr int16_t kWarshipClass = 3;
constexpr int16_t kCrewlessClass = 4;
constexpr int16_t kGun = 7;

class PirateTest : public AITest {
protected:
    // The second pirate.
    static constexpr int16_t kRival = kLoner;

    void SetUp() override
    {
        AITest::SetUp();
        // The crews are set before the two classes are copied from class 2. In the other order the
        // warship class could lack a crew and be refused for the wrong reason.
        ShipClasses[1].crew = ShipClasses[2].crew = 3;
        ShipClasses[kWarshipClass] = ShipClasses[2];
        ShipClasses[kWarshipClass].aiType = kAIWarship;
        ShipClasses[kCrewlessClass] = ShipClasses[2];
        ShipClasses[kCrewlessClass].crew = 0;
        // Everyone else stays out of the way unless a case brings it in.
        for (const int16_t slot : {kEscort, kWarship, kLoner}) Ships[slot].active = 0;
        ShipObject& pirate = Ships[kPirate];
        // With the pirate at the origin, a ship's distance is simply its offset along one axis.
        pirate.x = pirate.y = 0.0f;
        pirate.aiGoal = kGoalHiJack;
        pirate.target = -1;
        Ships[kTrader].x = 100.0f;
        Ships[kTrader].y = 0.0f;
        Disable(kTrader);
    }

    // Below a third of its armour.
    static void Disable(int16_t slot) { Ships[slot].armour = 10.0f; }
    // A gun that needs no ammunition.
    static void Arm(int16_t slot)
    {
        // The weapon entry is shared by all ships; only the count belongs to the given ship. The
        // entry is cleared first so that nothing left in it affects whether the ship counts as
        // armed.
        Weapons[kGun] = WeaponType{};
        Weapons[kGun].guidance = -1;
        Weapons[kGun].ammoType = -1;
        Weapons[kGun].armourDamage = 10;
        Ships[slot].weapons[kGun].count = 1;
    }
    static ShipObject& Wreck(int16_t slot, float x, float y, int16_t shipClass = 2)
    {
        ShipObject& ship = Place(slot, shipClass);
        // The ship's own kind follows its class here. Cases that need the two to differ change
        // aiType on the returned ship.
        ship.aiType = shipClass == kWarshipClass ? kAIWarship : kAITrader;
        ship.x = x;
        ship.y = y;
        Disable(slot);
        return ship;
    }
};

TEST_F(PirateTest, PicksTheNearestPrizeByTruncatedDistanceFirstSlotOnTies)
{
    struct Case {
        const char* what;
        void (*arrange)();
        int16_t expected;
    };
    // Distances lose their fraction before they are compared: 100.9 and 100.2 both become 100, so
    // the trader in the earlier slot wins although it is farther away. An unarmed pirate refuses a
    // warship only while the ship's own kind is also warship and it has not been captured;
    // changing either makes it a prize. A leader on the pirate's side protects a ship, but the
    // player as leader does not, even if the ship's government is the pirate's.
    const Case cases[] = {
        {"the nearer of two", [] { Wreck(kLoner, 0.0f, 150.0f); }, kTrader},
        {"the nearer in a later slot", [] { Wreck(kLoner, 0.0f, 50.0f); }, kLoner},
        {"a tie goes to the first slot", [] { Wreck(kLoner, 0.0f, 100.0f); }, kTrader},
        {"truncated distances tie",
         [] {
             Ships[kTrader].x = 100.9f;
             Wreck(kLoner, 100.2f, 0.0f);
         },
         kTrader},
        {"not one being boarded",
         [] {
             Ships[kTrader].beingBoarded = 1;
             Wreck(kLoner, 0.0f, 300.0f);
         },
         kLoner},
        {"not a working ship", [] { Ships[kTrader].armour = 100.0f; }, -1},
        {"not its own escort", [] { Ships[kTrader].leader = kPirate; }, -1},
        {"not a crewless class", [] { Ships[kTrader].shipClass = kCrewlessClass; }, -1},
        {"not a warship while unarmed",
         [] {
             Ships[kTrader].active = 0;
             Wreck(kWarship, 50.0f, 0.0f, kWarshipClass);
         },
         -1},
        {"a warship of a peaceful kind",
         [] {
             Ships[kTrader].active = 0;
             Wreck(kWarship, 50.0f, 0.0f, kWarshipClass).aiType = kAITrader;
         },
         kWarship},
        {"a captured warship",
         [] {
             Ships[kTrader].active = 0;
             Wreck(kWarship, 50.0f, 0.0f, kWarshipClass).captureKind = 0;
         },
         kWarship},
        {"not one led by an ally",
         [] {
             Wreck(kWarship, 500.0f, 0.0f, kWarshipClass);
             Ships[kTrader].government = kPirates;
             Ships[kTrader].leader = kWarship;
         },
         -1},
        {"the player's escort even of an ally",
         [] {
             Ships[kTrader].government = kPirates;
             Ships[kTrader].leader = 0;
         },
         kTrader},
        {"the disabled player",
         [] {
             Disable(kPlayer);
             Ships[kTrader].active = 0;
         },
         kPlayer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        AIPickPlunderTarget(kPirate);
        const ShipObject& pirate = Ships[kPirate];
        EXPECT_EQ(pirate.target, c.expected);
        // The goal changes only along with a found target. After a failed search the pirate keeps
        // the goal it came with.
        EXPECT_EQ(pirate.aiGoal, c.expected == -1 ? kGoalHiJack : kGoalPlunder);
        TearDown();
        SetUp();
    }
}

// The same wreck at 50 units is refused in the table above; the gun is the only difference.
TEST_F(PirateTest, ArmedPirateTakesAnyDisabledWarship)
{
    Ships[kTrader].active = 0;
    Wreck(kWarship, 50.0f, 0.0f, kWarshipClass);
    Arm(kPirate);
    AIPickPlunderTarget(kPirate);
    EXPECT_EQ(Ships[kPirate].target, kWarship);
}

// Apart from its tie to a mission in use, this is the same trader that the search accepts in its
// default place.
TEST_F(PirateTest, MissionShipIsNoPrize)
{
    ActiveMissionStates[1].set(MissionState::inUse, 1);
    Ships[kTrader].missionSlot = 1;
    AIPickPlunderTarget(kPirate);
    EXPECT_EQ(Ships[kPirate].target, -1);
}

// With a victim in hand: these rely on the weapon state of the target
// choice's file (the pirate's gun keeps it armed).
TEST_F(PirateTest, PlundersAPrizeFightsOtherwiseAndStandsBackForAnotherBoarder)
{
    struct Case {
        const char* what;
        void (*arrange)();
        int16_t goal;
    };
    // The kind of ship decides between plunder and fight, not its condition: a working trader is
    // still plundered. For a warship or a crewless hull the case changes only the class. Standing
    // back takes more than the beingBoarded mark: another pirate must have the same target, be
    // plundering it or waiting to, and not be disabled. The player's escort does not count as such
    // a rival.
    const Case cases[] = {
        {"a disabled trader", [] {}, kGoalPlunder},
        {"a working trader", [] { Ships[kTrader].armour = 100.0f; }, kGoalPlunder},
        {"a warship", [] { Ships[kTrader].shipClass = kWarshipClass; }, kGoalFightSh},
        {"a crewless hull", [] { Ships[kTrader].shipClass = kCrewlessClass; }, kGoalFightSh},
        {"boarded by nobody in particular", [] { Ships[kTrader].beingBoarded = 1; }, kGoalFightSh},
        {"boarded by a rival",
         [] {
             Ships[kTrader].beingBoarded = 1;
             Ship(kRival, kPirates, kAIWarship).target = kTrader;
             Ships[kRival].aiGoal = kGoalPlunder;
         },
         kGoalCountWait},
        {"a rival waiting to board",
         [] {
             Ships[kTrader].beingBoarded = 1;
             Ship(kRival, kPirates, kAIWarship).target = kTrader;
             Ships[kRival].aiGoal = kGoalFightSh;
             Ships[kRival].aiBehaviour = kBehaviourWaitTarg;
         },
         kGoalCountWait},
        {"a disabled rival",
         [] {
             Ships[kTrader].beingBoarded = 1;
             Ship(kRival, kPirates, kAIWarship).target = kTrader;
             Ships[kRival].aiGoal = kGoalPlunder;
             Disable(kRival);
         },
         kGoalFightSh},
        {"the player's escort boarding",
         [] {
             Ships[kTrader].beingBoarded = 1;
             Escort(kRival).target = kTrader;
             Ships[kRival].aiGoal = kGoalPlunder;
         },
         kGoalFightSh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arm(kPirate);
        ShipObject& pirate = Ships[kPirate];
        // The starting values are chosen to differ from those expected after standing back, so a
        // field that was not reset shows up.
        pirate.aiGoal = kGoalFightSh;
        pirate.target = kTrader;
        pirate.navTarget = 12;
        pirate.damageTally = 3;
        c.arrange();
        AIThinkPirate(kPirate);
        EXPECT_EQ(pirate.aiGoal, c.goal);
        // Standing back gives the victim up completely. A target or tally left behind would carry
        // the old fight on after the wait of 120.
        if (c.goal == kGoalCountWait) {
            EXPECT_EQ(pirate.target, -1);
            EXPECT_EQ(pirate.navTarget, -1);
            EXPECT_EQ(pirate.aiBehaviour, kBehaviourLoJack);
            EXPECT_EQ(pirate.damageTally, 0);
            EXPECT_EQ(pirate.waitTimer, 120.0f);
        } else {
            EXPECT_EQ(pirate.target, kTrader);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(PirateTest, DropsAVictimThatIsGone)
{
    ShipObject& pirate = Ships[kPirate];
    pirate.aiGoal = kGoalPlunder;
    pirate.target = kTrader;
    pirate.navTarget = 12;  // it has been somewhere: with nothing to do it moves on
    Ships[kTrader].active = 0;
    AIThinkPirate(kPirate);
    EXPECT_EQ(pirate.target, -1);
    // Which goal comes next is left open; what matters is that the pirate does not go on
    // plundering an empty slot.
    EXPECT_NE(pirate.aiGoal, kGoalPlunder);
}

}  // namespace
