// What an armed ship has left: ammunition spent or everything spent, and
// whether any of its weapons can still hurt a ship.
#include <gtest/gtest.h>

#include <vector>

#include "game/data/WeaponFlags.h"
#include "tests/ai/WarshipFixture.h"

#include "platform/Forbidden.h"

namespace {

// These tests load weapons onto a ship and check two separate answers: AIWeaponState tells whether
// it is armed, has spent its ammunition or has nothing left, and AIHasUsableWeapon whether a
// weapon can hurt a ship's armour. The two can differ: a loaded homing launcher counts as armed
// but not as usable. SetUp defines one weapon for each way of being supplied, and Load mounts
// them. Load writes just the entries it is given, so a loop must clear the ship's weapons first.
class WeaponStateTest : public WarshipTest {
protected:
    static constexpr int16_t kLauncher = 2;  // draws on its own ammunition count
    static constexpr int16_t kFuelGun = 3;   // 50 fuel per the rule
    static constexpr int16_t kBay = 4;       // counts its fighters
    static constexpr int16_t kMissile = 10;  // the launcher's ammunition type

    void SetUp() override
    {
        WarshipTest::SetUp();
        Weapons[kLauncher].guidance = 1;
        Weapons[kLauncher].ammoType = kMissile;
        Weapons[kFuelGun].guidance = -1;
        // This type draws on the ship's fuel instead of a count: at 49.9 the gun is dry, at 50.0
        // it can fire.
        Weapons[kFuelGun].ammoType = -1050;
        Weapons[kBay].guidance = kFighterBay;
        Weapons[kBay].ammoType = 5;
        Ships[kWarship].fuel = 100.0f;
    }

    struct Carried {
        int16_t weapon;
        int16_t count;
        int16_t ammo;
    };
    static void Load(int16_t slot, const std::vector<Carried>& loadout)
    {
        for (const Carried& c : loadout) {
            Ships[slot].weapons[c.weapon].count = c.count;
            Ships[slot].weapons[c.weapon].ammo = c.ammo;
        }
    }
};

// A single ammunition weapon that can still fire makes the ship armed. If all of them are dry, a
// beam makes the difference between ammunition spent and nothing left.
TEST_F(WeaponStateTest, AmmunitionSpentOnlyWhenEveryAmmunitionWeaponIsEmptyAndSomethingElseRemains)
{
    struct Case {
        const char* name;
        std::vector<Carried> loadout;
        float fuel;
        int16_t state;
    };
    // The beam with an empty launcher is "spent", but adding a bay with two fighters makes the
    // same ship armed again. A beam alone is armed, as it has no ammunition to lose.
    const Case cases[] = {
        {"nothing carried", {}, 100.0f, kWeaponsNone},
        {"a beam alone has nothing to spend", {{kBeam, 1, 0}}, 100.0f, kWeaponsArmed},
        {"a launcher without missiles", {{kLauncher, 2, 0}}, 100.0f, kWeaponsNone},
        {"a launcher with missiles", {{kLauncher, 2, 3}}, 100.0f, kWeaponsArmed},
        {"a fuel gun short of fuel", {{kFuelGun, 1, 0}}, 49.9f, kWeaponsNone},
        {"a fuel gun with just enough", {{kFuelGun, 1, 0}}, 50.0f, kWeaponsArmed},
        {"an empty bay", {{kBay, 1, 0}}, 100.0f, kWeaponsNone},
        {"a beam and an empty launcher", {{kBeam, 1, 0}, {kLauncher, 1, 0}}, 100.0f, kWeaponsAmmunitionSpent},
        {"a beam and a dry fuel gun", {{kBeam, 1, 0}, {kFuelGun, 1, 0}}, 10.0f, kWeaponsAmmunitionSpent},
        {"a beam, an empty launcher, a full bay",
         {{kBeam, 1, 0}, {kLauncher, 1, 0}, {kBay, 1, 2}},
         100.0f,
         kWeaponsArmed},
        {"missiles without a launcher count for nothing", {{kLauncher, 0, 9}}, 100.0f, kWeaponsNone},
    };
    for (const Case& c : cases) {
        // Wipes the weapons of the case before, which Load would leave mounted.
        for (int16_t w = 0; w < kWeaponCount; ++w) Ships[kWarship].weapons[w] = ShipWeaponEntry{};
        Load(kWarship, c.loadout);
        Ships[kWarship].fuel = c.fuel;
        EXPECT_EQ(AIWeaponState(kWarship), c.state) << c.name;
    }
}

TEST_F(WeaponStateTest, ThePlayersMissilesAreCountedUnderTheAmmunition)
{
    // The player's launcher entry holds 0 and the four missiles sit under the ammunition's own
    // entry, whose weapon count of 0 mounts nothing. An AI ship's missiles would be read from the
    // launcher's entry.
    Load(0, {{kLauncher, 1, 0}, {kMissile, 0, 4}});
    EXPECT_EQ(AIWeaponState(0), kWeaponsArmed);
    Ships[0].weapons[kMissile].ammo = 0;
    EXPECT_EQ(AIWeaponState(0), kWeaponsNone);
}

// A weapon passes only if its guidance strikes ships, it does armour damage, neither flag rules it
// out and it has ammunition where it needs any.
TEST_F(WeaponStateTest, AUsableWeaponHurtsArmourOnlyThroughTheGuidancesThatStrikeShips)
{
    struct Case {
        const char* name;
        int16_t guidance;
        int16_t armourDamage;
        uint16_t flags3;
        int16_t ammoType;
        int16_t ammo;
        bool usable;
    };
    // Each failing case differs from a passing one in a single respect: "no armour damage", for
    // example, is the beam with its damage at 0.
    const Case cases[] = {
        {"beam", 0, 5, 0, -1, 0, true},
        {"turreted beam", 3, 5, 0, -1, 0, true},
        {"turret", 4, 5, 0, -1, 0, true},
        {"mine", 6, 5, 0, -1, 0, true},
        {"front turret", 7, 5, 0, -1, 0, true},
        {"rear turret", 8, 5, 0, -1, 0, true},
        {"unguided", -1, 5, 0, -1, 0, true},
        {"homing", 1, 5, 0, -1, 0, false},
        {"bay", kFighterBay, 5, 0, -1, 0, false},
        {"no armour damage", 0, 0, 0, -1, 0, false},
        {"only disables", 0, 5, kWeaponOnlyDisables, -1, 0, false},
        {"player only", 0, 5, kWeaponPlayerOnly, -1, 0, false},
        {"out of ammunition", -1, 5, 0, kMissile, 0, false},
        {"with ammunition", -1, 5, 0, kMissile, 1, true},
    };
    constexpr int16_t kWeapon = 7;
    Ships[kWarship].weapons[kWeapon].count = 1;
    for (const Case& c : cases) {
        WeaponType& w = Weapons[kWeapon];
        w.guidance = c.guidance;
        w.armourDamage = c.armourDamage;
        w.flags3 = c.flags3;
        w.ammoType = c.ammoType;
        // Although the ammunition type is kMissile, the count goes under the weapon itself, where
        // an AI ship keeps it.
        Ships[kWarship].weapons[kWeapon].ammo = c.ammo;
        EXPECT_EQ(AIHasUsableWeapon(kWarship), c.usable) << c.name;
    }
    // The last case left the weapon usable with one round, so taking it off the ship is the only
    // reason for the answer to change.
    Ships[kWarship].weapons[kWeapon].count = 0;
    EXPECT_FALSE(AIHasUsableWeapon(kWarship)) << "not carried";
}

}  // namespace
