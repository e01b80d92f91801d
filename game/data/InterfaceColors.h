// The colours, fonts and values of the game screens from the first cölr
// record (Records.h). Game thread only.
#pragma once

#include "game/data/Records.h"

extern InterfaceColorSet InterfaceColors;
