// What the port and drawing files share: the current port and pixel addressing.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

extern GrafPort* gCurrentPort;

// The address of pixel (h, v) of the view; the caller keeps (h, v) inside the bounds.
inline uint8_t* PixelAddress(const PixMap* pixmap, int32_t h, int32_t v)
{
    return pixmap->baseAddr + static_cast<intptr_t>(v - pixmap->bounds.top) * pixmap->rowBytes +
           static_cast<intptr_t>(h - pixmap->bounds.left) * (pixmap->depth / 8);
}

// The current port when it has pixels of the given depth, else null.
GrafPort* DrawingPort(int32_t depth);

// The rectangle cut to the port's bounds; false when nothing of it is left.
bool ClipToPort(const GrafPort* port, const Rect* rect, Rect* clipped);

// Sets the pixels of the area [left, right) x [top, bottom) that lie inside
// the 16-bit port; the area may reach past the port on any side.
void FillClipped16(GrafPort* port, int32_t top, int32_t left, int32_t bottom, int32_t right, uint16_t pixel);
