/*
 * Checks the errands an AI ship runs at another object: boarding, repairing, the missile run and
 * mining. The docking tests start from Docked, adjust motion, armour or the wait timer, make one
 * step and read the result from the ship's own fields. The value 100 of the wait timer separates a
 * countdown still running from an errand that is due, and a finished errand leaves the goal at
 * kGoalUnPlunder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/flow/PilotFile.h"
#include "game/player/Governments.h"
#include "game/player/ShipState.h"
#include "game/screens/StatusMessage.h"
#include "tests/ai/BehaviourFixture.h"

#include "platform/Forbidden.h"

namespace {

class Errands : public BehaviourTest {
protected:
    // The ship alongside its navigation target, motion matched, docked.
    static ShipObject& Docked(int16_t goal)
    {
        ShipObject& self = Self();
        self.aiBehaviour = kBehaviourBoard;
        self.aiGoal = goal;
        self.navTarget = self.target = kOther;
        // One unit apart still counts as alongside.
        Other().x = 1.0f;
        Disable(kOther);
        return self;
    }
};

// The negative case shows that the size of the relative motion counts, not its sign. Unmatched,
// the ship turns against its drift: moving right it wants 270, moving left 90. Matched, it takes
// the other ship's heading of 30 and its velocity.
TEST_F(Errands, RelativeMotionFromThresholdCountsAsUnmatched)
{
    struct Case {
        float rvx;
        bool matched;
    };
    for (const Case& c : {Case{0.525f, false}, Case{0.52f, true}, Case{-0.525f, false}}) {
        ShipObject& self = Docked(kGoalPlunder);
        Other().heading = 30.0f;
        self.vx = c.rvx;
        self.vy = 0.0f;
        // In the middle of the countdown a step neither starts nor ends the boarding, so only the
        // motion matching shows.
        self.waitTimer = 150.0f;
        Step();
        EXPECT_EQ(self.desiredHeading, c.matched ? 30 : (c.rvx > 0 ? 270 : 90)) << c.rvx;
        if (c.matched) {
            EXPECT_FLOAT_EQ(self.vx, 0.0f) << c.rvx;
        }
    }
}

// Motion relative to the other ship is 1 on x and 3 on y. One small axis is enough for both to
// shrink by 0.95, to 1.95 and 3.85. With 2 and 3 neither is small and nothing is damped.
TEST_F(Errands, SmallRelativeMotionDiesAwayOnEitherAxis)
{
    ShipObject& self = Docked(kGoalPlunder);
    Other().vx = Other().vy = 1.0f;
    self.vx = 1.0f + 1.0f;  // small on x only
    self.vy = 1.0f + 3.0f;
    Step();
    EXPECT_FLOAT_EQ(self.vx, 1.0f + 0.95f * 1.0f);
    EXPECT_FLOAT_EQ(self.vy, 1.0f + 0.95f * 3.0f);
    self.vx = 1.0f + 2.0f;  // large on both
    self.vy = 1.0f + 3.0f;
    Step();
    EXPECT_FLOAT_EQ(self.vx, 3.0f);
}

TEST_F(Errands, BoardingWaitsForTheCountdownThenPlunders)
{
    ShipObject& self = Docked(kGoalPlunder);
    // Worked out before the step, since it depends on the seed the step will start from. The
    // single draw below 80 is added to 100, hence the range from 100 up to 180.
    const uint32_t seed = SeedAfter({80});
    Step();
    EXPECT_EQ(RandomSeed, seed);
    EXPECT_EQ(Other().beingBoarded, 1);
    EXPECT_GE(self.waitTimer, 100.0f);
    EXPECT_LT(self.waitTimer, 180.0f);

    // The step takes nothing off the timer itself; above 100 it just waits, and exactly 100 is
    // already due.
    for (const float wait : {150.0f, 100.01f}) {
        self.waitTimer = wait;
        Step();
        EXPECT_EQ(self.aiGoal, kGoalPlunder) << wait;
        EXPECT_FLOAT_EQ(self.waitTimer, wait) << wait;
    }
    self.waitTimer = 100.0f;
    Step();
    EXPECT_EQ(self.aiGoal, kGoalUnPlunder);
    EXPECT_EQ(self.aiBehaviour, kBehaviourLoJack);
    EXPECT_FLOAT_EQ(self.waitTimer, 100.0f);
    EXPECT_EQ(self.target, -1);
    EXPECT_EQ(self.navTarget, -1);

    // Leaving, the boarder does not start again.
    self.aiBehaviour = kBehaviourBoard;
    // Plundering cleared the link, so it is set again: the goal, and not a missing ship, must be
    // what prevents a second boarding.
    self.navTarget = kOther;
    self.waitTimer = 0.0f;
    Other().beingBoarded = 0;
    Step();
    EXPECT_EQ(Other().beingBoarded, 0);
}

TEST_F(Errands, RepairEndsJustPastDisabledOrAtMaximumArmour)
{
    constexpr int16_t kGivesUp = 1;
    Governments[kGivesUp].flags = kGovtFlagNeutral;
    struct Case {
        const char* what;
        int16_t government;
        float armour;
    };
    const Case cases[] = {
        // The first whole step at or above a third of 100.
        {"armour damage", -1, 34.0f},
        // Its government keeps it disabled at any armour.
        {"disabled by its government", kGivesUp, 100.0f},
    };
    for (const Case& c : cases) {
        ShipObject& self = Docked(kGoalRepair);
        Other().government = c.government;
        Other().beingBoarded = 1;
        // The timer is already below 100, so one step does the whole repair and then sets the
        // timer to 100 for leaving.
        self.waitTimer = 50.0f;
        Step();
        EXPECT_FLOAT_EQ(Other().armour, c.armour) << c.what;
        EXPECT_EQ(Other().beingBoarded, 0) << c.what;
        EXPECT_EQ(self.aiGoal, kGoalUnPlunder) << c.what;
        EXPECT_EQ(self.aiBehaviour, kBehaviourLoJack) << c.what;
        EXPECT_FLOAT_EQ(self.waitTimer, 100.0f) << c.what;
    }
}

TEST_F(Errands, RepairingThePlayerTellsThePlayer)
{
    // Names carry their length in the first byte. A hex escape swallows any hex digits that
    // follow, so a name starting with A to F would need its literal split.
    static const uint8_t kClassName[] = "\x05Medic";
    std::memcpy(ShipClasses[kAIClass].name, kClassName, sizeof kClassName);
    static const uint8_t kShip[] = "\x04Wren";
    uint8_t savedShipName[kPilotTextSize];
    std::memcpy(savedShipName, ShipName, sizeof savedShipName);
    std::memcpy(ShipName, kShip, sizeof kShip);

    ShipObject& self = Docked(kGoalRepair);
    self.navTarget = self.target = 0;
    // Docked disables kOther only, so the player's ship gets its own position and low armour here.
    Ships[0].x = 1.0f;
    Ships[0].armour = 10.0f;
    self.waitTimer = 50.0f;
    Step();
    const std::string line(reinterpret_cast<const char*>(StatusMessageLine.text + 1), StatusMessageLine.text[0]);
    // The search is held to position 0, which makes it a test of how the line starts.
    EXPECT_EQ(line.rfind("Medic:  ", 0), 0u) << line;
    // The ending is 7 characters long; the wording between the two names is left open.
    EXPECT_EQ(line.substr(line.size() - 7), ", Wren.") << line;
    EXPECT_EQ(StatusMessageLine.remainingFrames, 240);
    EXPECT_FALSE(IsShipDisabled(0));
    std::memcpy(ShipName, savedShipName, sizeof savedShipName);
}

TEST_F(Errands, MissileRunLeadsWithTheLastWeaponFiredWhenNoneIsSelected)
{
    constexpr int16_t kLedWeapon = 7;
    Weapons[kLedWeapon].guidance = -1;
    Weapons[kLedWeapon].speed = 10;
    ShipObject& self = Self();
    self.aiBehaviour = kBehaviourMissile;
    self.leadWeapon = kLedWeapon;
    self.secondaryWeapon = -1;
    Other().x = 300.0f;
    Other().vy = 5.0f;
    Step();
    const FloatPoint from{self.x, self.y};
    EXPECT_EQ(self.desiredHeading, LeadAngleToShip(self, Other(), kLedWeapon, &from));
    // The straight bearing is 90, so this proves that the target's motion really bent the aim.
    EXPECT_NE(self.desiredHeading, 90);
}

// The rock lies straight up, at heading 0, and drifts right. Any lead would turn the aim away from
// 0.
TEST_F(Errands, MiningWithoutAWeaponAimsStraightAtTheAsteroid)
{
    AsteroidObject& rock = Asteroids[0];
    rock.x = 0.0f;
    rock.y = -1000.0f;
    rock.dx = 3.0f;
    ShipObject& self = Self();
    self.aiBehaviour = kBehaviourKillAst;
    self.secondaryWeapon = -1;
    Step();
    EXPECT_EQ(self.desiredHeading, 0);
}

}  // namespace
