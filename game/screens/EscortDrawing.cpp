/*
 * Draws the escort dialog and turns its events into item numbers. DrawEscortDialog paints the
 * frame picture, the buttons, the ship's picture and two text panes into the dialog, then shows
 * the finished buffer. The texts, button labels and enabled bits are worked out afresh from the
 * ship record and EscortScreen at each call, so a toggled mark appears at the next redraw.
 * EscortDialogFilter uses the same bar and state for mouse presses, which keeps drawing and
 * tracking in step.
 */
#include <string>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/FlightText.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/EscortDialog.h"
#include "game/screens/HailDrawing.h"
#include "game/screens/ScreenText.h"
#include "game/screens/ScreenUtilities.h"
#include "platform/Truncate.h"
#include "toolbox/Description.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kTitleLine = 12;
constexpr int16_t kNameLine = 27;
constexpr int16_t kSubtitleLine = 41;
// Baselines of the three figure rows, measured down from the top of the pane.
constexpr int16_t kRows[3] = {12, 28, 42};
constexpr int16_t kNameIndent = 3;
constexpr int16_t kAmountIndent = 70;
constexpr int16_t kPayIndent = 30;

std::string Money(int32_t amount)
{
    // Only exactly 1 takes the singular text; 0 takes the plural.
    return NumberText(amount) + " " + (amount == 1 ? CreditLabelText : CreditsLabelText);
}

ButtonBarRow CurrentBar()
{
    const ShipObject& ship = Ships[EscortScreen.escort];
    return EscortButtonBar(ship.upgradeAtShipyard != 0, ship.sellAtShipyard != 0);
}

ButtonBarState CurrentBarState()
{
    // Bits 0 and 1, close and release, are always on; upgrade adds 0x4 and sale 0x8, so an escort
    // that can be sold but not upgraded gives 0xB. The bar's row ignores these bits for presses,
    // so AnswerEscortItem checks the two flags again.
    uint16_t enabled = 0x3;
    if (EscortScreen.canUpgrade) enabled |= 0x4;
    if (EscortScreen.canSell) enabled |= 0x8;
    return ButtonBarState{enabled, 0};
}

void DrawHeader(DialogRecord* dialog, const ShipObject& ship, const ShipClass* shipClass)
{
    const Rect pane = BlackPane(dialog, kEscortHeaderItem);
    DrawLine(pane.left, static_cast<int16_t>(pane.top + kTitleLine),
             GameTextString(ship.hiredEscort != 0 ? 166 : 167) + ":", kHailMidGrey);
    // The heading above needs no class, but the name and subtitle do.
    if (shipClass == nullptr) return;
    const auto left = static_cast<int16_t>(pane.left + kNameIndent);
    DrawLine(left, static_cast<int16_t>(pane.top + kNameLine), PascalText(shipClass->name), kHailWhite);
    // The first byte is the length, so an empty subtitle draws nothing.
    if (shipClass->subtitle[0] > 0)
        DrawLine(left, static_cast<int16_t>(pane.top + kSubtitleLine), PascalText(shipClass->subtitle), kHailWhite);
}

// A label and, further right, an amount.
void DrawPriced(const Rect& pane, int row, int16_t label, int16_t indent, const std::string& amount)
{
    const auto v = static_cast<int16_t>(pane.top + kRows[row]);
    DrawLine(pane.left, v, GameTextString(label) + " ", kHailMidGrey);
    DrawLine(static_cast<int16_t>(pane.left + indent), v, amount, kHailWhite);
}

void DrawFigures(DialogRecord* dialog, const ShipObject& ship, const ShipClass* shipClass)
{
    const Rect pane = BlackPane(dialog, kEscortFiguresItem);
    if (shipClass == nullptr) return;
    // The first row has three forms: no upgrade possible, already marked for upgrade, or the
    // upgrade's price.
    if (!EscortScreen.canUpgrade)
        DrawGameText(pane.left, static_cast<int16_t>(pane.top + kRows[0]), 294, kHailLightGrey);
    else if (ship.upgradeAtShipyard != 0)
        DrawGameText(pane.left, static_cast<int16_t>(pane.top + kRows[0]), 292, kHailLightGrey);
    else
        DrawPriced(pane, 0, 293, kAmountIndent, Money(shipClass->upgradePrice));
    // An escort that cannot be sold leaves the second row blank.
    if (EscortScreen.canSell) {
        if (ship.sellAtShipyard != 0)
            DrawGameText(pane.left, static_cast<int16_t>(pane.top + kRows[1]), 295, kHailLightGrey);
        else
            DrawPriced(pane, 1, 296, kAmountIndent, Money(shipClass->escortSaleValue));
    }
    // SetEscortFlags allows a sale only when hiredEscort is 0, so the sale row and this pay row
    // belong to different escorts.
    if (ship.hiredEscort != 0) {
        // One hundredth of the class price, with the fraction dropped: 12,350 gives 123, and a
        // price below 100 gives 0.
        const int32_t pay = TruncToInt32(shipClass->price * 0.01);
        DrawPriced(pane, 2, 297, kPayIndent, Money(pay) + " " + GameTextString(267));
    }
}

}  // namespace

void DrawEscortDialog()
{
    DialogRecord* dialog = EscortScreen.dialog;
    // The slot is checked here because everything below indexes Ships with it.
    if (dialog == nullptr || !ShipSlotInTable(EscortScreen.escort)) return;
    SetPortDialogPort(dialog);
    const ShipObject& ship = Ships[EscortScreen.escort];
    // A null class is passed on rather than ending the drawing, so the frame, buttons and heading
    // still appear.
    const ShipClass* shipClass = ShipClassInTable(ship.shipClass) ? &ShipClasses[ship.shipClass] : nullptr;
    const Rect whole = GetDialogPortBounds(dialog);
    // The frame covers the whole dialog and so has to come before everything else.
    DrawPicture(EscortScreen.frame, &whole);
    DrawButtonBar(dialog, CurrentBar(), CurrentBarState(), -1);
    const Rect picture = DialogItemRect(dialog, kEscortPictureItem);
    DrawPicture(EscortScreen.picture, &picture);
    DrawHeader(dialog, ship, shipClass);
    DrawFigures(dialog, ship, shipClass);
    RGBForeColor(&kHailBlack);
    ShowDialogBuffer(dialog);
}

bool EscortDialogFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    switch (event->what) {
        case kKeyDownEvent:
        case kAutoKeyEvent: {
            // The low byte of a key event's message is the character code; lowering its case makes
            // R and r the same.
            const uint8_t c = LowerCaseKey(static_cast<uint8_t>(event->message & 0xFF));
            if (c == kReturnChar || c == kEscapeChar || c == 'c')
                *itemHit = kEscortCloseItem;
            else if (c == 'r')
                *itemHit = kEscortReleaseItem;
            else if (c == 'u')
                *itemHit = kEscortUpgradeItem;
            else if (c == 's')
                *itemHit = kEscortSellItem;
            else
                return false;
            // The keys do not look at the enabled bits: u is reported even without an upgrade, and
            // AnswerEscortItem then does nothing.
            return true;
        }
        default: return BarPressOrUpdate(dialog, *event, CurrentBar(), CurrentBarState(), itemHit);
    }
}
