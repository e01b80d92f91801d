// The game's picture scaled into the window's surface: nearest pixel, inside
// the letter box, black bars around it. Each window pixel shows the game pixel
// under its centre, as a texture drawn scaled shows it; the mouse maps the
// same way, so that a click lands on the pixel it is seen on.
// Shared by the host's display files only.
#pragma once
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "host/HostDisplay.h"

// The game pixel a shown pixel (counted from the box's edge, maybe outside
// it) shows, of game pixels spread over shown ones; floored, so that pixels
// before the box give negative ones.
int32_t HostDisplayScale_GamePixel(int64_t shownPixel, int32_t game, int32_t shown);

// Scales the parts (rectangles of the game's picture) of converted, the whole
// picture as 0x00RRGGBB words, into the box on the surface and adds the
// window rectangles they cover to areas.
void HostDisplayScale_Parts(const uint32_t* converted, int32_t gameWidth, int32_t gameHeight,
                            const std::vector<HostRect>& parts, SDL_Surface* surface, const HostRect& box,
                            std::vector<SDL_Rect>& areas);

// Paints the surface black around the box.
void HostDisplayScale_Bars(SDL_Surface* surface, const HostRect& box);
