/*
 * Builds, draws and steps through the one-column text lists of the mission dialogs. NewMissionList
 * hands MissionListCellDraw to the list as its cell routine, and that routine takes its text from
 * the list's own row data. WrappedListRow just computes a row number; SelectListRow applies one to
 * the list.
 */
#include "game/missions/MissionList.h"

#include "game/data/InterfaceColors.h"
#include "game/data/Records.h"
#include "game/screens/ScreenText.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

int16_t MissionListCellHeight() { return static_cast<int16_t>(InterfaceColors.fontSizeA * 1.5); }

ListRecord* NewMissionList(const Rect& view, int16_t rows, bool scrollBar)
{
    const Rect bounds{0, 0, rows, 1};
    // A Point takes its vertical value first, so this is height, then width.
    const Point cell{MissionListCellHeight(), static_cast<int16_t>(view.right - view.left)};
    return LNew(&view, &bounds, cell, MissionListCellDraw, nullptr, scrollBar);
}

void MissionListCellDraw(int16_t message, bool selected, const Rect* cellRect, Point, int32_t dataOffset,
                         int32_t dataLength, ListRecord* list)
{
    if (message != kListDrawMessage) return;
    const RGBColor fill = InterfaceColor(selected ? kListHighlightColour : kListBackgroundColour);
    FillRectRGB(cellRect, &fill);
    // An empty row still gets its background, so an earlier highlight or text does not stay
    // behind.
    if (dataLength <= 0) return;
    const RGBColor text = InterfaceColor(kListTextColour);
    RGBForeColor(&text);
    UseInterfaceFont();
    TextFace(0);
    const char* bytes = static_cast<const char*>(*list->rowData) + dataOffset;
    DrawTextAt(std::string_view(bytes, static_cast<size_t>(dataLength)), cellRect->left + 4,
               cellRect->top + InterfaceColors.fontSizeA);
}

int16_t WrappedListRow(int16_t from, int16_t step, int16_t filled)
{
    if (filled <= 0) return -1;
    if (from < 0 || from >= filled) return step > 0 ? int16_t{0} : static_cast<int16_t>(filled - 1);
    // Adding filled keeps the sum from going negative: from row 0, step -1 among 5 rows gives (0 -
    // 1 + 5) % 5 = 4.
    return static_cast<int16_t>((from + step % filled + filled) % filled);
}

void SelectListRow(ListRecord* list, int16_t row)
{
    if (list == nullptr) return;
    LSetSelect(row >= 0, Point{row, 0}, list);
    const int32_t scrollRow = list->scrollRow;
    LAutoScroll(list);
    // LDraw runs only when LAutoScroll has changed scrollRow.
    if (list->scrollRow != scrollRow) LDraw(list);
}

void DrawMissionTextItem(DialogRecord* dialog, int16_t item, std::string_view text)
{
    const Rect rect = DialogItemRect(dialog, item);
    if (text.empty()) {
        constexpr RGBColor kBlack{0, 0, 0};
        FillRectRGB(&rect, &kBlack);
        return;
    }
    DrawInvertedText(text, rect);
}
