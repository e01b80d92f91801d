/*
 * Puts fighters and stellar defenders into ship slots and sends a leader's followers off with it.
 * A fighter is built by hand: SetUpFighter copies place, motion and government from the mother
 * ship, then LaunchFighter adds the bay's push, the weapons and a target before resetting the AI.
 * A defender is built by CreateShipFromDude and then has the fields that make it a defender
 * overwritten. The defendedStellar field tells them apart: fighters carry -1, defenders their
 * stellar's index, and RecallEscorts takes only ships with -1.
 */
#include "game/player/EscortPanel.h"
#include "game/ships/Escorts.h"

#include "game/ai/AIGoals.h"
#include "game/data/AITypes.h"
#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipPicks.h"
#include "game/player/Util.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipCreation.h"
#include "game/ships/ShipSlots.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kKeepFree = 8;
constexpr int16_t kDefenderKeepFree = 2;
constexpr int16_t kNoStellarYet = -2;
constexpr int16_t kOrderedToStay = 3;

void ClassWeapons(ShipObject& ship)
{
    const ShipClass& c = ShipClasses[ship.shipClass];
    for (int w = 0; w < kShipWeaponEntries; ++w) {
        ship.weapons[w].count = c.defaultWeaponCounts[w];
        ship.weapons[w].ammo = c.defaultAmmo[w];
    }
}

// The new fighter must be left out because its leader is already set to 0 when this is asked. Slot
// 0 is the player, so the search starts at 1.
bool PlayerHasOtherEscorts(int16_t fighter)
{
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        if (slot != fighter && Ships[slot].active != 0 && Ships[slot].leader == 0) return true;
    }
    return false;
}

void SetUpFighter(int16_t slot, const ShipObject& mother, int16_t fighterClass, const WeaponType& bay)
{
    ShipObject& ship = Ships[slot];
    ship.systemIndex = mother.systemIndex;
    ship.x = mother.x;
    ship.y = mother.y;
    ship.vx = mother.vx;
    ship.vy = mother.vy;
    ship.speed = mother.speed;
    ship.aiType = kAIFighter;
    ship.government = mother.government;
    ship.leader = mother.slot;
    ship.heading = mother.heading;
    ship.defendedStellar = ship.attachedTo = ship.missionExtraLink = ship.navMode = -1;
    ship.person = ship.dude = ship.missionSlot = ship.captureKind = -1;
    ship.aiGoal = ship.aiBehaviour = 0;
    ship.jumpTimer = ship.charge = ship.cloakLevel = 0.0f;
    ship.cloakDirection = ship.damageTally = 0;
    ship.boarded = ship.hiredEscort = ship.hailedOnce = 0;
    ship.lastStellar = ship.previousSystem = kNoStellarYet;
    // The fighter begins with a wait as long as the bay's reload time.
    ship.waitTimer = bay.reloadTime;
    ship.trait = DecideShipTrait(slot) ? 1 : 0;
    ship.scoopEnabled = HasCargoScoop(slot) ? 1 : 0;
    TakeShipClass(slot, fighterClass);
    ship.colorIndex = RandomInt(2);
    // The maxima are read after TakeShipClass has put the fighter's class in the slot; earlier
    // they would not be those of the new ship.
    ship.shield = GetMaxShield(slot);
    ship.armour = GetMaxArmor(slot);
}

}  // namespace

bool LaunchFighter(int16_t mother, int16_t bayWeapon, int16_t* launched)
{
    if (bayWeapon < 0 || bayWeapon >= kWeaponCount || mother < 0 || mother >= kShipSlots) return false;
    const WeaponType& bay = Weapons[bayWeapon];
    // A bay naming no loaded class launches nothing.
    const int16_t fighterClass = static_cast<int16_t>(bay.ammoType - kFirstRecordID);
    if (!ShipClassLoaded(fighterClass)) return false;
    const int16_t slot = AllocShipSlot(Ships[mother].systemIndex, kKeepFree);
    if (slot < 0) return false;
    const ShipObject& from = Ships[mother];
    SetUpFighter(slot, from, fighterClass, bay);
    ShipObject& ship = Ships[slot];
    const int16_t sizeClass = ShipClasses[fighterClass].escortGroup;
    // The first fighter of a player without other escorts drops a standing order of 3 for group 0,
    // so an order given to earlier fighters does not bind it.
    if (mother == 0 && sizeClass == 0 && !PlayerHasOtherEscorts(slot) && EscortGroupOrder[0] == kOrderedToStay) {
        EscortGroupOrder[0] = -1;
    }
    // The player's fighters start without a target; others take over the mother ship's.
    ship.target = mother == 0 ? int16_t{-1} : from.target;
    // An inaccuracy of 10 turns the heading by -10 to 9. This comes before the thrust so that the
    // push follows the changed heading.
    if (bay.inaccuracy > 0) ship.heading += static_cast<float>(RandomInt(2 * bay.inaccuracy) - bay.inaccuracy);
    FloatPoint velocity{ship.vx, ship.vy};
    AddThrust(static_cast<int16_t>(ship.heading), bay.speed, &velocity, GetTopSpeed(slot));
    ship.vx = velocity.x;
    ship.vy = velocity.y;
    ClassWeapons(ship);
    // A fighter never turns on its own side.
    const int16_t target = ship.target;
    if (target >= 0 && target < kShipSlots &&
        (target == ship.leader || (ship.leader != -1 && Ships[target].leader == ship.leader))) {
        ship.target = -1;
    }
    ResetShipAI(slot);
    if (launched != nullptr) *launched = slot;
    return true;
}

int16_t LaunchStellarDefender(int16_t stellar)
{
    if (stellar < 0 || stellar >= kStellarCount) return -1;
    const Stellar& s = StellarAt(stellar);
    if (s.defenceDude < 0 || s.defenceDude >= kDudeCount) return -1;
    int16_t slot = CreateShipFromDude(s.defenceDude, s.systemIndex, kDefenderKeepFree, false);
    // A second try, with the last argument changed, is made before giving up.
    if (slot < 0) slot = CreateShipFromDude(s.defenceDude, s.systemIndex, kDefenderKeepFree, true);
    if (slot < 0) return -1;
    ShipObject& ship = Ships[slot];
    ship.defendedStellar = stellar;
    ship.boarded = 1;
    ship.cloakDirection = 0;
    ship.cloakLevel = ship.waitTimer = 0.0f;
    ship.aiType = kAIWarship;
    ship.missionSlot = ship.leader = -1;
    ship.government = s.government;
    ship.x = s.x;
    ship.y = s.y;
    ship.heading = RandomInt(360);
    ship.speed = 0.0f;
    // Starting from zero discards any motion the created ship had: it leaves the stellar's
    // position at its top speed along the random heading.
    FloatPoint velocity{0.0f, 0.0f};
    MoveByAngle(static_cast<int16_t>(ship.heading), GetTopSpeed(slot), &velocity);
    ship.vx = velocity.x;
    ship.vy = velocity.y;
    AIAttackPlayer(slot);
    StellarAt(stellar).defended = 1;
    return slot;
}

void RecallEscorts(int16_t leader)
{
    if (leader < 0 || leader >= kShipSlots) return;
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        ShipObject& ship = Ships[slot];
        // Matches direct followers only; ships following one of those escorts are not picked here.
        if (ship.active == 0 || ship.leader != Ships[leader].slot || ship.defendedStellar != -1) continue;
        // The leader's jump timer and start tick are copied before the jump call, so that leader
        // and escort share the same timing.
        ship.jumpTimer = Ships[leader].jumpTimer;
        ship.jumpStartTick = Ships[leader].jumpStartTick;
        AIJumpWithLeader(slot);
    }
}
