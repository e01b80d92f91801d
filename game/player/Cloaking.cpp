/*
 * Decides when a ship counts as cloaked and turns cloak requests into a direction for its cloak
 * level. StartCloaking and StartDecloaking change only cloakDirection, never the level, and both
 * use IsShipCloaked to ignore requests that do not apply. Device and scanner questions are
 * answered by walking the ship's effects, and the player's scanner answers are kept in
 * WeaponRuleCaches.
 */
#include "game/player/Cloaking.h"

#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/EffectWalk.h"
#include "game/player/ShipState.h"
#include "game/player/SoundPlay.h"
#include "game/player/StatusBar.h"
#include "game/player/WeaponRuleCaches.h"
#include "game/ships/ShipCloak.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kCloakModifier = 17;
constexpr int16_t kCloakScannerModifier = 30;
// Any bit of this group means the device needs fuel; the next mask does the same for shields.
constexpr int16_t kCloakNeedsFuel = 0x00F0;
constexpr int16_t kCloakNeedsShield = 0x0F00;
constexpr uint16_t kClassCloaksWhileJumping = 0x0400;  // the class's second flags word
constexpr int16_t kStealthTargetingBit = 0x4;
constexpr int16_t kCloakSightBit = 0x8;
// Entries of the interface sound table (snd 380 and 381).
constexpr int kCloakEngageSound = 6;
constexpr int kCloakReleaseSound = 7;
constexpr uint16_t kCloakSoundPriority = 8;

void PlayCloakSound(int index)
{
    PlayGameSound(InterfaceSounds[index], kCloakSoundPriority, EffectsVolume, EffectsVolume);
}

// Looks at all scanners, so bits spread over several devices add up.
bool HasScannerBit(int16_t slot, int16_t bit)
{
    bool found = false;
    ForEachEffect(slot, kCloakScannerModifier, [&](int, int16_t value, int16_t) {
        if ((value & bit) != 0) found = true;
    });
    return found;
}

// The cache is passed by reference: negative means not yet known, 0 no and 1 yes. A change to the
// player's scanners shows only after the cache is made negative again.
bool ScannerAnswer(int16_t slot, int16_t bit, int16_t& playerCache)
{
    if (!ShipSlotInTable(slot)) return false;
    if (slot != 0) return HasScannerBit(slot, bit);
    if (playerCache < 0) playerCache = HasScannerBit(0, bit) ? 1 : 0;
    return playerCache == 1;
}

}  // namespace

// The two thresholds stop the state from flickering. At level 12 a rising cloak does not count
// yet, while a fading one still does.
bool IsShipCloaked(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return false;
    const ShipObject& ship = Ships[slot];
    return ship.cloakLevel > 16.0f || (ship.cloakLevel > 8.0f && ship.cloakDirection < 0);
}

bool CanUseCloak(int16_t slot)
{
    if (!ShipSlotInTable(slot) || IsShipDisabled(slot)) return false;
    // Kept apart from the value, because a device whose value is 0 is valid and has no needs.
    bool found = false;
    int16_t cloak = 0;
    ForEachEffect(slot, kCloakModifier, [&](int, int16_t value, int16_t) {
        found = true;
        cloak = value;
    });
    if (!found) return false;
    const ShipObject& ship = Ships[slot];
    if ((cloak & kCloakNeedsFuel) != 0 && ship.fuel <= 0.0f) return false;
    if ((cloak & kCloakNeedsShield) != 0 && ship.shield <= 0.0f) return false;
    // Only the player's ship is held to the jump rule.
    if (slot != 0 || ship.jumpTimer <= 0.0f) return true;
    const int16_t c = ship.shipClass;
    return c >= 0 && c < kShipClassCount && (ShipClasses[c].flags2 & kClassCloaksWhileJumping) != 0;
}

// Does not ask CanUseCloak, so a caller that cares about the device, fuel or shields must check
// first.
void StartCloaking(int16_t slot)
{
    if (!ShipSlotInTable(slot) || IsShipCloaked(slot)) return;
    ShipObject& ship = Ships[slot];
    // Must come before the direction changes, as the test reads the old direction.
    if (slot == 0 && ship.cloakDirection <= 0) PlayCloakSound(kCloakEngageSound);
    if (ship.cloakLevel <= 0.0f)
        ship.cloakDirection = 1;
    else if (ship.cloakDirection < 0)
        ship.cloakDirection = 0;
    if (ship.shield > 0.0f && CloakDropsShield(slot)) {
        ship.shield = 0.0f;
        if (slot == 0) ShieldPanelDirty = true;
    }
}

void StartDecloaking(int16_t slot)
{
    // Also rejects slots outside the table, which keeps the indexing below in bounds.
    if (!IsShipCloaked(slot)) return;
    ShipObject& ship = Ships[slot];
    if (slot == 0 && ship.cloakDirection >= 0) PlayCloakSound(kCloakReleaseSound);
    if (ship.cloakLevel > 0.0f)
        ship.cloakDirection = -1;
    else if (ship.cloakDirection > 0)
        ship.cloakDirection = 0;
}

bool CanTargetStealthClass(int16_t slot)
{
    return ScannerAnswer(slot, kStealthTargetingBit, WeaponRuleCaches.targetsStealth);
}

bool CanSeeCloaked(int16_t slot) { return ScannerAnswer(slot, kCloakSightBit, WeaponRuleCaches.seesCloaked); }
