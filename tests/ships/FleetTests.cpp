// Fleets: their escorts, where they may appear, the random fleet of a system
// and the quotes they announce themselves with.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/player/Util.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/ArrivalDistance.h"
#include "game/ships/Fleets.h"
#include "game/ships/ShipCreation.h"
#include "tests/ships/ShipCreationFixture.h"
#include "tests/toolbox/ResourceFixture.h"

#include "platform/Forbidden.h"

namespace {

using namespace ships_test;

// Adds nothing to its base; it gives the fleet tests a suite name of their own.
class FleetCreation : public ShipCreation {};

// Builds a length-prefixed string, with the length in byte 0 and the characters after it, has it
// expanded in place and reads the result back by the length byte. The buffer holds at most 255
// characters, so the text must not be longer.
std::string Expanded(const std::string& text)
{
    uint8_t buffer[256] = {static_cast<uint8_t>(text.size())};
    std::copy(text.begin(), text.end(), buffer + 1);
    ExpandQuoteDigits(buffer);
    return std::string(reinterpret_cast<const char*>(buffer + 1), buffer[0]);
}

TEST_F(FleetCreation, GroupOfTwoToTwoFliesCloseToItsLead)
{
    // Equal bounds fix the number of escorts at two, and using group 1 shows that group 0 may stay
    // empty.
    SetEscortGroup(1, kEscortClass, 2, 2);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        ClearShips();
        RandomSeed = seed;
        const int16_t lead = CreateFleet(kSystem, kFleet, -1, false);
        // Slot 0 stays occupied after ClearShips, so the lead gets slot 1, the first free one.
        ASSERT_EQ(lead, 1);
        const ShipObject& l = Ships[lead];
        const std::vector<int16_t> escorts = EscortsOf(lead);
        ASSERT_EQ(escorts.size(), 2u) << seed;
        for (int16_t e : escorts) {
            const ShipObject& s = Ships[e];
            // The limit holds for each axis by itself, so an escort may be farther than 150 away
            // on the diagonal.
            EXPECT_LE(std::fabs(s.x - l.x), 150.0f) << seed;
            EXPECT_LE(std::fabs(s.y - l.y), 150.0f) << seed;
            EXPECT_EQ(s.shipClass, kEscortClass);
            EXPECT_EQ(s.aiType, 6);
            EXPECT_EQ(s.formationLeader, lead);
            EXPECT_EQ(s.government, 4);
            EXPECT_FLOAT_EQ(s.heading, l.heading);
            EXPECT_FLOAT_EQ(s.vx, l.vx);
            EXPECT_FLOAT_EQ(s.jumpTimer, -999.0f);
            EXPECT_EQ(s.lastStellar, -2);
            EXPECT_EQ(s.previousSystem, -2);
        }
        EXPECT_EQ(l.formationDirty, 1);
    }
}

TEST_F(FleetCreation, LeadArrivesFromHyperspaceFacingTheCentre)
{
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        ClearShips();
        RandomSeed = seed;
        const int16_t lead = CreateFleet(kSystem, kFleet, 5, false);
        ASSERT_GE(lead, 1);
        const ShipObject& s = Ships[lead];
        EXPECT_NEAR(std::hypot(s.x, s.y), ArrivalDistance() + 1000.0f, 0.5f) << seed;
        // The heading is cut to whole degrees before it is compared with the integer angle from
        // the ship to the origin.
        EXPECT_EQ(static_cast<int16_t>(s.heading), AngleBetween({s.x, s.y}, {0.0f, 0.0f})) << seed;
        EXPECT_NEAR(std::hypot(s.vx, s.vy), 50.0f, 0.01f) << seed;
        // Moving toward the centre.
        EXPECT_LT(s.x * s.vx + s.y * s.vy, 0.0f) << seed;
        EXPECT_FLOAT_EQ(s.jumpTimer, -999.0f);
        EXPECT_EQ(s.aiType, 5);
        EXPECT_EQ(s.lastStellar, -2);
        EXPECT_EQ(s.previousSystem, -1);
    }
}

TEST_F(FleetCreation, WhatTheDataAllowsToAppear)
{
    const struct {
        const char* name;
        // Applied after the loop has restored the defaults, so a case states only what differs
        // from a valid fleet without escorts.
        std::function<void()> set;
        // Tells whether the fleet appears at all. A bad escort group costs just its escorts, while
        // an unusable lead or fleet record stops the whole fleet.
        bool lead;
        size_t fewest;
        size_t most;
    } cases[] = {
        {"two to five", [] { SetEscortGroup(0, kEscortClass, 2, 5); }, true, 2, 5},
        {"two groups",
         [] {
             SetEscortGroup(0, kEscortClass, 1, 1);
             SetEscortGroup(3, kLeadClass, 2, 2);
         },
         true, 3, 3},
        {"maximum below the minimum counts as the minimum", [] { SetEscortGroup(0, kEscortClass, 3, 1); }, true, 3, 3},
        {"escort class beyond the table", [] { SetEscortGroup(0, 900, 2, 2); }, true, 0, 0},
        {"escort class not loaded", [] { SetEscortGroup(0, 12, 2, 2); }, true, 0, 0},
        {"escort class that may not appear now",
         [] {
             SetEscortGroup(0, kEscortClass, 2, 2);
             ShipClasses[kEscortClass].available = 0;
         },
         true, 0, 0},
        {"no escort group", [] {}, true, 0, 0},
        {"lead class not loaded", [] { Fleets[kFleet].leaderClass = 12; }, false, 0, 0},
        {"lead class beyond the table", [] { Fleets[kFleet].leaderClass = 2000; }, false, 0, 0},
        {"empty record", [] { Fleets[kFleet].leaderClass = -1; }, false, 0, 0},
        {"fleet that may not appear now", [] { Fleets[kFleet].active = 0; }, false, 0, 0},
    };
    for (const auto& c : cases) {
        ClearShips();
        // Undoes what the previous case changed. This has to come before c.set(), or it would wipe
        // out the case's own data.
        for (int g = 0; g < 4; ++g) SetEscortGroup(g, -1, 0, 0);
        Fleets[kFleet].leaderClass = kLeadClass;
        Fleets[kFleet].active = 1;
        ShipClasses[kEscortClass].available = 1;
        c.set();
        const int16_t lead = CreateFleet(kSystem, kFleet, -1, false);
        EXPECT_EQ(lead >= 1, c.lead) << c.name;
        if (lead < 1) {
            // A refused fleet must leave nothing behind: the ship in slot 0 is the only active
            // one.
            EXPECT_EQ(CountActive(), 1) << c.name;
            continue;
        }
        const size_t escorts = EscortsOf(lead).size();
        EXPECT_GE(escorts, c.fewest) << c.name;
        EXPECT_LE(escorts, c.most) << c.name;
    }
    // The fleet numbers just outside the table on either side are refused as well.
    EXPECT_EQ(CreateFleet(kSystem, 256, -1, false), -1);
    EXPECT_EQ(CreateFleet(kSystem, -1, -1, false), -1);
}

TEST_F(FleetCreation, EscortsThatFindNoSlotAreLeftOut)
{
    SetEscortGroup(0, kEscortClass, 4, 4);
    // Occupies slots 1 to 52, so the lead gets 53 and two escorts get 54 and 55. With slot 0 that
    // makes 52 + 1 + 1 + 2 = 56 ships; the other two escorts are dropped and the fleet still
    // counts as created.
    FillSlots(1, 52);
    const int16_t lead = CreateFleet(kSystem, kFleet, -1, false);
    ASSERT_EQ(lead, 53);
    EXPECT_EQ(EscortsOf(lead).size(), 2u);
    EXPECT_EQ(CountActive(), 56);
}

TEST_F(FleetCreation, TradersCarryOneCommodity)
{
    // Cargo needs three things together: bit 0x0001 in the fleet's flags, a lead class of AI type
    // 2 and room in the hold. Each refused case removes just one of them.
    const struct {
        const char* name;
        uint16_t flags;
        int16_t classAI;
        int16_t cargoSpace;
        bool cargo;
    } cases[] = {
        {"trader in a cargo fleet", 0x0001, 2, 20, true},
        {"fleet without cargo", 0, 2, 20, false},
        {"warship class", 0x0001, 3, 20, false},
        {"hold of no size", 0x0001, 2, 0, false},
    };
    for (const auto& c : cases) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            ClearShips();
            Fleets[kFleet].flags = c.flags;
            ShipClasses[kLeadClass].aiType = c.classAI;
            ShipClasses[kLeadClass].cargoSpace = c.cargoSpace;
            RandomSeed = seed;
            const int16_t lead = CreateFleet(kSystem, kFleet, -1, false);
            ASSERT_GE(lead, 1);
            int kinds = 0;
            int total = 0;
            for (int16_t amount : Ships[lead].cargo) {
                // Counts the commodities with a nonzero amount, while total adds up the load. With
                // a hold of 20, a trader must have one kind and 1 to 20 units.
                kinds += amount != 0;
                total += amount;
            }
            EXPECT_EQ(kinds, c.cargo ? 1 : 0) << c.name;
            if (c.cargo) {
                EXPECT_GE(total, 1) << c.name;
                EXPECT_LE(total, c.cargoSpace) << c.name;
            }
        }
    }
}

TEST_F(FleetCreation, SystemCodes)
{
    SystemAt(kSystem).government = 4;
    SystemAt(9).government = -1;
    // Both governments exist, so a code naming government 6 is turned down because the system
    // belongs to 4, not because 6 is missing.
    Governments[4].exists = Governments[6].exists = 1;
    // -1 matches any system; a system number matches itself, with or without 128 added. 10000 plus
    // a government matches systems it owns, and 20000 plus a government matches systems owned by
    // another one. System 9 has no owner and matches neither form.
    const struct {
        int16_t code;
        int16_t star;
        bool matches;
    } cases[] = {
        {-1, kSystem, true},       {kSystem, kSystem, true}, {6, kSystem, false},     {128 + kSystem, kSystem, true},
        {128 + 6, kSystem, false}, {10004, kSystem, true},   {10006, kSystem, false}, {15004, kSystem, true},
        {20006, kSystem, true},    {20004, kSystem, false},  {20006, 9, false},       {10004, 9, false},
        {-2, kSystem, false},      {30000, kSystem, false},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemCodeMatches(c.code, c.star), c.matches) << c.code << " " << c.star;
}

TEST_F(FleetCreation, RandomFleetDrawsOnceAndOnlyTheEligibleAppear)
{
    // Nothing eligible: no draw at all.
    Fleets[kFleet].linkSystem = 6;
    RandomSeed = 4242;
    // The fleet is tied to system 6, so it is not eligible here. The unchanged seed proves that no
    // random number was spent.
    CreateRandomFleet(kSystem, false);
    EXPECT_EQ(RandomSeed, 4242u);
    EXPECT_EQ(CountActive(), 1);

    // One eligible fleet appears exactly when the single draw names it.
    Fleets[kFleet].linkSystem = -1;
    int appeared = 0;
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
        ClearShips();
        RandomSeed = seed;
        // Finds out which number the seed will give, then the seed is set back so that
        // CreateRandomFleet makes the very same draw.
        const int16_t drawn = RandomInt(256);
        RandomSeed = seed;
        CreateRandomFleet(kSystem, false);
        // Slot 1 is the first free slot after ClearShips, so a created fleet's lead has to be
        // there.
        const bool created = Ships[1].active != 0;
        EXPECT_EQ(created, drawn == kFleet) << seed;
        appeared += created;
    }
    // With one chance in 256, about 8 of the 2000 seeds should bring the fleet. Without this check
    // the loop could pass without a single fleet appearing.
    EXPECT_GT(appeared, 0);
}

TEST_F(FleetCreation, QuoteDigitRuns)
{
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        RandomSeed = seed;
        // Each run of # becomes a number of the same width, so the length stays 32 and the digits
        // sit at fixed places: 4 to 6, 11, and 25 to 26.
        const std::string out = Expanded("Pay ### or # of you die; ## left");
        ASSERT_EQ(out.size(), 32u);
        const int three = std::stoi(out.substr(4, 3));
        const int one = out[11] - '0';
        const int two = std::stoi(out.substr(25, 2));
        // The first digit of a run is not zero, hence at least 100, 1 and 10 for the three widths.
        EXPECT_GE(three, 100);
        EXPECT_LE(three, 999);
        EXPECT_GE(one, 1);
        EXPECT_LE(one, 9);
        EXPECT_GE(two, 10);
        // Joins the pieces between the numbers to show that the rest of the text is unchanged.
        EXPECT_EQ(out.substr(0, 4) + out.substr(7, 4) + out.substr(12, 13) + out.substr(27),
                  "Pay  or  of you die;  left");
        seen.insert(out.substr(4, 3));
    }
    EXPECT_GT(seen.size(), 100u) << "the digits vary";
    // A text without # must come back as it was and use no random number, so the seed is still 7.
    RandomSeed = 7;
    EXPECT_EQ(Expanded("no digits here"), "no digits here");
    EXPECT_EQ(RandomSeed, 7u);
}

// Derives from the resource fixture, because quotes are read from a string list resource, and so
// it has to build its own small set of classes and one fleet.
class FleetQuote : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        InitArrays();
        InitObjects();
        MakeTrigTables();
        LoadClass(0, 9, 1, 0, 0, 50);
        LoadClass(kLeadClass, 2, 3, 7, 10, 400);
        Fleets[kFleet].exists = Fleets[kFleet].active = 1;
        Fleets[kFleet].leaderClass = kLeadClass;
        // The resource id under which the test stores its string list.
        Fleets[kFleet].quoteList = 1700;
        StatusMessageLine = {};
    }
    void TearDown() override
    {
        DisposeArrays();
        ResourceTest::TearDown();
    }
};

TEST_F(FleetQuote, OnTheMessageLineWhenAsked)
{
    ResourceWriter writer;
    // The list holds a single string, so whichever entry is picked, the quote is known apart from
    // its two digits.
    Add(&writer, kResTypeStrList, 1700, StringList({"Convoy ## under escort"}));
    OpenResources(writer);
    // The ships are not cleared between the calls in this test, so later leads get higher slots
    // and the checks ask for at least 1, not exactly 1.
    ASSERT_GE(CreateFleet(kSystem, kFleet, -1, false), 1);
    EXPECT_EQ(StatusMessageLine.text[0], 0) << "no quote unless asked";

    ASSERT_GE(CreateFleet(kSystem, kFleet, -1, true), 1);
    const std::string line(reinterpret_cast<const char*>(StatusMessageLine.text + 1), StatusMessageLine.text[0]);
    // 7 characters before the number, 2 digits and 13 after it make 22.
    ASSERT_EQ(line.size(), 22u);
    EXPECT_EQ(line.substr(0, 7), "Convoy ");
    EXPECT_GE(std::stoi(line.substr(7, 2)), 10);
    EXPECT_EQ(line.substr(9), " under escort");
    EXPECT_EQ(StatusMessageLine.remainingFrames, 360);

    // A list that is not there shows nothing.
    StatusMessageLine = {};
    // No list has this id. The fleet must still be created, and the line, emptied just before,
    // must stay empty.
    Fleets[kFleet].quoteList = 1701;
    ASSERT_GE(CreateFleet(kSystem, kFleet, -1, true), 1);
    EXPECT_EQ(StatusMessageLine.text[0], 0);
}

}  // namespace
