// Whom an armed stellar fires on: the player and his escorts by the player's
// legal record, other ships by their government's hostility.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/player/Approach.h"
#include "game/player/Governments.h"
#include "game/player/StellarHostility.h"

#include "platform/Forbidden.h"

namespace {

// Checks one decision, whether a stellar fires on a given ship, against small tables built by
// hand. The fixture fills five governments and three ships before each test, and the tests then
// write the stellar, system, record and player class that the decision reads from global tables.
// The first test runs a list of cases through those globals; the second starts from a hostile
// setup and makes one argument or index invalid at a time. The enumerators double as indexes into
// the government table, with -1 for no government.
enum Govt : int16_t { kNone = -1, kHome, kRival, kZealots, kFriends, kPatrons };
constexpr int16_t kPlayer = 0, kEscort = 1, kStranger = 2;
constexpr int16_t kStellar = 3, kSystem = 5, kPlayerClass = 7;

class StellarHostilityTest : public testing::Test {
protected:
    // The tables are global, so they are set up again for each test, and this has to happen before
    // anything below writes to them.
    void SetUp() override
    {
        InitArrays();
        InitObjects();
        // The rival lists the home class as an enemy; the zealots attack all;
        // an outfit befriends the friends; a rank privileges the patrons.
        Define(kHome, 10);
        // Only the rival lists this enmity; the home government's own enemy list stays empty. The
        // cases that pair the two therefore expect a one-sided listing to be enough.
        Define(kRival, 11, 10);
        Define(kZealots, 12);
        // Define leaves the flags alone and gives the zealots the usual tolerance of 50, yet a
        // record of -1 is expected to draw their fire, so the flag must outweigh the tolerance.
        Governments[kZealots].flags = kGovtFlagAttacksAll;
        Define(kFriends, 13);
        Governments[kFriends].outfitFriendly = 1;
        Define(kPatrons, 14);
        Governments[kPatrons].rankPrivilege[0] = 1;

        Ships[kPlayer].active = 1;
        // Ties the player to the legal record and system government that the cases write under the
        // same index.
        Ships[kPlayer].systemIndex = kSystem;
        Ships[kPlayer].shipClass = kPlayerClass;
        Ships[kEscort].active = 1;
        // The escort gets no system or class here; being led by the player is what links him to
        // the player's record.
        Ships[kEscort].leader = kPlayer;
        Ships[kStranger].active = 1;
        Ships[kStranger].government = kRival;
        ApproachStellar = -1;
    }
    void TearDown() override
    {
        // The last case leaves this global pointing at the test stellar, so it is cleared to keep
        // that clearance from reaching later tests.
        ApproachStellar = -1;
        DisposeArrays();
    }

    // Clears all three class lists to -1 before filling the first entries, so an unused entry
    // can't match a class. The default enemy class of -1 means no enemies.
    static void Define(int16_t g, int16_t cls, int16_t enemyClass = -1)
    {
        Government& govt = Governments[g];
        std::fill(std::begin(govt.classes), std::end(govt.classes), int16_t{-1});
        std::fill(std::begin(govt.allyClasses), std::end(govt.allyClasses), int16_t{-1});
        std::fill(std::begin(govt.enemyClasses), std::end(govt.enemyClasses), int16_t{-1});
        govt.classes[0] = cls;
        govt.enemyClasses[0] = enemyClass;
        govt.tolerance = 50;
    }
};

TEST_F(StellarHostilityTest, DecidesFromStandingAndGovernments)
{
    struct Case {
        const char* what;
        int16_t slot;
        int16_t stellarGovt;
        int16_t systemGovt;
        int16_t record;  // the player's legal record in his system
        // The expected answer, not an input; the stellar's own hostile field is fed from provoked.
        bool hostile;
        int16_t classGovt = kNone;
        uint16_t flags2 = 0;
        bool dominated = false;
        bool provoked = false;
        bool approaching = false;
    };
    // Trailing fields left out take their defaults. With a tolerance of 50, a record of -50 is
    // still accepted and -51 is not.
    const Case cases[] = {
        {"a dominated stellar never fires", kPlayer, kHome, kHome, -1000, false, kRival, 0, true},
        {"provoked-only stellar, not provoked", kPlayer, kHome, kHome, -1000, false, kRival, 0x200},
        {"provoked-only stellar fires on the player", kPlayer, kNone, kNone, 0, true, kNone, 0x200, false, true},
        {"and on his escorts", kEscort, kNone, kNone, 0, true, kNone, 0x200, false, true},
        {"but on no other ship", kStranger, kHome, kHome, 0, false, kNone, 0x200, false, true},
        {"another ship of an enemy government", kStranger, kHome, kHome, 0, true},
        {"another ship of a government at peace", kStranger, kFriends, kHome, -1000, false},
        {"another ship is not judged by the player's record", kStranger, kNone, kHome, -1000, false},
        {"a clean player", kPlayer, kHome, kHome, 0, false},
        {"a record of exactly minus the tolerance", kPlayer, kHome, kHome, -50, false},
        {"a record below minus the tolerance", kPlayer, kHome, kHome, -51, true},
        {"an escort is judged by the player's record", kEscort, kHome, kHome, -51, true},
        {"no government: the system's judges", kPlayer, kNone, kHome, -51, true},
        {"no government anywhere", kPlayer, kNone, kNone, -1000, false},
        {"a government hostile to all, record just below 0", kPlayer, kZealots, kHome, -1, true},
        {"a government hostile to all, record 0", kPlayer, kZealots, kHome, 0, false},
        {"the player's class is an enemy of the stellar's government", kPlayer, kHome, kHome, 0, true, kRival},
        {"class enmity reads the stellar's own government", kPlayer, kNone, kHome, 0, false, kRival},
        {"an outfit befriends the judging government", kPlayer, kFriends, kHome, -1000, false},
        {"a rank privilege with the stellar's government", kPlayer, kPatrons, kHome, -1000, false},
        {"the privilege is read from the stellar's own government", kPlayer, kNone, kPatrons, -1000, true},
        {"the stellar the player is cleared to land on", kPlayer, kHome, kHome, -1000, false, kRival, 0, false, false,
         true},
    };
    for (const Case& c : cases) {
        // The same stellar, system and class serve every case, so each varying field is written
        // every time, defaults included, or a value would leak into the next case.
        Stellar& s = StellarAt(kStellar);
        s.government = c.stellarGovt;
        s.flags2 = c.flags2;
        s.dominated = c.dominated;
        s.hostile = c.provoked;
        SystemAt(kSystem).government = c.systemGovt;
        PlayerLegalRecord[kSystem] = c.record;
        ShipClasses[kPlayerClass].government = c.classGovt;
        ApproachStellar = c.approaching ? kStellar : int16_t{-1};
        EXPECT_EQ(IsStellarHostile(c.slot, kStellar), c.hostile) << c.what;
    }
}

// A slot or stellar outside the tables, or a player between systems, is never
// a target and reads nothing out of bounds.
TEST_F(StellarHostilityTest, OutOfRangeArgumentsAreNotHostile)
{
    StellarAt(kStellar).government = kHome;
    PlayerLegalRecord[kSystem] = -1000;
    // Proves the setup is hostile, since -1000 is far below -50; without it the checks below could
    // pass for an unrelated reason.
    ASSERT_TRUE(IsStellarHostile(kPlayer, kStellar));
    EXPECT_FALSE(IsStellarHostile(kPlayer, -1));
    EXPECT_FALSE(IsStellarHostile(kPlayer, kStellarCount));
    EXPECT_FALSE(IsStellarHostile(-1, kStellar));
    EXPECT_FALSE(IsStellarHostile(kShipSlots, kStellar));
    // Neither value may be used as a table index now, though the slot and stellar are both valid.
    Ships[kPlayer].systemIndex = -1;
    Ships[kPlayer].shipClass = -1;
    EXPECT_FALSE(IsStellarHostile(kPlayer, kStellar));
}

}  // namespace
