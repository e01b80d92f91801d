// The main screen's loop, its actions and their keys.

#include "game/flow/MainScreen.h"

#include <cstring>

#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/SpriteTables.h"
#include "game/flow/DebugLog.h"
#include "game/flow/EnterGame.h"
#include "game/flow/GameFlags.h"
#include "game/flow/MainScreenAnimation.h"
#include "game/flow/MainScreenCopy.h"
#include "game/flow/MainScreenLayout.h"
#include "game/flow/MainScreenPicture.h"
#include "game/flow/MainScreenSounds.h"
#include "game/flow/MainScreenVersion.h"
#include "game/flow/NewPilot.h"
#include "game/flow/GameLoop.h"
#include "game/flow/PilotChooser.h"
#include "game/flow/PilotIntro.h"
#include "game/flow/PrefsDialog.h"
#include "game/flow/TitleMusic.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionPlaces.h"
#include "game/missions/StoryState.h"
#include "game/player/BackColors.h"
#include "game/player/Exploration.h"
#include "game/player/GameCursor.h"
#include "game/player/KeyTests.h"
#include "game/player/ShipState.h"
#include "game/player/SoundPlay.h"
#include "game/missions/MissionText.h"
#include "game/player/Util.h"
#include "game/screens/AlertDialogs.h"
#include "game/screens/MessageDialog.h"
#include "game/screens/ScreenUtilities.h"
#include "game/ships/AsteroidField.h"
#include "game/ships/Population.h"
#include "game/ships/StellarSprites.h"
#include "platform/Events.h"
#include "platform/GameWindow.h"
#include "platform/Ticks.h"
#include "sprites/Collisions.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Description.h"
#include "toolbox/EventServices.h"
#include "toolbox/Ports.h"
#include "toolbox/Present.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kMessageStrings = 140;
constexpr int16_t kReplacePilotQuestion = 8;
constexpr int16_t kQuitQuestion = 10;
constexpr int16_t kMissingResourcesNote = 52;
constexpr int16_t kExtraTextID = 32766;
constexpr int16_t kAboutTextID = 32767;
constexpr int16_t kRefusalSound = 153;
constexpr int16_t kFullVolume = 256;
constexpr int16_t kClickPriority = 10;
constexpr int16_t kIdlePassLimit = 50;
constexpr uint32_t kBackgroundWaitTicks = 30;
constexpr uint32_t kQuitDelayTicks = 15;
// Keys that keep "o" from opening a pilot while they are held.
constexpr int16_t kOpenBlockingKeys[] = {31, 38};
// A refilled extra group waits this many frames, plus as many again at most.
constexpr int16_t kLaterTimerBase = 70;

void PlayButtonSound(MainScreenSound which) { PlayMainScreenSound(which, kClickPriority); }

// The buttons lie on the work frame at their places on the window.
void PlaceMainScreenButtons()
{
    // The places are asked for with zero width and height because only their top left corner is
    // used. TrackMainScreenButton needs this done before its hit tests, which look at the sprites'
    // positions on the work frame.
    for (int16_t i = 0; i < kMainScreenButtonCount; ++i) {
        Sprite* button = MainScreenButtonSprites[i];
        if (button == nullptr) continue;
        const Rect at = WindowToWork(MainScreenRect(kMainButtonPlaces[i], 0, 0));
        PlaceSpriteAt(button, at.left, at.top);
    }
}

// The button in its frame (0 normal, 1 pressed), drawn into the work frame
// and copied to the window without presenting.
void DrawMainScreenButton(int16_t index, int16_t frame)
{
    Sprite* button = MainScreenButtonSprites[index];
    if (button == nullptr) return;
    SelectSpriteFrame(button, frame);
    DrawMainSprite(button, BlitRLESprite);
    // The size comes from the sprite's rectangle once the chosen frame is drawn, so the copy
    // covers what that frame covers.
    const Rect& drawn = button->destRect;
    CopyWorkToWindow(MainScreenRect(kMainButtonPlaces[index], drawn.right - drawn.left, drawn.bottom - drawn.top));
}

// The highlight's strip of the picture, with the glow stepped and drawn over
// it, back on the window.
void RedrawHighlightStrip()
{
    // Copying the clean picture first wipes out the previous glow; without it each step would be
    // drawn on top of the last.
    CopyPictureToWork(HighlightRect);
    UpdateButtonHighlight();
    DrawButtonHighlight();
    CopyWorkToWindow(HighlightRect);
}

void AskMessage(int16_t index, bool* answer)
{
    uint8_t text[256];
    GetIndString(text, kMessageStrings, index);
    *answer = AskYesNo(text);
}

void RedrawAll()
{
    DrawMainAnimations();
    DrawMainScreen(1);
}

// The world of the loaded pilot, as flying would start in it.
void ResetFlightState()
{
    PlayerLanded = false;
    // The object handlers stay held through the first flight pass; RunPostDrawTasks clears the
    // flags at its end.
    for (bool& hold : HoldFlags) hold = true;
    QueuedSoundID = -1;
}

// Builds the current system around a pilot that is already loaded when the main screen starts.
// Without a pilot it does nothing, and OpenPilotAction does the similar work later.
// EnsureActiveSystem runs before the first GetCurrentSystem, since everything after it works on
// that system.
void SetUpWorld()
{
    DebugLogLine("setting up world");
    if (!PilotLoaded) return;
    ClearSystemShips(0, 1);
    EnsureActiveSystem();
    PopulateSystem(GetCurrentSystem(), true);
    CreateAsteroidField();
    ExploreNebulae(GetCurrentSystem());
    UpdateStellarStates();
    CheckMissionStellarRefs();
    ResetFlightState();
    PaintWorldFrames();
}

// Missions whose extra group refills start its countdown afresh.
void PrepareMissions()
{
    DebugLogLine("preparing missions");
    using namespace Mission;
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot) {
        if (!MissionSlotInUse(ActiveMissionStates[slot])) continue;
        ActiveMission& m = ActiveMissions[slot];
        if ((m.get(flags) & kMissionLaterGroupRefills) != 0) m.set(laterRemaining, m.get(laterCount));
        // Both a group refilled just above and one with ships left over pass this test. With
        // laterCount 3 and the refill flag, a remainder of 0 becomes 3 and gets a timer; without
        // the flag it stays 0 and the mission is skipped.
        if (m.get(laterRemaining) <= 0) continue;
        m.set(laterTimer, static_cast<int16_t>(kLaterTimerBase + RandomInt(kLaterTimerBase)));
        m.set(laterAppeared, 0);
    }
}

// Opens a pilot file and builds its world while the main screen stays up. If the dialog reports
// false, nothing here has changed yet. The note about missing resources comes before the world is
// built, and PilotLoaded is set before the steps that populate the system.
void OpenPilotAction()
{
    DebugLogLine("opening pilot file");
    bool missingResources = false;
    if (!OpenPilotDialog(&missingResources)) return;
    if (missingResources) {
        DebugLogLine("showing missing resource warning");
        RedrawAll();
        uint8_t text[256];
        GetIndString(text, kMessageStrings, kMissingResourcesNote);
        ShowNoteAlert(0, text);
    }
    DebugLogLine("preparing universe");
    PilotLoaded = true;
    FullRedrawPending = true;
    ClearSystemShips(0, 1);
    EnsureActiveSystem();
    PopulateSystem(GetCurrentSystem(), true);
    UpdateStellarStates();
    CreateAsteroidField();
    // Nebulae are worked out again for every system the pilot has explored, not only for the
    // current one.
    for (int16_t index = 0; index < kSystemCount; ++index) {
        if (SystemAt(index).explored > 0) ExploreNebulae(index);
    }
    PrepareMissions();
    ResetFlightState();
    // The world just populated belongs to the flight, so its sprites are hidden while the main
    // screen is showing.
    if (GameWorld != nullptr) HideAllSprites(GameWorld);
    DebugLogLine("finished opening pilot file");
}

void NewPilotAction()
{
    if (PilotLoaded) {
        bool yes = false;
        AskMessage(kReplacePilotQuestion, &yes);
        // Repaints where the question stood, whichever answer was given.
        RedrawAll();
        if (!yes) return;
    }
    NewPilot();
    DrawIntoScreenFrame(GameWorld);
    FullRedrawPending = true;
    if (GameWorld != nullptr) HideAllSprites(GameWorld);
}

void EnterGameAction()
{
    // Flying needs a loaded pilot whose ship still exists; otherwise the player hears the refusal
    // sound and stays on the main screen.
    if (!PilotLoaded || IsShipDestroyed(0)) {
        // The table starts at sound 150, so sound 153 is entry 3. The entry may be null, and then
        // the refusal is silent.
        SoundSample* refusal = EffectSounds[kRefusalSound - 150];
        if (refusal != nullptr) PlayGameSound(refusal, kClickPriority, kFullVolume, kFullVolume);
        RedrawAll();
        return;
    }
    EnterGame();
}

void ShowExtraText()
{
    MainTextDialogShown = true;
    ShowLongText(kExtraTextID);
    MainTextDialogShown = true;
}

// A click finishes the slides at once; skipped ones need the whole screen.
void SkipSlides()
{
    bool skipped = false;
    for (int16_t i = 0; i < kMainSlideCount; ++i) {
        if (SlideComplete(i)) continue;
        // This counter value makes the slide count as complete, so a second click finds nothing to
        // skip and takes the cheaper path below.
        MainSlides[i].counter = kSlideCopied;
        skipped = true;
    }
    if (skipped) {
        DrawMainBackground();
        DrawMainAnimations();
        DrawMainScreen(1);
    } else {
        DrawMainAnimations();
        DrawMainScreen(0);
        PresentScreen();
    }
}

void AnswerQuitRequest()
{
    // Cleared before anything else, so one request asks at most once. A request met while the
    // screen is faded is dropped, not kept for later.
    QuitRequested = false;
    if (ScreenFaded) return;
    ShowGameCursor();
    bool yes = false;
    AskMessage(kQuitQuestion, &yes);
    if (yes) QuitConfirmed = true;
}

// One turn of the main screen: wait, read the input, act on it, repaint if asked and then answer a
// quit request. A mouse press takes precedence over a character read in the same pass, which then
// goes unused. A whole flight can run inside this call, through EnterGame.
void MainScreenPass()
{
    // Nothing on the screen moves more than once a tick: waiting for the
    // next one keeps the loop from holding a processor.
    WaitFrameTicks(AllSlidesComplete() && GameReady && GameInBackground ? kBackgroundWaitTicks : 1);
    const uint8_t character = GetKeyIfPending();
    const bool mouseDown = GetMouseButtons() != 0;
    PollVersionCheck();
    if (mouseDown) {
        MouseClickBits = 0;
        SkipSlides();
        int32_t h = 0;
        int32_t v = 0;
        GetRawMousePosition(&h, &v);
        // Point takes the vertical coordinate first, so v and h must stay in this order.
        DoMainScreenAction(TrackMainScreenButton(Point{static_cast<int16_t>(v), static_cast<int16_t>(h)}));
    } else if (character != 0) {
        MainScreenKey(character);
    }
    // Tested after the action, so a repaint the action asked for happens in this same pass, before
    // any quit question opens.
    if (FullRedrawPending) {
        RedrawAll();
        FullRedrawPending = false;
    }
    if (QuitRequested) AnswerQuitRequest();
}

}  // namespace

// Fills the world's back and work frames with the system's background colour. Drawing is left
// directed at the screen frame with a black foreground, and callers rely on no other setting.
void PaintWorldFrames()
{
    if (GameWorld == nullptr) return;
    // Must come first, because the next line reads the world's background colour.
    SetSystemBackColor();
    RGBForeColor(&GameWorld->backColor);
    DrawIntoBackFrame(GameWorld);
    PaintRect(&GameWorld->originRect);
    DrawIntoWorkFrame(GameWorld);
    PaintRect(&GameWorld->originRect);
    RGBForeColor(&Black);
    DrawIntoScreenFrame(GameWorld);
}

void ShowLongText(int16_t descID)
{
    LoadDescription(TextWorkBuffer, kTextWorkBufferSize, descID);
    // Works on TextWorkBuffer, so it has to run between loading the description and copying the
    // text to the dialog.
    ExpandMissionText(false, -1);
    std::strncpy(MessageDialogText, TextWorkBuffer, kMessageDialogTextSize - 1);
    // strncpy writes no terminator when the text fills the space, so the last byte is set here.
    MessageDialogText[kMessageDialogTextSize - 1] = '\0';
    ShowMessageDialog(false, false, true);
}

// Clears what an earlier flight or pilot creation may have left set. CreatingPilot matters most to
// the window: while it is true, the paint hook does not draw the screen.
void ResetMainScreenState()
{
    PlayerLanded = false;
    NewPilotIntro.textId = -1;
    for (int16_t& picture : NewPilotIntro.pictureIds) picture = -1;
    CreatingPilot = false;
    RestartNeeded = false;
}

// Sets up the world, the picture, the animations and the sounds, then runs passes until a quit is
// confirmed. Flights run inside those passes and end on the same flag, so a quit confirmed in
// flight ends this loop too. Animations and sounds are released only after the loop.
void MainScreen()
{
    DebugLogLine("preparing main screen");
    MainTextDialogShown = false;
    SetUpWorld();
    BeginMainVersionCheck();
    DebugLogLine("setting up main screen graphics");
    DrawMainBackground();
    ShowGameCursor();
    DebugLogLine("doing main screen");
    LoadMainScreenAnimations();
    DrawMainAnimations();
    ShowMainScreen();
    LoadMainScreenSounds();
    DrawIntoScreenFrame(GameWorld);
    // Makes the first pass repaint the whole screen.
    FullRedrawPending = true;
    UpdateSoundVolume();
    ShowGameCursor();
    IdleScreen(kIdlePassLimit);
    while (!QuitConfirmed) MainScreenPass();
    DisposeMainScreenAnimations();
    StopMainScreenSounds();
}

void DoMainScreenAction(int16_t action)
{
    switch (action) {
        case kActionNewPilot: NewPilotAction(); break;
        case kActionOpenPilot: OpenPilotAction(); break;
        case kActionQuit:
            // Waits a quarter of a second and quits without a question. Only the window's close
            // request, answered by AnswerQuitRequest, asks first.
            Delay(kQuitDelayTicks, nullptr);
            QuitConfirmed = true;
            break;
        case kActionEnterGame: EnterGameAction(); break;
        case kActionPreferences:
            PrefsDialog();
            DrawIntoScreenFrame(GameWorld);
            RedrawAll();
            FullRedrawPending = true;
            // The preferences may have changed the volume, so it is applied as soon as the dialog
            // closes.
            UpdateSoundVolume();
            break;
        case kActionAbout:
        // Two neighbouring action numbers open the same text.
        case kActionAbout + 1:
            ShowAbout();
            DrawIntoScreenFrame(GameWorld);
            RedrawAll();
            FullRedrawPending = true;
            break;
        default: break;
    }
    // Every action ends with a repaint, even kActionNone after a press that hit no button. Once a
    // quit is confirmed the loop is about to end and the repaint is left out.
    if (!QuitConfirmed) RedrawAll();
}

int16_t MainScreenKeyAction(uint8_t character)
{
    // Setting bit 0x20 turns a capital into its small letter: 'N', 0x4E, becomes 'n', 0x6E.
    switch (character | 0x20) {
        case 'n': return kActionNewPilot;
        case 'o':
            for (int16_t key : kOpenBlockingKeys) {
                if (IsKeyDown(key)) return kActionNone;
            }
            return kActionOpenPilot;
        case 'q': return kActionQuit;
        case 'e': return kActionEnterGame;
        case 'p': return kActionPreferences;
        case 'a': return kActionAbout;
        case 'x': return kActionExtraText;
        default: return kActionNone;
    }
}

void MainScreenKey(uint8_t character)
{
    const int16_t action = MainScreenKeyAction(character);
    // Keys without an action return before the click sound, so they stay silent.
    if (action == kActionNone) return;
    PlayClickSounds();
    if (action == kActionExtraText) {
        ShowExtraText();
    } else {
        DoMainScreenAction(action);
    }
}

// Follows the mouse from press to release and returns the button under it at the end, or
// kActionNone. The press must begin on a button, but may then slide to another: pressed on 2 and
// released on 3, it returns 3.
int16_t TrackMainScreenButton(Point point)
{
    DrawIntoScreenFrame(GameWorld);
    PlaceMainScreenButtons();
    auto buttonAt = [](Point where) -> int16_t {
        for (int16_t i = 0; i < kMainScreenButtonCount; ++i) {
            const Sprite* button = MainScreenButtonSprites[i];
            // A button's index is also its action number, which is why the result can go straight
            // to DoMainScreenAction. If buttons overlap, the lowest index wins.
            if (button != nullptr && SpriteHitsPoint(button, WindowToWork(where))) return i;
        }
        return kActionNone;
    };
    int16_t pressed = buttonAt(point);
    if (pressed == kActionNone) return kActionNone;
    PlayButtonSound(kButtonDownSound);
    for (int16_t i = 0; i < kMainScreenButtonCount; ++i) DrawMainScreenButton(i, i == pressed ? 1 : 0);
    PresentScreen();
    while (StillDown() != 0) {
        IdleTitleMusic(false);
        Point mouse{};
        GetMouse(&mouse);
        RedrawHighlightStrip();
        const int16_t under = buttonAt(mouse);
        if (under != pressed) {
            if (under != kActionNone) {
                PlayButtonSound(kButtonDownSound);
                DrawMainScreenButton(under, 1);
            } else {
                PlayButtonSound(kButtonUpSound);
            }
            if (pressed != kActionNone) DrawMainScreenButton(pressed, 0);
            pressed = under;
        }
        // Both button changes and the glow reach the display together, since the drawing above
        // only copies to the window.
        PresentScreen();
        // The strip and the music move on a tick; the press, when the mouse moves or comes up.
        WaitForInput(NextTickMilliseconds());
    }
    // Silent when the mouse was released off the buttons, because the up sound already played as
    // it left the last one.
    if (pressed != kActionNone) PlayButtonSound(kButtonUpSound);
    return pressed;
}

// Only shows the text; the caller, DoMainScreenAction, does the repainting afterwards.
void ShowAbout()
{
    StopTitleMusic(true);
    ShowLongText(kAboutTextID);
}
