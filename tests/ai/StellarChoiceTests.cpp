// Which stellar of the system an AI ship heads for: the drawn choice by the
// government's gate preferences, the nearest friendly stellar, and whether
// the ship has been everywhere.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/ai/TrafficChoosers.h"
#include "game/player/Systems.h"
#include "tests/ai/AIFixture.h"

#include "platform/Forbidden.h"

namespace {

// Builds small systems out of typed stellars and checks which one three functions settle on:
// AIChooseStellar, AINearestFriendlyStellar and AIHasVisitedSystemStellar. Put turns a Kind into
// flags, government and position, and enters the stellar in a slot of the home system, so a result
// converts back to its slot by subtracting kFirstStellar. The random choice is run over many seeds
// and the set of results compared; the other two give one answer per arrangement. Systems,
// stellars and governments are global, so a new layout first needs the slots emptied.
enum class Kind { Plain, Special, Gate, Wormhole, GateAndWormhole, Hostile, Hidden, FarX, FarY, NegativeX };

class StellarChoiceTest : public AITest {
protected:
    static constexpr int16_t kFirstStellar = 100;  // slot n holds stellar 100 + n

    void SetUp() override
    {
        AITest::SetUp();
        // -1 marks an empty slot. Clearing them all leaves a test with just the stellars it puts
        // in.
        for (int16_t& st : SystemAt(kHomeSystem).stellars) st = -1;
    }

    static int16_t Put(int16_t n, Kind kind, int16_t x = 0, int16_t y = 0)
    {
        const auto index = static_cast<int16_t>(kFirstStellar + n);
        Stellar& st = StellarAt(index);
        // Starts from a blank record, since an earlier row may have left gate flags or a far
        // position under the same index.
        st = Stellar{};
        st.flags = kind == Kind::Hidden ? 0x0 : 0x1;  // landing allowed: visible
        st.government = kind == Kind::Hostile ? kPirates : kMerchants;
        st.x = x;
        st.y = y;
        // This 0x20 is a bit of the stellar's flags, unrelated to the 0x20 in the government's
        // flags2 used below.
        if (kind == Kind::Special) st.flags |= 0x20;
        if (kind == Kind::Gate || kind == Kind::GateAndWormhole) st.flags2 |= kHypergateStellar;
        if (kind == Kind::Wormhole || kind == Kind::GateAndWormhole) st.flags2 |= kWormholeStellar;
        // The far kinds override the position passed in. A coordinate of 1000 puts a stellar out
        // of reach of the random choice, while -5000 does not, so the limit works on the signed
        // value and not on distance.
        if (kind == Kind::FarX) st.x = 1000;
        if (kind == Kind::FarY) st.y = 1000;
        if (kind == Kind::NegativeX) st.x = -5000;
        SystemAt(kHomeSystem).stellars[n] = index;
        return index;
    }
};

TEST_F(StellarChoiceTest, DrawsOnlyStellarsItsBranchAllowsAndAlwaysEnds)
{
    constexpr uint16_t kAvoidsGates = 0x20;
    constexpr uint16_t kPrefersGates = 0x40;
    constexpr uint16_t kPrefersWormholes = 0x80;
    using Layout = std::vector<std::pair<int16_t, Kind>>;  // slot, kind
    const Layout mixed = {{0, Kind::Plain}, {5, Kind::Special}, {9, Kind::Gate}, {15, Kind::Wormhole}};
    struct Case {
        const char* name;
        Layout layout;
        uint16_t govtFlags2;
        bool random;
        bool plainOnly;
        std::set<int> slots;  // -1 for none
        // Comes last with a default, so only the row that needs a ship without a government names
        // one.
        int16_t ship = kTrader;
    };
    // Without a preference, plain stellars and gates are drawn and wormholes left out; one that is
    // both counts as a wormhole. A wormhole preference wins over a gate preference, and plainOnly
    // overrides both. Special stellars come up only under plainOnly and only beside a plain one:
    // slots 0 and 5 are both drawn, but a special stellar with just a gate for company gives -1.
    const Case cases[] = {
        {"plain and gates", mixed, 0, false, false, {0, 9}},
        {"random: plain and gates", mixed, 0, true, false, {0, 9}},
        {"wormholes preferred", mixed, kPrefersWormholes, false, false, {15}},
        {"wormholes preferred over gates", mixed, kPrefersWormholes | kPrefersGates, false, false, {15}},
        {"gates preferred", mixed, kPrefersGates, false, false, {9}},
        {"gates avoided", mixed, kAvoidsGates, false, false, {0}},
        {"gates avoided beat the random flag", mixed, kAvoidsGates, true, false, {0}},
        {"plain only admits special slots", mixed, kPrefersWormholes, false, true, {0, 5}},
        {"plain only without plain", {{2, Kind::Special}, {3, Kind::Gate}}, 0, false, true, {-1}},
        {"only special", {{4, Kind::Special}}, 0, true, false, {-1}},
        {"a lone gate", {{4, Kind::Gate}}, 0, false, false, {4}},
        {"a lone gate avoided", {{4, Kind::Gate}}, kAvoidsGates, true, false, {-1}},
        {"a lone wormhole", {{4, Kind::Wormhole}}, 0, true, false, {-1}},
        {"a lone wormhole preferred", {{4, Kind::Wormhole}}, kPrefersWormholes, false, false, {4}},
        {"gate and wormhole at once", {{4, Kind::GateAndWormhole}}, 0, true, false, {-1}},
        {"gate and wormhole at once, wormholes preferred",
         {{4, Kind::GateAndWormhole}},
         kPrefersWormholes,
         false,
         false,
         {4}},
        {"far, hostile, hidden; negative is near",
         {{1, Kind::FarX}, {2, Kind::FarY}, {3, Kind::Hostile}, {6, Kind::Hidden}, {7, Kind::NegativeX}},
         0,
         true,
         false,
         {7}},
        {"nothing landable", {{1, Kind::FarX}, {3, Kind::Hostile}, {6, Kind::Hidden}}, 0, false, false, {-1}},
        {"no government: nobody is hostile", {{3, Kind::Hostile}}, 0, false, false, {3}, kLoner},
        {"empty system", {}, 0, false, false, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int16_t& st : SystemAt(kHomeSystem).stellars) st = -1;
        for (const auto& [n, kind] : c.layout) Put(n, kind);
        Governments[kMerchants].flags2 = c.govtFlags2;
        std::set<int> seen;
        // The seeds are fixed, so the outcome repeats from run to run. The comparison of sets
        // fails both when a forbidden slot turns up and when an allowed one never does.
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            RandomSeed = seed;
            const int16_t st = AIChooseStellar(c.ship, c.random, c.plainOnly);
            // -1 is kept as it is; subtracting the base would turn it into -101.
            seen.insert(st == -1 ? -1 : st - kFirstStellar);
            // Nothing to pick draws nothing.
            if (st == -1) EXPECT_EQ(RandomSeed, seed);
        }
        EXPECT_EQ(seen, c.slots);
    }
}

TEST_F(StellarChoiceTest, NearestFriendlyStellarSkipsGatesEnemiesAndTheExcluded)
{
    ShipObject& ship = Ships[kTrader];
    ship.x = 0.0f;
    ship.y = 0.0f;
    struct Case {
        const char* name;
        int16_t slot;
        int16_t excludedSlot;  // -1 none
        int expected;          // slot, -1 none
    };
    // Slot 0 is the first usable one but the farthest away, so taking the first match would fail.
    Put(0, Kind::Plain, 900, 0);
    Put(2, Kind::Gate, 10, 0);
    Put(3, Kind::Wormhole, 0, 10);
    Put(4, Kind::Hostile, 20, 20);
    Put(6, Kind::Special, 0, 300);  // special stellars are friendly
    Put(8, Kind::Plain, 300, 0);    // a tie with slot 6: the earlier slot wins
    Put(11, Kind::Hidden, -200, 0);
    // The trader passes over the gate and wormhole at 10 and the hostile stellar at about 28, and
    // takes the hidden one at 200; being hidden does not rule it out here. With that excluded,
    // slots 6 and 8 tie at 300. The loner has no enemies and takes slot 4.
    const Case cases[] = {
        {"nearest", kTrader, -1, 11},
        {"excluded", kTrader, 11, 6},
        {"no government: the hostile one too", kLoner, -1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ships[c.slot].x = Ships[c.slot].y = 0.0f;
        // The exclusion is passed as a stellar index, not as a slot.
        const int16_t excluded = c.excludedSlot == -1 ? -1 : static_cast<int16_t>(kFirstStellar + c.excludedSlot);
        EXPECT_EQ(AINearestFriendlyStellar(c.slot, excluded), kFirstStellar + c.expected);
    }
    for (int16_t& st : SystemAt(kHomeSystem).stellars) st = -1;
    Put(2, Kind::Gate);
    Put(4, Kind::Hostile);
    EXPECT_EQ(AINearestFriendlyStellar(kTrader, -1), -1);
    // A ship in no system gets the same -1 as one with nothing suitable around it.
    ship.systemIndex = -1;
    EXPECT_EQ(AINearestFriendlyStellar(kTrader, -1), -1);
}

TEST_F(StellarChoiceTest, VisitedWhenTheLastStellarIsHereOrThereIsNone)
{
    ShipObject& ship = Ships[kTrader];
    // -2 differs from the -1 of an empty slot, so the first answer comes from the system having no
    // stellars and not from a match with an empty slot.
    ship.lastStellar = -2;
    EXPECT_TRUE(AIHasVisitedSystemStellar(kTrader, kHomeSystem));
    EXPECT_TRUE(AIHasVisitedSystemStellar(kTrader, -1));
    // Neither the gaps before slot 12 nor the far position may keep this stellar from counting as
    // visited.
    const int16_t here = Put(12, Kind::FarX);
    Put(3, Kind::Plain);
    EXPECT_FALSE(AIHasVisitedSystemStellar(kTrader, kHomeSystem));
    ship.lastStellar = here;
    EXPECT_TRUE(AIHasVisitedSystemStellar(kTrader, kHomeSystem));
    // 40 is neither of the two stellars present, 103 and 112, so the system counts as unvisited
    // again.
    ship.lastStellar = 40;
    EXPECT_FALSE(AIHasVisitedSystemStellar(kTrader, kHomeSystem));
}

}  // namespace
