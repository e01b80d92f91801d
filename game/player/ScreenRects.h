// Rectangles of the screens: where a picture lands on the screen.
//
// Game thread only.
#pragma once

#include "toolbox/Pictures.h"
#include "toolbox/QuickDraw.h"

// r becomes a rectangle of the picture frame's size centred in r, the offsets
// halved toward zero (a picture larger than r overhangs it evenly). No picture
// leaves r as it is.
void CenterRectIn(const DecodedImage* picture, Rect* r);
