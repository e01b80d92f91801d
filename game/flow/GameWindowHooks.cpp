#include "game/flow/GameWindowHooks.h"

#include "game/flow/GameFlags.h"
#include "game/flow/Pending.h"
#include "platform/GameWindow.h"
#include "toolbox/Dialogs.h"
#include "toolbox/Present.h"

#include "platform/Forbidden.h"

namespace {

// Only while landed or suspended does the flight screen need drawing here:
// in flight the game loop redraws every frame.
void PaintCurrentScreen()
{
    if (PilotLoaded && GameReady) {
        if (PlayerLanded || GameInBackground) {
            DrawStatusBar(true);
            RedrawGameScreen();
            RedrawStatusMessage(true);
        }
    } else {
        PaintMainScreenPicture();
    }
    RedrawDialogs(true);
}

void Paint()
{
    if (!GameWindowPortExists()) return;
    DrawIntoGameScreenFrame();
    if (!CreatingPilot) {
        const bool held = PresentHold;
        PresentHold = true;
        PaintCurrentScreen();
        PresentHold = held;
        PresentScreen();
    }
    DrawIntoGameScreenFrame();
}

// During start-up or while the screen is faded the request is ignored.
void Close()
{
    if (GameReady && !ScreenFaded) QuitRequested = true;
}

void Activate(bool active)
{
    if (active && GameWindowPortExists()) FullRedrawPending = true;
    if (active) {
        ResumeGame(0);
    } else {
        SuspendGame(0);
    }
}

void Idle() { IdleTitleMusic(false); }

}  // namespace

void InstallGameWindowHooks() { SetGameWindowHooks(GameWindowHooks{Paint, Close, Activate, Idle}); }
