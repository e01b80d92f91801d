/*
 * Runs a one-column list with a single selection, rows of varying byte length and an optional
 * scroll bar. The rows' bytes lie end to end in one handle, and row r spans offsets[r] to
 * offsets[r + 1]; LSetCell keeps the two in step. LDraw hands each visible row's span to the
 * owner's callback, but only once LSetDrawingMode has turned drawing on. Clicking and scrolling
 * just change the selection or scrollRow, so the caller must draw afterwards, while LSetSelect
 * draws by itself.
 */
#include "toolbox/ListBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Ticks.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

constexpr RGBColor kScrollBarRed{65535, 0, 0};
constexpr int32_t kThumbHeight = kScrollBarWidth;
constexpr int32_t kGripLines = 4;
constexpr int32_t kGripLength = 7;

int32_t RowCount(const ListRecord* list) { return std::max<int32_t>(list->dataBounds.bottom, 0); }

// The largest first row that still fills the view: 20 rows with 8 visible give 12, and a list that
// fits gives 0.
int32_t MaxScrollRow(const ListRecord* list) { return std::max(RowCount(list) - ListVisibleRows(list), 0); }

void LimitScrollRow(ListRecord* list) { list->scrollRow = std::clamp(list->scrollRow, 0, MaxScrollRow(list)); }

// The bar lies outside the view, starting at its right edge, so it takes no width from the cells.
Rect ScrollBarRect(const ListRecord* list)
{
    const Rect& view = list->view;
    return Rect{view.top, view.right, view.bottom, Wrap16(view.right + kScrollBarWidth)};
}

// The row data take newSize bytes; false (nothing changed) when memory is short.
bool ResizeRowData(ListRecord* list, int32_t newSize)
{
    // A list without bytes holds no handle: rowData is null exactly when totalLength is 0.
    if (newSize == 0) {
        if (list->rowData != nullptr) DisposeHandle(list->rowData);
        list->rowData = nullptr;
        return true;
    }
    if (list->rowData == nullptr) {
        list->rowData = NewHandle(static_cast<size_t>(newSize), 0);
        return list->rowData != nullptr;
    }
    return SetHandleSize(list->rowData, static_cast<size_t>(newSize)) != nullptr;
}

// Only the pen size is put back at the end; the port keeps the red colour and the moved pen
// position.
void DrawScrollBar(const ListRecord* list)
{
    GrafPort* port = nullptr;
    GetPort(&port);
    if (port == nullptr) return;
    const Point savedPen = port->penSize;
    RGBForeColor(&kScrollBarRed);
    // LineTo draws pen-sized blocks when the pen is wider than one pixel, which would smear the
    // grip and arrows.
    PenSize(1, 1);

    const Rect bar = ScrollBarRect(list);
    const Rect upBox{bar.top, bar.left, Wrap16(bar.top + kScrollBarWidth), bar.right};
    const Rect downBox{Wrap16(bar.bottom - kScrollBarWidth), bar.left, bar.bottom, bar.right};
    FrameRect(&bar);
    FrameRect(&upBox);
    FrameRect(&downBox);

    const int16_t thumbTop = Wrap16(ListThumbTop(list));
    Rect thumb{thumbTop, bar.left, Wrap16(thumbTop + kThumbHeight), bar.right};
    InsetRect(&thumb, 1, 1);
    FrameRect(&thumb);
    for (int32_t i = 0; i < kGripLines; ++i) {
        MoveTo(Wrap16(thumb.left + 3), Wrap16(thumb.top + 3 + 2 * i));
        Line(kGripLength, 0);  // the far end is not drawn
    }

    const int16_t middle = Wrap16((bar.left + bar.right) / 2);
    // Draws two sides that meet at the tip, with no base line; up only swaps which edge of the box
    // holds the tip.
    const auto triangle = [middle](const Rect& box, bool up) {
        const int16_t base = Wrap16(up ? box.bottom - 2 : box.top + 1);
        const int16_t tip = Wrap16(up ? box.top + 1 : box.bottom - 2);
        MoveTo(Wrap16(box.left + 1), base);
        LineTo(middle, tip);
        MoveTo(Wrap16(box.right - 2), base);
        LineTo(middle, tip);
    };
    triangle(upBox, true);
    triangle(downBox, false);

    PenSize(savedPen.h, savedPen.v);
}

}  // namespace

ListRecord* LNew(const Rect* view, const Rect* dataBounds, Point cellSize, ListDrawProc draw, void* userData,
                 bool scrollBar)
{
    // The cell height must be positive because ListVisibleRows and LClick divide by it.
    if (view == nullptr || dataBounds == nullptr || cellSize.v <= 0) return nullptr;
    auto* list = reinterpret_cast<ListRecord*>(NewPtrClear(sizeof(ListRecord)));
    if (list == nullptr) return nullptr;
    list->userData = userData;
    list->view = *view;
    list->dataBounds = *dataBounds;
    list->cellSize = cellSize;
    list->draw = draw;
    list->hasScrollBar = scrollBar ? 1 : 0;
    // The extra entry marks the end of the last row, so a row's length is always the difference of
    // two neighbours. All zeros make every row empty.
    list->offsets = reinterpret_cast<int32_t*>(NewPtrClear(sizeof(int32_t) * static_cast<size_t>(RowCount(list) + 1)));
    if (list->offsets == nullptr) {
        DisposePtr(reinterpret_cast<Ptr>(list));
        return nullptr;
    }
    list->selected = Point{0, 0};
    return list;
}

void LDispose(ListRecord* list)
{
    if (list == nullptr) return;
    if (list->rowData != nullptr) DisposeHandle(list->rowData);
    // The offsets go before the record, since their pointer is read from it.
    DisposePtr(reinterpret_cast<Ptr>(list->offsets));
    DisposePtr(reinterpret_cast<Ptr>(list));
}

void LSetDrawingMode(bool on, ListRecord* list)
{
    if (list != nullptr) list->drawing = on ? 1 : 0;
}

// Replaces one row's bytes and shifts all later rows. With offsets 0, 3, 7, 12, setting row 1 to 6
// bytes gives a delta of 2: the 5 tail bytes move from 7 to 9 and the offsets become 0, 3, 9, 14.
void LSetCell(const void* data, int32_t length, int16_t row, ListRecord* list)
{
    if (list == nullptr || row < 0 || row >= RowCount(list) || length < 0 || (data == nullptr && length > 0)) return;
    int32_t* offsets = list->offsets;
    const int32_t rows = RowCount(list);
    const int32_t start = offsets[row];
    const int32_t delta = length - (offsets[row + 1] - start);
    const int32_t tailStart = offsets[row + 1];
    const int32_t tailLength = list->totalLength - tailStart;
    const int32_t newTotal = list->totalLength + delta;
    // Growing comes before the move, so that the tail has room; shrinking comes after it, so that
    // the tail is not cut off. When growing fails the list stays as it was.
    if (delta > 0 && !ResizeRowData(list, newTotal)) return;
    if (delta != 0 && tailLength > 0) {
        std::memmove(*list->rowData + tailStart + delta, *list->rowData + tailStart, static_cast<size_t>(tailLength));
    }
    if (delta < 0) ResizeRowData(list, newTotal);  // shrinking keeps the bytes even when it fails
    if (length > 0) std::memcpy(*list->rowData + start, data, static_cast<size_t>(length));
    // Starts after the changed row, whose own start stays put, and includes the final end marker.
    for (int32_t r = row + 1; r <= rows; ++r) offsets[r] += delta;
    list->totalLength = newTotal;
}

void LSetSelect(bool select, Point cell, ListRecord* list)
{
    if (list == nullptr) return;
    // Row -1 matches no drawn row, and LAutoScroll ignores it.
    list->selected = select ? cell : Point{-1, -1};
    LDraw(list);
}

// The column counts too: LDraw asks with column 0, so a selection in another column is not shown
// as selected.
bool LGetSelect(bool, const Point* cell, const ListRecord* list)
{
    return list != nullptr && cell != nullptr && cell->v == list->selected.v && cell->h == list->selected.h;
}

// Returns the furthest scroll row, not the new position, and does not redraw. A list without a
// scroll bar never moves.
int32_t LScroll(int16_t, int16_t rows, ListRecord* list)
{
    if (list == nullptr || list->hasScrollBar == 0) return 0;
    list->scrollRow += rows;
    LimitScrollRow(list);
    return MaxScrollRow(list);
}

void LAutoScroll(ListRecord* list)
{
    if (list == nullptr) return;
    const int32_t visible = ListVisibleRows(list);
    const int32_t row = list->selected.v;
    if (RowCount(list) <= visible || row < 0) return;
    if (row >= list->scrollRow && row < list->scrollRow + visible) return;
    // Aims to put the selected row at the top, but the limit may stop it earlier: with 20 rows and
    // 8 visible, row 15 leaves scrollRow at 12.
    LScroll(0, Wrap16(row - list->scrollRow), list);
}

void LRect(Rect* out, int16_t row, const ListRecord* list)
{
    if (out == nullptr || list == nullptr) return;
    // With the view's top at 40, cells 12 high and scrollRow 3, row 5 starts at 64. Rows scrolled
    // out of sight get rectangles outside the view.
    const int32_t top = list->view.top + (row - list->scrollRow) * list->cellSize.v;
    *out =
        Rect{Wrap16(top), list->view.left, Wrap16(top + list->cellSize.v), Wrap16(list->view.left + list->cellSize.h)};
}

bool LClick(Point where, uint16_t, ListRecord* list)
{
    if (list == nullptr) return false;
    const Rect bar = ScrollBarRect(list);
    if (list->hasScrollBar != 0 && PtInRect(where.h, where.v, &bar)) {
        const int32_t visible = ListVisibleRows(list);
        const int32_t thumbTop = ListThumbTop(list);
        // The arrow boxes are tested first, so the later branches concern the track: above or
        // below the thumb moves a page, and on the thumb nothing moves.
        if (where.v < bar.top + kScrollBarWidth) {
            list->scrollRow -= 1;
        } else if (where.v >= bar.bottom - kScrollBarWidth) {
            list->scrollRow += 1;
        } else if (where.v < thumbTop) {
            list->scrollRow -= visible;
        } else if (where.v > thumbTop + kThumbHeight) {
            list->scrollRow += visible;
        }
        LimitScrollRow(list);
    } else {
        // The reverse of LRect: a click 30 pixels below the top with cells 12 high and scrollRow 3
        // gives 2 + 3 = 5. The row is not limited to the row count.
        list->selected = Point{Wrap16((where.v - list->view.top) / list->cellSize.v + list->scrollRow), 0};
    }
    list->clickTime = TickCount();
    return false;
}

void LDraw(ListRecord* list)
{
    if (list == nullptr || list->drawing == 0 || list->draw == nullptr) return;
    const int32_t last = std::min(list->scrollRow + ListVisibleRows(list), RowCount(list));
    for (int32_t row = list->scrollRow; row < last; ++row) {
        Rect cellRect{};
        LRect(&cellRect, Wrap16(row), list);
        const Point cell{Wrap16(row), 0};
        const int32_t offset = list->offsets[row];
        // The callback gets an offset and a length rather than a pointer, and finds the bytes
        // through the list's rowData.
        list->draw(kListDrawMessage, LGetSelect(false, &cell, list), &cellRect, cell, offset,
                   list->offsets[row + 1] - offset, list);
    }
    if (list->hasScrollBar != 0) DrawScrollBar(list);
}

// Counts whole rows only: a view 100 high with cells of 12 shows 8, and the remaining strip stays
// undrawn.
int32_t ListVisibleRows(const ListRecord* list) { return RectHeight(list->view) / list->cellSize.v; }

int32_t ListThumbTop(const ListRecord* list)
{
    const int32_t top = list->view.top + kScrollBarWidth;
    const int32_t range = RowCount(list) - ListVisibleRows(list);
    // A list that cannot scroll keeps its thumb at the top of the track.
    if (range <= 0) return top;
    // The thumb's path is the height less both arrow boxes and the thumb itself, all equally high.
    // Scrolled 6 of 12 rows it stands halfway; at 12 it touches the lower box.
    const double travel = RectHeight(list->view) - 3 * kScrollBarWidth;
    return top + static_cast<int32_t>(std::lround(list->scrollRow * travel / range));
}
