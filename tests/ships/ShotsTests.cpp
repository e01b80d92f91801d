// Shots in the sample universe's flight: firing, sub-munitions, guidance,
// a shot's life through its end, blasts and bad weapon data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "game/data/SpriteTables.h"
#include "game/player/ShipState.h"
#include "game/ships/EffectPlacement.h"
#include "game/ships/Shots.h"
#include "sprites/Sprite.h"
#include "tests/ships/FlightFixture.h"

#include "platform/Forbidden.h"

namespace {

// Drives FireWeapon, HandleShot, GuideShot, FireSubmunitions and CaughtInBlast on two weapon
// records that the tests reshape, and reads the results from the shot table. A shot's life carries
// its state: above 0 it flies, -1 means its end is still to be run, and -2 means the slot can be
// used again; -32000 marks a shot dropped without an end. Many tests therefore write -2 into a
// slot to clear it between rows. The weapon records, the system's interference and the hold flag
// are global, so the fixture saves or resets them around a test.
constexpr int16_t kWeapon = 200;  // a free weapon index the tests shape
constexpr int16_t kSub = 201;
constexpr int16_t kOther = 7;  // a ship slot

// Keeps copies of both weapon records and the interference, then starts a test from plain weapons.
// Changes to a ship class are not covered here; tests that make them put the class flags back
// themselves.
class ShotsTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        ASSERT_TRUE(WeaponExists(0));
        // The copies have to be taken before PlainWeapon overwrites the records.
        savedWeapon_ = Weapons[kWeapon];
        savedSub_ = Weapons[kSub];
        savedInterference_ = SystemAt(GetCurrentSystem()).interference;
        Weapons[kWeapon] = PlainWeapon();
        Weapons[kSub] = PlainWeapon();
    }
    void TearDown() override
    {
        Weapons[kWeapon] = savedWeapon_;
        Weapons[kSub] = savedSub_;
        // The value goes back to whichever system is current now, so a test must not leave the
        // system that SetUp read it from.
        SystemAt(GetCurrentSystem()).interference = savedInterference_;
        HoldFlags[kShotsHoldFlag] = false;
        FlightTest::TearDown();
    }

    static int LiveShots()
    {
        // Shots at -1 are not counted, although they still hold their slot until their end has
        // run.
        return static_cast<int>(
            std::count_if(Shots, Shots + kShotCount, [](const ShotObject& s) { return s.life > 0.0f; }));
    }

    // The indexes come in slot order. The fan test reads them as firing order, which holds as long
    // as new shots take rising slots.
    static std::vector<int16_t> ShotsOf(int16_t weapon)
    {
        std::vector<int16_t> found;
        for (int16_t i = 0; i < kShotCount; ++i) {
            if (Shots[i].life > 0.0f && Shots[i].weapon == weapon) found.push_back(i);
        }
        return found;
    }

    WeaponType savedWeapon_{};
    WeaponType savedSub_{};
    int16_t savedInterference_ = 0;
};

TEST_F(ShotsTest, APoolOfSpentShotsAwaitingTheirEndFiresNothing)
{
    // A shot at -1 still has its end to run, so its slot may not be taken, and a pool full of such
    // shots makes FireWeapon return -1. One slot at -2 is enough to fire again, and the new shot
    // lands in exactly that slot.
    for (int16_t i = 0; i < kShotCount; ++i) Shots[i].life = -1.0f;
    EXPECT_EQ(FireWeapon(0, -1, kWeapon, false), -1);
    Shots[17].life = -2.0f;
    EXPECT_EQ(FireWeapon(0, -1, kWeapon, false), 17);
}

TEST_F(ShotsTest, UnusableWeaponsFireNothing)
{
    const struct {
        int16_t weapon;
        // The graphic is written to the test weapon, so it matters in the last two rows; the first
        // two fail on the weapon index.
        int16_t graphic;
    } cases[] = {{-1, 0}, {kWeaponCount, 0}, {kWeapon, -1}, {kWeapon, kShotGraphicCount}};
    for (const auto& c : cases) {
        Weapons[kWeapon].graphic = c.graphic;
        EXPECT_EQ(FireWeapon(0, -1, c.weapon, false), -1) << c.weapon << " " << c.graphic;
    }
    // The loop leaves a graphic out of range. Without this reset the next call would fail for that
    // reason and say nothing about the guidance.
    Weapons[kWeapon] = PlainWeapon();
    Weapons[kWeapon].guidance = -9999;  // not in the data
    EXPECT_EQ(FireWeapon(0, -1, kWeapon, false), -1);
    // A refused weapon must also leave no live shot behind, not merely return -1.
    EXPECT_EQ(LiveShots(), 0);
}

TEST_F(ShotsTest, AShotLeavesTheOwnerWithItsVelocityPlusTheLaunchSpeed)
{
    ShipObject& owner = PlaceBeside(kOther, 300.0f, 0.0f);
    owner.vx = 1.0f;
    // The fraction is cut off before the launch: the heading is 90, not 91. Speed 5 along 90 plus
    // the owner's 1 gives dx 6. At 90.7 dy would be about 0.06, far outside the tolerance.
    owner.heading = 90.7f;
    const int16_t s = FireWeapon(kOther, -1, kWeapon, false);
    ASSERT_GE(s, 0);
    EXPECT_FLOAT_EQ(Shots[s].heading, 90.0f);
    EXPECT_NEAR(Shots[s].dx, 6.0f, 1e-4);
    EXPECT_NEAR(Shots[s].dy, 0.0f, 1e-4);
    EXPECT_EQ(Shots[s].owner, kOther);
    EXPECT_EQ(Shots[s].systemIndex, owner.systemIndex);
    EXPECT_FLOAT_EQ(Shots[s].life, 40.0f);
    EXPECT_EQ(Shots[s].interceptRoll, -1);
    EXPECT_EQ(Shots[s].sprite->layer, FlightLayers[kShotLayer]);
}

TEST_F(ShotsTest, ThePlayersDroppedShotKeepsEightyPercentAndGainsNoSpeed)
{
    // With guidance 5 the launch speed is left out and the firer's velocity is scaled: 2.0 * 0.8 =
    // 1.6 and -1.0 * 0.8 = -0.8.
    Weapons[kWeapon].guidance = 5;
    Ships[0].vx = 2.0f;
    Ships[0].vy = -1.0f;
    const int16_t s = FireWeapon(0, -1, kWeapon, false);
    ASSERT_GE(s, 0);
    EXPECT_FLOAT_EQ(Shots[s].dx, 1.6f);
    EXPECT_FLOAT_EQ(Shots[s].dy, -0.8f);
}

TEST_F(ShotsTest, AWeaponThatDestroysItsFirerEmptiesShieldAndArmour)
{
    Weapons[kWeapon].ammoType = -999;
    ShipObject& owner = PlaceBeside(kOther, 300.0f, 0.0f);
    ASSERT_GE(FireWeapon(kOther, -1, kWeapon, false), 0);
    EXPECT_EQ(owner.shield, 0.0f);
    EXPECT_EQ(owner.armour, 0.0f);
    // A detached shot of it destroys no one.
    PlaceBeside(kOther, 300.0f, 0.0f);
    ASSERT_GE(FireWeapon(kOther, -1, kWeapon, true), 0);
    EXPECT_EQ(owner.armour, 100.0f);
}

TEST_F(ShotsTest, ShotsTakeTheLayerOfTheirGuidance)
{
    // Ship 7 fires, but the flags are set on the player's class. The rows hold because PlaceBeside
    // gives ship 7 that same class.
    const int16_t cls = Ships[0].shipClass;
    const uint16_t savedFlags3 = ShipClasses[cls].flags3;
    const struct {
        int16_t guidance;
        uint16_t classFlags3;
        int layer;
    } cases[] = {
        {1, 0, kGuidedShotLayer},     {9, 0, kPointDefenceShotLayer}, {4, 0, kShotLayer},
        {4, 0x0040, kUpperShotLayer}, {7, 0x0040, kShotLayer},        {-1, 0x0040, kShotLayer},
    };
    PlaceBeside(kOther, 300.0f, 0.0f);
    for (const auto& c : cases) {
        Weapons[kWeapon].guidance = c.guidance;
        ShipClasses[cls].flags3 = c.classFlags3;
        const int16_t s = FireWeapon(kOther, -1, kWeapon, false);
        ASSERT_GE(s, 0);
        EXPECT_EQ(Shots[s].sprite->layer, FlightLayers[c.layer]) << c.guidance << " " << c.classFlags3;
        // Guidance 9 is the one kind here whose sprite gets a collision procedure.
        EXPECT_EQ(Shots[s].sprite->collisionProc != nullptr, c.guidance == 9) << c.guidance;
        Shots[s].life = -2.0f;
    }
    ShipClasses[cls].flags3 = savedFlags3;
}

TEST_F(ShotsTest, InterferenceDecidesWhetherAHomingShotWanders)
{
    Weapons[kWeapon].guidance = 1;
    Weapons[kWeapon].flags2 = 0x0008;
    const struct {
        int16_t interference;
        // The two rows are the ends of the scale: no interference must give code 0 and full
        // interference 999. Twenty shots a row make a stray result of a chance roll likely to
        // show.
        int16_t wanderCode;
    } cases[] = {{0, 0}, {100, 999}};
    for (const auto& c : cases) {
        SystemAt(GetCurrentSystem()).interference = c.interference;
        for (int n = 0; n < 20; ++n) {
            const int16_t s = FireWeapon(0, -1, kWeapon, false);
            ASSERT_GE(s, 0);
            EXPECT_EQ(Shots[s].specialCode, c.wanderCode) << c.interference;
            Shots[s].life = -2.0f;
        }
    }
}

TEST_F(ShotsTest, SubMunitionsFanOrStopAtTheirGenerationLimit)
{
    Weapons[kWeapon].subType = kSub;
    Weapons[kSub].sound = -1;
    const struct {
        int16_t count;
        int16_t angle;
        int16_t limit;
        int16_t generation;
        // A negative angle gives an even fan centred on the parent, with its size as the step.
        // Five shots at 10 start at -2 * 10 = -20, four at -1.5 * 10 = -15. A limit of 0 means
        // none, so generation 5 still fires; a limit of 2 lets generations 0 and 1 fire and stops
        // 2.
        std::vector<float> headings;  // offsets from the parent's, in firing order
    } cases[] = {
        {5, -10, 0, 0, {-20, -10, 0, 10, 20}},
        {4, -10, 0, 0, {-15, -5, 5, 15}},
        {3, 0, 0, 5, {0, 0, 0}},
        {2, 0, 2, 0, {0, 0}},
        {2, 0, 2, 1, {0, 0}},
        {2, 0, 2, 2, {}},
    };
    for (const auto& c : cases) {
        Weapons[kWeapon].subCount = c.count;
        Weapons[kWeapon].subAngle = c.angle;
        Weapons[kWeapon].subLimit = c.limit;
        const int16_t parent = FireWeapon(0, -1, kWeapon, false);
        ASSERT_GE(parent, 0);
        Shots[parent].heading = 100.0f;
        Shots[parent].generation = c.generation;
        // Moved away from the firer, so that the children's x shows they start at the parent and
        // not at the ship.
        Shots[parent].x = 123.0f;
        FireSubmunitions(parent, -1);
        const std::vector<int16_t> children = ShotsOf(kSub);
        ASSERT_EQ(children.size(), c.headings.size()) << c.count << " " << c.limit << " " << c.generation;
        for (size_t i = 0; i < children.size(); ++i) {
            const ShotObject& child = Shots[children[i]];
            EXPECT_FLOAT_EQ(child.heading, 100.0f + c.headings[i]) << i;
            EXPECT_EQ(child.generation, c.generation + 1);
            EXPECT_FLOAT_EQ(child.x, 123.0f);
            EXPECT_EQ(child.interceptRoll, -1);
        }
        // Clears parent and children together, as ShotsOf would otherwise count this row's
        // children in the next.
        for (int16_t i = 0; i < kShotCount; ++i) Shots[i].life = -2.0f;
    }
}

TEST_F(ShotsTest, ABadSubMunitionWeaponFiresNoChildren)
{
    Weapons[kWeapon].subCount = 3;
    // A negative index, the first one past the table, and 202, the first after the two records
    // SetUp fills.
    for (const int16_t bad : {int16_t{-5}, int16_t{kWeaponCount}, int16_t{202}}) {
        Weapons[kWeapon].subType = bad;
        const int16_t parent = FireWeapon(0, -1, kWeapon, false);
        ASSERT_GE(parent, 0);
        FireSubmunitions(parent, -1);
        // The one live shot is the parent, which a bad sub-munition leaves flying.
        EXPECT_EQ(LiveShots(), 1) << bad;
        Shots[parent].life = -2.0f;
    }
}

// A shot of the plain weapon fired by the player, life 3.
class ShotLifeTest : public ShotsTest {
protected:
    // Returns a value, so it has to use EXPECT: gtest's ASSERT macros work only in functions
    // returning void.
    int16_t Fire()
    {
        Weapons[kWeapon].lifetime = 3;
        const int16_t s = FireWeapon(0, -1, kWeapon, false);
        EXPECT_GE(s, 0);
        return s;
    }
};

TEST_F(ShotLifeTest, LifeRunsDownThenTheEndRunsOnTheNextUpdate)
{
    Weapons[kWeapon].subType = kSub;
    Weapons[kWeapon].subCount = 2;
    const int16_t s = Fire();
    // From 3 the life goes to 2 and 1; the third update uses it up and writes -1 instead of 0. The
    // fourth runs the end, which fires the sub-munitions, hides the sprite and leaves -2.
    const float expected[] = {2.0f, 1.0f, -1.0f, -2.0f};
    for (float life : expected) {
        HandleShot(s);
        EXPECT_FLOAT_EQ(Shots[s].life, life);
        // Holds in all four updates: children may appear only together with -2, not already when
        // the life runs out.
        EXPECT_TRUE(ShotsOf(kSub).empty() || life == -2.0f);
    }
    EXPECT_EQ(ShotsOf(kSub).size(), 2u);
    EXPECT_EQ(Shots[s].sprite->visible, 0);
}

TEST_F(ShotLifeTest, EndsWithoutEffects)
{
    Weapons[kWeapon].subType = kSub;
    Weapons[kWeapon].subCount = 2;
    const struct {
        const char* name;
        // A plain function pointer is enough, since the lambdas capture nothing and reach the
        // weapon and the flag as globals.
        void (*set)(ShotObject&);
    } cases[] = {
        {"subs held back", [](ShotObject&) { Weapons[kWeapon].flags3 = 0x0020; }},
        {"dropped", [](ShotObject& s) { s.life = -32000.0f; }},
        {"elsewhere", [](ShotObject& s) { s.systemIndex = static_cast<int16_t>(s.systemIndex + 1); }},
        {"held", [](ShotObject&) { HoldFlags[kShotsHoldFlag] = true; }},
    };
    for (const auto& c : cases) {
        // Undoes what the rows before set in the weapon and the hold flag; otherwise a later row
        // could pass because of an earlier one.
        Weapons[kWeapon].flags3 = 0;
        HoldFlags[kShotsHoldFlag] = false;
        const int16_t s = Fire();
        HandleShot(s);  // shown
        c.set(Shots[s]);
        // Runs until the end is over. An undisturbed shot needs three more updates from life 2: 1,
        // -1, -2. A dropped one is already below -1 and skips the loop.
        for (int n = 0; n < 4 && Shots[s].life >= -1.0f; ++n) HandleShot(s);
        // One update more, to show that a finished shot does not fire its sub-munitions late.
        HandleShot(s);
        EXPECT_TRUE(ShotsOf(kSub).empty()) << c.name;
        EXPECT_LT(Shots[s].life, -1.0f) << c.name;
    }
}

TEST_F(ShotLifeTest, TheShotsHoldFlagDropsAFlyingShot)
{
    const int16_t s = Fire();
    HoldFlags[kShotsHoldFlag] = true;
    HandleShot(s);
    // The life jumps past -1, so no end with its effects follows, and the sprite is hidden in the
    // same update.
    EXPECT_FLOAT_EQ(Shots[s].life, -32000.0f);
    EXPECT_EQ(Shots[s].sprite->visible, 0);
}

TEST_F(ShotLifeTest, BadNumbersInALiveShotAreCleared)
{
    const int16_t s = Fire();
    // Neither number is a ship slot. Both become -1, so later code does not index the ship table
    // with them.
    Shots[s].owner = 300;
    Shots[s].target = 99;
    HandleShot(s);
    EXPECT_EQ(Shots[s].owner, -1);
    EXPECT_EQ(Shots[s].target, -1);

    // The target's number is valid but its ship is gone. Besides clearing the target, the update
    // writes code 998, and a shot with that code passes through ships.
    Ships[kOther].active = 0;
    Shots[s].target = kOther;
    HandleShot(s);
    EXPECT_EQ(Shots[s].specialCode, 998);
    EXPECT_EQ(Shots[s].target, -1);

    Shots[s].weapon = 999;
    HandleShot(s);
    EXPECT_FLOAT_EQ(Shots[s].life, -1.0f);
    HandleShot(s);  // its end: nothing to explode
    EXPECT_FLOAT_EQ(Shots[s].life, -2.0f);
}

TEST_F(ShotLifeTest, FadesInAndOutByTheWeaponsRate)
{
    const struct {
        int16_t rate;
        int16_t lifetime;
        // The level is set before the step is added. At rate -8 the first frame shows 32 and then
        // falls by 8 until it is held at 0. At rate 8 the life is 33, 32, 31 in the first three
        // frames; the third still shows 0 and the fourth shows 8.
        std::vector<int16_t> blend;  // per frame
    } cases[] = {
        {-8, 40, {32, 24, 16, 8, 0, 0}},
        {8, 34, {0, 0, 0, 8, 16, 24}},  // life under 32 from the third frame
        {0, 40, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        Weapons[kWeapon].glowStep = c.rate;
        Weapons[kWeapon].lifetime = c.lifetime;
        const int16_t s = FireWeapon(0, -1, kWeapon, false);
        ASSERT_GE(s, 0);
        for (size_t f = 0; f < c.blend.size(); ++f) {
            HandleShot(s);
            EXPECT_EQ(Shots[s].sprite->blendLevel, c.blend[f]) << c.rate << " frame " << f;
        }
        Shots[s].life = -2.0f;
    }
}

TEST_F(ShotLifeTest, APeriodicShotCountsItsPeriodsAndCanHoldItsLauncher)
{
    Weapons[kWeapon].period = 2;
    Weapons[kWeapon].flags4 = 0x0004;
    Weapons[kWeapon].reloadTime = 25.0f;
    const int16_t s = FireWeapon(0, -1, kWeapon, false);
    ASSERT_GE(s, 0);
    // With a period of 2 the count rises on the third and the sixth update, so one period spans
    // three updates.
    const int16_t counts[] = {0, 0, 1, 1, 1, 2};
    for (int16_t count : counts) {
        // Written anew before the update, so that 25 afterwards proves this update set the reload
        // and it is not left over from the last one.
        Ships[0].weapons[kWeapon].reload = 3.0f;
        HandleShot(s);
        EXPECT_EQ(Shots[s].periodCount, count);
        EXPECT_FLOAT_EQ(Ships[0].weapons[kWeapon].reload, 25.0f);
    }
}

TEST_F(ShotsTest, DriftingAndDroppedShotsSteerByTheirMotion)
{
    const struct {
        int16_t guidance;
        float heading;
        float dx, dy;
        float wantHeading, wantDx, wantDy;
    } cases[] = {
        {6, 90.0f, 0.0f, 0.0f, 90.0f, 0.25f, 0.0f},  // 5 % toward speed 5 along 90
        {6, 0.0f, 1.0f, 0.0f, 0.0f, 0.95f, -0.25f}, {5, 80.0f, 1.0f, 0.0f, 81.0f, 1.0f, 0.0f},
        {5, 100.0f, 1.0f, 0.0f, 99.0f, 1.0f, 0.0f}, {5, 90.0f, 1.0f, 0.0f, 90.0f, 1.0f, 0.0f},
        {9, 10.0f, 1.0f, 0.0f, 10.0f, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        Weapons[kWeapon].guidance = c.guidance;
        const int16_t s = FireWeapon(-1, -1, kWeapon, true);
        ASSERT_GE(s, 0);
        Shots[s].heading = c.heading;
        Shots[s].dx = c.dx;
        Shots[s].dy = c.dy;
        GuideShot(s);
        EXPECT_FLOAT_EQ(Shots[s].heading, c.wantHeading) << c.guidance << " " << c.heading;
        EXPECT_NEAR(Shots[s].dx, c.wantDx, 1e-5) << c.guidance << " " << c.heading;
        EXPECT_NEAR(Shots[s].dy, c.wantDy, 1e-5) << c.guidance << " " << c.heading;
        Shots[s].life = -2.0f;
    }
}

TEST_F(ShotsTest, AHomingShotDropsATargetItHasPassed)
{
    Weapons[kWeapon].guidance = 1;
    Weapons[kWeapon].flags2 = 0x4000;
    Weapons[kWeapon].turnRate = 2.0f;
    const struct {
        float dx, dy;  // target from the shot
        float heading;
        bool kept;
    } cases[] = {
        {0.0f, -100.0f, 0.0f, true},      // ahead
        {100.0f, 0.0f, 0.0f, false},      // abeam
        {300.0f, 0.0f, 0.0f, true},       // abeam but too far to judge
        {-20.0f, -100.0f, 10.0f, false},  // ahead across north: the measure does not fold
    };
    for (const auto& c : cases) {
        PlaceBeside(kOther, 0.0f, -600.0f);
        PlaceBeside(8, c.dx, c.dy);
        const int16_t s = FireWeapon(kOther, 8, kWeapon, true);
        ASSERT_GE(s, 0);
        // PlaceBeside measures from the player, so the shot is moved there to make the row's
        // offsets hold from the shot.
        Shots[s].x = Ships[0].x;
        Shots[s].y = Ships[0].y;
        Shots[s].heading = c.heading;
        Shots[s].life = 10.0f;
        GuideShot(s);
        EXPECT_EQ(Shots[s].target == 8, c.kept) << c.dx << " " << c.dy;
        Shots[s].life = -2.0f;
    }
}

TEST_F(ShotsTest, ABlastCoversASquareAndSparesItsFirerByTheRules)
{
    Weapons[kWeapon].blastRadius = 50;
    const int16_t cls = Ships[0].shipClass;
    const uint16_t savedFlags = ShipClasses[cls].flags;
    const struct {
        const char* name;
        int16_t owner;
        float dx, dy;
        uint16_t weaponFlags;
        uint16_t classFlags;
        bool caught;
    } cases[] = {
        {"corner", -1, 50.0f, 50.0f, 0, 0, true},      {"past the side", -1, 50.5f, 0.0f, 0, 0, false},
        {"below", -1, 0.0f, -51.0f, 0, 0, false},      {"blast-proof class", -1, 0.0f, 0.0f, 0, 0x0400, false},
        {"AI firer", kOther, 0.0f, 0.0f, 0, 0, false},
    };
    for (const auto& c : cases) {
        Weapons[kWeapon].flags = c.weaponFlags;
        ShipClasses[cls].flags = c.classFlags;
        PlaceBeside(kOther, 400.0f, 0.0f);
        const int16_t s = FireWeapon(c.owner, -1, kWeapon, false);
        ASSERT_GE(s, 0);
        // The offset is taken off the ship's position, so dx and dy run from the shot to the ship.
        Shots[s].x = Ships[kOther].x - c.dx;
        Shots[s].y = Ships[kOther].y - c.dy;
        EXPECT_EQ(CaughtInBlast(s, kOther), c.caught) << c.name;
        Shots[s].life = -2.0f;
    }
    // The player's own blast hurts the player unless the weapon spares it.
    for (const uint16_t flags : {uint16_t{0}, uint16_t{0x0100}}) {
        Weapons[kWeapon].flags = flags;
        ShipClasses[cls].flags = 0;
        const int16_t s = FireWeapon(0, -1, kWeapon, false);
        ASSERT_GE(s, 0);
        Shots[s].x = Ships[0].x;
        Shots[s].y = Ships[0].y;
        EXPECT_EQ(CaughtInBlast(s, 0), flags == 0) << flags;
        Shots[s].life = -2.0f;
    }
    ShipClasses[cls].flags = savedFlags;
}

TEST_F(ShotsTest, AHomingShotWhoseTargetIsCloakedToItsOwnerFliesStraight)
{
    Weapons[kWeapon].guidance = 1;
    Weapons[kWeapon].turnRate = 5.0f;
    PlaceBeside(kOther, 0.0f, -400.0f);
    ShipObject& target = PlaceBeside(8, 400.0f, 0.0f);  // to the right of the firer
    const struct {
        float cloak;
        bool turns;
    } cases[] = {{0.0f, true}, {32.0f, false}};
    for (const auto& c : cases) {
        target.cloakLevel = c.cloak;
        const int16_t s = FireWeapon(kOther, 8, kWeapon, true);
        ASSERT_GE(s, 0);
        // The cloak is judged for the shot's owner, so the shot has to name ship 7.
        Shots[s].owner = kOther;
        Shots[s].x = Ships[kOther].x;
        Shots[s].y = Ships[kOther].y;
        Shots[s].heading = 0.0f;
        Shots[s].life = 10.0f;  // old enough to steer
        GuideShot(s);
        EXPECT_EQ(Shots[s].heading > 0.0f, c.turns) << c.cloak;
        // The cloak stops the steering but does not lose the target, unlike a target the shot has
        // passed.
        EXPECT_EQ(Shots[s].target, 8);
        Shots[s].life = -2.0f;
    }
}

TEST_F(ShotsTest, TheOffHeadingMeasureIsTheUnfoldedDifference)
{
    const struct {
        int16_t bearing;
        float heading;
        // The difference is taken without its sign, and its fraction is cut off after the
        // subtraction: 350 - 10.5 = 339.5 gives 339, and 40 against 40.9 gives 0. Bearing 10
        // against heading 350 stays 340 and is not folded to 20.
        int16_t off;
    } cases[] = {{10, 350.0f, 340}, {350, 10.5f, 339}, {90, 45.0f, 45}, {40, 40.9f, 0}};
    for (const auto& c : cases) EXPECT_EQ(OffHeading(c.bearing, c.heading), c.off) << c.bearing << " " << c.heading;
}

}  // namespace
