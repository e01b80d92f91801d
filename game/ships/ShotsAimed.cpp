/*
 * Sums, for each active ship, the damage of the plain shots in flight that target it, and compares
 * that sum with the shield and armour the ship has left. The sum is kept in the ship's
 * shotsAimedAt, so the comparison is only as fresh as the last count.
 */
#include <algorithm>
#include <cmath>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/UniverseLoading.h"
#include "game/ships/Damage.h"

#include "platform/Forbidden.h"

namespace {

constexpr double kShotShare = 0.5;
constexpr float kOutmatchMargin = 1.05f;
constexpr int16_t kPlainShot = 0;

// Held within 16 bits: a wrapped sum made the most outgunned ship look safe.
int16_t AddShot(int16_t aimed, const WeaponType& weapon)
{
    // The sum is cut to a whole number after each shot: from 10, a shot of 5 armour and 4 shield
    // damage gives 14.5, kept as 14.
    const double sum = std::trunc(aimed + (weapon.armourDamage + weapon.shieldDamage) * kShotShare);
    return static_cast<int16_t>(std::clamp(sum, -32768.0, 32767.0));
}

}  // namespace

void CountShotsAimedAt()
{
    if (Ships == nullptr || Shots == nullptr) return;
    for (int16_t slot = 0; slot < kShipSlots; ++slot) {
        ShipObject& ship = Ships[slot];
        if (ship.active == 0) continue;
        ship.shotsAimedAt = 0;
        for (int s = 0; s < kShotCount; ++s) {
            const ShotObject& shot = Shots[s];
            if (shot.life <= 0.0f || shot.target != slot || shot.specialCode != kPlainShot) continue;
            if (!WeaponExists(shot.weapon)) continue;
            ship.shotsAimedAt = AddShot(ship.shotsAimedAt, Weapons[shot.weapon]);
        }
    }
}

bool ShieldsOutmatched(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return false;
    const ShipObject& ship = Ships[slot];
    // With 60 shield and 40 armour a tally of 105 outmatches the ship, 104 does not.
    return static_cast<float>(ship.shotsAimedAt) >= (ship.shield + ship.armour) * kOutmatchMargin;
}
