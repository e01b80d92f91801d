// The status bar's panels, each drawn from its background into the flight
// buffer and copied to the window unless DrawStatusBar holds the copy. A
// panel whose rectangle is empty or inverted, or lies outside the bar, draws
// nothing; one reaching beyond the bar is cut to it.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

// The window x of the bar's left edge: the window's right less 194.
int16_t StatusBarLeft();

// Starts a panel: rect (bar coordinates) cut to the bar and moved to the
// window; the background under it copied into the flight buffer, which
// becomes the current port. False, with nothing done, when nothing of the
// panel is left or there is no buffer to draw in.
bool BeginStatusPanel(const Rect& rect, Rect* onWindow);
// Ends it: the port as before, and the panel copied to the window unless
// the copy is held.
void EndStatusPanel(const Rect& onWindow);

// The whole panel rectangle on the window, cut or not: texts are placed from
// it.
Rect StatusPanelOnWindow(const Rect& rect);

// The panel's font at its first or second size.
void UseStatusFont(bool secondSize);

// contactsOff: only the background, the player and the homing arrow.
void DrawRadar(bool contactsOff);
void DrawShieldArmorPanel();
void DrawFuelPanel();
void DrawNavStatusPanel();
void DrawWeaponPanel();
void DrawTargetPanel();
void DrawCargoPanel();

// The bar over rect filled for value out of maximum: a wide rect from the
// left, a tall one from the bottom. Nothing for a value of 0 or less; full
// for one above the maximum, and for any value when the maximum is 0 or
// less (there is nothing to measure it against).
void PaintStatusBar(const Rect& rect, float value, float maximum, const RGBColor* colour);
// The fuel in its colour, then the part that makes whole jumps (100 units
// each) over it in theirs.
void PaintFuelBar(const Rect& rect, float fuel, float maximum);

// The texts of the panels.
constexpr int16_t kStatusStrings = 2002;
// Entry index of STR# 2002 in the colour, centred between left and right.
void DrawCenteredStatusString(int16_t index, const RGBColor* colour, int16_t left, int16_t right, int16_t baseline);
// Appends a length-prefixed or a zero-terminated text to a length-prefixed
// one of 256 bytes, cut at 255 characters.
void AppendStatusText(uint8_t* text, const uint8_t* more);
void AppendStatusText(uint8_t* text, const char* more);
