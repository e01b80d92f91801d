// Chains of equivalent systems and the stellar predicates, over a handful of
// systems set up by hand on empty tables.

#include <gtest/gtest.h>

#include <cstring>

#include "game/data/RecordTables.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"
#include "tests/game/UniverseFixture.h"

#include "platform/Forbidden.h"

namespace {

// Links the systems into one chain: the first is the base of all.
void MakeChain(std::initializer_list<int16_t> members)
{
    const int16_t base = *members.begin();
    int16_t previous = -1;
    for (int16_t s : members) {
        SystemAt(s).baseSystem = base;
        if (previous != -1) SystemAt(previous).nextEquivalent = s;
        previous = s;
    }
}

void List(int16_t systemIndex, int slot, int16_t stellar)
{
    SystemAt(systemIndex).stellars[slot] = stellar;
    StellarAt(stellar).exists = 1;
    StellarAt(stellar).active = 1;
    if (StellarAt(stellar).systemIndex == -1) StellarAt(stellar).systemIndex = systemIndex;
}

void SetName(int16_t stellar, const char* text)
{
    StellarAt(stellar).name[0] = static_cast<uint8_t>(std::strlen(text));
    std::memcpy(StellarAt(stellar).name + 1, text, std::strlen(text));
}

}  // namespace

class SystemsTest : public UniverseTest {};

TEST_F(SystemsTest, ChainsGiveTheirBaseAndActiveVariant)
{
    MakeChain({10, 11, 12});
    SystemAt(12).active = 1;
    SystemAt(5).active = 1;
    const struct {
        int16_t systemIndex, base, active;
    } cases[] = {
        {5, 5, 5},     // alone: its own base, active while active
        {6, 6, -1},    // alone and inactive
        {11, 10, 12},  // any member finds the active variant
        {10, 10, 12},  //
        {-1, -1, -1}, {2048, -1, -1}, {-5, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetBaseSystem(c.systemIndex), c.base) << c.systemIndex;
        EXPECT_EQ(GetActiveEquivalentSystem(c.systemIndex), c.active) << c.systemIndex;
    }
    SystemAt(12).active = 0;
    EXPECT_EQ(GetActiveEquivalentSystem(11), -1);
}

// Bad data may close a chain on itself; the walk ends instead of hanging.
TEST_F(SystemsTest, ChainLoopEndsTheWalk)
{
    MakeChain({20, 21});
    SystemAt(21).nextEquivalent = 20;
    EXPECT_EQ(GetActiveEquivalentSystem(21), -1);
    List(20, 0, 3);
    List(21, 0, 3);
    EXPECT_TRUE(IsNontransientStellar(3, -1));
}

TEST_F(SystemsTest, StellarIsFoundInActiveSystemsFirst)
{
    List(3, 0, 7);
    EXPECT_EQ(FindSystemOfStellar(7), 3);  // listed only by an inactive system
    List(9, 5, 7);
    SystemAt(9).active = 1;
    EXPECT_EQ(FindSystemOfStellar(7), 9);
    EXPECT_EQ(FindSystemOfStellar(8), -1);
    List(6, 1, 8);
    List(4, 3, 8);
    EXPECT_EQ(FindSystemOfStellar(8), 4);  // the first of two inactive systems
}

TEST_F(SystemsTest, VisibilityFollowsDestructionAndItsFlag)
{
    const struct {
        uint32_t flags;
        uint16_t flags2;
        int32_t strength;
        int16_t regenCountdown;
        bool visible, landable;
    } cases[] = {
        {0x1, 0, 1000, 0, true, true},       {0x0, 0, 1000, 0, false, false},
        {0x81, 0, -1, 0, true, true},         // exists only while destroyed, and is
        {0x81, 0, 1000, 0, false, false},     // ... but is not
        {0x1, 0, -1, 0, false, false},        // destroyed
        {0x1, 0, 1000, 3, false, false},      // rebuilding
        {0x1, 0x1000, 1000, 0, true, false},  // a gate is seen, not landed on
        {0x1, 0x2000, 1000, 0, true, false},
    };
    for (const auto& c : cases) {
        StellarAt(4).flags = c.flags;
        StellarAt(4).flags2 = c.flags2;
        StellarAt(4).strength = c.strength;
        StellarAt(4).regenCountdown = c.regenCountdown;
        EXPECT_EQ(StellarIsVisible(4), c.visible) << c.flags << " " << c.strength;
        EXPECT_EQ(StellarIsLandable(4), c.landable) << c.flags << " " << c.strength;
    }
}

TEST_F(SystemsTest, PlanetsAndTradeNeedRealSystemWideStellars)
{
    const struct {
        int slot;
        uint32_t flags;
        uint16_t flags2;
        uint8_t active;
        bool planet, trades, outfitter;
    } cases[] = {
        {0, 0x1 | 0x2 | 0x4 | (1u << 29), 0, 1, true, true, true},
        {3, 0x1 | 0x2 | (1u << 28), 0, 1, true, true, false},
        {4, 0x1 | 0x2 | 0x4 | (1u << 28), 0, 1, false, true, true},  // past the first four
        {0, 0x1 | 0x2 | 0x20 | (1u << 28), 0, 1, false, false, false},
        {0, 0x1 | 0x2 | (1u << 28), 0x1000, 1, false, false, false},
        {0, 0x1 | 0x2, 0, 1, true, false, false},               // commodity 0 not traded
        {0, 0x1 | 0x2 | (1u << 28), 0, 0, true, false, false},  // inactive
        {0, 0x2 | 0x4 | (1u << 28), 0, 1, true, false, false},  // no landing
    };
    for (const auto& c : cases) {
        InitObjects();
        List(1, c.slot, 6);
        StellarAt(6).flags = c.flags;
        StellarAt(6).flags2 = c.flags2;
        StellarAt(6).active = c.active;
        EXPECT_EQ(SystemHasPlanet(1), c.planet) << c.slot << " " << c.flags;
        EXPECT_EQ(SystemTradesCommodity(1, 0), c.trades) << c.slot << " " << c.flags;
        EXPECT_EQ(SystemHasService(1, 1), c.outfitter) << c.slot << " " << c.flags;
        EXPECT_FALSE(SystemHasService(1, 2));
    }
}

// Stellar 1 lives in the chain 10-11, stellar 2 in system 30.
TEST_F(SystemsTest, NontransientStellarsKeepApartFromTheOther)
{
    MakeChain({10, 11});
    List(10, 0, 1);
    List(11, 2, 1);
    List(30, 0, 2);
    EXPECT_TRUE(IsNontransientStellar(1, -1));
    EXPECT_TRUE(IsNontransientStellar(1, 2));
    EXPECT_TRUE(IsNontransientStellar(-1, 2));
    EXPECT_FALSE(IsNontransientStellar(5, -1));  // never loaded
    EXPECT_FALSE(IsNontransientStellar(1, 1));   // same system

    SystemAt(30).links[3] = 11;  // a neighbour of the chain
    EXPECT_FALSE(IsNontransientStellar(1, 2));
    EXPECT_FALSE(IsNontransientStellar(2, 1));
    SystemAt(30).links[3] = -1;

    SystemAt(11).stellars[2] = -1;  // gone from one variant
    EXPECT_FALSE(IsNontransientStellar(1, -1));
}

TEST_F(SystemsTest, NamesAreSharedByPositionAndText)
{
    SetName(1, "Ember");
    SetName(2, "Ember");
    SetName(3, "Embers");
    EXPECT_TRUE(StellarsShareName(1, 2));
    EXPECT_TRUE(StellarsShareName(3, 3));
    EXPECT_FALSE(StellarsShareName(1, 3));
    EXPECT_FALSE(StellarsShareName(1, -1));
    StellarAt(2).x = 5;
    EXPECT_FALSE(StellarsShareName(1, 2));
    // A length byte beyond the field compares the field only.
    StellarAt(1).name[0] = StellarAt(2).name[0] = 255;
    StellarAt(2).x = 0;
    EXPECT_TRUE(StellarsShareName(1, 2));
}

TEST_F(SystemsTest, GatesCountTheirValidLinksAndPickNoneWithoutAChoice)
{
    const int16_t links[8] = {3, -1, 2048, 0, 2047, -300, -1, -1};
    std::memcpy(StellarAt(9).gateLinks, links, sizeof links);
    EXPECT_EQ(CountGateDestinations(9), 3);
    EXPECT_EQ(CountGateDestinations(-1), 0);

    RandomSeed = 77;
    RandomInt(3);
    const uint32_t afterOneDraw = RandomSeed;
    RandomSeed = 77;
    EXPECT_EQ(PickRandomGate(1), -1);
    EXPECT_EQ(RandomSeed, afterOneDraw);
}
