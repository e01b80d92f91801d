// What the star map's drawing files share: the map's text style, the system
// names, the gate's destinations and the dialog's two panes. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/Dialogs.h"
#include "toolbox/QuickDraw.h"

// The game texts that the panes and the map read.
constexpr int16_t kMapTexts = 2002;

inline constexpr RGBColor kMapLabelGrey{0xC000, 0xC000, 0xC000};
inline constexpr RGBColor kMapWhite{0xFFFF, 0xFFFF, 0xFFFF};

// Entry of the game texts, a system's or stellar's name (length-prefixed),
// as bytes.
std::string MapText(int16_t entry);
std::string MapName(const uint8_t* name);
// At (h, v) in the colour, in the current font; the width in it.
void DrawMapText(const std::string& text, const RGBColor& colour, int32_t h, int32_t v);
int16_t MapTextWidth(const std::string& text);
bool MapSystemExplored(int16_t sys);
// Every system's MapPoint, kSystemCount of them.
void SystemMapPoints(const Rect& area, Point* points);
// The small interface font, white.
void UseMapText();
// The names of the explored systems (only the selected one's above scale
// 1.1), baseline start 7 right of and 4 below each point, at the points of
// the last DrawMapContent (on the same area, at the same scale and scroll).
void DrawMapNames(const Rect& area);
Point ContentPoint(int16_t sys);
// The system reached through link k (0..7) of the gate in use, -1 none or
// outside hypergate mode.
int16_t GateDestination(int k);
// The panes that describe the selected system: item 2 above, item 6 below.
void DrawUpperPane(DialogRecord* dialog);
void DrawLowerPane(DialogRecord* dialog);
