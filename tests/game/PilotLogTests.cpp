// The pilot log: written only over an existing "pilotlog.txt" in the current
// folder, every line as the dump defines it (a golden text), the clock's
// twelve-hour form.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/flow/PilotFile.h"
#include "game/flow/PilotLog.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/GameDate.h"
#include "game/player/LegalStatus.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/EventServices.h"

namespace {

// Fills the global game tables by hand, lets DumpPilotLog write them out and compares the result
// with a complete expected text; the clock line is tested apart, by handing WritePilotLogTime
// fixed times. The fixture prepares the tables and makes folder_ the current folder, where the
// dump looks for its file. Log reads that file back and cuts the clock line, which differs from
// run to run. SetName stores a name as a length byte followed by its characters, without a
// terminator.
void SetName(uint8_t* field, const char* text)
{
    field[0] = static_cast<uint8_t>(std::strlen(text));
    std::memcpy(field + 1, text, field[0]);
}

class PilotLogTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        InitArrays();
        InitObjects();
        // Tables that live as long as the program start each test empty.
        std::memset(PlayerOutfitCounts, 0, sizeof PlayerOutfitCounts);
        std::memset(PlayerLegalRecord, 0, sizeof PlayerLegalRecord);
        previous_ = std::filesystem::current_path();
        // The current folder belongs to the whole process, so the old one is kept in previous_ and
        // TearDown has to put it back.
        std::filesystem::current_path(folder_);
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous_);
        DisposeArrays();
        ResourceTest::TearDown();
    }
    // The log with its clock line left out.
    std::string Log() const
    {
        std::ifstream in(folder_ / "pilotlog.txt");
        std::string text{std::istreambuf_iterator<char>(in), {}};
        const size_t start = text.find("Output on ");
        if (start == std::string::npos) return text;
        // With the clock line "Output on 7/4/2026 at 0:05 AM" starting at 25, its newline is at
        // 54, and 54 + 1 - 25 = 30 characters go. The second newline after it stays: it is the
        // lone empty line near the top of the expected texts.
        return text.erase(start, text.find('\n', start) + 1 - start);
    }
    std::filesystem::path previous_;
};

TEST_F(PilotLogTest, WithoutTheFileNothingIsWritten)
{
    DumpPilotLog();
    EXPECT_FALSE(std::filesystem::exists(folder_ / "pilotlog.txt"));
}

TEST_F(PilotLogTest, AnEmptyPilotGetsNoneEverywhere)
{
    // This word must be gone afterwards: the comparison covers the whole text, so appending to the
    // old content would fail.
    std::ofstream(folder_ / "pilotlog.txt") << "old";
    ResetPilotNames();
    SetName(ShipClasses[0].name, "Skiff");
    SetName(SystemAt(0).name, "Home");
    PilotGender = 1;
    StrictPlay = IntroSeen = 0;
    // Tables count from 0 but the log shows record numbers from 128, so class 0 and system 0 both
    // print as 128.
    Ships[0].shipClass = 0;
    Ships[0].systemIndex = 0;
    Ships[0].fuel = 100.0f;
    Ships[0].credits = 5;
    KillScore = 0;
    PlayerLegalRecord[0] = 0;
    // The fields are year, month, day, while the log prints month/day/year: 1/2/2250.
    CurrentGameDate = GameDate{2250, 1, 2};
    DumpPilotLog();
    EXPECT_EQ(Log(),
              "Halcyra pilot data dump\n\n"
              "\n"
              "Game version:      1.0.A\n\n"
              "Plugins loaded:\n  none\n\n"
              "Pilot name:        No Name\n"
              "Pilot nickname:    No Name\n"
              "Pilot gender:      male\n"
              "Strict play:       no\n"
              "Seen intro screen: no\n"
              "Ship name:         \n"
              "Ship type:         Skiff (128)\n"
              "Current system:    Home (128)\n"
              "Legal status:      0 (in system 128)\n"
              "Game date:         1/2/2250\n"
              "Fuel:              100.00\n"
              "Cash:              5\n"
              "Kills:             0\n"
              "\nCurrent cargo:\n  none\n"
              "\nActive missions:\n  none\n"
              "\nMission bits currently set:\n  none\n"
              "\nEscorts:\n  none\n"
              "\nItems currently owned:\n  none\n"
              "\nStellars currently dominated:\n  none\n"
              "\nStellars currently destroyed:\n  none\n"
              "\nActive ranks:\n  none\n"
              "\nActive disasters:\n  none\n"
              "\nActive cron events:\n  none\n"
              "\n\n- end of log -\n");
}

// Puts at least one entry into every section, mostly at indexes other than 0, so that a wrong
// index or a missing offset of 128 changes the text.
TEST_F(PilotLogTest, AFullPilotListsEverySection)
{
    std::ofstream(folder_ / "pilotlog.txt") << "";
    std::filesystem::create_directories(folder_ / "Halcyra Plug-Ins");
    std::ofstream(folder_ / "Halcyra Plug-Ins" / "Extra.rez") << "x";
    SetName(PilotName, "Ace");
    SetName(PilotNickname, "Blip");
    SetName(ShipName, "Arrow");
    PilotGender = 0;
    StrictPlay = IntroSeen = 1;
    SetName(ShipClasses[2].name, "Cutter");
    SetName(SystemAt(1).name, "Far");
    SetName(Outfits[3].name, "Scoop");
    SetName(StellarAt(4).name, "Rock");
    SetName(Disasters[0].name, "Plague");
    SetName(JunkTypes[1].name, "Gems");
    // A rank's name is a plain zero-terminated string, unlike the length-prefixed names above.
    std::strcpy(Ranks[2].name, "Captain");
    Ships[0].shipClass = 2;
    Ships[0].systemIndex = 1;
    // The nearest float lies just above 12.345, so two decimals give 12.35.
    Ships[0].fuel = 12.345f;
    Ships[0].credits = -3;
    // Both kinds of goods share the cargo section, but commodity 4 keeps its index while junk type
    // 1 prints as 129.
    Ships[0].cargo[4] = 7;
    JunkTypes[1].held = 2;
    KillScore = 9;
    PlayerLegalRecord[1] = -20;
    CurrentGameDate = GameDate{2251, 12, 31};
    ControlBits[3] = ControlBits[9999] = 1;
    PlayerOutfitCounts[3] = 2;
    StellarAt(4).exists = StellarAt(4).dominated = 1;
    StellarAt(4).maxStrength = 10;
    // The negative strength puts Rock among the destroyed stellars; being dominated as well, it is
    // expected in both lists.
    StellarAt(4).strength = -1;
    Ranks[2].defined = Ranks[2].active = 1;
    Disasters[0].active = 1;
    Disasters[0].stellar = 4;
    Disasters[0].remaining = 3;
    Crons[5].defined = Crons[5].active = 1;
    Crons[5].daysLeft = 4;
    Crons[5].countdown = -1;
    ShipObject& fighter = Ships[7];
    fighter.active = 1;
    // Leader 0 is the player's own ship in Ships[0], which makes this ship and the next one
    // escorts.
    fighter.leader = 0;
    fighter.shipClass = 2;
    fighter.aiType = 5;
    fighter.hiredEscort = 1;
    fighter.keptFlags[0] = fighter.keptFlags[1] = 1;
    ShipObject& escort = Ships[8];
    escort.active = 1;
    escort.leader = 0;
    escort.shipClass = 2;
    escort.aiType = 6;
    escort.missionSlot = -1;
    // Whether a slot is taken and how its mission stands is kept in ActiveMissionStates, apart
    // from the mission's data in ActiveMissions; the two share the slot index.
    ActiveMissionStates[3].set(MissionState::inUse, 1);
    ActiveMissionStates[3].set(MissionState::failed, 1);
    ActiveMission& m = ActiveMissions[3];
    m.set(Mission::name, "Run");
    // The number in the log comes from the definition, 10 + 128 = 138, and not from slot 3.
    m.set(Mission::definition, 10);
    // Flag words print as four hexadecimal digits, so 0x12 gives 0012 and the -1 below gives FFFF.
    m.set(Mission::flags, 0x12);
    m.set(Mission::flags2, -1);
    m.set(Mission::daysLeft, 30);
    m.set(Mission::destStellar, 4);
    // Negative values are not shifted by 128: -1 here and -6 for the ship system print unchanged.
    m.set(Mission::returnStellar, -1);
    m.set(Mission::shipDude, 2);
    m.set(Mission::shipSystem, -6);
    m.set(Mission::laterDude, -1);
    // Index 0 counts as a record and prints as 128, while the untouched cargoType and auxShipSyst
    // are expected as plain 0.
    m.set(Mission::missionGovt, 0);
    m.set(Mission::scanMask, 0xAB);
    m.set(Mission::cargoQuantity, 15);
    m.set(Mission::cargoAboard, 1);
    // More than a 16-bit word can hold, so a pay cut to 16 bits would show in the log.
    m.set(Mission::payCode, 100000);
    DumpPilotLog();
    EXPECT_EQ(Log(),
              "Halcyra pilot data dump\n\n"
              "\n"
              "Game version:      1.0.A\n\n"
              "Plugins loaded:\n  Extra.rez\n\n"
              "Pilot name:        Ace\n"
              "Pilot nickname:    Blip\n"
              "Pilot gender:      female\n"
              "Strict play:       yes\n"
              "Seen intro screen: yes\n"
              "Ship name:         Arrow\n"
              "Ship type:         Cutter (130)\n"
              "Current system:    Far (129)\n"
              "Legal status:      -20 (in system 129)\n"
              "Game date:         12/31/2251\n"
              "Fuel:              12.35\n"
              "Cash:              -3\n"
              "Kills:             9\n"
              "\nCurrent cargo:\n  commodity 4: 7\n  junk type 129: 2\n"
              "\nActive missions:\n"
              "  Run (138):\n"
              "    travelObjComplete:        no\n"
              "    shipObjComplete:          no\n"
              "    missionFailed:            yes\n"
              "    flags:                    0012\n"
              "    flags2:                   FFFF\n"
              "    canAbort:                 no\n"
              "    timeLeft:                 30\n"
              "    destStellar:              132\n"
              "    returnStellar:            -1\n"
              "    initialShipCount:         0\n"
              "    specialShipCount:         0\n"
              "    specialShipDude:          130\n"
              "    specialShipGoal:          0\n"
              "    specialShipBehavior:      0\n"
              "    specialShipStart:         0\n"
              "    specialShipSyst:          -6\n"
              "    specialShipsKilled:       0\n"
              "    specialShipsBoarded:      0\n"
              "    specialShipsDisabled:     0\n"
              "    specialShipsJumpedIn:     0\n"
              "    specialShipsJumpedOut:    0\n"
              "    specialShipNameIndex:     0\n"
              "    specialShipSubtitleIndex: 0\n"
              "    specialShipPreselectType: 0\n"
              "    auxShipCount:             0\n"
              "    auxShipsLeft:             0\n"
              "    auxShipDude:              -1\n"
              "    auxShipSyst:              0\n"
              "    cargoType:                0\n"
              "    cargoQty:                 15\n"
              "    pickupMode:               0\n"
              "    dropoffMode:              0\n"
              "    cargoLoaded:              yes\n"
              "    scanMask:                 00AB\n"
              "    compGovt:                 128\n"
              "    compReward:               0\n"
              "    datePostIncrement:        0\n"
              "    pay:                      100000\n"
              "\n"
              "\nMission bits currently set:\n  b3\n  b9999\n"
              "\nEscorts:\n"
              "  Cutter (130) - fighter, marked for upgrade, marked for sale\n"
              "  Cutter (130) - captured\n"
              "\nItems currently owned:\n  2 Scoop (131)\n"
              "\nStellars currently dominated:\n  Rock (132)\n"
              "\nStellars currently destroyed:\n  Rock (132)\n"
              "\nActive ranks:\n  Captain (130)\n"
              "\nActive disasters:\n  Plague (128) on Rock (132) - 3 days left\n"
              "\nActive cron events:\n  133 - durationCounter: 4\tholdoffCounter: -1\n"
              "\n\n- end of log -\n");
}

TEST(PilotLogTime, TwelveHourClock)
{
    // The turns of the clock: hour 0 stays 0 in the morning, 12 stays 12 but becomes PM, and from
    // 13 on 12 is taken off, so 23 gives 11. Minutes are padded to two digits, 5 giving 05, while
    // hour, day and month are not.
    const struct {
        int16_t hour;
        int16_t minute;
        const char* expected;
    } cases[] = {
        {0, 5, "Output on 7/4/2026 at 0:05 AM\n\n"},    {11, 59, "Output on 7/4/2026 at 11:59 AM\n\n"},
        {12, 30, "Output on 7/4/2026 at 12:30 PM\n\n"}, {13, 7, "Output on 7/4/2026 at 1:07 PM\n\n"},
        {23, 0, "Output on 7/4/2026 at 11:00 PM\n\n"},
    };
    for (const auto& c : cases) {
        std::FILE* out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        DateTimeRec now{2026, 7, 4, c.hour, c.minute, 0, 1};
        WritePilotLogTime(out, now);
        // A stream that was just written must be repositioned before it is read; this also takes
        // the reading back to the start.
        std::rewind(out);
        char text[64] = {};
        const size_t length = std::fread(text, 1, sizeof text - 1, out);
        std::fclose(out);
        EXPECT_EQ(std::string(text, length), c.expected) << c.hour << ":" << c.minute;
    }
}

}  // namespace
