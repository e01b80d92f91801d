/*
 * Moves and draws the cargo boxes once per call. DrawCargoBoxes frees boxes whose life has run
 * out, or all of them while the hold flag is set, and advances the others by FrameStep before Show
 * updates their sprites. It also works out afresh whether a collectable box is about.
 */
#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/SpriteTables.h"
#include "game/flow/GameLoop.h"
#include "game/player/SpriteSizes.h"
#include "game/ships/DistanceFog.h"
#include "game/ships/EffectPlacement.h"
#include "game/ships/FlightBackground.h"
#include "game/ships/ViewPlacement.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

bool CargoBoxesPresent = false;

namespace {

constexpr float kFreedLife = -2.0f;
constexpr float kSpinTurn = 36.0f;
constexpr float kFadeLife = 32.0f;
constexpr int16_t kLastFadeLevel = 31;

// Brings the angle into 0 up to but not including 36: 37 gives 1 and -1 gives 35. The subtraction
// comes second because a tiny negative plus 36 can round to exactly 36.
float WrapSpin(float angle)
{
    while (angle < 0.0f) angle += kSpinTurn;
    while (angle >= kSpinTurn) angle -= kSpinTurn;
    return angle;
}

Sprite* BoxGraphic(int16_t kind)
{
    return kind >= 0 && kind < kCargoBoxGraphicCount ? CargoBoxGraphics[kind] : nullptr;
}

// The value lies below -1, which is what FreeBox looks for when it reuses an entry.
void Free(CargoBox& box)
{
    box.life = kFreedLife;
    if (box.sprite != nullptr) SetSpriteShown(box.sprite, false);
}

void Show(CargoBox& box, int index)
{
    Sprite* sprite = box.sprite;
    // A box whose kind has no picture stays out of sight; it still drifts and
    // can be picked up.
    if (ShareSpriteFrames(sprite, BoxGraphic(box.kind)) != 0) {
        SetSpriteShown(sprite, false);
        return;
    }
    sprite->redLevel = sprite->greenLevel = sprite->blueLevel = 0;
    // Fades over the last 32 units of life: 40 left gives level 0, 20 gives 12. The cap holds for
    // a life just below zero.
    sprite->blendLevel =
        box.life >= kFadeLife ? 0 : std::min(static_cast<int16_t>(kFadeLife - box.life), kLastFadeLevel);
    FadeSpriteByDistance(static_cast<int32_t>(box.x), static_cast<int32_t>(box.y), sprite);
    SetSpriteShown(sprite, true);
    SelectSpriteFrame(sprite, static_cast<int32_t>(box.spinAngle));
    PlaceSpriteAtWorld(sprite, box.x, box.y, GetSpriteWidth(sprite), GetSpriteHeight(sprite));
    // PickUpBox finds the box again by this index.
    sprite->userData = index;
}

}  // namespace

void DrawCargoBoxes()
{
    CargoBoxesPresent = false;
    if (CargoBoxes == nullptr) return;
    const auto step = static_cast<float>(FrameStep);
    for (int i = 0; i < kCargoBoxCount; ++i) {
        CargoBox& box = CargoBoxes[i];
        if (box.life < 0.0f || HoldFlags[kCargoBoxesHoldFlag]) {
            Free(box);
            continue;
        }
        box.spinAngle = WrapSpin(box.spinAngle + static_cast<float>(box.spin) * step);
        box.life -= step;
        box.x += box.dx * step;
        box.y += box.dy * step;
        if (box.sprite != nullptr) Show(box, i);
        if (box.collectable != 0) CargoBoxesPresent = true;
    }
}
