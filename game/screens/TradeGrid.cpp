/*
 * Lays out the cells of a trading grid, finds the cell under a point and moves a selection by key.
 * LayoutTradeGrid must run before the hit test, which reads the rectangles it fills. The selection
 * moves work on numbers alone: the selected entry is scroll + cell, and both belong to the caller.
 */
#include "game/screens/TradeGrid.h"

#include "platform/Forbidden.h"

std::array<Rect, kTradeGridCellCount> TradeGridCells{};
std::array<Rect, kTradeGridCellCount> TradeGridIcons{};

namespace {

constexpr int16_t kCellStepH = 83;
constexpr int16_t kCellStepV = 54;
constexpr int16_t kIconSize = 32;
constexpr int16_t kIconAboveCentre = 24;

// Keyboard characters of the page keys.
constexpr uint8_t kPageUpChar = 146;
constexpr uint8_t kPageDownChar = 148;

constexpr int16_t kLastCell = kTradeGridCellCount - 1;
constexpr int16_t kBottomRowStart = kTradeGridCellCount - kTradeGridColumns;

// Moves down a row, scrolling on the bottom row, when the entry a row on
// exists.
void MoveDown(int16_t listed, int16_t* scroll, int16_t* cell)
{
    if (*scroll + *cell + kTradeGridColumns >= listed) return;
    // With 22 entries and scroll 0, cell 17 keeps its place while scroll becomes 4, giving entry
    // 21; from cell 18, entry 22 does not exist and nothing moves.
    if (*cell >= kBottomRowStart) {
        *scroll = static_cast<int16_t>(*scroll + kTradeGridColumns);
    } else {
        *cell = static_cast<int16_t>(*cell + kTradeGridColumns);
    }
}

void MoveUp(int16_t* scroll, int16_t* cell)
{
    // Scroll must be a multiple of four, or taking a row off could leave it negative.
    if (*cell >= kTradeGridColumns) {
        *cell = static_cast<int16_t>(*cell - kTradeGridColumns);
    } else if (*scroll >= 1) {
        *scroll = static_cast<int16_t>(*scroll - kTradeGridColumns);
    }
}

void MoveRight(int16_t listed, int16_t* scroll, int16_t* cell)
{
    if (*scroll + *cell + 1 >= listed) return;
    if (*cell == kLastCell) {
        *scroll = static_cast<int16_t>(*scroll + kTradeGridColumns);
        *cell = kBottomRowStart;
    } else {
        *cell = static_cast<int16_t>(*cell + 1);
    }
}

void MoveLeft(int16_t* scroll, int16_t* cell)
{
    // From cell 0 at scroll 4, entry 4, the step back lands on cell 3 at scroll 0, entry 3.
    if (*cell > 0) {
        *cell = static_cast<int16_t>(*cell - 1);
    } else if (*scroll >= 1) {
        *scroll = static_cast<int16_t>(*scroll - kTradeGridColumns);
        *cell = kTradeGridColumns - 1;
    }
}

}  // namespace

void LayoutTradeGrid(const Rect& grid)
{
    for (int16_t i = 0; i < kTradeGridCellCount; ++i) {
        const int16_t column = i % kTradeGridColumns;
        const int16_t row = i / kTradeGridColumns;
        // For a grid at 0, 0 the first cell spans 0 to 84 across and 0 to 55 down, so its icon
        // takes 26 to 58 and 3 to 35.
        Rect& cell = TradeGridCells[i];
        cell.left = Wrap16(grid.left + kCellStepH * column);
        cell.top = Wrap16(grid.top + kCellStepV * row);
        cell.right = Wrap16(grid.left + kCellStepH * (column + 1) + 1);
        cell.bottom = Wrap16(grid.top + kCellStepV * (row + 1) + 1);
        const int32_t centreH = (cell.left + cell.right) / 2;
        const int32_t centreV = (cell.top + cell.bottom) / 2;
        Rect& icon = TradeGridIcons[i];
        icon.left = Wrap16(centreH - kIconSize / 2);
        icon.right = Wrap16(icon.left + kIconSize);
        icon.top = Wrap16(centreV - kIconAboveCentre);
        icon.bottom = Wrap16(icon.top + kIconSize);
    }
}

int16_t TradeGridCellAt(Point where)
{
    // Searched backwards because a shared line lies in both cells: at 83 across, cells 0 and 1
    // both match and 1 is found first.
    for (int16_t i = kLastCell; i >= 0; --i) {
        if (PtInRect(where.h, where.v, &TradeGridCells[i])) return i;
    }
    return -1;
}

bool MoveTradeGridSelection(uint8_t key, int16_t listed, int16_t* scroll, int16_t* cell)
{
    const bool down = key == kDownArrowChar || key == kPageDownChar;
    const bool up = key == kUpArrowChar || key == kPageUpChar;
    const bool right = key == kRightArrowChar;
    const bool left = key == kLeftArrowChar;
    // Other keys leave scroll and cell untouched; a grid key counts as handled even when the end
    // of the list stops the move.
    if (!down && !up && !right && !left) return false;
    if (*cell < 0) {
        *cell = down || right ? int16_t{0} : kLastCell;
    } else if (down) {
        MoveDown(listed, scroll, cell);
    } else if (up) {
        MoveUp(scroll, cell);
    } else if (right) {
        MoveRight(listed, scroll, cell);
    } else {
        MoveLeft(scroll, cell);
    }
    return true;
}
