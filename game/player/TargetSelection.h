// The player's two selections, the ship target and the navigation target:
// the candidate searches (also used by the AI and the star map) and the keys
// that change them. Game thread only.
#pragma once

#include <cstdint>

struct ShipObject;
struct StarSystem;

// The record of the player's current system; none before the tables exist
// or for a system outside them.
const StarSystem* PlayerSystemRecord();

// A ship the player may target in the system: slot 1..63 in play, not
// destroyed, not just launched, not cloaked (unless the player sees cloaked
// ships or cloakedToo) and not of a stealth class the player cannot target.
bool IsEligibleTarget(int16_t slot, int16_t systemIndex, bool cloakedToo);
// The player's side for targeting: the player's escorts and their escorts'
// escorts, but no ship of a mission whose special ships escort the player.
bool OnPlayerTargetSide(int16_t slot);

// The next (previous) eligible ship slot of the system after (before)
// current, -1 meaning from the first (last); with Ctrl held only the
// player's side, without it only the others. current when there is none.
int16_t NextTargetCandidate(int16_t current, int16_t systemIndex);
int16_t PrevTargetCandidate(int16_t current, int16_t systemIndex);
// The nearest eligible ship not escorting the player, -1 none; the lower slot
// keeps a tie.
int16_t NearestTarget();
// The same among ships that attack the player's side and are not disabled.
int16_t NearestHostileTarget();
// The landable stellar nearest the ship in its system, -1 none; gates and
// wormholes only within 500 units.
int16_t FindNearestLandable(int16_t slot);

// The bracket of a newly chosen ship target starts wide when its sprite is
// in the view, else closed.
void SetTargetBracket(int16_t slot);
// A stellar of the player's system becomes the navigation target (the click
// plays even when it already was).
void ChooseNavStellar(ShipObject& ship, int16_t stellar);

// Alt+N, N, H, backslash, the stellar keys, then the backquote key or the
// mouse button, in that order; once per press each.
void HandleTargetKeys(ShipObject& ship);
// R: the nearest hostile ship, with Alt the nearest ship.
void HandleNearestTargetKey(ShipObject& ship);

// A click of the mouse button in flight: the escort-orders panel, the
// navigation map panel, a ship's sprite, a stellar's sprite.
void HandleTargetClick(ShipObject& ship);
