// Entering the game from the main screen and coming back to it.

#include "game/player/EscortPanel.h"
#include "game/flow/EnterGame.h"

#include "game/data/Characters.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/flow/DebugLog.h"
#include "game/flow/GameFlags.h"
#include "game/flow/FrameUpdate.h"
#include "game/flow/GameLoop.h"
#include "game/flow/MainScreen.h"
#include "game/flow/MainScreenAnimation.h"
#include "game/flow/MainScreenCopy.h"
#include "game/flow/MainScreenPicture.h"
#include "game/flow/MainScreenSounds.h"
#include "game/flow/MainScreenVersion.h"
#include "game/flow/PilotFile.h"
#include "game/flow/PilotIntro.h"
#include "game/flow/PilotSaving.h"
#include "game/flow/Preferences.h"
#include "game/flow/TitleMusic.h"
#include "game/missions/StoryState.h"
#include "game/player/Approach.h"
#include "game/player/DialogWrappers.h"
#include "game/player/Fades.h"
#include "game/player/GameCursor.h"
#include "game/player/GameScreenRedraw.h"
#include "game/player/KeyBindings.h"
#include "game/player/KeyTests.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ScreenRects.h"
#include "game/player/ShipState.h"
#include "game/player/SoundPlay.h"
#include "game/player/Starfield.h"
#include "game/player/StatusBar.h"
#include "game/player/StatusBarInterface.h"
#include "game/screens/ScreenHooks.h"
#include "game/screens/ScreenUtilities.h"
#include "game/screens/StarMapDrawing.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/StellarAnimation.h"
#include "game/ships/StellarSprites.h"
#include "game/ships/VoiceCues.h"
#include "platform/Events.h"
#include "platform/Ticks.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/EventServices.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"
#include "toolbox/Present.h"
#include "toolbox/SoundResource.h"
#include "toolbox/Strings.h"
#include "game/screens/HailState.h"

#include "platform/Forbidden.h"

namespace {

// The class index of a ship that stands for no real hull: its pilot survives
// a strict-play death.
constexpr int16_t kNoHullClass = 767;
constexpr int16_t kSkipFlightSwitch = 10;
constexpr int16_t kEnterKey = 28;
constexpr int16_t kSpaceKey = 57;
constexpr int16_t kIntroSoundPriority = 10;
constexpr uint32_t kTicksPerSecond = 60;

bool LeaveKeyDown() { return IsKeyDown(GameKeys[kLeaveKeySlot]); }

bool MouseDown() { return Button() != 0; }

// The right and bottom edges are outside: with left 0 and right 640, h counts from 0 to 639.
// Without a window the answer is false, so a click cannot end a picture.
bool MouseInWindow()
{
    if (MainWindow == nullptr) return false;
    Point mouse{};
    GetMouse(&mouse);
    const Rect bounds = GetPortBounds(MainWindow);
    return mouse.h >= bounds.left && mouse.h < bounds.right && mouse.v >= bounds.top && mouse.v < bounds.bottom;
}

void PaintWindowBlack()
{
    if (MainWindow == nullptr) return;
    SetPortWindowPort(MainWindow);
    const Rect whole = GetPortBounds(MainWindow);
    FillRectRGB(&whole, &Black);
}

void ChangeWindowAttributes()
{
    // A windowed game keeps its window as it is; the hook runs for the full-screen case.
    if (!Prefs.windowed) WindowAttributesHook(MainWindow);
}

// Each round of an introduction wait gives a tick away: the waits last
// seconds, and the title music wants its service meanwhile.
void IntroWaitRound()
{
    WaitFrameTicks(1);
    IdleTitleMusic(false);
}

// The main-screen picture black, with the picture centred in it when there
// is one.
void ComposeIntroPicture(int16_t pictureID)
{
    if (FlightBuffer.port == nullptr) return;
    BeginOffscreenDrawing(&FlightBuffer);
    const Rect bounds = GetPortBounds(FlightBuffer.port);
    FillRectRGB(&bounds, &Black);
    // An ID of 0 or less, or a picture that cannot be loaded, leaves the buffer plain black.
    DecodedImage* picture = pictureID > 0 ? GetPicture(pictureID) : nullptr;
    if (picture != nullptr) {
        // Centring works on a copy, so bounds keeps the whole buffer.
        Rect where = bounds;
        CenterRectIn(picture, &where);
        DrawPicture(picture, &where);
        KillPicture(picture);
    }
    EndOffscreenDrawing();
}

// The window is blackened first because the picture buffer need not cover it. After presenting,
// drawing is directed back to the world's screen frame, which the buffer and window work had
// replaced.
void PresentIntroPicture()
{
    PaintWindowBlack();
    if (FlightBuffer.port != nullptr) CopyPictureToWindow(GetPortBounds(FlightBuffer.port));
    PresentScreen();
    DrawIntoScreenFrame(GameWorld);
}

// Until the picture's time is up, a click inside the window, Enter or Space,
// or the leave key, which sets skipAll. A button held outside the window
// keeps the picture until it is released.
void WaitOnIntroPicture(int16_t seconds, bool* skipAll)
{
    while (MouseDown() || IsKeyDown(kEnterKey) || IsKeyDown(kSpaceKey) || LeaveKeyDown()) IntroWaitRound();
    // The clock starts after the release loop above, so a key still held from the previous picture
    // neither skips this one nor uses up its time.
    const uint32_t start = TickCount();
    // Negative seconds count as 0; 5 seconds give 300 ticks.
    const uint32_t length = static_cast<uint32_t>(seconds > 0 ? seconds : 0) * kTicksPerSecond;
    // The unsigned difference stays right when the tick counter wraps past its maximum.
    while (!*skipAll && TickCount() - start < length && !IsKeyDown(kEnterKey) && !IsKeyDown(kSpaceKey)) {
        if (LeaveKeyDown()) *skipAll = true;
        if (MouseDown() && MouseInWindow()) break;
        IntroWaitRound();
    }
}

// The picture is composed and presented while the screen is still faded out, by ShowIntro or by
// the picture before, so it appears through FadeIn. The closing FadeOut sets up the same state for
// the next one.
void ShowIntroPicture(int16_t pictureID, int16_t seconds, bool* skipAll)
{
    ComposeIntroPicture(pictureID);
    PresentIntroPicture();
    // An empty slot returns here with the screen black, without sound, fade or wait.
    if (pictureID <= 0) return;
    SoundSample* sound = GetSoundResource(kIntroPictureSound);
    if (sound != nullptr) PlayGameSound(sound, kIntroSoundPriority, EffectsVolume, EffectsVolume);
    IdleTitleMusic(true);
    FadeIn();
    WaitOnIntroPicture(seconds, skipAll);
    // The sound may outlast the wait, so it is stopped before its sample is disposed of.
    if (sound != nullptr) {
        Sound_Stop(sound);
        Sound_Dispose(sound);
    }
    IdleTitleMusic(true);
    FadeOut();
}

// ShowIntro may have hidden the cursor, which the text dialog needs. The flag is true just while
// ShowLongText runs.
void ShowIntroText(int16_t textID)
{
    ShowGameCursor();
    MainTextDialogShown = true;
    ShowLongText(textID);
    MainTextDialogShown = false;
}

// The flight view built around the current system, drawn once from the
// objects' state without moving them.
void BuildFlightScreen()
{
    DebugLogLine("drawing stuff");
    LoadStatusBarInterface();
    PaintWorldFrames();
    ChangeWindowAttributes();
    InitStarfield();
    // Must come before GetCurrentSystem is read, since the index below depends on it.
    EnsureActiveSystem();
    const int16_t current = GetCurrentSystem();
    // The range test guards the table access. A system with negative obscurity loses the stars
    // that InitStarfield has just set up.
    if (Systems != nullptr && current >= 0 && current < kSystemCount && SystemAt(current).obscurity < 0)
        ClearStarfield();
    DrawNavMapPanel();
    DebugLogLine("drawing more stuff");
    UpdatePlayerAttributes();
    UpdateStellarStates();
    DrawStellars();
    RefreshDisplays();
    // Both flags bracket the single UpdateFrame call, which draws the first picture of the flight.
    // They have to be cleared again before GameLoop, or the flight would start in the display-only
    // state with input blocked.
    DisplayOnlyPass = true;
    InputBlocked = true;
    UpdateFrame(true);
    DisplayOnlyPass = false;
    InputBlocked = false;
    DrawStatusBar(true);
    RedrawGameScreen();
    if (GameWorld != nullptr) RefreshWorld(GameWorld, true);
    RedrawStatusMessage(false);
    StatusBarDirty = true;
    EscortPanelTime = 0;
    ResetHailTargets();
    TopStripPainted = true;
    // Cleared before GameLoop starts, so the end of an earlier flight does not carry over.
    FlightEnded = false;
    DrawIntoScreenFrame(GameWorld);
    UpdateSoundVolume();
}

void PrepareFlightCursor()
{
    ResetFrameRateReport(TickCount());
    DisposeMainScreenAnimations();
    InitCursor();
    // Starts from a known state whatever the main screen or the introduction left behind; the show
    // and hide that follow then end with the cursor hidden.
    GameCursorHidden = 0;
    ShowGameCursor();
    HideGameCursor();
    int32_t h = 0;
    int32_t v = 0;
    // Seeds the motion tracking with the present position and tick, so movement is measured from
    // here and not from where the mouse was before the flight.
    GetRawMousePosition(&h, &v);
    ResetGameCursorMotion(h, v, TickCount());
}

// Ship 0 is the player's. The three conditions must hold together, because EnterGame deletes the
// pilot file on a true result.
bool DiedInStrictPlay() { return StrictPlay != 0 && IsShipDestroyed(0) && Ships[0].shipClass != kNoHullClass; }

void ReturnToMainScreen()
{
    DebugLogLine("restoring stuff");
    StopVoiceCue();
    EndGameHook();
    DrawIntoScreenFrame(GameWorld);
    RGBForeColor(&Black);
    PaintWindowBlack();
    FullRedrawPending = true;
    // When the player has quit, the main screen is neither loaded nor shown; the sound, the window
    // and the events are still tidied up.
    if (!QuitConfirmed) {
        DrawMainBackground();
        LoadMainScreenAnimations();
        // The click that may have ended the flight must not reach the main
        // screen's buttons.
        while (StillDown() != 0) WaitFrameTicks(1);
        FlushEvents(0, 0);
    }
    ShowGameCursor();
    ChangeWindowAttributes();
    PaintWindowBlack();
    if (!QuitConfirmed) {
        DebugLogLine("showing main screen again");
        FullRedrawPending = true;
        ShowMainScreen();
        LoadMainScreenSounds();
        DrawMainBackground();
        DrawMainAnimations();
        DrawMainScreen(1);
    }
    FlushEvents(0, 0);
    DebugLogLine("---");
}

}  // namespace

// Order matters: the introduction comes first while the title music may still play, then the
// screen fades out and the music stops before the flight view is built. GameLoop holds control for
// the whole flight, and what follows it runs once the flight is over.
void EnterGame()
{
    DebugLogLine("---");
    DebugLogLine("entering game");
    if (GameWorld != nullptr) RefreshScreenFrame(GameWorld);
    LandedAtStellar = false;
    DebugLogLine("adjusting sounds");
    UpdateSoundVolume();
    StopMainScreenSounds();
    DebugLogLine("showing intro screen");
    if (IntroSeen == 0) {
        ShowIntro();
        // Set after the introduction, so a later entry with the same state goes straight to the
        // flight.
        IntroSeen = 1;
    }
    FadeOut();
    StopTitleMusic(true);
    BuildFlightScreen();
    PrepareFlightCursor();
    DebugLogLine("changing window attributes");
    IdleScreen(-1);
    RestoreGameScreen();
    DebugLogLine("playing game");
    if (!GetDebugSwitch(kSkipFlightSwitch)) GameLoop();
    DebugLogLine("paused");
    DebugLogLine("resetting window attributes");
    ChangeWindowAttributes();
    // Tested before ReturnToMainScreen, while the ship still has the state in which the flight
    // left it.
    if (DiedInStrictPlay()) {
        DebugLogLine("deleting pilot file due to strict play death");
        DeletePilotFile(PilotName);
    }
    ReturnToMainScreen();
}

void ShowIntro()
{
    IntroRunning = true;
    IdleTitleMusic(true);
    FadeOut();
    // A key held here does not keep the first picture from being put up: WaitOnIntroPicture waits
    // for its release, then ends at once because skipAll is already set, and the loop below
    // breaks.
    bool skipAll = LeaveKeyDown();
    if (!Prefs.windowed) HideGameCursor();
    for (int16_t i = 0; i < kIntroPictures; ++i) {
        ShowIntroPicture(NewPilotIntro.pictureIds[i], NewPilotIntro.seconds[i], &skipAll);
        if (skipAll) break;
    }
    IdleTitleMusic(true);
    // After a skip the music is left running here; EnterGame stops it once this returns.
    if (!skipAll) {
        StopTitleMusic(true);
        // A textId of -1 means that there is no text.
        if (NewPilotIntro.textId != -1) ShowIntroText(NewPilotIntro.textId);
    }
    FlushEvents(0, 0);
    RGBForeColor(&Black);
    DrawIntoScreenFrame(GameWorld);
    IntroRunning = false;
}

void ShowMainScreen()
{
    // Everything is drawn before FadeIn, so the player does not see the screen being put together.
    DrawMainAnimations();
    DrawMainScreen(1);
    IdleTitleMusic(true);
    FadeIn();
}
