// Fresh states for a pilot: the player's ship and per-pilot state, and the
// world of a new game. Game thread only.
#pragma once

// Resets the player's ship, weapons, cargo and the per-pilot state, with new
// rolls for classes, outfits and missions (in that order). newGame also gives
// the money, exploration and legal records a new pilot starts with, and drops
// the outfits that would otherwise be kept across a ship change.
void InitPlayer(bool newGame);
// The player's weapon entries emptied, then filled with the class's default
// weapons; a default ammunition goes to the entry of the weapon that supplies
// it, or to the weapon's own entry for a fighter bay and for an ammunition
// type that names no weapon.
void GiveDefaultWeapons();

// The world of a new game: persons, stellars, control bits, disasters, the
// run-time pools, nebulae, background stars and the date.
void ResetUniverse();

// Every stellar as a new game finds it: dominated when its data says so,
// destroyed (with its regeneration days to go) or at full strength.
void ResetStellarStates();
// Both InitObjects and ResetUniverse end with these: the date, 250 years on
// from today, the pilot names of a fresh game ("No Name"), and no screen
// selections.
void ResetDateAndSelections();
