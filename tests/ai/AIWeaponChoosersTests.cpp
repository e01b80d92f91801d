// The AI's weapon choosers and its range test: which weapon type becomes the
// ship's secondary weapon for a shot, from tables of hand-made weapons.
#include <gtest/gtest.h>

#include "game/ai/AIWeapons.h"
#include "game/data/WeaponFlags.h"
#include "tests/ai/AIWeaponFixture.h"

#include "platform/Forbidden.h"

namespace {

using AIWeaponChoice = AIWeaponTest;

// Each chooser test arms the shooter with hand-made weapons, runs one chooser and reads the
// outcome through Chosen(), which gives the secondary weapon if the ship is set to fire it and -1
// if not. The table tests call Disarm() before each row, because counts, reloads and the last
// choice live in the shooter's record and would carry over. Disarm() leaves the foe's position,
// its shield and the class flags alone, so rows that depend on them write them anew. The range
// test asks AIIsInWeaponRange directly and makes no choice.
constexpr int16_t kW = 5;

TEST_F(AIWeaponChoice, TurretNeedsReadinessArcSideAndReach)
{
    struct Case {
        const char* what;
        int16_t guidance;
        float reload;
        // A compass bearing, not one relative to the bow: the shooter heads 10, so 350 lies 20
        // degrees to its left, 100 square to its right and 190 dead astern.
        int16_t bearing;
        float distance;
        uint16_t weaponFlags;   // first word: blind sectors
        uint16_t weaponFlags3;  // the stellar bit
        uint16_t foeClassFlags;
        bool chosen;
    };
    // The weapon's stellar bit and the foe class's flag must agree: both or neither lets the
    // turret fire, one alone rules it out.
    const Case cases[] = {
        {"turret", 4, 0.0f, 100, 200.0f, 0, 0, 0, true},
        {"turret reloading", 4, 0.5f, 100, 200.0f, 0, 0, 0, false},
        {"turret beyond reach", 4, 0.0f, 100, 400.0f, 0, 0, 0, false},
        {"turreted beam", 3, 0.0f, 100, 200.0f, 0, 0, 0, true},
        {"front turret 20 to the left", 7, 0.0f, 350, 200.0f, 0, 0, 0, true},
        {"front turret, foe behind", 7, 0.0f, 190, 200.0f, 0, 0, 0, false},
        {"rear turret, foe behind", 8, 0.0f, 190, 200.0f, 0, 0, 0, true},
        {"rear turret, foe ahead", 8, 0.0f, 350, 200.0f, 0, 0, 0, false},
        {"blind to the front", 4, 0.0f, 350, 200.0f, kBlindFront, 0, 0, false},
        {"stellar weapon, ordinary foe", 4, 0.0f, 100, 200.0f, 0, kWeaponHitsStellars, 0, false},
        {"stellar weapon, stellar-hit foe", 4, 0.0f, 100, 200.0f, 0, kWeaponHitsStellars, kClassHitByStellarWeapons,
         true},
        {"ordinary weapon, stellar-hit foe", 4, 0.0f, 100, 200.0f, 0, 0, kClassHitByStellarWeapons, false},
        {"gun", -1, 0.0f, 10, 200.0f, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        Disarm();
        WeaponType& w = Arm(kW, c.guidance);
        w.flags = c.weaponFlags;
        w.flags3 = c.weaponFlags3;
        Ships[kShooter].weapons[kW].reload = c.reload;
        // Shooter and foe share this class, so the flag lands on both; it is written in every row
        // so that a stellar-hit row does not affect the next.
        ShipClasses[kAIClass].flags = c.foeClassFlags;
        PlaceFoe(c.bearing, c.distance);
        AISelectTurretWeapon(kShooter);
        EXPECT_EQ(Chosen(), c.chosen ? kW : -1) << c.what;
    }
}

// Two weapons, 3 then 7; the foe's shield decides which damage counts, and a
// later weapon takes over only with strictly more.
TEST_F(AIWeaponChoice, ShieldsUpTakeTheShieldWeaponDownTheArmourWeapon)
{
    struct Case {
        const char* what;
        // Zero still counts as shield up: at 0 weapon 7 wins with 50 shield damage against 5,
        // while at -1 weapon 3 wins with 50 armour damage against 5.
        float shield;
        int16_t armour3, shield3, armour7, shield7;
        int16_t chosen;
    };
    const Case cases[] = {
        {"shield exactly 0", 0.0f, 50, 5, 5, 50, 7},       {"shield up", 20.0f, 50, 5, 5, 50, 7},
        {"shield below 0", -1.0f, 50, 5, 5, 50, 3},        {"a tie keeps the first", 20.0f, 10, 10, 10, 10, 3},
        {"no damage counts as 1", 20.0f, 0, 0, -5, -5, 3},
    };
    // Both choosers must rank alike, so the same rows run with turrets and then with guns; the foe
    // stays dead ahead at 200, where either kind can hit.
    for (const bool turret : {true, false}) {
        for (const Case& c : cases) {
            Disarm();
            const int16_t guidance = turret ? int16_t{4} : int16_t{-1};
            WeaponType& first = Arm(3, guidance);
            first.armourDamage = c.armour3;
            first.shieldDamage = c.shield3;
            WeaponType& second = Arm(7, guidance);
            second.armourDamage = c.armour7;
            second.shieldDamage = c.shield7;
            Ships[kFoe].shield = c.shield;
            if (turret)
                AISelectTurretWeapon(kShooter);
            else
                AISelectGunWeapon(kShooter, false);
            EXPECT_EQ(Chosen(), c.chosen) << c.what << (turret ? " (turrets)" : " (guns)");
        }
    }
}

TEST_F(AIWeaponChoice, GunChooserTriesHomingOnlyWithoutAnyGunAboard)
{
    constexpr int16_t kGun = 4;
    constexpr int16_t kMissile = 9;
    struct Case {
        const char* what;
        int16_t gunCount;
        float gunReload;
        uint16_t gunFlags3;
        int16_t earlier;  // a weapon chosen before
        int16_t chosen;
    };
    // A gun that cannot hurt the foe does not count as aboard, so the missile gets its turn; a
    // usable gun that is reloading does count and blocks it.
    const Case cases[] = {
        {"ready gun", 1, 0.0f, 0, -1, kGun},
        {"no gun: the missile", 0, 0.0f, 0, -1, kMissile},
        {"gun reloading: no retry", 1, 5.0f, 0, -1, -1},
        {"gun that cannot hurt the foe is no gun", 1, 0.0f, kWeaponHitsStellars, -1, kMissile},
        {"nothing ready keeps the earlier choice", 1, 5.0f, 0, 12, 12},
    };
    for (const Case& c : cases) {
        Disarm();
        WeaponType& gun = Arm(kGun, -1, c.gunCount);
        gun.flags3 = c.gunFlags3;
        Ships[kShooter].weapons[kGun].reload = c.gunReload;
        Arm(kMissile, 1);
        // Set after Disarm(), which puts it back to -1. Disarm() also clears fireSecondary, and
        // Chosen() needs that set, so a result of 12 shows that the chooser orders fire even when
        // it finds nothing ready itself.
        Ships[kShooter].secondaryWeapon = c.earlier;
        AISelectGunWeapon(kShooter, false);
        EXPECT_EQ(Chosen(), c.chosen) << c.what;
    }
}

TEST_F(AIWeaponChoice, DroppedMineNeedsRoomOnBothAxes)
{
    struct Case {
        int16_t safety;
        float dx, dy;
        bool chosen;
    };
    // With a safety distance of 40 the limit on each axis lies above 99 and no higher than 100,
    // and one axis short is enough to refuse; with 50 the limit is already past 100.
    const Case cases[] = {
        {0, 10.0f, 10.0f, true},    {40, 100.0f, 100.0f, true},  {40, 100.0f, 99.0f, false},
        {40, 99.0f, 100.0f, false}, {50, 100.0f, 100.0f, false},
    };
    for (const Case& c : cases) {
        Disarm();
        Arm(kW, 6).safetyDistance = c.safety;
        Ships[kFoe].x = c.dx;
        // A negative offset, so the room has to be measured by its size: a signed -100 would fall
        // short of the limit.
        Ships[kFoe].y = -c.dy;
        AISelectGunWeapon(kShooter, false);
        EXPECT_EQ(Chosen(), c.chosen ? kW : -1) << c.safety << " at " << c.dx << ", " << c.dy;
    }
}

TEST_F(AIWeaponChoice, MissileIsTheFirstHomingWeaponWithinRange)
{
    struct Case {
        const char* what;
        float distance;
        float firstReload;
        int16_t chosen;
    };
    // Range 300: the missile reaches out to 300 / sqrt(0.95), about 307.8.
    const Case cases[] = {
        {"in range", 200.0f, 0.0f, 3},
        {"just inside the stretched range", 305.0f, 0.0f, 3},
        {"beyond it", 310.0f, 0.0f, -1},
        {"first one reloading decides", 200.0f, 5.0f, -1},
    };
    for (const Case& c : cases) {
        Disarm();
        Arm(3, 1);
        Ships[kShooter].weapons[3].reload = c.firstReload;
        // Identical and ready, yet not taken even while weapon 3 reloads: the search stops at the
        // first homing weapon instead of looking for a ready one.
        Arm(8, 1);
        // A ready turret in a lower slot, which the missile chooser has to pass over.
        Arm(1, 4);
        // In squares, 305 gives 93025 and 310 gives 96100, either side of 300 * 300 / 0.95, about
        // 94737.
        PlaceFoe(10, c.distance);
        AISelectMissile(kShooter);
        EXPECT_EQ(Chosen(), c.chosen) << c.what;
    }
}

TEST_F(AIWeaponChoice, AsteroidWeaponByGuidanceTargetAndBits)
{
    struct Case {
        const char* what;
        int16_t guidance;
        // A front turret serves against asteroids only while this is -1; SetUp aims the shooter at
        // the foe, so each row must write it.
        int16_t target;
        uint16_t weaponFlags2;
        uint16_t weaponFlags3;
        uint16_t classFlags3;
        bool chosen;
    };
    const Case cases[] = {
        {"gun", -1, -1, 0, 0, 0, true},
        {"mine", 6, -1, 0, 0, 0, true},
        {"front turret, no target", 7, -1, 0, 0, 0, true},
        {"front turret, busy with a ship", 7, kFoe, 0, 0, 0, false},
        {"beam", 0, -1, 0, 0, 0, true},
        {"beam through asteroids, miner", 0, -1, kWeaponMissesAsteroids, 0, 0x0001, false},
        {"beam through asteroids, no miner", 0, -1, kWeaponMissesAsteroids, 0, 0, true},
        {"turret", 4, -1, 0, 0, 0, false},
        {"stellar weapon", -1, -1, 0, kWeaponHitsStellars, 0, false},
    };
    for (const Case& c : cases) {
        Disarm();
        WeaponType& w = Arm(kW, c.guidance);
        w.flags2 = c.weaponFlags2;
        w.flags3 = c.weaponFlags3;
        ShipClasses[kAIClass].flags3 = c.classFlags3;
        Ships[kShooter].target = c.target;
        AISelectAsteroidWeapon(kShooter);
        EXPECT_EQ(Chosen(), c.chosen ? kW : -1) << c.what;
    }
    // The hardest hitter, the first of equals.
    Disarm();
    // All three kinds pass on their own in the table above, so damage alone decides: 5 at weapon 2
    // gives way to 20 at weapon 6, and the equal 20 at weapon 9 does not displace it. Target and
    // class flags still hold the last row's -1 and 0.
    Arm(2, -1).armourDamage = 5;
    Arm(6, 6).armourDamage = 20;
    Arm(9, 0).armourDamage = 20;
    AISelectAsteroidWeapon(kShooter);
    EXPECT_EQ(Chosen(), 6);
}

TEST_F(AIWeaponChoice, StellarWeaponIsTheLastReadyShotWeapon)
{
    // The last ready weapon of guidance -1 or 1 wins, so 9 displaces 2; the later 12, 20 and 30
    // are ready too, but they are beams or a turret. Arm() sets no stellar bit, so the chooser
    // does not ask for one.
    Arm(2, -1);
    Arm(9, 1);
    Arm(12, 3);
    Arm(20, 8);
    Arm(30, 0);
    Arm(40, 6);
    // Reloading, so the highest slot drops out as well.
    Ships[kShooter].weapons[40].reload = 1.0f;
    AISelectStellarWeapon(kShooter);
    EXPECT_EQ(Chosen(), 9);
}

// An offset of 40000 on both axes squares to 3200000000, which a signed 32-bit integer would wrap
// to -1094967296 and so pass as near.
TEST_F(AIWeaponChoice, RangeIsSquaredInSixtyFourBits)
{
    struct Case {
        const char* what;
        int16_t weapon;  // -1: the class's default weapons
        int16_t guidance;
        // Offsets count in whole units: 332.9 is still within 332, and 333 is not.
        float dx, dy;
        bool inRange;
    };
    // A beam of length 270 reaches 302, a shot of range 300 reaches 332.
    const Case cases[] = {
        {"beam at its reach", kW, 0, 302.0f, 0.0f, true},
        {"beam beyond", kW, 0, 302.0f, 1.0f, false},
        {"shot at its reach", kW, -1, 0.0f, 332.9f, true},
        {"shot beyond", kW, -1, 333.0f, 0.0f, false},
        {"far on both axes", kW, -1, 40000.0f, 40000.0f, false},
        {"default gun", -1, -1, 200.0f, 0.0f, true},
        {"default bay only", -1, 99, 200.0f, 0.0f, false},
        {"default gun, far", -1, -1, 40000.0f, -40000.0f, false},
    };
    for (const Case& c : cases) {
        Disarm();
        Arm(kW, c.guidance);
        // The bay gets 5000 so that distance cannot be what refuses it at 200. A beam goes by its
        // length of 270 instead of this 300, or the row at 302 and 1 would still be in reach.
        Weapons[kW].range = c.guidance == 99 ? 5000.0f : 300.0f;
        ShipClasses[kAIClass].defaultWeaponCounts[kW] = 1;
        Ships[kFoe].x = c.dx;
        Ships[kFoe].y = c.dy;
        EXPECT_EQ(AIIsInWeaponRange(kShooter, kFoe, c.weapon), c.inRange) << c.what;
    }
}

}  // namespace
