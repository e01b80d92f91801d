/*
 * Adds a stellar's inverse-square pull to a ship's speed vector.
 */
#include "game/player/Gravity.h"
#include "game/ships/Geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/Forbidden.h"

void ApplyGravityPull(FloatPoint position, FloatPoint stellar, float strength, FloatPoint* speed)
{
    const float dx = std::fabs(position.x - stellar.x) * 0.01f;
    const float dy = std::fabs(position.y - stellar.y) * 0.01f;
    // 1000 units away along x gives 100; 300 units would give 9 and is raised to 30.
    const float d = std::max(dx * dx + dy * dy, 30.0f);
    MoveByAngle(AngleBetween(position, stellar), strength / d, speed);
}
