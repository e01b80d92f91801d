/*
 * Moves pixels between FlightBuffer, the work frame and the window, converting coordinates on the
 * way. Callers pass window rectangles; the picture and window use them unchanged, while the work
 * frame needs them shifted by the world's screenRect corner. The surfaces are looked up at each
 * call, so none is held after it is replaced.
 */
#include "game/flow/MainScreenCopy.h"

#include "game/data/Setup.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

Point WorkOrigin()
{
    if (GameWorld == nullptr) return Point{0, 0};
    return Point{GameWorld->screenRect.top, GameWorld->screenRect.left};
}

PixMap* PicturePixels() { return FlightBuffer.port != nullptr ? GetPortBitMapForCopyBits(FlightBuffer.port) : nullptr; }

PixMap* WindowPixels() { return MainWindow != nullptr ? GetWindowPixMap(MainWindow) : nullptr; }

PixMap* WorkPixels()
{
    SpriteFrame* work = MainWorkFrame();
    return work != nullptr && work->port != nullptr ? GetPortBitMapForCopyBits(work->port) : nullptr;
}

}  // namespace

SpriteFrame* MainWorkFrame() { return GameWorld != nullptr ? GameWorld->workFrame : nullptr; }

Rect WindowToWork(const Rect& windowRect)
{
    Rect r = windowRect;
    const Point origin = WorkOrigin();
    OffsetRect(&r, Wrap16(-origin.h), Wrap16(-origin.v));
    return r;
}

// With the world's corner at h 10, v 20, the window point h 100, v 50 becomes h 90, v 30.
Point WindowToWork(Point windowPoint)
{
    const Point origin = WorkOrigin();
    return Point{Wrap16(windowPoint.v - origin.v), Wrap16(windowPoint.h - origin.h)};
}

void CopyPictureToWindow(const Rect& windowRect)
{
    CopyBits(PicturePixels(), WindowPixels(), &windowRect, &windowRect, kModeCopy);
}

void CopyPictureToWork(const Rect& windowRect)
{
    const Rect work = WindowToWork(windowRect);
    CopyBits(PicturePixels(), WorkPixels(), &windowRect, &work, kModeCopy);
}

void CopyWorkToWindow(const Rect& windowRect)
{
    const Rect work = WindowToWork(windowRect);
    CopyBits(WorkPixels(), WindowPixels(), &work, &windowRect, kModeCopy);
}

// SelectSpriteFrame and PlaceSpriteAt come first, since this draws whatever currentFrame and
// destRect hold, the latter in work-frame coordinates.
void DrawMainSprite(Sprite* sprite, SpriteBlitter blit)
{
    SpriteFrame* work = MainWorkFrame();
    if (sprite == nullptr || work == nullptr || !work->locked) return;
    SpriteFrame* frame = sprite->currentFrame;
    if (frame == nullptr || !frame->locked || frame->rleStream == nullptr || frame->depth != work->depth) return;
    CurrentSprite = sprite;
    blit(frame, work, &frame->frameRect, &sprite->destRect);
    // CurrentSprite is set only for the blit, so no later drawing picks up this sprite.
    CurrentSprite = nullptr;
}
