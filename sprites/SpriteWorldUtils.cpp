/*
 * Plain rectangle arithmetic and two queries, with sums made in 32 bits and cut to 16 only when
 * stored.
 */
#include "sprites/SpriteWorldUtils.h"

#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

void CenterRectInRect(Rect* rect, const Rect* container)
{
    const int32_t height = RectHeight(*rect);
    const int32_t width = RectWidth(*rect);
    // Each half is truncated by itself: height 3 in a container from 0 to 4 gives 2 - 1 = 1.
    const int32_t top = container->top + RectHeight(*container) / 2 - height / 2;
    const int32_t left = container->left + RectWidth(*container) / 2 - width / 2;
    rect->top = Wrap16(top);
    rect->left = Wrap16(left);
    rect->bottom = Wrap16(top + height);
    rect->right = Wrap16(left + width);
}

bool ForwardResourceExists(ResType type, int16_t id) { return HasResource(type, id); }

int16_t CurrentDeviceDepth(void*) { return 16; }
