#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/data/GameSounds.h"
#include "game/flow/GameLoop.h"
#include "game/flow/PilotFile.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Governments.h"
#include "game/player/ShipState.h"
#include "game/screens/StatusMessage.h"
#include "platform/Ticks.h"
#include "tests/ai/BehaviourFixture.h"
#include "tests/support/TestClock.h"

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
        Other().x = 1.0f;
        Disable(kOther);
        return self;
    }
};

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
        self.waitTimer = 150.0f;
        Step();
        EXPECT_EQ(self.desiredHeading, c.matched ? 30 : (c.rvx > 0 ? 270 : 90)) << c.rvx;
        if (c.matched) {
            EXPECT_FLOAT_EQ(self.vx, 0.0f) << c.rvx;
        }
    }
}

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
    const uint32_t seed = SeedAfter({80});
    Step();
    EXPECT_EQ(RandomSeed, seed);
    EXPECT_EQ(Other().beingBoarded, 1);
    EXPECT_GE(self.waitTimer, 100.0f);
    EXPECT_LT(self.waitTimer, 180.0f);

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
    static const uint8_t kClassName[] = "\x05Medic";
    std::memcpy(ShipClasses[kAIClass].name, kClassName, sizeof kClassName);
    static const uint8_t kShip[] = "\x04Wren";
    uint8_t savedShipName[kPilotTextSize];
    std::memcpy(savedShipName, ShipName, sizeof savedShipName);
    std::memcpy(ShipName, kShip, sizeof kShip);

    ShipObject& self = Docked(kGoalRepair);
    self.navTarget = self.target = 0;
    Ships[0].x = 1.0f;
    Ships[0].armour = 10.0f;
    self.waitTimer = 50.0f;
    Step();
    const std::string line(reinterpret_cast<const char*>(StatusMessageLine.text + 1), StatusMessageLine.text[0]);
    EXPECT_EQ(line.rfind("Medic:  ", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - 7), ", Wren.") << line;
    EXPECT_EQ(StatusMessageLine.frames, 240);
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
    EXPECT_NE(self.desiredHeading, 90);
}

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

class Departure : public BehaviourTest {
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        savedSpool_ = SpoolTicks[0];
        savedDouble_ = DoubleSpeed;
        SpoolTicks[0] = 120;
        DoubleSpeed = false;
        ShipClasses[kAIClass].hyperSpeed = 1.5f;  // 80 ticks
        ShipObject& self = Self();
        self.aiBehaviour = kBehaviourHypJmp;
        self.systemIndex = 4;
        self.jumpTimer = 5.0f;
        // Far enough from 0 that a stamp in the past does not wrap, with the
        // tick thread caught up with the still clock.
        const uint32_t before = TickCount();
        clock_.Advance(2000);
        ASSERT_TRUE(WaitUntil([before] { return TickCount() - before >= 119; }));
    }
    void TearDown() override
    {
        SpoolTicks[0] = savedSpool_;
        DoubleSpeed = savedDouble_;
        BehaviourTest::TearDown();
    }
    ManualClock clock_;
    int16_t savedSpool_ = 0;
    bool savedDouble_ = false;
};

TEST_F(Departure, ShipLeavesWhenTheJumpTimeIsUp)
{
    ShipObject& self = Self();
    const uint32_t now = TickCount();
    self.jumpStartTick = now - 79;
    Step();
    EXPECT_EQ(self.active, 1);
    EXPECT_FLOAT_EQ(self.jumpTimer, 6.0f);
    self.jumpStartTick = now - 80;
    Step();
    EXPECT_EQ(self.active, 0);
    EXPECT_EQ(self.systemIndex, -1);
    EXPECT_FLOAT_EQ(self.jumpTimer, 0.0f);
}

TEST_F(Departure, StampAheadOfTheClockStartsAgain)
{
    ShipObject& self = Self();
    const uint32_t now = TickCount();
    self.jumpStartTick = now + 1000;
    Step();
    EXPECT_EQ(self.jumpStartTick, now);
    EXPECT_EQ(self.active, 1);
}

TEST_F(Departure, MissionCountsItsShipsAsTheyLeave)
{
    constexpr int16_t kMission = 2;
    struct Case {
        const char* what;
        int16_t goal;
        int16_t shipSystem;
        int16_t count;
        int16_t arrived;
        int16_t countAfter;
    };
    const Case cases[] = {
        {"counted", 6, 3, 2, 1, 1},
        {"count already 0", 6, 3, 0, 1, 0},
        {"another goal", 5, 3, 2, 0, 2},
        {"ships in the player's system", 6, kMissionSystemOfPlayer, 2, 0, 2},
    };
    for (const Case& c : cases) {
        ClearMissionSlot(kMission);
        ActiveMissionStates[kMission].bytes[MissionStateField::inUse] = 1;
        ActiveMission& m = ActiveMissions[kMission];
        SetMissionWord(m, MissionField::shipGoal, c.goal);
        SetMissionWord(m, MissionField::shipSystem, c.shipSystem);
        SetMissionWord(m, MissionField::shipCount, c.count);
        ShipObject& self = Self();
        self.active = 1;
        self.aiBehaviour = kBehaviourHypJmp;
        self.missionSlot = kMission;
        self.jumpTimer = 5.0f;
        self.jumpStartTick = TickCount() - 80;
        Step();
        EXPECT_EQ(self.active, 0) << c.what;
        EXPECT_EQ(MissionWord(m, MissionField::shipsArrived), c.arrived) << c.what;
        EXPECT_EQ(MissionWord(m, MissionField::shipCount), c.countAfter) << c.what;
    }
}

}  // namespace
