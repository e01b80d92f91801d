/*
 * Keeps the panels over the flight view visible above moving sprites. One hook puts the backdrop
 * back under the active panels in the work frame, the other lays the panels on top again, and
 * PostAnimate then carries the finished rectangles to the window. The panels' counters tie these
 * steps together, so changing a test in one step changes when a panel vanishes.
 */
#include "game/player/EscortPanel.h"
#include "game/ships/Overlays.h"

#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteSetup.h"
#include "game/flow/GameFlags.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Beams.h"
#include "platform/Ticks.h"
#include "platform/Truncate.h"
#include "sprites/Blitters.h"
#include "sprites/Particles.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/QuickDraw.h"
#include "game/screens/FlightDialogs.h"

#include "platform/Forbidden.h"

int16_t NavMapPanelCounter = -1;
uint32_t NavMapShownTick = 0;
double NavMapZoom = 0.5625;
bool EscortPanelRedrawPending = false;

namespace {

// The navigation-map panel is at full strength until this many ticks after it
// was shown, and fades out over the last kPanelFadeTicks of them.
constexpr int32_t kNavMapPanelTicks = 150;
constexpr int32_t kPanelFadeTicks = 32;

bool MessageLineActive() { return StatusMessageLine.remainingFrames >= 0; }

// False while the game is in the background or the world's screen copies are off; CopyOverlayRect
// then takes the CopyFrameRect path and DrawOverlays lays nothing on.
bool FastCopies(const SpriteWorld* world) { return !GameInBackground && world->screenCopyEnabled != 0; }

void CopyOverlayRect(SpriteWorld* world, SpriteFrame* from, SpriteFrame* to, const Rect& rect)
{
    if (FastCopies(world))
        BlitRect(from, to, &rect, &rect);
    else
        CopyFrameRect(from, to, &rect, &rect);
}

void CopyToWindow(SpriteWorld* world, const Rect& rect)
{
    if (!FastCopies(world)) DrawIntoScreenFrame(world);
    CopyOverlayRect(world, world->workFrame, world->screenFrame, rect);
}

// 0 draws the panel fully, 32 adds nothing. The ticks left are counted in 16
// bits, as the panel's stamp is.
int16_t NavMapPanelLevel()
{
    // Shown at tick 1000, the panel has 50 ticks left at 1100, clamped to 32, so level 0; at 1134
    // it has 16 left, so level 16; at 1150 it reaches 32.
    const int32_t left = Wrap16(static_cast<int32_t>(NavMapShownTick + kNavMapPanelTicks - TickCount()));
    return static_cast<int16_t>(kPanelFadeTicks - std::clamp(left, 0, kPanelFadeTicks));
}

void DrawPanel(SpriteWorld* world, SpriteFrame* panel, const Rect& rect, int16_t level)
{
    if (panel == nullptr) return;
    BlitMasked(panel, world->workFrame, &panel->frameRect, &rect, level, world->backPixel);
}

// A panel shown down to 0 is copied once more, then it is inactive.
void CopyPanelToWindow(SpriteWorld* world, int16_t& counter, const Rect& rect)
{
    if (counter < 0) return;
    CopyToWindow(world, rect);
    if (counter == 0) counter = -1;
}

}  // namespace

void WorldPostEraseHook(SpriteWorld* world)
{
    EraseBeams(world);
    EraseOverlays(world);
    EraseParticles(world);
}

void WorldPostDrawHook(SpriteWorld* world)
{
    DrawOverlays(world);
    DrawParticles(world);
}

void EraseOverlays(SpriteWorld* world)
{
    if (MessageLineActive()) CopyOverlayRect(world, world->backFrame, world->workFrame, OverlayRect);
    // The test is >= 0 here but > 0 in DrawOverlays: at 0 the backdrop is restored with nothing
    // laid over it, and CopyPanelToWindow sends that bare rectangle before it retires the panel.
    if (NavMapPanelCounter >= 0) CopyOverlayRect(world, world->backFrame, world->workFrame, MapPanelRect);
    if (EscortPanelTime >= 0) CopyOverlayRect(world, world->backFrame, world->workFrame, EscortPanelRect);
}

void DrawOverlays(SpriteWorld* world)
{
    if (world == nullptr || !FastCopies(world)) return;
    // The line is read from the backdrop, so the erase has already restored it; it is laid on
    // again to keep sprites drawn since then from covering it.
    if (MessageLineActive())
        BlitMasked(world->backFrame, world->workFrame, &OverlayRect, &OverlayRect, 0, world->backPixel);
    if (NavMapPanelCounter > 0) DrawPanel(world, MapPanelFrame, MapPanelRect, NavMapPanelLevel());
    if (EscortPanelTime > 0) {
        // A counter of 20 gives level 12; from 32 up the panel is at full strength.
        const int32_t level = kPanelFadeTicks - std::min<int32_t>(EscortPanelTime, kPanelFadeTicks);
        DrawPanel(world, EscortPanelFrame, EscortPanelRect, static_cast<int16_t>(level));
        // The request is served only while the panel is shown and fast copies are on; until then
        // the flag stays set.
        if (EscortPanelRedrawPending) {
            DrawEscortOrdersPanel();
            EscortPanelRedrawPending = false;
        }
    }
}

void PostAnimate()
{
    SpriteWorld* world = GameWorld;
    if (world == nullptr) return;
    if (MessageLineActive()) CopyToWindow(world, OverlayRect);
    CopyPanelToWindow(world, NavMapPanelCounter, MapPanelRect);
    CopyPanelToWindow(world, EscortPanelTime, EscortPanelRect);
    UpdateParticlesOnScreen(world);
    if (Ships != nullptr)
        SetParticleViewOffset(TruncToInt32(Ships[0].x - ViewCenter.h), TruncToInt32(Ships[0].y - ViewCenter.v));
}
