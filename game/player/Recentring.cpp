/*
 * Moves the player and what is near him by one common offset, so their distances to each other
 * stay the same. RecenterCoordinates sets ShiftOffset first, and the helpers then read it and the
 * player's old position from shared state. An offset of zero on both axes ends the call early.
 */
#include "game/player/Recentring.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

FloatPoint ShiftOffset = {0.0f, 0.0f};
FloatPoint FrameStartPosition = {0.0f, 0.0f};

namespace {

constexpr float kRecenterLimit = 15000.0f;
constexpr float kRecenterShift = 25000.0f;
constexpr int32_t kNearLimit = 15000;

// At 15,001 the shift gives -9,999, well inside the limit, so the next call does not shift
// straight back.
float AxisShift(float position)
{
    if (position > kRecenterLimit) return -kRecenterShift;
    if (position < -kRecenterLimit) return kRecenterShift;
    return 0.0f;
}

// A beam's end keeps 16-bit coordinates: a shifted end beyond their range is
// held at its edge instead of wrapping to the far side of the system.
int16_t ShiftedBeamCoordinate(int16_t value, float shift)
{
    const float moved = std::trunc(static_cast<float>(value) + shift);
    // Clamped before the cast, since converting a float outside the 16-bit range is undefined:
    // 10,000 + 25,000 becomes 32,767.
    return static_cast<int16_t>(std::clamp(moved, static_cast<float>(std::numeric_limits<int16_t>::min()),
                                           static_cast<float>(std::numeric_limits<int16_t>::max())));
}

void ShiftBeams()
{
    for (int i = 0; i < kBeamCount; ++i) {
        BeamObject& beam = Beams[i];
        for (Point* end : {&beam.start, &beam.end}) {
            end->h = ShiftedBeamCoordinate(end->h, ShiftOffset.x);
            end->v = ShiftedBeamCoordinate(end->v, ShiftOffset.y);
        }
    }
}

template <typename Entry>
void ShiftPool(Entry* pool, int count)
{
    for (int i = 0; i < count; ++i) ShiftIfNearPlayer(pool[i].x, pool[i].y);
}

}  // namespace

void ShiftIfNearPlayer(float& x, float& y)
{
    // Widened to 64 bits so that the absolute value of the lowest 32-bit number still fits.
    const int64_t dx = TruncToInt32(x - Ships[0].x);
    const int64_t dy = TruncToInt32(y - Ships[0].y);
    if (std::llabs(dx) >= kNearLimit || std::llabs(dy) >= kNearLimit) return;
    x += ShiftOffset.x;
    y += ShiftOffset.y;
}

void RecenterCoordinates()
{
    ShipObject& player = Ships[0];
    ShiftOffset = {AxisShift(player.x), AxisShift(player.y)};
    if (ShiftOffset.x == 0.0f && ShiftOffset.y == 0.0f) return;
    for (int16_t slot = 1; slot < kShipSlots; ++slot) ShiftIfNearPlayer(Ships[slot].x, Ships[slot].y);
    ShiftPool(Shots, kShotCount);
    ShiftPool(Explosions, kExplosionEntries);
    ShiftPool(CargoBoxes, kCargoBoxCount);
    ShiftPool(SmokeEntries, kSmokeEntries);
    ShiftPool(Pods, kPodEntries);
    ShiftBeams();
    // The player moves only after the others, because ShiftIfNearPlayer measures from Ships[0];
    // moved earlier, he would leave his neighbours out of range.
    player.x += ShiftOffset.x;
    player.y += ShiftOffset.y;
    FrameStartPosition.x += ShiftOffset.x;
    FrameStartPosition.y += ShiftOffset.y;
}
