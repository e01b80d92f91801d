// What a beam touches: the nearest ship, or else asteroid, within its length
// and its aiming cone. Only for the beam update's own files.
#pragma once

#include <cstdint>

#include "game/ships/Geometry.h"

struct WeaponType;

struct BeamTouch {
    int16_t index;  // -1 nothing
    double length;  // from the beam's start to where it meets the target's outline
};

// Takes the ships' places and sizes for the searches of one pass of the beam
// update; ships do not move or change within it.
void GatherBeamCandidates();
// The ship the owner's beam of the weapon touches from start along aim.
BeamTouch FindBeamShip(int16_t owner, const WeaponType& weapon, FloatPoint start, int16_t aim);
// The asteroid the beam touches.
BeamTouch FindBeamAsteroid(const WeaponType& weapon, FloatPoint start, int16_t aim);
