// An AI ship firing its selected weapon: the units fired and their supply,
// the reload (salvo, combat rating, bursts, hold-back), recoil and the fold
// of classes that fire only closed.
#include <gtest/gtest.h>

#include <cmath>

#include "game/ai/AIGoals.h"
#include "game/ai/AIWeapons.h"
#include "game/ai/ShipAIDispatch.h"
#include "game/data/WeaponFlags.h"
#include "game/ships/ShipAnimation.h"
#include "platform/Ticks.h"
#include "tests/ai/AIWeaponFixture.h"
#include "tests/support/TestClock.h"

#include "platform/Forbidden.h"

namespace {

using AIWeaponFiring = AIWeaponTest;

// The firing tests arm the shooter by hand, name the weapon in its record and call the firing
// routine directly, leaving the choosers out. What happened is then read from the same record:
// reload, rounds, burst count, fuel, velocity and fold. A shot leaves a reload that blocks the
// next, so repeated shots need it cleared by hand. The folding test goes on through HandleShipAI
// on a manual clock, and the last test fires nothing but checks the reset of the burst timers.
constexpr int16_t kFiredWeapon = 5;

// Leaves fireSecondary alone: the firing routine goes by secondaryWeapon, and shots go off with
// the flag at 0. The slot constants are public in the fixture so that this free function can reach
// them.
void FireSelected(int16_t w)
{
    Ships[AIWeaponTest::kShooter].secondaryWeapon = w;
    AIFireSecondaryWeapon(AIWeaponTest::kShooter);
}

TEST_F(AIWeaponFiring, ReloadBySalvoAndThePlayersCombatRating)
{
    struct Case {
        const char* what;
        bool salvo;
        int16_t ammo;  // own rounds; -1: the weapon needs none
        bool atPlayer;
        // Divided by that strength this gives the units in the row names: 999 is 99.9, below 100,
        // and stretches 30 / 3 = 10 to 17.5; 7999 still gets 1.25 and 8000 drops to 1.1; at 1600
        // units the 10 stands.
        int32_t rating;  // class 0's strength is 10
        float reload;
        int16_t ammoLeft;
    };
    const Case cases[] = {
        {"salvo of 3, rounds for 2", true, 2, false, 0, kReloadTime, 0},
        {"one unit of 3", false, 2, false, 0, kReloadTime / 3.0f, 1},
        {"player below 100 units", false, -1, true, 999, kReloadTime / 3.0f * 1.75f, 0},
        {"player at 150 units", false, -1, true, 1500, kReloadTime / 3.0f * 1.5f, 0},
        {"player at 400 units", false, -1, true, 4000, kReloadTime / 3.0f * 1.25f, 0},
        {"player just below 800 units", false, -1, true, 7999, kReloadTime / 3.0f * 1.25f, 0},
        {"player at 800 units", false, -1, true, 8000, kReloadTime / 3.0f * 1.1f, 0},
        {"player at 1600 units", false, -1, true, 16000, kReloadTime / 3.0f, 0},
        {"another ship, low rating", false, -1, false, 0, kReloadTime / 3.0f, 0},
    };
    for (const Case& c : cases) {
        Disarm();
        WeaponType& w = Arm(kFiredWeapon, -1, 3);
        w.flags = c.salvo ? kWeaponSalvo : uint16_t{0};
        // An ammunition type equal to the weapon's own index draws on the rounds in its own entry;
        // Arm() leaves -1, which needs none.
        if (c.ammo >= 0) w.ammoType = kFiredWeapon;
        Ships[kShooter].weapons[kFiredWeapon].ammo = c.ammo < 0 ? int16_t{0} : c.ammo;
        // Slot 0 is the player, and the rating counts only against that target: the last row has
        // rating 0 yet keeps the plain 10.
        Ships[kShooter].target = c.atPlayer ? int16_t{0} : kFoe;
        KillScore = c.rating;
        FireSelected(kFiredWeapon);
        EXPECT_FLOAT_EQ(Ships[kShooter].weapons[kFiredWeapon].reload, c.reload) << c.what;
        EXPECT_EQ(Ships[kShooter].weapons[kFiredWeapon].ammo, c.ammoLeft) << c.what;
        EXPECT_EQ(Ships[kShooter].leadWeapon, kFiredWeapon) << c.what;
    }
}

// Bursts of 2 shots a unit: firing after firing, the burst count, the reload
// and the rounds left (from 10).
TEST_F(AIWeaponFiring, BurstsEndWithTheBurstReloadAndPayTheirRounds)
{
    struct Step {
        int16_t burst;
        float reload;
        int16_t ammo;
    };
    struct Case {
        const char* what;
        bool salvo;
        bool paidPerBurst;
        int16_t units;
        Step steps[4];
    };
    // Units firing singly share the reload and lengthen the burst: two units give 30 / 2 = 15
    // between shots and 2 * 2 = 4 shots before the 100. In a salvo both go at once, so the burst
    // is over after two firings.
    const Case cases[] = {
        {"one unit", false, false, 1, {{1, 30.0f, 9}, {0, 100.0f, 8}, {1, 30.0f, 7}, {0, 100.0f, 6}}},
        {"one unit, paid per burst", false, true, 1, {{1, 30.0f, 10}, {0, 100.0f, 9}, {1, 30.0f, 9}, {0, 100.0f, 8}}},
        {"two units take twice the shots",
         false,
         false,
         2,
         {{1, 15.0f, 9}, {2, 15.0f, 8}, {3, 15.0f, 7}, {0, 100.0f, 6}}},
        {"salvo of two, paid per burst",
         true,
         true,
         2,
         {{1, 30.0f, 10}, {0, 100.0f, 8}, {1, 30.0f, 8}, {0, 100.0f, 6}}},
    };
    for (const Case& c : cases) {
        Disarm();
        WeaponType& w = Arm(kFiredWeapon, -1, c.units);
        w.ammoType = kFiredWeapon;
        w.burstCount = 2;
        w.burstReload = 100;
        w.flags = c.salvo ? kWeaponSalvo : uint16_t{0};
        // With this flag the rounds are taken by the firing that ends the burst, two at a time in
        // the salvo row: 10, 8, 8, 6.
        w.flags4 = c.paidPerBurst ? kSalvoLimitedByAmmo : uint16_t{0};
        ShipWeaponEntry& entry = Ships[kShooter].weapons[kFiredWeapon];
        entry.ammo = 10;
        for (const Step& step : c.steps) {
            // Only the reload is cleared; the burst count has to carry over from step to step, or
            // no burst would end.
            entry.reload = 0.0f;
            FireSelected(kFiredWeapon);
            EXPECT_EQ(entry.burstCount, step.burst) << c.what;
            EXPECT_FLOAT_EQ(entry.reload, step.reload) << c.what;
            EXPECT_EQ(entry.ammo, step.ammo) << c.what;
        }
    }
}

TEST_F(AIWeaponFiring, HoldBackGlowFuelAndNothingWhenNotReady)
{
    WeaponType& w = Arm(kFiredWeapon, 0);
    w.flags3 = kFiringLightsWeaponGlow;
    w.flags4 = kWeaponHoldsBackOthers;
    w.ammoType = -1005;  // half a unit of fuel a shot
    Arm(7, -1);
    Arm(9, -1);
    ShipObject& shooter = Ships[kShooter];
    // Already longer than the hold-back of 30 + 2, so it must stay 50: holding back raises a
    // shorter reload and does not cut a longer one.
    shooter.weapons[9].reload = 50.0f;
    shooter.fuel = 10.0f;
    shooter.fireFlash = 0.0f;
    FireSelected(kFiredWeapon);
    EXPECT_FLOAT_EQ(shooter.weapons[kFiredWeapon].reload, kReloadTime);
    EXPECT_FLOAT_EQ(shooter.weapons[7].reload, kReloadTime + 2.0f);
    EXPECT_FLOAT_EQ(shooter.weapons[9].reload, 50.0f);
    EXPECT_FLOAT_EQ(shooter.fuel, 9.5f);
    EXPECT_FLOAT_EQ(shooter.fireFlash, 32.0f);
    EXPECT_EQ(shooter.leadWeapon, -1) << "a beam is not led";

    // Reloading, paused, or without fuel: nothing fires.
    FireSelected(kFiredWeapon);
    EXPECT_FLOAT_EQ(shooter.fuel, 9.5f);
    // Cleared so that the pause alone stands in the way; the pause is lifted in turn before the
    // fuel is tested.
    shooter.weapons[kFiredWeapon].reload = 0.0f;
    DisplayOnlyPass = true;
    FireSelected(kFiredWeapon);
    EXPECT_FLOAT_EQ(shooter.weapons[kFiredWeapon].reload, 0.0f);
    DisplayOnlyPass = false;
    // Short of the 0.5 a shot costs. A refused shot must leave reload and fuel as they were
    // instead of spending what is left.
    shooter.fuel = 0.4f;
    FireSelected(kFiredWeapon);
    EXPECT_FLOAT_EQ(shooter.weapons[kFiredWeapon].reload, 0.0f);
    EXPECT_FLOAT_EQ(shooter.fuel, 0.4f);
}

TEST_F(AIWeaponFiring, RecoilPushesBackUnlessTheClassHasNoMass)
{
    struct Case {
        int16_t mass;
        int16_t recoil;
        bool pushed;
    };
    const Case cases[] = {{100, 50, true}, {100, 0, false}, {100, -1, false}, {0, 50, false}, {-5, 50, false}};
    for (const Case& c : cases) {
        Disarm();
        Arm(kFiredWeapon, -1).recoil = c.recoil;
        ShipClasses[kAIClass].mass = c.mass;
        ShipObject& shooter = Ships[kShooter];
        // Heading 0 points along negative y, so a push back shows as a positive vy.
        shooter.heading = 0.0f;
        // Velocity stays in the record, and the first row's push would otherwise show up in the
        // rows that expect none.
        shooter.vx = shooter.vy = 0.0f;
        FireSelected(kFiredWeapon);
        EXPECT_EQ(shooter.vy > 0.0f, c.pushed) << c.mass << " " << c.recoil;
        // Dividing by a mass of 0 would give infinity, and infinity times a zero sine is NaN. A
        // NaN compares false with 0, so the check above could not be relied on to notice it.
        EXPECT_FALSE(std::isnan(shooter.vx) || std::isnan(shooter.vy)) << c.mass << " " << c.recoil;
    }
}

TEST_F(AIWeaponFiring, FoldingClassClosesFirstAndReopens45TicksLater)
{
    ManualClock manual;
    ShipClass& folding = ShipClasses[kAIClass];
    folding.animFlags = kAnimFolding | kAnimUnfoldAfterFiring;
    folding.baseSetsInUse = 4;
    ShipObject& shooter = Ships[kShooter];
    // The last of the four sets, 0 to 3, is fully open; set 0 is closed.
    shooter.foldSet = 3;
    shooter.aiGoal = kGoalFightSh;
    shooter.aiBehaviour = kBehaviourChase;
    Arm(kFiredWeapon, -1);
    FireSelected(kFiredWeapon);
    // Copied, so that both waits count from this first attempt even if a later step stamps the
    // ship again.
    const uint32_t stamp = shooter.secondaryFireTick;
    EXPECT_EQ(shooter.foldState, -1);
    EXPECT_FLOAT_EQ(shooter.weapons[kFiredWeapon].reload, 0.0f) << "nothing fired while open";

    // Closed now; it stays closed until 45 ticks after the attempt.
    shooter.foldSet = 0;
    shooter.foldState = 0;
    const auto handleAfter = [&](uint64_t ms, uint32_t ticks) {
        manual.Advance(ms);
        // ASSERT_TRUE returns from the lambda only: a wait that fails skips the AI step, but the
        // test runs on to its next expectation.
        ASSERT_TRUE(WaitUntil([&] { return TickCount() - stamp >= ticks; }));
        HandleShipAI(kShooter, true);
    };
    handleAfter(650, 38);  // 38 or 39 ticks
    EXPECT_EQ(shooter.foldState, 0);
    // 650 + 120 = 770 ms is about 46 ticks since the attempt, so past the 45; foldState 1 is
    // opening, as -1 was closing.
    handleAfter(120, 45);
    EXPECT_EQ(shooter.foldState, 1);
}

TEST_F(AIWeaponFiring, TurningOnAnAttackerRestartsDefaultBursts)
{
    ShipClass& shipClass = ShipClasses[kAIClass];
    // The first row meets all three conditions: a default weapon of the class, a burst size and a
    // burst reload. Each other row lacks exactly one and must stay untouched.
    const struct {
        int16_t w;
        int16_t defaultCount;
        int16_t burstCount;
        int16_t burstReload;
        bool reset;
    } cases[] = {{3, 1, 2, 100, true}, {4, 0, 2, 100, false}, {5, 1, 0, 100, false}, {6, 1, 2, 0, false}};
    for (const auto& c : cases) {
        WeaponType& w = Arm(c.w, -1);
        w.burstCount = c.burstCount;
        w.burstReload = c.burstReload;
        // The class's counts decide, not the ship's: weapon 4 is armed like the rest but has no
        // default count, so it is skipped.
        shipClass.defaultWeaponCounts[c.w] = c.defaultCount;
        // Mid-burst values that differ from the reset's 0 and 100, so a reset weapon and a skipped
        // one cannot look alike.
        Ships[kShooter].weapons[c.w].burstCount = 1;
        Ships[kShooter].weapons[c.w].reload = 5.0f;
    }
    AIResetWeaponTimers(kShooter);
    for (const auto& c : cases) {
        EXPECT_EQ(Ships[kShooter].weapons[c.w].burstCount, c.reset ? 0 : 1) << c.w;
        // A reset weapon has to wait out its full burst reload before it fires again.
        EXPECT_FLOAT_EQ(Ships[kShooter].weapons[c.w].reload, c.reset ? 100.0f : 5.0f) << c.w;
    }
}

}  // namespace
