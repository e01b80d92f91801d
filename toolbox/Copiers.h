// The row copiers behind CopyBits and CopyMask, chosen from tables indexed by
// the depths of source and destination.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

// One copy with its rectangles already clipped: both lie inside their views.
// Steps are 16.16 source pixels per destination pixel (0 when not stretched);
// the accumulators are where sampling starts.
struct CopyJob {
    const PixMap* source;
    PixMap* destination;
    Rect sourceRect;
    Rect destinationRect;
    int32_t stepH;
    int32_t stepV;
    int32_t startH;
    int32_t startV;
    const PixMap* mask;  // mask copiers only
    Rect maskRect;
};

using Copier = void (*)(const CopyJob& job);

// Slot of a source and destination depth in the tables, -1 for a depth
// outside 8, 16, 24 and 32.
int32_t CopierSlot(int32_t sourceDepth, int32_t destinationDepth);

// The copier of a mode (0, 34 or 37) for a slot, same size or stretched;
// null where the table holds none.
Copier FindCopier(int16_t mode, bool stretched, int32_t slot);
// The transparent colour-table copier of mode 1 (8-bit source, 16-bit destination).
void CopyTransparent(const CopyJob& job);
// The mask copier for a slot; null where the table holds none.
Copier FindMaskCopier(bool stretched, int32_t slot);
