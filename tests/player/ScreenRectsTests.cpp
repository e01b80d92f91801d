/*
 * Checks that CenterRectIn replaces a container rectangle with that of a picture centred in it,
 * and leaves it alone without a picture.
 */
#include <gtest/gtest.h>

#include "game/player/ScreenRects.h"
#include "toolbox/Pictures.h"

#include "platform/Forbidden.h"

namespace {

TEST(CenterRectIn, ThePictureLandsInTheMiddleWithTheOffsetsHalvedTowardZero)
{
    struct Case {
        const char* what;
        int32_t width;
        int32_t height;
        Rect container;
        Rect centred;
    } const cases[] = {
        {"title picture on a 1024 x 768 window", 640, 480, {0, 0, 768, 1024}, {144, 192, 624, 832}},
        {"on an 800 x 600 window", 640, 480, {0, 0, 600, 800}, {60, 80, 540, 720}},
        {"odd space left over", 3, 4, {10, 20, 19, 30}, {12, 23, 16, 26}},
        {"a picture wider and taller than the space", 11, 9, {0, 0, 4, 6}, {-2, -2, 7, 9}},
    };
    for (const Case& c : cases) {
        DecodedImage picture{};
        picture.width = c.width;
        picture.height = c.height;
        Rect r = c.container;
        CenterRectIn(&picture, &r);
        EXPECT_EQ(r.top, c.centred.top) << c.what;
        EXPECT_EQ(r.left, c.centred.left) << c.what;
        EXPECT_EQ(r.bottom, c.centred.bottom) << c.what;
        EXPECT_EQ(r.right, c.centred.right) << c.what;
    }
    Rect untouched{1, 2, 3, 4};
    CenterRectIn(nullptr, &untouched);
    EXPECT_EQ(untouched.right, 4) << "no picture";
}

}  // namespace
