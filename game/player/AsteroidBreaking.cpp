/*
 * Turns a destroyed asteroid into cargo boxes, debris, an explosion and fragment asteroids, as its
 * type's record directs. BreakAsteroid runs the helpers in a fixed order, and each helper returns
 * at once when its amount in the type is zero or less.
 */
#include "game/player/AsteroidBreaking.h"

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/player/SpriteSizes.h"
#include "game/player/Util.h"
#include "game/ships/AsteroidField.h"
#include "game/ships/CargoBoxes.h"
#include "game/ships/Effects.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

constexpr float kDebrisSpeed = 0.2f;
constexpr int16_t kDebrisSpread = 40;
constexpr int16_t kDebrisLifeMin = 240;
constexpr int16_t kDebrisLifeMax = 480;
constexpr int16_t kDebrisFadeMode = 32;

void DropCargo(const AsteroidObject& a, const AsteroidType& t)
{
    if (t.cargoAmount <= 0) return;
    // The cast drops the fraction: an amount of 3 gives 1 box at 50% (1.5) and 4 at 150% (4.5),
    // and an amount of 1 gives none below 100%.
    const int boxes = static_cast<int>(t.cargoAmount * (RandomInt(101) + 50) * 0.01);
    // The last argument grows by one for every four types: types 0 to 3 pass 1, types 4 to 7 pass
    // 2.
    for (int i = 0; i < boxes; ++i) DropCargoBox(a.x, a.y, t.cargoKind, static_cast<int16_t>(a.type / 4 + 1));
}

void ThrowDebris(const AsteroidObject& a, const AsteroidType& t)
{
    if (t.debrisCount <= 0) return;
    SpawnDebris(static_cast<int16_t>(a.x), static_cast<int16_t>(a.y), kDebrisSpeed, kDebrisSpread, kDebrisLifeMin,
                kDebrisLifeMax, static_cast<uint16_t>(t.debrisColor), kDebrisFadeMode, t.debrisCount,
                static_cast<int16_t>(GetSpriteHeight(a.sprite) / 3));
}

// -1 when the type names no fragment.
int16_t PickFragmentType(const AsteroidType& t)
{
    const int16_t first = t.fragmentKinds[0];
    const int16_t second = t.fragmentKinds[1];
    if (first != -1 && second != -1) return t.fragmentKinds[RandomInt(2)];
    return first != -1 ? first : second;
}

void LeaveFragments(const AsteroidObject& a, const AsteroidType& t)
{
    const int16_t n = t.fragmentCount;
    if (n <= 0) return;
    // A count of 5 gives 2 to 6 pieces, and a count of 1 gives none. Each piece then draws its own
    // type.
    const int pieces = RandomInt(n) + n / 2;
    for (int i = 0; i < pieces; ++i) {
        const int16_t type = PickFragmentType(t);
        if (type != -1) SpawnAsteroid(a.x, a.y, type);
    }
}

}  // namespace

void BreakAsteroid(AsteroidObject& asteroid)
{
    if (asteroid.type >= 0 && asteroid.type < kAsteroidTypeCount) {
        const AsteroidType& t = AsteroidTypes[asteroid.type];
        DropCargo(asteroid, t);
        ThrowDebris(asteroid, t);
        if (t.explosionType != -1) CreateExplosion(asteroid.x, asteroid.y, t.explosionType, 0, true);
        LeaveFragments(asteroid, t);
    }
    // Freed last, since the steps above still read its position, type and sprite. A type outside
    // the table leaves nothing behind but is freed all the same.
    asteroid.inUse = 0;
    SetSpriteShown(asteroid.sprite, false);
}
