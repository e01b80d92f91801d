#include "host/HostAlert.h"

#include <SDL.h>

#include <cstdio>

#include "host/HostTestFacility.h"

int32_t HostAlert_Show(void* window, const char* caption, const char* text)
{
    // A scripted run has nobody to press OK: the text is printed and the
    // alert taken as answered, so the run never blocks.
    const bool boxWanted = SDL_WasInit(SDL_INIT_VIDEO) != 0 && !HostTestFacility_ScriptNamed();
    if (boxWanted) {
        int wasShown = SDL_ShowCursor(SDL_QUERY);
        SDL_ShowCursor(SDL_ENABLE);
        int failed =
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, static_cast<SDL_Window*>(window));
        if (wasShown == SDL_DISABLE) SDL_ShowCursor(SDL_DISABLE);
        if (failed == 0) return 1;
    }
    // No display (or it cannot show a box): the text still reaches the user.
    std::fprintf(stderr, "%s: %s\n", caption != nullptr ? caption : "", text != nullptr ? text : "");
    return boxWanted ? 0 : 1;
}
