/*
 * Stores the scroll position that the star map's drags start from.
 */
#include "game/screens/StarMapCenter.h"

#include "platform/Forbidden.h"

Point StarMapCenter;
