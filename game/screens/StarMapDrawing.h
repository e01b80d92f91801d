// What the star map and the flight view's navigation map panel show: the map
// area's content at the current scale and scroll, and the map dialog's panes.
// Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

// The whole map dialog, or in quick mode (while the map is dragged) only
// its map area.
void DrawStarMap(bool quick);
// The buffers the map area is composed in, kept from the map's first drawing,
// freed.
void ReleaseMapBuffers();
// Nothing when both are 0; otherwise the quick drawing.
void DrawStarMapQuick(int16_t dh, int16_t dv);
// The content of a map rectangle at MapScale around StarMapCenter.
void DrawMapContent(const Rect& area);
// The screen point of a universe position in the map rectangle.
Point MapPoint(const Rect& area, int32_t x, int32_t y);
// The navigation map panel of the flight view, drawn into its frame.
void DrawNavMapPanel();
