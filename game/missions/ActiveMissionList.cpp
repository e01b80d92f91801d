// The active-missions list: which slot each row shows, the rows' texts, and
// the selected row's briefing.
#include <algorithm>
#include <string>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/ActiveMissionsDialog.h"
#include "game/missions/MissionList.h"
#include "game/missions/MissionText.h"
#include "game/screens/ScreenText.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

DialogPtr MissionInfoDialog = nullptr;
// Maps a list row to its mission slot. Filled from the front without gaps; the first -1 ends the
// rows.
int16_t MissionInfoRows[kActiveMissionCount];
int16_t MissionInfoSelection = -1;
bool MissionInfoCanAbort = false;
ListRecord* MissionInfoList = nullptr;
DecodedImage* MissionInfoPicture = nullptr;

namespace {

constexpr size_t kLongestRowName = 250;
// The MacRoman bullet and a space before a failed mission's name.
constexpr char kFailedPrefix[] = "\xA5 ";

// The name may hold tokens (its destination, say): expanded for its slot.
std::string RowText(int16_t slot)
{
    const ActiveMission& m = ActiveMissions[slot];
    std::string name = m.get(Mission::name);
    // The name field can hold 255 bytes, of which 250 are kept. The cut comes before the
    // expansion, so the finished text may be longer.
    name.resize(std::min(name.size(), kLongestRowName));
    std::copy(name.begin(), name.end(), TextWorkBuffer);
    TextWorkBuffer[name.size()] = '\0';
    ExpandMissionText(false, slot);
    // Copied out at once, because the next row and the briefing use the same work buffer.
    const std::string expanded(TextWorkBuffer);
    return ActiveMissionStates[slot].get(MissionState::failed) != 0 ? kFailedPrefix + expanded : expanded;
}

}  // namespace

int16_t MissionInfoRowCount()
{
    int16_t n = 0;
    while (n < kActiveMissionCount && MissionInfoRows[n] != -1) ++n;
    return n;
}

// Rebuilds the row map first and then the list from it, so both agree. The row texts pass through
// TextWorkBuffer and overwrite a briefing held there; call SelectMissionInfoRow afterwards to set
// the selection and load its briefing.
void BuildActiveMissionList()
{
    std::fill(std::begin(MissionInfoRows), std::end(MissionInfoRows), int16_t{-1});
    int16_t rows = 0;
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot) {
        if (!ActiveMissionInUse(slot)) continue;
        if ((ActiveMissionStates[slot].get(MissionState::flags) & kHiddenMission) != 0) continue;
        MissionInfoRows[rows++] = slot;
    }

    // The old list goes and the pointer is cleared before a new one is made, so a failure leaves
    // null and not a disposed list.
    LDispose(MissionInfoList);
    MissionInfoList = nullptr;
    Rect view = DialogItemRect(MissionInfoDialog, kMissionInfoListItem);
    // Were a cell 16 high and the view 100, six rows (96) would fit and seven (112) would need the
    // scroll bar, which takes its width from the rows.
    const bool scrollBar = rows * MissionListCellHeight() > view.bottom - view.top;
    if (scrollBar) view.right = static_cast<int16_t>(view.right - kScrollBarWidth);
    MissionInfoList = NewMissionList(view, rows, scrollBar);
    if (MissionInfoList == nullptr) return;
    for (int16_t row = 0; row < rows; ++row) {
        const std::string text = RowText(MissionInfoRows[row]);
        LSetCell(text.data(), static_cast<int32_t>(text.size()), row, MissionInfoList);
    }
    if (MissionInfoDialog != nullptr) SetPortDialogPort(MissionInfoDialog);
    // Drawing is switched on only after all cells have their text.
    LSetDrawingMode(true, MissionInfoList);
    SelectListRow(MissionInfoList, rows > 0 ? int16_t{0} : int16_t{-1});
}

void SelectMissionInfoRow(int16_t row)
{
    // The mission may have ended since the list was built, so the slot is tested again; a row
    // whose slot is now free counts as no selection.
    if (row < 0 || row >= MissionInfoRowCount() || !ActiveMissionInUse(MissionInfoRows[row])) row = -1;
    MissionInfoSelection = row;
    // Cleared before the early return, so that nothing can be aborted without a selected mission.
    MissionInfoCanAbort = false;
    SelectListRow(MissionInfoList, row);
    if (row == -1) return;
    const int16_t slot = MissionInfoRows[row];
    const ActiveMission& m = ActiveMissions[slot];
    // Emptied first, so that no earlier row's text remains should the description supply none.
    TextWorkBuffer[0] = '\0';
    LoadDescription(TextWorkBuffer, kTextWorkBufferSize, m.get(Mission::briefingText));
    ExpandMissionText(false, slot);
    MissionInfoCanAbort = m.get(Mission::canAbort) != 0;
}
