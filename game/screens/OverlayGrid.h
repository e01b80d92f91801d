// The government overlay's grid and the progress of its passes. The grid
// covers 512 x 512 pixels of the map area from its top-left, in cells of
// 2 x 2 pixels addressed [column][row]; each cell keeps the four strongest
// unallied influences on it. Game thread only.
#pragma once

#include <cstdint>

constexpr int kOverlayGridSize = 256;
constexpr int kOverlaySlots = 4;
constexpr int kOverlayCellPixels = 2;
// The cell step of the quick pass run when the map opens, zooms or scrolls.
constexpr int16_t kOverlayCoarseStep = 8;
// OverlayProgress before the fine pass has started, and once it is finished.
constexpr int16_t kOverlayFineNotStarted = -1;
constexpr int16_t kOverlayFineDone = 2049;

// A strength of 0 marks an empty slot.
struct OverlaySlot {
    uint8_t government;
    uint8_t strength;
};

struct OverlayCell {
    OverlaySlot slots[kOverlaySlots];
};

extern OverlayCell GovernmentOverlayGrid[kOverlayGridSize][kOverlayGridSize];
// The cell step of the pass under way; a value below 1 is taken as 1.
extern int16_t OverlayStep;
// The next system of the fine pass, or kOverlayFineNotStarted /
// kOverlayFineDone.
extern int16_t OverlayProgress;
extern uint8_t OverlayCoarseDone;

// OverlayStep as the passes use it: at least 1.
int OverlayCellStep();
// Empties every cell of the grid.
void ClearOverlayGrid();
// Adds a government's influence to a cell: it raises the slot of an allied
// government (the same one included), else takes an empty slot, else replaces
// the weakest, however weak the newcomer is.
void MergeInfluence(OverlayCell& cell, uint8_t government, uint8_t strength);
