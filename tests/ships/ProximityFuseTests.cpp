// Proximity fuses and point defence against guided shots, with sprites made
// by hand: the fuse reaches by the ship sprite's width, a point-defence shot
// shoots down or wears down what it meets.
#include <gtest/gtest.h>

#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/WeaponFlags.h"
#include "game/ships/Collisions.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteLayer.h"
#include "tests/ships/ShipTableFixture.h"

#include "platform/Forbidden.h"

namespace {

// Sets up one shot, one ship and, where needed, an asteroid or a second shot directly in the
// global tables, runs a single game call on them and reads the outcome back from the same tables.
// The fixture gives the fused weapon and the 60-wide target; each test then loops over a case
// table, restarts the fixture and changes just the fields its case is about. Fuse tests go through
// HandleStellarDestruction, point defence through ShotShotCollide.
constexpr int16_t kShot = 9;
constexpr int16_t kFused = 10;
constexpr int16_t kTarget = 5;

class ProximityFuseTest : public ShipTableTest {
protected:
    void SetUp() override
    {
        ShipTableTest::SetUp();
        Ships[0].x = -5000.0f;                      // the player keeps out of reach
        hullFrame_.frameRect = Rect{0, 0, 40, 60};  // 60 wide
        hullFrames_[0] = &hullFrame_;
        hull_.frames = hullFrames_;
        hull_.frameCount = 1;
        WeaponType& w = Weapons[kFused];
        // Clears the record first, so armour damage, launch frames and the second flags start from
        // their defaults and a case sets only what it needs.
        w = WeaponType{};
        w.guidance = 4;
        w.explosionType = -1;
        // With a third of the 60-wide hull this makes 20 + 20 = 40, the distance at which the fuse
        // no longer fires.
        w.safetyDistance = 20;
        w.lifetime = 100;
        w.shieldDamage = 5;
        w.chargePerHit = 1;
        ShipObject& ship = Place(kTarget);
        ship.government = 2;
        ship.baseSprite = &hull_;
        ShotObject& shot = Shots[kShot];
        shot.weapon = kFused;
        // Half of the lifetime of 100 is left, so the shot counts as 50 frames old when launch
        // frames are checked.
        shot.life = 50.0f;
        shot.owner = -1;
        shot.target = -1;
    }
    // Gives each case of a loop fresh tables, since a fired shot, a charged ship or a worn
    // asteroid would otherwise carry over into the next.
    void Restart()
    {
        TearDown();
        SetUp();
    }
    // The ship table keeps a pointer to hull_, which points on to the frame array and the frame,
    // so all three are members and outlive the test body.
    SpriteFrame hullFrame_{};
    SpriteFrame* hullFrames_[1]{};
    Sprite hull_{};
};

TEST_F(ProximityFuseTest, TheFuseReachesTheRadiusAndAThirdOfTheShipsWidth)
{
    struct Case {
        const char* name;
        float dx, dy;
        int16_t launchFrames;
        bool fires;
    };
    // Offsets lose their fraction before the distance is taken: 39.9 becomes 39, whose square 1521
    // fires, while 30 and 25 give 900 + 625 = 1525 and do not. At 50 frames old, the shot is held
    // back by 60 launch frames but not by 40.
    const Case cases[] = {
        {"39 away", 39.0f, 0.0f, 0, true},
        {"39.9 away counts as 39", 39.9f, 0.0f, 0, true},
        {"40 away", 40.0f, 0.0f, 0, false},
        {"just past 39 on a slant", 30.0f, 25.0f, 0, false},
        {"inside on a slant", -27.0f, -27.0f, 0, true},
        {"still in its launch frames", 0.0f, 0.0f, 60, false},
        {"past its launch frames", 0.0f, 0.0f, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Weapons[kFused].launchFrameTime = c.launchFrames;
        Ships[kTarget].x = 500.0f + c.dx;
        Ships[kTarget].y = 300.0f + c.dy;
        Shots[kShot].x = 500.0f;
        Shots[kShot].y = 300.0f;
        HandleStellarDestruction();
        // A fuse that fires leaves life at -1, unlike the 0 of a shot that is shot down.
        EXPECT_EQ(Shots[kShot].life == -1.0f, c.fires);
        EXPECT_EQ(Ships[kTarget].charge, c.fires ? 1.0f : 0.0f);
    }
}

TEST_F(ProximityFuseTest, WithNoShipNearTheFuseMeetsAnAsteroidUnlessItsWeaponPassesThem)
{
    struct Case {
        const char* name;
        uint16_t flags2;
        float asteroidX;
        bool shipInSystem;
        int16_t hitPoints;
    };
    // An asteroid has no width added to the reach, so 20 is in and 21 is out. A hit takes the
    // shield damage of 5, from 100 to 95.
    const Case cases[] = {
        {"an asteroid within the radius", 0, 20.0f, false, 95},
        {"an asteroid beyond it", 0, 21.0f, false, 100},
        {"a weapon that passes asteroids", kWeaponMissesAsteroids, 20.0f, false, 100},
        {"a ship within reach comes first", 0, 20.0f, true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Weapons[kFused].flags2 = c.flags2;
        // Moving the ship to another system takes it out of the fuse's reach without removing it.
        if (!c.shipInSystem) Ships[kTarget].systemIndex = kHomeSystem + 1;
        AsteroidObject& a = Asteroids[2];
        a.inUse = 1;
        a.hitPoints = 100;
        a.x = c.asteroidX;
        HandleStellarDestruction();
        EXPECT_EQ(a.hitPoints, c.hitPoints);
    }
}

TEST_F(ProximityFuseTest, PointDefenceShootsDownOrWearsDownAGuidedShot)
{
    struct Case {
        const char* name;
        bool guidedLayer;
        int16_t hitPoints;
        int16_t leftPoints;
        bool destroyed;
    };
    // Wear is 4 armour plus half of 6 shield, 7 in all, so 10 points drop to 3 and the missile
    // flies on.
    const Case cases[] = {
        {"no hit points left: shot down at once", true, 0, 0, true},
        {"worn by armour and half the shield damage", true, 10, 3, false},
        {"a shot outside the guided layer is not met", false, 10, 10, false},
    };
    SpriteLayer guided{};
    SpriteLayer other{};
    constexpr int16_t kDefence = 11;
    constexpr int16_t kMissile = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        FlightLayers[kGuidedShotLayer] = &guided;
        Weapons[kFused].armourDamage = 4;
        Weapons[kFused].shieldDamage = 6;
        Sprite defenceSprite{};
        Sprite missileSprite{};
        // The collision handler gets only sprites and finds each shot's record through this index.
        defenceSprite.userData = kDefence;
        defenceSprite.visible = missileSprite.visible = 1;
        missileSprite.userData = kMissile;
        missileSprite.layer = c.guidedLayer ? &guided : &other;
        ShotObject& defence = Shots[kDefence];
        defence.weapon = kFused;
        defence.life = 20.0f;
        defence.sprite = &defenceSprite;
        ShotObject& missile = Shots[kMissile];
        missile.life = 80.0f;
        missile.hitPoints = c.hitPoints;
        missile.sprite = &missileSprite;
        ShotShotCollide(&defenceSprite, &missileSprite, nullptr);
        EXPECT_EQ(missile.hitPoints, c.leftPoints);
        EXPECT_EQ(missile.life == 0.0f, c.destroyed);
        EXPECT_EQ(missileSprite.visible == 0, c.destroyed);
        // The defence shot is spent on any guided shot it meets, even one that survives.
        EXPECT_EQ(defence.life == 0.0f, c.guidedLayer);
        EXPECT_EQ(defenceSprite.visible == 0, c.guidedLayer);
        // The sprites die with this pass of the loop and the layers with the test, so the global
        // tables must let go of them before the next Restart or TearDown.
        FlightLayers[kGuidedShotLayer] = nullptr;
        defence.sprite = missile.sprite = nullptr;
    }
}

}  // namespace
