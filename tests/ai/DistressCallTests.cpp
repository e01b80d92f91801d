// A trader under attack calls the player for help: who may call, when the
// message line lets it, and the call's words.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/ai/TrafficChoosers.h"
#include "game/data/RecordTexts.h"
#include "game/missions/ActiveMissions.h"
#include "tests/ai/AIMessageFixture.h"

#include "platform/Forbidden.h"

namespace {

// The scene is a call that succeeds: a trader with nobody special aboard, a player with a clean
// record and a free message line. The tests then spoil one condition or change the name it calls
// under.
class DistressCallTest : public AIMessageTest {
protected:
    static constexpr int16_t kCaller = kTrader;
    static constexpr uint16_t kNeverCalls = 0x8;

    void SetUp() override
    {
        AIMessageTest::SetUp();
        SetText(ShipHailNames[2], "Caravel");
        // Numbered texts show in the message which one was drawn: a draw of 7 out of 20 gives
        // "help 7".
        for (int k = 0; k < 20; ++k) SetText(DistressTexts[k], "help " + std::to_string(k));
        // No comm government, so only the ship's own government can forbid the call until a case
        // sets one.
        ShipClasses[2].commGovernment = -1;
        // A clean record: the merchants are friendly to the player.
        PlayerLegalRecord[kHomeSystem] = 0;
    }
    void TearDown() override
    {
        for (auto& text : DistressTexts) text[0] = 0;
        ShipHailNames[2][0] = 0;
        AIMessageTest::TearDown();
    }
};

// A government that is absent or outside the table does not prevent the call. A remaining time of
// 0 or less leaves the line free, while a single frame keeps it busy.
TEST_F(DistressCallTest, NoCallWhenTheShipMayNotOrTheLineIsBusy)
{
    struct Case {
        const char* name;
        std::function<void(ShipObject&)> arrange;
        bool calls;
    };
    const Case cases[] = {
        {"a trader", [](ShipObject&) {}, true},
        {"no government, no comm government", [](ShipObject& s) { s.government = -1; }, true},
        {"a government outside the table", [](ShipObject& s) { s.government = 900; }, true},
        {"the line just free", [](ShipObject&) { StatusMessageLine.remainingFrames = 0; }, true},
        {"the line busy", [](ShipObject&) { StatusMessageLine.remainingFrames = 1; }, false},
        {"a person aboard", [](ShipObject& s) { s.person = 3; }, false},
        {"its government never calls", [](ShipObject&) { Governments[kMerchants].flags2 = kNeverCalls; }, false},
        {"its class's comm government never calls",
         [](ShipObject&) {
             ShipClasses[2].commGovernment = kNavy;
             Governments[kNavy].flags2 = kNeverCalls;
         },
         false},
        {"hostile to the player",
         [](ShipObject& s) {
             s.target = kPlayer;
             s.aiGoal = kGoalFightSh;
         },
         false},
        {"the player destroyed", [](ShipObject&) { Ships[kPlayer].armour = 0.0f; }, false},
        {"cloaked", [](ShipObject& s) { s.cloakLevel = 100.0f; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the whole fixture for each case, since the cases change governments, classes
        // and the player too. TearDown comes first because GoogleTest has already run SetUp, and
        // it runs the last TearDown itself.
        TearDown();
        SetUp();
        StatusMessageLine.remainingFrames = -1;
        c.arrange(Ships[kCaller]);
        // Taken after the case's changes, so any difference afterwards comes from the call.
        const uint32_t seed = RandomSeed;
        AIDistressCall(kCaller);
        EXPECT_EQ(!MessageLine().empty(), c.calls);
        // A refusal draws no text.
        EXPECT_EQ(RandomSeed != seed, c.calls);
    }
}

// The mission's ship name replaces the class name in front of the call, and an empty one falls
// back to the class name.
TEST_F(DistressCallTest, TheCallNamesTheClassOrTheMissionShip)
{
    RandomSeed = SeedDrawing({{20, Is(7)}});
    AIDistressCall(kCaller);
    EXPECT_EQ(MessageLine(), "Caravel:  help 7");
    EXPECT_EQ(StatusMessageLine.remainingFrames, 240);

    // A mission ship friendly to the player calls under the mission's name.
    constexpr int16_t kMission = 4;
    ActiveMissionStates[kMission].set(MissionState::inUse, 1);
    ActiveMission& m = ActiveMissions[kMission];
    m.set(Mission::shipGoal, 3);  // escorted by the player
    m.set(Mission::shipCode, 1);
    m.set(Mission::shipName, "Wayfarer");
    Ships[kCaller].missionSlot = kMission;
    const struct {
        std::string missionName;
        std::string expected;
    } cases[] = {{"Wayfarer", "Wayfarer:  help 2"}, {"", "Caravel:  help 2"}};
    for (const auto& c : cases) {
        m.set(Mission::shipName, c.missionName);
        // The previous call holds the line for 240 frames, which would refuse this one.
        StatusMessageLine = {};
        RandomSeed = SeedDrawing({{20, Is(2)}});
        AIDistressCall(kCaller);
        EXPECT_EQ(MessageLine(), c.expected);
    }
}

// The fixture's game texts hold no distress list: each text read at start-up
// is empty.
TEST_F(DistressCallTest, AMissingTextLeavesTheNameAlone)
{
    // Replaces the numbered texts from SetUp with empty ones. The call is still made, with the
    // name and separator but no words after them.
    LoadStartupStrings();
    AIDistressCall(kCaller);
    EXPECT_EQ(MessageLine(), "Caravel:  ");
}

}  // namespace
