// The state digest's record: every field the whole-program runs read back,
// in its fixed form, and no more than there is before the ship table exists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/flow/StateDigest.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/GameDate.h"
#include "game/player/Util.h"
#include "tests/toolbox/ResourceFixture.h"

namespace {

// The digest prints global state, so the fixture gives each test the same date and random seed and
// zeroes the outfit counts and legal records.
class StateDigestTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        InitArrays();
        InitObjects();
        std::memset(PlayerOutfitCounts, 0, sizeof PlayerOutfitCounts);
        std::memset(PlayerLegalRecord, 0, sizeof PlayerLegalRecord);
        CurrentGameDate = GameDate{2251, 3, 12};
        RandomSeed = 1234567;
    }
    void TearDown() override
    {
        DisposeArrays();
        ResourceTest::TearDown();
    }
};

// The digest prints resource ids where the tables hold indexes: system 1 is 129, class 13 is 141,
// government 3 is 131. A government of -1 stays -1.
TEST_F(StateDigestTest, ThePlayerItsMissionAndTheShipsOfTheSystem)
{
    ShipObject& player = Ships[0];
    player.active = 1;
    player.systemIndex = 1;
    player.shipClass = 0;
    player.government = -1;
    player.x = 12.5f;
    player.y = -40.25f;
    player.vx = 0.5f;
    // Numbers are printed with three rounded decimals: this gives -0.333, and the armour of
    // 199.9996 becomes 200.000.
    player.vy = -1.0f / 3.0f;
    player.heading = 90.0f;
    player.shield = 300.0f;
    player.armour = 199.9996f;
    player.fuel = 250.0f;
    player.credits = 15000;
    const int16_t cargo[6] = {0, 0, 3, 0, 7, 0};
    std::memcpy(player.cargo, cargo, sizeof cargo);
    player.aiGoal = 0;
    // Outfits are listed when their count is not zero, so the -1 of outfit 138 appears too.
    PlayerOutfitCounts[2] = 1;
    PlayerOutfitCounts[10] = -1;
    // The index is the player's systemIndex, because the digest prints the record for the current
    // system only.
    PlayerLegalRecord[1] = -20;
    // State and definition are parallel tables sharing slot 3. The digest prints that slot as it
    // is, but the definition index 2 as id 130.
    ActiveMissionState& state = ActiveMissionStates[3];
    state.set(MissionState::inUse, 1);
    state.set(MissionState::destinationDone, 1);
    state.set(MissionState::flags, 0x0400);
    state.set(MissionState::deadline, GameDate{2251, 4, 1});
    ActiveMissions[3].set(Mission::definition, 2);
    // Slots 0 and 5 are the ones made active, and the ship list has just those two; the player is
    // repeated there as ship 0.
    ShipObject& trader = Ships[5];
    trader.active = 1;
    trader.shipClass = 13;
    trader.government = 3;
    trader.x = 100.0f;
    trader.y = -200.125f;
    trader.aiGoal = 4;

    // The whole text is compared, so a field that is added, dropped or reordered in the digest has
    // to be changed here too.
    EXPECT_EQ(StateDigestText("after the jump"),
              "label: after the jump\n"
              "date: 2251-03-12\n"
              "system: 129\n"
              "position: 12.500 -40.250\n"
              "velocity: 0.500 -0.333\n"
              "heading: 90.000\n"
              "shield: 300.000\n"
              "armour: 200.000\n"
              "fuel: 250.000\n"
              "money: 15000\n"
              "cargo: 0 0 3 0 7 0\n"
              "outfit 130: 1\n"
              "outfit 138: -1\n"
              "mission 3: 130\n"
              "mission 3 destination done: 1\n"
              "mission 3 ship goal done: 0\n"
              "mission 3 failed: 0\n"
              "mission 3 flags: 0x0400\n"
              "mission 3 deadline: 2251-04-01\n"
              "legal record: -20\n"
              "ship 0 class: 128\n"
              "ship 0 government: -1\n"
              "ship 0 position: 12.500 -40.250\n"
              "ship 0 goal: 0\n"
              "ship 5 class: 141\n"
              "ship 5 government: 131\n"
              "ship 5 position: 100.000 -200.125\n"
              "ship 5 goal: 4\n"
              "random: 1234567\n");
}

// A request during start-up finds no ship table, and a ship outside every
// system leaves the legal record out.
TEST_F(StateDigestTest, WithoutTheShipTableOnlyTheDateAndTheGenerator)
{
    // The -1 is printed without the 128 offset, and as it cannot index the legal records, that
    // line is missing.
    Ships[0].systemIndex = -1;
    const std::string before = StateDigestText("start");
    EXPECT_EQ(before.find("legal record"), std::string::npos) << before;
    EXPECT_NE(before.find("system: -1\n"), std::string::npos) << before;

    DisposeArrays();
    EXPECT_EQ(StateDigestText("start"), "label: start\ndate: 2251-03-12\nrandom: 1234567\n");
    // TearDown disposes of the arrays again, so they are created once more for it.
    InitArrays();
}

}  // namespace
