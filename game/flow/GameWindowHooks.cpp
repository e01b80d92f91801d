#include "game/flow/GameWindowHooks.h"

#include "game/data/Setup.h"
#include "game/flow/GameFlags.h"
#include "game/flow/TitleMusic.h"
#include "game/player/GameScreenRedraw.h"
#include "game/player/StatusBar.h"
#include "game/screens/ScreenUtilities.h"
#include "game/screens/StatusMessage.h"
#include "platform/GameWindow.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Dialogs.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Ports.h"
#include "toolbox/Present.h"

#include "platform/Forbidden.h"

namespace {

// Before a pilot is open the window shows the main screen's picture, or black
// while there is none yet.
void PaintMainScreenPicture()
{
    const Rect bounds = GetPortBounds(MainWindow);
    if (FlightBuffer.port != nullptr) {
        CopyBits(GetPortBitMapForCopyBits(FlightBuffer.port), GetWindowPixMap(MainWindow), &bounds, &bounds, 0);
        return;
    }
    SetPort(MainWindow);
    FillRectRGB(&bounds, &Black);
}

void PaintCurrentScreen()
{
    PaintGameScreen();
    RedrawDialogs(true);
}

void Paint()
{
    if (MainWindow == nullptr) return;
    DrawIntoScreenFrame(GameWorld);
    if (!CreatingPilot) {
        const bool held = PresentHold;
        PresentHold = true;
        PaintCurrentScreen();
        PresentHold = held;
        PresentScreen();
    }
    DrawIntoScreenFrame(GameWorld);
}

// A quit may start once start-up has finished, and not while the screen is
// faded.
bool CanQuit() { return GameReady && !ScreenFaded; }

// Otherwise the request is ignored.
void Close()
{
    if (CanQuit()) QuitRequested = true;
}

void Activate(bool active)
{
    if (active && MainWindow != nullptr) FullRedrawPending = true;
    if (active) {
        ResumeGame(0);
    } else {
        SuspendGame(0);
    }
}

void Idle() { IdleTitleMusic(false); }

}  // namespace

// Only while landed or suspended does the flight screen need drawing here:
// in flight the game loop redraws every frame.
void PaintGameScreen()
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
}

bool QuitAtSystemRequest()
{
    if (!CanQuit()) return false;
    QuitRequested = false;
    QuitConfirmed = true;
    return true;
}

void InstallGameWindowHooks()
{
    SetGameWindowHooks(GameWindowHooks{Paint, Close, Activate, Idle, QuitAtSystemRequest});
}
