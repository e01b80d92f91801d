// The map position the star map opens on. Game thread only.
#pragma once

#include "toolbox/QuickDraw.h"

extern Point StarMapCenter;
