// What the X server itself says about the game window. SDL takes a window to
// be the display's size as soon as it asks for full screen, whether or not a
// window manager carried that out; only the server knows the size it has.
// A file of its own: the X headers define names (None, Status, Bool) that the
// rest of the host uses for other things.
#include "host/HostSdl.h"

#include <SDL_syswm.h>

void HostSdl_RealWindowSize(SDL_Window* window, int32_t& width, int32_t& height)
{
    SDL_GetWindowSize(window, &width, &height);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    // A round trip: the server has handled every request SDL made before it.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) return;
    width = attributes.width;
    height = attributes.height;
}
