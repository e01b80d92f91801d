// The pooled sprites of the flight view, made once at start-up as copies of
// the master sprites and put in their layers, hidden: six per ship slot, the
// stellar, shot, explosion, box, pod, star, smoke, asteroid and bracket
// pools, the cursor and the two indicators. Also each spinning class's table
// of the headings its frames show.
//
// Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

struct ShipClass;

// Where the flight view's message overlay is drawn: above the bottom of the
// window, left of the status bar, as tall as its text needs at that width.
extern Rect OverlayRect;

// The overlay rectangle for a window's bounds. A window too narrow to hold it
// gets an empty one.
Rect OverlayRectFor(const Rect& window);

// The heading frame h shows, for each of the class's rotationFrames frames:
// a turn of h / rotationFrames of a circle, squeezed by the class's front
// scales when facing forward and its rear scales when facing back.
void BuildSpinAngles(ShipClass& ship);

void ConfigureSprites();

// Frees every class's spin angle table.
void DisposeSpinAngles();
