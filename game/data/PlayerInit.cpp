// InitPlayer: the player's ship and the state kept per pilot.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "game/data/AITypes.h"
#include "game/data/GameRuleHooks.h"
#include "game/data/PilotStateHooks.h"
#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "game/data/WorldReset.h"
#include "platform/Forbidden.h"

namespace {

// Puts the player's ship, slot 0, and the state kept per pilot back to their starting values,
// either for a new game or for a pilot who keeps some of it. InitPlayer runs the steps in order:
// the ship is set to class 0, that class's default weapons are mounted, and then the per-pilot
// state is cleared. Money, exploration and legal records are reset only for a new game. What other
// modules own is reached through the rule and pilot-state hooks.
constexpr int32_t kNewGameMoney = 10000;

void ResetPlayerShip()
{
    ShipObject& s = Ships[0];
    s.x = s.y = 50.0f;
    s.vx = s.vy = s.thrust = s.speed = 0.0f;
    s.heading = 0.0f;
    s.desiredHeading = 0;
    s.shipClass = 0;
    s.active = 1;
    s.systemIndex = 0;
    s.aiType = kAINone;
    s.government = -1;
    s.leader = -1;
    s.target = s.navTarget = s.navMode = s.secondaryWeapon = -1;
    s.missionSlot = s.person = -1;
    s.aiGoal = s.aiBehaviour = 0;
    s.deathTimer = -999.0f;
    s.classScale = 1.0f;
    s.waitTimer = s.jumpTimer = 0.0f;
    const GameRuleHooks& rules = GetGameRuleHooks();
    // The class is already set here, and the caches go before the maxima are asked for, so that no
    // value cached for the previous ship fills shield, armour or fuel.
    rules.resetShipCaches();
    s.shield = rules.maxShield(0);
    s.armour = rules.maxArmor(0);
    s.fuel = static_cast<float>(rules.maxFuel(0));
}

void ResetPerPilotState(bool newGame)
{
    // A new game clears every outfit; otherwise those marked as kept on a ship change stay.
    for (int i = 0; i < kOutfitCount; ++i)
        if (newGame || Outfits[i].keptOnShipChange == 0) PlayerOutfitCounts[i] = 0;
    std::memset(Ships[0].cargo, 0, sizeof Ships[0].cargo);
    for (int i = 0; i < kJunkCount; ++i) JunkTypes[i].held = 0;
    for (int i = 0; i < kExplosionEntries; ++i) Explosions[i].framePosition = -1;
    for (int i = 0; i < kSmokeEntries; ++i) SmokeEntries[i].framePosition = -1;
    for (int i = 0; i < kShipClassCount; ++i) {
        ShipClasses[i].shipyardRoll = static_cast<int16_t>(GetPilotStateHooks().randomInt(100) + 1);
        ShipClasses[i].hireRoll = static_cast<int16_t>(GetPilotStateHooks().randomInt(100) + 1);
    }
    for (int i = 0; i < kOutfitCount; ++i)
        Outfits[i].dailyRoll = static_cast<int16_t>(GetPilotStateHooks().randomInt(100) + 1);
    const GameRuleHooks& rules = GetGameRuleHooks();
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot)
        if (rules.isMissionRunning(slot)) rules.abortMission(slot, false);
    rules.rollMissionOffers();
    GetPilotStateHooks().resetDrift();
}

void StartNewGame()
{
    Ships[0].credits = kNewGameMoney;
    for (int16_t i = 0; i < kSystemCount; ++i) {
        // A system or person not reached yet is unexplored and unmet already.
        if (i < SystemsReached) SystemAt(i).explored = 0;
        PlayerLegalRecord[i] = GetGameRuleHooks().initialLegalRecord(i);
    }
    // The links can be walked while SystemAt reaches further slots, because the table never moves.
    for (int16_t link : SystemAt(Ships[0].systemIndex).links) {
        if (link < 0 || link >= kSystemCount) continue;
        SystemAt(link).explored = 1;
        const int16_t base = GetGameRuleHooks().baseSystem(link);
        if (base >= 0 && base < kSystemCount) SystemAt(base).explored = 1;
    }
    for (int i = 0; i < kNebulaCount; ++i) Nebulae[i].explored = 0;
    ForEachReachedPerson([](Person& p, int32_t) { p.met = 0; });
}

}  // namespace

void GiveDefaultWeapons()
{
    ShipObject& s = Ships[0];
    for (ShipWeaponEntry& w : s.weapons) w.count = w.ammo = 0;
    const ShipClass& c = ShipClasses[s.shipClass];
    for (int w = 0; w < kWeaponCount; ++w) {
        s.weapons[w].count = c.defaultWeaponCounts[w];
        if (c.defaultAmmo[w] <= 0) continue;
        // A bay's ammunition type names the class it launches, not a weapon.
        const int16_t source = Weapons[w].ammoType;
        // Ammunition is held in the entry of the weapon that supplies it: if weapon 5 has
        // ammunition type 9, its load goes to entry 9, but a bay or an out-of-range type uses
        // entry 5.
        const bool ownEntry = Weapons[w].guidance == kFighterBay || source < 0 || source >= kShipWeaponEntries;
        s.weapons[ownEntry ? w : source].ammo = c.defaultAmmo[w];
    }
}

void InitPlayer(bool newGame)
{
    ResetPlayerShip();
    GiveDefaultWeapons();
    ResetPerPilotState(newGame);
    GetPilotStateHooks().endHints();
    if (newGame) StartNewGame();
    // A QuickDraw Point holds the vertical coordinate first, so a system at x 30, y -12 gives
    // {-12, 30}.
    const StarSystem& current = SystemAt(Ships[0].systemIndex);
    *GetPilotStateHooks().starMapCenter = Point{current.y, current.x};
    GetGameRuleHooks().updatePlayerAttributes();
}
