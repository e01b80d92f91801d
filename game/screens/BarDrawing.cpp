/*
 * Draws the bar's dialog and decides which buttons are live. DrawBar paints from back to front,
 * the frame first and the buttons last, and shows the buffer only when the whole picture is
 * complete.
 */
#include <cstring>

#include "game/player/ShipState.h"
#include "game/screens/Bar.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/ScreenText.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kAlwaysEnabled = 0x7;  // leave, gambling, news
// Bit 4 stands for button place 4, the one the filter maps to hiring; with it the mask is 0x7 |
// 0x10 = 0x17.
constexpr uint16_t kHireButton = 0x10;

}  // namespace

ButtonBarState BarBarState()
{
    uint16_t enabled = kAlwaysEnabled;
    if (CanHireEscort()) enabled |= kHireButton;
    return ButtonBarState{enabled, 0};
}

void DrawBar()
{
    DialogRecord* dialog = BarScreen.dialog;
    // GetNewDialog receives this routine before BarScreen.dialog is assigned, so a draw that early
    // does nothing.
    if (dialog == nullptr) return;
    SetPortDialogPort(dialog);
    const Rect whole = GetDialogPortBounds(dialog);
    DrawPicture(BarScreen.frame, &whole);
    if (BarScreen.picture != nullptr) {
        const Rect rect = DialogItemRect(dialog, kBarPictureItem);
        DrawPicture(BarScreen.picture, &rect);
    }
    // Black text inverted with its box: it reads light on dark.
    const Rect text = DialogItemRect(dialog, kBarTextItem);
    UseInterfaceFont();
    DrawInvertedText(BarScreen.description, text);
    DrawButtonBar(dialog, kBarButtonBar, BarBarState(), -1);
    ShowDialogBuffer(dialog);
}
