// The mission computer's list: a row per mission on offer at the computer,
// its name's tokens filled in, and the selection with its briefing.
#include <algorithm>
#include <cstring>

#include "game/missions/MissionComputer.h"
#include "game/missions/MissionList.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/MissionRolls.h"
#include "game/missions/MissionText.h"
#include "game/screens/ScreenText.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

namespace {

constexpr int kComputerList = 0;
constexpr int16_t kFirstOfferText = 4000;

// The offers end at the first -1 or at the table's end: 12, 40, 7, -1 gives 3 rows. Entries after
// the -1 are not counted.
int16_t OfferedRows()
{
    int16_t n = 0;
    while (n < kMissionCount && OfferedMissionLists[kComputerList][n] != -1) ++n;
    return n;
}

}  // namespace

// Leaves an empty string for a definition outside the table. The tokens are expanded in the same
// buffer, bounded by its size.
void ComputerMissionName(int16_t definition, char (&out)[kMissionNameSize])
{
    out[0] = 0;
    if (definition < 0 || definition >= kMissionCount) return;
    const uint8_t* name = MissionNames[definition];
    // The stored name begins with a length byte. Capping the length at one less than the buffer
    // keeps room for the terminating zero.
    const size_t length = std::min<size_t>(name[0], kMissionNameSize - 1);
    std::memcpy(out, name + 1, length);
    out[length] = 0;
    ExpandMissionTextIn(out, kMissionNameSize, true, definition);
}

// Turns the selected row into the definition offered there: with offers 12, 40, 7, row 2 gives 7.
// Any row or definition out of range becomes -1, so callers need to test for that value alone.
int16_t SelectedComputerMission()
{
    if (MissionComputerSelection < 0 || MissionComputerSelection >= kMissionCount) return -1;
    const int16_t d = OfferedMissionLists[kComputerList][MissionComputerSelection];
    return d >= 0 && d < kMissionCount ? d : int16_t{-1};
}

void LoadComputerBriefing()
{
    // Cleared before the early return, so that the previous mission's briefing does not remain
    // when nothing is selected.
    TextWorkBuffer[0] = 0;
    const int16_t d = SelectedComputerMission();
    if (d == -1) return;
    // Offer descriptions are numbered from 4000 by definition, so definition 7 loads 4007.
    LoadDescription(TextWorkBuffer, kTextWorkBufferSize, static_cast<int16_t>(kFirstOfferText + d));
    ExpandMissionText(true, d);
}

// The selection is stored first because LoadComputerBriefing reads it back through
// SelectedComputerMission. A negative row clears the selection and the briefing. Nothing is drawn
// here; the two items are marked for redrawing if the dialog is open.
void SelectComputerRow(int16_t row)
{
    MissionComputerSelection = row;
    LoadComputerBriefing();
    ListRecord* list = MissionComputer.list;
    if (list != nullptr) {
        LSetSelect(row >= 0, Point{row, 0}, list);
        LAutoScroll(list);
    }
    if (MissionComputer.dialog == nullptr) return;
    InvalDialogItem(MissionComputer.dialog, kComputerBriefingItem);
    InvalDialogItem(MissionComputer.dialog, kComputerNameItem);
}

// Selects the first row if there is one, by setting the selection directly. SelectComputerRow is
// not used, so the briefing has to be loaded separately with LoadComputerBriefing.
void BuildMissionComputerList()
{
    const int16_t n = OfferedRows();
    MissionComputerSelection = n > 0 ? int16_t{0} : int16_t{-1};
    DialogRecord* dialog = MissionComputer.dialog;
    Rect view = DialogItemRect(dialog, kComputerListItem);
    // The bar appears only when the rows do not fit: in a view 100 high with cells of 16, 6 rows
    // take 96 and need none, while 7 take 112 and do.
    const bool scrollBar = n * MissionListCellHeight() > view.bottom - view.top;
    // Without a bar the rows take the bar's strip as well (a dialog without
    // the strip keeps the list's own width).
    const Rect strip = DialogItemRect(dialog, kComputerScrollItem);
    if (!scrollBar && strip.right > view.right) view.right = strip.right;
    MissionComputer.list = NewMissionList(view, n, scrollBar);
    ListRecord* list = MissionComputer.list;
    if (list == nullptr) return;
    for (int16_t row = 0; row < n; ++row) {
        char name[kMissionNameSize];
        ComputerMissionName(OfferedMissionLists[kComputerList][row], name);
        LSetCell(name, static_cast<int32_t>(std::strlen(name)), row, list);
    }
    LSetSelect(n > 0, Point{MissionComputerSelection, 0}, list);
    // Drawing is switched on after the rows are filled and the selection is set, so filling the
    // cells need not draw them one by one.
    LSetDrawingMode(true, list);
    LAutoScroll(list);
}
