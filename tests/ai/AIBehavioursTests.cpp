/*
 * Checks the AI behaviours one step at a time. The tests place a ship and mostly a second one,
 * choose a behaviour, make a single step and compare the desired heading, thrust, speed limit and
 * following behaviour. A behaviour can hand over to another within the same step, so the values
 * seen may come from the one it ended in. Headings run clockwise with 0 towards negative y, so 90
 * points along positive x. Tests that change the kill score or the random seed put it back.
 */
#include <gtest/gtest.h>

#include "game/data/AITypes.h"
#include "game/player/CombatRating.h"
#include "game/player/LegalStatus.h"
#include "tests/ai/BehaviourFixture.h"

#include "platform/Forbidden.h"

namespace {

using Behaviours = BehaviourTest;

TEST_F(Behaviours, OneStepSteersAndAsksForThrust)
{
    struct Case {
        const char* what;
        int16_t behaviour;
        float x;
        float heading;
        float vx;
        float vy;
        float otherX;
        float otherY;
        uint8_t trait;
        int16_t desired;
        float thrust;  // times the acceleration
        float limit;   // times the top speed
        // The behaviour after the step, which differs from the starting one when the step hands
        // over.
        int16_t next;
    };
    // Several cases sit on a limit. In turn and fire a heading of 71 is 19 off the bearing of 90
    // and gets full thrust, while 70 is 20 off and gets none. A speed of 0.35 still counts as
    // moving and 0.34 as stopped, which ends the kill speed behaviour.
    const Case cases[] = {
        {"turn and fire, facing", kBehaviourTurnAndFire, 0, 90, 0, 0, 1000, 0, 0, 90, 1, 0, kBehaviourTurnAndFire},
        {"turn and fire, just inside the margin", kBehaviourTurnAndFire, 0, 71, 0, 0, 1000, 0, 0, 90, 1, 0,
         kBehaviourTurnAndFire},
        {"turn and fire, at the margin", kBehaviourTurnAndFire, 0, 70, 0, 0, 1000, 0, 0, 90, 0, 1,
         kBehaviourTurnAndFire},
        {"away from the centre", kBehaviourFlyHypD, 100, 90, 0, 0, 1000, 0, 0, 90, 1, 0, kBehaviourFlyHypD},
        {"kill speed at exactly 0.35", kBehaviourKillSpd, 0, 270, 0.35f, 0, 1000, 0, 0, 270, 0.5f, 1,
         kBehaviourKillSpd},
        {"kill speed fast", kBehaviourKillSpd, 0, 270, 1.75f, 0, 1000, 0, 0, 270, 1, 1, kBehaviourKillSpd},
        {"kill speed stopped", kBehaviourKillSpd, 0, 90, 0.34f, 0, 1000, 0, 0, 90, 0, 1, kBehaviourLoJack},
        {"chase from afar", kBehaviourChase, 0, 0, 0, 0, 0, -1000, 0, 0, 1, 0, kBehaviourChase},
        {"slow chase corrects the motion", kBehaviourChasSlw, 0, 90, 0, 0, 50, 0, 0, 90, 1, 0.5f, kBehaviourChasSlw},
        // Motion 353 and bearing 0 are 353 apart as plain numbers: the ship
        // corrects the small sideways drift.
        {"chase compares without wrap", kBehaviourChase, 0, 0, -0.5f, -4, 0, -100, 0, 90, 0, 0, kBehaviourChase},
        {"afterburner back in range", kBehaviourAfterBurn, 0, 90, 0, 0, 100, 0, 0, 90, 2.75f, 1.8f,
         kBehaviourTurnAndFire},
        {"wait, stopped", kBehaviourWaitTarg, 0, 90, 0, 0, 0, 100, 0, 180, 0, 1, kBehaviourWaitTarg},
        {"wait, moving at exactly 0.35", kBehaviourWaitTarg, 0, 270, 0.35f, 0, 0, 100, 0, 270, 1, 1,
         kBehaviourWaitTarg},
        // Running from a close target turns into the afterburner run in the
        // same frame, which ends back at turn and fire.
        {"run away with the trait", kBehaviourRunAwy, 0, 270, 0, 0, 100, 0, 1, 90, 2.75f, 1.8f, kBehaviourTurnAndFire},
        {"missile run", kBehaviourMissile, 0, 90, 0, 0, 1000, 0, 0, 90, 1, 0, kBehaviourMissile},
    };
    for (const Case& c : cases) {
        ShipObject& self = Place(kSelf);
        self.target = kOther;
        self.x = c.x;
        self.heading = c.heading;
        self.vx = c.vx;
        self.vy = c.vy;
        self.trait = c.trait;
        self.aiBehaviour = c.behaviour;
        // Set beforehand so that the check for 0 proves the step cleared it.
        self.fireSecondary = 1;
        Other().x = c.otherX;
        Other().y = c.otherY;
        Step();
        EXPECT_EQ(self.desiredHeading, c.desired) << c.what;
        EXPECT_FLOAT_EQ(self.thrust, c.thrust * Acceleration()) << c.what;
        EXPECT_FLOAT_EQ(self.speedLimit, c.limit * TopSpeed()) << c.what;
        EXPECT_EQ(self.aiBehaviour, c.next) << c.what;
        EXPECT_EQ(self.fireSecondary, 0) << c.what;
    }
}

// Of two warships flying at each other only one should give way. The higher slot does, unless it
// is too heavy, and the lower slot does when it is the lighter. The parity of the slot picks the
// side: from heading 90 an even slot turns 135 clockwise to 225, an odd one 135 the other way to
// 315.
TEST_F(Behaviours, HeadOnWarshipsVeerByOrderAndMass)
{
    ShipClasses[kAIClass].aiType = ShipClasses[kOtherClass].aiType = kAIWarship;
    const int32_t savedScore = KillScore;
    KillScore = kMaxKillScore;  // every rating roll succeeds
    struct Case {
        const char* what;
        int16_t self;
        int16_t other;
        int16_t selfMass;
        int16_t otherMass;
        float otherHeading;
        bool veers;
        int16_t veerHeading;
    };
    const Case cases[] = {
        {"higher even slot veers right", 4, 3, 100, 100, 270, true, 225},
        {"higher odd slot veers left", 5, 3, 100, 100, 270, true, 315},
        {"lower slot holds on", 3, 4, 100, 100, 270, false, 0},
        {"lower but lighter slot veers", 3, 4, 50, 100, 270, true, 315},
        {"too heavy to veer", 4, 3, 200, 100, 270, false, 0},
        {"not head on", 4, 3, 100, 100, 90, false, 0},
    };
    for (const Case& c : cases) {
        // Mass belongs to the class, so the two ships need different classes to differ in it.
        ShipClasses[kAIClass].mass = c.selfMass;
        ShipClasses[kOtherClass].mass = c.otherMass;
        ShipObject& self = Place(c.self);
        self.x = self.y = 0.0f;
        self.heading = 90.0f;
        self.target = c.other;
        self.aiBehaviour = kBehaviourTurnAndFire;
        ShipObject& other = Place(c.other, kOtherClass);
        other.x = 100.0f;
        other.y = 0.0f;
        other.heading = c.otherHeading;
        // The slot under test changes from case to case, so it is passed explicitly.
        AIBehaviourStep(c.self);
        EXPECT_EQ(self.aiBehaviour, c.veers ? kBehaviourVeerOff : kBehaviourTurnAndFire) << c.what;
        if (c.veers) {
            EXPECT_EQ(self.veerHeading, c.veerHeading) << c.what;
            // Veering starts in the same frame.
            EXPECT_EQ(self.desiredHeading, c.veerHeading) << c.what;
            EXPECT_FLOAT_EQ(self.thrust, 1.5f * GetAcceleration(c.self)) << c.what;
        }
        // The cases use slots 3, 4 and 5 in different pairs. Slot 4 left active after the first
        // case would be a third ship in the second.
        Ships[c.self].active = Ships[c.other].active = 0;
    }
    KillScore = savedScore;
}

TEST_F(Behaviours, VeerTestDrawsOnlyAsFarAsItGets)
{
    // Looks at the coin the step is going to draw and puts the seed back, so that the table can
    // tell whether a rating draw follows.
    const bool firstDrawIsZero = [] {
        const uint32_t saved = RandomSeed;
        const bool zero = RandomInt(2) == 0;
        RandomSeed = saved;
        return zero;
    }();
    struct Case {
        const char* what;
        int16_t target;
        bool specialMotion;
        float otherY;
        uint32_t seedAfter;
    };
    // The expected seeds pin the number and the order of the draws. With the player as target the
    // coin is skipped; with another ship a coin of 0 settles it and the rating is not drawn. All
    // of them are worked out from the seed as it stands here.
    const Case cases[] = {
        {"the player as target: only the rating", 0, false, 0, SeedAfter({1344})},
        {"another target: the coin, then the rating when it fails", kOther, false, 0,
         firstDrawIsZero ? SeedAfter({2}) : SeedAfter({2, 1344})},
        {"a far ship of special motion draws nothing", kOther, true, 1000, RandomSeed},
    };
    for (const Case& c : cases) {
        ShipClasses[kAIClass].flags2 = c.specialMotion ? 0x40 : 0;
        ShipObject& self = Place(kSelf);
        self.heading = 90.0f;
        self.target = c.target;
        self.aiBehaviour = kBehaviourTurnAndFire;
        ShipObject& t = Ships[c.target];
        t.x = 1000.0f;
        t.y = c.otherY;
        const uint32_t before = RandomSeed;
        Step();
        EXPECT_EQ(RandomSeed, c.seedAfter) << c.what;
        // Back to the seed the table was worked out from, or the next case would start further
        // along the sequence.
        RandomSeed = before;
    }
}

TEST_F(Behaviours, FormationFlightTurnsOneDegreeNearTheLeadersHeading)
{
    struct Case {
        float heading;
        float leaderHeading;
        float classScale;
        int16_t desired;
    };
    // A gap below 25 is closed one degree at a time: 76 goes to 77, but 75 goes straight to 100. A
    // larger scale narrows the margin, so at scale 2 a gap of 12 is already too wide and one of 5
    // is not. Scale 0 must still work. The turn takes the short way through north, from 355 to 356
    // and from 0 to 359.
    const Case cases[] = {
        {90, 100, 1.0f, 91},  {110, 100, 1.0f, 109}, {60, 100, 1.0f, 100},  {76, 100, 1.0f, 77},
        {75, 100, 1.0f, 100}, {88, 100, 2.0f, 100},  {95, 100, 2.0f, 96},   {355, 5, 1.0f, 356},
        {5, 355, 1.0f, 4},    {0, 350, 1.0f, 359},   {100, 100, 1.0f, 100}, {90, 100, 0.0f, 91},
    };
    for (const Case& c : cases) {
        ShipObject& self = Self();
        self.aiGoal = kGoalFlyPr;
        self.aiBehaviour = kBehaviourFormFly;
        self.navTarget = kOther;
        self.heading = c.heading;
        self.classScale = c.classScale;
        Other().heading = c.leaderHeading;
        Step();
        EXPECT_EQ(self.desiredHeading, c.desired)
            << c.heading << " after " << c.leaderHeading << " scale " << c.classScale;
    }
}

TEST_F(Behaviours, ZoomSetsTheArrivalMotionOnceEvenWhileDisabled)
{
    // A negative limit means the arrival speed has been set: -3 is kept, while 0 and 2 become -50.
    // The thrust is set in all three cases.
    for (const float limit : {0.0f, 2.0f, -3.0f}) {
        ShipObject& self = Self();
        self.aiBehaviour = kBehaviourZoom;
        self.speedLimit = limit;
        Disable(kSelf);
        Step();
        EXPECT_FLOAT_EQ(self.speedLimit, limit < 0.0f ? limit : -50.0f) << limit;
        EXPECT_FLOAT_EQ(self.thrust, -1.165f) << limit;
    }
}

// The ordinary rule, to which the zoom behaviour is the exception.
TEST_F(Behaviours, DisabledShipDoesNothing)
{
    ShipObject& self = Self();
    self.aiBehaviour = kBehaviourTurnAndFire;
    self.heading = 0.0f;
    Disable(kSelf);
    Step();
    EXPECT_EQ(self.desiredHeading, 0);
    EXPECT_FLOAT_EQ(self.thrust, 0.0f);
}

TEST_F(Behaviours, BehavioursNeedingAShipDoNothingWithoutOne)
{
    // Besides -1 for no ship, these are another negative value, the first index past the ship
    // table and the lowest 16-bit value. None may be used as an index.
    for (const int16_t link : {int16_t{-1}, int16_t{-2}, int16_t{64}, int16_t{-32768}}) {
        for (const int16_t b : {kBehaviourRunAwy, kBehaviourTurnAndFire, kBehaviourVeerOff, kBehaviourAfterBurn,
                                kBehaviourMissile, kBehaviourWaitTarg, kBehaviourChase, kBehaviourChasSlw,
                                kBehaviourBoard, kBehaviourFormFly, kBehaviourJmpPar}) {
            ShipObject& self = Place(kSelf);
            // Only the current heading is set, so finding 45 as the desired one means the step
            // took it over before giving up.
            self.heading = 45.0f;
            // The behaviours do not all follow the same link, so all three are made invalid.
            self.target = self.navTarget = self.leader = link;
            self.aiBehaviour = b;
            Step();
            EXPECT_EQ(self.desiredHeading, 45) << b << " with " << link;
            EXPECT_FLOAT_EQ(self.thrust, 0.0f) << b << " with " << link;
            EXPECT_EQ(self.aiBehaviour, b) << b << " with " << link;
        }
    }
}

}  // namespace
