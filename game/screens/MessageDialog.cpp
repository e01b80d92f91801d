/*
 * Runs the long-text message dialog from start to finish: an optional movie, the dialog with its
 * scrolling text, then an optional second movie. Callers put the message in MessageDialogText
 * first, and the pane state is kept in the shared MessageText while the dialog is open.
 * ShowMessageDialog builds the dialog, RunDialog handles its items until OK or a confirmed quit,
 * and ReleaseDialog takes it down. Whatever lies behind is repainted before each fade in and after
 * the dialog closes.
 */
#include "game/screens/MessageDialog.h"

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/flow/MainScreenPicture.h"
#include "game/player/Fades.h"
#include "game/player/GameCursor.h"
#include "game/player/StatusBar.h"
#include "game/screens/Movies.h"
#include "game/screens/Spaceport.h"
#include "game/screens/StarMap.h"
#include "platform/Ticks.h"
#include "toolbox/Description.h"
#include "toolbox/EventServices.h"
#include "toolbox/Pictures.h"
#include "toolbox/Present.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kFrameTopPicture = 8524;
constexpr int16_t kPictureFramePicture = 8527;
constexpr int16_t kFirstDescriptionPicture = 128;

// At the main screen the intro paints black behind its text; anything else
// has the main screen drawn afresh.
void RepaintMainScreen()
{
    if (IntroRunning) {
        BlackOutMainScreen();
        return;
    }
    // The flag is raised only around this one call, so later draws are not forced to be full ones
    // by it.
    FullRedrawPending = true;
    DrawMainScreen(1);
    FullRedrawPending = false;
}

// What lies behind the dialog, drawn again while the screen is faded so that
// the fade in shows it.
void RedrawBehindForFade()
{
    if (FlightEnded) {
        RepaintMainScreen();
    } else {
        RedrawPlanetDialogs();
        DrawStatusBar(true);
    }
}

void FadeInUnlessIntro()
{
    if (!IntroRunning) FadeIn();
}

// Without media the description is not asked at all. afterText tells the movie before the text
// from the one after it.
bool MovieWanted(bool withMedia, bool afterText) { return withMedia && DescMovieWanted(afterText); }

void ReleaseDialog()
{
    // The pane goes first, while its dialog still exists, and the pointer is cleared last so that
    // nothing keeps using a disposed dialog.
    ReleaseTextPane(&MessageText);
    DisposeDialog(MessageText.dialog);
    MessageText.dialog = nullptr;
}

void RunStarMap(bool redrawMissionDialog)
{
    DoStarMapKeepingNav(Ships[0].navMode, Ships[0].navTarget);
    // Every open dialog, the spaceport's and the mission dialog among them.
    RedrawDialogs(redrawMissionDialog || PlayerLanded);
}

void RunDialog(bool mapAllowed, bool redrawMissionDialog)
{
    DialogRecord* dialog = MessageText.dialog;
    int16_t item = 0;
    // A confirmed quit also ends the loop, so the player need not press OK first.
    while (item != kMessageOKItem && !QuitConfirmed) {
        ModalDialog(nullptr, &item);
        const bool wasUp = MessageText.canScrollUp;
        const bool wasDown = MessageText.canScrollDown;
        TextBox* box = MessageText.textBox;
        // Text can scroll up while its top lies above the top of the view. This is worked out
        // before the click is judged, so an arrow press at the very top does nothing.
        if (box != nullptr) MessageText.canScrollUp = box->destRect.top < box->viewRect.top;
        if (item == kMessageUpItem && MessageText.canScrollUp) {
            ScrollMessageText(&MessageText, 10);
        } else if (item == kMessageDownItem && MessageText.canScrollDown) {
            ScrollMessageText(&MessageText, -10);
        } else if (item == kMessageMapItem && mapAllowed && Ships != nullptr) {
            RunStarMap(redrawMissionDialog);
        }
        // An arrow is redrawn only if its state changed during this pass, which is why the old
        // values were saved above.
        if (wasUp != MessageText.canScrollUp) InvalDialogItem(dialog, kMessageUpItem);
        if (wasDown != MessageText.canScrollDown) InvalDialogItem(dialog, kMessageDownItem);
    }
}

}  // namespace

void ShowMessageDialog(bool mapAllowed, bool redrawMissionDialog, bool withMedia)
{
    if (MovieWanted(withMedia, false)) PlayLoadedDescMovie();
    // With no text there is no dialog and no second movie; all that is left is to bring back a
    // faded screen, which stays faded during the intro.
    if (MessageDialogText[0] == '\0') {
        if (ScreenFaded) {
            RedrawBehindForFade();
            FadeInUnlessIntro();
        }
        return;
    }

    // A graphic of 128 or more picks the dialog with the picture, 3004; a lower one, or no media,
    // picks 3003.
    const bool withPicture = withMedia && DescGraphicID >= kFirstDescriptionPicture;
    MessageText.dialog =
        GetNewDialog(withPicture ? kMessagePictureDialog : kMessageDialog, DrawMessageDialog, MessageDialogFilter);
    if (MessageText.dialog == nullptr) return;
    LoadTextPanePictures(&MessageText, withPicture, kFrameTopPicture, kPictureFramePicture);
    PrepareMessageText(MessageText.dialog, withPicture);

    RedrawPlanetDialogs();
    MessageText.lastScrollTick = TickCount();
    FlushEvents(0, 0);
    // The main screen is painted whole: the dialog goes over it afterwards.
    if (FlightEnded) RepaintMainScreen();
    RedrawDialogs(false);
    ShowGameCursor();
    // Repainting what lies behind covers the dialog, so the dialogs are drawn once more before the
    // fade in.
    if (ScreenFaded) {
        RedrawBehindForFade();
        RedrawDialogs(true);
        FadeIn();
    }
    RunDialog(mapAllowed, redrawMissionDialog);

    ReleaseDialog();
    // The dialog is gone by now, so its area is painted over with the main screen or the planet
    // dialogs.
    if (FlightEnded) {
        RepaintMainScreen();
    } else {
        RedrawPlanetDialogs();
    }
    if (!MovieWanted(withMedia, true)) return;
    PlayLoadedDescMovie();
    // If the screen is faded after the movie, the background is rebuilt first so that the fade
    // shows it.
    if (ScreenFaded) {
        RedrawBehindForFade();
        FadeIn();
    }
}

void ShowListedMessage(int16_t list, int16_t index)
{
    // The entry is appended, so the buffer is emptied first or the previous message would stay in
    // front of it.
    MessageDialogText[0] = '\0';
    AppendIndString(MessageDialogText, kMessageDialogTextSize, list, index);
    ShowMessageDialog(false, false, false);
}
