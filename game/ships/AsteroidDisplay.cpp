/*
 * Moves, spins and draws the asteroid field once per pass. DrawAsteroids first fills slot 0 if
 * that is asked for, then walks the slots: those unused, destroyed, held or without a sprite are
 * hidden and freed, the others go through Show. Show gives the sprite its type's frames, advances
 * the asteroid unless the pass is for display only, and places it in the world. An asteroid too
 * far outside the view gives up its slot.
 */
#include <algorithm>

#include "game/ai/ShipAIDispatch.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/flow/GameLoop.h"
#include "game/player/SpriteSizes.h"
#include "game/ships/DistanceFog.h"
#include "game/ships/EffectPlacement.h"
#include "game/ships/FlightBackground.h"
#include "game/ships/ViewPlacement.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kDestroyedBelow = -31999;
constexpr int16_t kSmallestSpan = 8;
constexpr int32_t kLeaveMargin = 32;

struct Span {
    int16_t width;
    int16_t height;
};

// An asteroid miner needs its quarry in slot 0.
void FillSlotZero()
{
    AsteroidObject& first = Asteroids[0];
    if (!AsteroidSlotZeroRequest || first.inUse != 0) return;
    for (int i = 1; i < kAsteroidCount; ++i) {
        AsteroidObject& a = Asteroids[i];
        if (a.inUse == 0) continue;
        // The sprite is not copied, because each slot keeps its own; the emptied slot's sprite is
        // hidden when DrawAsteroids reaches it.
        first.x = a.x;
        first.y = a.y;
        first.dx = a.dx;
        first.dy = a.dy;
        first.type = a.type;
        first.frame = a.frame;
        first.spin = a.spin;
        first.hitPoints = a.hitPoints;
        first.inUse = 1;
        a.inUse = 0;
        return;
    }
}

Span LargestGraphic()
{
    Span span{kSmallestSpan, kSmallestSpan};
    for (const Sprite* graphic : AsteroidGraphics) {
        if (graphic == nullptr) continue;
        span.width = std::max(span.width, GetSpriteWidth(graphic));
        span.height = std::max(span.height, GetSpriteHeight(graphic));
    }
    return span;
}

Sprite* TypeGraphic(int16_t type)
{
    return type >= 0 && type < kAsteroidGraphicCount ? AsteroidGraphics[type] : nullptr;
}

void Free(AsteroidObject& a)
{
    a.inUse = 0;
    // The sprite is hidden, not released, so the slot can be used again with it.
    if (a.sprite != nullptr) SetSpriteShown(a.sprite, false);
}

float WrapFrame(float frame, int32_t count)
{
    // With 10 frames, -0.5 becomes 9.5 and 10.25 becomes 0.25. Just one turn is corrected, so the
    // spin must stay below a full turn per pass.
    if (frame < 0.0f) return frame + static_cast<float>(count);
    if (frame >= static_cast<float>(count)) return frame - static_cast<float>(count);
    return frame;
}

// One that has left the view by more than its size is taken back to just
// beyond the opposite side.
bool MoveBackIfGone(AsteroidObject& a, Span largest)
{
    const Sprite* sprite = a.sprite;
    const int32_t w = GetSpriteWidth(sprite);
    const int32_t h = GetSpriteHeight(sprite);
    const ShipObject& player = Ships[0];
    bool moved = false;
    // With a view centre of 400, an asteroid is gone to the right once its left edge passes 832;
    // on the other side the limit is twice its own width plus 32 beyond the edge.
    if (sprite->destRect.left > 2 * ViewCenter.h + kLeaveMargin) {
        a.x = player.x - static_cast<float>(ViewCenter.h + 2 * largest.width);
        moved = true;
    }
    if (sprite->destRect.left < -2 * w - kLeaveMargin) {
        a.x = player.x + static_cast<float>(ViewCenter.h + 2 * largest.width);
        moved = true;
    }
    if (sprite->destRect.top > 2 * ViewCenter.v + kLeaveMargin) {
        a.y = player.y - static_cast<float>(ViewCenter.v + 2 * largest.height);
        moved = true;
    }
    if (sprite->destRect.top < -2 * h - kLeaveMargin) {
        a.y = player.y + static_cast<float>(ViewCenter.v + 2 * largest.height);
        moved = true;
    }
    return moved;
}

void Show(AsteroidObject& a, Span largest)
{
    Sprite* sprite = a.sprite;
    // A type without a picture cannot be drawn, hit or left behind: the slot
    // goes back to the field.
    if (ShareSpriteFrames(sprite, TypeGraphic(a.type)) != 0 || sprite->frameCount <= 0) {
        Free(a);
        return;
    }
    // A display-only pass draws the same positions again without moving time on.
    if (!DisplayOnlyPass) {
        const auto step = static_cast<float>(FrameStep);
        a.x += a.dx * step;
        a.y += a.dy * step;
        a.frame += a.spin * step;
    }
    SetSpriteShown(sprite, true);
    // Wrapped before the choice of frame, which drops the fraction; a.frame keeps it, so a slow
    // spin still adds up.
    a.frame = WrapFrame(a.frame, sprite->frameCount);
    SelectSpriteFrame(sprite, static_cast<int32_t>(a.frame));
    // Cleared first, so that the fade of an earlier pass does not remain.
    sprite->blendLevel = 0;
    FadeSpriteByDistance(static_cast<int32_t>(a.x), static_cast<int32_t>(a.y), sprite);
    PlaceSpriteAtWorld(sprite, a.x, a.y, static_cast<int16_t>(GetSpriteWidth(sprite) / 2),
                       static_cast<int16_t>(GetSpriteHeight(sprite) / 2));
    // Tests the sprite's rectangle in the view, so it has to follow the placing.
    if (MoveBackIfGone(a, largest)) Free(a);
}

}  // namespace

void DrawAsteroids()
{
    if (Asteroids == nullptr) return;
    FillSlotZero();
    const Span largest = LargestGraphic();
    for (int i = 0; i < kAsteroidCount; ++i) {
        AsteroidObject& a = Asteroids[i];
        // Slots already free come here too, which hides the sprite of one emptied by FillSlotZero.
        if (a.inUse == 0 || a.hitPoints < kDestroyedBelow || HoldFlags[kAsteroidsHoldFlag] || a.sprite == nullptr) {
            Free(a);
            continue;
        }
        Show(a, largest);
    }
}
