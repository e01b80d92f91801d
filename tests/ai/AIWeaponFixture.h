// A shooter (slot 1) at the origin heading 10 degrees, aimed at a foe
// (slot 2); weapons made by hand, each without ammunition or sound and
// reaching about 300. Class 0's strength is 10, the unit of the player's
// combat rating.
#pragma once

#include "game/data/RecordTables.h"
#include "game/player/LegalStatus.h"
#include "game/ships/Geometry.h"
#include "tests/ai/AIShipFixture.h"

class AIWeaponTest : public AIShipTest {
public:
    static constexpr int16_t kShooter = 1;
    static constexpr int16_t kFoe = 2;
    static constexpr float kReloadTime = 30.0f;

protected:
    void SetUp() override
    {
        AIShipTest::SetUp();
        MakeTrigTables();
        ShipObject& shooter = Place(kShooter);
        shooter.heading = 10.0f;
        shooter.target = kFoe;
        Place(kFoe);
        PlaceFoe(10, 200.0f);
        ShipClasses[kAIClass].mass = 100;
        ShipClasses[0].strength = 10;
        savedKillScore_ = KillScore;
    }
    void TearDown() override
    {
        KillScore = savedKillScore_;
        AIShipTest::TearDown();
    }

    static WeaponType& Arm(int16_t w, int16_t guidance, int16_t count = 1)
    {
        WeaponType& weapon = Weapons[w];
        weapon = WeaponType{};
        weapon.guidance = guidance;
        weapon.ammoType = -1;
        weapon.sound = -1;
        weapon.range = 300.0f;
        weapon.beamLength = 270;
        weapon.reloadTime = kReloadTime;
        weapon.armourDamage = 10;
        weapon.shieldDamage = 10;
        Ships[kShooter].weapons[w].count = count;
        return weapon;
    }
    static void Disarm()
    {
        for (ShipWeaponEntry& entry : Ships[kShooter].weapons) entry = ShipWeaponEntry{};
        Ships[kShooter].secondaryWeapon = -1;
        Ships[kShooter].fireSecondary = 0;
    }
    // The foe at the bearing and distance from the shooter.
    static void PlaceFoe(int16_t bearing, float distance)
    {
        FloatPoint at{Ships[kShooter].x, Ships[kShooter].y};
        MoveByAngle(bearing, distance, &at);
        Ships[kFoe].x = at.x;
        Ships[kFoe].y = at.y;
    }
    static int16_t Chosen() { return Ships[kShooter].fireSecondary != 0 ? Ships[kShooter].secondaryWeapon : -1; }

private:
    int32_t savedKillScore_ = 0;
};
