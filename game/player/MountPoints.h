// Where on a ship's picture its shots leave: four kinds of mount, four points
// each, placed from the class's offsets turned by the heading of the drawn
// frame and squeezed by its ellipse scales. Game thread only.
#pragma once

#include <cstdint>

#include "game/ships/Geometry.h"

// The heading of the frame the ship's hull shows: the frame's share of a
// turn of the class's frames per set; 0 for a slot or class outside its
// table.
int16_t DrawnFrameHeading(int16_t slot);

// Moves position to the ship's mount point of the kind (0..3) at the
// heading; a kind or point outside 0..3 leaves it where it is.
void ComputeMountPoint(int16_t slot, FloatPoint* position, int16_t heading, int16_t kind, int16_t point);

// The point (0..3) of the kind nearest the target, placed from the ship's
// position; the first on ties, 0 without a target or for a kind outside 0..3.
int16_t NearestWeaponMountPoint(int16_t slot, FloatPoint shipPosition, int16_t heading, int16_t kind,
                                const FloatPoint* target);

// Moves position to the next mount point of the weapon's kind and returns
// that point, or -1 when the weapon has no kind 0..3: the kind's points take
// turns, unless the weapon fires from the point nearest a given target.
// The heading is that of the frame the ship's sprite shows.
int16_t NextWeaponMountPoint(int16_t slot, FloatPoint* position, int16_t weapon, const FloatPoint* target);
