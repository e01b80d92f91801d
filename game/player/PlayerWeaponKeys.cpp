// The weapon keys of the player's handler: Space fires every primary, Ctrl
// the selected secondary, W steps through the secondaries, S puts the
// secondary away; the reloads count down.
#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/UniverseLoading.h"
#include "game/data/WeaponFlags.h"
#include "game/flow/GameLoop.h"
#include "game/player/FlightSounds.h"
#include "game/player/KeyBindings.h"
#include "game/player/KeyLatches.h"
#include "game/player/KeyTests.h"
#include "game/player/FlightKeys.h"
#include "game/player/PlayerFiring.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/player/WeaponCharge.h"
#include "game/player/WeaponRules.h"

#include "platform/Forbidden.h"

namespace {

constexpr int kFireKey = 12;
constexpr int kSecondaryKey = 13;
constexpr int kNextSecondaryKey = 14;
constexpr int kClearSecondaryKey = 15;
// flags: a selected secondary that cannot fire is put away.
constexpr uint16_t kDroppedWhenUnusable = 0x0800;
// flags3: selectable only while it can fire.
constexpr uint16_t kSelectableWhenUsable = 0x0800;
constexpr int16_t kLastGuidedKind = 8;
constexpr int16_t kBackwards = 255;

bool IsSecondary(int16_t w) { return (Weapons[w].flags & kWeaponSecondary) != 0; }

bool Selectable(const ShipObject& ship, int16_t w)
{
    const WeaponType& weapon = Weapons[w];
    if (ship.weapons[w].count <= 0 || !IsSecondary(w)) return false;
    if (weapon.guidance > kLastGuidedKind && weapon.guidance != kFighterBay) return false;
    return (weapon.flags3 & kSelectableWhenUsable) == 0 || CanFireWeapon(ship.slot, w);
}

void DropSecondary(ShipObject& ship)
{
    ship.secondaryWeapon = -1;
    WeaponPanelDirty = true;
}

// A selection no longer carried (or outside the table, from a damaged
// pilot) is put away before it could fire: its reload divides by the count.
void DropUncarried(ShipObject& ship)
{
    const int16_t w = ship.secondaryWeapon;
    if (w != -1 && (w < 0 || w >= kWeaponCount || ship.weapons[w].count <= 0)) DropSecondary(ship);
}

void DropUnusable(ShipObject& ship)
{
    const int16_t w = ship.secondaryWeapon;
    if (w != -1 && (Weapons[w].flags & kDroppedWhenUnusable) != 0 && !CanFireWeapon(ship.slot, w)) DropSecondary(ship);
}

void NextSecondary(ShipObject& ship)
{
    FlightKeyUsed = true;
    bool any = false;
    for (int16_t w = 0; w < kWeaponCount && !any; ++w) any = Selectable(ship, w);
    if (!any) {
        PlayFlightSound(kRefusalSound, 1);
        return;
    }
    WeaponPanelDirty = true;
    PlayFlightSound(kSelectSound, 1);
    const int step = AltHeld() ? kBackwards : 1;
    int w = ship.secondaryWeapon;
    do {
        w = ((w + step) % kWeaponCount + kWeaponCount) % kWeaponCount;
    } while (!Selectable(ship, static_cast<int16_t>(w)));
    ship.secondaryWeapon = static_cast<int16_t>(w);
}

void CountReloads(ShipObject& ship)
{
    const bool charged = GetChargeRatio(ship.slot) > 0.0f;
    const auto step = static_cast<float>(FrameStep);
    for (int16_t w = 0; w < kWeaponCount; ++w) {
        ShipWeaponEntry& entry = ship.weapons[w];
        if (entry.count <= 0) continue;
        if (entry.reload > 0.0f)
            entry.reload -= step;
        else
            entry.reload = 0.0f;
        if (charged && (Weapons[w].flags2 & kWeaponHeldAtFullCharge) != 0) entry.reload = 1.0f;
    }
}

}  // namespace

void HandleWeaponKeys(ShipObject& ship)
{
    if (Weapons == nullptr) return;
    // An aborted jump leaves the timer at -1: not jumping.
    const bool mayFire = ship.jumpTimer <= 0.0f && ship.waitTimer <= 0.0f && !IsShipDisabled(ship.slot);
    if (mayFire && IsGameKeyDown(GameKeys[kFireKey])) {
        FlightKeyUsed = true;
        for (int16_t w = 0; w < kWeaponCount; ++w)
            if (ship.weapons[w].count > 0 && !IsSecondary(w)) FirePlayerWeapon(w);
    }
    DropUncarried(ship);
    if (mayFire && ship.secondaryWeapon != -1 && IsGameKeyDown(GameKeys[kSecondaryKey])) {
        FlightKeyUsed = true;
        FirePlayerWeapon(ship.secondaryWeapon);
    }
    DropUnusable(ship);
    if (LatchedPress(FlightLatch::NextSecondary, IsGameKeyDown(GameKeys[kNextSecondaryKey]))) NextSecondary(ship);
    if (LatchedPress(FlightLatch::ClearSecondary, IsGameKeyDown(GameKeys[kClearSecondaryKey])) &&
        ship.secondaryWeapon != -1) {
        FlightKeyUsed = true;
        DropSecondary(ship);
        PlayFlightSound(kSelectSound, 1);
    }
    CountReloads(ship);
}
