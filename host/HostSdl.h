// Shared by the host's SDL files only: the one window and the failure text.
#pragma once
#include <SDL.h>

SDL_Window* HostSdl_Window();
// Records the failure text for HostWindow_Error() and returns code.
int32_t HostSdl_Fail(const char* what, int32_t code);
