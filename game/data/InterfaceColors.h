// The colours, fonts and values of the game screens from the first cölr
// record (Records.h). Game thread only.
#pragma once

#include "game/data/Records.h"
#include "toolbox/QuickDraw.h"

extern InterfaceColorSet InterfaceColors;

// The colours of the screens' lists among the numbered colours.
constexpr int kListTextColour = 13;
constexpr int kListBackgroundColour = 12;
constexpr int kListHighlightColour = 6;

// Colour number 1 to 15 of the record.
inline RGBColor InterfaceColor(int number)
{
    const RecordColor& colour = InterfaceColors.colors[number - 1];
    return RGBColor{colour.red, colour.green, colour.blue};
}
