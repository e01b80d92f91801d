// Frames and offscreen ports cut from pictures and colour icons.
#include <algorithm>
#include <cstring>

#include "sprites/Assertions.h"
#include "sprites/EngineErrors.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteWorld.h"
#include "sprites/SpriteWorldUtils.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

void Require(bool condition, int32_t line)
{
    if (!condition) FailAssertion("SpriteWorld", line);
}

int16_t WorldDepth(const SpriteWorld* world) { return world != nullptr ? world->depth : CurrentDeviceDepth(nullptr); }

// Draws into port with the previous port restored afterwards.
template <typename Draw>
void DrawInto(GrafPort* port, Draw draw)
{
    GrafPort* previous = nullptr;
    GetPort(&previous);
    SetPort(port);
    draw();
    SetPort(previous);
}

}  // namespace

int16_t NewFramePortFromPicture(SpriteWorld* world, GrafPort** port, int16_t pictureId, bool withGamma)
{
    Require(port != nullptr, __LINE__);
    *port = nullptr;
    DecodedImage* picture = withGamma ? GetPicture(pictureId) : GetPictureRaw(pictureId);
    if (picture == nullptr) return kSpriteResourceMissing;
    Rect frame{};
    GetPictureFrame(picture, &frame);
    const int16_t result = NewGWorld(port, WorldDepth(world), &frame);
    if (result == kSpriteNoError) {
        DrawInto(*port, [&] {
            // Gives pixels that the picture leaves uncovered a known background.
            EraseRect(&frame);
            DrawPicture(picture, &frame);
        });
    }
    // Reached whether or not the port was made, so the picture is released on both paths.
    KillPicture(picture);
    return result;
}

// Builds a mask the size of the icon from the icon's own pixels, at the world's depth. The icon
// stays the caller's to dispose, and so does the new port on success.
int16_t NewMaskFromIcon(SpriteWorld* world, GrafPort** port, const DecodedImage* icon)
{
    Require(port != nullptr && icon != nullptr, __LINE__);
    *port = nullptr;
    Rect frame{};
    GetCIconFrame(icon, &frame);
    const int16_t result = NewGWorld(port, WorldDepth(world), &frame);
    if (result != kSpriteNoError) return result;
    PixMap* mask = GetGWorldPixMap(*port);
    // Rounds up to whole bytes: depth 16 gives 23 / 8 = 2.
    const int32_t iconPixelBytes = (icon->depth + 7) / 8;
    for (int32_t y = 0; y < icon->height; ++y) {
        const uint8_t* iconRow = icon->pixels + static_cast<size_t>(y) * static_cast<size_t>(icon->rowBytes);
        uint8_t* maskRow = mask->baseAddr + static_cast<size_t>(y) * static_cast<size_t>(mask->rowBytes);
        for (int32_t x = 0; x < icon->width; ++x) {
            const uint8_t* pixel = iconRow + x * iconPixelBytes;
            // One nonzero byte is enough to set the pixel; it stays clear only when all its bytes
            // are 0.
            const bool set = std::any_of(pixel, pixel + iconPixelBytes, [](uint8_t b) { return b != 0; });
            if (mask->depth == 16) {
                // Fifteen one bits with the top bit clear; the other depths fill every byte of the
                // pixel with ones.
                const uint16_t value = set ? 0x7FFF : 0;
                std::memcpy(maskRow + x * 2, &value, sizeof value);
            } else {
                std::fill_n(maskRow + x * (mask->depth / 8), mask->depth / 8, set ? 0xFF : 0);
            }
        }
    }
    // The loop wrote ones for set pixels, so the mask handed out is the inverse of that.
    InvertOffscreen(*port);
    return kSpriteNoError;
}

// The first failure is carried in result past the remaining steps, so the icon is released in one
// place and a half-made frame is disposed. The caller receives a frame only when every step
// worked.
int16_t CreateFrameFromIcon(SpriteWorld* world, SpriteFrame** frame, int16_t iconId, int32_t flags)
{
    Require(frame != nullptr, __LINE__);
    *frame = nullptr;
    DecodedImage* icon = GetCIcon(iconId);
    if (icon == nullptr) return kSpriteResourceMissing;
    Rect bounds{};
    GetCIconFrame(icon, &bounds);
    // An icon with empty bounds is refused before a frame is made for it.
    int16_t result = EmptyRect(&bounds) ? kSpriteBadArgument : kSpriteNoError;
    SpriteFrame* made = nullptr;
    if (result == kSpriteNoError) {
        result =
            CreateSpriteFrame(world != nullptr ? world->device : GetGDevice(), &made, &bounds, WorldDepth(world), true);
    }
    if (result == kSpriteNoError) {
        DrawInto(made->port, [&] {
            EraseRect(&bounds);
            PlotCIcon(&bounds, icon);
        });
    }
    if (result == kSpriteNoError && (flags & kFrameHasMask) != 0) {
        GrafPort* mask = nullptr;
        result = NewMaskFromIcon(world, &mask, icon);
        if (result == kSpriteNoError) {
            // Attached before the normalising, which can fail: the mask then already belongs to
            // the frame that is disposed below.
            made->maskPort = mask;
            made->maskDevice = GetGWorldDevice(mask);
            made->maskPixMap = GetGWorldPixMap(mask);
            result = NormalizeMaskedImage(made->port, mask, nullptr);
            // NormalizeMaskedImage gets the mask as NewMaskFromIcon left it; only afterwards, and
            // only at 8 bits or less, is it inverted a second time.
            if (WorldDepth(world) <= 8) InvertOffscreen(mask);
        }
    }
    DisposeCIcon(icon);
    if (result != kSpriteNoError) {
        DisposeSpriteFrame(&made);
        return result;
    }
    *frame = made;
    return kSpriteNoError;
}
