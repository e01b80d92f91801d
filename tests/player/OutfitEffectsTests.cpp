// What owned and default outfits do to a ship, and the player's attributes
// worked out again from them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/flow/GameLoop.h"
#include "game/player/Gravity.h"
#include "game/player/OutfitEffects.h"
#include "game/player/OutfitRules.h"
#include "game/player/Util.h"

#include "platform/Forbidden.h"

namespace {

// These tests write effects into the outfit, class, government and system tables, then check what
// the game's functions make of them. An outfit's effects are pairs of type and value. They count
// for the player, ship 0, through the owned counts, and for another ship through its class's
// default outfits. Some results are read straight from the tables, while others are held until
// UpdatePlayerAttributes runs again, so a test that changes a count must know which kind it reads.
// The gravity test at the end stands apart and uses none of this setup.
class OutfitEffects : public testing::Test {
protected:
    void SetUp() override
    {
        InitArrays();
        InitObjects();
        std::memset(PlayerOutfitCounts, 0, sizeof PlayerOutfitCounts);
        std::memset(PlayerLegalRecord, 0, sizeof PlayerLegalRecord);
        Ships[0].active = 1;
        Ships[0].shipClass = 1;
        Ships[0].systemIndex = 4;
        Ships[5].active = 1;
        Ships[5].shipClass = 2;
        FrameStep = 1.0;
        // Drops whatever the previous test left in the held attributes. The first read after this
        // works them out from the outfits a test has added since.
        UpdatePlayerAttributes();
    }
    void TearDown() override { DisposeArrays(); }

    // Fills pair k of an outfit without giving it to anyone or refreshing the attributes; k is not
    // checked against the number of pairs.
    static void Effect(int16_t outfit, int k, int16_t type, int16_t value)
    {
        Outfits[outfit].modifierType[k] = type;
        Outfits[outfit].modifierValue[k] = value;
    }
};

TEST_F(OutfitEffects, PlayerUsesOwnedOutfitsOthersTheirClassDefaults)
{
    Effect(20, 2, 31, 1);  // a scoop in the third pair
    PlayerOutfitCounts[20] = 1;
    EXPECT_TRUE(HasCargoScoop(0));
    EXPECT_FALSE(HasCargoScoop(5)) << "the player's outfits are not another ship's";
    ShipClasses[2].defaultOutfits[3] = 20;
    ShipClasses[2].defaultOutfitCounts[3] = 0;
    EXPECT_FALSE(HasCargoScoop(5)) << "a default outfit with count 0 is not carried";
    ShipClasses[2].defaultOutfitCounts[3] = 2;
    EXPECT_TRUE(HasCargoScoop(5));

    Effect(21, 0, 32, 2);
    Effect(22, 0, 32, 1);
    PlayerOutfitCounts[21] = 3;  // counted once whatever the count
    PlayerOutfitCounts[22] = 1;
    // One jump to start with, plus 2 and 1 from the two outfits.
    EXPECT_EQ(GetJumpsPerHyperspace(0), 4);
    Effect(22, 0, 32, -10);
    // 1 + 2 - 10 is -7, held at the lowest result, 1.
    EXPECT_EQ(GetJumpsPerHyperspace(0), 1);
}

TEST_F(OutfitEffects, InterferenceAndFogAreHeldInRange)
{
    Effect(30, 0, 24, 50);
    PlayerOutfitCounts[30] = 3;
    // Here the count does multiply: 3 x 50 = 150, held at 100.
    EXPECT_EQ(GetInterferenceReduction(), 100);
    PlayerOutfitCounts[30] = 1;
    EXPECT_EQ(GetInterferenceReduction(), 100) << "cached until the attributes are worked out again";
    UpdatePlayerAttributes();
    EXPECT_EQ(GetInterferenceReduction(), 50);

    SystemAt(4).obscurity = -1;
    Effect(31, 1, 28, 30);
    PlayerOutfitCounts[31] = 2;
    // An obscurity of -1 counts as 0, not as a point less: 0 + 2 x 30 = 60. No refresh is needed
    // between these reads, unlike the interference.
    EXPECT_EQ(GetSystemFogLevel(), 60);
    SystemAt(4).obscurity = 70;
    // 70 + 60 = 130, held at 100; below, 70 - 120 = -50 is held at 0.
    EXPECT_EQ(GetSystemFogLevel(), 100);
    Effect(31, 1, 28, -60);
    EXPECT_EQ(GetSystemFogLevel(), 0);
}

TEST_F(OutfitEffects, SoldOutfitsLoseTheirHoldOnGovernments)
{
    Governments[7].classes[2] = 40;
    // The value 40 is a government class, not a government's index, so it reaches government 7
    // through its class list and passes 8 by.
    Effect(50, 0, 48, 40);
    Effect(51, 0, 44, 40);
    PlayerOutfitCounts[50] = 1;
    PlayerOutfitCounts[51] = 1;
    UpdatePlayerAttributes();
    EXPECT_EQ(Governments[7].outfitFriendly, 1);
    EXPECT_EQ(Governments[7].reinforcementBlocked, 1);
    EXPECT_EQ(Governments[8].outfitFriendly, 0);

    PlayerOutfitCounts[50] = 0;
    PlayerOutfitCounts[51] = 0;
    // The marks are kept in the government records themselves, so the update has to clear old ones
    // as well as set new ones.
    UpdatePlayerAttributes();
    EXPECT_EQ(Governments[7].outfitFriendly, 0);
    EXPECT_EQ(Governments[7].reinforcementBlocked, 0);
}

TEST_F(OutfitEffects, CarriedBombsAndFlags)
{
    Effect(60, 0, 50, 1);
    Effect(61, 3, 47, 1);
    PlayerOutfitCounts[60] = 1;
    UpdatePlayerAttributes();
    EXPECT_EQ(PlayerAttributes.bombState, 2);
    EXPECT_GE(PlayerAttributes.bombTimer, 0.0f);
    EXPECT_LT(PlayerAttributes.bombTimer, 100.0f);
    PlayerOutfitCounts[61] = 1;
    UpdatePlayerAttributes();
    EXPECT_EQ(PlayerAttributes.bombState, 1) << "the destroying bomb wins whatever the order";
    PlayerOutfitCounts[60] = PlayerOutfitCounts[61] = 0;
    UpdatePlayerAttributes();
    EXPECT_EQ(PlayerAttributes.bombState, 0);

    Outfits[62].contraband = 2;
    PlayerOutfitCounts[62] = 1;
    JunkTypes[3].contraband = 1;
    JunkTypes[3].held = -4;
    UpdatePlayerAttributes();
    EXPECT_TRUE(PlayerAttributes.contrabandOutfit);
    EXPECT_FALSE(PlayerAttributes.contrabandGoods) << "nothing held";
    EXPECT_EQ(JunkTypes[3].held, 0) << "a negative amount becomes 0";
}

TEST_F(OutfitEffects, AcquiredOutfitsThatActInsteadOfBeingOwned)
{
    // 0x7C00 packs three five-bit channels: the top one is 31 and the other two are 0.
    Effect(70, 1, 43, 0x7C00);
    AddPlayerOutfit(70);
    EXPECT_EQ(PlayerOutfitCounts[70], 0);
    EXPECT_EQ(PlayerAttributes.shipColor[0], 31);
    EXPECT_EQ(PlayerAttributes.shipColor[1], 0);
    EXPECT_EQ(PlayerAttributes.shipColor[2], 0);

    const struct {
        int16_t slot;
        // Expected sources in turn: the player's paint from above, the plain 32s of a ship given
        // no colour, the person's own colour, and the government's. The last has 16-bit channels
        // cut to their top five bits: 0x8000 / 2048 = 16, 0x4000 / 2048 = 8, 0x0800 / 2048 = 1.
        int16_t rgb[3];
    } colours[] = {{0, {31, 0, 0}}, {5, {32, 32, 32}}, {6, {3, 4, 5}}, {7, {16, 8, 1}}};
    Ships[6].person = 2;
    PersonAt(2).shipColor[0] = 3;
    PersonAt(2).shipColor[1] = 4;
    PersonAt(2).shipColor[2] = 5;
    Ships[7].government = 9;
    Ships[7].person = -1;
    Governments[9].shipColor = {0x8000, 0x4000, 0x0800};
    for (const auto& c : colours) {
        int16_t rgb[3];
        GetShipColor(c.slot, &rgb[0], &rgb[1], &rgb[2]);
        EXPECT_EQ(std::vector<int16_t>(rgb, rgb + 3), std::vector<int16_t>(c.rgb, c.rgb + 3)) << c.slot;
    }

    Effect(71, 0, 16, 3);
    AddPlayerOutfit(71);
    EXPECT_EQ(PlayerOutfitCounts[71], 0);

    SystemAt(4).active = 1;
    SystemAt(4).government = 6;
    SystemAt(5).active = 1;
    SystemAt(5).government = 7;
    PlayerLegalRecord[4] = -50;
    PlayerLegalRecord[5] = -50;
    PlayerLegalRecord[6] = 20;
    // The value 6 names a government, so system 4, which is under it, is cleared and system 5,
    // under 7, keeps its -50.
    Effect(72, 2, 21, 6);
    AddPlayerOutfit(72);
    EXPECT_EQ(PlayerLegalRecord[4], 0);
    EXPECT_EQ(PlayerLegalRecord[5], -50);
    EXPECT_EQ(PlayerLegalRecord[6], 20) << "a good record is not lowered";
    EXPECT_EQ(PlayerOutfitCounts[72], 0);

    AddPlayerOutfit(73);
    AddPlayerOutfit(73);
    EXPECT_EQ(PlayerOutfitCounts[73], 2);
    // Indexes just past either end have no expectation of their own; they only have to return
    // without harm.
    AddPlayerOutfit(512);
    AddPlayerOutfit(-1);
}

TEST_F(OutfitEffects, SelfRepairChanceNeverReseeds)
{
    Effect(80, 0, 49, 1);
    PlayerOutfitCounts[80] = 1;
    Ships[0].armour = 10.0f;
    for (const double step : {1e-6, 0.001, 1.0, 1e9}) {
        FrameStep = step;
        RandomSeed = 12345;
        int16_t outfit = 0;
        RollSelfRepair(0, &outfit);
        EXPECT_NE(RandomSeed, 0u) << step;
        const uint32_t after = RandomSeed;
        // Replays a single draw from the same seed. Equal seeds afterwards show that the roll drew
        // exactly once, whatever the step.
        RandomSeed = 12345;
        RandomInt(3);
        EXPECT_EQ(RandomSeed, after) << "one draw, no reseed, at step " << step;
    }
    // At a step that makes every draw succeed, the outfit that acts is named.
    FrameStep = 1000.0;
    // Starts at a value other than 80, so the check below proves that the call wrote the index.
    int16_t outfit = -5;
    EXPECT_TRUE(RollSelfRepair(0, &outfit));
    EXPECT_EQ(outfit, 80);
}

TEST_F(OutfitEffects, PricesDoNotOverflow)
{
    Outfits[90].price = 1000;
    Outfits[90].flags = 0x200;
    ShipClasses[1].mass = 0;
    EXPECT_EQ(GetOutfitPrice(90, 1), 1000);
    Outfits[90].price = 2000000000;
    ShipClasses[1].mass = 500;
    // 2000000000 alone still fits in 32 bits, so reaching the top shows that the mass raised the
    // price and the result was held there.
    EXPECT_EQ(GetOutfitPrice(90, 1), INT32_MAX);
}

TEST_F(OutfitEffects, TradeInHalvesOutfitsAndHoldsAtTheTop)
{
    ShipClasses[1].price = 10001;
    Outfits[91].price = 301;
    Outfits[92].price = 1000;
    Outfits[92].keptOnShipChange = 1;
    PlayerOutfitCounts[91] = 3;
    PlayerOutfitCounts[92] = 5;
    // A quarter of 10001 is 2500. The outfits are halved after multiplying: 3 x 301 = 903 gives
    // 451, where halving each first would give 450. The kept outfit adds nothing.
    EXPECT_EQ(GetShipTradeInValue(), 2500 + 451);

    Outfits[91].price = 2000000000;
    PlayerOutfitCounts[91] = 30000;
    EXPECT_EQ(GetShipTradeInValue(), INT32_MAX);
    Outfits[91].price = -5;
    ShipClasses[1].price = -400;
    // Both parts are now negative, and the total is held at 0.
    EXPECT_EQ(GetShipTradeInValue(), 0);
}

TEST(Gravity, PullsTowardsTheStellarAndStaysFiniteAtItsCentre)
{
    // The fixture's setup does not run for this test, so it builds the tables itself.
    MakeTrigTables();
    const struct {
        const char* name;
        FloatPoint ship;
        // The strength 300 is divided by 30 at distances 0 and 200 but by 100 at distance 1000,
        // which fits a tenth of the distance, held at 30 or more.
        float expectX, expectY;
    } cases[] = {
        {"at the centre the distance counts as 30", {100.0f, 100.0f}, 0.0f, -300.0f / 30.0f},
        {"inside the near limit", {100.0f, 300.0f}, 0.0f, -300.0f / 30.0f},
        {"far to the left", {-900.0f, 100.0f}, 300.0f / 100.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FloatPoint speed{0.0f, 0.0f};
        ApplyGravityPull(c.ship, {100.0f, 100.0f}, 300.0f, &speed);
        EXPECT_NEAR(speed.x, c.expectX, 0.01f);
        // Only the size of the vertical pull is compared, while the horizontal one must also have
        // the right sign: a ship on the left is pulled to the right.
        EXPECT_NEAR(std::fabs(speed.y), std::fabs(c.expectY), 0.01f);
        EXPECT_TRUE(std::isfinite(speed.x) && std::isfinite(speed.y));
    }
}

}  // namespace
