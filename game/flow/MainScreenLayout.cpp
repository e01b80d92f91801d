/*
 * Derives all main-screen positions from the rectangle where the picture was placed.
 * SetMainScreenOrigin must run before MainScreenRect, which otherwise measures from the window's
 * corner.
 */
#include "game/flow/MainScreenLayout.h"

#include "game/player/ScreenRects.h"

#include "platform/Forbidden.h"

Point MainScreenCenter{};
Point MainButtonOrigin{};
Rect MainPictureRect{};

namespace {

bool Placed = false;

}  // namespace

// A 1024 x 768 picture in an 800 x 600 window is centred at left -112, top -84, then raised to top
// -144.
Rect PlaceMainPicture(const DecodedImage* picture, const Rect& bounds)
{
    Rect where = bounds;
    CenterRectIn(picture, &where);
    // Smaller windows keep the panels and the summary in view rather than the
    // design's centre.
    if (RectHeight(bounds) < 768) OffsetRect(&where, 0, -60);
    if (RectWidth(bounds) < 641) OffsetRect(&where, -60, 0);
    return where;
}

void SetMainScreenOrigin(const Rect& pictureRect)
{
    Placed = true;
    MainPictureRect = pictureRect;
    MainScreenCenter.h = Wrap16((pictureRect.left + pictureRect.right) / 2);
    MainScreenCenter.v = Wrap16((pictureRect.top + pictureRect.bottom) / 2);
    // Measured from the centre, so a picture of another size keeps the same offsets around its
    // middle.
    MainButtonOrigin.h = Wrap16(MainScreenCenter.h - kMainDesignWidth / 2);
    MainButtonOrigin.v = Wrap16(MainScreenCenter.v - kMainDesignHeight / 2);
}

Rect MainScreenRect(MainPlace place, int32_t width, int32_t height)
{
    const int32_t left = MainButtonOrigin.h + place.h;
    const int32_t top = MainButtonOrigin.v + place.v;
    return Rect{Wrap16(top), Wrap16(left), Wrap16(top + height), Wrap16(left + width)};
}

bool MainPicturePlaced() { return Placed; }
