// The player's handler's upkeep of the ship and the pilot: a target that can
// no longer be held, the under-attack alarm, the countdowns, the money and
// fuel limits, the junk that grows or decays in the hold and the systems
// flown in. Game thread only.
#pragma once

#include <cstdint>

struct ShipObject;

// The two latest answers of the under-attack check, made every 60th frame.
extern bool AttackedLastCheck;
extern bool AttackedNow;

// The most credits a pilot may hold.
constexpr int32_t kCreditCap = 1610612735;

void DropLostTarget(ShipObject& ship);
// Sound 370 when a ship starts attacking the player; the alarm sign blinks
// too while the sound setting is low.
void CheckUnderAttack(const ShipObject& ship);
void RunCountdowns(ShipObject& ship);
void CapCredits(ShipObject& ship);
// Sound 371 while the ship breaks up.
void SoundBreakUpAlarm(const ShipObject& ship);
// Every 250th frame, junk that grows gains a unit while the fleet has room,
// and junk that decays loses one.
void ChangeJunkCargo();
// Money and fuel below 0 become 0.
void ClampMoneyAndFuel(ShipObject& ship);
// The current system and its base system count as explored.
void ExploreCurrentSystem(const ShipObject& ship);
