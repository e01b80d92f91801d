// What the star map's drawing files share: the map's text style, the system
// names, the gate's destinations and the dialog's two panes. Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/Dialogs.h"
#include "toolbox/QuickDraw.h"

// The game texts that the panes and the map read.
constexpr int16_t kMapTexts = 2002;

// The small interface font, white.
void UseMapText();
// The names of the explored systems (only the selected one's above scale
// 1.1), baseline start 7 right of and 4 below each point.
void DrawMapNames(const Rect& area);
// The system reached through link k (0..7) of the gate in use, -1 none or
// outside hypergate mode.
int16_t GateDestination(int k);
// The panes that describe the selected system: item 2 above, item 6 below.
void DrawUpperPane(DialogRecord* dialog);
void DrawLowerPane(DialogRecord* dialog);
