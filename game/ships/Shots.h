// Shots in flight: firing a weapon into the shot pool, splitting a shot into
// sub-munitions, steering it by its guidance, and one frame of a shot's life
// with its end (explosion and blast). Game thread only.
#pragma once

#include <cstdint>

struct ShotObject;
struct WeaponType;

// The first slot of the shot pool whose shot has ended (life below -1.0);
// -1 when every shot flies or awaits its end.
int16_t FindFreeShot();
// The shot's vulnerability to each of the four jamming kinds, rolled from
// the weapon's.
void RollJamming(ShotObject& shot, const WeaponType& weapon);
// Whether the weapon's hits, fired by the owner at the target ship, never
// take armour below 1: the weapon says so, or an AI ship means to board a
// target not yet disabled.
bool FiredToDisable(int16_t owner, int16_t target, int16_t weapon);
// A new shot of the weapon from the owner's ship (or from nowhere for an
// owner outside 0..63) at the target ship (-1 none); the slot, or -1 when
// the pool is full or the weapon or its graphic is not usable. A detached
// shot starts at rest at 0, 0 and at no mount point (sub-munitions).
int16_t FireWeapon(int16_t owner, int16_t target, int16_t weapon, bool detached);
// The shot's sub-munitions, fired from where it is, unless its weapon has
// none or the shot's generation has reached the weapon's limit.
void FireSubmunitions(int16_t shot, int16_t target);
// Turns the shot by its guidance, once a frame before it moves.
void GuideShot(int16_t shot);
// One frame of the shot: its end effects when it has run out, else its
// guidance, motion, picture, fade, smoke, trail and period.
void HandleShot(int16_t shot);

// Whether the ship lies in the square of the shot's blast and takes it (the
// firer only when it is the player and the weapon does not spare it).
bool CaughtInBlast(int16_t shot, int16_t slot);

// The off-heading measure of guided shots: the whole-degree difference
// between bearing and heading, without sign, not folded at 180.
int16_t OffHeading(int16_t bearing, float heading);
