// The government overlay's grid: its state, how an influence takes a slot of
// a cell, and painting it.

#include "game/screens/OverlayGrid.h"

#include <algorithm>
#include <cstring>

#include "game/data/RecordTables.h"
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

// The cell's paint: the strongest government's colour, dimmed by its
// strength. The channels are 8-bit, so the product stays below 32768.
RGBColor CellColour(const OverlayCell& cell)
{
    const OverlaySlot& slot = StrongestSlot(cell);
    if (Governments == nullptr) return RGBColor{0, 0, 0};
    const uint8_t* channel = Governments[slot.government].color;
    const double factor = slot.strength * 0.5;
    return RGBColor{static_cast<uint16_t>(channel[0] * factor), static_cast<uint16_t>(channel[1] * factor),
                    static_cast<uint16_t>(channel[2] * factor)};
}

bool SameColour(const RGBColor& a, const RGBColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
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

// Neighbouring cells of one colour along a row are painted as one rectangle:
// the fine grid holds 65,536 cells, most of them alike.
void DrawGovernmentOverlay(const Rect& area)
{
    const int step = OverlayCellStep();
    const int size = kOverlayCellPixels * step;
    for (int row = 0; row < kOverlayGridSize; row += step) {
        int runStart = 0;
        int runEnd = 0;
        RGBColor runColour{};
        const auto paintRun = [&] {
            if (runEnd <= runStart) return;
            const Rect cells{
                Wrap16(area.top + kOverlayCellPixels * row), Wrap16(area.left + kOverlayCellPixels * runStart),
                Wrap16(area.top + kOverlayCellPixels * row + size), Wrap16(area.left + kOverlayCellPixels * runEnd)};
            Rect clipped;
            if (!SectRect(&cells, &area, &clipped)) return;
            RGBForeColor(&runColour);
            PaintRect(&clipped);
        };
        for (int column = 0; column < kOverlayGridSize; column += step) {
            const OverlayCell& cell = GovernmentOverlayGrid[column][row];
            if (cell.slots[0].strength == 0) {
                paintRun();
                runStart = runEnd = column + step;
                continue;
            }
            const RGBColor colour = CellColour(cell);
            if (runEnd > runStart && SameColour(colour, runColour)) {
                runEnd = column + step;
                continue;
            }
            paintRun();
            runStart = column;
            runEnd = column + step;
            runColour = colour;
        }
        paintRun();
    }
    const RGBColor black{0, 0, 0};
    RGBForeColor(&black);
}
