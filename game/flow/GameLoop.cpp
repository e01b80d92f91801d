// The flight loop: its set-up, one pass per drawn frame, and the way back to
// a black window.

#include "game/flow/GameLoop.h"

#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/flow/FrameUpdate.h"
#include "game/flow/GameFlags.h"
#include "game/flow/GameLoopState.h"
#include "game/flow/Profiler.h"
#include "game/flow/StartupScreens.h"
#include "game/missions/StoryState.h"
#include "game/player/DialogWrappers.h"
#include "game/player/Fades.h"
#include "game/player/GameCursor.h"
#include "game/player/GameScreenRedraw.h"
#include "game/player/KeyLatches.h"
#include "game/player/PlayerDamage.h"
#include "game/player/Recentring.h"
#include "game/player/SoundPlay.h"
#include "game/player/Starfield.h"
#include "game/player/StatusBar.h"
#include "game/screens/ScreenUtilities.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Damage.h"
#include "game/ships/Geometry.h"
#include "game/ships/Overlays.h"
#include "game/ships/StellarSprites.h"
#include "platform/Ticks.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/EventServices.h"
#include "toolbox/Present.h"

#include "platform/Forbidden.h"

// True on passes whose counter divides by 3, such as 0, 3 and 6. SimulateAndPrepare sets it before
// the step, so one value holds for the whole step.
bool ThirdFrame = false;
bool InputBlocked = false;
bool FlightKeyUsed = false;

namespace {

// Values 0 to 3 and 13 to 15 index kSectionNames. Sections 4 to 12 and 20 are timed in
// FrameUpdate.cpp.
enum LoopSection : int16_t {
    kGameLoopSection,
    kPreDrawSection,
    kDrawingSection,
    kPostDrawSection,
    kProcessWorldSection = 13,
    kAnimateWorldSection,
    kPostAnimateSection,
};

// A name's position is its section number, so a name inserted in the middle would shift the labels
// of all that follow.
constexpr const char* kSectionNames[] = {
    "game loop",
    "pre draw tasks",
    "drawing",
    "post draw tasks",
    "HandleShip",
    "HandleShipDisplay",
    "AI routines",
    "HandleShot",
    "misc handlers",
    "collisions",
    "player",
    "misc handlers2",
    "DrawStatus",
    "ProcessSpriteWorld",
    "AnimateSpriteWorld",
    "PostAnimate",
    "locking",
    "erase",
    "draw",
    "update",
    "calc AI odds",
};

// Sound 154 of EffectSounds, which begin at 150.
constexpr int kMessageSound = 4;
constexpr uint16_t kMessagePriority = 1;
constexpr int32_t kFullVolume = 256;
constexpr int16_t kMessageFrames = 500;
constexpr int16_t kMessageFont = 0;
constexpr int16_t kMessageSize = 12;

void NameProfileSections()
{
    ProfileReset();
    int16_t section = 0;
    for (const char* name : kSectionNames) ProfileNameSection(section++, name);
}

void EnterFlight()
{
    DrawStatusBar(true);
    RedrawStatusMessage(false);
    EnsureActiveSystem();
    UpdateStellarStates();
    // A settling frame: every sprite takes its place before anything moves.
    DisplayOnlyPass = InputBlocked = true;
    UpdateFrame(true);
    DisplayOnlyPass = InputBlocked = false;
    SelfDestructTimer = -1.0f;
    CursorBrightness = 0;
    DamageMessageShown = false;
    // Places the sprites once more from the settled state, now that DisplayOnlyPass is off and
    // before the view is drawn.
    RefreshDisplays();
    RestoreGameScreen();
    RefreshWorld(GameWorld, true);
    RedrawGameScreen();
    // The view is complete by this point, so the fade does not reveal a half-drawn screen.
    FadeIn();
    LoopStartHook();
    LastIdleTick = TickCount();
    UpdateSoundVolume();
    // Starting the profile here keeps the settling frame and the fade out of the flight's figures.
    NameProfileSections();
    // A nonzero value is what sends RunPass into its simulating branch.
    GameWorld->screenCopyEnabled = 1;
    GameInBackground = false;
    // Must be cleared before GameLoop tests it, or the loop would end without a single pass.
    FlightEnded = false;
    // Drops input that queued up during the set-up and the fade, so that it does not act in
    // flight.
    FlushEvents(0, 0);
    LatchHeldLeaveKey();
}

void LeaveFlight()
{
    ProfileReport("profile.txt");
    FadeOut();
    // DrawGameCursor may have left the system cursor hidden inside the window.
    ShowGameCursor();
    DamageMessageShown = false;
    FlushEvents(0, 0);
    DrawIntoScreenFrame(GameWorld);
    if (MainWindow != nullptr) PaintBlack(MainWindow);
}

void SimulateAndPrepare()
{
    ProfileBegin(kPreDrawSection);
    // Taken before UpdateFrame moves the player, since the scroll below needs the distance covered
    // by the step.
    FrameStartPosition = {Ships[0].x, Ships[0].y};
    ThirdFrame = FrameCounterModulo(3) == 0;
    UpdateFrame(true);
    CountFramePass();
    ReportFrameRate();
    const float scale = DoubleSpeed ? 2.0f : 1.0f;
    // The stars move against the ship: from x 100 to 104 the scroll is -4, or -8 at double speed.
    ScrollStarfield((FrameStartPosition.x - Ships[0].x) * scale, (FrameStartPosition.y - Ships[0].y) * scale);
    // Comes after the step, so the mouse is tested against the sprites' new places.
    DrawGameCursor();
    ProfileEnd(kPreDrawSection);
}

void DrawFrame()
{
    ProfileBegin(kDrawingSection);
    ProfileBegin(kProcessWorldSection);
    ProcessSpriteWorld(GameWorld);
    ProfileEnd(kProcessWorldSection);
    ProfileBegin(kAnimateWorldSection);
    AnimateSpriteWorld(GameWorld);
    ProfileEnd(kAnimateWorldSection);
    ProfileBegin(kPostAnimateSection);
    PostAnimate();
    ProfileEnd(kPostAnimateSection);
    // Presenting comes last, once the sprite world and the PostAnimate work are finished.
    PresentScreen();
    ProfileEnd(kDrawingSection);
}

void PostPendingMessage()
{
    // An empty first character means that nothing is pending. Clearing it at the end makes each
    // text appear once.
    if (PendingDepartureText[0] == 0) return;
    PlayGameSound(EffectSounds[kMessageSound], kMessagePriority, kFullVolume, kFullVolume);
    ShowStatusMessage(PendingDepartureText, kMessageFrames, kMessageFont, kMessageSize, White, false, false);
    RedrawStatusMessage(false);
    PendingDepartureText[0] = 0;
}

void RunPass(const DateTimeRec& today)
{
    ProfileBegin(kGameLoopSection);
    // Stands ahead of all three branches, so a suspended or covered game is paced as well and does
    // not spin.
    WaitNextFrame();
    FlightKeyUsed = false;
    if (GameInBackground) {
        IdleScreen(0);
        // IdleScreen may have ended the suspension, and then the screen has to be restored before
        // the next pass.
        if (!GameInBackground) RestoreGameScreen();
    } else if (GameWorld->screenCopyEnabled == 0) {
        // Landed, or a screen covers the flight view: nothing moves.
        RefreshWorld(GameWorld, false);
        IdleScreen(3);
        // The flight view may have come back during the idle call. It is redrawn at once, as this
        // pass draws no frame.
        if (GameWorld->screenCopyEnabled != 0) {
            RedrawGameScreen();
            DrawStatusBar(true);
        }
    } else {
        SimulateAndPrepare();
        DrawFrame();
        ProfileBegin(kPostDrawSection);
        RunPostDrawTasks(today);
        ProfileEnd(kPostDrawSection);
    }
    // Outside the branches, so a text left while landed or suspended is posted too.
    PostPendingMessage();
    ProfileEnd(kGameLoopSection);
}

}  // namespace

void GameLoop()
{
    // Without the flight view there is nothing to fly.
    if (GameWorld == nullptr) return;
    DateTimeRec today{};
    // Read once per flight, so all passes work with the same date even if midnight goes by.
    GetTime(&today);
    EnterFlight();
    while (!QuitConfirmed && !FlightEnded) RunPass(today);
    // Reached both when the player quits and when the flight ends, so the screen is left black
    // either way.
    LeaveFlight();
}
