// The colours, fonts and values of the game screens from the first cölr
// record (Records.h). Game thread only.
#pragma once

#include "game/data/Records.h"
#include "toolbox/QuickDraw.h"

extern InterfaceColorSet InterfaceColors;

// Colour number 1 to 15 of the record.
inline RGBColor InterfaceColor(int number)
{
    const RecordColor& colour = InterfaceColors.colors[number - 1];
    return RGBColor{colour.red, colour.green, colour.blue};
}
