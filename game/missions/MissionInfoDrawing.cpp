// The active-missions dialog drawn: its picture, header, date, the selected
// mission's briefing, the buttons and the list.
#include <string_view>

#include "game/data/InterfaceColors.h"
#include "game/data/Records.h"
#include "game/missions/ActiveMissionsDialog.h"
#include "game/missions/MissionList.h"
#include "game/missions/MissionText.h"
#include "game/player/GameDate.h"
#include "game/player/FlightText.h"
#include "game/player/Util.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/ScreenText.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kHeaderText = 360;
constexpr uint16_t kCloseButton = 0x1;
constexpr uint16_t kAbortButton = 0x2;
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kHeaderGrey{0x8000, 0x8000, 0x8000};
constexpr RGBColor kDateGrey{0x4000, 0x4000, 0x4000};
constexpr int kDateSize = 64;

// Sets a colour but no font: DrawMissionInfoDialog chooses the interface font once before calling
// this and DrawDate.
void DrawHeader(DialogRecord* dialog)
{
    const Rect rect = DialogItemRect(dialog, kMissionInfoHeaderItem);
    RGBForeColor(&kHeaderGrey);
    DrawTextAt(GameTextString(kHeaderText), rect.left, rect.bottom);
}

void DrawDate(DialogRecord* dialog)
{
    char date[kDateSize];
    FormatDateAlt(CurrentGameDate, date, kDateSize);
    const Rect rect = DialogItemRect(dialog, kMissionInfoDateItem);
    // Centres the date in its item: between 100 and 300, a text 80 wide starts at 100 + (200 - 80)
    // / 2 = 160. The width is measured in the current font, so the font must be set before this.
    const int32_t left = rect.left + (rect.right - rect.left - CStringWidth(date)) / 2;
    RGBForeColor(&kDateGrey);
    DrawTextAt(date, left, rect.top + InterfaceColors.fontSizeA);
}

}  // namespace

// Abort is pressable with any selection but enabled only if that mission can be aborted. Enabled
// and pressable are 0x1 and 0x1 with no selection, 0x1 and 0x3 for a mission that cannot be
// aborted, and 0x3 and 0x3 for one that can.
ButtonBarState MissionInfoBarState()
{
    const bool selected = MissionInfoSelection != -1;
    ButtonBarState state{static_cast<uint16_t>(kCloseButton | (selected && MissionInfoCanAbort ? kAbortButton : 0)), 0};
    state.pressable = static_cast<uint16_t>(kCloseButton | (selected ? kAbortButton : 0));
    return state;
}

// Redraws the whole dialog into its port, background first, and shows the buffer at the end. It
// returns at once when the dialog is not open.
void DrawMissionInfoDialog()
{
    DialogRecord* dialog = MissionInfoDialog;
    if (dialog == nullptr) return;
    SetPortDialogPort(dialog);
    UseInterfaceFont();
    const Rect whole = GetDialogPortBounds(dialog);
    FillRectRGB(&whole, &kBlack);
    DrawPicture(MissionInfoPicture, &whole);
    DrawHeader(dialog);
    DrawDate(dialog);
    // The text comes from the shared TextWorkBuffer, which must still hold the selected mission's
    // briefing. With no selection an empty string is drawn, whatever the buffer contains.
    DrawMissionTextItem(dialog, kMissionInfoBriefingItem, MissionInfoSelection != -1 ? TextWorkBuffer : "");
    DrawButtonBar(dialog, kActiveMissionsButtonBar, MissionInfoBarState(), -1);
    LDraw(MissionInfoList);
    // Header and date changed the foreground colour, so it is set to black before the buffer is
    // shown.
    RGBForeColor(&kBlack);
    ShowDialogBuffer(dialog);
}
