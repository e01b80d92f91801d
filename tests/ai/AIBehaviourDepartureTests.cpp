/*
 * Checks how an AI ship's jump ends once its spool time has run out. SetUp gives the ship a jump
 * in progress under a clock that stands still, and each test then places the start stamp relative
 * to the current tick and makes one step. Because the clock does not move between steps, one
 * reading of the tick count serves a whole test.
 */
#include <gtest/gtest.h>

#include "game/data/GameSounds.h"
#include "game/flow/GameLoop.h"
#include "game/missions/ActiveMissions.h"
#include "platform/Ticks.h"
#include "tests/ai/BehaviourFixture.h"
#include "tests/support/TestClock.h"

#include "platform/Forbidden.h"

namespace {

class Departure : public BehaviourTest {
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        // The globals are saved ahead of the assertion below: a fatal failure in SetUp skips the
        // test body but still runs TearDown, which restores them.
        savedSpool_ = SpoolTicks[0];
        savedDouble_ = DoubleSpeed;
        // A spool of 120 divided by the class speed of 1.5 gives the 80 ticks around which the
        // stamps are chosen.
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

// With 79 ticks gone the ship stays and its timer gains 1, from 5 to 6. At exactly 80 it leaves,
// which also clears the system and the timer.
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

// As an unsigned 32-bit difference, a stamp 1000 ahead would read as 4294966296 ticks gone and end
// the jump at once, so the stamp is reset to now.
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
    // An arrival is still counted when the ship count is already 0, and the count does not go
    // negative.
    const Case cases[] = {
        {"counted", 6, 3, 2, 1, 1},
        {"count already 0", 6, 3, 0, 1, 0},
        {"another goal", 3, 3, 2, 0, 2},
        {"ships in the player's system", 6, kMissionSystemOfPlayer, 2, 0, 2},
    };
    for (const Case& c : cases) {
        ClearMissionSlot(kMission);
        ActiveMissionStates[kMission].set(MissionState::inUse, 1);
        ActiveMission& m = ActiveMissions[kMission];
        m.set(Mission::shipGoal, c.goal);
        m.set(Mission::shipSystem, c.shipSystem);
        m.set(Mission::shipCount, c.count);
        ShipObject& self = Self();
        // The case before ended with the ship gone, so it is made active again.
        self.active = 1;
        self.aiBehaviour = kBehaviourHypJmp;
        self.missionSlot = kMission;
        self.jumpTimer = 5.0f;
        self.jumpStartTick = TickCount() - 80;
        Step();
        EXPECT_EQ(self.active, 0) << c.what;
        EXPECT_EQ(m.get(Mission::shipsArrived), c.arrived) << c.what;
        EXPECT_EQ(m.get(Mission::shipCount), c.countAfter) << c.what;
    }
}

}  // namespace
