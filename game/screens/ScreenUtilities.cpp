/*
 * Runs the idle pass that screens call while they wait, switches the game between foreground and
 * background, and repaints the flight view. IdleScreen waits for a frame and then looks at
 * FullRedrawPending and QuitRequested, dealing with one of them per pass, the redraw first.
 * SuspendGame and ResumeGame set GameInBackground, which IdleScreen reads to choose how long it
 * waits.
 */
#include "game/screens/ScreenUtilities.h"

#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/flow/GameFlags.h"
#include "game/flow/GameWindowHooks.h"
#include "game/flow/GameLoop.h"
#include "game/flow/TitleMusic.h"
#include "game/player/GameCursor.h"
#include "game/player/ShipState.h"
#include "game/screens/AlertDialogs.h"
#include "game/screens/OpenDialogs.h"
#include "game/screens/PictureCache.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/Ticks.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Present.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kBackgroundWaitTicks = 30;
constexpr int16_t kErrorStrings = 140;
constexpr int16_t kQuitQuestion = 10;
constexpr int kSpoolUpSounds = 2;  // snd 128 and 129 lead the interface sounds

// The display's depth in whole bytes against the sprite world's: the world
// cannot be copied to a display of another depth until the mode is back.
bool RedrawPossible()
{
    if (GameWorld == nullptr) return true;
    // Rounds up to whole bytes: a depth of 15 gives 22 / 8 * 8 = 16, while 32 stays 32.
    const int32_t displayDepth = (gDisplay.reportedDepth + 7) / 8 * 8;
    return displayDepth == GameWorld->depth;
}

void Redraw()
{
    DrawIntoScreenFrame(GameWorld);
    // Before the window exists there is nothing to draw on.
    if (!CreatingPilot && MainWindow != nullptr) {
        // Painting runs with presenting held, so the picture goes out once, by PresentScreen. The
        // old value is put back instead of false, so a hold set further out stays in force.
        const bool held = PresentHold;
        PresentHold = true;
        PaintGameScreen();
        PresentHold = held;
        PresentScreen();
    }
    DrawIntoScreenFrame(GameWorld);
    // With the flag down, IdleScreen's next pass can go on to a quit question or leave its loop.
    FullRedrawPending = false;
}

void AskToQuit()
{
    // Cleared before the question, so a No, or a faded screen, drops the request instead of asking
    // again on the next pass.
    QuitRequested = false;
    if (ScreenFaded) return;
    ShowGameCursor();
    uint8_t question[256];
    GetIndString(question, kErrorStrings, kQuitQuestion);
    if (AskYesNo(question)) QuitConfirmed = true;
}

void ShowArrowCursor()
{
    InitCursor();
    GameCursorHidden = 0;
    ShowGameCursor();
}

RGBColor SystemColor()
{
    const int16_t current = GetCurrentSystem();
    // Black stands in until a pilot is loaded and the index lies in the table; the tests must come
    // before SystemAt reads the record.
    if (!GameReady || !PilotLoaded || current < 0 || current >= kSystemCount || Systems == nullptr) return Black;
    const RecordColor& c = SystemAt(current).backColor;
    return RGBColor{c.red, c.green, c.blue};
}

}  // namespace

int16_t IdleScreen(int16_t maxPasses)
{
    int16_t passes = 0;
    for (;;) {
        IdleTitleMusic(false);
        WaitFrameTicks(GameReady && GameInBackground ? kBackgroundWaitTicks : 0);
        ++passes;
        if (FullRedrawPending) {
            // Without a limit a redraw that stays impossible would keep the
            // loop going for ever.
            if (!RedrawPossible()) {
                // With a limit the loop goes on, so a display mode that comes back within
                // maxPasses still gets its redraw in this call.
                if (maxPasses <= 0) break;
            } else {
                Redraw();
            }
        } else if (QuitRequested) {
            AskToQuit();
        } else {
            break;
        }
        if (maxPasses > 0 && passes >= maxPasses) break;
    }
    return passes;
}

void ResumeGame(int16_t)
{
    GameInBackground = false;
    ResetFrameTiming();
    ShowArrowCursor();
    ResumeTitleMusic();
}

void SuspendGame(int16_t)
{
    GameInBackground = true;
    PauseTitleMusic();
    for (int i = 0; i < kSpoolUpSounds; ++i) {
        SoundSample* sound = InterfaceSounds[i];
        if (sound != nullptr && Sound_CountPlaying(sound) > 0) Sound_Stop(sound);
    }
    ShowArrowCursor();
    DrawIntoScreenFrame(GameWorld);
    RGBForeColor(&Black);
    RGBBackColor(&White);
}

void RestoreGameScreen()
{
    if (GameWorld == nullptr || MainWindow == nullptr) return;
    // The colour is painted into the work frame and copied to the window from there, so both hold
    // the same empty view afterwards.
    DrawIntoWorkFrame(GameWorld);
    const RGBColor colour = SystemColor();
    SetWorldBackColor(GameWorld, &colour);
    const Rect whole = GameWorld->workFrame->frameRect;
    FillRectRGB(&whole, &colour);
    RGBForeColor(&Black);
    DrawIntoScreenFrame(GameWorld);
    CopyBits(GameWorld->workFrame->pixMap, GetWindowPixMap(MainWindow), &whole, &GameWorld->screenRect, 0);
    PresentScreen();
}

void ResetScreenGlobals()
{
    OpenDialogs = OpenDialogPointers{};
    ResetPictureCache();
}

uint8_t LowerCaseKey(uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c - 'A' + 'a') : c; }
