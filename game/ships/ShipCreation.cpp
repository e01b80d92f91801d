/*
 * Builds AI ships in slots of the ship table. The creators check their input, obtain a slot,
 * settle on a loaded class, copy the class and dude data into the slot, and then fit shield,
 * armour and weapons and reset the AI. A creator that claims its slot before the class is known
 * has to release it when no class can be had. CreateSystemDudeShip and CreateShipNearPlayer also
 * choose a position; the two other creators write none themselves.
 */
#include "game/ships/ArrivalDistance.h"
#include "game/ships/ShipCreation.h"

#include "game/ai/AIGoals.h"
#include "game/data/AITypes.h"
#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipPicks.h"
#include "game/player/Util.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipSlots.h"
#include "platform/Ticks.h"

#include "platform/Forbidden.h"

namespace {

constexpr int32_t kTrafficCredits = 10000;
constexpr uint16_t kGovtFlagNoEngineGlow = 0x0800;
// The same bit as kGovtFlagNoEngineGlow, but tested in a mission's flags; the two are not
// interchangeable.
constexpr uint16_t kMissionFixesClass = 0x0800;
constexpr int16_t kMissionShipsHostile = 0;
constexpr float kGuardDistance = 100.0f;
constexpr float kArrivalMargin = 1000.0f;
constexpr float kArrivalSpeed = 50.0f;
constexpr int16_t kPlaceSpread = 1500;
constexpr int16_t kEscortTemperament = 2;

bool ValidDude(int16_t dude) { return dude >= 0 && dude < kDudeCount; }

// The class of the dude's entry, or -1 for an entry outside 0..15 or a class
// that is not in the tables.
int16_t EntryClass(int16_t dude, int16_t entry)
{
    // Also catches the -1 of a pick that found nothing, so callers can pass a pick straight in.
    if (entry < 0 || entry >= 16) return -1;
    const int16_t c = Dudes[dude].shipClasses[entry];
    return ShipClassLoaded(c) ? c : int16_t{-1};
}

// The ship of a dude entry takes the dude's class, government and AI type.
void TakeDudeClass(int16_t slot, int16_t dude, int16_t shipClass)
{
    ShipObject& s = Ships[slot];
    s.dude = dude;
    TakeShipClass(slot, shipClass);
    s.government = Dudes[dude].government;
    s.aiType = DudeAIType(dude, shipClass);
}

// Clears only the active mark; the other fields keep whatever was written.
void Release(int16_t slot) { Ships[slot].active = 0; }

}  // namespace

// Neither index is checked here, so both must be valid already. A dude type of 0 or less falls
// back to the class.
int16_t DudeAIType(int16_t dude, int16_t shipClass)
{
    const int16_t ai = Dudes[dude].aiType;
    return ai >= 1 ? ai : ShipClasses[shipClass].aiType;
}

// Reads the class from the ship itself, so shipClass must be set first. Counts and ammunition are
// overwritten, not added to.
void FitShipFromClass(int16_t slot)
{
    ShipObject& s = Ships[slot];
    const ShipClass& c = ShipClasses[s.shipClass];
    s.shield = static_cast<float>(c.maxShield);
    s.armour = static_cast<float>(c.maxArmour);
    for (int w = 0; w < kShipWeaponEntries; ++w) {
        s.weapons[w].count = c.defaultWeaponCounts[w];
        s.weapons[w].ammo = c.defaultAmmo[w];
    }
}

void PlaceHyperspaceArrival(int16_t slot)
{
    ShipObject& s = Ships[slot];
    FloatPoint at{0.0f, 0.0f};
    // The point starts at the centre and is pushed out in a random direction; the heading is then
    // measured back from it to the centre. Velocity is found the same way, by moving a zero point
    // 50 along that heading.
    MoveByAngle(RandomInt(360), ArrivalDistance() + kArrivalMargin, &at);
    const int16_t heading = AngleBetween(at, FloatPoint{0.0f, 0.0f});
    FloatPoint velocity{0.0f, 0.0f};
    MoveByAngle(heading, kArrivalSpeed, &velocity);
    s.x = at.x;
    s.y = at.y;
    s.heading = heading;
    s.vx = velocity.x;
    s.vy = velocity.y;
    s.jumpTimer = kHyperspaceArriving;
    s.jumpStartTick = TickCount();
}

int16_t CreateSystemDudeShip(int16_t systemIndex, int16_t keep)
{
    if (systemIndex < 0 || systemIndex >= kSystemCount) return -1;
    // Nothing is written to the slot until dude and class are both settled, so the early returns
    // below have nothing to release.
    const int16_t slot = FindFreeShipSlot(keep);
    if (slot < 0) return -1;
    const StarSystem& star = SystemAt(systemIndex);
    const int16_t entry = PickSystemDude(star);
    if (entry < 0) return -1;
    const int16_t dude = star.dudes[entry];
    const int16_t shipClass = EntryClass(dude, PickDudeShipClass(Dudes[dude], false));
    if (shipClass < 0) return -1;

    // The reset comes before the fields are filled in, so that it cannot wipe them.
    ResetShipSlot(slot, systemIndex);
    ShipObject& s = Ships[slot];
    s.dude = dude;
    s.shipClass = shipClass;
    s.government = Dudes[dude].government;
    s.aiType = DudeAIType(dude, shipClass);
    s.heading = RandomInt(360);
    s.credits = kTrafficCredits;
    s.trait = DecideShipTrait(slot) ? 1 : 0;
    s.scoopEnabled = HasCargoScoop(slot) ? 1 : 0;
    s.colorIndex = RandomInt(2);
    const int16_t govt = s.government;
    if (GovernmentInTable(govt) && (Governments[govt].flags & kGovtFlagNoEngineGlow) != 0) s.engineGlow = 0;
    TakeShipClass(slot, shipClass);
    FitShipFromClass(slot);
    ResetShipAI(slot);

    const int16_t firstStellar = star.stellars[0];
    // A warship with no speed could never travel to its post, so it starts 100 from the first
    // stellar. If the system's first stellar is not a valid index, it is scattered like other
    // traffic.
    if (s.aiType == kAIWarship && firstStellar >= 0 && firstStellar < kStellarCount &&
        ShipClasses[shipClass].topSpeed == 0.0f) {
        FloatPoint at{static_cast<float>(StellarAt(firstStellar).x), static_cast<float>(StellarAt(firstStellar).y)};
        MoveByAngle(RandomInt(360), kGuardDistance, &at);
        s.x = at.x;
        s.y = at.y;
    } else {
        // Each axis falls in -750..749 around the centre: a draw of 0 gives -750 and 1499 gives
        // 749.
        s.x = static_cast<float>(RandomInt(kPlaceSpread) - kPlaceSpread / 2);
        s.y = static_cast<float>(RandomInt(kPlaceSpread) - kPlaceSpread / 2);
    }
    return slot;
}

int16_t CreateShipFromDude(int16_t dude, int16_t systemIndex, int16_t keep, bool anyClass)
{
    if (!ValidDude(dude)) return -1;
    // The slot is claimed before the class is picked, hence the release when the pick yields no
    // loaded class.
    const int16_t slot = AllocShipSlot(systemIndex, keep);
    if (slot < 0) return -1;
    const int16_t shipClass = EntryClass(dude, PickDudeShipClass(Dudes[dude], anyClass));
    if (shipClass < 0) {
        Release(slot);
        return -1;
    }
    TakeDudeClass(slot, dude, shipClass);
    ResetShipAI(slot);
    FitShipFromClass(slot);
    return slot;
}

int16_t CreateShipForMission(int16_t dude, int16_t wantedClass, int16_t systemIndex, int16_t missionSlot)
{
    if (!ValidDude(dude) || missionSlot < 0 || missionSlot >= kActiveMissionCount) return -1;
    const int16_t slot = AllocShipSlot(systemIndex, kTrafficSlotsFree);
    if (slot < 0) return -1;
    ActiveMission& mission = ActiveMissions[missionSlot];
    const auto flags = mission.get(Mission::flags);
    // The first matching entry is stored in the mission, so later calls for it use the same one.
    // If class 40 stands in entries 3 and 7, 3 is stored. When the dude does not list the class,
    // the earlier pick is left as it was.
    if (wantedClass != -1 && (flags & kMissionFixesClass) != 0 && mission.get(Mission::shipCount) == 1) {
        for (int16_t e = 0; e < 16; ++e) {
            if (Dudes[dude].shipClasses[e] != wantedClass) continue;
            mission.set(Mission::shipClassPick, e);
            break;
        }
    }
    int16_t entry = mission.get(Mission::shipClassPick);
    // -1 means the mission has no fixed entry. The first draw takes only classes that may appear
    // now; the second accepts any class, so the mission can still get its ship. A drawn entry is
    // not stored.
    if (entry == -1) {
        entry = PickDudeShipClass(Dudes[dude], false);
        if (entry == -1) entry = PickDudeShipClass(Dudes[dude], true);
    }
    const int16_t shipClass = EntryClass(dude, entry);
    if (shipClass < 0) {
        Release(slot);
        return -1;
    }
    Ships[slot].missionSlot = missionSlot;
    TakeDudeClass(slot, dude, shipClass);
    ResetShipAI(slot);
    FitShipFromClass(slot);
    // Comes after ResetShipAI, so that the reset cannot undo the order to attack.
    if (mission.get(Mission::shipGoal) == kMissionShipsHostile) AIAttackPlayer(slot);
    return slot;
}

int16_t CreateShipNearPlayer(int16_t shipClass, int16_t stellar)
{
    // The class is checked before a slot is claimed, so a bad class from a
    // pilot file leaves no empty ship behind.
    if (!ShipClassLoaded(shipClass)) return -1;
    const ShipObject& player = Ships[0];
    const int16_t slot = AllocShipSlot(player.systemIndex, kTrafficSlotsFree);
    if (slot < 0) return -1;
    ShipObject& s = Ships[slot];
    TakeShipClass(slot, shipClass);
    s.aiType = kAIEscort;
    // Slot 0 is the player, which makes the new ship the player's escort.
    s.leader = 0;
    s.aggression = kEscortTemperament;
    FitShipFromClass(slot);
    s.trait = DecideShipTrait(slot) ? 1 : 0;
    s.scoopEnabled = HasCargoScoop(slot) ? 1 : 0;
    s.hiredEscort = 1;
    if (stellar >= 0 && stellar < kStellarCount) {
        s.x = StellarAt(stellar).x;
        s.y = StellarAt(stellar).y;
    } else {
        FloatPoint at{player.x, player.y};
        // The escort starts at a random bearing around the player and takes the player's heading;
        // at a stellar the heading is not set here.
        const int16_t distance = static_cast<int16_t>(RandomInt(50) + 50);
        MoveByAngle(RandomInt(360), distance, &at);
        s.x = at.x;
        s.y = at.y;
        s.heading = player.heading;
    }
    ResetShipAI(slot);
    // Follows both the AI reset and the setting of leader, since the order to follow needs a
    // leader and must outlast the reset.
    AIFollowLeader(slot);
    return slot;
}
