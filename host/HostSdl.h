// Shared by the host's SDL files only: the one window and the failure text.
#pragma once
#include <SDL.h>

SDL_Window* HostSdl_Window();
// Records the failure text for HostWindow_Error() and returns code.
int32_t HostSdl_Fail(const char* what, int32_t code);
// The window's size as the window system really gives it, which on an X
// server may differ from the size SDL reports (HostX11.cpp); elsewhere SDL's.
void HostSdl_RealWindowSize(SDL_Window* window, int32_t& width, int32_t& height);
