// The status bar's layout: its panel rectangles, colours and font, read from
// the ïntf resource that the player's ship's government names, and the panel
// buffer's background picture. Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

// The first ïntf ID and the one a ship without its own interface uses; also
// the lowest background picture.
constexpr int16_t kDefaultInterfaceId = 128;

struct StatusBarInterface {
    Rect radarRectangle;
    Rect shieldBarRectangle;
    Rect armourBarRectangle;
    Rect thirdBarRectangle;
    Rect navigationRectangle;
    Rect weaponRectangle;
    Rect targetRectangle;
    Rect cargoRectangle;
    RGBColor color1;
    RGBColor color2;
    RGBColor color3;
    RGBColor color4;
    RGBColor color5;
    RGBColor color6;
    RGBColor color7;
    RGBColor color8;
    int16_t fontNumber;  // the font the ïntf names, looked up by name
    int16_t fontSize;
    int16_t secondSize;
    int16_t loadedId = -1;  // the ïntf ID the layout was last asked for, -1 none
};

extern StatusBarInterface StatusInterface;

// The layout without an ïntf: the standard panel and font 0 at size 11.
// Nothing counts as loaded afterwards. Part of InitObjects.
void SetDefaultStatusBarInterface();

// Reads the interface of the player's ship when its ID differs from the one
// last asked for: a missing ïntf keeps the layout and draws PICT 128. Paints
// the background picture into the panel buffer and redraws the whole status
// bar when the picture exists. The ID counts as loaded either way, so a
// missing resource is not looked for again until the ID changes.
void LoadStatusBarInterface();

// The next LoadStatusBarInterface reads its ïntf again; the layout stays.
void ForgetStatusBarInterface();

// The ïntf ID for the player's ship: its class's second government's
// interface, else its first's, when that government exists and names one of
// 128 or more; otherwise 128.
int16_t PlayerInterfaceId();
