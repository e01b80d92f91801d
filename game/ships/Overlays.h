// The panels over the flight view: the message line, the navigation-map
// panel and the escort-orders panel. Sprites move under them, so the sprite
// world's render pass erases and redraws them through its two hooks, and
// PostAnimate copies their rectangles to the window after the render.
//
// Game thread only.
#pragma once

#include <cstdint>

struct SpriteWorld;

// The navigation-map panel: -1 inactive, 0 one last copy to the window, above
// 0 shown; and the tick (60 Hz) it was last shown at.
extern int16_t NavMapPanelCounter;
extern uint32_t NavMapShownTick;
// The navigation-map panel's scale: map units per pixel.
extern double NavMapZoom;
// The escort-orders panel is drawn again at the next overlay pass.
extern bool EscortPanelRedrawPending;

// The world's post-erase hook: beams, overlays, particles.
void WorldPostEraseHook(SpriteWorld* world);
// The world's post-draw hook: overlays, then particles.
void WorldPostDrawHook(SpriteWorld* world);

// Each active overlay's rectangle from the background frame to the work frame.
void EraseOverlays(SpriteWorld* world);
// Lays the active overlays over the work frame; nothing while the game is
// suspended or the world's copy to the window is off. The navigation-map
// panel shows at full strength until 118 ticks after it was shown and is gone
// 32 ticks later; the escort-orders panel fades with its counter.
void DrawOverlays(SpriteWorld* world);
// Copies the active overlays' rectangles from the work frame to the window
// (a panel whose counter reached 0 once more, then it is inactive), and
// brings the particles up to date on screen.
void PostAnimate();
