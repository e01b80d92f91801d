// What happens when an asteroid is destroyed by a shot or a collision. Game
// thread only.
#pragma once

struct AsteroidObject;

// Drops 50% to 150% of its type's cargo yield as boxes, throws off its debris
// and explosion, leaves its fragments as new asteroids, then frees it and
// hides its sprite. The random draws come in that order.
void BreakAsteroid(AsteroidObject& asteroid);
