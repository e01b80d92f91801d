// Sprite test helpers: frames with pixels and masks, 16-bit canvases, and
// run-length resources in file order, over the resource test fixture (a fresh
// prefix folder, a started memory manager and a check for blocks left behind).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sprites/EngineErrors.h"
#include "sprites/RunLength.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/Ports.h"
#include "toolbox/RLEByteOrder.h"

using Pixels = std::vector<uint16_t>;

// A locked frame of its own pixels, rect width x height at (left, top) in a
// port that reaches from 0,0; every port pixel starts as fill.
inline SpriteFrame* MakeCanvas(int16_t left, int16_t top, int16_t width, int16_t height, int16_t depth,
                               uint16_t fill = 0)
{
    SpriteFrame* frame = nullptr;
    const Rect rect{top, left, static_cast<int16_t>(top + height), static_cast<int16_t>(left + width)};
    EXPECT_EQ(CreateSpriteFrame(nullptr, &frame, &rect, depth, true), kSpriteNoError);
    LockFrame(frame);
    const PixMap* pm = frame->pixMap;
    for (int32_t y = 0; y < pm->height; ++y) {
        for (int32_t x = 0; x < pm->width; ++x) {
            uint8_t* at = pm->baseAddr + y * pm->rowBytes + x * (depth / 8);
            if (depth == 8) {
                *at = static_cast<uint8_t>(fill);
            } else {
                std::memcpy(at, &fill, 2);
            }
        }
    }
    return frame;
}

// The whole port of a canvas, row by row (pixels of its depth widened).
inline Pixels PortPixels(const SpriteFrame* frame)
{
    const PixMap* pm = frame->pixMap;
    Pixels out;
    for (int32_t y = 0; y < pm->height; ++y) {
        for (int32_t x = 0; x < pm->width; ++x) {
            const uint8_t* at = pm->baseAddr + y * pm->rowBytes + x * (pm->depth / 8);
            uint16_t value = *at;
            if (pm->depth == 16) std::memcpy(&value, at, 2);
            out.push_back(value);
        }
    }
    return out;
}

inline uint16_t PixelAt(const SpriteFrame* frame, int32_t h, int32_t v)
{
    const PixMap* pm = frame->pixMap;
    const uint8_t* at = pm->baseAddr + v * pm->rowBytes + h * (pm->depth / 8);
    uint16_t value = *at;
    if (pm->depth == 16) std::memcpy(&value, at, 2);
    return value;
}

inline void SetPixel(SpriteFrame* frame, GrafPort* port, int32_t h, int32_t v, uint16_t value)
{
    PixMap* pm = GetGWorldPixMap(port);
    uint8_t* at = pm->baseAddr + v * pm->rowBytes + h * (pm->depth / 8);
    if (pm->depth == 8) {
        *at = static_cast<uint8_t>(value);
    } else {
        std::memcpy(at, &value, 2);
    }
    (void)frame;
}

// An unlocked frame with pixels and a mask (non-zero = transparent), w x h at
// 0,0, at depth 8 or 16.
inline SpriteFrame* MakeMaskedFrame(int16_t width, int16_t height, int16_t depth, const Pixels& pixels,
                                    const Pixels& mask)
{
    SpriteFrame* frame = nullptr;
    const Rect rect{0, 0, height, width};
    EXPECT_EQ(CreateSpriteFrame(nullptr, &frame, &rect, depth, true), kSpriteNoError);
    GrafPort* maskPort = nullptr;
    EXPECT_EQ(NewGWorld(&maskPort, depth, &rect), 0);
    frame->maskPort = maskPort;
    frame->maskPixMap = GetGWorldPixMap(maskPort);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            SetPixel(frame, frame->port, x, y, pixels[static_cast<size_t>(y * width + x)]);
            SetPixel(frame, maskPort, x, y, mask.empty() ? 0 : mask[static_cast<size_t>(y * width + x)]);
        }
    }
    return frame;
}

// A sprite of the frames, compiled to a run-length block at their depth.
inline Sprite* MakeCompiledSprite(const std::vector<SpriteFrame*>& frames)
{
    Sprite* sprite = nullptr;
    EXPECT_EQ(NewSprite(&sprite, static_cast<int32_t>(frames.size())), kSpriteNoError);
    for (SpriteFrame* frame : frames) EXPECT_EQ(AddSpriteFrame(sprite, frame), kSpriteNoError);
    EXPECT_EQ(CompileSpriteFrame(sprite, 0), kSpriteNoError);
    SelectSpriteFrame(sprite, 0);
    return sprite;
}

inline std::vector<uint8_t> HandleData(Handle h)
{
    const auto* data = reinterpret_cast<const uint8_t*>(*h);
    return std::vector<uint8_t>(data, data + GetHandleSize(h));
}

// A native run-length block (header and streams) in resource order:
// big-endian header words, tokens, fill words and 16-bit pixels.
inline std::vector<uint8_t> ToResourceOrder(std::vector<uint8_t> block)
{
    const auto swap16 = [](uint8_t* p) { std::swap(p[0], p[1]); };
    const auto swap32 = [](uint8_t* p) {
        std::swap(p[0], p[3]);
        std::swap(p[1], p[2]);
    };
    int16_t depth = 0;
    int16_t frames = 0;
    std::memcpy(&depth, block.data() + 4, 2);
    std::memcpy(&frames, block.data() + 8, 2);
    for (size_t i = 0; i < kRLEHeaderSize; i += 2) swap16(block.data() + i);
    // Damaged blocks are swapped as far as they go: up to an invalid opcode
    // or the end of the data.
    size_t pos = kRLEHeaderSize;
    for (int32_t f = 0; f < frames; ++f) {
        while (pos + 4 <= block.size()) {
            uint32_t token;
            std::memcpy(&token, block.data() + pos, 4);
            swap32(block.data() + pos);
            pos += 4;
            const uint32_t count = token & kRLECountMask;
            const uint32_t opcode = token >> 24;
            if (opcode == kRLEEnd) break;
            if (opcode > kRLEFill) return block;
            if (opcode == kRLECopy) {
                for (uint32_t i = 0; depth == 16 && i < count && pos + i + 2 <= block.size(); i += 2) {
                    swap16(block.data() + pos + i);
                }
                pos += (count + 3) & ~3u;
            } else if (opcode == kRLEFill && pos + 4 <= block.size()) {
                swap32(block.data() + pos);
                pos += 4;
            }
        }
    }
    return block;
}

// Runs a blitter with the sprite's current frame at (h, v) of the canvas.
inline void DrawSpriteAt(Sprite* sprite, SpriteFrame* canvas, SpriteBlitter blitter, int16_t h, int16_t v)
{
    const Rect& f = sprite->currentFrame->frameRect;
    const Rect dest{v, h, static_cast<int16_t>(v + RectHeight(f)), static_cast<int16_t>(h + RectWidth(f))};
    blitter(sprite->currentFrame, canvas, &f, &dest);
}
