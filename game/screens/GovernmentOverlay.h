// The star map's government overlay: the explored systems' governments as
// fading discs of colour behind the map, built coarsely in one pass and then
// refined one system per idle pass of the map. Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

void StartGovernmentOverlay(const Rect& area);
void BuildGovernmentOverlay(const Rect& area);
// False when the system is skipped.
bool AddSystemInfluence(int16_t system, const Rect& area);
// The cell (h column, v row) of a universe position.
Point GetOverlayCell(int32_t x, int32_t y, const Rect& area);
void DrawGovernmentOverlay(const Rect& area);
// One step of the refinement, run by the map on its idle events: true when
// the map area must be drawn again.
bool RefineGovernmentOverlay(const Rect& area);
// Whether the fine pass is under way: the overlay is shown and its coarse pass
// is done, but not its fine one.
bool GovernmentOverlayRefining();
