/*
 * Builds the window, sprite world, panel frames and buffers that the flight view draws into,
 * keeping them in globals that other code reads. Each step leans on the one before: the world is
 * made on MainWindow, and the layers and scratch frames take their world, device and depth from
 * GameWorld. Sizes come from the display hooks' window rectangle, less the status panel where only
 * the flight view counts. Most failures go through FatalSetupError, which does not return, so
 * later steps can use what earlier ones made without checking it.
 */
#include "game/data/Setup.h"

#include <algorithm>

#include "game/data/DebugLogHooks.h"
#include "game/data/DisplayHooks.h"
#include "game/data/FlightViewHooks.h"
#include "game/data/PilotStateHooks.h"
#include "game/data/ResourceErrors.h"
#include "game/data/SpriteTables.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/TestSettings.h"
#include "sound/SoundMixer.h"
#include "sprites/Assertions.h"
#include "sprites/Blitters.h"
#include "sprites/Particles.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Alerts.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

GrafPort* MainWindow = nullptr;
bool WindowPrepared = false;
Point ViewCenter;
Rect ExtendedViewRect;

SpriteWorld* GameWorld = nullptr;
SpriteLayer* FlightLayers[kFlightLayerCount];

SpriteFrame* MapPanelFrame = nullptr;
SpriteFrame* EscortPanelFrame = nullptr;
Rect MapPanelRect;
Rect EscortPanelRect;

OffscreenBuffer FlightBuffer;
OffscreenBuffer PanelBuffer;

RGBColor DarkestGreen;
RGBColor Green;
RGBColor DimGreen;
RGBColor BrightGreen;
RGBColor White;
RGBColor DarkGrey;
RGBColor NearBlack;
RGBColor Grey;
RGBColor Charcoal;
RGBColor LightGrey;
RGBColor DarkBlue;
// Window painting uses this before InitColorConstants runs; it works because globals start zeroed,
// and all-zero channels are black.
RGBColor Black;

namespace {

// The same string list that ResourceErrorAlert uses; its kinds take indexes 1 to 6, the set-up
// failures higher ones.
constexpr int16_t kErrorStrings = 140;
constexpr int16_t kNoFlightView = 36;
constexpr int16_t kUnusableDepth = 37;
constexpr int16_t kNoOffscreenBuffers = 39;
constexpr int16_t kTranslucencyTableID = 128;

constexpr int16_t kPanelTop = 150;
constexpr int16_t kMapPanelRightGap = 210;
constexpr int16_t kEscortPanelLeft = 15;
constexpr int16_t kEscortPanelWidth = 160;
constexpr int16_t kEscortPanelHeight = 120;

// Read through the hook on each call, so the display hooks must be in place, with mainWindowRect
// pointing at a rectangle, before any set-up step that measures the window.
const Rect& WindowRect() { return *GetDisplayHooks().mainWindowRect; }
int16_t WindowWidth() { return static_cast<int16_t>(WindowRect().right - WindowRect().left); }
int16_t WindowHeight() { return static_cast<int16_t>(WindowRect().bottom - WindowRect().top); }

void PaintWindowBlack()
{
    SetPort(MainWindow);
    const Rect bounds = GetPortBounds(MainWindow);
    FillRectRGB(&bounds, &Black);
}

// The program cannot go on without its flight view: the screen brought back,
// the text in a note alert, then out.
[[noreturn]] void FatalSetupError(int16_t index)
{
    // The fade-in comes first so that the alert is not shown on a faded-out screen.
    GetDisplayHooks().fadeIn();
    uint8_t text[256];
    GetIndString(text, kErrorStrings, index);
    GetDisplayHooks().noteAlert(text);
    Sound_Close();
    ExitToShell();
}

void CreateLayers()
{
    // Layers join the world in enum order, which makes the FlightLayer values the drawing order;
    // reordering the enum changes what covers what.
    for (SpriteLayer*& layer : FlightLayers) {
        if (CreateSpriteLayer(&layer) != 0) FatalSetupError(kNoFlightView);
        AddLayerToWorld(GameWorld, layer);
    }
    // The user data of these two layers holds a drawing hook: beam glow goes with the stellar
    // layer near the bottom, the beams themselves with the overlay on top.
    SetLayerUserData(FlightLayers[kStellarLayer], GetFlightViewHooks().drawBeamGlow);
    SetLayerUserData(FlightLayers[kOverlayLayer], GetFlightViewHooks().drawBeams);
}

// A locked frame of the world's depth, placed on the window at screenRect.
void CreateScratchFrame(SpriteFrame** frame, const Rect& screenRect)
{
    // Rect fields run top, left, bottom, right. The frame has its own origin at 0,0, so only the
    // size of screenRect is used here.
    const Rect rect{0, 0, static_cast<int16_t>(screenRect.bottom - screenRect.top),
                    static_cast<int16_t>(screenRect.right - screenRect.left)};
    if (CreateSpriteFrame(GameWorld->device, frame, &rect, GameWorld->depth, true) != 0) FatalSetupError(kNoFlightView);
    LockFrame(*frame);
}

void CreateScratchFrames()
{
    DebugLog().line("creating scratch frames");
    const int16_t side = GetDisplayHooks().mapPanelSide(WindowWidth());
    const Rect port = GetPortBounds(MainWindow);
    // With a port 1024 wide and a side of 400, the left edge is 1024 - 400 - 210 = 414 and the
    // right 814, which leaves 16 pixels before the 194-pixel status panel.
    const auto mapLeft = static_cast<int16_t>(port.right - port.left - side - kMapPanelRightGap);
    MapPanelRect =
        Rect{kPanelTop, mapLeft, static_cast<int16_t>(kPanelTop + side), static_cast<int16_t>(mapLeft + side)};
    EscortPanelRect =
        Rect{kPanelTop, kEscortPanelLeft, kPanelTop + kEscortPanelHeight, kEscortPanelLeft + kEscortPanelWidth};
    CreateScratchFrame(&MapPanelFrame, MapPanelRect);
    CreateScratchFrame(&EscortPanelFrame, EscortPanelRect);
}

}  // namespace

void InitRandomSeed()
{
    // A whole-program test names its seed, so that the run repeats exactly.
    uint32_t seed = 0;
    if (TestRandomSeed(&seed)) {
        GetPilotStateHooks().seedRandom(seed);
        return;
    }
    // The result is dropped; the call is made for its effect on the generator.
    GetPilotStateHooks().randomInt(0);
}

void CreateMainWindow()
{
    MainWindow = NewCWindow(&WindowRect());
    DebugLog().string("main window rect: (");
    DebugLog().number(WindowRect().left);
    DebugLog().string(", ");
    DebugLog().number(WindowRect().top);
    DebugLog().string(", ");
    DebugLog().number(WindowRect().right);
    DebugLog().string(", ");
    DebugLog().number(WindowRect().bottom);
    DebugLog().line(")");
    PaintWindowBlack();
    // The display made the full-screen choice from the windowed-mode
    // preference when it set the mode.
    if (gDisplay.fullScreen) {
        GetDisplayHooks().windowAttributes(MainWindow);
        // In windowed mode the flag stays false until InitSpriteWorld sets it.
        WindowPrepared = true;
    }
    // The status panel is left out of the width: a 1024 by 768 window gives (1024 - 194) / 2 = 415
    // across and 384 down. Halves are cut off by the cast.
    ViewCenter.h = static_cast<int16_t>((WindowWidth() - kStatusPanelWidth) * 0.5);
    ViewCenter.v = static_cast<int16_t>(WindowHeight() * 0.5);
}

void InitSpriteWorld()
{
    WindowPrepared = true;
    Rect worldRect = WindowRect();
    worldRect.right = static_cast<int16_t>(worldRect.right - kStatusPanelWidth);
    SetPort(MainWindow);
    if (CreateSpriteWorld(&GameWorld, MainWindow, &worldRect, &worldRect, 0) != 0) FatalSetupError(kNoFlightView);
    // Only 8-bit and 16-bit worlds are accepted, and the test comes before any layer or frame is
    // made at that depth.
    if (GameWorld->depth != 8 && GameWorld->depth != 16) FatalSetupError(kUnusableDepth);
    CreateLayers();
    SetWorldFrameRate(GameWorld, 0);
    CreateScratchFrames();

    SetWorldBackColor(GameWorld, &Black);
    SetWorldPostEraseProc(GameWorld, GetFlightViewHooks().postErase);
    SetWorldPostDrawProc(GameWorld, GetFlightViewHooks().postDraw);
    SetWorldFrameRate(GameWorld, 0);
    LockSpriteWorld(GameWorld);
    DrawIntoScreenFrame(GameWorld);
    PaintWindowBlack();

    // Only top and left move. For a 1024 by 768 window at 0,0 the result runs from -75,-75 to
    // right 830, bottom 768.
    ExtendedViewRect = worldRect;
    ExtendedViewRect.top = static_cast<int16_t>(ExtendedViewRect.top - kExtendedViewMargin);
    ExtendedViewRect.left = static_cast<int16_t>(ExtendedViewRect.left - kExtendedViewMargin);
    ClearSpriteFrameTables();
    if (CreateParticlePool(kParticleCapacity, 0) != 0) FailAssertion("Setup", __LINE__);
    DrawIntoBackFrame(GameWorld);

    // Only an 8-bit world loads these tables. ResourceErrorAlert returns after its alert, so the
    // exit has to be made here.
    if (GameWorld->depth == 8) {
        const int16_t code = LoadTranslucencyTables();
        if (code != 0) {
            DebugLog().string("error loading color table, ID ");
            DebugLog().number(kTranslucencyTableID);
            DebugLog().string("\n");
            ResourceErrorAlert(kColourTableLoad, kTranslucencyTableID, code);
            ExitToShell();
        }
    }
}

void CreateOffscreenBuffers()
{
    const Rect flightRect{0, 0, WindowHeight(), WindowWidth()};
    const Rect panelRect{0, 0, WindowHeight(), kStatusPanelWidth};
    // If the flight buffer fails, the panel buffer is not tried. The window is hidden, the screen
    // restored and the cursor shown before the fatal alert appears.
    if (NewOffscreen(&FlightBuffer, 0, 0, &flightRect) != 0 || NewOffscreen(&PanelBuffer, 0, 0, &panelRect) != 0) {
        HideWindow(MainWindow);
        GetDisplayHooks().screenRestore();
        ShowMouseCursor();
        FatalSetupError(kNoOffscreenBuffers);
    }
    // InitSpriteWorld left drawing directed at the back frame; this turns it to the screen frame
    // again.
    DrawIntoScreenFrame(GameWorld);
}

void InitColorConstants()
{
    DarkestGreen = RGBColor{0, 0x2200, 0};
    Green = RGBColor{0, 0x9900, 0};
    DimGreen = RGBColor{0, 0x6666, 0};
    BrightGreen = RGBColor{0, 0xFFFF, 0};
    White = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
    DarkGrey = RGBColor{0x4000, 0x4000, 0x4000};
    // Decimal, unlike DarkGrey's hexadecimal 0x4000 (16384): 4000 of 65535 is about 6 percent
    // brightness against 25. Charcoal's 20000 is likewise decimal and slightly lighter than
    // DarkGrey.
    NearBlack = RGBColor{4000, 4000, 4000};
    Grey = RGBColor{0x8000, 0x8000, 0x8000};
    Charcoal = RGBColor{20000, 20000, 20000};
    LightGrey = RGBColor{0xC000, 0xC000, 0xC000};
    DarkBlue = RGBColor{0, 0, 0x428F};
    Black = RGBColor{0, 0, 0};
}
