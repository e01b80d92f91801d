// Small services of the sprite engine beside the world: rectangle centring,
// the resource and depth queries the game asks, and the pixel addressing and
// 5:5:5 blend shared by the line and particle drawing.
#pragma once

#include <cstdint>
#include <cstring>

#include "sprites/SpriteFrame.h"
#include "toolbox/QuickDraw.h"
#include "toolbox/ResType.h"

// Moves rect, size kept, to the middle of container (halves truncated).
void CenterRectInRect(Rect* rect, const Rect* container);
bool ForwardResourceExists(ResType type, int16_t id);
// The engine draws at 16 bits on every device.
int16_t CurrentDeviceDepth(void* device);

// The blend of colour over pixel at level 0..32, channel by channel:
// ((32 - level) x pixel + level x colour) >> 5. Green is moved to the high
// half so that the three channels are weighted in one multiplication each.
inline uint16_t BlendPixel555(uint16_t pixel, uint16_t color, int32_t level)
{
    const auto spread = [](uint32_t x) { return ((x & 0x03E0u) << 15) | (x & 0x7C1Fu); };
    const uint32_t n = static_cast<uint32_t>(level);
    const uint32_t w = (32u - n) * spread(pixel) + n * spread(color);
    return static_cast<uint16_t>(((w >> 20) & 0x03E0u) | ((w >> 5) & 0x7C1Fu));
}

// The address of pixel (h, v) of a locked frame, through its row table; the
// caller has checked that the point lies inside frameRect.
inline uint8_t* FramePixel(const SpriteFrame* frame, int32_t h, int32_t v)
{
    return frame->baseAddr + frame->rowTable[v - frame->frameRect.top] + (h << frame->depthShift);
}

inline uint16_t LoadPixel16(const uint8_t* at)
{
    uint16_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

inline void StorePixel16(uint8_t* at, uint16_t value) { std::memcpy(at, &value, sizeof value); }
