// The government overlay's grid: its state, how an influence takes a slot of
// a cell, and painting it.

#include "game/screens/OverlayGrid.h"

#include <algorithm>
#include <cstring>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/player/Governments.h"
#include "game/screens/GovernmentOverlay.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

OverlayCell GovernmentOverlayGrid[kOverlayGridSize][kOverlayGridSize];
int16_t OverlayStep = kOverlayCoarseStep;
int16_t OverlayProgress = kOverlayFineNotStarted;
uint8_t OverlayCoarseDone = 0;

namespace {

// The slot with the highest strength, the first of equal ones.
const OverlaySlot& StrongestSlot(const OverlayCell& cell)
{
    const OverlaySlot* best = &cell.slots[0];
    for (const OverlaySlot& slot : cell.slots)
        if (slot.strength > best->strength) best = &slot;
    return *best;
}

// A slot's paint: its government's colour, dimmed by its
// strength x 0.5. The channels are 8-bit, so the product stays below 32768.
RGBColor SlotColour(const OverlaySlot& slot)
{
    if (Governments == nullptr) return RGBColor{0, 0, 0};
    const uint8_t* channel = Governments[slot.government].color;
    const auto dim = [&](int i) { return static_cast<uint16_t>(channel[i] * slot.strength / 2); };
    return RGBColor{dim(0), dim(1), dim(2)};
}

// The pixel of each government and strength met in one drawing, worked out
// once: a drawing meets thousands of cells of a few dozen governments.
struct PaintMemo {
    uint32_t drawing = 0;
    uint32_t madeIn[kGovernmentCount * 256] = {};
    uint16_t pixel[kGovernmentCount * 256];
};

PaintMemo& Memo()
{
    static PaintMemo* memo = new PaintMemo;  // lives for the program
    return *memo;
}

}  // namespace

int OverlayCellStep() { return std::max<int>(OverlayStep, 1); }

void ClearOverlayGrid() { std::memset(GovernmentOverlayGrid, 0, sizeof GovernmentOverlayGrid); }

void MergeInfluence(OverlayCell& cell, uint8_t government, uint8_t strength)
{
    for (OverlaySlot& slot : cell.slots) {
        if (slot.strength != 0 && GovtsAllied(government, slot.government)) {
            if (slot.strength < strength) slot = OverlaySlot{government, strength};
            return;
        }
    }
    for (OverlaySlot& slot : cell.slots) {
        if (slot.strength == 0) {
            slot = OverlaySlot{government, strength};
            return;
        }
    }
    OverlaySlot* weakest = &cell.slots[0];
    for (OverlaySlot& slot : cell.slots)
        if (slot.strength < weakest->strength) weakest = &slot;
    *weakest = OverlaySlot{government, strength};
}

// The cells go straight into the port's pixels, as the port's fill would
// paint them: the fine grid holds 65,536 cells, and a fill of the port for
// each cost more than drawing the rest of the map. The pen ends black.
void DrawGovernmentOverlay(const Rect& area)
{
    const RGBColor black{0, 0, 0};
    RGBForeColor(&black);
    GrafPort* port = nullptr;
    GetPort(&port);
    PixMap* map = port != nullptr ? GetPortBitMapForCopyBits(port) : nullptr;
    Rect clip{};
    if (map == nullptr || map->depth != 16 || map->baseAddr == nullptr || !SectRect(&area, &map->bounds, &clip)) return;
    const int step = OverlayCellStep();
    const int size = kOverlayCellPixels * step;
    PaintMemo& memo = Memo();
    ++memo.drawing;
    for (int row = 0; row < kOverlayGridSize; row += step) {
        const int top = std::max<int>(area.top + kOverlayCellPixels * row, clip.top);
        const int bottom = std::min<int>(area.top + kOverlayCellPixels * row + size, clip.bottom);
        if (top >= bottom) continue;
        for (int column = 0; column < kOverlayGridSize; column += step) {
            const OverlayCell& cell = GovernmentOverlayGrid[column][row];
            const int left = std::max<int>(area.left + kOverlayCellPixels * column, clip.left);
            const int right = std::min<int>(area.left + kOverlayCellPixels * column + size, clip.right);
            if (cell.slots[0].strength == 0 || left >= right) continue;
            const OverlaySlot& slot = StrongestSlot(cell);
            const int key = slot.government * 256 + slot.strength;
            if (memo.madeIn[key] != memo.drawing) {
                memo.madeIn[key] = memo.drawing;
                const RGBColor colour = SlotColour(slot);
                memo.pixel[key] = RGBToPixel(&colour);
            }
            for (int v = top; v < bottom; ++v) {
                auto* line = reinterpret_cast<uint16_t*>(map->baseAddr + (v - map->bounds.top) * map->rowBytes);
                std::fill(line + (left - map->bounds.left), line + (right - map->bounds.left), memo.pixel[key]);
            }
        }
    }
}
