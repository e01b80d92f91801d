// Test scenes for the sprite world: masked sprites compiled to run-length
// streams from shapes given as functions, window ports, a test clock, and a
// reference compositor that redraws a world's picture from scratch.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/MMMemoryManager.h"
#include "platform/PlatformClock.h"
#include "sprites/Blitters.h"
#include "sprites/EngineErrors.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteWorld.h"
#include "sprites/SpriteWorldUtils.h"
#include "tests/sprites/SpriteFixture.h"
#include "toolbox/Ports.h"

namespace scene {

// Whether pixel (x, y) of a frame is opaque, and its colour.
using Shape = std::function<bool(int32_t x, int32_t y, int32_t frame)>;
using Paint = std::function<uint16_t(int32_t x, int32_t y, int32_t frame)>;

inline Shape Solid()
{
    return [](int32_t, int32_t, int32_t) { return true; };
}

// A ring: opaque between the inner and outer radius around the middle.
inline Shape Ring(int32_t size, int32_t inner)
{
    return [size, inner](int32_t x, int32_t y, int32_t) {
        const int32_t dx = 2 * x + 1 - size;
        const int32_t dy = 2 * y + 1 - size;
        const int32_t d2 = dx * dx + dy * dy;
        return d2 <= size * size && d2 >= 4 * inner * inner;
    };
}

inline Paint Flat(uint16_t colour)
{
    return [colour](int32_t, int32_t, int32_t) { return colour; };
}

inline uint16_t Pixel(const SpriteFrame* frame, int32_t h, int32_t v) { return LoadPixel16(FramePixel(frame, h, v)); }

inline uint16_t PortPixel(GrafPort* port, int32_t h, int32_t v)
{
    const PixMap& map = port->pixMap;
    return LoadPixel16(map.baseAddr + (v - map.bounds.top) * map.rowBytes + (h - map.bounds.left) * 2);
}

inline void FillPort(GrafPort* port, const std::function<uint16_t(int32_t, int32_t)>& colour)
{
    const PixMap& map = port->pixMap;
    for (int32_t v = map.bounds.top; v < map.bounds.bottom; ++v) {
        for (int32_t h = map.bounds.left; h < map.bounds.right; ++h) {
            StorePixel16(map.baseAddr + (v - map.bounds.top) * map.rowBytes + (h - map.bounds.left) * 2, colour(h, v));
        }
    }
}

inline GrafPort* NewPort(int16_t width, int16_t height)
{
    GrafPort* port = nullptr;
    const Rect bounds{0, 0, height, width};
    EXPECT_EQ(NewGWorld(&port, 16, &bounds), 0);
    return port;
}

// A sprite of frames drawn by shape and paint, compiled to a run-length
// block and drawn by BlitRLESprite; locked, frame 0 shown. With plain, the
// default draw procedure copies whole rectangles instead.
inline Sprite* MakeSprite(int16_t width, int16_t height, int32_t frames, const Shape& shape, const Paint& paint,
                          bool plain = false)
{
    std::vector<SpriteFrame*> made;
    for (int32_t f = 0; f < frames; ++f) {
        Pixels pixels;
        Pixels mask;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                pixels.push_back(paint(x, y, f));
                mask.push_back(shape(x, y, f) ? 0 : 0x7FFF);
            }
        }
        made.push_back(MakeMaskedFrame(width, height, 16, pixels, mask));
    }
    Sprite* sprite = MakeCompiledSprite(made);
    if (!plain) {
        EXPECT_EQ(SetSpriteBlitter(sprite, BlitRLESprite), kSpriteNoError);
    }
    SetSpriteFrameRange(sprite, 0, frames - 1);
    LockSpriteFrames(sprite);
    SelectSpriteFrame(sprite, 0);
    return sprite;
}

// The manual clock: the world's time moves only when the test moves it.
inline void UseTestClock() { PlatformClock_UseManual(); }

inline void AdvanceClock(uint32_t milliseconds) { PlatformClock_Advance(milliseconds); }

// The world's picture redrawn from nothing: background, then every visible
// sprite of every layer in order, into a frame of the work frame's size.
inline std::vector<uint16_t> FullRedraw(SpriteWorld* world)
{
    const Rect& area = world->workFrame->frameRect;
    SpriteFrame* frame = nullptr;
    EXPECT_EQ(CreateSpriteFrame(nullptr, &frame, &area, 16, true), kSpriteNoError);
    LockFrame(frame);
    BlitRect(world->backFrame, frame, &area, &area);
    for (SpriteLayer* layer = world->firstLayer; layer != nullptr; layer = layer->nextLayer) {
        for (Sprite* sprite = layer->firstSprite; sprite != nullptr; sprite = sprite->next) {
            if (!sprite->visible || sprite->currentFrame == nullptr) continue;
            CurrentSprite = sprite;
            sprite->drawProc(sprite->currentFrame, frame, &sprite->currentFrame->frameRect, &sprite->destRect);
            CurrentSprite = nullptr;
        }
    }
    std::vector<uint16_t> pixels;
    for (int32_t v = area.top; v < area.bottom; ++v) {
        for (int32_t h = area.left; h < area.right; ++h) pixels.push_back(Pixel(frame, h, v));
    }
    DisposeSpriteFrame(&frame);
    return pixels;
}

// What the window shows of the world, in work-frame order.
inline std::vector<uint16_t> Shown(SpriteWorld* world)
{
    const Rect& area = world->workFrame->frameRect;
    std::vector<uint16_t> pixels;
    for (int32_t v = area.top; v < area.bottom; ++v) {
        for (int32_t h = area.left; h < area.right; ++h) {
            pixels.push_back(Pixel(world->screenFrame, h + world->screenRect.left, v + world->screenRect.top));
        }
    }
    return pixels;
}

inline void StartMemory()
{
    static bool started = false;
    if (started) return;
    MM_SetBudget(64u << 20);
    MM_Start();
    started = true;
}

}  // namespace scene
