/*
 * Draws the star map, centred on the player's system, into the map panel's sprite frame. It
 * borrows the map's globals, setting MapScale to NavMapZoom while DrawMapContent runs. MapScale
 * and the current port are put back at the end, so a new early return must come before they are
 * changed.
 */
#include "game/data/InterfaceColors.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/player/ShipState.h"
#include "game/screens/StarMapCenter.h"
#include "game/screens/StarMapDrawing.h"
#include "game/screens/StarMapState.h"
#include "game/ships/Overlays.h"
#include "sprites/SpriteFrame.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

constexpr int kPanelFrameColour = 11;
constexpr int16_t kEightBitDepth = 8;

}  // namespace

void DrawNavMapPanel()
{
    SpriteFrame* frame = MapPanelFrame;
    if (frame == nullptr || frame->port == nullptr) return;
    GrafPort* previous = nullptr;
    GetPort(&previous);
    SetPort(frame->port);
    // The scroll stays on the player's system: the star map opens there next.
    const int16_t here = GetCurrentSystem();
    // Point takes the vertical coordinate first, hence y before x.
    if (SystemInTable(here)) StarMapCenter = Point{SystemAt(here).y, SystemAt(here).x};
    const double mapScale = MapScale;
    MapScale = NavMapZoom;
    const Rect area = frame->frameRect;
    const RGBColor black{0, 0, 0};
    const RGBColor rim = InterfaceColor(kPanelFrameColour);
    PenSize(1, 1);
    RGBForeColor(&black);
    PaintRect(&area);
    // At 8 bits the rim goes over the content, with pen and colour set again after the map
    // drawing; at other depths the content goes over the rim.
    if (frame->depth == kEightBitDepth) {
        DrawMapContent(area);
        PenSize(1, 1);
        RGBForeColor(&rim);
        FrameRect(&area);
    } else {
        RGBForeColor(&rim);
        FrameRect(&area);
        DrawMapContent(area);
    }
    MapScale = mapScale;
    SetPort(previous);
}
