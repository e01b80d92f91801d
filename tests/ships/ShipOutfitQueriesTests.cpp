// What a ship's outfits give it beyond its figures: jamming and fuel
// regeneration with their per-ship caches, cloaks, bays, and the player's
// weapons and outfit limits.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "game/data/ObjectInit.h"
#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/player/OutfitEffects.h"
#include "game/ships/FuelRegeneration.h"
#include "game/ships/PlayerWeapons.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipBays.h"
#include "game/ships/ShipCloak.h"
#include "game/ships/ShipJamming.h"

#include "platform/Forbidden.h"

namespace {

// Two ships of class 3 are in play: slot 0 is the player, slot 5 is not. The player's outfits come
// from PlayerOutfitCounts and the other ship's from the class's default outfits, so a test can
// equip each differently although they share a class.
class ShipOutfits : public testing::Test {
protected:
    void SetUp() override
    {
        InitArrays();
        InitObjects();
        std::memset(PlayerOutfitCounts, 0, sizeof PlayerOutfitCounts);
        for (int16_t slot : {0, 5}) {
            Ships[slot].active = 1;
            Ships[slot].shipClass = 3;
            // Full armour against the class's 100 keeps both ships from counting as disabled; a
            // disabled ship reports no jamming.
            Ships[slot].armour = 100.0f;
        }
        ShipClasses[3].maxArmour = 100;
        ShipClasses[3].techLevel = 1;
        UpdatePlayerAttributes();
    }
    void TearDown() override { DisposeArrays(); }

    // Writes only pair k of the outfit's modifiers and leaves its other pairs as they stand.
    static void Effect(int16_t outfit, int k, int16_t type, int16_t value)
    {
        Outfits[outfit].modifierType[k] = type;
        Outfits[outfit].modifierValue[k] = value;
        Outfits[outfit].techLevel = 1;
    }
    // The outfit as the class's default equipment, in the given place.
    static void Default(int place, int16_t outfit, int16_t count)
    {
        // Places run from 0 to 7; -1 with count 0 marks a place that holds nothing.
        ShipClasses[3].defaultOutfits[place] = outfit;
        ShipClasses[3].defaultOutfitCounts[place] = count;
    }
};

// Modifier types 33, 34 and 35 jam kinds 0, 1 and 2. The government's share and the outfits'
// shares are summed and the result is held within 0 to 100: 30 + 90 = 120 gives 100, and -40 alone
// gives 0.
TEST_F(ShipOutfits, JammingAddsGovernmentAndOutfits)
{
    Effect(10, 0, 33, 30);  // kind 0
    Effect(11, 1, 35, 25);  // kind 2
    Effect(12, 0, 33, 90);
    const struct {
        const char* name;
        int16_t slot;
        std::function<void()> set;
        int16_t kind;
        int16_t expected;
    } cases[] = {
        {"nothing", 5, [] {}, 0, 0},
        {"the class's second government", 5, [] { ShipClasses[3].commGovernment = 4; }, 1, 20},
        {"a default outfit, whatever its count", 5, [] { Default(2, 10, 3); }, 0, 30},
        {"a default outfit with count 0 is not carried", 5, [] { Default(2, 10, 0); }, 0, 0},
        {"government and outfit", 5,
         [] {
             // Government 4 gives 10 against kind 2 and outfit 11 gives 25, hence 35.
             ShipClasses[3].commGovernment = 4;
             Default(0, 11, 1);
         },
         2, 35},
        {"halved by the ship's government", 5,
         [] {
             // Government 6 carries flag 0x80, which turns the 30 of outfit 10 into 15.
             Default(0, 10, 1);
             Ships[5].government = 6;
         },
         0, 15},
        {"the player's jamming is never halved", 0,
         [] {
             PlayerOutfitCounts[10] = 1;
             Ships[0].government = 6;
         },
         0, 30},
        {"at most 100", 0,
         [] {
             PlayerOutfitCounts[10] = 1;
             PlayerOutfitCounts[12] = 1;
         },
         0, 100},
        {"at least 0", 5, [] { ShipClasses[3].commGovernment = 5; }, 3, 0},
        {"a disabled ship does not jam", 0,
         [] {
             PlayerOutfitCounts[12] = 1;
             Ships[0].armour = 1.0f;
         },
         0, 0},
        {"kind outside 0..3", 0, [] { PlayerOutfitCounts[12] = 1; }, 4, 0},
        {"a slot not in use", 7, [] { Ships[7].shipClass = 3; }, 0, 0},
    };
    // The cases write to shared tables and the query fills a cache, so both are cleared in every
    // round before the case's own changes go in. A left-over outfit would add to the next sum, and
    // a left-over cache would hide the change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(PlayerOutfitCounts, 0, sizeof PlayerOutfitCounts);
        for (int d = 0; d < 8; ++d) Default(d, -1, 0);
        ShipClasses[3].commGovernment = -1;
        Governments[4].jamming[1] = 20;
        Governments[4].jamming[2] = 10;
        Governments[5].jamming[3] = -40;
        Governments[6].flags = 0x80;
        for (int16_t slot : {0, 5}) {
            Ships[slot].government = -1;
            Ships[slot].armour = 100.0f;
            ResetShipAttributeCaches(slot);
        }
        c.set();
        EXPECT_EQ(GetShipJamming(c.slot, c.kind), c.expected);
    }
}

// Changing the equipment alone does not change the answer. UpdatePlayerAttributes drops the
// player's figure only, and ResetShipAttributeCaches drops that of the slot it is given, so code
// that alters a ship's outfits has to call the one that fits.
TEST_F(ShipOutfits, JammingIsCachedPerShipUntilReset)
{
    Effect(10, 0, 34, 40);
    PlayerOutfitCounts[10] = 1;
    Default(0, 10, 1);
    // These first reads fill both caches; without them the reads after the removal would compute a
    // fresh 0.
    EXPECT_EQ(GetShipJamming(0, 1), 40);
    EXPECT_EQ(GetShipJamming(5, 1), 40);
    PlayerOutfitCounts[10] = 0;
    Default(0, 10, 0);
    EXPECT_EQ(GetShipJamming(0, 1), 40) << "cached";
    EXPECT_EQ(GetShipJamming(5, 1), 40) << "cached";
    UpdatePlayerAttributes();
    EXPECT_EQ(GetShipJamming(0, 1), 0) << "the player's outfits changed";
    EXPECT_EQ(GetShipJamming(5, 1), 40) << "another ship keeps its cache";
    ResetShipAttributeCaches(5);
    EXPECT_EQ(GetShipJamming(5, 1), 0) << "a new ship in the slot";
}

TEST_F(ShipOutfits, FuelRegeneration)
{
    Effect(10, 0, 18, 50);  // a unit every 50 steps
    Effect(11, 0, 18, 0);   // broken: no period
    const struct {
        const char* name;
        int16_t slot;
        int16_t period;
        // Flag 0x8 is what lets the class's own period count for the player. Another ship's class
        // period counts without it.
        uint16_t flags;
        std::function<void()> set;
        bool regenerates;
        float rate;
    } cases[] = {
        {"nothing", 0, 0, 0, [] {}, false, 0.0f},
        {"the player's class needs its regenerating flag", 0, 20, 0, [] {}, false, 0.0f},
        {"the player's class with the flag", 0, 20, 0x8, [] {}, true, 0.05f},
        {"any other ship's class with a period", 5, 20, 0, [] {}, true, 0.05f},
        {"the player's outfits, by count", 0, 0, 0, [] { PlayerOutfitCounts[10] = 2; }, true, 0.04f},
        {"class and outfit", 5, 20, 0, [] { Default(1, 10, 1); }, true, 0.07f},
        {"an outfit without a period adds nothing", 0, 0, 0, [] { PlayerOutfitCounts[11] = 1; }, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(PlayerOutfitCounts, 0, sizeof PlayerOutfitCounts);
        for (int d = 0; d < 8; ++d) Default(d, -1, 0);
        ShipClasses[3].fuelRegeneration = c.period;
        ShipClasses[3].flags = c.flags;
        c.set();
        // The reset comes after the change so that the query works from the new figures and not
        // from the previous case's cached rate.
        ResetShipAttributeCaches(c.slot);
        // No case expects -5, so a query that answers false without writing the rate would be
        // noticed: those cases expect 0.
        float rate = -5.0f;
        EXPECT_EQ(GetFuelRegen(c.slot, &rate), c.regenerates);
        EXPECT_FLOAT_EQ(rate, c.rate);
    }

    // No cache reset follows here. The first query must still compute 1 / 10 = 0.1, and not take
    // the untouched cache fields of a fresh slot for a stored answer.
    InitObjects();  // fresh slots, as the record tables leave them
    Ships[5].shipClass = 3;
    ShipClasses[3].fuelRegeneration = 10;
    float rate = 0.0f;
    EXPECT_TRUE(GetFuelRegen(5, &rate));
    ShipClasses[3].fuelRegeneration = 0;
    EXPECT_TRUE(GetFuelRegen(5, &rate)) << "cached";
    EXPECT_FLOAT_EQ(rate, 0.1f);
    ResetShipAttributeCaches(5);
    EXPECT_FALSE(GetFuelRegen(5, &rate));
    EXPECT_FALSE(GetFuelRegen(64, &rate));
}

// A cloak packs its figures into one modifier value: the 0x0F00 digit is the shield drain, the
// 0x00F0 digit the fuel drain, and single bits are yes-or-no properties. Outfit 20 holds 0x1354:
// shield 3, fuel 5, 0x4 for dropping the shield and 0x1000 for covering the formation.
TEST_F(ShipOutfits, CloakQueriesReadTheFirstCloak)
{
    Effect(20, 0, 17, 0x1000 | 0x0350 | 0x4);  // shield 3, fuel 5 per second
    // The shield digit is 0xA, a drain of 10. Bit 0x1000 is absent, so slot 5 can only owe its
    // formation cover to outfit 20 in the next place.
    Effect(21, 0, 17, 0x0A00 | 0x8 | 0x2);
    Effect(22, 0, 30, 0x1);
    // Outfit 21 stands ahead of 20 although its number is higher, so the place and not the outfit
    // number decides which cloak is first.
    ShipClasses[3].defaultOutfits[0] = 21;
    ShipClasses[3].defaultOutfitCounts[0] = 1;
    ShipClasses[3].defaultOutfits[1] = 20;
    ShipClasses[3].defaultOutfitCounts[1] = 1;
    PlayerOutfitCounts[20] = 1;
    PlayerOutfitCounts[22] = 1;

    // Neither an outfit nor the -1 that stands for no cloak, so an output left unwritten would
    // show.
    int16_t outfit = -5;
    EXPECT_TRUE(ShipHasCloak(0, &outfit));
    EXPECT_EQ(outfit, 20);
    EXPECT_TRUE(ShipHasCloak(5, &outfit));
    EXPECT_EQ(outfit, 21) << "default outfits in their order";
    EXPECT_EQ(GetCloakFuelDrain(0), 5);
    EXPECT_EQ(GetCloakFuelDrain(5), 0) << "only the player's cloak burns fuel";
    EXPECT_EQ(GetCloakShieldDrainRate(0), 3);
    EXPECT_EQ(GetCloakShieldDrainRate(5), 10);
    EXPECT_TRUE(CloakDropsShield(0));
    EXPECT_FALSE(CloakDropsShield(5)) << "the first cloak decides";
    EXPECT_TRUE(CloakDropsOnHit(5));
    EXPECT_TRUE(CloakShowsOnRadar(5));
    EXPECT_TRUE(CloakCoversFormation(5)) << "any cloak counts";
    EXPECT_TRUE(CloakCoversFormation(0));
    EXPECT_TRUE(ShipHasCloakScanner(0, 1));
    EXPECT_FALSE(ShipHasCloakScanner(0, 0));
    EXPECT_FALSE(ShipHasCloakScanner(0, 2));

    // Taking the cloak away does not reach the cached formation answer until
    // UpdatePlayerAttributes runs.
    PlayerOutfitCounts[20] = 0;
    EXPECT_TRUE(CloakCoversFormation(0)) << "the player's answer is cached";
    UpdatePlayerAttributes();
    EXPECT_FALSE(CloakCoversFormation(0));
    EXPECT_FALSE(ShipHasCloak(0, &outfit));
    EXPECT_EQ(outfit, -1);
    EXPECT_EQ(GetCloakShieldDrainRate(0), 0);
    EXPECT_FALSE(ShipHasCloak(64));
}

// A bay is a weapon with guidance 99 whose ammoType is the carried ship class plus 128. Flag
// 0x8000 on that class makes it a pod bay.
class Bays : public ShipOutfits {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since it initialises the tables written below.
        ShipOutfits::SetUp();
        ShipClasses[9].techLevel = 1;
        ShipClasses[9].flags = 0x8000;  // a pod
        ShipClasses[10].techLevel = 1;  // a fighter
        Bay(40, 9 + 128);
        // 896 - 128 = 768, one past the last ship class.
        Bay(41, 10 + 128);
        Bay(42, 767 + 128 + 1);  // no such class
    }
    static void Bay(int16_t weapon, int16_t code)
    {
        Weapons[weapon].guidance = 99;
        Weapons[weapon].ammoType = code;
    }
};

// A pod bay counts only with ammunition left, and a class bay only with a launcher aboard and a
// carried class equal to bayShipClass. Weapon 41 carries class 10, so a bayShipClass of 10 matches
// and 9 does not.
TEST_F(Bays, PodAndClassBays)
{
    const struct {
        const char* name;
        int16_t weapon;
        int16_t count;
        int16_t ammo;
        int16_t bayClass;
        int16_t podWeapon;
        bool classBay;
    } cases[] = {
        {"pod bay", 40, 1, 1, -1, 40, false},
        {"an empty pod bay", 40, 1, 0, -1, -1, false},
        {"fighter bay of the class's own fighter", 41, 1, 2, 10, -1, true},
        {"fighter bay of another class", 41, 1, 2, 9, -1, false},
        {"fighter bay without launchers", 41, 0, 2, 10, -1, false},
        {"a bay of a class outside the table", 42, 1, 1, -1, -1, false},
        {"not a bay", 43, 1, 1, -1, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (ShipWeaponEntry& e : Ships[5].weapons) e.count = e.ammo = 0;
        // Names the pod class just as weapon 40 does but lacks guidance 99, so the ammoType alone
        // must not make it a bay.
        Weapons[43].ammoType = 9 + 128;
        Ships[5].weapons[c.weapon].count = c.count;
        Ships[5].weapons[c.weapon].ammo = c.ammo;
        ShipClasses[3].bayShipClass = c.bayClass;
        EXPECT_EQ(GetPodBayWeapon(5), c.podWeapon);
        EXPECT_EQ(ShipHasPodBay(5), c.podWeapon >= 0);
        EXPECT_EQ(GetPodBayClass(5), c.podWeapon >= 0 ? 9 : -1);
        EXPECT_EQ(ShipCanEject(5), c.podWeapon >= 0);
        EXPECT_EQ(ShipHasClassBay(5), c.classBay);
    }
    // Modifier type 11 lets the player eject with no pod bay aboard.
    Effect(50, 0, 11, 1);
    PlayerOutfitCounts[50] = 1;
    EXPECT_TRUE(ShipCanEject(0));
    ShipClasses[3].defaultOutfits[0] = 50;
    ShipClasses[3].defaultOutfitCounts[0] = 1;
    // With the weapons emptied, the default outfit is the only thing left that could let slot 5
    // eject.
    for (ShipWeaponEntry& e : Ships[5].weapons) e.count = e.ammo = 0;
    EXPECT_FALSE(ShipCanEject(5)) << "an ejection outfit serves the player only";
}

// RebuildPlayerWeapons derives the player's weapons from the outfit counts, and
// SyncOutfitsFromWeapons carries changes back the other way. Launchers from several outfits add
// up: 2 of outfit 60 and 1 of outfit 61 make 3.
TEST_F(ShipOutfits, WeaponsFollowOutfitsAndBack)
{
    Effect(60, 0, 1, 7);    // a launcher of weapon 7
    Effect(61, 0, 1, 7);    // a second outfit granting the same launcher
    Effect(62, 0, 3, 7);    // its ammunition
    Effect(63, 1, 1, 8);    // weapon only in the second pair: grants nothing
    Effect(64, 0, 1, 300);  // no such weapon
    PlayerOutfitCounts[60] = 2;
    PlayerOutfitCounts[61] = 1;
    PlayerOutfitCounts[62] = 20;
    PlayerOutfitCounts[63] = 1;
    PlayerOutfitCounts[64] = 1;
    // No outfit here grants weapon 9, so the rebuild must clear this entry and not merely add to
    // it.
    Ships[0].weapons[9].count = 4;
    RebuildPlayerWeapons();
    EXPECT_EQ(Ships[0].weapons[7].count, 3);
    EXPECT_EQ(Ships[0].weapons[7].ammo, 20);
    EXPECT_EQ(Ships[0].weapons[8].count, 0);
    EXPECT_EQ(Ships[0].weapons[9].count, 0) << "every entry starts empty";

    // Combat took a launcher and some ammunition.
    Ships[0].weapons[7].count = 1;
    Ships[0].weapons[7].ammo = 12;
    // Outfit 60 is served first: the one launcher left covers 1 of its 2, and nothing remains for
    // outfit 61.
    SyncOutfitsFromWeapons();
    EXPECT_EQ(PlayerOutfitCounts[60], 1);
    EXPECT_EQ(PlayerOutfitCounts[61], 0);
    EXPECT_EQ(PlayerOutfitCounts[62], 12);

    // More aboard than the outfits account for: the first granting outfit
    // takes the rest; negative counts are mended.
    PlayerOutfitCounts[61] = -3;
    Ships[0].weapons[7].count = 4;
    // Outfit 60 accounts for 1 launcher and outfit 61 for none, so the 3 left over go to outfit
    // 60: 1 + 3 = 4.
    SyncOutfitsFromWeapons();
    EXPECT_EQ(PlayerOutfitCounts[60], 4);
    EXPECT_EQ(PlayerOutfitCounts[61], 0);
}

// What limits an outfit depends on what it does. Ammunition is held to launchers times
// ammoPerLauncher, 2 x 10 = 20 here and not the outfit's own 100; guns and turrets are held to the
// class's mounts, 2 and 0 here and not 10.
TEST_F(ShipOutfits, OutfitLimits)
{
    ShipClasses[3].slotLimit1 = 2;  // guns
    ShipClasses[3].slotLimit2 = 0;  // turrets
    Effect(70, 0, 3, 7);            // ammunition of weapon 7
    Outfits[70].maximum = 100;
    Weapons[7].ammoPerLauncher = 10;
    Effect(71, 0, 1, 7);  // a gun
    Outfits[71].flags = 0x1;
    Outfits[71].maximum = 10;
    Effect(72, 0, 1, 8);  // a turret
    Outfits[72].flags = 0x2;
    Outfits[72].maximum = 10;
    // The outfit to raise is coded as its index plus 128.
    Effect(73, 0, 27, 74 + 128);  // raises outfit 74's maximum
    Effect(74, 0, 4, 10);
    Outfits[74].maximum = 3;
    Effect(75, 0, 45, 1);  // one more gun mount
    Outfits[75].maximum = 5;
    const struct {
        const char* name;
        int16_t outfit;
        std::function<void()> own;
        bool atMaximum;
        int16_t held;
        int16_t maximum;
    } cases[] = {
        {"ammunition below two launchers' worth", 70,
         [] {
             Ships[0].weapons[7].count = 2;
             PlayerOutfitCounts[70] = 15;
         },
         false, 15, 20},
        {"ammunition at two launchers' worth", 70,
         [] {
             Ships[0].weapons[7].count = 2;
             PlayerOutfitCounts[70] = 20;
         },
         true, 20, 20},
        {"ammunition without a launcher", 70, [] {}, true, 0, 0},
        {"plain outfit below its maximum", 74, [] { PlayerOutfitCounts[74] = 2; }, false, 2, 3},
        {"plain outfit at its maximum", 74, [] { PlayerOutfitCounts[74] = 3; }, true, 3, 3},
        {"maximum raised by two owned raisers", 74,
         [] {
             PlayerOutfitCounts[73] = 2;
             PlayerOutfitCounts[74] = 3;
         },
         false, 3, 6},
        {"guns below the mounts", 71, [] { PlayerOutfitCounts[71] = 1; }, false, 1, 2},
        {"guns fill the mounts", 71, [] { PlayerOutfitCounts[71] = 2; }, true, 2, 2},
        {"an extra gun mount", 71,
         [] {
             PlayerOutfitCounts[71] = 2;
             PlayerOutfitCounts[75] = 1;
         },
         false, 2, 3},
        {"no turret mount", 72, [] {}, true, 0, 0},
        {"outfit outside the table", 512, [] {}, true, 0, 0},
    };
    // No cache is reset between the cases, so each answer has to follow the counts as they stand.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(PlayerOutfitCounts, 0, sizeof PlayerOutfitCounts);
        for (ShipWeaponEntry& e : Ships[0].weapons) e.count = 0;
        c.own();
        // Every case expects both outputs written, even for an outfit outside the table, which
        // reads as full with 0 held of 0.
        int16_t held = -9, maximum = -9;
        EXPECT_EQ(OutfitAtMaximum(c.outfit, &held, &maximum), c.atMaximum);
        EXPECT_EQ(held, c.held);
        EXPECT_EQ(maximum, c.maximum);
    }
}

}  // namespace
