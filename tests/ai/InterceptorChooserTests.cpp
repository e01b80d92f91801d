// The interceptor's inspections: drawn at random among the ships it may
// inspect, never another interceptor nor the ship it inspected last, and a
// warning to a player carrying contraband, drawn only when it is given.
#include <gtest/gtest.h>

#include <set>

#include "game/ai/AIGoals.h"
#include "game/ai/WarshipChoosers.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/RecordTexts.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Util.h"
#include "game/screens/StatusMessage.h"
#include "tests/ai/AIMessageFixture.h"

#include "platform/Forbidden.h"

namespace {

// Runs AIThinkInterceptor from an idle state again and again and looks at what it leaves in the
// ship: the goal, the target and lastInspected. The choice of a ship and the warning are checked
// separately, since the player can be inspected without being warned. Both draw from the shared
// random seed, so the tests set it to repeat a choice or to tell how many numbers were drawn.
constexpr int16_t kInterceptor = 2;
constexpr uint16_t kIllegal = 0x0004;

class InterceptorTest : public AIMessageTest {
protected:
    void SetUp() override
    {
        // The base scene comes first and is then narrowed: without the pirate, the player, the
        // escort, the trader and the loner are left to inspect.
        AIMessageTest::SetUp();
        Ships[kPirate].active = 0;
        ShipObject& ship = Ships[kInterceptor];
        ship.aiType = kAIInterceptor;
        ship.aiGoal = kGoalHiJack;
        ship.target = -1;
        ship.lastInspected = -1;
        // A warning needs a bit shared by this mask and the mission's own. 0x0004 meets it, while
        // 0x0010 has no bit in common.
        Governments[kNavy].scanMask = kIllegal;
        SetText(ShipHailNames[2], "Patrol");
    }

    // Runs the chooser from idle; the ship it picked to inspect, or -1.
    static int16_t Inspection()
    {
        // Goal and target are reset but lastInspected is kept, so calls in a row remember the
        // previous choice. The check inside is an EXPECT because an ASSERT returns without a value
        // and would not compile in a function that returns one.
        ShipObject& ship = Ships[kInterceptor];
        ship.aiGoal = kGoalHiJack;
        ship.target = -1;
        AIThinkInterceptor(kInterceptor);
        if (ship.aiGoal != kGoalInspect) return -1;
        EXPECT_EQ(ship.lastInspected, ship.target);
        return ship.target;
    }

    static void SmugglingMission(uint16_t bits)
    {
        ActiveMissionStates[2].set(MissionState::inUse, 1);
        ActiveMission& m = ActiveMissions[2];
        m.set(Mission::scanMask, static_cast<int16_t>(bits));
        m.set(Mission::cargoType, 1);
        m.set(Mission::cargoAboard, 1);
    }
};

TEST_F(InterceptorTest, InspectsOnlyOtherKindsAndNeverTheLastOneAgain)
{
    struct Case {
        const char* what;
        void (*arrange)();
        std::set<int16_t> candidates;
    };
    // The arrange functions capture nothing, which lets them be plain function pointers; they work
    // on the shared tables. In the last case the only ship that is not an interceptor is the one
    // inspected last, so nothing may be picked.
    const Case cases[] = {
        {"everyone in sight", [] {}, {kPlayer, kEscort, kTrader, kLoner}},
        {"not another interceptor", [] { Ships[kLoner].aiType = kAIInterceptor; }, {kPlayer, kEscort, kTrader}},
        {"not the last inspected", [] { Ships[kInterceptor].lastInspected = kTrader; }, {kPlayer, kEscort, kLoner}},
        {"the last inspected gone is forgotten",
         [] {
             Ships[kLoner].active = 0;
             Ships[kInterceptor].lastInspected = kLoner;
         },
         {kPlayer, kEscort, kTrader}},
        {"not in another system", [] { Ships[kEscort].systemIndex = kHomeSystem + 1; }, {kPlayer, kTrader, kLoner}},
        {"nobody",
         [] {
             for (const int16_t slot : {kEscort, kTrader, kLoner}) Ships[slot].aiType = kAIInterceptor;
             Ships[kInterceptor].lastInspected = kPlayer;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        const int16_t last = Ships[kInterceptor].lastInspected;
        std::set<int16_t> picked;
        // Comparing whole sets checks both directions: no forbidden ship is ever picked, and each
        // permitted one turns up for at least one of the 60 fixed seeds.
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            RandomSeed = seed;
            // The chooser overwrites this field with its pick. Without restoring it, the second
            // seed would already run with a different ship excluded.
            Ships[kInterceptor].lastInspected = last;
            const int16_t t = Inspection();
            if (t != -1) picked.insert(t);
        }
        EXPECT_EQ(picked, c.candidates);
        // The framework prepares the scene once per test, not per case. Rebuilding it here keeps
        // one case's changes out of the next, and the final SetUp leaves a scene for the
        // framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(InterceptorTest, NeverInspectsTheSameShipTwiceInARow)
{
    // Only the player and the trader remain, so with the last one excluded the picks have to
    // alternate.
    Ships[kEscort].aiType = Ships[kLoner].aiType = kAIInterceptor;
    int16_t previous = Inspection();
    ASSERT_NE(previous, -1);
    for (int round = 0; round < 8; ++round) {
        const int16_t t = Inspection();
        EXPECT_TRUE(t == kPlayer || t == kTrader) << t;
        EXPECT_NE(t, previous);
        previous = t;
    }
}

TEST_F(InterceptorTest, WarnsAPlayerCarryingContrabandWhileTheLineIsFree)
{
    struct Case {
        const char* what;
        int16_t government;
        uint16_t missionBits;  // 0: no mission
        int16_t lineFrames;
        bool warns;
    };
    // A count of 0 still occupies the line; only -1 leaves it free. A ship without a government
    // has no scan mask to apply, so the same cargo passes.
    const Case cases[] = {
        {"contraband aboard", kNavy, kIllegal, -1, true},
        {"line showing its last frame", kNavy, kIllegal, 0, false},
        {"cargo this government allows", kNavy, 0x0010, -1, false},
        {"nothing aboard", kNavy, 0, -1, false},
        {"no government to enforce", -1, kIllegal, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the player may be inspected.
        for (const int16_t slot : {kEscort, kTrader, kLoner}) Ships[slot].aiType = kAIInterceptor;
        Ships[kInterceptor].government = c.government;
        if (c.missionBits != 0) SmugglingMission(c.missionBits);
        StatusMessageLine.remainingFrames = c.lineFrames;
        // Picks a seed whose first draw from 64 is the player's slot and whose next draw from 3 is
        // 2. The second number is meant for the warning's text.
        RandomSeed = SeedDrawing({{64, Is(kPlayer)}, {3, Is(2)}});
        EXPECT_EQ(Inspection(), kPlayer);
        if (c.warns) {
            EXPECT_EQ(MessageLine(), "Patrol:  Kestrel, [383].");
            EXPECT_EQ(StatusMessageLine.remainingFrames, 400);
        } else {
            EXPECT_EQ(MessageLine(), "");
            // The warning's text was not drawn.
            EXPECT_EQ(RandomInt(3), 2);
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
