// Who a shot may hit, and what a hit on a ship or an asteroid does to the
// ships and the asteroid, in a table of ships placed by hand.
#include <gtest/gtest.h>

#include <functional>

#include "game/data/RecordTables.h"
#include "game/data/WeaponFlags.h"
#include "game/player/ShipState.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShotHits.h"
#include "tests/ships/ShipTableFixture.h"

#include "platform/Forbidden.h"

namespace {

// Checks the hit rules call by call, without running a flight: a weapon, two ships and one live
// shot are written straight into the global tables, the function under test is called, and the
// tables are read back. The base shot is one that hits, so a row changes just the fields its rule
// reads and the verdict can be traced to them. Because the tables are global, the table-driven
// tests rebuild them through Restart before arranging a row. Damage shows in a ship's charge or an
// asteroid's hit points, and a used shot in its life.
constexpr int16_t kShot = 4;
constexpr int16_t kGun = 10;
constexpr int16_t kOwner = 1;
constexpr int16_t kVictim = 2;
constexpr int16_t kBystander = 3;
// The two governments have to differ, since a shot passes ships of its owner's own government and
// the base shot must hit.
constexpr int16_t kOwnerGovt = 1;
constexpr int16_t kVictimGovt = 2;
constexpr int16_t kDude = 6;

// Ship 1 has fired the shot and ship 2 is asked about. Both are of class 2, with no leader, no
// dude and no defended stellar, so none of the sparing rules applies until a row brings it in.
class ShotHitsTest : public ShipTableTest {
protected:
    void SetUp() override
    {
        ShipTableTest::SetUp();
        MakeTrigTables();
        WeaponType& w = Weapons[kGun];
        // Resets the whole record, so that flags3, blastRadius or recoil written by an earlier row
        // cannot leak into the next one.
        w = WeaponType{};
        w.guidance = 4;
        w.explosionType = -1;
        // Armour and shield damage differ, so the asteroid rows can tell which one counts: 100 -
        // 30 leaves 70, while the armour damage would leave 80.
        w.armourDamage = 20;
        w.shieldDamage = 30;
        w.lifetime = 100;
        w.chargePerHit = 100;
        ShipClasses[2].interceptValue = 90;
        for (int16_t g : {kOwnerGovt, kVictimGovt}) {
            Governments[g].exists = 1;
            Governments[g].flags = 0;
        }
        Dudes[kDude].bootyFlags = 0;
        ShipClasses[2].flags = 0;
        Place(kOwner).government = kOwnerGovt;
        Place(kVictim).government = kVictimGovt;
        // Place fills in neither government nor dude, so both are set here. A dude of 0 would be
        // an index into Dudes, not "none".
        Ships[kOwner].dude = Ships[kVictim].dude = -1;
        Ships[0].dude = -1;
        Ships[0].leader = -1;
        ShotObject& shot = Shots[kShot];
        shot.weapon = kGun;
        shot.life = 50.0f;
        shot.owner = kOwner;
        shot.target = -1;
        shot.periodTimer = -1.0f;
    }
    // Static, so that the arrange lambdas can call it without capturing the fixture.
    static ShotObject& Shot() { return Shots[kShot]; }
    // Each row of a table starts from fresh tables.
    void Restart()
    {
        // The gtest hooks are called by hand and in this order, so the fixture is set up again on
        // return and the framework's own TearDown still has a matching SetUp.
        TearDown();
        SetUp();
    }
};

TEST_F(ShotHitsTest, EachRuleLetsTheShotPassOrHit)
{
    // The arrange step runs after Restart and edits the base scene. The slot asked about is the
    // victim unless a row names another, as the row aimed at the player does with 0.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool hits;
        int16_t ship = kVictim;
    };
    const Case cases[] = {
        {"an ordinary shot", [] {}, true},
        {"spent", [] { Shot().life = 0.0f; }, false},
        {"weapon outside the table", [] { Shot().weapon = 256; }, false},
        {"class outside the table", [] { Ships[kVictim].shipClass = 768; }, false},
        {"the placeholder class", [] { Ships[kVictim].shipClass = 767; }, false},
        {"its own shot", [] { Shot().owner = kVictim; }, false},
        {"target gone", [] { Shot().specialCode = 998; }, false},
        {"homing at another ship",
         [] {
             // The target is compared by slot number: no ship is placed in slot 3 during this
             // test. With guidance 1 a different target is enough to let the shot pass.
             Weapons[kGun].guidance = 1;
             Shot().target = kBystander;
         },
         false},
        {"homing at this ship",
         [] {
             Weapons[kGun].guidance = 1;
             Shot().target = kVictim;
         },
         true},
        {"homing, but its weapon hits any ship",
         [] {
             Weapons[kGun].guidance = 1;
             Weapons[kGun].flags3 = kHomingHitsAnyShip;
             Shot().target = kBystander;
         },
         true},
        {"a stellar's shot at another ship",
         [] {
             // An owner of -1 stands for a stellar. Its shot is bound to its named target even
             // with guidance 4, where a ship's shot would not be.
             Shot().owner = -1;
             Shot().target = kBystander;
         },
         false},
        {"a stellar's shot at this ship",
         [] {
             Shot().owner = -1;
             Shot().target = kVictim;
         },
         true},
        {"same leader",
         [] {
             Place(5);
             // Governments 1 and 2 still differ here, so the shared leader alone decides. In the
             // base scene both leaders are -1, and that does not count as sharing one.
             Ships[kOwner].leader = Ships[kVictim].leader = 5;
             Ships[kOwner].government = 1;
         },
         false},
        {"same government", [] { Ships[kVictim].government = kOwnerGovt; }, false},
        {"both without government", [] { Ships[kOwner].government = Ships[kVictim].government = -1; }, true},
        {"same defended stellar", [] { Ships[kOwner].defendedStellar = Ships[kVictim].defendedStellar = 9; }, false},
        {"intercept roll above the class value", [] { Shot().interceptRoll = 95; }, false},
        {"intercept roll at the class value", [] { Shot().interceptRoll = 90; }, true},
        {"intercept roll above, ship disabled",
         [] {
             // A roll of 95 is above the class value of 90 and would miss, but armour of 10 out of
             // 100 makes the ship disabled, and the roll no longer protects it.
             Shot().interceptRoll = 95;
             Ships[kVictim].armour = 10.0f;
         },
         true},
        {"the player's escort at a government the player's fleet spares",
         [] {
             Ships[kOwner].leader = 0;
             Governments[kVictimGovt].flags = 0x08;
         },
         false},
        {"the player's escort of a government that spares",
         [] {
             // The flag sits on the escort's own government here, not on the victim's as in the
             // row before, so both sides have to be looked up.
             Ships[kOwner].leader = 0;
             Governments[kOwnerGovt].flags = 0x40;
         },
         false},
        {"the player's escort at a dude at peace",
         [] {
             Ships[kOwner].leader = 0;
             Dudes[kDude].bootyFlags = 0x100;
             Ships[kVictim].dude = kDude;
         },
         false},
        {"a dude at peace at the player's escort",
         [] {
             Ships[kVictim].leader = 0;
             Dudes[kDude].bootyFlags = 0x100;
             Ships[kOwner].dude = kDude;
         },
         false},
        {"the leader's dude at peace at the player's escort",
         [] {
             Ships[kVictim].leader = 0;
             Dudes[kDude].bootyFlags = 0x100;
             // The owner's own dude stays -1, so the peace can be found only through its leader,
             // ship 5. That ship gets the owner's government because Place leaves the field alone.
             Place(5).dude = kDude;
             Ships[5].government = kOwnerGovt;
             Ships[kOwner].leader = 5;
         },
         false},
        {"a dude at peace at another ship",
         [] {
             // The victim is not in the player's fleet, so the same flag spares nobody: this peace
             // counts between the dude and the player's side.
             Dudes[kDude].bootyFlags = 0x100;
             Ships[kOwner].dude = kDude;
         },
         true},
        {"stellar weapon at an ordinary class", [] { Weapons[kGun].flags3 = kWeaponHitsStellars; }, false},
        {"ordinary weapon at a stellar-like class", [] { ShipClasses[2].flags = kClassHitByStellarWeapons; }, false},
        {"stellar weapon at a stellar-like class",
         [] {
             Weapons[kGun].flags3 = kWeaponHitsStellars;
             ShipClasses[2].flags = kClassHitByStellarWeapons;
         },
         true},
        {"the player at a government spared by the player",
         [] {
             Shot().owner = 0;
             Governments[kVictimGovt].flags = 0x40;
         },
         false},
        {"the player's escort at a government spared by the player",
         [] {
             Ships[kOwner].leader = 0;
             Governments[kVictimGovt].flags = 0x40;
         },
         false},
        {"such a government at the player",
         [] {
             // The sparing works one way. The player's shots pass ships of such a government, but
             // its ships can still hit the player.
             Governments[kOwnerGovt].flags = 0x40;
             Shot().target = 0;
         },
         true, 0},
        {"fleet-mates", [] { Ships[kVictim].leader = kOwner; }, false},
        {"the owner in a leader cycle",
         [] {
             // Ships 1 and 5 lead each other. A walk up the leaders has to stop by itself, and as
             // neither is tied to the victim the shot still hits.
             Place(5).leader = kOwner;
             Ships[5].government = 3;
             Ships[kOwner].leader = 5;
         },
         true},
        // Rule order: the class rule still holds for a stellar's shot at its
        // target, and a stellar's shot is spared none of the ship rules.
        {"a stellar's shot at its stellar-like target",
         [] {
             // Being the named target does not help: an ordinary weapon passes a stellar-like
             // class whoever fired it.
             Shot().owner = -1;
             Shot().target = kVictim;
             ShipClasses[2].flags = kClassHitByStellarWeapons;
         },
         false},
        {"a stellar's shot at a ship of a government that spares",
         [] {
             Shot().owner = -1;
             // 0x48 joins the 0x08 and 0x40 of the earlier rows. The target is still -1, so no
             // other ship is named and the shot may hit.
             Governments[kVictimGovt].flags = 0x48;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        c.arrange();
        EXPECT_EQ(ShotHitsShip(kShot, c.ship), c.hits);
    }
}

TEST_F(ShotHitsTest, ShotsOutsideTheTablesHitNothing)
{
    // Both ends are tried: -1 and the first index past the table, 128 for shots and 64 for ships.
    for (const int16_t shot : {int16_t{-1}, int16_t{128}}) EXPECT_FALSE(ShotHitsShip(shot, kVictim));
    for (const int16_t slot : {int16_t{-1}, int16_t{64}}) EXPECT_FALSE(ShotHitsShip(kShot, slot));
    ApplyShotHit(kShot, 64, true);
    ShotHitsAsteroid(kShot, 16);
    // A hit sets life to -1, so an unchanged 50 shows that the calls with a bad ship or asteroid
    // index returned before spending the shot.
    EXPECT_EQ(Shot().life, 50.0f);
}

TEST_F(ShotHitsTest, AHitEndsTheShotAndChargesTheShipsItsBlastReaches)
{
    struct Case {
        const char* name;
        int16_t owner;
        uint16_t flags;
        // The charge expected on the ship in the owner's slot, which is the firer itself and not
        // the victim.
        float ownerCharge;
    };
    const Case cases[] = {
        {"an AI ship's blast spares it", kOwner, 0, 0.0f},
        {"the player's blast reaches the player", 0, 0, 96.0f},
        {"unless the weapon spares the owner", 0, kBlastSparesOwner, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Weapons[kGun].blastRadius = 50;
        Weapons[kGun].flags = c.flags;
        Shot().owner = c.owner;
        Shot().x = Ships[kVictim].x = 100.0f;
        // Both possible firers stand 10 from the blast's centre with a radius of 50. The expected
        // 96 fits a fall-off with the square of the distance: 100 * (1 - (10 / 50)^2); a linear
        // one would give 80.
        Ships[kOwner].x = Ships[0].x = 110.0f;
        Place(kBystander).x = 100.0f;
        Ships[kBystander].y = 60.0f;  // outside the radius
        ApplyShotHit(kShot, kVictim, false);
        EXPECT_EQ(Shot().life, -1.0f);
        // The victim stands at the centre of the blast, yet gets 100 and not 200: the ship hit
        // directly is left out of the blast.
        EXPECT_EQ(Ships[kVictim].charge, 100.0f);  // the direct hit only
        EXPECT_EQ(Ships[c.owner].charge, c.ownerCharge);
        EXPECT_EQ(Ships[kBystander].charge, 0.0f);
    }
}

TEST_F(ShotHitsTest, AsteroidsAreWornDownBrokenOrPushed)
{
    struct Case {
        const char* name;
        uint16_t flags3;
        int16_t impact;
        int16_t hitPoints;
        int16_t leftPoints;
        bool broken;
        float dx;
    };
    // The miner row loses 10 * 30 = 300 of its 400 points. The pushes are 50 / 100 = 0.5 and 1000
    // / 100 = 10, which is cut to 2.0.
    const Case cases[] = {
        {"worn by the shield damage", 0, 0, 100, 70, false, 0.0f},
        {"a miner wears ten times as much", kWeaponMinesAsteroids, 0, 400, 100, false, 0.0f},
        {"pushed along the shot's heading by impact over mass", 0, 50, 100, 70, false, 0.5f},
        {"a push held to 2.0", 0, 1000, 100, 70, false, 2.0f},
        {"at exactly the damage it stays", 0, 0, 30, 0, false, 0.0f},
        {"below 0 it breaks", 0, 50, 29, -1, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Weapons[kGun].flags3 = c.flags3;
        Weapons[kGun].recoil = c.impact;
        AsteroidTypes[1] = AsteroidType{};
        AsteroidTypes[1].mass = 100;
        AsteroidTypes[1].explosionType = -1;
        AsteroidObject& a = Asteroids[3];
        a.inUse = 1;
        a.type = 1;
        a.hitPoints = c.hitPoints;
        // Heading 90 points along positive x, so the whole push shows in dx and dy stays 0.
        Shot().heading = 90.0f;
        ShotHitsAsteroid(kShot, 3);
        EXPECT_EQ(Shot().life, -1.0f);
        EXPECT_EQ(a.inUse == 0, c.broken);
        // A broken asteroid is out of use, so its points and speed are not compared; the -1 in the
        // last row just shows the sum 29 - 30.
        if (!c.broken) {
            EXPECT_EQ(a.hitPoints, c.leftPoints);
            EXPECT_NEAR(a.dx, c.dx, 1e-4);
            EXPECT_NEAR(a.dy, 0.0f, 1e-4);
        }
    }
}

TEST_F(ShotHitsTest, OnlyThePlayersShotAtAnAsteroidBlastsTheShipsItMayHit)
{
    struct Case {
        const char* name;
        int16_t owner;
        uint16_t flags, flags3;
        uint16_t victimClassFlags;
        float victimCharge, playerCharge;
    };
    const Case cases[] = {
        {"the player's blast", 0, 0, 0, 0, 100.0f, 100.0f},
        {"the player spared by the weapon", 0, kBlastSparesOwner, 0, 0, 100.0f, 0.0f},
        {"another ship's blast", kOwner, 0, 0, 0, 0.0f, 0.0f},
        {"a stellar weapon's blast", 0, 0, kWeaponHitsStellars, 0, 0.0f, 0.0f},
        {"a stellar-like class", 0, 0, 0, kClassHitByStellarWeapons, 0.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Weapons[kGun].blastRadius = 40;
        Weapons[kGun].flags = c.flags;
        Weapons[kGun].flags3 = c.flags3;
        ShipClasses[2].flags = c.victimClassFlags;
        Shot().owner = c.owner;
        Asteroids[0].inUse = 1;
        // Enough points to outlast the 30 damage, so the asteroid does not break and the charges
        // come from the blast alone.
        Asteroids[0].hitPoints = 1000;
        Ships[kOwner].x = 500.0f;  // far from the blast
        ShotHitsAsteroid(kShot, 0);
        EXPECT_EQ(Ships[kVictim].charge, c.victimCharge);
        EXPECT_EQ(Ships[0].charge, c.playerCharge);
    }
}

TEST_F(ShotHitsTest, PlayersFleetFollowsLeadersAndStopsOnALoop)
{
    // Ship 5 reaches the player through ship 6, so the whole chain counts and not just the direct
    // leader.
    Place(5).leader = 6;
    Place(6).leader = 0;
    // Ships 7 and 8 lead each other and ship 9 leads itself. Neither chain gets to slot 0, so the
    // answer is false, and the call must return rather than circle.
    Place(7).leader = 8;
    Place(8).leader = 7;
    Place(9).leader = 9;
    EXPECT_TRUE(InPlayerFleet(0));
    EXPECT_TRUE(InPlayerFleet(5));
    EXPECT_FALSE(InPlayerFleet(7));
    EXPECT_FALSE(InPlayerFleet(9));
    EXPECT_FALSE(InPlayerFleet(kOwner));
    EXPECT_FALSE(InPlayerFleet(64));
}

}  // namespace
