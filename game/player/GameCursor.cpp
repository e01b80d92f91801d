#include "game/player/GameCursor.h"

#include "platform/Forbidden.h"

int16_t GameCursorHidden = 0;
