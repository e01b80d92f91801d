// The time step and the render of the sprite world.
//
// The work frame always holds the last render's picture. A render restores
// from the background only the old places of the sprites that changed, draws
// the changed sprites, repaints still sprites only where an erase cut into
// them, and copies only the changed places to the window. Rectangles are
// widened to whole 32-bit words so that the copies move whole words, and a
// sprite that moved far is copied as its old and new places instead of their
// large union.

#include <algorithm>

#include "platform/PlatformCore.h"
#include "sprites/LayerWalk.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteWorld.h"
#include "sprites/WorldInternal.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

WorldProfileProc gProfileBegin = nullptr;
WorldProfileProc gProfileEnd = nullptr;

void BeginSection(int16_t section)
{
    if (gProfileBegin != nullptr) gProfileBegin(section);
}

void EndSection(int16_t section)
{
    if (gProfileEnd != nullptr) gProfileEnd(section);
}

// Inclusive: a rectangle that only reaches a frame's edge still touches it.
bool Touches(const Rect& r, const Rect& frame)
{
    return r.left <= frame.right && r.right >= frame.left && r.bottom >= frame.top && r.top <= frame.bottom;
}

bool OverlapsStrictly(const Rect& a, const Rect& b)
{
    return a.top < b.bottom && a.bottom > b.top && a.left < b.right && a.right > b.left;
}

int64_t Area(const Rect& r) { return int64_t{RectWidth(r)} * RectHeight(r); }

Rect BoundingBox(const Rect& a, const Rect& b)
{
    return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                std::max(a.right, b.right)};
}

void Draw(Sprite* sprite, SpriteFrame* work, const Rect* source, const Rect* destination)
{
    CurrentSprite = sprite;
    sprite->drawProc(sprite->currentFrame, work, source, destination);
    CurrentSprite = nullptr;
}

bool Drawable(const Sprite* sprite) { return sprite->currentFrame != nullptr && sprite->drawProc != nullptr; }

void RunLayerHook(SpriteWorld* world, const SpriteLayer* layer)
{
    if (layer->drawProc != nullptr) layer->drawProc(world);
}

void RunWorldHook(SpriteWorld* world, WorldHookPtr hook)
{
    if (hook != nullptr) hook(world);
}

void SettleSprite(Sprite* sprite)
{
    sprite->oldRect = sprite->destRect;
    sprite->unionRect = sprite->destRect;
    sprite->needsDraw = 0;
    sprite->beingHidden = 0;
    sprite->skipErase = 0;
}

void StepFrame(Sprite* sprite, uint32_t worldMs)
{
    if (sprite->frameInterval < 0 || !sprite->currentFrame->locked) return;
    if (worldMs - sprite->lastFrameTime < static_cast<uint32_t>(sprite->frameInterval)) return;
    sprite->lastFrameTime = worldMs;
    int32_t index =
        static_cast<int32_t>(static_cast<uint32_t>(sprite->frameIndex) + static_cast<uint32_t>(sprite->frameStep));
    if (index < sprite->firstIndex) {
        index = sprite->lastIndex;
    } else if (index > sprite->lastIndex) {
        index = sprite->firstIndex;
    }
    // The range comes from the sprite's owner: never index past the array.
    const int32_t lastSlot = std::max(sprite->frameCapacity - 1, 0);
    index = std::clamp(index, 0, lastSlot);
    sprite->frameIndex = index;
    if (sprite->frameProc != nullptr) {
        sprite->frameProc(sprite, sprite->frames[index], &index);
        index = std::clamp(index, 0, lastSlot);
    }
    if (sprite->frames[index] != sprite->currentFrame) SelectSpriteFrame(sprite, index);
}

void StepMove(Sprite* sprite, uint32_t worldMs)
{
    if (sprite->moveInterval < 0) return;
    if (worldMs - sprite->lastMoveTime < static_cast<uint32_t>(sprite->moveInterval)) return;
    sprite->lastMoveTime = worldMs;
    if (sprite->moveProc != nullptr) sprite->moveProc(sprite);
}

// True when the default erase between the two frames is a plain copy that
// the frame blitter makes alike: both locked 16-bit frames with pixels and
// one rectangle (CopyFrameRect cuts to the work frame, BlitRect to both).
bool PlainErase(const SpriteWorld* world)
{
    const SpriteFrame* back = world->backFrame;
    const SpriteFrame* work = world->workFrame;
    const Rect& a = back->frameRect;
    const Rect& b = work->frameRect;
    return world->eraseProc == CopyFrameRect && back->port != nullptr && work->port != nullptr && back->locked &&
           work->locked && back->depth == 16 && work->depth == 16 && a.top == b.top && a.left == b.left &&
           a.bottom == b.bottom && a.right == b.right;
}

// Erases go straight to the frame blitter when that gives the same pixels:
// the world's many small erases skip the general copier's clipping and dispatch.
void EraseRect(SpriteWorld* world, const Rect* rect)
{
    if (PlainErase(world)) {
        BlitRect(world->backFrame, world->workFrame, rect, rect);
    } else {
        world->eraseProc(world->backFrame, world->workFrame, rect, rect);
    }
}

// Erase pass: collects the changed sprites (in layer and sprite order) and
// restores the background under their old places.
Sprite* EraseChangedSprites(SpriteWorld* world)
{
    Sprite* changed = nullptr;
    Sprite** tail = &changed;
    SpriteFrame* work = world->workFrame;
    for (SpriteLayer* layer = world->firstLayer; layer != nullptr; layer = layer->nextLayer) {
        for (Sprite* sprite = layer->firstSprite; sprite != nullptr; sprite = sprite->next) {
            if (sprite->currentFrame == nullptr || !sprite->currentFrame->locked) continue;
            if (!((sprite->needsDraw && sprite->visible) || sprite->beingHidden)) continue;
            sprite->nextChanged = nullptr;
            *tail = sprite;
            tail = &sprite->nextChanged;
            if (sprite->firstDraw) {
                if (!sprite->beingHidden) sprite->oldRect = sprite->destRect;
                sprite->firstDraw = 0;
            }
            sprite->separateCopy = 0;
            sprite->unionRect = BoundingBox(sprite->destRect, sprite->oldRect);
            AlignToWords(work, &sprite->unionRect);
            AlignToWords(work, &sprite->oldRect);
            if (Area(sprite->unionRect) > 2 * Area(sprite->oldRect)) sprite->separateCopy = 1;
            const bool keepOldPlace = sprite->skipErase && !sprite->beingHidden;
            if (!keepOldPlace && Touches(sprite->oldRect, work->frameRect)) {
                EraseRect(world, &sprite->oldRect);
            }
        }
    }
    return changed;
}

// A still sprite whose pixels an erase overwrote is drawn again in the
// overlap only.
void RedrawOverlappedSprite(SpriteWorld* world, Sprite* sprite, const Sprite* changed)
{
    const Rect& dest = sprite->destRect;
    const Rect& frameRect = sprite->currentFrame->frameRect;
    for (const Sprite* c = changed; c != nullptr; c = c->nextChanged) {
        if (!OverlapsStrictly(sprite->oldRect, c->unionRect)) continue;
        Rect overlap{};
        if (!SectRect(&dest, &c->unionRect, &overlap)) continue;
        const Rect source{Wrap16(frameRect.top + overlap.top - dest.top),
                          Wrap16(frameRect.left + overlap.left - dest.left),
                          Wrap16(frameRect.bottom + overlap.bottom - dest.bottom),
                          Wrap16(frameRect.right + overlap.right - dest.right)};
        Draw(sprite, world->workFrame, &source, &overlap);
    }
}

void DrawSprites(SpriteWorld* world, const Sprite* changed)
{
    SpriteFrame* work = world->workFrame;
    for (SpriteLayer* layer = world->firstLayer; layer != nullptr; layer = layer->nextLayer) {
        for (Sprite* sprite = layer->firstSprite; sprite != nullptr; sprite = sprite->next) {
            if (!sprite->visible || !Drawable(sprite)) continue;
            if (!sprite->needsDraw) {
                RedrawOverlappedSprite(world, sprite, changed);
            } else if (Touches(sprite->destRect, work->frameRect)) {
                Draw(sprite, work, &sprite->currentFrame->frameRect, &sprite->destRect);
            }
        }
        RunLayerHook(world, layer);
    }
}

// A work-frame rectangle and its place on the window. Only the part inside
// the work frame is ever read, whatever the sizes of the two frames.
bool ScreenPlace(const SpriteWorld* world, const Rect& rect, Rect* inside, Rect* onScreen)
{
    if (!SectRect(&rect, &world->workFrame->frameRect, inside)) return false;
    *onScreen = *inside;
    OffsetRect(onScreen, world->screenRect.left, world->screenRect.top);
    return Touches(*onScreen, world->screenFrame->frameRect);
}

void CopyToScreen(SpriteWorld* world, const Rect& rect)
{
    Rect inside{};
    Rect onScreen{};
    if (ScreenPlace(world, rect, &inside, &onScreen))
        BlitRect(world->workFrame, world->screenFrame, &inside, &onScreen);
}

void UpdateScreen(SpriteWorld* world, Sprite* changed)
{
    DrawIntoFrame(world->screenFrame);
    // While copies are off the flags stay set: the sprites reach the window
    // on a later render.
    if (!world->screenCopyEnabled) return;
    for (Sprite* sprite = changed; sprite != nullptr && AlwaysTrue(); sprite = sprite->nextChanged) {
        if (sprite->separateCopy) {
            CopyToScreen(world, sprite->destRect);
            CopyToScreen(world, sprite->oldRect);
        } else {
            CopyToScreen(world, sprite->unionRect);
        }
        SettleSprite(sprite);
    }
}

}  // namespace

void SetWorldProfileHooks(WorldProfileProc begin, WorldProfileProc end)
{
    gProfileBegin = begin;
    gProfileEnd = end;
}

void ProcessSpriteWorld(SpriteWorld* world)
{
    RequireWorld(world != nullptr, __LINE__);
    const uint64_t now = Platform_Microseconds();
    const uint64_t elapsed = (now - world->lastSample) / 1000;
    if (elapsed != 0) {
        world->worldMs += static_cast<uint32_t>(elapsed);
        world->lastSample = now;
    }
    if (world->worldMs - world->lastTickTime < static_cast<uint32_t>(world->frameInterval)) {
        world->tickDue = 0;
        return;
    }
    world->tickDue = 1;
    world->lastTickTime = world->worldMs;
    for (SpriteLayer* layer = world->firstLayer; layer != nullptr; layer = layer->nextLayer) {
        for (Sprite* sprite = layer->firstSprite; sprite != nullptr;) {
            Sprite* next = sprite->next;
            if (sprite->currentFrame != nullptr) {
                LockFrame(sprite->currentFrame);
                StepFrame(sprite, world->worldMs);
                StepMove(sprite, world->worldMs);
            }
            sprite = NextInLayer(sprite, next, layer);
        }
    }
    world->screenCopyEnabled = 1;
}

void AnimateSpriteWorld(SpriteWorld* world)
{
    RequireWorld(world != nullptr, __LINE__);
    if (!AlwaysTrueForWorld(world) || !world->tickDue) return;
    DrawIntoFrame(world->workFrame);

    BeginSection(kProfileErase);
    Sprite* changed = EraseChangedSprites(world);
    EndSection(kProfileErase);
    RunWorldHook(world, world->postEraseProc);

    BeginSection(kProfileDraw);
    DrawSprites(world, changed);
    EndSection(kProfileDraw);
    RunWorldHook(world, world->postDrawProc);

    BeginSection(kProfileUpdate);
    UpdateScreen(world, changed);
    EndSection(kProfileUpdate);
}

void RefreshWorld(SpriteWorld* world, bool copyToScreen)
{
    RequireWorld(world != nullptr, __LINE__);
    RequireWorld(world->screenFrame->locked && world->workFrame->locked && world->backFrame->locked, __LINE__);
    if (!AlwaysTrueForWorld(world)) return;
    const SpriteBlitter savedCopy = world->screenCopyProc;
    world->screenCopyProc = BlitRect;
    GrafPort* savedPort = nullptr;
    GetPort(&savedPort);
    world->screenCopyEnabled = 1;

    DrawIntoFrame(world->workFrame);
    world->eraseProc(world->backFrame, world->workFrame, &world->backFrame->frameRect, &world->workFrame->frameRect);
    RunWorldHook(world, world->postEraseProc);
    for (SpriteLayer* layer = world->firstLayer; layer != nullptr; layer = layer->nextLayer) {
        for (Sprite* sprite = layer->firstSprite; sprite != nullptr; sprite = sprite->next) {
            if (sprite->currentFrame == nullptr) continue;
            if (sprite->visible && sprite->currentFrame->locked && Drawable(sprite)) {
                Draw(sprite, world->workFrame, &sprite->currentFrame->frameRect, &sprite->destRect);
            }
            SettleSprite(sprite);
        }
        RunLayerHook(world, layer);
    }
    RunWorldHook(world, world->postDrawProc);
    if (copyToScreen) {
        DrawIntoFrame(world->screenFrame);
        Rect inside{};
        Rect onScreen{};
        if (ScreenPlace(world, world->originRect, &inside, &onScreen)) {
            world->screenCopyProc(world->workFrame, world->screenFrame, &inside, &onScreen);
        }
    }
    DiscardPendingRects(world);
    world->screenCopyProc = savedCopy;
    SetPort(savedPort);
}
