/*
 * Paints the dossier window from back to front: the three-part frame, the current pane, the button
 * bar, then the finished buffer. PlayerInfoPane is the shared state that picks what appears. The
 * status pane is drawn from live figures, while the other panes print prepared prose from
 * PlayerInfoText, or a grey line when there is nothing to list. The bar's state is worked out
 * separately so that the event filter can track presses against the same buttons that are drawn.
 */
#include <cstring>

#include "game/player/Cargo.h"
#include "game/player/Util.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/PlayerInfo.h"
#include "game/screens/PlayerInfoPanes.h"
#include "game/screens/ScreenText.h"
#include "toolbox/Fonts.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr RGBColor kGrey{0x8000, 0x8000, 0x8000};
constexpr int16_t kEmptyLineBaseline = 55;
constexpr int16_t kFleetEmptyText = 268;
constexpr int16_t kHoldEmptyText = 269;
constexpr int16_t kNoOutfitsText = 270;
constexpr int16_t kNoRanksText = 271;
constexpr int16_t kTextInset = 5;
constexpr int16_t kTextRightInset = 10;

// The end pictures keep their own height and the middle one is stretched between them: in a port
// 400 high, ends of 50 and 60 leave the middle rows 50 to 340. An absent end picture counts as
// zero height, because its rectangle stays empty.
void DrawFrame(const Rect& whole)
{
    RGBForeColor(&kBlack);
    PaintRect(&whole);
    Rect top{}, bottom{};
    if (PlayerInfoFrames[0] != nullptr) GetPictureFrame(PlayerInfoFrames[0], &top);
    OffsetRect(&top, static_cast<int16_t>(-top.left), static_cast<int16_t>(-top.top));
    if (PlayerInfoFrames[2] != nullptr) GetPictureFrame(PlayerInfoFrames[2], &bottom);
    OffsetRect(&bottom, static_cast<int16_t>(-bottom.left), static_cast<int16_t>(whole.bottom - bottom.bottom));
    DrawPicture(PlayerInfoFrames[0], &top);
    const Rect middle{top.bottom, whole.left, bottom.top, whole.right};
    // Skipped when the two ends meet or overlap, which would leave an empty or inverted rectangle.
    if (middle.bottom > middle.top) DrawPicture(PlayerInfoFrames[1], &middle);
    DrawPicture(PlayerInfoFrames[2], &bottom);
}

// The text of the pane, or the line that says there is nothing to show.
int16_t NothingToShow(int16_t pane)
{
    // Zero means that the pane has content; other results are indexes into the kInfoTexts list.
    switch (pane) {
        case kCargoPane:
            if (PlayerHasCargo()) return 0;
            // With no cargo, a fleet that has more space than the player's own ship gets the fleet
            // wording: 20 of 50 gives 268, 50 of 50 gives 269.
            return GetPlayerCargoSpace() < GetFleetCargoSpace() ? kFleetEmptyText : kHoldEmptyText;
        case kOutfitsPane: return OwnedOutfitEntries(false).empty() ? kNoOutfitsText : int16_t{0};
        default: return PlayerInfoText[kRanksPane - 2][0] == '\0' ? kNoRanksText : int16_t{0};
    }
}

void DrawTextPane(const Rect& pane)
{
    const int16_t empty = NothingToShow(PlayerInfoPane);
    if (empty != 0) {
        uint8_t line[kStringSize] = {};
        GetIndString(line, kInfoTexts, empty);
        RGBForeColor(&kGrey);
        DrawCenteredString(line, pane.left, pane.right, static_cast<int16_t>(pane.top + kEmptyLineBaseline));
        return;
    }
    // Pane 2 reads entry 0, so the status pane must not come here; DrawPlayerInfo branches it off.
    const char* text = PlayerInfoText[PlayerInfoPane - 2];
    Rect box = pane;
    box.left = static_cast<int16_t>(box.left + kTextInset);
    box.top = static_cast<int16_t>(box.top + kTextInset);
    box.right = static_cast<int16_t>(box.right - kTextRightInset);
    box.bottom = static_cast<int16_t>(box.bottom - kTextInset);
    RGBForeColor(&kWhite);
    RGBBackColor(&kBlack);
    TETextBox(text, static_cast<int32_t>(std::strlen(text)), &box);
    // The black back colour was for the text box alone and would otherwise stay set in the port.
    RGBBackColor(&kWhite);
}

}  // namespace

ButtonBarState PlayerInfoBarState()
{
    // Bit n stands for button n. Jettison is bit 5, which sits in the first mask when shown and in
    // the second when not.
    const bool jettisonShown = PlayerInfoPane == kCargoPane && PlayerHasAnyCargo();
    ButtonBarState state{jettisonShown ? uint16_t{0x3F} : uint16_t{0x1F}, jettisonShown ? uint16_t{0} : uint16_t{0x20}};
    // Done is button 0, so a pane's number is also its bit: pane 3 lights 0x08.
    if (PlayerInfoPane >= kStatusPane && PlayerInfoPane <= kRanksPane)
        state.lit = static_cast<uint16_t>(1U << PlayerInfoPane);
    return state;
}

void DrawPlayerInfo()
{
    DialogRecord* dialog = PlayerInfoDialog;
    if (dialog == nullptr) return;
    // Must come first, since the drawing calls below go to the current port.
    SetPortDialogPort(dialog);
    DrawFrame(GetDialogPortBounds(dialog));
    Rect pane{};
    GetDialogItem(dialog, kPlayerInfoPaneItem, nullptr, nullptr, &pane);
    UseInterfaceFont();
    if (PlayerInfoPane == kStatusPane) {
        DrawStatusPane(pane);
    } else {
        DrawTextPane(pane);
    }
    RGBForeColor(&kBlack);
    DrawButtonBar(dialog, kPlayerInfoButtonBar, PlayerInfoBarState(), -1);
    ShowDialogBuffer(dialog);
}
