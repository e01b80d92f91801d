// The pilot abandons a disabled or breaking-up ship: the hull stays behind in
// a free slot and the pilot flies on in a pod-bay craft or the bare pod.
#include <string>

#include "game/ai/AIRelations.h"
#include "game/data/AITypes.h"
#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/flow/DebugLog.h"
#include "game/flow/GameLoop.h"
#include "game/missions/Parser.h"
#include "game/player/FlightKeys.h"
#include "game/player/FlightText.h"
#include "game/player/KeyBindings.h"
#include "game/player/KeyTests.h"
#include "game/player/OutfitEffects.h"
#include "game/player/PlayerDamage.h"
#include "game/player/ShipState.h"
#include "game/player/SoundPlay.h"
#include "game/player/StatusBar.h"
#include "game/player/Util.h"
#include "game/ships/Geometry.h"
#include "game/ships/PlayerWeapons.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipBays.h"
#include "game/ships/ShipEquipment.h"
#include "game/ships/ShipSlots.h"
#include "platform/Ticks.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kEjectKeySlot = 27;
constexpr int16_t kPodClass = 767;
constexpr int16_t kPodFlightFrames = 350;
constexpr float kLateInBreakUp = 30.0f;
constexpr int16_t kCraftText = 52;
constexpr int16_t kCraftFrames = 512;
constexpr int kEjectSound = 5;  // snd 372 of the interface sounds
constexpr uint16_t kEjectSoundPriority = 50;

// The class's hull frames, first frame; nothing for a class without them.
void ShowClassFrames(Sprite* sprite, int16_t shipClass)
{
    Sprite* master = ShipClassInTable(shipClass) ? ShipMasterSprites[kShipBaseSprite][shipClass] : nullptr;
    if (sprite == nullptr || master == nullptr) return;
    ShareSpriteFrames(sprite, master);
    SelectSpriteFrame(sprite, 0);
}

bool EjectWanted(const ShipObject& ship)
{
    // The keys work for a disabled ship as well as a destroyed one; the automatic way below needs
    // a destroyed one.
    if (AltHeld() && IsGameKeyDown(GameKeys[kEjectKeySlot])) return true;
    if (!IsShipDestroyed(0) || !PlayerHasAutoEject(0) || !ShipClassInTable(ship.shipClass)) return false;
    // Whichever mark is higher triggers first. A deathDelay of 100 ejects at 50 left; a delay of
    // 40 ejects at 30, not at its half of 20.
    const float half = static_cast<float>(ShipClasses[ship.shipClass].deathDelay) * 0.5f;
    return ship.deathTimer <= half || ship.deathTimer <= kLateInBreakUp;
}

// The abandoned hull in a free slot; -1 when none is free.
int16_t LeaveHull(const ShipObject& ship)
{
    // Copies position, motion, damage and the running break-up count, so it must be called before
    // HandleEject changes any of them. A result of -1 does not stop the ejection; the pilot just
    // leaves no hull behind.
    const int16_t slot = AllocShipSlot(ship.systemIndex, 0);
    if (slot < 0) return -1;
    ShipObject& hull = Ships[slot];
    hull.aiType = kAINone;
    hull.x = ship.x;
    hull.y = ship.y;
    hull.vx = ship.vx;
    hull.vy = ship.vy;
    hull.heading = ship.heading;
    hull.shipClass = ship.shipClass;
    hull.deathTimer = ship.deathTimer;
    hull.shield = ship.shield;
    hull.armour = ship.armour;
    hull.charge = 0.0f;
    hull.ionColor = 0;
    hull.shieldFlash = 0.0f;
    hull.fireFlash = 0.0f;
    hull.engineGlow = 0;
    hull.bank = 0.0f;
    hull.boarded = 1;
    ShowClassFrames(hull.baseSprite, hull.shipClass);
    return slot;
}

void Retire(int16_t shipClass)
{
    if (!ShipClassInTable(shipClass)) return;
    const ShipClass& c = ShipClasses[shipClass];
    DebugLogControlBitTest("retiring", c.name, 1, shipClass + kFirstRecordID, c.onRetire);
    SetControlBits(c.onRetire);
}

// At least half the capacity: a roll of 10 on a capacity of 200 gives 120. Each call rolls anew,
// so shield, armour and fuel differ in their shares.
float Share(float capacity) { return static_cast<float>(RandomInt(30) + 50) * capacity * 0.01f; }

void BoardCraft(ShipObject& ship, int16_t craft)
{
    ship.shipClass = craft;
    const ShipClass& c = ShipClasses[craft];
    ship.shield = Share(static_cast<float>(c.maxShield));
    ship.armour = Share(static_cast<float>(c.maxArmour));
    ship.fuel = Share(static_cast<float>(c.fuel));
    ship.podCountdown = -1;
    // The name is a Pascal string: its length is in byte 0 and the text starts at byte 1.
    const uint8_t* name = c.name;
    ShowFlightText(
        GameTextString(kCraftText) + " " + std::string(reinterpret_cast<const char*>(name + 1), name[0]) + ".",
        kCraftFrames);
}

void BoardPod(ShipObject& ship)
{
    ship.shipClass = kPodClass;
    const ShipClass& c = ShipClasses[kPodClass];
    ship.shield = static_cast<float>(c.maxShield);
    ship.armour = static_cast<float>(c.maxArmour);
    // Starts the pod's flight; BoardCraft sets -1 instead. Shield and armour are full here, unlike
    // a craft's, and the fuel is left as it was.
    ship.podCountdown = kPodFlightFrames;
    // Happens before RedirectShips, so in the pod case no active ship still has slot 0 as its
    // target there, and only a navTarget of 0 is left to move to the hull.
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        if (Ships[slot].active != 0 && Ships[slot].target == 0) Ships[slot].target = -1;
    }
}

// Attackers turn on the hull; the fleet disbands when only a pod is left.
void RedirectShips(int16_t hull, bool inPod)
{
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        ShipObject& other = Ships[slot];
        if (other.active == 0) continue;
        // When no hull could be left the index is -1, which leaves these ships without a target
        // instead of with the player. An attacker handled here keeps its leader.
        if (AIIsAttackingPlayerSide(slot) && (other.target == 0 || other.navTarget == 0)) {
            if (other.target == 0) other.target = hull;
            if (other.navTarget == 0) other.navTarget = hull;
        } else if (other.leader == 0 && inPod) {
            // Reached only with a pod: escorts stay with a pilot who flies on in a craft.
            other.leader = -1;
        }
    }
}

// Outfits not marked as kept are dropped first, then the new class's weapons and default outfits
// come aboard. ship.shipClass must already be the new class. The attributes are rebuilt last,
// since they depend on the final counts.
void TakeClassEquipment(ShipObject& ship)
{
    for (int16_t o = 0; o < kOutfitCount; ++o)
        if (Outfits[o].keptOnShipChange == 0) PlayerOutfitCounts[o] = 0;
    FillClassWeapons(ship);
    SyncOutfitsFromWeapons();
    const ShipClass& c = ShipClasses[ship.shipClass];
    for (int k = 0; k < 8; ++k) {
        const int16_t o = c.defaultOutfits[k];
        // Defaults add to what was kept: one kept and two by default make three. An index outside
        // the table is skipped.
        if (o >= 0 && o < kOutfitCount && c.defaultOutfitCounts[k] > 0)
            PlayerOutfitCounts[o] += c.defaultOutfitCounts[k];
    }
    ResetPlayerShipCaches();
    UpdatePlayerAttributes();
}

}  // namespace

void HandleEject(ShipObject& ship)
{
    if (!IsShipDisabled(0) && !IsShipDestroyed(0)) return;
    if (!EjectWanted(ship)) return;
    // Set before the ship is asked whether it can eject, so a refused attempt counts as a used key
    // too.
    FlightKeyUsed = true;
    if (!ShipCanEject(0)) return;
    // Has to come first, while the ship still holds the state the hull inherits.
    const int16_t hull = LeaveHull(ship);
    const int16_t oldClass = ship.shipClass;
    // The break-up now belongs to the hull; left running here, it would follow the pilot into the
    // new ship.
    ship.deathTimer = -1.0f;
    ship.target = ship.navTarget = ship.secondaryWeapon = -1;
    StatusBarDirty = true;
    Retire(oldClass);
    // Asked before boarding, because both ways of boarding overwrite the class that has the bay.
    const int16_t craft = ShipHasPodBay(0) ? GetPodBayClass(0) : int16_t{-1};
    if (ShipClassInTable(craft)) {
        BoardCraft(ship, craft);
    } else {
        BoardPod(ship);
    }
    RedirectShips(hull, ship.shipClass == kPodClass);
    ShowClassFrames(ship.baseSprite, ship.shipClass);
    // The class has just changed, so values cached for the old ship must go before GetTopSpeed is
    // asked.
    ResetPlayerShipCaches();
    // The old drift stays with the hull. The pilot sets off at the new ship's top speed along the
    // unchanged heading.
    ship.vx = ship.vy = 0.0f;
    FloatPoint velocity{0.0f, 0.0f};
    MoveByAngle(static_cast<int16_t>(ship.heading), GetTopSpeed(0), &velocity);
    ship.vx = velocity.x;
    ship.vy = velocity.y;
    TakeClassEquipment(ship);
    PlayGameSound(InterfaceSounds[kEjectSound], kEjectSoundPriority, EffectsVolume, EffectsVolume);
    StopSpoolUpSounds();
    ship.jumpTimer = 0.0f;
    ship.deathTimer = -1.0f;
}
