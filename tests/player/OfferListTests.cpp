// The ship classes and outfits a stellar offers today: tech levels, daily
// rolls, require bits and tests, unique display keys and display order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/player/Offers.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kStellar = 4;
// A bit no one supplies, and a test of a control bit no one set.
constexpr uint32_t kUnsuppliedBit = 0x80000000u;
constexpr int16_t kUnsetControlBit = 9999;
constexpr const char* kFailingTest = "B9999";

template <std::size_t N>
std::vector<int16_t> Listed(const std::array<int16_t, N>& list)
{
    std::vector<int16_t> out;
    for (const int16_t i : list) {
        if (i < 0) break;
        out.push_back(i);
    }
    return out;
}

class OfferListTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitArrays();
        InitObjects();
        std::fill(std::begin(PlayerOutfitCounts), std::end(PlayerOutfitCounts), int16_t{0});
        Stellar& st = StellarAt(kStellar);
        st.techLevel = 5;
        std::fill(std::begin(st.specialTech), std::end(st.specialTech), int16_t{-3});
        st.specialTech[2] = 9;
        ControlBits[kUnsetControlBit] = 0;
        EscortHireMode = false;
        ShipyardList.fill(-1);
        OutfitterList.fill(-1);
    }
    void TearDown() override
    {
        EscortHireMode = false;
        DisposeArrays();
    }

    // A class every shipyard of tech 1 or more sells every day.
    static ShipClass& Class(int16_t i, int16_t sortKey = 1)
    {
        ShipClass& c = ShipClasses[i];
        c.techLevel = 1;
        c.shipyardAvailability = c.hireAvailability = 100;
        c.sortKey = sortKey;
        return c;
    }
    static OutfitType& Outfit(int16_t i, int16_t sortKey = 1)
    {
        OutfitType& o = Outfits[i];
        o.techLevel = 1;
        o.availability = 100;
        o.sortKey = sortKey;
        return o;
    }
    static std::vector<int16_t> Shipyard()
    {
        BuildShipyardList(kStellar);
        return Listed(ShipyardList);
    }
    static std::vector<int16_t> Outfitter()
    {
        BuildOutfitterList(kStellar);
        return Listed(OutfitterList);
    }
};

using List = std::vector<int16_t>;

TEST_F(OfferListTest, TechLevelsOfTheStellarAndItsSpecialTech)
{
    struct Case {
        int16_t tech;
        bool offered;
    };
    // The stellar has tech level 5 and special tech 9 (its other entries -3).
    const Case cases[] = {{0, true}, {5, true}, {6, false}, {9, true}, {-3, false}, {-1, false}};
    for (const Case& c : cases) {
        Class(0).techLevel = c.tech;
        Outfit(0).techLevel = c.tech;
        EXPECT_EQ(Shipyard(), c.offered ? List{0} : List{}) << "class of tech " << c.tech;
        EXPECT_EQ(Outfitter(), c.offered ? List{0} : List{}) << "outfit of tech " << c.tech;
    }
    Outfit(0).techLevel = 32767;
    StellarAt(kStellar).techLevel = 32767;
    EXPECT_EQ(Outfitter(), List{}) << "tech 32767 is never offered by tech";
}

TEST_F(OfferListTest, AvailabilityAgainstTodaysRoll)
{
    struct Case {
        int16_t availability, roll;
        bool classOffered, outfitOffered;
    };
    const Case cases[] = {
        {100, 100, true, true}, {100, 1, true, true}, {50, 50, true, true},
        {50, 51, false, false}, {50, 1, true, true},  {0, 0, false, false},  // 0 never, whatever the roll
        {1, 0, true, true},
    };
    for (const Case& c : cases) {
        ShipClass& cls = Class(0);
        cls.shipyardAvailability = c.availability;
        cls.shipyardRoll = c.roll;
        cls.hireAvailability = 0;  // the bar would never hire it
        EXPECT_EQ(Shipyard(), c.classOffered ? List{0} : List{}) << c.availability << " against " << c.roll;
        OutfitType& o = Outfit(0);
        o.availability = c.availability;
        o.dailyRoll = c.roll;
        EXPECT_EQ(Outfitter(), c.outfitOffered ? List{0} : List{}) << c.availability << " against " << c.roll;
    }
}

// The bar lists escorts by their hire availability and roll, the shipyard by
// its own.
TEST_F(OfferListTest, EscortHireModeReadsTheHireRoll)
{
    ShipClass& forHire = Class(0);
    forHire.shipyardAvailability = 0;
    forHire.hireAvailability = 50;
    forHire.hireRoll = 40;
    ShipClass& forSale = Class(1);
    forSale.hireAvailability = 50;
    forSale.hireRoll = 60;
    EXPECT_EQ(Shipyard(), List{1});
    EscortHireMode = true;
    EXPECT_EQ(Shipyard(), List{0});
}

TEST_F(OfferListTest, RequireBitsAndTestsOnlyWithTheirFlags)
{
    for (int16_t i = 0; i < 4; ++i) {
        Class(i).requireBits[1] = kUnsuppliedBit;
        std::strcpy(ShipClasses[i].availabilityTest, kFailingTest);
        Outfit(i).requireBits[1] = kUnsuppliedBit;
        std::strcpy(Outfits[i].availabilityTest, kFailingTest);
    }
    ShipClasses[1].flags3 = 0x200;
    ShipClasses[2].flags3 = 0x100;
    Outfits[1].flags = 0x100;
    Outfits[2].flags = 0x4000;
    EXPECT_EQ(Shipyard(), (List{0, 3}));
    EXPECT_EQ(Outfitter(), (List{0, 3}));
    // Outfits the player owns skip both.
    PlayerOutfitCounts[1] = PlayerOutfitCounts[2] = 1;
    EXPECT_EQ(Outfitter(), (List{0, 1, 2, 3}));
}

TEST_F(OfferListTest, DescendingKeysInIndexOrderOnTies)
{
    const int16_t keys[] = {3, 5, 3};
    for (int16_t i = 0; i < 3; ++i) {
        Class(i, keys[i]);
        Outfit(i, keys[i]);
    }
    EXPECT_EQ(Shipyard(), (List{1, 0, 2}));
    EXPECT_EQ(Outfitter(), (List{1, 0, 2}));
}

// Long runs of equal keys, past the length where a plain sort changes method,
// still keep their index order.
TEST_F(OfferListTest, LongTiesKeepIndexOrder)
{
    constexpr int16_t kItems = 200;
    List expected;
    for (int16_t key = 2; key >= 0; --key) {
        for (int16_t i = 0; i < kItems; ++i) {
            if (i % 3 == key) expected.push_back(i);
        }
    }
    for (int16_t i = 0; i < kItems; ++i) {
        Class(i, static_cast<int16_t>(i % 3));
        Outfit(i, static_cast<int16_t>(i % 3));
    }
    EXPECT_EQ(Shipyard(), expected);
    EXPECT_EQ(Outfitter(), expected);
}

// An item of a unique key hides the later items offered with its key, not
// the earlier ones; an item not on offer hides nothing.
TEST_F(OfferListTest, UniqueKeysKeepTheFirstOffered)
{
    const int16_t keys[] = {3, 3, 3, 3, 5, 5};
    for (int16_t i = 0; i < 6; ++i) {
        Class(i, keys[i]);
        Outfit(i, keys[i]);
    }
    for (const int16_t i : {1, 4}) {
        ShipClasses[i].flags3 = 0x4000;
        Outfits[i].flags = 0x1000;
    }
    ShipClasses[4].shipyardAvailability = 0;
    Outfits[4].availability = 0;
    EXPECT_EQ(Shipyard(), (List{5, 0, 1}));
    EXPECT_EQ(Outfitter(), (List{5, 0, 1}));

    ShipClasses[4].shipyardAvailability = 100;
    Outfits[4].availability = 100;
    EXPECT_EQ(Shipyard(), (List{4, 0, 1}));
    EXPECT_EQ(Outfitter(), (List{4, 0, 1}));
}

// What the player owns stays in stock for the rest of the day, even once sold.
TEST_F(OfferListTest, AnOwnedOutfitIsKeptThatDay)
{
    OutfitType& o = Outfit(0);
    o.availability = 50;
    o.dailyRoll = 80;
    EXPECT_EQ(Outfitter(), List{});
    PlayerOutfitCounts[0] = 2;
    EXPECT_EQ(Outfitter(), List{0});
    EXPECT_EQ(o.dailyRoll, 0);
    PlayerOutfitCounts[0] = 0;  // sold
    EXPECT_EQ(Outfitter(), List{0});
    o.dailyRoll = 80;  // the next day's roll
    EXPECT_EQ(Outfitter(), List{});
}

TEST_F(OfferListTest, OwnedOutfitsBeyondTheTechLevel)
{
    struct Case {
        const char* what;
        uint16_t stellarFlags2;
        uint16_t outfitFlags;
        int16_t owned;
        bool offered;
    };
    const Case cases[] = {
        {"a stellar that takes back owned outfits", 0x400, 0, 1, true},
        {"but not those marked so", 0x400, 0x8, 1, false},
        {"only those owned", 0x400, 0, 0, false},
        {"another stellar", 0, 0, 1, false},
        {"always offered when owned", 0, 0x800, 1, true},
        {"even those marked not taken back", 0x400, 0x8 | 0x800, 1, true},
        {"not when not owned", 0, 0x800, 0, false},
    };
    for (const Case& c : cases) {
        StellarAt(kStellar).flags2 = c.stellarFlags2;
        OutfitType& o = Outfit(0);
        o.techLevel = 32767;
        o.availability = 0;
        o.dailyRoll = 50;
        o.flags = c.outfitFlags;
        PlayerOutfitCounts[0] = c.owned;
        EXPECT_EQ(Outfitter(), c.offered ? List{0} : List{}) << c.what;
    }
}

TEST_F(OfferListTest, OutfitterReportsAChangedList)
{
    Outfit(0);
    Outfit(1);
    EXPECT_TRUE(BuildOutfitterList(kStellar));
    EXPECT_FALSE(BuildOutfitterList(kStellar));
    Outfits[1].sortKey = 2;  // the same outfits in another order
    EXPECT_TRUE(BuildOutfitterList(kStellar));
    EXPECT_EQ(Listed(OutfitterList), (List{1, 0}));
    Outfits[0].dailyRoll = 100;
    Outfits[0].availability = 99;
    EXPECT_TRUE(BuildOutfitterList(kStellar));
    EXPECT_EQ(Listed(OutfitterList), List{1});
}

// Without a stellar the lists stay as they were; the outfitter reports a change.
TEST_F(OfferListTest, AbsentStellarLeavesTheLists)
{
    Class(0);
    Outfit(0);
    ASSERT_EQ(Shipyard(), List{0});
    ASSERT_EQ(Outfitter(), List{0});
    for (const int16_t absent : {int16_t{-1}, int16_t{kStellarCount}}) {
        BuildShipyardList(absent);
        EXPECT_TRUE(BuildOutfitterList(absent));
        EXPECT_EQ(Listed(ShipyardList), List{0});
        EXPECT_EQ(Listed(OutfitterList), List{0});
    }
}

}  // namespace
