// The radar's and the star map's colours over a hand-made system.

#include <gtest/gtest.h>

#include <tuple>

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/player/RadarColors.h"
#include "game/ships/ShipAttributes.h"
#include "tests/game/UniverseFixture.h"

#include "platform/Forbidden.h"

namespace {

// Turns a colour into a tuple, which can be compared as a whole and printed by the test when it
// differs.
auto Channels(const RGBColor& c) { return std::make_tuple(c.red, c.green, c.blue); }

const auto kGrey = std::make_tuple(0x8000, 0x8000, 0x8000);
// Besides wrecks, this grey stands for systems that are unexplored or inactive.
const auto kDisabledGrey = std::make_tuple(0x4000, 0x4000, 0x4000);
const auto kLightGrey = std::make_tuple(0xC000, 0xC000, 0xC000);
const auto kGreen = std::make_tuple(0, 0xFFFF, 0);
const auto kBlue = std::make_tuple(0, 0, 0xFFFF);
const auto kRed = std::make_tuple(0xFFFF, 0, 0);
const auto kOrange = std::make_tuple(0xFFFF, 26214, 0);
const auto kYellow = std::make_tuple(0xFFFF, 0xFFFF, 0);

using Channels3 = std::tuple<int, int, int>;

}  // namespace

// System 2 lists stellar 9 in its first slot.
class RadarColorsTest : public UniverseTest {
protected:
    // System 2 and stellar 9 refer to each other, and the player's record is kept by system, so
    // PlayerLegalRecord[2] is the one weighed against the stellar's minLegal. The stellar starts
    // out open to landing, with flag 0x1.
    void SetUp() override
    {
        UniverseTest::SetUp();
        SystemAt(2).active = 1;
        SystemAt(2).explored = 1;
        SystemAt(2).stellars[0] = 9;
        Stellar& st = StellarAt(9);
        st.exists = st.active = 1;
        st.flags = 0x1;
        st.systemIndex = 2;
        PlayerLegalRecord[2] = 0;
    }
};

TEST_F(RadarColorsTest, ShipsBySide)
{
    // Ship 1 follows the player and ship 2 follows ship 1, and both are green. Ship 4 stands one
    // step further down the chain and is already blue. Ship 3 follows the player too, but
    // defending a stellar makes it blue.
    Ships[1].leader = 0;
    Ships[2].leader = 1;
    Ships[3].leader = 0;
    Ships[3].defendedStellar = 9;
    Ships[4].leader = 2;
    // Full armour keeps the ships from showing as wrecks, so only their leaders decide the colour.
    // Slot 6 is emptied after this loop, which would otherwise refill it.
    for (int16_t slot = 0; slot <= 6; ++slot) Ships[slot].armour = GetMaxArmor(slot);
    // A wreck is grey whatever side it is on.
    Ships[6].leader = 0;
    Ships[6].armour = 0;
    // Zero armour marks a wreck only if the class has armour to lose, so this guards the case
    // itself.
    ASSERT_GT(GetMaxArmor(6), 0);
    const struct {
        int16_t slot;
        Channels3 colour;
    } cases[] = {{0, {0, 0xFFFF, 0xFFFF}}, {1, kGreen}, {2, kGreen}, {3, kBlue}, {4, kBlue}, {5, kBlue},
                 {6, kDisabledGrey},       {64, kGrey}};
    for (const auto& c : cases) {
        RGBColor colour{};
        GetShipRadarColor(c.slot, &colour);
        EXPECT_EQ(Channels3(Channels(colour)), c.colour) << c.slot;
    }
}

// A record at or above minLegal is welcome. Below it the sign decides: with a minimum of 5, a
// record of 4 gives orange and -1 gives red. Domination overrides both, except at a gate (0x1000),
// and a wormhole (0x2000) has a colour of its own.
TEST_F(RadarColorsTest, StellarsByKindAndWelcome)
{
    const struct {
        const char* what;
        uint32_t flags;
        uint16_t flags2;
        uint8_t dominated;
        int16_t minLegal, record;
        Channels3 colour;
    } cases[] = {
        {"no landing", 0x0, 0, 0, 0, 0, kGrey},
        {"not system-wide", 0x21, 0, 0, 0, 0, kGrey},
        {"welcome", 0x1, 0, 0, 0, 0, kYellow},
        {"record too low", 0x1, 0, 0, 5, 4, kOrange},
        {"wanted", 0x1, 0, 0, 5, -1, kRed},
        {"never", 0x1, 0, 0, 32767, 100, kOrange},
        {"always", 0x1, 0, 0, -32767, -500, kYellow},
        {"dominated", 0x1, 0, 1, 32767, -1, kGreen},
        {"gate ignores domination", 0x1, 0x1000, 1, 32767, -1, kRed},
        {"wormhole", 0x1, 0x2000, 0, 0, 0, {0, 22000, 22000}},
    };
    for (const auto& c : cases) {
        Stellar& st = StellarAt(9);
        st.flags = c.flags;
        st.flags2 = c.flags2;
        st.dominated = c.dominated;
        st.minLegal = c.minLegal;
        PlayerLegalRecord[2] = c.record;
        RGBColor colour{};
        GetStellarRadarColor(9, &colour);
        EXPECT_EQ(Channels3(Channels(colour)), c.colour) << c.what;
    }
}

// The same comparison of record and minLegal applies, but a welcoming system is blue where a
// stellar is yellow. Being unexplored hides even a welcoming stellar, and a gate does not count as
// one, so a system with nothing else is light grey.
TEST_F(RadarColorsTest, SystemsByTheirBestStellar)
{
    const struct {
        const char* what;
        int16_t explored;
        uint16_t flags2;
        uint8_t dominated;
        int16_t minLegal, record;
        Channels3 colour;
    } cases[] = {
        {"unexplored", 0, 0, 0, 0, 0, kDisabledGrey}, {"welcome", 1, 0, 0, 0, 0, kBlue},
        {"dominated", 1, 0, 1, 32767, -9, kGreen},    {"neutral", 1, 0, 0, 32767, 0, kOrange},
        {"hostile", 1, 0, 0, 32767, -1, kRed},        {"only a gate", 1, 0x1000, 0, 0, 0, kLightGrey},
    };
    for (const auto& c : cases) {
        SystemAt(2).explored = c.explored;
        Stellar& st = StellarAt(9);
        st.flags2 = c.flags2;
        st.dominated = c.dominated;
        st.minLegal = c.minLegal;
        PlayerLegalRecord[2] = c.record;
        RGBColor colour{};
        GetSystemMapColor(2, &colour);
        EXPECT_EQ(Channels3(Channels(colour)), c.colour) << c.what;
    }
    RGBColor colour{};
    // SetUp activates only system 2, so this one shows the colour of a system that is not in use.
    GetSystemMapColor(3, &colour);  // inactive
    EXPECT_EQ(Channels3(Channels(colour)), kDisabledGrey);
}
