// The set language's moves, in flight and while landed. System 2 is loaded
// with stellar 5 as its first (its first entry is empty), system 3 is not.
// Ship 1 escorts the player, ship 2 flies for itself.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/flow/GameLoop.h"
#include "game/missions/MissionRecords.h"
#include "tests/missions/ParserFixture.h"

#include "platform/Forbidden.h"

namespace {

class MovesTest : public ParserTest {
protected:
    void SetUp() override
    {
        ParserTest::SetUp();
        SystemAt(0).defined = SystemAt(2).defined = 1;
        SystemAt(2).stellars[0] = -1;
        SystemAt(2).stellars[1] = 5;
        StellarAt(5).exists = 1;
        StellarAt(5).x = 100;
        StellarAt(5).y = -50;
    }
    // The world as a row of the table starts it.
    static void Place(bool landed)
    {
        LandedAtStellar = landed;
        KeepPositionOnTakeOff = false;
        std::fill(HoldFlags, HoldFlags + kHoldFlagCount, false);
        OfferedMissionLists[1][0] = 7;
        ShipObject& player = Ships[0];
        player.systemIndex = 0;
        player.navTarget = 9;
        player.target = 4;
        player.x = 10.0f;
        player.y = 20.0f;
        player.vx = 3.0f;
        for (int16_t k : {1, 2}) {
            Ships[k].active = 1;
            Ships[k].leader = k == 1 ? 0 : -1;
            Ships[k].systemIndex = 7;
        }
    }
};

TEST_F(MovesTest, PlayerMovesWithEscortsAndTheOldSystemIsLeftBehind)
{
    struct Case {
        const char* expression;
        bool landed;
        int16_t systemIndex;
        int16_t navTarget;
        float x;
        float vx;
        bool keepPosition;
        bool settled;  // escorts follow, and the old system's things go
    };
    const Case cases[] = {
        {"M130", false, 2, -1, 100.0f, 0.0f, false, true},
        {"M130", true, 2, 5, 10.0f, 3.0f, false, true},  // the stellar the player takes off from
        {"N130", false, 2, -1, 10.0f, 3.0f, true, true},
        {"N130", true, 2, -1, 10.0f, 3.0f, true, true},
        {"M131", false, 0, 9, 10.0f, 3.0f, false, false},  // an unloaded system is out of range
        {"M2176", true, 0, 9, 10.0f, 3.0f, false, false},
        {"N131", false, 0, 9, 10.0f, 3.0f, false, true},  // N still settles
        {"N65666", true, 0, 9, 10.0f, 3.0f, false, true},
    };
    for (const Case& c : cases) {
        Place(c.landed);
        SetControlBits(c.expression);
        const ShipObject& player = Ships[0];
        EXPECT_EQ(player.systemIndex, c.systemIndex) << c.expression;
        EXPECT_EQ(player.navTarget, c.navTarget) << c.expression;
        EXPECT_EQ(player.x, c.x) << c.expression;
        EXPECT_EQ(player.vx, c.vx) << c.expression;
        EXPECT_EQ(KeepPositionOnTakeOff, c.keepPosition) << c.expression;
        EXPECT_EQ(Ships[1].systemIndex, c.settled ? c.systemIndex : 7) << c.expression;
        EXPECT_EQ(Ships[2].systemIndex, 7) << c.expression;
        const bool offersEmptied = OfferedMissionLists[1][0] == -1;
        const bool held = std::all_of(HoldFlags, HoldFlags + kHoldFlagCount, [](bool f) { return f; });
        EXPECT_EQ(offersEmptied, c.settled && c.landed) << c.expression;
        EXPECT_EQ(held, c.settled && !c.landed) << c.expression;
        EXPECT_EQ(player.target, c.settled && !c.landed ? -1 : 4) << c.expression;
    }
}

TEST_F(MovesTest, SystemWithoutStellarsOnlyChangesTheSystem)
{
    SystemAt(2).stellars[1] = -1;
    Place(false);
    SetControlBits("M130");
    EXPECT_EQ(Ships[0].systemIndex, 2);
    EXPECT_EQ(Ships[0].x, 10.0f);
    EXPECT_EQ(Ships[0].navTarget, -1);
}

}  // namespace
