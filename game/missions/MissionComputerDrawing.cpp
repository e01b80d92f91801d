// The mission computer composed in its dialog buffer: the frame picture, the
// header, the selected mission's name and briefing light on black, today's
// date, the buttons and the list.
#include <cstring>

#include "game/missions/MissionComputer.h"
#include "game/missions/MissionList.h"
#include "game/missions/MissionRecords.h"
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

constexpr int16_t kHeaderText = 359;
constexpr int16_t kHeaderDrop = 12;
constexpr int16_t kNameSize = 18;
constexpr uint16_t kAcceptButton = 0x1;
constexpr uint16_t kCloseButton = 0x2;
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kHeaderGrey{0xC000, 0xC000, 0xC000};
constexpr RGBColor kDateGrey{0x4000, 0x4000, 0x4000};

// The header's baseline is a fixed 12 pixels below the item's top, so an item at top 20 puts the
// text at 32; DrawDate uses its item's bottom edge instead.
void DrawHeader(DialogRecord* dialog)
{
    const Rect item = DialogItemRect(dialog, kComputerHeaderItem);
    UseInterfaceFont();
    RGBForeColor(&kHeaderGrey);
    DrawTextAt(GameTextString(kHeaderText), item.left, item.top + kHeaderDrop);
}

// The name in a serif face, expanded apart from the briefing it sits above.
void DrawName(DialogRecord* dialog, int16_t definition)
{
    // The zeroed buffer matters when the definition is -1: ComputerMissionName is skipped, and the
    // name item is then drawn with an empty string.
    char name[kMissionNameSize] = {};
    if (definition != -1) ComputerMissionName(definition, name);
    TextFont(TimesFontNumber);
    TextSize(kNameSize);
    DrawMissionTextItem(dialog, kComputerNameItem, name);
}

void DrawDate(DialogRecord* dialog)
{
    const Rect item = DialogItemRect(dialog, kComputerDateItem);
    char date[kStringSize] = {};
    FormatDateAlt(CurrentGameDate, date, sizeof date);
    UseInterfaceFont();
    RGBForeColor(&kDateGrey);
    DrawTextAt(date, item.left, item.bottom);
}

}  // namespace

// Close stays enabled whatever the selection, while Accept needs a row that maps to a mission: the
// mask is 0x3 with one and 0x2 without. The filter passes the same state to TrackButtonBar, so
// drawing and tracking agree.
ButtonBarState MissionComputerBarState()
{
    const uint16_t enabled = SelectedComputerMission() != -1 ? kAcceptButton | kCloseButton : kCloseButton;
    return ButtonBarState{enabled, 0};
}

// Repaints everything from back to front: black ground, picture, texts, buttons, list. The port
// has to be set first because the drawing calls go to the current port, and ShowDialogBuffer comes
// last so that it shows a finished picture. Without an open dialog nothing happens.
void DrawMissionBriefing()
{
    DialogRecord* dialog = MissionComputer.dialog;
    if (dialog == nullptr) return;
    SetPortDialogPort(dialog);
    const Rect whole = GetDialogPortBounds(dialog);
    RGBForeColor(&kBlack);
    PaintRect(&whole);
    if (MissionComputer.picture != nullptr) DrawPicture(MissionComputer.picture, &whole);
    DrawHeader(dialog);
    const int16_t definition = SelectedComputerMission();
    DrawName(dialog, definition);
    // DrawName leaves Times at size 18 set, so the interface font has to be chosen again before
    // the briefing.
    UseInterfaceFont();
    // TextWorkBuffer is only read here. LoadComputerBriefing filled it when the row was selected,
    // so other text written to this shared buffer in between would be drawn as the briefing.
    DrawMissionTextItem(dialog, kComputerBriefingItem, definition != -1 ? TextWorkBuffer : "");
    DrawDate(dialog);
    DrawButtonBar(dialog, kMissionComputerButtonBar, MissionComputerBarState(), -1);
    if (MissionComputer.list != nullptr) LDraw(MissionComputer.list);
    ShowDialogBuffer(dialog);
}
