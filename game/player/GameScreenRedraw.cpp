#include "game/player/GameScreenRedraw.h"

#include "game/data/Setup.h"
#include "game/flow/GameFlags.h"
#include "game/player/BackColors.h"
#include "game/player/StatusBar.h"
#include "game/player/StatusPanels.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Overlays.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Ports.h"
#include "toolbox/Present.h"
#include "toolbox/QuickDraw.h"

#include "platform/Forbidden.h"

bool GameWorldMayDraw()
{
    return GameWorld != nullptr && WindowPrepared && GameWorld->backFrame->locked && GameWorld->workFrame->locked &&
           GameWorld->screenFrame->locked;
}

// Each frame takes the colour while it is the port drawn in: a port keeps its
// own colours.
void PaintWorldBackground()
{
    SetSystemBackColor();
    DrawIntoBackFrame(GameWorld);
    RGBForeColor(&GameWorld->backColor);
    PaintRect(&GameWorld->originRect);
    DrawIntoWorkFrame(GameWorld);
    RGBForeColor(&GameWorld->backColor);
    PaintRect(&GameWorld->originRect);
    RGBForeColor(&Black);
}

void RedrawGameScreen()
{
    if (!GameWorldMayDraw()) return;
    PaintWorldBackground();
    if (!PlayerLanded) RefreshWorld(GameWorld, false);
    // A line still on show is drawn again and laid over the world.
    if (StatusMessageLine.remainingFrames > 0) RedrawStatusMessage(false);
    DrawIntoScreenFrame(GameWorld);
    CopyFrameRect(GameWorld->workFrame, GameWorld->screenFrame, &GameWorld->originRect, &GameWorld->screenRect);
    DrawStatusBar(false);
    DrawRadar(false);
    CopyStatusBarToWindow();
    if (!PlayerLanded) {
        RedrawStatusMessage(true);
        DrawOverlays(GameWorld);
    }
    PresentScreen();
}
