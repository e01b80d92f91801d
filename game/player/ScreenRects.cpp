/*
 * Recentres a rectangle in place around a picture's frame size, keeping its middle.
 */
#include "game/player/ScreenRects.h"

#include "platform/Forbidden.h"

void CenterRectIn(const DecodedImage* picture, Rect* r)
{
    if (picture == nullptr || r == nullptr) return;
    Rect frame;
    GetPictureFrame(picture, &frame);
    const int32_t width = RectWidth(frame);
    const int32_t height = RectHeight(frame);
    // Integer division truncates toward zero, as the halving must.
    r->left = Wrap16(r->left + (RectWidth(*r) - width) / 2);
    r->top = Wrap16(r->top + (RectHeight(*r) - height) / 2);
    // Built from the left just moved, so it must follow it: a 40-wide picture in 0..100 gives
    // 30..70.
    r->right = Wrap16(r->left + width);
    r->bottom = Wrap16(r->top + height);
}
