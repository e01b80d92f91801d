// The player's weapons fired through FirePlayerWeapon and the weapon keys,
// on the sample flight with weapons of the test's own making.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/data/WeaponFlags.h"
#include "game/player/FlightSounds.h"
#include "game/player/PlayerFiring.h"
#include "game/player/WeaponRuleCaches.h"
#include "tests/player/PlayerFixture.h"

#include "platform/Forbidden.h"

namespace playerfiring {

// These numbers index both the Weapons table and the entries in Ships[0].weapons, so a gun and the
// entry holding its rounds are separate places in the same tables.
constexpr int16_t kGun = 10;
constexpr int16_t kRounds = 11;
constexpr int16_t kOther = 12;
constexpr uint16_t kSecondary = 0x0002;
constexpr uint16_t kPerBurst = 0x0001;  // fourth flags word
constexpr uint16_t kHoldBack = 0x0020;  // fourth flags word

constexpr int16_t kSpace = 57;
constexpr int16_t kCtrl = 29;
constexpr int16_t kW = 17;
constexpr int16_t kAlt = 56;

// A test calls Reset, then Arm, then changes the returned weapon type, then fires and reads the
// result from Shots and Ships[0]. Reset clears the ship's weapon entries, so an Arm made before it
// is lost.
class PlayerFiringTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // The class record is copied before Reset runs, because Reset writes shipClass_ back into
        // the table and would otherwise wipe the class with an empty record.
        shipClass_ = ShipClasses[Ships[0].shipClass];
        Reset();
    }
    void TearDown() override
    {
        ShipClasses[Ships[0].shipClass] = shipClass_;
        PlayerTest::TearDown();
    }

    // The player's ship unarmed and alone at rest, heading up, with no shot
    // in flight: each case of a table starts here.
    void Reset()
    {
        // One test changes the mass in this shared table, so the saved record goes back before
        // each case.
        ShipClasses[Ships[0].shipClass] = shipClass_;
        for (int16_t k = 1; k < kShipSlots; ++k) Ships[k].active = 0;
        for (ShipWeaponEntry& e : Ships[0].weapons) e = ShipWeaponEntry{};
        Ships[0].secondaryWeapon = -1;
        Ships[0].target = -1;
        Ships[0].heading = 0.0f;
        Ships[0].vx = Ships[0].vy = 0.0f;
        Ships[0].jumpTimer = 0.0f;
        Ships[0].waitTimer = 0.0f;
        Ships[0].fuel = 100.0f;
        // A life of -2 lies below the -1 that ShotHeadings takes as the lowest live value, so
        // shots of an earlier case are not counted again.
        for (int16_t i = 0; i < kShotCount; ++i) Shots[i].life = -2.0f;
    }

    // Overwrites the weapon type as well as the carried entry, and returns the type so that a test
    // can set the one field it is about. The entry starts with a reload of 0, ready to fire.
    static WeaponType& Arm(int16_t w, int16_t count, int16_t ammo)
    {
        Weapons[w] = PlainWeapon();
        Weapons[w].reloadTime = 30.0f;
        Weapons[w].sound = -1;
        Weapons[w].recoil = 0;
        Weapons[w].burstCount = 0;
        Ships[0].weapons[w] = ShipWeaponEntry{count, ammo, 0.0f, 0};
        return Weapons[w];
    }

    // The headings of the player's live shots of the weapon.
    static std::vector<float> ShotHeadings(int16_t w)
    {
        std::vector<float> out;
        // A life of exactly -1 still counts as live. The headings come out in the order of the
        // shot slots.
        for (int16_t i = 0; i < kShotCount; ++i)
            if (Shots[i].life >= -1.0f && Shots[i].owner == 0 && Shots[i].weapon == w) out.push_back(Shots[i].heading);
        return out;
    }

    ShipClass shipClass_{};
};

// A salvo fires as many shots as the smaller of units and rounds: 3 units with 2 rounds give 2
// shots and leave 0, while 3 units with 5 rounds give 3 and leave 2.
TEST_F(PlayerFiringTest, SalvoUnitsAreLimitedByTheRoundsUnderPerBurstAmmunition)
{
    struct Case {
        bool salvo;
        int16_t units, rounds;
        size_t shots;
        int16_t roundsLeft;
    };
    const Case cases[] = {
        {true, 3, 2, 2, 0},  // the burst of two takes both rounds
        {true, 3, 5, 3, 2},
        {false, 3, 2, 1, 1},  // one unit fires at a time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "salvo " << c.salvo << " units " << c.units << " rounds " << c.rounds);
        Reset();
        WeaponType& gun = Arm(kGun, c.units, 0);
        gun.flags = c.salvo ? kWeaponSalvo : 0;
        gun.flags4 = kPerBurst;
        gun.ammoType = kRounds;
        gun.burstCount = 1;
        // The rounds lie in the entry named by the gun's ammoType, with no unit carried there,
        // while the gun's own ammo is 0. Only the kRounds entry can therefore pay for the shots.
        Arm(kRounds, 0, c.rounds);
        FirePlayerWeapon(kGun);
        EXPECT_EQ(ShotHeadings(kGun).size(), c.shots);
        EXPECT_EQ(Ships[0].weapons[kRounds].ammo, c.roundsLeft);
    }
}

TEST_F(PlayerFiringTest, EachGuidanceFiresWhereItsTurretReaches)
{
    // The values index dx and dy below, so the order here and there must match. The first element
    // of each array only fills the place of kNone.
    enum Where { kNone, kAhead30, kRight, kBehind };
    struct Case {
        int16_t guidance;
        Where target;
        std::vector<float> headings;
    };
    const Case cases[] = {
        {-1, kNone, {0.0f}},    {7, kNone, {0.0f}},  // a front turret without a target fires straight
        {7, kAhead30, {30.0f}},                      // within its arc: at the target
        {7, kRight, {0.0f}},                         // outside it: straight
        {8, kNone, {}},                              // a rear turret never fires without a target
        {8, kAhead30, {}},      {8, kBehind, {180.0f}}, {4, kNone, {}},  // a turret needs a target
        {4, kRight, {90.0f}},   {42, kRight, {}},                        // no such guidance: nothing fires
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "guidance " << c.guidance << " target " << c.target);
        Reset();
        Arm(kGun, 1, 0).guidance = c.guidance;
        // Screen y grows downwards and heading 0 points up. The offset (100, -173.2) is thus 30
        // degrees to the right of straight ahead, (300, 0) is 90 degrees and (0, 300) is 180.
        const float dx[] = {0.0f, 100.0f, 300.0f, 0.0f};
        const float dy[] = {0.0f, -173.2f, 0.0f, 300.0f};
        if (c.target != kNone) {
            PlaceBeside(5, dx[c.target], dy[c.target]);
            Ships[0].target = 5;
        }
        FirePlayerWeapon(kGun);
        const std::vector<float> headings = ShotHeadings(kGun);
        // This must stop the test on a mismatch, since the loop below indexes the expected
        // headings by the number of shots found.
        ASSERT_EQ(headings.size(), c.headings.size());
        for (size_t i = 0; i < headings.size(); ++i) EXPECT_NEAR(headings[i], c.headings[i], 1.0f);
        // A weapon that found nothing to fire at keeps its reload of 0 and is ready at once; a
        // shot from the single unit costs the full 30.
        EXPECT_EQ(Ships[0].weapons[kGun].reload, c.headings.empty() ? 0.0f : 30.0f);
    }
}

TEST_F(PlayerFiringTest, FuelFedWeaponPaysForEachShotOrFiresNothing)
{
    struct Case {
        float fuel;
        size_t shots;
        float fuelLeft;
    };
    // A shot needs its whole price: 4.9 fires nothing and stays 4.9, 12 pays 5 and leaves 7, and
    // exactly 5 is enough and leaves an empty tank.
    for (const Case& c : {Case{4.9f, 0, 4.9f}, Case{12.0f, 1, 7.0f}, Case{5.0f, 1, 0.0f}}) {
        SCOPED_TRACE(c.fuel);
        Reset();
        Arm(kGun, 1, 0).ammoType = -1050;  // 5 units of fuel a shot
        Ships[0].fuel = c.fuel;
        FirePlayerWeapon(kGun);
        EXPECT_EQ(ShotHeadings(kGun).size(), c.shots);
        EXPECT_FLOAT_EQ(Ships[0].fuel, c.fuelLeft);
    }
}

TEST_F(PlayerFiringTest, AnAmmunitionTypeOfNoKnownKindFiresAndTakesNothing)
{
    // The value 300 lies outside the weapon table, so it must not be used to look up an entry. The
    // gun's own 4 rounds and the full tank show that no other source is charged instead.
    for (int16_t ammoType : {int16_t{-500}, int16_t{-999}, int16_t{300}, int16_t{-2}}) {
        SCOPED_TRACE(ammoType);
        Reset();
        Arm(kGun, 1, 4).ammoType = ammoType;
        FirePlayerWeapon(kGun);
        EXPECT_EQ(ShotHeadings(kGun).size(), 1u);
        EXPECT_EQ(Ships[0].fuel, 100.0f);
        EXPECT_EQ(Ships[0].weapons[kGun].ammo, 4);
    }
}

TEST_F(PlayerFiringTest, WeaponsFireAfterAnAbortedJumpButNotDuringOne)
{
    // Only a timer above zero holds fire; zero and the negative value left by an aborted jump both
    // let the key through.
    for (const auto& [timer, fires] : {std::pair{-1.0f, true}, {0.0f, true}, {5.0f, false}}) {
        SCOPED_TRACE(timer);
        Reset();
        Arm(kGun, 1, 0);
        Ships[0].jumpTimer = timer;
        Press({kSpace}, [&] { HandleWeaponKeys(Ships[0]); });
        EXPECT_EQ(ShotHeadings(kGun).size(), fires ? 1u : 0u);
    }
}

TEST_F(PlayerFiringTest, AWeaponNoLongerCarriedNeverFiresAndIsPutAway)
{
    // Five rounds but no unit: the count of units decides whether the weapon can fire, not its
    // ammunition.
    Arm(kGun, 0, 5).flags = kSecondary;
    FirePlayerWeapon(kGun);
    EXPECT_TRUE(ShotHeadings(kGun).empty());
    EXPECT_EQ(Ships[0].weapons[kGun].reload, 0.0f);

    Ships[0].secondaryWeapon = kGun;
    Press({kCtrl}, [&] { HandleWeaponKeys(Ships[0]); });
    EXPECT_TRUE(ShotHeadings(kGun).empty());
    EXPECT_EQ(Ships[0].secondaryWeapon, -1);
    // The reload time is divided among the units, so working it out for a count of 0 would leave
    // an infinite or undefined value here.
    EXPECT_TRUE(std::isfinite(Ships[0].weapons[kGun].reload));

    // A selection from a damaged pilot file, outside the table, goes too.
    Ships[0].secondaryWeapon = 300;
    Press({kCtrl}, [&] { HandleWeaponKeys(Ships[0]); });
    EXPECT_EQ(Ships[0].secondaryWeapon, -1);
}

// The push is recoil divided by mass, 50 / 100 = 0.5. A mass of 0 cannot be divided by and a
// negative one would pull the ship forwards, so both leave the speed unchanged.
TEST_F(PlayerFiringTest, RecoilPushesBackUnlessTheClassHasNoMass)
{
    for (int16_t mass : {int16_t{0}, int16_t{-5}, int16_t{100}}) {
        SCOPED_TRACE(mass);
        Reset();
        ShipClasses[Ships[0].shipClass].mass = mass;
        Arm(kGun, 1, 0).recoil = 50;
        FirePlayerWeapon(kGun);
        EXPECT_NEAR(Ships[0].vx, 0.0f, 1e-4f);
        if (mass > 0)
            EXPECT_NEAR(Ships[0].vy, 0.5f, 1e-4f);  // heading up: pushed down the screen
        else
            EXPECT_EQ(Ships[0].vy, 0.0f);
    }
}

TEST_F(PlayerFiringTest, ReloadSharesTheTimeAmongUnitsAndHoldsTheOthersBack)
{
    struct Case {
        uint16_t flags, flags4;
        int16_t units;
        float reload, otherReload;
    };
    // A single shot costs 30 divided by the units, so 2 units give 15 and 3 give 10. With the
    // hold-back flag the other weapon gets that value plus 2, as in 10 + 2 = 12; without it the
    // other stays at 4, since firing alone counts nothing down.
    const Case cases[] = {
        {0, 0, 2, 15.0f, 4.0f},             // one of two units: half the time
        {kWeaponSalvo, 0, 2, 30.0f, 4.0f},  // a salvo's whole time
        {0, kHoldBack, 1, 30.0f, 32.0f},    // the others wait 2 frames more
        {0, kHoldBack, 3, 10.0f, 12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.flags4 << " " << c.units);
        Reset();
        WeaponType& gun = Arm(kGun, c.units, 0);
        gun.flags = c.flags;
        gun.flags4 = c.flags4;
        Arm(kOther, 1, 0);
        Ships[0].weapons[kOther].reload = 4.0f;
        FirePlayerWeapon(kGun);
        EXPECT_FLOAT_EQ(Ships[0].weapons[kGun].reload, c.reload);
        EXPECT_FLOAT_EQ(Ships[0].weapons[kOther].reload, c.otherReload);
    }
}

// The type's burstCount is the length of a burst, while the entry's burstCount counts the shots
// made so far. The third shot completes the burst, sets the reload to 90 and returns the counter
// to 0.
TEST_F(PlayerFiringTest, ABurstEndsInItsOwnReload)
{
    WeaponType& gun = Arm(kGun, 1, 0);
    gun.burstCount = 3;
    gun.burstReload = 90;
    // With no reload between shots, the three calls can follow each other without frames in
    // between, and a reload of 90 can only come from the end of the burst.
    gun.reloadTime = 0.0f;
    std::vector<float> reloads;
    for (int shot = 0; shot < 3; ++shot) {
        FirePlayerWeapon(kGun);
        reloads.push_back(Ships[0].weapons[kGun].reload);
    }
    EXPECT_EQ(reloads, (std::vector<float>{0.0f, 0.0f, 90.0f}));
    EXPECT_EQ(Ships[0].weapons[kGun].burstCount, 0);
}

TEST_F(PlayerFiringTest, SpaceFiresThePrimariesAndCtrlTheSelectedSecondary)
{
    Arm(kGun, 1, 0);
    // The secondary is carried and loaded but not yet selected, so Space must pass it by. Ctrl
    // fires it once secondaryWeapon names it.
    Arm(kOther, 1, 0).flags = kSecondary;
    Press({kSpace}, [&] { HandleWeaponKeys(Ships[0]); });
    EXPECT_EQ(ShotHeadings(kGun).size(), 1u);
    EXPECT_TRUE(ShotHeadings(kOther).empty());
    Ships[0].secondaryWeapon = kOther;
    Press({kCtrl}, [&] { HandleWeaponKeys(Ships[0]); });
    EXPECT_EQ(ShotHeadings(kOther).size(), 1u);
    EXPECT_EQ(ShotHeadings(kGun).size(), 1u);
}

TEST_F(PlayerFiringTest, WStepsThroughTheSecondariesBothWays)
{
    struct Case {
        std::vector<int16_t> carried;  // secondaries carried
        bool backwards;
        std::vector<int16_t> selections;  // after each press, from none
        int16_t answer;
    };
    // Each press goes to the next carried secondary and wraps at the end of the table. In the last
    // row the search backwards begins at 254, which is not carried, and runs down to 3; the next
    // press wraps to 255 and the third returns to 3.
    const Case cases[] = {
        {{}, false, {-1, -1}, kRefusalSound},
        {{3, 254}, false, {3, 254, 3}, kSelectSound},
        {{3, 254}, true, {254, 3, 254}, kSelectSound},
        {{3, 255}, true, {3, 255, 3}, kSelectSound},  // from none backwards the first step lands on 254
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.carried.size() << " backwards " << c.backwards);
        Reset();
        for (int16_t w : c.carried) Arm(w, 1, 0).flags = kSecondary;
        // Slot 10 lies between the secondaries 3 and 254, so a step from one to the other has to
        // pass over it.
        Arm(kGun, 1, 0);  // a primary is never selected
        std::vector<int16_t> seen;
        bool answered = true;
        for (size_t i = 0; i < c.selections.size(); ++i) {
            if (c.backwards)
                Press({kAlt, kW}, [&] { HandleWeaponKeys(Ships[0]); });
            else
                Press({kW}, [&] { HandleWeaponKeys(Ships[0]); });
            seen.push_back(Ships[0].secondaryWeapon);
            // Played also silences the mixer, so the sound of one press cannot answer for the
            // next.
            answered = answered && Played(c.answer);
        }
        EXPECT_EQ(seen, c.selections);
        EXPECT_TRUE(answered);
    }
}

TEST_F(PlayerFiringTest, AWeaponSoundThatIsNotRestartedPlaysOnce)
{
    // One sample for both cases: the fixture frees the one it finds at the end.
    WeaponSounds[7] = MakeTestSample(std::vector<uint8_t>(4096, 7), 22050);
    // With no flag the second shot starts a second voice of the sample; with 0x0010 it starts none
    // while the first still sounds.
    for (const auto& [flags, voices] : {std::pair{uint16_t{0}, 2}, {uint16_t{0x0010}, 1}}) {
        SCOPED_TRACE(flags);
        Reset();
        WeaponType& gun = Arm(kGun, 1, 0);
        gun.flags = flags;
        gun.sound = 7;
        for (int shot = 0; shot < 2; ++shot) {
            // Both calls start from a ready weapon, so the reload set by the first shot has no
            // part in the second.
            Ships[0].weapons[kGun].reload = 0.0f;
            FirePlayerWeapon(kGun);
        }
        // Two shots in both cases show that a single voice comes from the sound rule and not from
        // a shot that failed.
        EXPECT_EQ(ShotHeadings(kGun).size(), 2u);
        EXPECT_EQ(Sound_CountPlaying(WeaponSounds[7]), voices);
        // Both cases share the sample, so voices left over from the first would be counted in the
        // second.
        Sound_Stop(kSoundAllVoices);
    }
}

TEST_F(PlayerFiringTest, ChargeSlowsTheShipTowardsItsShareOfTopSpeed)
{
    const float top = ShipClasses[Ships[0].shipClass].topSpeed;
    // Above 1, the gap between 0.4 and 0.3 of the top speed is wider than the 0.025 step, so the
    // third case sees a full step before the limit.
    ASSERT_GT(top, 1.0f);
    struct Case {
        float charge, vx, vy;
        float chargeAfter, vxAfter, vyAfter;
    };
    // Charge drops by 1 first, then its ratio to the capacity of 100 takes that share off the
    // limit. At 91 it becomes 90, the ratio 0.9 is held at 0.7 and the limit is 0.3 of the top
    // speed, so 0.4 is slowed. Each axis is treated separately, and a negative charge becomes 0
    // without slowing.
    const Case cases[] = {
        {51.0f, top, -top, 50.0f, top - 0.025f, -top + 0.025f},  // ratio 0.5: limit half the top speed
        {51.0f, 0.4f * top, 0.0f, 50.0f, 0.4f * top, 0.0f},
        {91.0f, 0.4f * top, 0.0f, 90.0f, 0.4f * top - 0.025f, 0.0f},  // ratio held at 0.7
        {-3.0f, top, 0.0f, 0.0f, top, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charge);
        WeaponRuleCaches.chargeCapacityKnown = true;
        WeaponRuleCaches.chargeCapacity = 100;
        WeaponRuleCaches.chargeDecayKnown = true;
        WeaponRuleCaches.chargeDecay = 1.0f;
        Ships[0].charge = c.charge;
        Ships[0].vx = c.vx;
        Ships[0].vy = c.vy;
        ApplyChargeSlowing(Ships[0]);
        EXPECT_FLOAT_EQ(Ships[0].charge, c.chargeAfter);
        EXPECT_FLOAT_EQ(Ships[0].vx, c.vxAfter);
        EXPECT_FLOAT_EQ(Ships[0].vy, c.vyAfter);
    }
    // The caches are global, so the values set here would otherwise carry over into later tests.
    ResetWeaponRuleCaches();
}

TEST_F(PlayerFiringTest, ReloadsCountDownUnlessChargeHoldsTheWeapon)
{
    struct Case {
        uint16_t flags2;
        float charge, reload, after;
    };
    // One handler call takes 1 off the reload and stops at 0, so -0.5 becomes 0. A weapon with
    // 0x0020 on a charged ship goes from 0 to 1 instead and is not ready; the flag without charge,
    // or charge without the flag, changes nothing.
    const Case cases[] = {
        {0, 0.0f, 3.0f, 2.0f},      {0, 0.0f, -0.5f, 0.0f},
        {0x0020, 0.0f, 3.0f, 2.0f}, {0x0020, 10.0f, 0.0f, 1.0f},  // held while the ship carries charge
        {0, 10.0f, 3.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags2 << " charge " << c.charge << " reload " << c.reload);
        Reset();
        WeaponRuleCaches.chargeCapacityKnown = true;
        WeaponRuleCaches.chargeCapacity = 100;
        Arm(kGun, 1, 0).flags2 = c.flags2;
        Ships[0].weapons[kGun].reload = c.reload;
        Ships[0].charge = c.charge;
        // No key is down, so this single call is one frame of counting without a shot.
        HandleWeaponKeys(Ships[0]);
        EXPECT_FLOAT_EQ(Ships[0].weapons[kGun].reload, c.after);
    }
    ResetWeaponRuleCaches();
}

}  // namespace playerfiring
