/*
 * Pairs each system cursor call with GameCursorHidden, so the two change together.
 */
#include "game/player/GameCursor.h"

#include "platform/Events.h"

#include "platform/Forbidden.h"

int16_t GameCursorHidden = 0;

void HideGameCursor()
{
    HideMouseCursor();
    GameCursorHidden = 1;
}

void ShowGameCursor()
{
    ShowMouseCursor();
    GameCursorHidden = 0;
}
