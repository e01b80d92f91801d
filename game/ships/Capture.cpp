/*
 * Swaps the player's ship for a boarded one. CaptureOrRetireShip first claims a free slot and
 * copies the old ship into it from Ships[0], then turns that copy into an escort or a hulk, and
 * only then overwrites Ships[0] from the boarded slot. Hull state, weapons and outfits move in
 * that order, since the outfit step works on the weapon entries left by the weapon step. The
 * boarded slot is read until the end and deactivated last.
 */
#include "game/player/StatusBar.h"
#include "game/ships/Capture.h"

#include <algorithm>
#include <iterator>

#include "game/ai/AIGoals.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/UniverseLoading.h"
#include "game/flow/DebugLog.h"
#include "game/flow/FrameUpdate.h"
#include "game/missions/Parser.h"
#include "game/player/Cargo.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipPicks.h"
#include "game/player/ShipState.h"
#include "game/player/Util.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/PlayerWeapons.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipSlots.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kCaptureKeepFree = 1;
constexpr uint16_t kClassFragile = 0x0010;
constexpr int16_t kWeaponModifier = 1;
constexpr int16_t kMessageList = 2002;
constexpr int16_t kCapturedMessage = 304;
constexpr int16_t kNoRoomMessage = 305;
constexpr int16_t kMessageFrames = 360;

void ShowCaptureMessage(int16_t n)
{
    uint8_t text[256] = {};
    GetIndString(text, kMessageList, n);
    ShowStatusMessage(text, kMessageFrames, 0, 12, White, false, false);
}

// A ship holding out at armour just above where it counts as disabled.
float ArmourAboveDisabled(int16_t slot, float margin)
{
    // The fraction follows the class flag: with a maximum of 300 and a margin of 1, a flagged
    // class gets 31 and any other about 101. The margin keeps the result above the fraction
    // itself.
    const bool fragile = (ShipClasses[Ships[slot].shipClass].flags & kClassFragile) != 0;
    return GetMaxArmor(slot) * (fragile ? 0.1f : 0.3333f) + margin;
}

// Overwrites all entries with the class defaults, so weapons the player added to the old ship do
// not stay with it.
void ClassWeapons(ShipObject& ship, int16_t shipClass)
{
    const ShipClass& c = ShipClasses[shipClass];
    for (int w = 0; w < kShipWeaponEntries; ++w) {
        ship.weapons[w].count = c.defaultWeaponCounts[w];
        ship.weapons[w].ammo = c.defaultAmmo[w];
    }
}

// The old ship stays behind in slot n as the player left it.
void LeaveOldShip(int16_t n)
{
    const ShipObject& player = Ships[0];
    ShipObject& ship = Ships[n];
    // The slot gets its class before the fields below are written, so the player's position,
    // motion and links replace whatever the class set-up put there.
    TakeShipClass(n, player.shipClass);
    ship.x = player.x;
    ship.y = player.y;
    ship.vx = player.vx;
    ship.vy = player.vy;
    ship.heading = player.heading;
    ship.desiredHeading = static_cast<int16_t>(player.heading);
    ship.dude = ship.person = ship.navTarget = ship.target = ship.secondaryWeapon = ship.government = -1;
    ship.missionExtraLink = ship.formationLink = ship.missionSlot = -1;
    ship.systemIndex = player.systemIndex;
    ship.hiredEscort = ship.hailedOnce = 0;
    // The trait and the scoop are worked out for slot n itself, so the class must already be in
    // place.
    ship.trait = DecideShipTrait(n) ? 1 : 0;
    ship.scoopEnabled = HasCargoScoop(n) ? 1 : 0;
    ship.slot = n;
    ship.colorIndex = RandomInt(2);
    std::copy(std::begin(player.cargo), std::end(player.cargo), ship.cargo);
}

// Ships led by the boarded one would otherwise keep a leader index whose slot is about to go
// inactive. They drop their targets and return to their class's own behaviour. The boarded slot
// and the new slot n are skipped.
void ReleaseFollowers(int16_t boarded, int16_t n)
{
    for (int16_t slot = 0; slot < kShipSlots; ++slot) {
        ShipObject& ship = Ships[slot];
        if (slot == boarded || slot == n || ship.active == 0 || ship.leader != boarded) continue;
        ship.navTarget = ship.target = -1;
        ship.damageTally = 0;
        ship.leader = -1;
        ship.aiType = ShipClasses[ship.shipClass].aiType;
    }
}

// The old ship follows slot 0, the player, with full fuel. Its armour is raised only if it counts
// as disabled; otherwise it keeps the value it has. The AI reset comes after the leader and AI
// type are set and before the ship is told to follow.
void KeepAsEscort(int16_t n)
{
    ShipObject& ship = Ships[n];
    ship.deathTimer = 0.0f;
    ship.leader = 0;
    ship.aiType = kAIEscort;
    ship.defendedStellar = -1;
    ship.damageTally = 0;
    ship.fuel = static_cast<float>(GetMaxFuel(n));
    if (IsShipDisabled(n)) ship.armour = ArmourAboveDisabled(n, 1.0f);
    LeaderSnapshot[n] = 0;
    ResetShipAI(n);
    AIFollowLeader(n);
}

// The wreck is left with no shield and one point of armour, already marked as boarded and with no
// capture kind.
void KeepAsHulk(int16_t n)
{
    ShipObject& ship = Ships[n];
    ship.shield = 0.0f;
    ship.armour = 1.0f;
    ship.boarded = 1;
    ship.captureKind = -1;
    ship.hiredEscort = ship.hailedOnce = 0;
    // The share goes only to a hired escort of the player, which the hulk is
    // for this one moment.
    ship.leader = 0;
    ship.aiType = kAIEscort;
    TransferCargoShare(n);
    ship.leader = -1;
    ship.aiType = kAINone;
}

// Logs the expression under the class's record number, which is the table index plus
// kFirstRecordID, and then runs it.
void RunClassExpression(const char* what, int16_t shipClass, const char* expression)
{
    DebugLogControlBitTest(what, ShipClasses[shipClass].name, 1, shipClass + kFirstRecordID, expression);
    SetControlBits(expression);
}

void TakeOverShip(const ShipObject& boarded)
{
    ShipObject& player = Ships[0];
    player.shipClass = boarded.shipClass;
    player.x = boarded.x;
    player.y = boarded.y;
    player.vx = boarded.vx;
    player.vy = boarded.vy;
    player.heading = boarded.heading;
    player.desiredHeading = static_cast<int16_t>(boarded.heading);
    player.navTarget = player.target = player.secondaryWeapon = -1;
    int16_t colour[3];
    GetShipColor(boarded.slot, &colour[0], &colour[1], &colour[2]);
    std::copy(std::begin(colour), std::end(colour), PlayerAttributes.shipColor);
    std::copy(std::begin(boarded.cargo), std::end(boarded.cargo), player.cargo);
    // The maximum is capped because RandomInt takes a 16-bit argument. A maximum below 1 gives an
    // empty tank instead of a draw from an empty range.
    const int32_t maxFuel = std::min<int32_t>(GetMaxFuel(0), INT16_MAX);
    player.fuel = maxFuel >= 1 ? static_cast<float>(RandomInt(static_cast<int16_t>(maxFuel))) : 0.0f;
    player.aiType = kAINone;
    player.leader = player.government = -1;
    player.shield = 0.0f;
}

// True when the player owns at least one outfit that survives a ship change and one of its four
// modifiers grants this weapon.
bool KeptWeapon(int16_t weapon)
{
    for (int o = 0; o < kOutfitCount; ++o) {
        const OutfitType& outfit = Outfits[o];
        if (outfit.keptOnShipChange == 0 || PlayerOutfitCounts[o] <= 0) continue;
        for (int m = 0; m < 4; ++m) {
            if (outfit.modifierType[m] == kWeaponModifier && outfit.modifierValue[m] == weapon) return true;
        }
    }
    return false;
}

// Entries not backed by a kept outfit are emptied first. The boarded ship then fills only what is
// empty: a kept weapon with a count of 2 stays at 2 even if the boarded ship has 4.
void TakeOverWeapons(const ShipObject& boarded)
{
    ShipObject& player = Ships[0];
    for (int16_t w = 0; w < kShipWeaponEntries; ++w) {
        if (!KeptWeapon(w)) player.weapons[w].count = player.weapons[w].ammo = 0;
    }
    for (int w = 0; w < kShipWeaponEntries; ++w) {
        if (boarded.weapons[w].count > 0 && player.weapons[w].count < 1) {
            player.weapons[w].count = boarded.weapons[w].count;
        }
        if (boarded.weapons[w].ammo <= 0 || player.weapons[w].ammo >= 1) continue;
        // A fighter bay holds its ammunition in its own entry; other weapons name the entry by
        // ammoType. An ammoType outside the table, such as -1, stores nothing.
        const int16_t into = Weapons[w].guidance == kFighterBay ? static_cast<int16_t>(w) : Weapons[w].ammoType;
        if (into >= 0 && into < kShipWeaponEntries) player.weapons[into].ammo = boarded.weapons[w].ammo;
    }
}

// Outfits that do not survive the change are zeroed before the class defaults are added on top. A
// count of 1 at that point and a default of 2 give 3. The player's weapons are rebuilt last, from
// the finished counts.
void TakeOverOutfits(int16_t shipClass)
{
    for (int o = 0; o < kOutfitCount; ++o) {
        if (Outfits[o].keptOnShipChange == 0) PlayerOutfitCounts[o] = 0;
    }
    SyncOutfitsFromWeapons();
    const ShipClass& c = ShipClasses[shipClass];
    for (int i = 0; i < 8; ++i) {
        const int16_t outfit = c.defaultOutfits[i];
        if (c.defaultOutfitCounts[i] > 0 && outfit >= 0 && outfit < kOutfitCount) {
            PlayerOutfitCounts[outfit] = static_cast<int16_t>(PlayerOutfitCounts[outfit] + c.defaultOutfitCounts[i]);
        }
    }
    RebuildPlayerWeapons();
}

}  // namespace

void CaptureOrRetireShip(int16_t boarded, bool leaveAsHulk)
{
    // Slot 0 is the player, who cannot board himself, so valid slots start at 1.
    if (boarded < 1 || boarded >= kShipSlots) return;
    // The slot is claimed before anything is written, so a failure here can return with nothing to
    // undo.
    const int16_t n = AllocShipSlot(GetCurrentSystem(), kCaptureKeepFree);
    if (n < 0) {
        ShowCaptureMessage(kNoRoomMessage);
        return;
    }
    ShipObject& taken = Ships[boarded];
    // The person aboard the captured ship is marked unavailable.
    if (taken.person >= 0 && taken.person < kPersonCount) PersonAt(taken.person).available = 0;
    const int16_t oldClass = Ships[0].shipClass;
    LeaveOldShip(n);
    ReleaseFollowers(boarded, n);
    if (leaveAsHulk) {
        KeepAsHulk(n);
    } else {
        KeepAsEscort(n);
    }
    CargoPanelDirty = true;
    StatusBarDirty = true;
    // Uses the saved old class and must follow LeaveOldShip, which sets up the slot.
    ClassWeapons(Ships[n], oldClass);
    // Both expressions run while Ships[0] still holds the old class.
    RunClassExpression("retiring", oldClass, ShipClasses[oldClass].onRetire);
    RunClassExpression("capturing", taken.shipClass, ShipClasses[taken.shipClass].onCapture);
    TakeOverShip(taken);
    TakeOverWeapons(taken);
    TakeOverOutfits(taken.shipClass);
    // Only now do the outfits say what the ship's full armour is.
    Ships[0].armour = ArmourAboveDisabled(0, 2.0f);
    // taken refers to the live slot, not a copy, so it is cleared only after its last use.
    taken.active = 0;
    ShowCaptureMessage(kCapturedMessage);
}
