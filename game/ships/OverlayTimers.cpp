#include "game/ships/OverlayTimers.h"

#include "game/data/Setup.h"
#include "game/data/SpriteSetup.h"
#include "game/player/BackColors.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Overlays.h"
#include "platform/Ticks.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kNavMapPanelTicks = 500;

bool WorldFramesLocked()
{
    return GameWorld != nullptr && GameWorld->backFrame->locked && GameWorld->workFrame->locked;
}

// The line's place in the backdrop takes the system's colour again and the
// work frame is restored from it.
void WipeMessageLine()
{
    if (!WorldFramesLocked()) return;
    SetSystemBackColor();
    DrawIntoBackFrame(GameWorld);
    RGBForeColor(&GameWorld->backColor);
    PaintRect(&OverlayRect);
    RGBForeColor(&Black);
    DrawIntoScreenFrame(GameWorld);
    CopyFrameRect(GameWorld->backFrame, GameWorld->workFrame, &OverlayRect, &OverlayRect);
}

}  // namespace

void UpdateOverlayTimers()
{
    int16_t& frames = StatusMessageLine.remainingFrames;
    if (frames >= 0) {
        --frames;
        if (frames <= 0) WipeMessageLine();
    }
    // Counted as ticks passed, which holds across the tick counter's wrap.
    if (NavMapPanelCounter > 0 && TickCount() - NavMapShownTick > kNavMapPanelTicks) NavMapPanelCounter = 0;
}
