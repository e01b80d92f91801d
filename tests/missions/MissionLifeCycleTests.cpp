// The transitions of a mission slot: begin, complete, fail and abort, their
// pay and legal records, their log lines, and missions started and aborted
// from within each other's expressions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "game/missions/MissionText.h"
#include "game/screens/StatusMessage.h"
#include "tests/game/DebugLogFile.h"
#include "tests/missions/MissionEngineFixture.h"

#include "platform/Forbidden.h"

namespace {

// Takes mission slots through their whole life in the fixture's small universe and checks what
// each transition leaves behind. A test loads its records, begins definitions with Begin, finds
// their slots with SlotOf and then completes, fails or aborts them. The results are read from
// globals that the transitions share: ship 0's credits and fuel, legal records, control bits, the
// date, the log and the pending departure text. Several tests let an expression begin or abort
// missions while another transition is still under way.
class LifeCycleTest : public MissionEngineTest {};

TEST_F(LifeCycleTest, PayCodesPayChargeOrClearRecords)
{
    struct Case {
        int32_t payCode;
        int32_t credits;
        int32_t creditsAfter;
        int16_t recordAfter[3];  // systems of governments 0, 1 (allied with 0) and 2 (its enemy), each at -50
    };
    // Codes naming a government use its index plus 128: -10128 clears the record with government 0
    // alone, -20128 also the one with its ally 1. -40050 takes half the credits, so 10000 becomes
    // 5000.
    const Case cases[] = {
        {2500, 10000, 12500, {-50, -50, -50}},   {1, INT32_MAX, INT32_MAX, {-50, -50, -50}},  // held at the limit
        {-40050, 10000, 5000, {-50, -50, -50}},  {-40050, 3, 1, {-50, -50, -50}},             // 3 - 1.5, truncated
        {-40100, 10000, 10000, {-50, -50, -50}}, {-10128, 10000, 10000, {0, -50, -50}},
        {-20128, 10000, 10000, {0, 0, -50}},     {-30129, 10000, 10000, {-50, 0, -50}},
        {-50500, 10000, 10000, {-50, -50, -50}},  // charged at begin only
        {0, 10000, 10000, {-50, -50, -50}},      {INT32_MIN, 10000, 10000, {-50, -50, -50}},
    };
    for (const Case& c : cases) {
        // Set again for each row, as a clearing code would otherwise leave its zeros to the next
        // one.
        for (int16_t s = 0; s < 3; ++s) {
            SystemAt(s + 3).government = s;
            PlayerLegalRecord[s + 3] = -50;
        }
        Ships[0].credits = c.credits;
        ApplyMissionPay(c.payCode);
        EXPECT_EQ(Ships[0].credits, c.creditsAfter) << c.payCode;
        for (int16_t s = 0; s < 3; ++s) EXPECT_EQ(PlayerLegalRecord[s + 3], c.recordAfter[s]) << c.payCode << " " << s;
    }
}

// The mission's government is 0; systems 3, 4 and 6 belong to 0, its ally 1
// and its enemy 2.
TEST_F(LifeCycleTest, CompletionChangesRecordsByGovernmentWithinTheirRange)
{
    struct Case {
        int16_t reward;
        int16_t before[3];
        int16_t after[3];
    };
    // Government 0 gets the full reward, its ally half and its enemy minus half: with 10, 0
    // becomes 10, -3 becomes 2 and 7 becomes 2. The last two rows meet the limits of 32000 and
    // -32000: 31000 + 5000 would be 36000, and the ally's 31000 + 2500 would be 33500.
    const Case cases[] = {
        {10, {0, -3, 7}, {10, 2, 2}},
        {10, {5, 0, 3}, {15, 5, -2}},
        {5000, {31000, 31000, -31000}, {32000, 32000, -32000}},
        {-5000, {-31000, -31000, 31000}, {-32000, -32000, 32000}},
    };
    const int16_t systems[] = {3, 4, 6};
    for (const Case& c : cases) {
        // Resets the systems and legal records, so it has to come before the governments are
        // assigned.
        Restart();
        for (int k = 0; k < 3; ++k) SystemAt(systems[k]).government = static_cast<int16_t>(k);
        LoadMissions({{0, Mission().Set("missionGovernmentId", 128).Set("legalReward", c.reward)}});
        for (int k = 0; k < 3; ++k) PlayerLegalRecord[systems[k]] = c.before[k];
        ASSERT_TRUE(Begin(0));
        CompleteMission(SlotOf(0));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(PlayerLegalRecord[systems[k]], c.after[k]) << c.reward << " " << k;
    }
}

TEST_F(LifeCycleTest, FailureLowersTheGovernmentsRecordsByHalfTheReward)
{
    SystemAt(3).government = 0;
    PlayerLegalRecord[3] = 10;
    LoadMissions({{0, Mission().Set("missionGovernmentId", 128).Set("legalReward", 5)}});
    ASSERT_TRUE(Begin(0));
    FailMission(SlotOf(0));
    // Half of 5 counts as 2 in whole numbers, so 10 becomes 8.
    EXPECT_EQ(PlayerLegalRecord[3], 8);
    EXPECT_EQ(SlotOf(0), -1);
}

TEST_F(LifeCycleTest, FullSlotsRefuseWithoutChangingAnything)
{
    // This pay code costs 500 credits at begin, so a refusal that came too late would show in the
    // credits.
    LoadMissions({{0, Mission().Set("payCode", -50500)}});
    for (int16_t s = 0; s < kActiveMissionCount; ++s) {
        ActiveMissionStates[s].set(MissionState::inUse, 1);
        ActiveMissions[s].set(Mission::definition, 7);
    }
    // The two steps of Begin are called apart so that the roll can be set between them; a
    // BeginMission that succeeds puts it back to 0.
    PrepareMissionOffer(0);
    MissionOfferRoll[0] = 40;
    const ActiveMission before = ActiveMissions[0];
    EXPECT_FALSE(BeginMission(0));
    EXPECT_EQ(Ships[0].credits, 10000);
    EXPECT_EQ(MissionOfferRoll[0], 40);
    EXPECT_EQ(std::memcmp(before.bytes, ActiveMissions[0].bytes, kActiveMissionSize), 0);
}

// Only slots in use count, each for its own definition; a definition outside
// the table marks nothing.
TEST_F(LifeCycleTest, RunningDefinitionsAreThoseOfTheSlotsInUse)
{
    // Definition 3 is in two slots but gives one entry, 999 is the last index of the table, and 12
    // is in a slot not in use. With -1 and 1000 outside the table, two entries remain.
    const struct {
        int16_t slot;
        int16_t definition;
        bool inUse;
    } slots[] = {{0, 3, true}, {4, 999, true}, {5, 3, true}, {7, 12, false}, {9, -1, true}, {15, 1000, true}};
    for (const auto& s : slots) {
        ActiveMissionStates[s.slot].set(MissionState::inUse, s.inUse ? 1 : 0);
        ActiveMissions[s.slot].set(Mission::definition, s.definition);
    }
    const std::array<bool, kMissionCount> running = RunningDefinitions();
    for (int16_t d = 0; d < kMissionCount; ++d) EXPECT_EQ(running[d], IsDefinitionRunning(d)) << d;
    EXPECT_EQ(std::count(running.begin(), running.end(), true), 2);
    EXPECT_TRUE(running[3] && running[999]);
}

TEST_F(LifeCycleTest, BeginFillsAZeroedSlotFromTheOfferAndResource)
{
    // Code 130 is stellar 2 by the offset of 128, a time limit of 0 is stored as -32000 days, and
    // abortable 7 becomes plain 1. The count of later ships comes out as -1, as no dude is given
    // for them.
    LoadMissions({{3, Mission()
                          .Set("destinationStellarCode", 130)
                          .Set("payCode", -50500)
                          .Set("timeLimit", 0)
                          .Set("abortable", 7)
                          .Set("specialShipDudeId", 700)
                          .Set("specialShipCount", 2)
                          .Set("laterShipCount", 3)
                          .Set("acceptText", -5)
                          .Text("successExpression", "b5")}});
    // Whether a slot is free is kept in ActiveMissionStates, so Begin still picks slot 0 despite
    // this fill. Bytes 2 and 300 must be 0 afterwards, which shows that the old contents were
    // wiped.
    std::memset(ActiveMissions[0].bytes, 0xAB, kActiveMissionSize);  // left by an earlier mission
    ASSERT_TRUE(Begin(3));
    const ActiveMission& m = ActiveMissions[0];
    EXPECT_EQ(m.get(Mission::destStellar), 2);
    EXPECT_EQ(m.get(Mission::returnStellar), 2);  // no return code: back to the destination
    EXPECT_EQ(m.get(Mission::shipDude), -1);      // past the dude table: no ships
    EXPECT_EQ(m.get(Mission::laterCount), -1);
    EXPECT_EQ(m.get(Mission::daysLeft), -32000);
    EXPECT_EQ(m.get(Mission::canAbort), 1);
    EXPECT_EQ(m.get(Mission::acceptText), -1);
    EXPECT_EQ(m.get(Mission::onSuccess), "b5");
    EXPECT_EQ(m.get(Mission::name), "M3");
    EXPECT_EQ(m.bytes[2], 0);
    EXPECT_EQ(m.bytes[300], 0);
    EXPECT_EQ(Ships[0].credits, 9500);
    EXPECT_EQ(MissionOfferRoll[3], 0);
    EXPECT_EQ(ActiveMissionStates[0].get(MissionState::deadline).year, 0);
}

TEST_F(LifeCycleTest, AnEmptyNamesListGivesNoNameAndDrawsNothing)
{
    ResourceWriter writer;
    Add(&writer, kResTypeStrList, 500, StringList({}));
    Add(&writer, kResTypeStrList, 501, StringList({"Ann", "Bo", "Cy"}));
    OpenResources(writer);
    LoadMissions({{0, Mission().Set("specialShipNamesList", 500).Set("specialShipSubtitlesList", 501)}});
    // Begin and the expected value start from the same seed. If the empty list 500 drew a number
    // too, the subtitle would come from the second draw and not from the first RandomInt(3).
    RandomSeed = 77;
    ASSERT_TRUE(Begin(0));
    RandomSeed = 77;
    const int16_t expected = static_cast<int16_t>(RandomInt(3) + 1);
    const ActiveMission& m = ActiveMissions[0];
    EXPECT_EQ(m.get(Mission::shipNameIndex), -1);
    EXPECT_EQ(m.get(Mission::shipName), "");
    EXPECT_EQ(m.get(Mission::shipSubtitleIndex), expected);
}

TEST_F(LifeCycleTest, TransitionsWriteTheirLines)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "mission-lines";
    OpenDebugLogIn(folder);
    LoadMissions(
        {{0, Mission().Text("acceptExpression", "b1").Text("successExpression", "b2").Set("daysOnCompletion", 2)},
         {1, Mission().Text("failureExpression", "b3")},
         {2, Mission().Text("abortExpression", "b4")},
         {3, Mission().Set("flags", 0x0008).Set("moreFlags", 0x0002).Set("payCode", 700)}});
    // Two days on from January 30 is February 1, hence the month checked below; the log line
    // carries the date before the increment.
    CurrentGameDate = GameDate{2300, 1, 30};
    const size_t start = ReadDebugLog(folder).size();
    // Mission 3, the one with flags, accounts for the last figures: fuel drops from 40 to 0 and
    // its pay of 700 raises the credits to 10700.
    Ships[0].fuel = 40.0f;
    for (int16_t d = 0; d < 4; ++d) ASSERT_TRUE(Begin(d));
    // Each mission ends in a different way, so bits 1 to 4 stand for the accept, success, failure
    // and abort expressions in turn.
    CompleteMission(SlotOf(0));
    FailMission(SlotOf(1));
    AbortMission(SlotOf(2), true);
    AutoAbortMission(SlotOf(3));
    const std::string log = ReadDebugLog(folder).substr(start);
    CloseDebugLog();
    const char* lines[] = {
        "evaluating ncb set string 'b1' (beginning mission M0 (128))\n",
        "beginning mission M1 (129)\n",
        "evaluating ncb set string 'b2' (mission success M0 (128))\n",
        "01/30/2300: incrementing date 2 days for mission 128 completion post increment\n",
        "evaluating ncb set string 'b3' (mission failure M1 (129))\n",
        "evaluating ncb set string 'b4' (aborting mission M2 (130))\n",
        "auto-aborting mission M3 (131)\n",
    };
    for (const char* line : lines) EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_EQ(Ships[0].fuel, 0.0f);
    EXPECT_EQ(Ships[0].credits, 10700);
    EXPECT_EQ(CurrentGameDate.month, 2);
    for (int b : {1, 2, 3, 4}) EXPECT_EQ(ControlBits[b], 1) << b;
}

// 15 slots are full: the success expression of the 16th begins the next
// mission of the chain in the slot it just left, and the completed mission
// still pays its own pay and speaks of its own places.
TEST_F(LifeCycleTest, AChainedMissionTakesTheFreedSlotAndTheOldPayStands)
{
    // S129 begins definition 1. Its pay of 7 and its 9 days differ from definition 0's values, so
    // reading them from the slot after the expression has run would show in the credits or the
    // date.
    LoadMissions(
        {{0, Mission().Set("payCode", 1000).Set("destinationStellarCode", 130).Text("successExpression", "S129")},
         {1, Mission().Set("payCode", 7).Set("daysOnCompletion", 9)}});
    ASSERT_TRUE(Begin(0));
    const int16_t slot = SlotOf(0);
    for (int16_t s = 0; s < kActiveMissionCount; ++s)
        if (s != slot) {
            // Marked only after Begin(0) has its slot, so the one freed by completion is the sole
            // place for definition 1.
            ActiveMissionStates[s].set(MissionState::inUse, 1);
            ActiveMissions[s].set(Mission::definition, 50);
        }
    const GameDate today = CurrentGameDate;
    CompleteMission(slot);
    EXPECT_EQ(SlotOf(1), slot);
    EXPECT_EQ(Ships[0].credits, 11000);
    EXPECT_EQ(CurrentGameDate.day, today.day);  // no days of the new mission
}

TEST_F(LifeCycleTest, TheSuccessExpressionsMessagesStillNameTheMissionsPlaces)
{
    ResourceWriter writer;
    Add(&writer, kResTypeStrList, 600, StringList({"Off to <DST>"}));
    OpenResources(writer);
    // The DST mark must turn into P2, the stellar of code 130, although the slot is already given
    // up when the success expression runs.
    LoadMissions({{0, Mission().Set("destinationStellarCode", 130).Text("successExpression", "Q600")}});
    ASSERT_TRUE(Begin(0));
    CompleteMission(SlotOf(0));
    EXPECT_NE(
        std::string(reinterpret_cast<const char*>(PendingDepartureText + 1), PendingDepartureText[0]).find("Off to P2"),
        std::string::npos);
}

TEST_F(LifeCycleTest, ASelfAbortingMissionAbortsOnce)
{
    // The ^ operator toggles a bit, so the bit tells one run from two: from 0 it is 1 after one
    // run and 0 again after two. A128 names definition 0 itself and must not start its abort anew.
    LoadMissions(
        {{0, Mission().Text("abortExpression", "A128 ^7")}, {1, Mission().Text("abortExpression", "A128 ^8")}});
    ASSERT_TRUE(Begin(0));
    AbortMission(SlotOf(0), true);
    EXPECT_EQ(ControlBits[7], 1);
    EXPECT_EQ(SlotOf(0), -1);

    ASSERT_TRUE(Begin(0));
    ASSERT_TRUE(Begin(1));
    AbortMission(SlotOf(1), true);  // its abort aborts the other, whose abort names itself
    // The first abort left bit 7 at 1; one more run of mission 0's expression brings it back to 0.
    EXPECT_EQ(ControlBits[7], 0);
    EXPECT_EQ(ControlBits[8], 1);
    EXPECT_EQ(SlotOf(0), -1);
    EXPECT_EQ(SlotOf(1), -1);
}

// The outer expression begins a mission whose accept expression shows a
// message of its own; the outer run then goes on with its own mission.
TEST_F(LifeCycleTest, ANestedBeginLeavesTheOuterRunInPlace)
{
    ResourceWriter writer;
    Add(&writer, kResTypeStrList, 600, StringList({"To <DST>"}));
    OpenResources(writer);
    // S129 begins mission 1 in the middle of the outer string, so the inner Q600 and b8 run before
    // the outer Q600 and b9. Bits 8 and 9 show that both strings reach their ends.
    LoadMissions({{0, Mission().Set("destinationStellarCode", 130).Text("successExpression", "S129 Q600 b9")},
                  {1, Mission().Set("destinationStellarCode", 131).Text("acceptExpression", "Q600 b8")}});
    ASSERT_TRUE(Begin(0));
    CompleteMission(SlotOf(0));
    EXPECT_EQ(ControlBits[8], 1);
    EXPECT_EQ(ControlBits[9], 1);
    EXPECT_NE(SlotOf(1), -1);
    // Back at the value from SetUp: neither run leaves its mission set as the context.
    EXPECT_EQ(MissionContextSlot, -1);
    // The last message is the outer one's: the new mission in the freed slot.
    EXPECT_NE(
        std::string(reinterpret_cast<const char*>(PendingDepartureText + 1), PendingDepartureText[0]).find("To P"),
        std::string::npos);
}

TEST_F(LifeCycleTest, QuickFailureEndsOnlyAnAbortableMission)
{
    LoadMissions({{0, Mission().Set("abortable", 1).Text("failureExpression", "^4")},
                  {1, Mission().Text("failureExpression", "^5")}});
    ASSERT_TRUE(Begin(0));
    ASSERT_TRUE(Begin(1));
    const int16_t kept = SlotOf(1);
    QuickFailMission(SlotOf(0));
    QuickFailMission(kept);
    EXPECT_EQ(SlotOf(0), -1);
    EXPECT_TRUE(ActiveMissionInUse(kept));
    EXPECT_EQ(ActiveMissionStates[kept].get(MissionState::failed), 1);
    // LoadMissions set this to 0, so the change to -1 comes from the quick failure.
    EXPECT_EQ(LastLandedStellar, -1);
    // The landing that ends it runs its failure expression a second time.
    FailMission(kept);
    // Toggled to 1 by the quick failure and back to 0 by FailMission.
    EXPECT_EQ(ControlBits[5], 0);
}

}  // namespace
