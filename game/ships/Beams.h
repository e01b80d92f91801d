// Beam weapons: each firing takes one entry of the 64-entry beam pool instead
// of a shot. The frame update re-anchors every live beam at its owner's mount
// point, finds what it touches and counts its life down; the sprite world's
// render pass erases the lines drawn last frame and draws the new ones,
// below the ships (after the stellar layer) for weapons that ask for it,
// else on top of everything. Game thread only.
#pragma once

#include <cstdint>

struct BeamObject;
struct SpriteWorld;
struct WeaponType;

// A beam of the weapon from the owner's ship at the target (-1 none; a shot
// slot for target kind 1, a ship slot for -1). A mount point outside 0..3
// lets the owner's mount points of the weapon's kind take turns. The bearing
// is not used: the beam update aims. Nothing when the pool is full, the owner
// is not a ship slot or the weapon does not exist.
void CreateBeam(int16_t owner, int16_t target, int16_t weapon, int16_t bearing, int16_t mountPoint, int16_t targetKind);

// Once per pass of the frame update, last of its handlers; fullFrame on the
// passes that draw.
void HandleBeams(bool fullFrame);

// The sprite world's post-erase hook: last frame's lines restored from the
// background.
void EraseBeams(SpriteWorld* world);
// The stellar layer's after-draw hook: the beams drawn below the ships.
void DrawBeamGlowCallback(SpriteWorld* world);
// The overlay layer's after-draw hook: last frame's lines copied to the
// window, then every other beam drawn.
void DrawBeamsCallback(SpriteWorld* world);

// The weapon of a beam that has an owner; none for a free entry, one without
// an owner or one whose weapon index is outside the table.
const WeaponType* BeamWeapon(const BeamObject& beam);
// A weapon with a segment density draws a chain of jagged segments.
bool IsJaggedBeam(const WeaponType& weapon);
