#include "game/ships/DistanceFog.h"

#include <algorithm>
#include <cmath>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipState.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

constexpr double kFogFactor = 0.000012;
constexpr int16_t kMostTint = 31;  // 32 would be the background colour alone

}  // namespace

void FadeSpriteByDistance(int32_t x, int32_t y, Sprite* sprite)
{
    if (sprite == nullptr) return;
    const auto dx = static_cast<int64_t>(std::fabs(Ships[0].x - static_cast<float>(x)));
    const auto dy = static_cast<int64_t>(std::fabs(Ships[0].y - static_cast<float>(y)));
    // Squared in 64 bits: past about 46,000 units a 32-bit square wraps and
    // the farthest sprites would lose their fog.
    const double tint = PlayerAttributes.cachedFogLevel * static_cast<double>(dx * dx + dy * dy) * kFogFactor;
    sprite->tintAmount = static_cast<int16_t>(std::clamp(tint, 0.0, double{kMostTint}));
    const int16_t current = GetCurrentSystem();
    sprite->tintColor = current >= 0 && current < kSystemCount ? SystemAt(current).backColor555 : 0u;
}
