// Price levels, the player's hold and the share a leaving freighter takes.

#include <gtest/gtest.h>

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Cargo.h"
#include "tests/game/UniverseFixture.h"

#include "platform/Forbidden.h"

TEST(CargoPriceTest, LowestSetBitOfTheGroupDecides)
{
    const struct {
        int16_t commodity;
        uint32_t flags;
        int16_t level;
    } cases[] = {
        {0, 0x3u << 28, 1},  {0, 0x4u << 28, 4},   {0, 0, 0},           {0, 0x6u << 28, 2},
        {5, 0x4u << 8, 4},   {5, 0x2u << 12, 0},   {3, 0x7u << 16, 1},  {2, 0x2u << 20, 2},
        {6, 0xFFFFFFFFu, 0}, {-1, 0xFFFFFFFFu, 0}, {0, 0x80000000u, 0},  // bit 31 is no group
    };
    for (const auto& c : cases) EXPECT_EQ(CommodityPriceLevel(c.commodity, c.flags), c.level) << c.commodity;
}

// The player flies class 1 (hold 20) in system 7; freighters are class 2
// (hold 30, a trader).
class CargoTest : public UniverseTest {
protected:
    void SetUp() override
    {
        UniverseTest::SetUp();
        ShipClasses[1].cargoSpace = 20;
        ShipClasses[2].cargoSpace = 30;
        ShipClasses[2].aiType = 2;
        Ships[0].active = 1;
        Ships[0].shipClass = 1;
        Ships[0].systemIndex = 7;
    }
    static ShipObject& Freighter(int16_t slot)
    {
        ShipObject& ship = Ships[slot];
        ship.active = 1;
        ship.leader = 0;
        ship.aiType = 6;
        ship.shipClass = 2;
        ship.armour = 100.0f;
        ship.systemIndex = 7;
        ship.missionSlot = -1;
        return ship;
    }
    static void Own(int16_t outfit, int16_t count, int16_t cargoValue)
    {
        Outfits[outfit].modifierType[1] = 2;
        Outfits[outfit].modifierValue[1] = cargoValue;
        PlayerOutfitCounts[outfit] = count;
    }
};

TEST_F(CargoTest, OutfitsAddSpacePerUnitAndMayShrinkIt)
{
    Own(4, 2, -5);
    EXPECT_EQ(GetPlayerCargoSpace(), 10);
    Own(5, 3, 10);
    EXPECT_EQ(GetPlayerCargoSpace(), 40);
    Own(6, 0, 100);  // not owned
    EXPECT_EQ(GetPlayerCargoSpace(), 40);
}

TEST_F(CargoTest, OnlyLiveHiredTradersJoinTheFleetHold)
{
    Freighter(1);
    EXPECT_EQ(GetFleetCargoSpace(), 50);
    const struct {
        const char* what;
        void (*change)(ShipObject&);
    } excluded[] = {
        {"destroyed", [](ShipObject& s) { s.armour = 0.0f; }},
        {"another leader", [](ShipObject& s) { s.leader = 3; }},
        {"not an escort", [](ShipObject& s) { s.aiType = 5; }},
        {"mission ship", [](ShipObject& s) { s.missionSlot = 2; }},
        {"fighting class", [](ShipObject& s) { s.shipClass = 3; }},
        {"empty slot", [](ShipObject& s) { s.active = 0; }},
    };
    ShipClasses[3].cargoSpace = 30;
    ShipClasses[3].aiType = 3;
    for (const auto& c : excluded) {
        c.change(Freighter(1));
        EXPECT_EQ(GetFleetCargoSpace(), 20) << c.what;
    }
}

TEST_F(CargoTest, FleetHoldStopsAt32000)
{
    ShipClasses[2].cargoSpace = 30000;
    Freighter(1);
    Freighter(2);
    EXPECT_EQ(GetFleetCargoSpace(), 32000);
}

// Goods count as cargo used but, unlike mission cargo, may fill the
// escorts' holds.
TEST_F(CargoTest, FreeSpaceTakesTheTighterHold)
{
    const struct {
        bool freighter;
        int16_t commodities, goods, freeSpace;
    } cases[] = {
        {true, 30, 15, 5},   // min(20 - 0, 50 - 45)
        {true, 10, 0, 20},   // the own hold is the tighter
        {false, 12, 3, 5},   // no fleet: own hold less all cargo
        {false, 25, 0, -5},  // overfull
    };
    for (const auto& c : cases) {
        Freighter(1).active = c.freighter;
        Ships[0].cargo[2] = c.commodities;
        JunkTypes[9].held = c.goods;
        EXPECT_EQ(GetCargoUsed(0), c.commodities + c.goods);
        EXPECT_EQ(GetFreeCargoSpace(), c.freeSpace) << c.commodities << " " << c.goods;
    }
}

TEST_F(CargoTest, LeavingFreighterTakesItsShareAndCreatesNothing)
{
    const struct {
        const char* what;
        int16_t ownOutfitSpace;  // added to the player's hold of 20
        int16_t freighterHold;
        int16_t playerLeft, shipTakes, goodsLeft;
    } cases[] = {
        {"half the fleet", 10, 30, 6, 5, 4},       // 11 x 0.5 and 7 x 0.5 truncate
        {"own hold empty", -20, 30, 0, 11, 0},     // 30 / 30
        {"total zero", -50, 30, 0, 11, 0},         // no division by 0
        {"own hold negative", -60, 30, 0, 11, 0},  // total -10: all, never more
        {"empty freighter", 10, 0, 11, 0, 7},      // share 0: nothing moves
        {"a tenth", 250, 30, 10, 1, 7},            // 30 / 300
    };
    for (const auto& c : cases) {
        Own(4, 1, c.ownOutfitSpace);
        ShipClasses[2].cargoSpace = c.freighterHold;
        Freighter(1).cargo[0] = 0;
        Ships[0].cargo[0] = 11;
        JunkTypes[9].held = 7;
        TransferCargoShare(1);
        EXPECT_EQ(Ships[0].cargo[0], c.playerLeft) << c.what;
        EXPECT_EQ(Ships[1].cargo[0], c.shipTakes) << c.what;
        EXPECT_EQ(JunkTypes[9].held, c.goodsLeft) << c.what;
    }
}

// The leaving ship counts even when it is already destroyed; other wrecks and
// freighters elsewhere do not.
TEST_F(CargoTest, ShareIsMeasuredAgainstFreightersPresent)
{
    Freighter(1).armour = 0.0f;
    Freighter(2).armour = 0.0f;
    Freighter(3).systemIndex = 8;
    Ships[0].cargo[4] = 100;
    TransferCargoShare(1);  // 30 / (20 + 30)
    EXPECT_EQ(Ships[1].cargo[4], 60);
    EXPECT_EQ(Ships[0].cargo[4], 40);
}

// Mission cargo fills the player's own hold only; a negative quantity is not
// counted, and the second form asks for the mission's second cargo flag.
TEST_F(CargoTest, MissionCargoAboardCountsInTheOwnHold)
{
    Freighter(1);
    const auto carry = [](int16_t slot, int16_t type, int16_t quantity, bool aboard, bool secondFlag) {
        ActiveMissionStates[slot].set(MissionState::inUse, 1);
        ActiveMissions[slot].set(Mission::cargoType, type);
        ActiveMissions[slot].set(Mission::cargoQuantity, quantity);
        ActiveMissions[slot].set(Mission::cargoAboard, aboard ? 1 : 0);
        ActiveMissions[slot].set(Mission::secondCargoFlag, secondFlag ? 1 : 0);
    };
    EXPECT_FALSE(PlayerHasCargo());
    carry(3, 2, 12, true, false);
    carry(5, 1, 40, false, false);  // not yet picked up
    carry(7, 0, -1, true, true);    // a passenger count, not tons
    Ships[0].cargo[0] = 10;
    EXPECT_EQ(GetCargoUsed(0), 22);
    EXPECT_EQ(GetFreeCargoSpace(), 8);  // min(20 - 12, 50 - 22)

    Ships[0].cargo[0] = 0;
    EXPECT_TRUE(PlayerHasCargo());
    EXPECT_FALSE(PlayerHasAnyCargo());
    carry(3, 2, 12, true, true);
    EXPECT_TRUE(PlayerHasAnyCargo());
    ActiveMissionStates[3].set(MissionState::inUse, 0);
    EXPECT_FALSE(PlayerHasCargo());
    JunkTypes[4].held = 1;
    EXPECT_TRUE(PlayerHasCargo());
    EXPECT_TRUE(PlayerHasAnyCargo());
}
