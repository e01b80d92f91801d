// The one-time set-up of the flight view and its storage - the game window,
// the sprite world and its 14 layers, the scratch frames, the particle pool,
// the offscreen buffers and the fixed colours - and the orderly clean-up that
// releases all of it. Start-up calls the steps in this order: InitRandomSeed,
// InitArrays, CreateMainWindow, InitSpriteWorld, CreateOffscreenBuffers,
// InitColorConstants. A failure that leaves the game without its flight view
// shows a text of STR# 140 and ends the program; nothing here returns an
// error code.
//
// Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/Ports.h"
#include "toolbox/QuickDraw.h"

struct SpriteFrame;
struct SpriteLayer;
struct SpriteWorld;

// The status bar takes this many pixels on the window's right; the sprite
// world covers the rest.
constexpr int16_t kStatusPanelWidth = 194;
// The extended view reaches this far beyond the world's top and left edges.
constexpr int16_t kExtendedViewMargin = 75;
constexpr int32_t kParticleCapacity = 1024;

// The flight view's layers, by their place in the drawing order (bottom first).
enum FlightLayer : int {
    kStarfieldLayer,
    kStellarLayer,
    kAsteroidLayer,
    kDisabledShipLayer,
    kBoxLayer,
    kSmokeLayer,
    kPointDefenceShotLayer,
    kGuidedShotLayer,
    kShotLayer,
    kEscortLayer,
    kShipLayer,
    kUpperShotLayer,
    kExplosionLayer,
    kOverlayLayer,
    kFlightLayerCount
};

// The game window's port; null before CreateMainWindow and after clean-up.
extern GrafPort* MainWindow;
// Set once the window is ready for the flight view's drawing.
extern bool WindowPrepared;
// The middle of the flight view, where the player's ship is drawn.
extern Point ViewCenter;
// The sprite world's rectangle with its top and left moved outwards.
extern Rect ExtendedViewRect;

extern SpriteWorld* GameWorld;
extern SpriteLayer* FlightLayers[kFlightLayerCount];

// Scratch frames of the navigation-map and escort-orders panels, and where
// the panels sit on the window.
extern SpriteFrame* MapPanelFrame;
extern SpriteFrame* EscortPanelFrame;
extern Rect MapPanelRect;
extern Rect EscortPanelRect;

// The window-sized flight buffer (also the main screen's offscreen picture)
// and the status panel's buffer.
extern OffscreenBuffer FlightBuffer;
extern OffscreenBuffer PanelBuffer;

// The fixed colours of the screens (InitColorConstants).
extern RGBColor DarkestGreen;
extern RGBColor Green;
extern RGBColor DimGreen;
extern RGBColor BrightGreen;
extern RGBColor White;
extern RGBColor DarkGrey;
extern RGBColor NearBlack;
extern RGBColor Grey;
extern RGBColor Charcoal;
extern RGBColor LightGrey;
extern RGBColor DarkBlue;
extern RGBColor Black;

// Reseeds the game's random generator from the clock, or with the test seed
// when one is set (HALCYRA_RANDOM_SEED).
void InitRandomSeed();
// Opens the window's port on MainWindowRect, paints it black and computes the
// view centre.
void CreateMainWindow();
// The sprite world over the window less the status panel, its layers and
// hooks, the scratch frames and the particle pool.
void InitSpriteWorld();
void CreateOffscreenBuffers();
void InitColorConstants();

// Releases everything set-up and loading made, announcing each step in the
// debug log, then closes the sound and platform tools and the debug log. What
// was never made is skipped, so it is safe after a partial start-up and a
// second time. It returns: the program ends when its entry returns.
void DoCleanup();
