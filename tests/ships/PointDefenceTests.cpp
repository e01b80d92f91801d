// Point defence in the sample universe's flight: which missile it engages,
// its reach, reload, ammunition and bursts.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "game/ships/PointDefence.h"
#include "sprites/Sprite.h"
#include "game/ships/Shots.h"
#include "tests/ships/FlightFixture.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kDefence = 200;  // free weapon indexes the tests shape
constexpr int16_t kMissile = 201;
constexpr int16_t kShip = 7;
constexpr int16_t kMate = 9;

// Every test starts with kShip carrying three ready mounts of kDefence and with kMate placed 1000
// units away from it. Weapons is a global table, so the two shaped entries are saved here and put
// back in TearDown.
class PointDefenceTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        // Shaped copies weapon 0, so without that record there is nothing to build the test
        // weapons from.
        ASSERT_TRUE(WeaponExists(0));
        saved_[0] = Weapons[kDefence];
        saved_[1] = Weapons[kMissile];
        Weapons[kDefence] = Shaped(9);
        // The expected values below come from these figures: a range of 200 gives a reach of 300,
        // and a reload time of 30 over three mounts gives 10 per shot.
        Weapons[kDefence].range = 200.0f;
        Weapons[kDefence].reloadTime = 30.0f;
        Weapons[kMissile] = Shaped(1);
        ShipObject& ship = PlaceBeside(kShip, 0.0f, -2000.0f);
        ship.weapons[kDefence].count = 3;
        ship.weapons[kDefence].reload = 0.0f;
        PlaceBeside(kMate, 0.0f, -3000.0f);
    }
    void TearDown() override
    {
        Weapons[kDefence] = saved_[0];
        Weapons[kMissile] = saved_[1];
        FlightTest::TearDown();
    }

    // Works on a copy, so weapon 0 itself stays as loaded. The reset fields remove whatever would
    // make a shot differ from case to case: with no inaccuracy, for example, a heading can be
    // compared as an exact number.
    static WeaponType Shaped(int16_t guidance)
    {
        WeaponType w = Weapons[0];
        w.guidance = guidance;
        w.inaccuracy = 0;
        w.speed = 5.0f;
        w.lifetime = 40;
        w.flags = w.flags2 = w.flags3 = w.flags4 = 0;
        w.subType = -1;
        w.ammoType = -1;
        w.mountKind = -1;
        w.burstCount = 0;
        w.sound = -1;
        std::fill(std::begin(w.jamming), std::end(w.jamming), int16_t{0});
        return w;
    }


    // A homing missile of no ship aimed at the target, (dx, dy) from kShip.
    static int16_t Missile(int16_t target, float dx, float dy)
    {
        const int16_t s = FireWeapon(-1, target, kMissile, true);
        EXPECT_GE(s, 0);
        // The position is overwritten after firing, so the distance from kShip is exactly (dx, dy)
        // wherever FireWeapon put the shot.
        Shots[s].x = Ships[kShip].x + dx;
        Shots[s].y = Ships[kShip].y + dy;
        return s;
    }

    // Filtering by weapon leaves out the missiles, which share the same shot table. Only a life
    // above zero counts as in flight.
    static std::vector<int16_t> DefenceShots()
    {
        std::vector<int16_t> found;
        for (int16_t i = 0; i < kShotCount; ++i) {
            if (Shots[i].life > 0.0f && Shots[i].weapon == kDefence) found.push_back(i);
        }
        return found;
    }

    WeaponType saved_[2]{};
};

TEST_F(PointDefenceTest, TheNearestMissileAimedAtTheShipOrItsLeaderIsEngaged)
{
    // The heading tells which missile was chosen: 0 points to the far one at (0, -100), 90 to the
    // near one at (80, 0). In the second case the near missile is aimed at kMate, who is not the
    // leader, so the far one is engaged. With kMate as leader the same missile counts.
    const struct {
        const char* name;
        int16_t leader;
        int16_t farTarget, nearTarget;
        int expectedHeading;  // -1 nothing fired
    } cases[] = {
        {"both at the ship", -1, kShip, kShip, 90},
        {"near one at a fleet-mate", -1, kShip, kMate, 0},
        {"near one at the leader", kMate, kShip, kMate, 90},
        {"none at the ship", -1, kMate, kMate, -1},
    };
    for (const auto& c : cases) {
        Ships[kShip].leader = c.leader;
        // A shot in the previous case leaves the mount reloading, which would hold this one back.
        Ships[kShip].weapons[kDefence].reload = 0.0f;
        Missile(c.farTarget, 0.0f, -100.0f);
        Missile(c.nearTarget, 80.0f, 0.0f);
        FirePointDefence(kShip);
        const std::vector<int16_t> fired = DefenceShots();
        if (c.expectedHeading < 0) {
            EXPECT_TRUE(fired.empty()) << c.name;
        } else {
            ASSERT_EQ(fired.size(), 1u) << c.name;
            EXPECT_FLOAT_EQ(Shots[fired[0]].heading, static_cast<float>(c.expectedHeading)) << c.name;
            EXPECT_EQ(Shots[fired[0]].sprite->layer, FlightLayers[kPointDefenceShotLayer]) << c.name;
        }
        // Ends missiles and defence shots alike, so that the next case neither engages nor counts
        // leftovers.
        for (int16_t i = 0; i < kShotCount; ++i) Shots[i].life = -2.0f;
    }
}

TEST_F(PointDefenceTest, AShotWeaponReachesHalfAgainItsRange)
{
    const struct {
        float distance;
        bool fires;
    } cases[] = {{300.0f, true}, {301.0f, false}};
    for (const auto& c : cases) {
        Ships[kShip].weapons[kDefence].reload = 0.0f;
        Missile(kShip, c.distance, 0.0f);
        FirePointDefence(kShip);
        EXPECT_EQ(DefenceShots().size(), c.fires ? 1u : 0u) << c.distance;
        for (int16_t i = 0; i < kShotCount; ++i) Shots[i].life = -2.0f;
    }
}

TEST_F(PointDefenceTest, NothingFiresDuringAJumpOrWhileReloading)
{
    Missile(kShip, 50.0f, 0.0f);
    // The missile is well within reach and the mount is ready, so only the jump can hold fire. The
    // second call swaps the conditions. One check at the end covers both, since a shot from either
    // call would still be in the table.
    Ships[kShip].jumpTimer = 1.0f;
    FirePointDefence(kShip);
    Ships[kShip].jumpTimer = 0.0f;
    Ships[kShip].weapons[kDefence].reload = 0.5f;
    FirePointDefence(kShip);
    EXPECT_TRUE(DefenceShots().empty());
}

TEST_F(PointDefenceTest, FiringReloadsPerMountAndUsesItsSupply)
{
    const struct {
        const char* name;
        int16_t ammoType;
        uint16_t flags4;
        int16_t burstCount;
        float reload;
        int16_t ammoLeft;
        // Ammunition type -1 costs nothing, the weapon's own index takes one round (5 to 4), and
        // -1010 takes one unit of fuel (100 to 99). With a burst count of 1, three mounts make a
        // burst of three, so one shot leaves the normal reload of 10. In the last case the burst
        // is a single shot, so it ends at once and the burst reload of 45 applies.
        float fuelLeft;
    } cases[] = {
        {"no supply", -1, 0, 0, 10.0f, 5, 100.0f},       {"own ammunition", kDefence, 0, 0, 10.0f, 4, 100.0f},
        {"fuel", -1010, 0, 0, 10.0f, 5, 99.0f},          {"burst of one per mount", -1, 0, 1, 10.0f, 5, 100.0f},
        {"burst ends", -1, 0x0001, 1, 45.0f, 5, 100.0f},
    };
    for (const auto& c : cases) {
        ShipObject& ship = Ships[kShip];
        Weapons[kDefence].ammoType = c.ammoType;
        Weapons[kDefence].flags4 = c.flags4;
        Weapons[kDefence].burstCount = c.burstCount;
        Weapons[kDefence].burstReload = 45;
        // A salvo weapon's burst is the burst count alone.
        Weapons[kDefence].flags = c.flags4 != 0 ? uint16_t{0x0040} : uint16_t{0};
        ship.weapons[kDefence].reload = 0.0f;
        ship.weapons[kDefence].ammo = 5;
        // Shots counted in an earlier case would otherwise bring the end of this burst forward.
        ship.weapons[kDefence].burstCount = 0;
        ship.fuel = 100.0f;
        Missile(kShip, 50.0f, 0.0f);
        FirePointDefence(kShip);
        EXPECT_EQ(DefenceShots().size(), 1u) << c.name;
        EXPECT_FLOAT_EQ(ship.weapons[kDefence].reload, c.reload) << c.name;
        EXPECT_EQ(ship.weapons[kDefence].ammo, c.ammoLeft) << c.name;
        EXPECT_FLOAT_EQ(ship.fuel, c.fuelLeft) << c.name;
        for (int16_t i = 0; i < kShotCount; ++i) Shots[i].life = -2.0f;
    }
}

}  // namespace
