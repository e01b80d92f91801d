/*
 * Throws pods out from a ship and moves them until they fade away. AddPodEffect fills a free entry
 * of the Pods table and DrawTrails advances the entries by FrameStep; a negative life marks an
 * entry as free, and that is the only link between the two.
 */
#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/player/Util.h"
#include "game/ships/DistanceFog.h"
#include "game/ships/EffectPlacement.h"
#include "game/ships/Effects.h"
#include "game/ships/Geometry.h"
#include "platform/Truncate.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

// The class whose hull frames the pods show.
constexpr int16_t kPodClass = kShipClassCount - 1;
// A pod fades out over its last frame steps.
constexpr float kPodFadeSteps = 32.0f;

}  // namespace

void AddPodEffect(const ShipObject& ship)
{
    for (int i = 0; i < kPodEntries; ++i) {
        EffectEntry& e = Pods[i];
        // When every entry is in use, the loop ends and no pod is added.
        if (e.life >= 0.0f) continue;
        e.life = static_cast<float>(150 + RandomInt(100));
        e.x = ship.x;
        e.y = ship.y;
        // The pod starts with the ship's velocity, and a push of 1.0 to 1.9 in a random direction
        // goes on top.
        FloatPoint motion{ship.vx, ship.vy};
        const int16_t angle = RandomInt(360);
        if (e.sprite != nullptr) SetSpriteShown(e.sprite, true);
        MoveByAngle(angle, static_cast<float>((10 + RandomInt(10)) * 0.1), &motion);
        e.dx = motion.x;
        e.dy = motion.y;
        const int16_t d = AngleBetween(FloatPoint{0.0f, 0.0f}, FloatPoint{motion.x * 100.0f, motion.y * 100.0f});
        // Maps the direction of flight to a hull frame: 90 degrees with 36 rotation frames gives
        // frame 9.
        if (e.sprite != nullptr) SelectSpriteFrame(e.sprite, d * ShipClasses[kPodClass].rotationFrames / 360);
        return;
    }
}

void DrawTrails()
{
    for (int i = 0; i < kPodEntries; ++i) {
        EffectEntry& e = Pods[i];
        Sprite* sprite = e.sprite;
        if (e.life < 0.0f) {
            if (sprite != nullptr) SetSpriteShown(sprite, false);
            continue;
        }
        // The pod is still moved once, but its life is now below 0, so its sprite is hidden in
        // this same pass.
        if (HoldFlags[kShotsHoldFlag]) e.life = -1.0f;
        e.x = static_cast<float>(e.x + e.dx * FrameStep);
        e.y = static_cast<float>(e.y + e.dy * FrameStep);
        e.life = static_cast<float>(e.life - FrameStep);
        if (sprite == nullptr) continue;
        PlaceEffectSprite(sprite, e.x, e.y);
        sprite->blendLevel = 0;
        FadeSpriteByDistance(TruncToInt32(e.x), TruncToInt32(e.y), sprite);
        if (e.life >= kPodFadeSteps) {
            sprite->blendLevel = 0;
        } else if (e.life <= 0.0f) {
            SetSpriteShown(sprite, false);
        } else {
            // With 8 steps of life left the blend level is 24.
            sprite->blendLevel = static_cast<int16_t>(TruncToInt32(kPodFadeSteps - e.life));
        }
    }
}
