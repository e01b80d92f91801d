// Shared by the host's SDL files only: the one window and the failure text.
#pragma once
#include <SDL.h>

SDL_Window* HostSdlWindow();
// Records the failure text for HostWindowError() and returns code.
int32_t HostSdlFail(const char* what, int32_t code);
