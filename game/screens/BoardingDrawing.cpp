/*
 * Draws the boarding dialog and its capture question, and turns keys and clicks into item numbers.
 * Both screens read the shared BoardingPlunder or Boarding records, or the two pointers kept here
 * for the question, so the plunder has to be computed before the boarding dialog is drawn. One
 * BarState feeds both the drawing and the mouse tracking, which keeps a greyed button and its
 * response in step. AskCaptureChoice runs its own modal loop and returns once an item is chosen or
 * a quit is confirmed.
 */
#include <cctype>
#include <string>

#include "game/data/RecordTexts.h"
#include "game/flow/GameFlags.h"
#include "game/player/FlightText.h"
#include "game/player/OutfitEffects.h"
#include "game/screens/Boarding.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/DialogStep.h"
#include "game/screens/HailDrawing.h"
#include "game/screens/HailState.h"
#include "game/screens/OpenDialogs.h"
#include "game/screens/ScreenUtilities.h"
#include "toolbox/Description.h"
#include "toolbox/Ports.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kValueIndent = 50;
constexpr int16_t kCrewIndent = 120;
constexpr int16_t kOddsIndent = 195;
constexpr int16_t kConfirmFrame = 8516;
constexpr int16_t kConfirmTextItem = 3;
constexpr int16_t kAmmunitionEffect = 3;

// Bit k belongs to button k of the bar, and bit 0 is set whatever the ship offers. Cargo and fuel
// with no money, ammunition or odds give 0x1 | 0x2 | 0x10 = 0x13. The tests match the "none"
// marks: commodity and weapon 0 are real entries, so those two compare with >= 0, the amounts with
// > 0.
ButtonBarState BarState()
{
    uint16_t enabled = 0x1;
    if (BoardingPlunder.cargoCommodity >= 0) enabled |= 0x2;
    if (BoardingPlunder.money > 0) enabled |= 0x4;
    if (BoardingPlunder.ammunitionWeapon >= 0) enabled |= 0x8;
    if (BoardingPlunder.fuel > 0) enabled |= 0x10;
    if (BoardingPlunder.captureOdds > 0) enabled |= 0x20;
    return ButtonBarState{enabled, 0};
}

std::string Tons(int32_t n) { return PascalText(n == 1 ? TonLabel : TonsLabel); }

// An absent value shows game text 335 in grey and ignores text. The caller's text is still
// evaluated first, so it must be harmless to build when present is false.
void Value(const Rect& pane, int16_t row, bool present, const std::string& text)
{
    const auto h = static_cast<int16_t>(pane.left + kValueIndent);
    const auto v = static_cast<int16_t>(pane.top + row);
    if (present)
        DrawLine(h, v, text, kHailWhite);
    else
        DrawGameText(h, v, 335, kHailMidGrey);
}

// Names the ammunition by the first outfit whose effect 3 refers to the weapon; without such an
// outfit the bare count is shown. It also runs when no weapon is offered, and Value then drops the
// result.
std::string AmmunitionText()
{
    const int16_t w = BoardingPlunder.ammunitionWeapon;
    const int32_t n = BoardingPlunder.ammunitionCount;
    const int16_t o = FirstOutfitWithEffect(kAmmunitionEffect, w);
    if (o < 0) return NumberText(n);
    return NumberText(n) + " " + PascalText(n == 1 ? OutfitSingularNames[o] : OutfitPluralNames[o]);
}

// Both are set only while AskCaptureChoice runs; the null test in DrawConfirmation covers a draw
// that comes before the dialog pointer is stored.
DialogRecord* ConfirmDialog = nullptr;
DecodedImage* ConfirmFrame = nullptr;

void DrawConfirmation()
{
    if (ConfirmDialog == nullptr) return;
    SetPortDialogPort(ConfirmDialog);
    const Rect whole = GetDialogPortBounds(ConfirmDialog);
    DrawPicture(ConfirmFrame, &whole);
    DrawButtonBar(ConfirmDialog, kConfirmationButtonBar, ButtonBarState{0x3, 0}, -1);
    uint8_t text[kStringSize];
    GetIndString(text, 2002, 118);
    DrawCommBox(ConfirmDialog, kConfirmTextItem, text);
    RGBForeColor(&kHailBlack);
    ShowDialogBuffer(ConfirmDialog);
}

bool ConfirmationFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    switch (event->what) {
        case kKeyDownEvent:
        case kAutoKeyEvent: {
            // Lowering the case lets M and m answer alike. Item 1 takes the ship over, item 2
            // keeps it as an escort.
            const uint8_t c = LowerCaseKey(static_cast<uint8_t>(event->message & 0xFF));
            if (c == 'm')
                *itemHit = 1;
            else if (c == 'e')
                *itemHit = 2;
            else
                return false;
            return true;
        }
        default: return BarPressOrUpdate(dialog, *event, kConfirmationButtonBar, ButtonBarState{0x3, 0}, itemHit);
    }
}

}  // namespace

void DrawBoarding()
{
    DialogRecord* dialog = Boarding.dialog;
    if (dialog == nullptr) return;
    SetPortDialogPort(dialog);
    const Rect whole = GetDialogPortBounds(dialog);
    DrawPicture(Boarding.frame, &whole);
    const Rect pane = BlackPane(dialog, kBoardingInfoItem);
    const int16_t l = pane.left;
    const int16_t t = pane.top;
    DrawGameText(l, static_cast<int16_t>(t + 12), 109, kHailLightGrey);
    DrawGameText(l, static_cast<int16_t>(t + 28), 110, kHailLightGrey);
    std::string money = CreditsLabelText;
    // toupper is undefined for negative char values, hence the cast through unsigned char for
    // letters above 127.
    if (!money.empty()) money[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(money[0])));
    DrawLine(l, static_cast<int16_t>(t + 42), money + ":", kHailLightGrey);
    DrawGameText(l, static_cast<int16_t>(t + 56), 111, kHailLightGrey);
    DrawGameText(static_cast<int16_t>(l + 1), static_cast<int16_t>(t + 70), 5, kHailLightGrey);
    DrawGameText(static_cast<int16_t>(l + kCrewIndent), static_cast<int16_t>(t + 70), 112, kHailLightGrey);
    const int16_t c = BoardingPlunder.cargoCommodity;
    // The choice is made here because CommodityNames must not be indexed with -1, and the argument
    // is built before Value can test present.
    Value(pane, 28, c >= 0,
          c >= 0 ? NumberText(BoardingPlunder.cargoAmount) + " " + Tons(BoardingPlunder.cargoAmount) + " " +
                       GameTextString(391) + " " + PascalText(CommodityNames[c])
                 : std::string());
    Value(pane, 42, BoardingPlunder.money > 0, NumberText(BoardingPlunder.money));
    Value(pane, 56, BoardingPlunder.ammunitionWeapon >= 0, AmmunitionText());
    Value(pane, 70, BoardingPlunder.fuel > 0, NumberText(BoardingPlunder.fuel));
    DrawLine(static_cast<int16_t>(l + kOddsIndent), static_cast<int16_t>(t + 70),
             NumberText(BoardingPlunder.captureOdds) + "%", kHailWhite);
    DrawButtonBar(dialog, kBoardingButtonBar, BarState(), -1);
    RGBForeColor(&kHailBlack);
    ShowDialogBuffer(dialog);
}

bool BoardingFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    switch (event->what) {
        case kKeyDownEvent: {
            const auto c = static_cast<uint8_t>(event->message & 0xFF);
            if (c != kReturnChar && c != kEscapeChar) return false;
            *itemHit = kBoardingLeaveItem;
            return true;
        }
        case kMouseDownEvent: {
            const int16_t button = TrackButtonBar(dialog, kBoardingButtonBar, BarState(), event->where);
            *itemHit = button >= 0 ? kBoardingButtonBar.items[button] : int16_t{-1};
            return true;
        }
        case kUpdateEvent: RedrawDialogs(false); return true;
        default: return false;
    }
}

// False also comes back when the dialog cannot be created or a confirmed quit ends the wait with
// item still 0, so it does not prove that the escort button was pressed.
bool AskCaptureChoice()
{
    ConfirmDialog = GetNewDialog(kConfirmationDialog, DrawConfirmation, ConfirmationFilter);
    if (ConfirmDialog == nullptr) return false;
    // The dialog is registered and its frame loaded before the first redraw, which needs both.
    OpenDialogs.confirmation = ConfirmDialog;
    ConfirmFrame = GetPicture(kConfirmFrame);
    InvalDialog(ConfirmDialog);
    RedrawDialogs(false);
    int16_t item = 0;
    while (item != 1 && item != 2 && !QuitConfirmed) ModalDialogStep(ConfirmDialog, ConfirmationFilter, &item, nullptr);
    if (item == 1 || item == 2) PlayHailSound(kHailButtonSound);
    KillPicture(ConfirmFrame);
    ConfirmFrame = nullptr;
    DisposeDialog(ConfirmDialog);
    // The pointers are cleared with the teardown so that a later redraw cannot reach the freed
    // dialog or picture.
    ConfirmDialog = nullptr;
    OpenDialogs.confirmation = nullptr;
    return item == 1;
}
