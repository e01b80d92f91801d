// The cursor: shown or hidden, as this layer last asked, and its shape.
#include "platform/Events.h"

#include "host/HostCursors.h"
#include "host/HostWindow.h"

#include "platform/Forbidden.h"

namespace {
bool gCursorShown = false;
bool gArrowSet = false;
}  // namespace

void InitCursor()
{
    // The program file carries no cursor of its own here: the system arrow.
    if (!gArrowSet) gArrowSet = HostWindow_SetArrowCursor();
    HostWindow_ShowCursor(true);
    gCursorShown = true;
}

void ShowMouseCursor()
{
    if (gCursorShown) return;
    HostWindow_ShowCursor(true);
    gCursorShown = true;
}

void HideMouseCursor()
{
    if (!gCursorShown) return;
    HostWindow_ShowCursor(false);
    gCursorShown = false;
}

bool IsCursorShown() { return gCursorShown; }

HostCursor* Platform_SystemCursor(int32_t identifier) { return HostCursor_System(identifier); }

HostCursor* Platform_CursorFromPlanes(const uint8_t* andPlane, const uint8_t* xorPlane, int32_t hotX, int32_t hotY)
{
    return HostCursor_FromPlanes(andPlane, xorPlane, hotX, hotY);
}

void Platform_SetCursor(HostCursor* cursor) { HostCursor_Set(cursor); }
