/*
 * Shows or hides two overlay sprites each frame: one follows the DoubleSpeed switch, the other
 * blinks for as long as AttackWarningCounter is positive.
 */
#include "game/ships/FlightIndicators.h"

#include "game/data/SpriteTables.h"
#include "game/flow/GameLoop.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

int16_t AttackWarningCounter = -1;

namespace {

constexpr int16_t kFullLevel = 32;
constexpr int16_t kWarningStepFrames = 5;

void ShowAtFullLevel(Sprite* sprite)
{
    SetSpriteShown(sprite, true);
    sprite->blendLevel = sprite->redLevel = sprite->greenLevel = sprite->blueLevel = kFullLevel;
    sprite->tintAmount = 0;
}

}  // namespace

void DrawDoubleSpeedIndicator()
{
    Sprite* sprite = NavIndicatorSprite;
    if (sprite == nullptr) return;
    if (!DoubleSpeed) {
        SetSpriteShown(sprite, false);
        return;
    }
    ShowAtFullLevel(sprite);
    PlaceSpriteAt(sprite, 0, 0);
}

void HideAlarmSign()
{
    AttackWarningCounter = 0;
    if (HitIndicatorSprite != nullptr) SetSpriteShown(HitIndicatorSprite, false);
}

void DrawHitFlash()
{
    Sprite* sprite = HitIndicatorSprite;
    if (AttackWarningCounter <= 0) {
        if (sprite != nullptr) SetSpriteShown(sprite, false);
        return;
    }
    if (sprite != nullptr) {
        ShowAtFullLevel(sprite);
        // Odd counts show frame 1 and even counts frame 0, so the picture changes each time the
        // counter falls.
        SelectSpriteFrame(sprite, AttackWarningCounter % 2 != 0 ? 1 : 0);
    }
    // The count falls even without a sprite; from 30 the warning lasts about 150 frames.
    if (FrameCounterModulo(kWarningStepFrames) == 0) --AttackWarningCounter;
}
