#include "host/HostAlert.h"

#include "host/HostProcess.h"

#include <SDL.h>

#include <cstdio>

namespace {

// A scripted run has nobody to press OK: its alerts are written out and taken
// as OK-ed, so that the script goes on.
bool InputScripted()
{
    const char* script = HostProcess_GetEnvironment("HALCYRA_INPUT_SCRIPT");
    return script != nullptr && *script != '\0';
}

}  // namespace

int32_t HostAlert_Show(void* window, const char* caption, const char* text)
{
    const bool scripted = InputScripted();
    bool displayUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (displayUp && !scripted) {
        int wasShown = SDL_ShowCursor(SDL_QUERY);
        SDL_ShowCursor(SDL_ENABLE);
        int failed =
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, static_cast<SDL_Window*>(window));
        if (wasShown == SDL_DISABLE) SDL_ShowCursor(SDL_DISABLE);
        if (failed == 0) return 1;
    }
    // No display (or it cannot show a box): the text still reaches the user.
    std::fprintf(stderr, "%s: %s\n", caption != nullptr ? caption : "", text != nullptr ? text : "");
    return displayUp && !scripted ? 0 : 1;
}
