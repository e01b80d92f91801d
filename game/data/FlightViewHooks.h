// The flight view's procedures that the set-up hands to the sprite engine,
// and the angle geometry of the spin tables, owned by the ships and the
// player's rules and installed by the flow at start-up. Until then the
// procedures are none (null), angles are 0 and a sprite is 32 wide. Game
// thread only.
#pragma once

#include <cstdint>

#include "sprites/Sprite.h"
#include "sprites/SpriteLayer.h"

struct FlightViewHooks {
    // The beams' glow under the stellars' layer and the beams over the
    // overlay layer; the world's passes after erasing and after drawing.
    WorldHookPtr drawBeamGlow;
    WorldHookPtr drawBeams;
    WorldHookPtr postErase;
    WorldHookPtr postDraw;
    // The collisions of ships with shots and of shots with asteroids.
    CollisionProcPtr shipShotCollide;
    CollisionProcPtr shotAsteroidCollide;
    // Moves the point the distance along the angle (whole degrees), and the
    // direction from the origin to a point, 0..359.
    void (*moveByAngle)(int16_t angle, float distance, float* x, float* y);
    int16_t (*angleFromOrigin)(float x, float y);
    // The width of the sprite's current frame as the game's rules see it.
    int16_t (*spriteWidth)(const Sprite* sprite);
};

// Every member must be set; null restores the defaults.
void SetFlightViewHooks(const FlightViewHooks* hooks);
const FlightViewHooks& GetFlightViewHooks();
