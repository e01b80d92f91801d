#include <algorithm>
#include <cstdint>

#include "game/player/Util.h"
#include "game/ships/Effects.h"
#include "game/ships/Geometry.h"
#include "platform/Truncate.h"
#include "sprites/Particles.h"

#include "platform/Forbidden.h"

namespace {

// The generator takes a 16-bit bound: wider ranges are held to its largest
// one rather than wrapping into a negative or zero bound (zero reseeds it).
int16_t RandomBelow(int32_t bound) { return RandomInt(static_cast<int16_t>(std::clamp(bound, 1, INT16_MAX))); }

// 24.8 fixed point, truncated toward zero before the shift.
int32_t Fixed(float value) { return TruncToInt32(value) * 256; }
int32_t FixedMotion(float value) { return TruncToInt32(value * 256.0); }

}  // namespace

void SpawnDebris(int16_t x, int16_t y, float speed, int16_t spread, int16_t lifeMin, int16_t lifeMax, uint32_t colour,
                 int16_t fadeMode, int16_t count, int16_t radius)
{
    for (int i = 0; i < count; ++i) {
        float v = speed;
        if (spread > 0 && spread < 100)
            v = static_cast<float>((100 - spread + RandomInt(2 * spread + 1)) * 0.01 * speed);
        FloatPoint motion{0.0f, 0.0f};
        MoveByAngle(RandomInt(360), v, &motion);

        int16_t life = lifeMin;
        if (lifeMin < lifeMax) life = static_cast<int16_t>(lifeMin + RandomBelow(lifeMax - lifeMin + 1));

        FloatPoint at{static_cast<float>(x), static_cast<float>(y)};
        if (radius > 0) {
            const float distance = static_cast<float>(RandomBelow(radius * 100) * 0.01);
            MoveByAngle(RandomInt(360), distance, &at);
        }
        EmitParticle(static_cast<int32_t>(colour), Fixed(at.x), Fixed(at.y), FixedMotion(motion.x),
                     FixedMotion(motion.y), fadeMode, life);
    }
}
