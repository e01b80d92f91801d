#include "toolbox/Present.h"

#include "platform/Display.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

bool PresentHold = false;

void PresentScreen()
{
    if (PresentHold) return;
    UseGDIPresentation();
    LockBackBuffer();
    // Page flipping moves the drawing target: the window port and the sprite
    // world's screen frame must draw into the new one.
    uint8_t* target = gDisplay.target;
    uint8_t*& windowPixels = GameWindowPort.pixMap.baseAddr;
    if (windowPixels != nullptr && target != nullptr && windowPixels != target) {
        windowPixels = target;
        RunScreenFrameRefresh();
    }
}
