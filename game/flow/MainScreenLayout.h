// Where the main screen's parts lie. The main picture (PICT 8000) is a
// 1024 x 768 design; once it is placed on the window, the picture's centre and
// the button origin (the design's top-left corner) fix every other place.
// The places of the buttons, the logo, the highlight and the three slides are
// offsets from the button origin, matched to our picture.
//
// Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

struct DecodedImage;

constexpr int16_t kMainDesignWidth = 1024;
constexpr int16_t kMainDesignHeight = 768;
constexpr int kMainSlideCount = 3;

// Set by DrawMainBackground; the main screen's loop reads them too.
extern Point MainScreenCenter;
extern Point MainButtonOrigin;
extern Rect MainPictureRect;

// The picture centred in bounds, then moved up 60 in a window less than 768
// high and left 60 in one less than 641 wide.
Rect PlaceMainPicture(const DecodedImage* picture, const Rect& bounds);
// The centre (halves truncated toward zero) and the button origin 512 left
// of and 384 above it.
void SetMainScreenOrigin(const Rect& pictureRect);
// Whether the picture has been placed since start-up.
bool MainPicturePlaced();

// Top-left corners, from the button origin.
struct MainPlace {
    int16_t h;
    int16_t v;
};

// Three panels side by side, each revealed by its slide; slide i holds
// buttons i and i + 3, one above the other. The highlight covers all six.
// The highlight's frames are three cells across and two down, a button
// centred in each; the panels are the columns of those cells.
constexpr MainPlace kMainSlidePlaces[kMainSlideCount] = {{165, 330}, {335, 330}, {505, 330}};
constexpr MainPlace kMainButtonPlaces[6] = {{180, 338}, {350, 338}, {520, 338}, {180, 403}, {350, 403}, {520, 403}};
constexpr MainPlace kMainHighlightPlace{165, 330};
constexpr MainPlace kMainLogoPlace{215, 170};

// A width x height rectangle at place, on the window.
Rect MainScreenRect(MainPlace place, int32_t width, int32_t height);
