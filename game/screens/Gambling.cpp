/*
 * Runs the gambling dialog from opening to closing around the one shared Gamble record. DoGambling
 * resets the record, opens the dialog, loads the pictures and stays in RunGambling until Done or a
 * confirmed quit, then frees the pictures and the dialog. Inside that loop GamblingFilter turns
 * events into item numbers, RunGambling answers them with PressCup or the rules, and DrawGambling
 * shows the outcome from the same record.
 */
#include "game/screens/Gambling.h"

#include "game/flow/GameFlags.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/DialogStep.h"
#include "game/screens/MessageDialog.h"
#include "game/screens/OpenDialogs.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

GambleState Gamble{nullptr, nullptr, {}, -1, -1, -1, 0, 0};

namespace {

constexpr int16_t kFramePicture = 8529;
constexpr int16_t kFirstCupPicture = 8530;
constexpr int16_t kCupLookStep = 10;
constexpr int16_t kRulesDescription = 32764;
// The values index Gamble.cups and also pick the picture numbers, so their order must follow the
// pictures.
enum CupLook { kCupNormal = 0, kCupPressed = 1, kCupPrize = 2, kCupEmpty = 3 };

void LoadGamblingPictures()
{
    Gamble.frame = GetPicture(kFramePicture);
    for (int k = 0; k < kCupLooks; ++k) {
        for (int c = 0; c < kCupCount; ++c) {
            // Each look starts 10 numbers after the one before: the first cup's prize picture is
            // 8530 + 0 + 10 * 2 = 8550.
            Gamble.cups[k][c] = GetPicture(static_cast<int16_t>(kFirstCupPicture + c + kCupLookStep * k));
        }
    }
}

void ReleaseGamblingPictures()
{
    KillPicture(Gamble.frame);
    // Cleared along with the cups, so that no later draw is handed a freed picture.
    Gamble.frame = nullptr;
    for (auto& look : Gamble.cups) {
        for (DecodedImage*& cup : look) {
            KillPicture(cup);
            cup = nullptr;
        }
    }
}

// Picks the button bar, for drawing and for tracking alike; the two must agree, or presses would
// be matched against buttons other than those on screen.
bool Played() { return Gamble.games > 0 || Gamble.result >= 0; }

ButtonBarState GamblingBarState()
{
    ButtonBarState state{0x3F, 0};
    for (int c = 0; c < kCupCount; ++c) {
        const int shown = Gamble.result < 0 ? kCupNormal : c == Gamble.result ? kCupPrize : kCupEmpty;
        // Once there is a result the pressed picture is the same as the shown one, so a revealed
        // cup does not change under the mouse.
        const int pressed = Gamble.result < 0 ? kCupPressed : shown;
        state.pictures[kFirstCupItem - 1 + c] = Gamble.cups[shown][c];
        state.pressedPictures[kFirstCupItem - 1 + c] = Gamble.cups[pressed][c];
    }
    return state;
}

void ShowRules()
{
    // The message dialog shows the shared MessageDialogText, so the rules must be loaded before it
    // opens.
    LoadDescription(MessageDialogText, kMessageDialogTextSize, kRulesDescription);
    ShowMessageDialog(false, false, false);
}

void RunGambling(DialogRecord* dialog)
{
    int16_t item = 0;
    while (item != kGamblingDoneItem && !QuitConfirmed) {
        ModalDialogStep(dialog, GamblingFilter, &item, nullptr);
        if (item == kGamblingRulesItem) {
            ShowRules();
        } else if (item >= kFirstCupItem && item < kFirstCupItem + kCupCount) {
            PressCup(static_cast<int16_t>(item - kFirstCupItem), GamblingStake());
        } else {
            // Done also comes this way: the loop condition is tested again and ends the loop
            // without another redraw.
            continue;
        }
        InvalDialog(dialog);
        RedrawDialogs(false);
    }
}

}  // namespace

void DrawGambling()
{
    DialogRecord* dialog = Gamble.dialog;
    // A draw called before DoGambling has stored the dialog, or after it has cleared it, does
    // nothing.
    if (dialog == nullptr) return;
    SetPortDialogPort(dialog);
    const Rect whole = GetDialogPortBounds(dialog);
    // The frame covers the whole dialog, so it has to be drawn before the buttons.
    DrawPicture(Gamble.frame, &whole);
    DrawButtonBar(dialog, GamblingButtonBar(Played()), GamblingBarState(), -1);
    ShowDialogBuffer(dialog);
}

bool GamblingFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    const auto c = static_cast<uint8_t>(event->message & 0xFF);
    switch (event->what) {
        case kKeyDownEvent:
            if (c != kReturnChar && c != kEscapeChar) return false;
            *itemHit = kGamblingDoneItem;
            return true;
        case kMouseDownEvent: {
            const int16_t button =
                TrackButtonBar(dialog, GamblingButtonBar(Played()), GamblingBarState(), event->where);
            // Bar positions count from 0 and dialog items from 1.
            if (button >= 0) *itemHit = static_cast<int16_t>(button + 1);
            return true;
        }
        case kUpdateEvent: RedrawDialogs(false); return true;
        default: return false;
    }
}

void DoGambling()
{
    // A result of -1 gives the cups their normal look, so the last visit's outcome is not shown
    // again.
    Gamble.result = -1;
    Gamble.choice = -1;
    Gamble.games = 0;
    Gamble.dialog = GetNewDialog(kGamblingDialog, DrawGambling, GamblingFilter);
    // Nothing has been loaded yet, so there is nothing to release on this way out.
    if (Gamble.dialog == nullptr) return;
    OpenDialogs.gambling = Gamble.dialog;
    LoadGamblingPictures();
    InvalDialog(Gamble.dialog);
    RedrawDialogs(false);
    RunGambling(Gamble.dialog);
    ReleaseGamblingPictures();
    DisposeDialog(Gamble.dialog);
    Gamble.dialog = nullptr;
    OpenDialogs.gambling = nullptr;
}
