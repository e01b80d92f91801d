// A single-column, single-selection list of rows shown in a rectangle of a
// dialog, with an optional red scroll bar to its right. Each row holds a byte
// string; the caller's draw routine draws every visible row. Drawn into the
// current port. Game thread only.
#pragma once

#include <cstdint>

#include "platform/MMMemoryManager.h"
#include "toolbox/QuickDraw.h"

struct ListRecord;

constexpr int16_t kListDrawMessage = 1;
constexpr int32_t kScrollBarWidth = 15;

// message is always kListDrawMessage; cell is {v = row, h = 0}; the row's
// bytes lie at dataOffset in the list's rowData.
using ListDrawProc = void (*)(int16_t message, bool selected, const Rect* cellRect, Point cell, int32_t dataOffset,
                              int32_t dataLength, ListRecord* list);

struct ListRecord {
    void* userData;
    Rect view;        // where the rows are shown
    Rect dataBounds;  // bottom: the number of rows
    Point cellSize;   // v: height, h: width
    ListDrawProc draw;
    uint8_t hasScrollBar;
    int32_t scrollRow;  // the first visible row
    Handle rowData;     // every row's bytes one after another
    int32_t* offsets;   // rows + 1: row r spans offsets[r] to offsets[r + 1]
    int32_t totalLength;
    Point selected;      // {-1, -1} for none
    uint32_t clickTime;  // 60 Hz ticks
    uint8_t drawing;     // nothing is drawn while clear
};
using ListHandle = ListRecord*;

// A list with no bytes in any row, row 0 selected, drawing off; null when
// memory is short or the cell height is not positive. Rows are
// dataBounds.bottom and stay fixed.
ListRecord* LNew(const Rect* view, const Rect* dataBounds, Point cellSize, ListDrawProc draw, void* userData,
                 bool scrollBar);
void LDispose(ListRecord* list);
void LSetDrawingMode(bool on, ListRecord* list);
// Replaces the bytes of the row; a row outside the list is ignored.
void LSetCell(const void* data, int32_t length, int16_t row, ListRecord* list);
// Selects the cell (or nothing) and draws the list.
void LSetSelect(bool select, Point cell, ListRecord* list);
// True when cell is the selected cell.
bool LGetSelect(bool unused, const Point* cell, const ListRecord* list);
void LAutoScroll(ListRecord* list);
// Scrolls by rows within 0 .. rows - visible rows; the largest scroll row.
// Nothing (0) without a scroll bar.
int32_t LScroll(int16_t unused, int16_t rows, ListRecord* list);
// The row's rect in the port.
void LRect(Rect* out, int16_t row, const ListRecord* list);
// A click: scrolls on the scroll bar, else selects the row under the point.
// Always false (double clicks are not reported); nothing is drawn.
bool LClick(Point where, uint16_t modifiers, ListRecord* list);
void LDraw(ListRecord* list);

// The rows shown at once, and the top of the scroll thumb.
int32_t ListVisibleRows(const ListRecord* list);
int32_t ListThumbTop(const ListRecord* list);
