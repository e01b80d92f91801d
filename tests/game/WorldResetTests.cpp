/*
 * Exercises the resets that start a pilot or a universe by planting values in the global record
 * tables, running InitPlayer, InitLegalStatus or ResetUniverse, and reading the same tables back.
 * The fixture builds the tables before a test and disposes of them after it, so a test sets just
 * the fields it depends on. The derived fixture then takes the hooks away once the tables exist,
 * which shows what the resets do with no game layer above them.
 */
#include <gtest/gtest.h>

#include "game/data/DebugLogHooks.h"
#include "game/data/DisplayHooks.h"
#include "game/data/FlightViewHooks.h"
#include "game/data/GameRuleHooks.h"
#include "game/data/LoadingHooks.h"
#include "game/data/PilotStateHooks.h"
#include "game/data/RecordTables.h"
#include "game/data/WorldReset.h"
#include "game/flow/GameHooks.h"
#include "game/missions/MissionRolls.h"
#include "game/player/FlightHints.h"
#include "game/player/LegalStatus.h"
#include "game/player/Util.h"
#include "game/screens/StarMapCenter.h"
#include "game/ships/VoiceCues.h"
#include "platform/MMMemoryManager.h"

#include "platform/Forbidden.h"

namespace {

// Zeroed tables with one usable ship class (0) and the player in system 0.
class WorldResetTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MM_SetBudget(256u << 20);
        MM_Start();
    }
    void SetUp() override
    {
        InitArrays();
        // A zero would be a real index here: ammunition would go to weapon 0, and a link would
        // lead back to system 0. Both tables therefore get -1, and a test names the entries it
        // wants.
        for (int i = 0; i < kWeaponCount; ++i) Weapons[i].ammoType = -1;
        for (int16_t& link : SystemAt(0).links) link = -1;
    }
    void TearDown() override { DisposeArrays(); }
};

// The test below replays InitPlayer's draws with this, so it has to consume the generator exactly
// as the resets do, one RandomInt per roll.
int16_t Roll(int16_t n) { return static_cast<int16_t>(RandomInt(n) + 1); }

TEST_F(WorldResetTest, InitPlayerDrawsClassRollsThenOutfitRollsThenMissionRolls)
{
    // The same seed is used twice. InitPlayer runs first and its final seed is kept, then the
    // draws are repeated by hand in the expected order.
    RandomSeed = 12345;
    InitPlayer(true);
    const uint32_t seedAfter = RandomSeed;

    RandomSeed = 12345;
    const int16_t firstShipyard = Roll(100);
    const int16_t firstHire = Roll(100);
    // Class 0 is already drawn, so the loop starts at 1. Each class takes two draws, shipyard then
    // hire, and skipping either would shift the outfit and mission rolls after them.
    for (int i = 1; i < kShipClassCount; ++i) Roll(100), Roll(100);
    const int16_t firstOutfit = Roll(100);
    for (int i = 1; i < kOutfitCount; ++i) Roll(100);
    const int16_t firstMission = Roll(100);
    // Stops one short so that the last mission's roll can be kept. Checking both ends of the table
    // pins the order in which it is filled.
    for (int i = 1; i < kMissionCount - 1; ++i) Roll(100);
    const int16_t lastMission = Roll(100);

    EXPECT_EQ(ShipClasses[0].shipyardRoll, firstShipyard);
    EXPECT_EQ(ShipClasses[0].hireRoll, firstHire);
    EXPECT_EQ(Outfits[0].dailyRoll, firstOutfit);
    EXPECT_EQ(MissionOfferRoll[0], firstMission);
    EXPECT_EQ(MissionOfferRoll[kMissionCount - 1], lastMission);
    EXPECT_EQ(RandomSeed, seedAfter) << "no other draw";
}

TEST_F(WorldResetTest, InitPlayerPutsDefaultAmmunitionWhereItsWeaponDrawsIt)
{
    // Ships[0] has class 0 from the zeroed tables, so these defaults are the ones it is given.
    ShipClasses[0].defaultWeaponCounts[3] = 2;
    ShipClasses[0].defaultAmmo[3] = 10;
    Weapons[3].ammoType = 7;  // a launcher drawing on weapon 7's rounds
    ShipClasses[0].defaultWeaponCounts[4] = 1;
    ShipClasses[0].defaultAmmo[4] = 20;
    Weapons[4].ammoType = 300;  // names no weapon: its own entry
    Ships[0].weapons[9].ammo = 5;

    InitPlayer(true);

    EXPECT_EQ(Ships[0].weapons[3].count, 2);
    // The launcher's 10 rounds went to entry 7, the weapon it draws on, so its own entry stays
    // empty.
    EXPECT_EQ(Ships[0].weapons[3].ammo, 0);
    EXPECT_EQ(Ships[0].weapons[7].ammo, 10);
    EXPECT_EQ(Ships[0].weapons[4].ammo, 20);
    EXPECT_EQ(Ships[0].weapons[9].ammo, 0) << "old ammunition cleared";
}

TEST_F(WorldResetTest, OnlyANewGameDropsOutfitsKeptAcrossShipChanges)
{
    Outfits[1].keptOnShipChange = 1;
    const struct {
        bool newGame;
        int16_t kept;
    } cases[] = {{false, 3}, {true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newGame);
        // Planted again for each case, because the previous InitPlayer changed them.
        PlayerOutfitCounts[0] = 3;
        PlayerOutfitCounts[1] = 3;
        Ships[0].credits = 77;
        InitPlayer(c.newGame);
        EXPECT_EQ(PlayerOutfitCounts[0], 0);
        EXPECT_EQ(PlayerOutfitCounts[1], c.kept);
        EXPECT_EQ(Ships[0].credits, c.newGame ? 10000 : 77);
    }
}

TEST_F(WorldResetTest, EveryPilotStartsThePercentPairsAtAHundred)
{
    for (bool newGame : {false, true}) {
        for (int16_t& p : DriftPercentages) p = 7;
        InitPlayer(newGame);
        for (int16_t p : DriftPercentages) EXPECT_EQ(p, 100) << newGame;
    }
}

TEST_F(WorldResetTest, NewGameExploresTheLinkedSystemsAndSetsLegalRecords)
{
    // The player is in system 0, so its link makes system 5 explored. System 8 has no such link
    // and loses the mark it had.
    SystemAt(0).links[0] = 5;
    SystemAt(1).government = 2;
    Governments[2].initialRecord = 40;
    SystemAt(8).explored = 1;
    PlayerLegalRecord[1] = 900;
    InitPlayer(true);
    EXPECT_EQ(SystemAt(5).explored, 1);
    EXPECT_EQ(SystemAt(8).explored, 0);
    // A new game replaces the 900 even though it is higher than the government's 40.
    // InitLegalStatus(false), tested below, would keep the higher value.
    EXPECT_EQ(PlayerLegalRecord[1], 40);
    EXPECT_EQ(PlayerLegalRecord[3], 0) << "no government";
}

TEST_F(WorldResetTest, InitLegalStatusOnlyRaisesRecords)
{
    SystemAt(1).government = SystemAt(2).government = 0;
    SystemAt(3).government = -1;
    Governments[0].initialRecord = 100;
    // Against an initial record of 100, system 1 keeps its 500 and system 2 rises from -20 to 100.
    // System 3 has no government and rises to 0.
    PlayerLegalRecord[1] = 500;
    PlayerLegalRecord[2] = -20;
    PlayerLegalRecord[3] = -20;
    StellarAt(4).flags2 = 0x20;
    KillScore = 9;

    InitLegalStatus(false);
    EXPECT_EQ(PlayerLegalRecord[1], 500);
    EXPECT_EQ(PlayerLegalRecord[2], 100);
    EXPECT_EQ(PlayerLegalRecord[3], 0);
    EXPECT_EQ(StellarAt(4).dominated, 1);
    EXPECT_EQ(KillScore, 9);

    InitLegalStatus(true);
    EXPECT_EQ(KillScore, 0);
}

TEST_F(WorldResetTest, ResetUniverseLeavesStellarsThatStartDestroyedDown)
{
    // With 0x40 set the strength becomes -1 and the countdown is regenDays, but at least 1, so -3
    // gives 1. Without it the strength returns to the maximum of 800 and the countdown to 0.
    const struct {
        uint16_t flags2;
        int16_t regenDays;
        int32_t strength;
        int16_t countdown;
    } cases[] = {
        {0x00, 5, 800, 0},
        {0x40, 5, -1, 5},
        {0x40, -3, -1, 1},
    };
    for (int i = 0; i < 3; ++i) {
        StellarAt(i).flags2 = cases[i].flags2;
        StellarAt(i).regenDays = cases[i].regenDays;
        StellarAt(i).maxStrength = 800;
        StellarAt(i).regenCountdown = 9;
    }
    // The last bit is used so that a clear that stops short of the table's end shows up.
    ControlBits[kControlBitCount - 1] = 1;
    PersonAt(0).aiType = 2;
    PersonAt(0).grudge = 1;
    PersonAt(1).aiType = 0;

    ResetUniverse();

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(StellarAt(i).strength, cases[i].strength);
        EXPECT_EQ(StellarAt(i).regenCountdown, cases[i].countdown);
    }
    EXPECT_EQ(ControlBits[kControlBitCount - 1], 0);
    EXPECT_EQ(PersonAt(0).available, 1);
    EXPECT_EQ(PersonAt(0).grudge, 0);
    EXPECT_EQ(PersonAt(1).available, 0);
}

// Data's steps run without the folders above, as data's own tests and a
// program that never installs the hooks run them: nothing is called through a
// missing hook, and the game's generator, missions and pilot stay as they were.
class WorldResetWithoutHooksTest : public WorldResetTest {
protected:
    void SetUp() override
    {
        WorldResetTest::SetUp();
        SetDebugLogHooks(nullptr);
        SetLoadingHooks(nullptr);
        SetDisplayHooks(nullptr);
        SetFlightViewHooks(nullptr);
        SetGameRuleHooks(nullptr);
        SetPilotStateHooks(nullptr);
    }
    void TearDown() override
    {
        // The hooks outlive a single test, so they go back in for whichever test runs next.
        InstallDataHooks();
        WorldResetTest::TearDown();
    }
};

TEST_F(WorldResetWithoutHooksTest, ResetsDrawTheMiddleAndLeaveTheGameAbove)
{
    // Each value planted here belongs to the game above data, and must come through both resets
    // unchanged.
    RandomSeed = 12345;
    HintStage = 0;
    StarMapCenter = Point{7, 9};
    KillScore = 3;
    MissionOfferRoll[0] = 77;

    InitPlayer(true);
    ResetUniverse();

    // With no generator to ask, a roll out of 100 comes out as 50, while the credits are still set
    // because that step needs no hook.
    EXPECT_EQ(ShipClasses[0].shipyardRoll, 50);
    EXPECT_EQ(Outfits[0].dailyRoll, 50);
    EXPECT_EQ(Ships[0].credits, 10000);
    EXPECT_EQ(RandomSeed, 12345u);
    EXPECT_EQ(HintStage, 0);
    EXPECT_EQ(StarMapCenter.v, 7);
    EXPECT_EQ(StarMapCenter.h, 9);
    EXPECT_EQ(KillScore, 3);
    EXPECT_EQ(MissionOfferRoll[0], 77);
}

}  // namespace
