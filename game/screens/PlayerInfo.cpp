/*
 * Runs the player's dossier from opening to closing. DoPlayerInfo checks that it may open, makes
 * the dialog, loads the frame pictures, composes the texts and fits the dialog to them, then hands
 * over to RunPlayerInfo and ClosePlayerInfo. The open dialog, the current pane, the texts and the
 * pictures are globals that last across these steps. The texts must be composed before the
 * fitting, which measures them.
 */
#include "game/screens/PlayerInfo.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/player/Cargo.h"
#include "game/player/DialogWrappers.h"
#include "game/player/FlightKeys.h"
#include "game/screens/AlertDialogs.h"
#include "game/screens/DialogStep.h"
#include "game/screens/OpenDialogs.h"
#include "game/screens/PlayerInfoPanes.h"
#include "game/screens/ScreenText.h"
#include "game/ships/CargoBoxes.h"
#include "game/ships/PlayerWeapons.h"
#include "toolbox/EventServices.h"
#include "toolbox/Fonts.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

DialogPtr PlayerInfoDialog = nullptr;
int16_t PlayerInfoPane = kStatusPane;
char PlayerInfoText[kPlayerInfoTexts][kPlayerInfoTextSize];
DecodedImage* PlayerInfoFrames[3] = {};

namespace {

constexpr int16_t kFirstFramePicture = 8518;
constexpr int16_t kJettisonQuestion = 291;
constexpr int16_t kTextGrowthMargin = 4;
// The panes' text is drawn inset from the pane: 5 pixels, 10 at the right.
constexpr int16_t kTextInset = 5;
constexpr int16_t kTextRightInset = 10;

void StoreText(int k, const std::string& text)
{
    // Cuts the text to 4095 bytes, which leaves room for the closing zero.
    const size_t length = std::min<size_t>(text.size(), kPlayerInfoTextSize - 1);
    std::memcpy(PlayerInfoText[k], text.data(), length);
    PlayerInfoText[k][length] = '\0';
}

// The height the tallest text needs where the panes draw it.
int32_t TallestTextHeight(DialogRecord* dialog, const Rect& pane)
{
    GrafPort* saved = nullptr;
    GetPort(&saved);
    // Text is measured with the current port's font, so the dialog's port and the interface font
    // are set first. The caller's port is put back at the end.
    SetPortDialogPort(dialog);
    UseInterfaceFont();
    // A pane 300 pixels wide leaves 285 for the text.
    const int32_t width = RectWidth(pane) - kTextInset - kTextRightInset;
    int32_t tallest = 0;
    for (const char* text : PlayerInfoText) {
        const auto length = static_cast<int32_t>(std::strlen(text));
        tallest = std::max(tallest, TextHeightInWidth(text, length, width) + 2 * kTextInset);
    }
    SetPort(saved);
    return tallest;
}

// The dialog grows to the tallest text, but never beyond the window; a text
// taller still is cut at the pane's bottom.
void FitPlayerInfoDialog(DialogRecord* dialog)
{
    const Rect pane = DialogItemRect(dialog, kPlayerInfoPaneItem);
    const int32_t needed = TallestTextHeight(dialog, pane);
    if (needed <= RectHeight(pane)) return;
    const Rect window = GetPortBounds(&GameWindowPort);
    const int32_t height = RectHeight(dialog->localRect);
    // If the pane is 200 high, the text needs 260 and the dialog is 300 high in a window of 480,
    // the growth is the smaller of 64 and 180, so 64. In a window of 340 it is 40, and the text is
    // cut.
    const int32_t growth = std::min(needed - RectHeight(pane) + kTextGrowthMargin, RectHeight(window) - height);
    if (growth <= 0) return;
    ResizeDialogBuffer(dialog, RectWidth(dialog->localRect), Wrap16(height + growth), false);
    // Moving up by half the growth keeps the dialog's middle in place: 64 gives -32. The two
    // limits that follow hold the top and bottom edges inside the window; with the top 20 below
    // the window's edge, -32 becomes -20.
    int32_t dv = -(growth / 2);
    dv = std::max(dv, window.top - dialog->windowRect.top);
    dv = std::min(dv, window.bottom - dialog->windowRect.bottom);
    MoveDialog(dialog, 0, Wrap16(dv));
    const auto down = Wrap16(growth);
    // The two buttons shift whole, top and bottom alike. The pane keeps its top and moves its
    // bottom, so it takes up the new height.
    MoveDialogItem(dialog, kPlayerInfoDoneItem, down, down);
    MoveDialogItem(dialog, kPlayerInfoJettisonItem, down, down);
    MoveDialogItem(dialog, kPlayerInfoPaneItem, 0, down);
}

void LoadFramePictures()
{
    for (int k = 0; k < 3; ++k) PlayerInfoFrames[k] = GetPicture(static_cast<int16_t>(kFirstFramePicture + k));
}

void ReleaseFramePictures()
{
    // Taken by reference, so that the null lands in the array and no released picture stays
    // reachable there.
    for (DecodedImage*& frame : PlayerInfoFrames) {
        KillPicture(frame);
        frame = nullptr;
    }
}

// True when the cargo went overboard: the dossier then closes.
bool Jettison()
{
    // Refused away from the cargo pane or with nothing aboard. A "no" to the question also gives
    // false, and the dossier stays open.
    if (PlayerInfoPane != kCargoPane || !PlayerHasAnyCargo()) return false;
    uint8_t question[kStringSize] = {};
    GetIndString(question, kInfoTexts, kJettisonQuestion);
    if (!AskYesNo(question)) return false;
    JettisonCargo(true);
    return true;
}

void RunPlayerInfo(DialogRecord* dialog)
{
    bool done = false;
    while (!done) {
        // Read before the step, so a quit confirmed during one step ends the loop after the next.
        done = QuitConfirmed;
        int16_t item = 0;
        ModalDialogStep(dialog, PlayerInfoFilter, &item, nullptr);
        if (item == kPlayerInfoDoneItem) {
            done = true;
        } else if (item >= kPlayerInfoFirstPaneItem && item < kPlayerInfoFirstPaneItem + kRanksPane) {
            // Items 2 to 5 become panes 1 to 4: item 4 gives 4 - 2 + 1 = 3.
            PlayerInfoPane = static_cast<int16_t>(item - kPlayerInfoFirstPaneItem + 1);
            InvalDialog(dialog);
        } else if (item == kPlayerInfoJettisonItem && Jettison()) {
            done = true;
        }
    }
}

void ClosePlayerInfo(DialogRecord* dialog)
{
    // The press that closed the dossier must not open it again.
    while (FlightKeyDown(kPlayerInfoKey) && !QuitConfirmed) {
        // Waits a tick at a time while the key is held. A confirmed quit ends the wait, so a held
        // key cannot block it.
        SystemTask();
        Delay(1, nullptr);
    }
    DisposeDialog(dialog);
    ReleaseFramePictures();
    PlayerInfoDialog = nullptr;
    OpenDialogs.playerInfo = nullptr;
    FlushEvents(7, 0);
}

}  // namespace

// Slot k holds the text of pane k + 2, since the status pane has no prose.
void BuildPlayerInfoText()
{
    StoreText(0, CargoInfoText());
    StoreText(1, OutfitInfoText());
    StoreText(2, RankInfoText());
}

void DoPlayerInfo()
{
    // The slot check must come before the reference to Ships[0] below.
    if (ScreenFaded || !ShipSlotInTable(0)) return;
    const ShipObject& player = Ships[0];
    if (player.jumpTimer != 0.0f || player.deathTimer > 0.0f) return;
    // Runs before the texts are composed, so that they are built from the synced outfits.
    SyncOutfitsFromWeapons();
    PlayerInfoPane = kStatusPane;
    DialogRecord* dialog = GetNewDialog(kPlayerInfoDialogID, DrawPlayerInfo, PlayerInfoFilter);
    // Nothing has been loaded or registered yet, so there is nothing to undo.
    if (dialog == nullptr) return;
    PlayerInfoDialog = dialog;
    OpenDialogs.playerInfo = dialog;
    LoadFramePictures();
    BuildPlayerInfoText();
    FitPlayerInfoDialog(dialog);

    FlushEvents(0, 0);
    InvalDialog(dialog);
    RedrawDialogs(false);
    RunPlayerInfo(dialog);
    ClosePlayerInfo(dialog);
}
