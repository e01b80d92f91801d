// The active-missions dialog's events: its keys, moving the selection through
// the rows, clicks in the list and on the two buttons.
#include "game/missions/ActiveMissionsDialog.h"
#include "game/missions/MissionList.h"
#include "game/player/FlightKeys.h"
#include "game/screens/ButtonBars.h"

#include "platform/Forbidden.h"

namespace {

// The briefing and the buttons follow a new selection.
void MoveSelection(DialogRecord* dialog, int16_t step)
{
    const int16_t before = MissionInfoSelection;
    SelectMissionInfoRow(WrappedListRow(before, step, MissionInfoRowCount()));
    if (MissionInfoSelection == before) return;
    InvalDialogItem(dialog, kMissionInfoBriefingItem);
    InvalDialogItem(dialog, kMissionInfoCloseItem);
    InvalDialogItem(dialog, kMissionInfoAbortItem);
}

bool FilterKey(DialogRecord* dialog, const EventRecord& event, int16_t* itemHit)
{
    if (FlightKeyDown(kStarMapKey)) {
        *itemHit = kMissionInfoMapItem;
        return true;
    }
    const auto c = static_cast<uint8_t>(event.message & 0xFF);
    // A repeat of the key that opened the dialog does not close it.
    if (event.what == kKeyDownEvent && (c == kReturnChar || c == kEscapeChar || FlightKeyDown(kMissionInfoKey))) {
        *itemHit = kMissionInfoCloseItem;
        return true;
    }
    if (c == kTabChar || c == kDownArrowChar) {
        MoveSelection(dialog, 1);
        return true;
    }
    if (c == kUpArrowChar) {
        MoveSelection(dialog, -1);
        return true;
    }
    return false;
}

// The list's rows and its scroll bar to their right.
bool InList(Point where)
{
    if (MissionInfoList == nullptr) return false;
    Rect area = MissionInfoList->view;
    if (MissionInfoList->hasScrollBar != 0) area.right = static_cast<int16_t>(area.right + kScrollBarWidth);
    return PtInRect(where.h, where.v, &area);
}

bool FilterPress(DialogRecord* dialog, const EventRecord& event, int16_t* itemHit)
{
    if (InList(event.where)) {
        LClick(event.where, event.modifiers, MissionInfoList);
        SelectMissionInfoRow(MissionInfoList->selected.v);
    }
    RedrawDialogs(false);
    switch (TrackButtonBar(dialog, kActiveMissionsButtonBar, MissionInfoBarState(), event.where)) {
        case 0: *itemHit = kMissionInfoCloseItem; break;
        case 1: *itemHit = kMissionInfoAbortItem; break;
        default: break;
    }
    return true;
}

}  // namespace

bool MissionInfoFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    switch (event->what) {
        case kKeyDownEvent:
        case kAutoKeyEvent: return FilterKey(dialog, *event, itemHit);
        case kMouseDownEvent: return FilterPress(dialog, *event, itemHit);
        case kUpdateEvent: RedrawDialogs(false); return true;
        default: return false;
    }
}
