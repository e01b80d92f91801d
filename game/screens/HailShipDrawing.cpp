/*
 * Paints the ship hail dialog and turns its events into item numbers. DrawHailShip draws the
 * frame, button bar, ship picture, header and message from HailState; HailShipFilter maps keys to
 * items and passes other events to the button bar. Both build the bar through CurrentBar and
 * CurrentBarState, so the buttons drawn and the buttons pressed agree. The items are answered by
 * the dialog loop, not here.
 */
#include "game/ai/AIRelations.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/player/Util.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/HailDrawing.h"
#include "game/screens/ScreenText.h"
#include "game/screens/HailShip.h"
#include "game/screens/HailState.h"
#include "game/screens/ScreenUtilities.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kHeaderLine = 12;
constexpr int16_t kGovernmentLine = 25;
constexpr int16_t kStatusLine = 40;
constexpr int16_t kNameIndent = 35;
constexpr int16_t kGameTexts = 2002;
constexpr int16_t kHailingText = 195;
constexpr int16_t kStatusText = 196;
constexpr uint16_t kBold = 1;

// The same test by which PlanShipRequest chooses Dismiss, so label 32 goes with that answer.
// Special ships of a kind 1 mission are left out.
bool LedEscort(const ShipObject& ship)
{
    return ship.aiType == kAIEscort && ship.leader == 0 && !HailFlags.missionKind1;
}

ButtonBarRow CurrentBar()
{
    const int16_t slot = HailState.hailedShip;
    // Worked out anew for each draw and event, because an answer can change how the ship stands to
    // the player. Hostility is tested before escort duty.
    int16_t label = 23;
    if (ShipSlotInTable(slot)) {
        if (AIIsHostileToPlayer(slot))
            label = 25;
        else if (LedEscort(Ships[slot]))
            label = 32;
    }
    return HailShipButtonBar(HailState.quietGovernment != 0, label);
}

ButtonBarState CurrentBarState()
{
    // 0x7 sets the three low bits; 0x5 leaves out the middle one, for a government without a
    // request button.
    return ButtonBarState{static_cast<uint16_t>(HailState.quietGovernment != 0 ? 0x5 : 0x7), 0};
}

void DrawHeader(DialogRecord* dialog)
{
    const Rect pane = BlackPane(dialog, kHailHeaderItem);
    const auto left = pane.left;
    uint8_t label[256];
    GetIndString(label, kGameTexts, kHailingText);
    DrawGameText(left, static_cast<int16_t>(pane.top + kHeaderLine), kHailingText, kHailMidGrey);
    // The class name and the government line below share this column, placed from the label just
    // drawn.
    const int16_t nameLeft = ColumnAfter(left, label, static_cast<int16_t>(left + kNameIndent));
    DrawLine(nameLeft, static_cast<int16_t>(pane.top + kHeaderLine),
             std::string(reinterpret_cast<const char*>(HailState.className + 1), HailState.className[0]), kHailWhite);
    if (HailState.governmentName[0] > 0) {
        DrawLine(
            nameLeft, static_cast<int16_t>(pane.top + kGovernmentLine),
            "(" +
                std::string(reinterpret_cast<const char*>(HailState.governmentName + 1), HailState.governmentName[0]) +
                ")",
            kHailWhite);
    }
    const int16_t slot = HailState.hailedShip;
    if (!ShipSlotInTable(slot)) return;
    const ShipObject& ship = Ships[slot];
    const auto v = static_cast<int16_t>(pane.top + kStatusLine);
    if (AIIsHostileToPlayer(slot)) {
        DrawGameText(left, v, kStatusText, kHailMidGrey);
        // A length-prefixed string: count 2, then two spaces, drawn from where the status label
        // left the pen.
        DrawString(reinterpret_cast<const uint8_t*>("\x02  "));
        TextFace(kBold);
        RGBForeColor(&kHailRed);
        DrawIndString(kGameTexts, 174);
        // Back to plain, or the text drawn next would be bold as well.
        TextFace(0);
    } else if (ship.leader == 0 && HailState.dismissed == 0) {
        // Reached for a ship led by the player that is not hostile; once dismissed is set, no
        // status is drawn. label is refilled with the status label to find the column after it.
        DrawGameText(left, v, kStatusText, kHailMidGrey);
        GetIndString(label, kGameTexts, kStatusText);
        DrawGameText(ColumnAfter(left, label, nameLeft), v, ship.hiredEscort != 0 ? int16_t{166} : int16_t{168},
                     kHailGreen);
    }
}

}  // namespace

void DrawHailShip()
{
    DialogRecord* dialog = HailShipDialog;
    // HailShipDialog is still null while GetNewDialog runs, although this routine has already been
    // handed over, and it is null again after the dialog is disposed.
    if (dialog == nullptr) return;
    SetPortDialogPort(dialog);
    const Rect whole = GetDialogPortBounds(dialog);
    DrawPicture(HailState.framePicture, &whole);
    DrawButtonBar(dialog, CurrentBar(), CurrentBarState(), -1);
    const Rect picture = DialogItemRect(dialog, kHailPictureItem);
    DrawPicture(HailState.hailPicture, &picture);
    DrawHeader(dialog);
    DrawCommBox(dialog, kHailTextItem, HailState.commText, true);
    RGBForeColor(&kHailBlack);
    ShowDialogBuffer(dialog);
}

bool HailShipFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    switch (event->what) {
        case kKeyDownEvent:
        case kAutoKeyEvent: {
            const uint8_t c = LowerCaseKey(static_cast<uint8_t>(event->message & 0xFF));
            // Letters are lowered first, so E and e both close. An r to a quiet government ends in
            // return false and leaves itemHit untouched.
            if (c == kReturnChar || c == kEscapeChar || c == 'e') {
                *itemHit = kHailCloseItem;
            } else if (c == 'r' && HailState.quietGovernment == 0) {
                *itemHit = kHailRequestItem;
            } else if (c == 'g') {
                *itemHit = kHailGreetItem;
            } else {
                return false;
            }
            return true;
        }
        default: return BarPressOrUpdate(dialog, *event, CurrentBar(), CurrentBarState(), itemHit);
    }
}
