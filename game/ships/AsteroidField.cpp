/*
 * Fills free slots of the shared Asteroids array and gives each one a position, a velocity and a
 * type's look and strength. CreateAsteroidField calls UpdateAsteroidField once for each asteroid
 * the system asks for, then scatters the whole array around Ships[0]. UpdateAsteroidField alone
 * adds at most one, while SpawnAsteroid places one at a given point without looking at the
 * system's number. Both claim a slot by setting inUse and end in Shape, which needs a type already
 * known to be in range.
 */
#include "game/ships/AsteroidField.h"

#include <algorithm>
#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/flow/GameLoop.h"
#include "game/player/ShipState.h"
#include "game/player/Util.h"
#include "game/ships/EffectPlacement.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kViewMargin = 128;
constexpr float kEdgeFactor = 0.7f;
// Keeps half the edge distance at 1 or more, so the depth draw in FromEdge never gets a range of
// 0.
constexpr float kNearestEdge = 2.0f;
constexpr int16_t kTypeDraw = 16;

// The field's span around the player: the view centre's offsets and a margin.
struct FieldSpan {
    int16_t w;
    int16_t h;
};

FieldSpan Span()
{
    return {static_cast<int16_t>(ViewCenter.h + kViewMargin), static_cast<int16_t>(ViewCenter.v + kViewMargin)};
}

const StarSystem* CurrentSystem()
{
    const int16_t s = GetCurrentSystem();
    return Systems != nullptr && s >= 0 && s < kSystemCount ? &SystemAt(s) : nullptr;
}

AsteroidObject* FreeAsteroid()
{
    if (Asteroids == nullptr) return nullptr;
    AsteroidObject* end = Asteroids + kAsteroidCount;
    AsteroidObject* a = std::find_if(Asteroids, end, [](const AsteroidObject& o) { return o.inUse == 0; });
    return a == end ? nullptr : a;
}

int InUse()
{
    if (Asteroids == nullptr) return 0;
    return static_cast<int>(
        std::count_if(Asteroids, Asteroids + kAsteroidCount, [](const AsteroidObject& o) { return o.inUse != 0; }));
}

// Hundredths of a unit: Drift(200, 100) draws 0 to 199 and gives -1.00 to 0.99.
float Drift(int16_t range, int16_t offset) { return static_cast<float>((RandomInt(range) - offset) * 0.01); }

// Anywhere within the span, centred on the player, moving at up to 2 units
// a step on each axis.
void PlaceAround(AsteroidObject& a, FieldSpan span)
{
    const ShipObject& player = Ships[0];
    a.x = static_cast<float>(player.x + RandomInt(span.w) - span.w * 0.5);
    a.y = static_cast<float>(player.y + RandomInt(span.h) - span.h * 0.5);
    a.dx = Drift(400, 200);
    a.dy = Drift(400, 200);
}

// Beyond the view on one side of the axis, drifting back toward the player.
void FromEdge(float centre, float distance, float* at, float* velocity)
{
    const bool beyond = RandomInt(2) == 0;
    const int16_t depth = RandomInt(static_cast<int16_t>(distance / 2));
    if (beyond) {
        *at = centre + distance + depth;
        *velocity = static_cast<float>(RandomInt(200) * -0.01);
    } else {
        *at = centre - distance - depth;
        *velocity = static_cast<float>(RandomInt(200) * 0.01);
    }
}

// The type's frame, spin and strength. A type whose picture has no frames
// gets frame 0 without a draw (one over 0 would restart the generator); the
// display step then drops it.
void Shape(AsteroidObject& a, int16_t type)
{
    const AsteroidType& t = AsteroidTypes[type];
    const Sprite* graphic = AsteroidGraphics[type];
    // Capped because RandomInt takes 16 bits; a larger count would turn negative in the cast.
    const int32_t frames = graphic != nullptr ? std::min<int32_t>(graphic->frameCount, INT16_MAX) : 0;
    a.type = type;
    a.frame = frames > 0 ? static_cast<float>(RandomInt(static_cast<int16_t>(frames))) : 0.0f;
    // The draw is 80 to 120, so the spin is 0.8 to 1.2 times the type's factor, in either
    // direction.
    a.spin = static_cast<float>((RandomInt(41) + 80) * t.spinFactor * 0.01);
    if (RandomInt(2) == 0) a.spin = -a.spin;
    a.hitPoints = t.strength;
}

// Draws until it meets a set bit, so the allowed types are equally likely: mask 0x0005 gives 0 or
// 2. A mask of 0 would loop forever; the caller rules it out.
int16_t RandomType(uint16_t mask)
{
    int16_t type = RandomInt(kTypeDraw);
    while ((mask & (1u << type)) == 0) type = RandomInt(kTypeDraw);
    return type;
}

}  // namespace

void CreateAsteroidField()
{
    const StarSystem* current = CurrentSystem();
    if (current == nullptr || Asteroids == nullptr) return;
    if (current->asteroids < 1) {
        HoldFlags[kAsteroidsHoldFlag] = true;
        return;
    }
    for (int i = 0; i < current->asteroids; ++i) UpdateAsteroidField(false);
    const FieldSpan span = Span();
    // Covers every slot, used or free, so asteroids already in use before this call also move to
    // the player's surroundings.
    for (int i = 0; i < kAsteroidCount; ++i) PlaceAround(Asteroids[i], span);
}

void UpdateAsteroidField(bool fromEdge)
{
    const StarSystem* current = CurrentSystem();
    if (current == nullptr || current->asteroids < 1 || current->asteroidTypes == 0) return;
    // Pieces from SpawnAsteroid count here too, so they hold back new arrivals until enough slots
    // are free.
    if (InUse() >= current->asteroids) return;
    AsteroidObject* a = FreeAsteroid();
    if (a == nullptr) return;
    a->inUse = 1;
    const FieldSpan span = Span();
    if (fromEdge) {
        // The longer side serves both axes: a span of 528 by 428 gives 369.6, and FromEdge adds a
        // depth of 0 to 183.
        const float distance = std::max(kEdgeFactor * std::max(span.w, span.h), kNearestEdge);
        FromEdge(Ships[0].x, distance, &a->x, &a->dx);
        FromEdge(Ships[0].y, distance, &a->y, &a->dy);
    } else {
        PlaceAround(*a, span);
    }
    Shape(*a, RandomType(current->asteroidTypes));
}

void SpawnAsteroid(float x, float y, int16_t type)
{
    if (type < 0 || type >= kAsteroidTypeCount) return;
    AsteroidObject* a = FreeAsteroid();
    if (a == nullptr) return;
    a->inUse = 1;
    a->x = x;
    a->y = y;
    a->dx = Drift(200, 100);
    a->dy = Drift(200, 100);
    Shape(*a, type);
}
