// The wrapping every screen opened from flight shares.
#include "game/player/Contact.h"

#include "game/player/FlightSprites.h"
#include "game/player/GameCursor.h"
#include "game/player/GameScreenRedraw.h"

#include "platform/Forbidden.h"

void PrepareContactScreen(bool showCursor)
{
    HideTargetCursorSprite();
    RedrawGameScreen();
    if (showCursor) ShowGameCursor();
}
