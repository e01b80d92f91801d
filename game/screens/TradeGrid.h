// The trading grid the outfitter and the shipyard share: 4 x 5 cells over a
// scrolling list of items, each cell a small picture, an optional owned count
// and a one- or two-line label. The grid keeps only its geometry; each screen
// keeps its own list, scroll and selected cell. Game thread only.
#pragma once

#include <array>
#include <cstdint>

#include "toolbox/Dialogs.h"
#include "toolbox/QuickDraw.h"

constexpr int16_t kTradeGridColumns = 4;
constexpr int16_t kTradeGridRows = 5;
constexpr int16_t kTradeGridCellCount = kTradeGridColumns * kTradeGridRows;

// Cell and icon rectangles of the last laid-out grid, in dialog coordinates.
extern std::array<Rect, kTradeGridCellCount> TradeGridCells;
extern std::array<Rect, kTradeGridCellCount> TradeGridIcons;

// Cells step 83 x 54 pixels but measure 84 x 55, so that neighbours share
// their border line; each icon is 32 x 32, centred across its cell and
// reaching from 24 pixels above the cell's centre to 8 below.
void LayoutTradeGrid(const Rect& grid);

// The cell under the point, -1 when none. A shared border line belongs to the
// cell that starts on it.
int16_t TradeGridCellAt(Point where);

// Moves the selection for an arrow or page key (characters 10, 11, 21, 150,
// 146, 148) over a list of `listed` entries, scrolling by rows of four. The
// selection never moves onto, nor scrolls to show, an entry past the list.
// True when the key is one of the grid's; the scroll and the cell (-1 none)
// are then updated in place.
bool MoveTradeGridSelection(uint8_t key, int16_t listed, int16_t* scroll, int16_t* cell);

// What one cell shows: its picture, the count owned (drawn only when above 0)
// and its label, length-prefixed, with at most one line break.
struct TradeGridEntry {
    int16_t pictureID;
    int32_t owned;
    const uint8_t* label;
};
using TradeGridEntryProc = TradeGridEntry (*)(int16_t listIndex);

// The cells of the entries from `scroll` on (at most 20 of `listed`) into the
// dialog's buffer, pictures through the picture cache, and the selected cell
// (-1 none) highlighted. At most three pictures are read from resources in
// one pass: after the third, the grid item is invalidated and false returned,
// so that the next pass continues from the cache.
bool DrawTradeGrid(DialogRecord* dialog, int16_t gridItem, int16_t listed, int16_t scroll, int16_t selectedCell,
                   TradeGridEntryProc entry);
