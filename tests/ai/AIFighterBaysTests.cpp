// An AI carrier's fighter bays: launching at its target and taking its
// fighters back.
#include <gtest/gtest.h>

#include "game/ai/AIWeapons.h"
#include "game/data/RecordPresence.h"
#include "game/data/UniverseLoading.h"
#include "game/data/WeaponFlags.h"
#include "game/player/StatusBar.h"
#include "tests/ai/AIWeaponFixture.h"

#include "platform/Forbidden.h"

namespace {

using AIFighterBay = AIWeaponTest;

constexpr int16_t kW = 5;

TEST_F(AIFighterBay, FighterLaunchNeedsRoundsATargetInTheSystemAndAFighter)
{
    constexpr int16_t kMissingClass = 300;
    // The tech level decides whether a class exists: 1 makes the fighter's class present, the
    // marker value makes this one missing.
    ShipClasses[kAIClass].techLevel = 1;
    ShipClasses[kMissingClass].techLevel = kMissingClassTechLevel;
    WeaponType& bay = Arm(kW, kFighterBay, 2);
    bay.flags4 = kWeaponHoldsBackOthers;
    Arm(7, -1);
    ShipObject& shooter = Ships[kShooter];
    // Makes one attempt from a clean start. Both reloads go back to 0, since an earlier launch
    // would still hold the weapons back, and a secondary weapon of -1 shows afterwards whether the
    // bay was chosen at all.
    const auto launch = [&](int16_t fighterClass, int16_t ammo, int16_t foeSystem) {
        bay.ammoType = static_cast<int16_t>(fighterClass + 128);
        shooter.weapons[kW].ammo = ammo;
        shooter.weapons[kW].reload = shooter.weapons[7].reload = 0.0f;
        shooter.secondaryWeapon = -1;
        Ships[kFoe].systemIndex = foeSystem;
        AILaunchFighters(kShooter);
    };
    const int16_t here = shooter.systemIndex;
    launch(kAIClass, 0, here);
    EXPECT_EQ(shooter.secondaryWeapon, -1) << "an empty bay is passed over";
    launch(kAIClass, 3, 7);
    EXPECT_EQ(shooter.secondaryWeapon, -1) << "the target is elsewhere";
    // A failed launch keeps the rounds and the reload.
    launch(kMissingClass, 3, here);
    // The bay is chosen before the launch is tried, so it stays selected although no fighter came
    // out.
    EXPECT_EQ(shooter.secondaryWeapon, kW);
    EXPECT_EQ(shooter.weapons[kW].ammo, 3);
    EXPECT_FLOAT_EQ(shooter.weapons[kW].reload, 0.0f);
    launch(kAIClass, 3, here);
    EXPECT_EQ(shooter.secondaryWeapon, kW);
    EXPECT_EQ(shooter.weapons[kW].ammo, 2);
    // Two bays share the work, so the wait is half the reload time. The flag that holds back the
    // others gives weapon 7 that wait plus 2.
    EXPECT_FLOAT_EQ(shooter.weapons[kW].reload, kReloadTime / 2.0f);
    EXPECT_FLOAT_EQ(shooter.weapons[7].reload, kReloadTime / 2.0f + 2.0f);
}

TEST_F(AIFighterBay, RecoveredFighterReturnsToItsBay)
{
    constexpr int16_t kFighter = 6;
    constexpr int16_t kFighterClass = 9;
    struct Case {
        const char* what;
        int16_t carrier;
        int16_t fighterClass;
        int16_t bayAmmoType;  // the fighters' class + 128
        int16_t ammo;
        float reload;
        bool recovered;
        float reloadAfter;
    };
    // An empty bay waits for the longer of its present reload and a full one: 3 rises to
    // kReloadTime, 40 stays. A bay with rounds keeps its reload. Class 9 also fits a bay made for
    // the class whose sprite it borrows.
    const Case cases[] = {
        {"into an empty bay: a full reload", kShooter, kFighterClass, kFighterClass + 128, 0, 3.0f, true, kReloadTime},
        {"empty bay already waiting longer", kShooter, kFighterClass, kFighterClass + 128, 0, 40.0f, true, 40.0f},
        {"bay with rounds", kShooter, kFighterClass, kFighterClass + 128, 2, 3.0f, true, 3.0f},
        {"by the sprite class", kShooter, kFighterClass, kAIClass + 128, 2, 3.0f, true, 3.0f},
        {"no bay for it", kShooter, kFighterClass, 300 + 128, 2, 3.0f, false, 3.0f},
        {"fighter class missing", kShooter, 900, 900 + 128, 2, 3.0f, false, 3.0f},
        {"carrier outside the table", 64, kFighterClass, kFighterClass + 128, 2, 3.0f, false, 3.0f},
        {"the player's carrier", 0, kFighterClass, kFighterClass + 128, 2, 3.0f, true, 3.0f},
    };
    ShipClasses[kFighterClass].spriteSourceClass = kAIClass;
    for (const Case& c : cases) {
        Disarm();
        // Slot 64 has no ship to arm, so the shooter gets the bay instead and the checks show that
        // it was left alone.
        const int16_t carrier = c.carrier == 64 ? kShooter : c.carrier;
        Ships[0].weapons[kW] = ShipWeaponEntry{};
        Arm(kW, kFighterBay).ammoType = c.bayAmmoType;
        // One bay, then its rounds and its remaining reload.
        Ships[carrier].weapons[kW] = ShipWeaponEntry{1, c.ammo, c.reload, 0};
        ShipObject& fighter = Place(kFighter);
        fighter.shipClass = c.fighterClass;
        fighter.leader = c.carrier;
        fighter.aiType = 5;
        // Cleared for each case, as only a fighter returning to the player's ship may set it.
        WeaponPanelDirty = false;
        RecoverFighter(kFighter);
        const ShipWeaponEntry& entry = Ships[carrier].weapons[kW];
        EXPECT_EQ(entry.ammo, c.recovered ? c.ammo + 1 : c.ammo) << c.what;
        EXPECT_FLOAT_EQ(entry.reload, c.reloadAfter) << c.what;
        EXPECT_EQ(fighter.active, c.recovered ? 0 : 1) << c.what;
        // A recovered fighter lets go of its leader; one that was refused keeps even the invalid
        // link 64.
        EXPECT_EQ(fighter.leader, c.recovered ? -1 : c.carrier) << c.what;
        EXPECT_EQ(WeaponPanelDirty, c.recovered && c.carrier == 0) << c.what;
    }
}

}  // namespace
