// Whether a ship may fire, salvos and bursts, reach, blind sectors, the charge
// of hits and the mount points shots leave from.
#include <gtest/gtest.h>

#include <cstring>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "game/player/MountPoints.h"
#include "game/player/OutfitEffects.h"
#include "game/player/Util.h"
#include "game/player/WeaponCharge.h"
#include "game/player/WeaponRules.h"
#include "game/ships/Geometry.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kPlayerClass = 1;
constexpr int16_t kOtherClass = 2;
// A ship slot, not a class. Slot 0 is the player's.
constexpr int16_t kOther = 5;
constexpr int16_t kGun = 10;
constexpr int16_t kAmmo = 11;

// Sets up the player and one other ship, each with its own class, so that a rule which reads the
// wrong ship or the wrong class gives a different answer.
class WeaponRules : public testing::Test {
protected:
    void SetUp() override
    {
        InitArrays();
        InitObjects();
        MakeTrigTables();
        // The second number is the colour depth. The tint test lowers it to 8, and setting it here
        // brings 16 bits back for the next test.
        LoadScreenSize = {640, 16};
        std::memset(PlayerOutfitCounts, 0, sizeof PlayerOutfitCounts);
        for (int16_t slot : {int16_t{0}, kOther}) {
            Ships[slot].active = 1;
            Ships[slot].shipClass = slot == 0 ? kPlayerClass : kOtherClass;
            Ships[slot].fuel = 100.0f;
        }
        // An ammoType of 0 or more names a weapon as the ammunition, so a plain 0 would tie every
        // weapon to weapon 0. With -1 a weapon needs no supply.
        for (int w = 0; w < kWeaponCount; ++w) Weapons[w].ammoType = -1;
        // Comes after the outfits are cleared, because the player's totals are cached here and not
        // worked out again when they are read.
        UpdatePlayerAttributes();
    }
    void TearDown() override { DisposeArrays(); }
};

// The result lies between 0 and 180. For 10 and 350 the plain difference is 340, so the way round
// through 0 is taken: 360 - 340 = 20.
TEST_F(WeaponRules, AngleDiffIsTheSmallerAngleEitherWay)
{
    const struct {
        int16_t a, b, diff;
    } cases[] = {
        {10, 350, 20}, {350, 10, 20}, {100, 200, 100}, {200, 100, 100}, {0, 180, 180},  {180, 0, 180},
        {0, 0, 0},     {359, 0, 1},   {90, 270, 180},  {45, 315, 90},   {200, 190, 10}, {179, 181, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(AngleDiff(c.a, c.b), c.diff) << c.a << " and " << c.b;
}

// Measured from the heading either way, the front reaches to 45, the side runs from 46 to 135 and
// the rear starts at 136. Flags 0x1000, 0x2000 and 0x4000 blind them in that order, and it is
// enough that the weapon or the class has the flag.
TEST_F(WeaponRules, BlindSectorsFromTheWeaponOrTheClass)
{
    const struct {
        float heading;
        int16_t bearing;
        uint16_t weaponFlags, classFlags;
        bool blind;
    } cases[] = {
        {0.0f, 46, 0x2000, 0, true},     // side
        {0.0f, 136, 0x2000, 0, false},   // rear
        {0.0f, 136, 0x4000, 0, true},    // rear
        {0.0f, 46, 0x4000, 0, false},    // side
        {0.0f, 45, 0x1000, 0, true},     // front up to 45
        {0.0f, 315, 0x1000, 0, true},    // front on the other side
        {0.0f, 135, 0, 0x2000, true},    // side up to 135, from the class
        {0.0f, 180, 0, 0x4000, true},    // rear, from the class
        {0.0f, 90, 0, 0, false},         // no blind sector
        {359.7f, 45, 0x2000, 0, true},   // heading truncated to 359: 46 off
        {90.0f, 270, 0x4000, 0, true},   // straight behind
        {720.0f, 46, 0x2000, 0, true},   // a heading past a full turn
        {-90.0f, 270, 0x1000, 0, true},  // a heading below 0
    };
    for (const auto& c : cases) {
        // Headings outside one turn are brought back into it first: 720 counts as 0 and -90 as
        // 270.
        Ships[kOther].heading = c.heading;
        Weapons[kGun].flags = c.weaponFlags;
        ShipClasses[kOtherClass].flags = c.classFlags;
        EXPECT_EQ(InBlindSector(kOther, c.bearing, kGun), c.blind)
            << "heading " << c.heading << " bearing " << c.bearing;
    }
}

// An ammoType of -1000 or below burns fuel, one unit for each 10 past -1000: -1050 costs 5 a shot
// and -1000 costs nothing. Having exactly the cost is enough, so 5.0 fires and 4.99 does not. Flag
// 0x100 keeps a weapon for the player, and 0x4000 lets it fire while cloaked.
TEST_F(WeaponRules, FiringNeedsTheRightShipAmmunitionOrFuel)
{
    const struct {
        const char* what;
        int16_t slot;
        int16_t guidance, ammoType;
        uint16_t flags3;
        float fuel, cloakLevel;
        int16_t ownAmmo, ammoEntry;  // the gun's own entry, the ammunition weapon's entry
        bool fires;
    } cases[] = {
        {"fuel-fed, 5 per shot, 5 left", kOther, -1, -1050, 0, 5.0f, 0, 0, 0, true},
        {"fuel-fed, 5 per shot, 4.99 left", kOther, -1, -1050, 0, 4.99f, 0, 0, 0, false},
        {"fuel-fed at -1000 costs nothing", kOther, -1, -1000, 0, 0.0f, 0, 0, 0, true},
        {"unlimited", kOther, -1, -5, 0, 0.0f, 0, 0, 0, true},
        {"player-only on another ship", kOther, -1, -1, 0x100, 100, 0, 0, 0, false},
        {"player-only on the player", 0, -1, -1, 0x100, 100, 0, 0, 0, true},
        {"cloaked", kOther, -1, -1, 0, 100, 20, 0, 0, false},
        {"cloaked, fires cloaked", kOther, -1, -1, 0x4000, 100, 20, 0, 0, true},
        {"needs a class bay", kOther, -1, -1, 0x80, 100, 0, 0, 0, false},
        {"bay without fighters", kOther, 99, kAmmo, 0, 100, 0, 0, 5, false},
        {"bay with a fighter", kOther, 99, kAmmo, 0, 100, 0, 1, 0, true},
        {"another ship uses its own entry", kOther, -1, kAmmo, 0, 100, 0, 1, 0, true},
        {"another ship ignores the ammunition entry", kOther, -1, kAmmo, 0, 100, 0, 0, 3, false},
        {"the player uses the ammunition entry", 0, -1, kAmmo, 0, 100, 0, 0, 3, true},
        {"the player ignores the own entry", 0, -1, kAmmo, 0, 100, 0, 3, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WeaponType& w = Weapons[kGun];
        w.guidance = c.guidance;
        w.ammoType = c.ammoType;
        w.flags3 = c.flags3;
        ShipObject& ship = Ships[c.slot];
        ship.fuel = c.fuel;
        ship.cloakLevel = c.cloakLevel;
        // The two entries are filled separately to show which one counts: the player draws on the
        // ammunition weapon's entry, another ship on the gun's own.
        ship.weapons[kGun].ammo = c.ownAmmo;
        ship.weapons[kAmmo].ammo = c.ammoEntry;
        EXPECT_EQ(CanFireWeapon(c.slot, kGun), c.fires);
    }
    // Weapon numbers outside the table are answered with false.
    EXPECT_FALSE(CanFireWeapon(kOther, -1));
    EXPECT_FALSE(CanFireWeapon(kOther, kWeaponCount));
}

// Flag 0x40 makes a salvo of all the units, and without it one shot is fired. With flags4 bit 1
// the supply caps the salvo: 12 fuel at 5 a shot gives 2, and 9 at 3 a shot gives 3. Without that
// bit, 4 units fire even with no rounds.
TEST_F(WeaponRules, SalvoUnitsAreLimitedBySupply)
{
    const struct {
        const char* what;
        uint16_t flags, flags4;
        int16_t guidance, ammoType;
        int16_t units, ammo;
        float fuel;
        int16_t fire;
    } cases[] = {
        {"not a salvo", 0, 1, -1, kAmmo, 4, 3, 100, 1},
        {"a salvo of 4 unlimited", 0x40, 0, -1, kAmmo, 4, 0, 100, 4},
        {"a salvo of 4 with 3 rounds", 0x40, 1, -1, kAmmo, 4, 3, 100, 3},
        {"a salvo of 4 with 9 rounds", 0x40, 1, -1, kAmmo, 4, 9, 100, 4},
        {"a bay salvo with 2 fighters", 0x40, 1, 99, -1, 4, 2, 100, 2},
        {"fuel for 2 shots of 5", 0x40, 1, -1, -1050, 4, 0, 12, 2},
        {"fuel for 3 shots of 3", 0x40, 1, -1, -1030, 4, 0, 9, 3},
        {"no fuel", 0x40, 1, -1, -1050, 4, 0, 0, 0},
        {"plenty of fuel", 0x40, 1, -1, -1050, 4, 0, 100, 4},
        {"unlimited ammunition type", 0x40, 1, -1, -3, 4, 0, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WeaponType& w = Weapons[kGun];
        w.flags = c.flags;
        w.flags4 = c.flags4;
        w.guidance = c.guidance;
        w.ammoType = c.ammoType;
        ShipObject& ship = Ships[kOther];
        // The number of units mounted is the most a salvo can fire, so 9 rounds still give 4.
        ship.weapons[kGun].count = c.units;
        ship.fuel = c.fuel;
        // A bay counts its own fighters; a gun the rounds of its ammunition weapon.
        ship.weapons[kGun].ammo = c.guidance == 99 ? c.ammo : 0;
        // The entry that should not be read is set to 0, so using the wrong one would show as an
        // empty supply. This count takes the ammunition weapon's entry for another ship too,
        // unlike CanFireWeapon.
        ship.weapons[kAmmo].ammo = c.guidance == 99 ? 0 : c.ammo;
        EXPECT_EQ(GetWeaponAmmoLeft(kOther, kGun), c.fire);
    }
}

// Three shots a burst with 4 units make 12, but in a salvo the units already fire together, so the
// burst stays at 3.
TEST_F(WeaponRules, BurstShotsScaleWithUnitsUnlessASalvo)
{
    Weapons[kGun].burstCount = 3;
    EXPECT_EQ(ScaleWeaponValue(kGun, 4), 12);
    Weapons[kGun].flags = 0x40;
    EXPECT_EQ(ScaleWeaponValue(kGun, 4), 3);
    Weapons[kGun].flags = 0;
    Weapons[kGun].burstCount = 200;
    // 200 x 300 is 60000, which wraps to 60000 - 65536 = -5536.
    EXPECT_EQ(ScaleWeaponValue(kGun, 300), -5536) << "a 16-bit product";
}

// Guidance 0 and 3 reach as far as the beam is long, while -1, 4 and 7 use the range with its
// fraction dropped. Guidance 1 counts 85 percent of the range, 6 counts half, and 2 and 99 count
// nothing. The result is held between 0 and 32767.
TEST_F(WeaponRules, ReachByGuidanceOverTheWeaponsThatMayFire)
{
    const struct {
        int16_t guidance;
        float range;
        int16_t beamLength;
        int16_t reach;
    } cases[] = {
        {0, 1000.0f, 300, 300}, {3, 1000.0f, 250, 250}, {-1, 999.9f, 300, 999}, {4, 1000.0f, 0, 1000},
        {7, 1000.0f, 0, 1000},  {1, 1000.0f, 0, 850},   {6, 1000.0f, 0, 500},   {2, 1000.0f, 0, 0},
        {99, 1000.0f, 0, 0},    {-1, 1e9f, 0, 32767},   {-1, -50.0f, 0, 0},
    };
    for (const auto& c : cases) {
        Weapons[kGun].guidance = c.guidance;
        Weapons[kGun].range = c.range;
        Weapons[kGun].beamLength = c.beamLength;
        Ships[kOther].weapons[kGun].count = 1;
        // One round is given so that the bay, guidance 99, may fire; its reach of 0 then comes
        // from its kind and not from an empty supply.
        Ships[kOther].weapons[kGun].ammo = 1;
        EXPECT_EQ(GetMaxWeaponRange(kOther), c.reach) << "guidance " << c.guidance << " range " << c.range;
    }
    // Clears what the last case left behind. This replaces the ammoType from the fixture too, so
    // -1 is set again.
    Weapons[kGun] = {};
    Weapons[kGun].guidance = -1;
    Weapons[kGun].ammoType = -1;
    Weapons[kGun].range = 400.0f;
    Weapons[20] = Weapons[kGun];
    Weapons[20].range = 900.0f;
    Ships[kOther].weapons[20].count = 1;
    // The longest reach among the weapons that may fire is taken. Once weapon 20 is kept for the
    // player, the gun's 400 is left, and with the gun unmounted there is nothing.
    EXPECT_EQ(GetMaxWeaponRange(kOther), 900);
    Weapons[20].flags3 = 0x100;  // the player's only
    EXPECT_EQ(GetMaxWeaponRange(kOther), 400);
    Ships[kOther].weapons[kGun].count = 0;
    EXPECT_EQ(GetMaxWeaponRange(kOther), 0);
}

// The share is 1 - (distance / radius)^2, and the charge is cut to a whole number. At (30, -40)
// the distance is 50, so 50 x 0.75 = 37.5 becomes 37; at 25 it is 50 x 0.9375 = 46.875, which
// becomes 46.
TEST_F(WeaponRules, ChargeFallsWithDistanceWithinTheBlast)
{
    Weapons[kGun].chargePerHit = 50;
    Weapons[kGun].blastRadius = 100;
    // The ship stands away from the origin, so the distance must be taken from the ship and not
    // from the raw impact point.
    Ships[kOther].x = 1000.0f;
    Ships[kOther].y = -200.0f;
    const struct {
        const char* what;
        bool direct;
        float dx, dy;
        float charge;
    } cases[] = {
        {"a direct hit", true, 0, 0, 50},
        {"at the ship", false, 0, 0, 50},
        {"half the radius: three quarters", false, 30, -40, 37},
        {"just inside", false, 99, 0, 0},  // 50 x 0.0199 truncates to 0
        {"at the radius", false, 100, 0, 0},
        {"beyond", false, 0, 150, 0},
        {"a quarter of the radius", false, 25, 0, 46},
    };
    for (const auto& c : cases) {
        // Hits add up, so each case starts from an empty charge.
        Ships[kOther].charge = 0.0f;
        const FloatPoint impact{Ships[kOther].x + c.dx, Ships[kOther].y + c.dy};
        // A null impact means a direct hit, which gives the full charge whatever the distance.
        ApplyWeaponCharge(kOther, kGun, c.direct ? nullptr : &impact);
        EXPECT_EQ(Ships[kOther].charge, c.charge) << c.what;
    }
}

// On 16 bits 0x001F and 0x7C00 join to 0x7C1F, with both colours at full strength. On 8 bits the
// first tint stays and the second hit does not change it.
TEST_F(WeaponRules, ChargeTintsTheHullEvenlyOnSixteenBitsOnceOnEight)
{
    Weapons[kGun].chargePerHit = 10;
    Weapons[kGun].colors[3] = 0x001F;
    Weapons[20] = Weapons[kGun];
    Weapons[20].colors[3] = 0x7C00;
    Weapons[21] = Weapons[kGun];
    Weapons[21].chargePerHit = 0;
    Weapons[21].colors[3] = 0x03E0;
    ApplyWeaponCharge(kOther, kGun, nullptr);
    ApplyWeaponCharge(kOther, 20, nullptr);
    ApplyWeaponCharge(kOther, 21, nullptr);
    EXPECT_EQ(Ships[kOther].ionColor, 0x7C1Fu) << "a hit without charge leaves no tint";
    EXPECT_EQ(Ships[kOther].charge, 20.0f);

    LoadScreenSize.depth = 8;
    // A tint of 0 counts as none, so the next hit may set one.
    Ships[kOther].ionColor = 0;
    ApplyWeaponCharge(kOther, kGun, nullptr);
    ApplyWeaponCharge(kOther, 20, nullptr);
    EXPECT_EQ(Ships[kOther].ionColor, 0x001Fu);
}

// The ratio is charge over capacity. The other ship's class is read at each call, so a new
// capacity counts at once; the player's figures change only through UpdatePlayerAttributes.
TEST_F(WeaponRules, ChargeRatioAndDecayWithThePlayersOutfitsCached)
{
    ShipClasses[kOtherClass].chargeCapacity = 0;
    Ships[kOther].charge = 30.0f;
    EXPECT_EQ(GetChargeRatio(kOther), 0.0f) << "no capacity, no ratio";
    ShipClasses[kOtherClass].chargeCapacity = 60;
    EXPECT_EQ(GetChargeRatio(kOther), 0.5f);

    ShipClasses[kPlayerClass].chargeCapacity = 50;
    ShipClasses[kPlayerClass].chargeDecay = 0.5f;
    // Modifier 40 adds capacity and 39 adds decay in hundredths, each times the number owned. Two
    // outfits give 50 + 2 x 25 = 100 and 0.5 + 2 x 0.50 = 1.5. The second modifier sits in place
    // 3, so looking at the first place alone would miss it.
    Outfits[30].modifierType[0] = 40;
    Outfits[30].modifierValue[0] = 25;
    Outfits[30].modifierType[3] = 39;
    Outfits[30].modifierValue[3] = 50;
    PlayerOutfitCounts[30] = 2;
    UpdatePlayerAttributes();
    Ships[0].charge = 50.0f;
    EXPECT_EQ(GetChargeRatio(0), 0.5f);
    EXPECT_FLOAT_EQ(GetChargeDecayRate(0), 1.5f);
    PlayerOutfitCounts[30] = 0;
    EXPECT_EQ(GetChargeRatio(0), 0.5f) << "cached";
    UpdatePlayerAttributes();
    EXPECT_EQ(GetChargeRatio(0), 1.0f);
    EXPECT_FLOAT_EQ(GetChargeDecayRate(0), 0.5f);

    ShipClasses[kPlayerClass].chargeCapacity = 10;
    // 10 - 10 leaves a capacity of 0 while the ship still carries a charge of 50, so the division
    // must be avoided.
    Outfits[30].modifierValue[0] = -10;
    PlayerOutfitCounts[30] = 1;
    UpdatePlayerAttributes();
    EXPECT_EQ(GetChargeRatio(0), 0.0f) << "outfits that take all the capacity away";
}

// A plain launcher fits when its ammoType is the number of the ammunition weapon. A bay, guidance
// 99, is compared in another way: its ammoType must equal the ammunition weapon's own ammoType,
// here 40 for both.
TEST_F(WeaponRules, LaunchersAndTheFirstBayDecide)
{
    Weapons[3].ammoType = kAmmo;
    Weapons[4].guidance = 99;
    Weapons[4].ammoType = 40;
    Weapons[kAmmo].ammoType = 40;
    Weapons[12].ammoType = 41;
    Ships[0].weapons[3].count = 1;
    EXPECT_TRUE(HasLauncherFor(kAmmo));
    EXPECT_FALSE(HasLauncherFor(12));
    Ships[0].weapons[3].count = 0;
    Ships[0].weapons[4].count = 1;
    EXPECT_TRUE(HasLauncherFor(kAmmo)) << "the bay launches the same ammunition";
    EXPECT_FALSE(HasLauncherFor(12));
    Weapons[12].ammoType = 40;
    Ships[0].weapons[20].count = 1;
    Weapons[20].ammoType = 12;
    EXPECT_TRUE(HasLauncherFor(12));
    // Weapon 20 would still launch 12, but the bay at 4 comes earlier in the table and no longer
    // matches, 40 against 41, so the search ends there.
    Weapons[12].ammoType = 41;
    EXPECT_FALSE(HasLauncherFor(12)) << "the bay before the launcher decides";
}

// Gives the other ship's class four points of kind 1 with different offsets, so that a position
// tells which point was used.
class MountPoints : public WeaponRules {
protected:
    void SetUp() override
    {
        WeaponRules::SetUp();
        ShipClass& c = ShipClasses[kOtherClass];
        c.rotationFrames = 36;
        const int16_t forward[4] = {40, 20, -10, -20};
        for (int p = 0; p < 4; ++p) {
            c.mountPoints[1][p][0] = static_cast<int16_t>(10 * (p + 1));  // lateral
            c.mountPoints[1][p][1] = forward[p];
        }
        // Heights lie in one flat list, four to a kind, so this is point 2 of kind 1. The height
        // lifts that point by 7 on the screen.
        c.mountHeights[1 * 4 + 2] = 7;
        Weapons[kGun].mountKind = 1;
        Ships[kOther].x = 100.0f;
        Ships[kOther].y = 200.0f;
    }
    // ComputeMountPoint adds the offset to the point it is given, so this starts at the ship's
    // centre. The tests of choice below use it for the wanted position and thus check which point
    // was picked, not the geometry.
    static FloatPoint At(int16_t heading, int16_t point)
    {
        FloatPoint p{100.0f, 200.0f};
        ComputeMountPoint(kOther, &p, heading, 1, point);
        return p;
    }
};

// The offset is turned by the heading first and scaled afterwards. Whether it then lies above or
// below the centre picks the front pair of scales or the rear pair, so a forward point uses the
// rear pair once the ship faces down.
TEST_F(MountPoints, PlacedForwardThenAcrossScaledFrontOrRear)
{
    const struct {
        int16_t heading, point;
        float x, y;
    } cases[] = {
        // Offsets before scaling: forward moves up the screen at heading 0,
        // across moves to the right of the heading.
        {0, 0, 110.0f, 200.0f - 40 * 0.71f},     // (10, -40) above the centre: front scales
        {0, 1, 120.0f, 200.0f - 20 * 0.71f},     // (20, -20)
        {0, 2, 115.0f, 200.0f + 10 * 0.9f - 7},  // (30, 10): rear scales, then the height
        {0, 3, 120.0f, 200.0f + 20 * 0.9f},      // (40, 20) below: rear scales
        {90, 0, 120.0f, 200.0f + 10 * 0.9f},     // (40, 10) turned right
        {180, 0, 95.0f, 200.0f + 40 * 0.9f},     // (-10, 40) turned about
    };
    // The first pair is for the front and the second for the rear, each across and then down the
    // screen. Point 2 at heading 0 is (30, 10), so it lands at 100 + 30 x 0.5 = 115 and 200 + 10 x
    // 0.9 - 7 = 202.
    ShipClasses[kOtherClass].spinScales[0] = 1.0f;
    ShipClasses[kOtherClass].spinScales[1] = 0.71f;
    ShipClasses[kOtherClass].spinScales[2] = 0.5f;
    ShipClasses[kOtherClass].spinScales[3] = 0.9f;
    for (const auto& c : cases) {
        const FloatPoint p = At(c.heading, c.point);
        EXPECT_NEAR(p.x, c.x, 0.01f) << "heading " << c.heading << " point " << c.point;
        EXPECT_NEAR(p.y, c.y, 0.01f) << "heading " << c.heading << " point " << c.point;
    }
    FloatPoint p{1.0f, 2.0f};
    // A kind or a point outside the table leaves the position as it was.
    ComputeMountPoint(kOther, &p, 0, 4, 0);
    ComputeMountPoint(kOther, &p, 0, 1, -1);
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.y, 2.0f);
}

// The cursor names the point to use now and is moved on afterwards, going from 3 back to 0.
TEST_F(MountPoints, CursorCyclesAndAStrayCursorIsDrawnAgain)
{
    Ships[kOther].mountCursor[1] = 0;
    for (int16_t expected : {0, 1, 2, 3, 0}) {
        FloatPoint p{100.0f, 200.0f};
        EXPECT_EQ(NextWeaponMountPoint(kOther, &p, kGun, nullptr), expected);
        const FloatPoint want = At(0, expected);
        EXPECT_EQ(p.x, want.x);
        EXPECT_EQ(p.y, want.y);
    }
    EXPECT_EQ(Ships[kOther].mountCursor[0], 0) << "each kind has its own cursor";

    // Draws once to learn what the seed gives, then sets the seed again so that the call repeats
    // that draw. For 12345 it is 4 x 60975 >> 16 = 3, which puts the cursor at 0 afterwards.
    RandomSeed = 12345;
    const int16_t drawn = RandomInt(4);
    RandomSeed = 12345;
    Ships[kOther].mountCursor[1] = 9;
    FloatPoint p{100.0f, 200.0f};
    EXPECT_EQ(NextWeaponMountPoint(kOther, &p, kGun, nullptr), drawn);
    EXPECT_EQ(Ships[kOther].mountCursor[1], (drawn + 1) % 4);

    // Kinds outside 0 to 3 have no mount points, and -1 tells the caller so.
    Weapons[kGun].mountKind = 4;
    EXPECT_EQ(NextWeaponMountPoint(kOther, &p, kGun, nullptr), -1);
    Weapons[kGun].mountKind = -1;
    EXPECT_EQ(NextWeaponMountPoint(kOther, &p, kGun, nullptr), -1);
}

// The frame is brought into the range of the frame count and then multiplied by 360 before the
// division: 3 x 360 / 7 gives 154, where dividing first would give 153. Frame -9 of 36 counts as
// 27, so 270. A frame count of 0 or below is taken as 36.
TEST_F(MountPoints, HeadingOfTheShownFrameWhateverTheFrameCount)
{
    Sprite sprite{};
    Ships[kOther].baseSprite = &sprite;
    const struct {
        int16_t frames;
        int32_t frame;
        int16_t heading;
    } cases[] = {
        {36, 9, 90}, {36, 45, 90}, {36, 0, 0}, {36, -9, 270}, {7, 3, 154}, {0, 9, 90}, {-4, 9, 90}, {1, 5, 0},
    };
    for (const auto& c : cases) {
        ShipClasses[kOtherClass].rotationFrames = c.frames;
        sprite.frameIndex = c.frame;
        // Each call moves the cursor on, so it is set back to keep every case at point 0.
        Ships[kOther].mountCursor[1] = 0;
        FloatPoint p{100.0f, 200.0f};
        NextWeaponMountPoint(kOther, &p, kGun, nullptr);
        const FloatPoint want = At(c.heading, 0);
        EXPECT_EQ(p.x, want.x) << c.frames << " frames, frame " << c.frame;
        EXPECT_EQ(p.y, want.y) << c.frames << " frames, frame " << c.frame;
    }
    // The sprite is local to this test, so the ship must let go of it before it ends.
    Ships[kOther].baseSprite = nullptr;
}

TEST_F(MountPoints, NearestToTheTargetWhenTheWeaponAsks)
{
    // The target stands exactly on point 2, which makes that point the nearest, at distance 0.
    const FloatPoint target = At(0, 2);
    Ships[kOther].mountCursor[1] = 0;
    FloatPoint p{100.0f, 200.0f};
    EXPECT_EQ(NextWeaponMountPoint(kOther, &p, kGun, &target), 0) << "without the flag the cursor rules";
    Weapons[kGun].flags4 = 0x10;
    // The call before moved p to a mount point, so it must start from the ship's centre again.
    p = {100.0f, 200.0f};
    EXPECT_EQ(NextWeaponMountPoint(kOther, &p, kGun, &target), 2);
    EXPECT_EQ(p.x, target.x);
    // Choosing by distance moves the cursor too, to the point after the one chosen, and the next
    // call without a target goes on from there.
    EXPECT_EQ(Ships[kOther].mountCursor[1], 3);
    p = {100.0f, 200.0f};
    EXPECT_EQ(NextWeaponMountPoint(kOther, &p, kGun, nullptr), 3) << "no target: the cursor";
    // With no target, or with a kind outside the table, the search answers point 0 and not -1.
    EXPECT_EQ(NearestWeaponMountPoint(kOther, {100.0f, 200.0f}, 0, 1, nullptr), 0);
    EXPECT_EQ(NearestWeaponMountPoint(kOther, {100.0f, 200.0f}, 0, 5, &target), 0);
    // Two points at one place: the first wins.
    ShipClasses[kOtherClass].mountPoints[1][3][0] = 30;
    ShipClasses[kOtherClass].mountPoints[1][3][1] = -10;
    // The height has to match as well, or the two points would still lie 7 apart on the screen.
    ShipClasses[kOtherClass].mountHeights[1 * 4 + 3] = 7;
    EXPECT_EQ(NearestWeaponMountPoint(kOther, {100.0f, 200.0f}, 0, 1, &target), 2);
}

}  // namespace
