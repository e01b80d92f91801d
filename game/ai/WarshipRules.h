// The rules the warship, pirate and interceptor choosers share: how a
// government's standing towards the player turns its ships, and when a ship
// losing a fight runs. Game thread only.
#pragma once

#include <cstdint>

struct ShipObject;

// Government flags read by the armed choosers.
constexpr uint16_t kGovtFlagAttacksPlayer = 0x0004;  // attacks the player on sight
constexpr uint16_t kGovtFlagWarshipsRetreat = 0x0010;
constexpr uint16_t kGovtFlagNeverAttacksPlayer = 0x0040;
constexpr uint16_t kGovtFlagInterceptorsRetreat = 0x0100;

// The class's second flags: the class fights only while its ammunition lasts.
constexpr uint16_t kClassNeedsAmmunition = 0x0080;

// A ship of a government that attacks the player on sight turns on a player
// it sees; one whose government never does leaves the player's side alone.
// Only for a ship in the system, not arriving or leaving.
void AIApplyGovernmentHostility(int16_t slot);
// A fighting ship whose odds pass its government's threshold (twice that
// while allied reinforcements are on their way) runs; retreatFlag is the
// government flag that allows its kind to run.
void AIRetreatByOdds(int16_t slot, uint16_t retreatFlag);
// A class that depends on ammunition runs once some of it is spent.
void AIRetreatWhenOutOfAmmunition(int16_t slot);
// Whether the ship has a target: a ship slot (a stale code outside the table
// counts as none).
bool AIHasTarget(const ShipObject& ship);
