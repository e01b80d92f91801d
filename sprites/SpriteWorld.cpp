/*
 * Builds, wires up and releases the world record, and supplies the setters, the pending-rectangle
 * list and the default copy used by the render passes. CreateSpriteWorld makes the three frames
 * and hands them to AllocSpriteWorld, which adds the spare layer and the defaults; LockSpriteWorld
 * must then run before the calls that demand locked frames. A file-level pointer remembers the
 * latest world made over a window, so that a toolbox callback can re-read its screen frame until
 * that world is disposed of.
 */
#include "sprites/SpriteWorld.h"

#include "platform/MMMemoryManager.h"
#include "sprites/Assertions.h"
#include "sprites/EngineErrors.h"
#include "sprites/Sprite.h"
#include "sprites/WorldInternal.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

// The world whose screen frame wraps the game window: when the window's
// pixels move, the toolbox asks for that frame to be read again.
SpriteWorld* gWindowWorld = nullptr;

void RefreshWindowWorld()
{
    // A world that is not locked yet reads its window when it is locked.
    if (gWindowWorld != nullptr && gWindowWorld->screenFrame->locked) RefreshScreenFrame(gWindowWorld);
}

// Also cleans up after a failed creation, when some of the three may still be null.
void DisposeWorldFrames(SpriteFrame** screen, SpriteFrame** back, SpriteFrame** work)
{
    if (*screen != nullptr) DisposeWindowFrame(screen);
    DisposeSpriteFrame(back);
    DisposeSpriteFrame(work);
}

}  // namespace

void RequireWorld(bool condition, int32_t line)
{
    if (!condition) FailAssertion("SpriteWorld", line);
}

int16_t CreateSpriteWorld(SpriteWorld** world, GrafPort* window, const Rect* bounds, const Rect* offscreenRect, int16_t)
{
    RequireWorld(world != nullptr && window != nullptr, __LINE__);
    *world = nullptr;
    SetPort(window);
    const Rect worldBounds = bounds != nullptr ? *bounds : GetPortBounds(window);
    Rect offscreen = offscreenRect != nullptr ? *offscreenRect : worldBounds;
    // Only the size of the rectangle survives: left 100, right 740 becomes 0 to 640. The back and
    // work frames are both made from it, and the render's direct erase blit needs their rectangles
    // to be equal.
    OffsetRect(&offscreen, Wrap16(-offscreen.left), Wrap16(-offscreen.top));

    SpriteFrame* screen = nullptr;
    SpriteFrame* back = nullptr;
    SpriteFrame* work = nullptr;
    int16_t result = CreateWindowFrame(window, &screen, &worldBounds, static_cast<int16_t>(RectHeight(offscreen)));
    void* device = GetGDevice();
    // Each step runs only if those before it succeeded, so result keeps the first error and the
    // pointers of skipped steps stay null for the cleanup.
    if (result == kSpriteNoError) result = CreateSpriteFrame(device, &back, &offscreen, 16, true);
    if (result == kSpriteNoError) result = CreateSpriteFrame(device, &work, &offscreen, 16, true);
    if (result == kSpriteNoError) result = AllocSpriteWorld(device, world, screen, back, work);
    if (result != kSpriteNoError) {
        // AllocSpriteWorld does not release the frames when it fails, so that case is cleaned up
        // here too.
        DisposeWorldFrames(&screen, &back, &work);
        return result;
    }
    // There is one slot: a newer world replaces an older one as the target of the refresh.
    gWindowWorld = *world;
    SetScreenFrameRefresh(RefreshWindowWorld);
    return kSpriteNoError;
}

int16_t AllocSpriteWorld(void* device, SpriteWorld** world, SpriteFrame* screenFrame, SpriteFrame* backFrame,
                         SpriteFrame* workFrame)
{
    RequireWorld(world != nullptr && screenFrame != nullptr, __LINE__);
    *world = nullptr;
    // Cleared memory gives empty layer and pending lists, null hooks, no frame-rate limit and a
    // clock at zero.
    auto* made = reinterpret_cast<SpriteWorld*>(NewPtrClear(sizeof(SpriteWorld)));
    if (made == nullptr) return kSpriteOutOfMemory;
    if (CreateSpriteLayer(&made->spareLayer) != kSpriteNoError) {
        DisposePtr(reinterpret_cast<Ptr>(made));
        return kSpriteOutOfMemory;
    }
    made->device = device;
    made->depth = 16;
    made->screenFrame = screenFrame;
    made->backFrame = backFrame;
    made->workFrame = workFrame;
    // The render compares eraseProc with this default: while it matches and the two frames are
    // alike, erases go through BlitRect instead.
    made->eraseProc = CopyFrameRect;
    made->screenCopyProc = CopyFrameRect;
    made->screenRect = screenFrame->frameRect;
    // A screenRect with left 20, right 660 gives an originRect from 0 to 640. RefreshWorld starts
    // from originRect in work-frame coordinates, and the 20 is added back to find the place on the
    // window.
    made->originRect = made->screenRect;
    OffsetRect(&made->originRect, Wrap16(-made->screenRect.left), Wrap16(-made->screenRect.top));
    made->screenCopyEnabled = 1;
    *world = made;
    return kSpriteNoError;
}

void DisposeSpriteWorld(SpriteWorld** world)
{
    if (world == nullptr || *world == nullptr) return;
    SpriteWorld* w = *world;
    // Unregistered before the frames go, since the callback reads the screen frame through this
    // pointer. Disposing of any other world leaves the registration alone.
    if (gWindowWorld == w) {
        gWindowWorld = nullptr;
        SetScreenFrameRefresh(nullptr);
    }
    DiscardPendingRects(w);
    DisposeSpriteLayer(&w->spareLayer);
    DisposeWorldFrames(&w->screenFrame, &w->backFrame, &w->workFrame);
    DisposePtr(reinterpret_cast<Ptr>(w));
    *world = nullptr;
}

void AddLayerToWorld(SpriteWorld* world, SpriteLayer* layer)
{
    RequireWorld(world != nullptr && layer != nullptr, __LINE__);
    // Both links are overwritten, so the layer must not already be in a world's list. The last
    // layer added is drawn on top.
    layer->nextLayer = nullptr;
    layer->prevLayer = world->lastLayer;
    if (world->lastLayer != nullptr) {
        world->lastLayer->nextLayer = layer;
    } else {
        world->firstLayer = layer;
    }
    world->lastLayer = layer;
}

void LockSpriteWorld(SpriteWorld* world)
{
    RequireWorld(world != nullptr, __LINE__);
    LockWindowFrame(world->screenFrame);
    LockFrame(world->workFrame);
    LockFrame(world->backFrame);
    // Covers only the layers and sprites present now; for sprites added later, ProcessSpriteWorld
    // locks the current frame.
    for (SpriteLayer* layer = world->firstLayer; layer != nullptr; layer = layer->nextLayer) LockLayerSprites(layer);
}

void DrawIntoBackFrame(SpriteWorld* world)
{
    RequireWorld(world != nullptr, __LINE__);
    DrawIntoFrame(world->backFrame);
}

void DrawIntoWorkFrame(SpriteWorld* world)
{
    RequireWorld(world != nullptr, __LINE__);
    DrawIntoFrame(world->workFrame);
}

void DrawIntoScreenFrame(SpriteWorld* world)
{
    if (world != nullptr) DrawIntoFrame(world->screenFrame);
}

void SetWorldPostEraseProc(SpriteWorld* world, WorldHookPtr hook)
{
    RequireWorld(world != nullptr, __LINE__);
    world->postEraseProc = hook;
}

void SetWorldPostDrawProc(SpriteWorld* world, WorldHookPtr hook)
{
    RequireWorld(world != nullptr, __LINE__);
    world->postDrawProc = hook;
}

void SetWorldFrameRate(SpriteWorld* world, int16_t framesPerSecond)
{
    RequireWorld(world != nullptr, __LINE__);
    // A rate of 30 gives 33 ms and 60 gives 16, since the division drops the remainder. An
    // interval of 0 makes every ProcessSpriteWorld call a tick.
    const bool unlimited = framesPerSecond <= 0 || framesPerSecond > 1000;
    world->frameInterval = static_cast<int16_t>(unlimited ? 0 : 1000 / framesPerSecond);
}

void SetWorldBackColor(SpriteWorld* world, const RGBColor* color)
{
    RequireWorld(world != nullptr && world->workFrame != nullptr && color != nullptr, __LINE__);
    world->backColor = *color;
    world->backPixel = ColorToPixel(world->workFrame, color);
}

void RefreshScreenFrame(SpriteWorld* world)
{
    RequireWorld(world != nullptr && world->screenFrame != nullptr && world->screenFrame->locked, __LINE__);
    // The window's port is current only for the unlock and lock; the caller's port is put back
    // because the toolbox callback can also lead here.
    GrafPort* saved = nullptr;
    GetPort(&saved);
    SetPort(world->screenFrame->port);
    UnlockWindowFrame(world->screenFrame);
    LockWindowFrame(world->screenFrame);
    SetPort(saved);
}

int16_t AddDirtyRect(SpriteWorld* world, Rect* rect)
{
    RequireWorld(world != nullptr && world->workFrame != nullptr && rect != nullptr, __LINE__);
    // The caller's rectangle is widened even when the allocation below fails.
    AlignToWords(world->workFrame, rect);
    auto* node = reinterpret_cast<PendingRect*>(NewPtr(sizeof(PendingRect)));
    if (node == nullptr) return kSpriteOutOfMemory;
    *node = PendingRect{*rect, nullptr};
    PendingRect** tail = &world->pendingRects;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = node;
    return kSpriteNoError;
}

void DiscardPendingRects(SpriteWorld* world)
{
    while (world->pendingRects != nullptr) {
        // Read before the node that holds it is freed; the list head ends up null, ready for new
        // rectangles.
        PendingRect* next = world->pendingRects->next;
        DisposePtr(reinterpret_cast<Ptr>(world->pendingRects));
        world->pendingRects = next;
    }
}

void AlignToWords(const SpriteFrame* frame, Rect* rect)
{
    // leftMask clears the low bits of an x: down for the left edge, and up for
    // the right edge once a word less one pixel is added.
    rect->left = Wrap16(rect->left & frame->leftMask);
    // With two pixels to a word (wordPixels 1, leftMask clearing the lowest bit), 5 to 7 widens to
    // 4 to 8, while 4 to 8 stays as it is because 9 is masked back to 8.
    rect->right = Wrap16((rect->right + frame->wordPixels) & frame->leftMask);
}

void HideAllSprites(SpriteWorld* world)
{
    RequireWorld(world != nullptr, __LINE__);
    RequireWorld(world->screenFrame->locked && world->workFrame->locked && world->backFrame->locked, __LINE__);
    for (SpriteLayer* layer = world->firstLayer; layer != nullptr; layer = layer->nextLayer) {
        for (Sprite* sprite = layer->firstSprite; sprite != nullptr; sprite = sprite->next) {
            if (sprite->currentFrame != nullptr && sprite->visible) SetSpriteShown(sprite, false);
        }
    }
}

// AnimateSpriteWorld and RefreshWorld go on only if AlwaysTrueForWorld agrees, and AlwaysTrue is
// asked before each sprite is copied to the window.
bool AlwaysTrue() { return true; }
bool AlwaysTrueForWorld(SpriteWorld*) { return true; }
void NoWorldHook() {}

void CopyFrameRect(SpriteFrame* source, SpriteFrame* destination, const Rect* sourceRect, const Rect* destinationRect)
{
    Rect from = *sourceRect;
    Rect to = *destinationRect;
    const Rect& limit = destination->frameRect;
    // Side by side, each cut moving the same side of the source.
    const auto cut = [&](int16_t Rect::*side, bool low) {
        // The excess is how far this side sticks out of the frame. With a limit of 0, a
        // destination left of -10 gives 10: it moves to 0 and the source left goes up by 10. A
        // right side 20 past the limit takes 20 off both. The shift is one for one, so it suits
        // rectangles of equal size.
        const int32_t excess = low ? limit.*side - to.*side : to.*side - limit.*side;
        if (excess > 0) {
            to.*side = limit.*side;
            from.*side = Wrap16(from.*side + (low ? excess : -excess));
        }
        return !EmptyRect(&to);
    };
    // The cuts stop as soon as nothing is left of the destination, and then nothing is copied.
    if (cut(&Rect::top, true) && cut(&Rect::bottom, false) && cut(&Rect::left, true) && cut(&Rect::right, false)) {
        CopyBits(source->pixMap, destination->pixMap, &from, &to, kModeCopy);
    }
}
