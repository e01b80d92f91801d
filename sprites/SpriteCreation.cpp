// The sprite creators: from run-length resources, from picture sheets and
// from series of colour icons.
#include <cstring>

#include "sprites/Assertions.h"
#include "sprites/EngineErrors.h"
#include "sprites/RunLength.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteWorld.h"
#include "sprites/SpriteWorldUtils.h"
#include "toolbox/Ports.h"
#include "toolbox/RLEByteOrder.h"
#include "toolbox/ResType.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

namespace {

void Require(bool condition, int32_t line)
{
    if (!condition) FailAssertion("Sprite", line);
}

// Without a world, the depth is that of the current device.
int16_t WorldDepth(const SpriteWorld* world) { return world != nullptr ? world->depth : CurrentDeviceDepth(nullptr); }

// The index counts 16-bit words, so index 4 reads bytes 8 and 9. Copying with memcpy means the
// block needs no particular alignment.
int16_t HeaderWord(const uint8_t* block, int index)
{
    int16_t value;
    std::memcpy(&value, block + index * 2, sizeof value);
    return value;
}

// Validation needs only the length that WalkRLEFrame returns, so the runs it reports are dropped.
void IgnoreRun(const RLERun&, void*) {}

struct RLEHeader {
    int16_t width;
    int16_t height;
    int16_t depth;
    int16_t frameCount;
};

// Run-length resources come from plug-ins: the whole block is checked here,
// once, so that locking, drawing and collision tests can rely on it - the
// header's sizes and depth, and every frame's stream (tokens inside the block,
// rows inside the frame, runs inside the row).
bool ValidRLEBlock(const uint8_t* block, size_t size, int16_t expectedDepth, int32_t frameCount,
                   const RLEHeader& header)
{
    if (header.depth != expectedDepth || header.width <= 0 || header.height <= 0 || frameCount <= 0) return false;
    // Depths 8, 16 and 32 give shifts of 0, 1 and 2, so a row of 48 pixels at depth 16 is 96
    // bytes.
    const int32_t widthBytes = header.width << (header.depth >> 4);
    size_t offset = kRLEHeaderSize;
    for (int32_t i = 0; i < frameCount; ++i) {
        // Streams lie back to back, so the length of one gives the start of the next. A length of
        // 0 marks a damaged stream.
        const size_t length =
            WalkRLEFrame(block + offset, size - offset, widthBytes, header.height, IgnoreRun, nullptr);
        if (length == 0) return false;
        offset += length;
    }
    return true;
}

// Cleans up a creator that failed half-way.
int16_t Fail(Sprite** made, int16_t result)
{
    DisposeSprite(made);
    return result;
}

}  // namespace

// Loads the block, checks it, builds equal-sized frames for its streams and only then takes the
// block over from the resource file. Failures after loading hand it back with ReleaseResource.
int16_t CreateSpriteFromRLE(Sprite** sprite, int16_t resourceId, int32_t frameLimit, int32_t flags)
{
    Require(sprite != nullptr, __LINE__);
    *sprite = nullptr;
    const int16_t depth = CurrentDeviceDepth(GetGDevice());
    Handle block = GetResource(depth == 8 ? kResTypeRle8 : kResTypeRleD, resourceId);
    if (block == nullptr) return kSpriteResourceMissing;
    if (*block == nullptr) {
        ReleaseResource(block);
        return kSpriteResourceMissing;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(*block);
    const size_t size = GetHandleSize(block);
    // A block shorter than a header leaves these fields zero; the size test below then refuses it
    // before the validator runs.
    RLEHeader header{};
    if (size >= kRLEHeaderSize) {
        header = RLEHeader{HeaderWord(data, 0), HeaderWord(data, 1), HeaderWord(data, 2), HeaderWord(data, 4)};
    }
    int32_t count = header.frameCount;
    // The limit can only lower the count: 36 frames with a limit of 10 give 10, with a limit of 50
    // still 36. Streams beyond the count are neither checked nor used.
    if (frameLimit > 0 && count > frameLimit) count = frameLimit;
    if (size < kRLEHeaderSize || !ValidRLEBlock(data, size, depth, count, header)) {
        ReleaseResource(block);
        return kSpriteBadArgument;
    }

    Sprite* made = nullptr;
    int16_t result = NewSprite(&made, count);
    const Rect rect{0, 0, header.height, header.width};
    for (int32_t i = 0; result == kSpriteNoError && i < count; ++i) {
        SpriteFrame* frame = nullptr;
        // Either bit 0 or bit 2 of flags gives the frames offscreen pixels; otherwise they have no
        // port and only their stream to draw from.
        result = CreateSpriteFrame(GetGDevice(), &frame, &rect, header.depth, (flags & 5) != 0);
        if (result == kSpriteNoError) result = AddSpriteFrame(made, frame);
    }
    if (result != kSpriteNoError) {
        ReleaseResource(block);
        return Fail(&made, result);
    }
    // Only now do the frames name the block: a failed creation must not free
    // a handle that still belongs to the resource file.
    for (int32_t i = 0; i < count; ++i) made->frames[i]->rleHandle = block;
    // From here the handle no longer belongs to the resource file, so the sprite can own it.
    DetachResource(block);
    made->rleBlock = block;
    made->ownsRleBlock = 1;
    SetSpriteFrameRange(made, 0, count - 1);
    SelectSpriteFrame(made, 0);
    *sprite = made;
    return kSpriteNoError;
}

// Cuts frames from the sheet row by row, left to right. The frames only point into the sheets, so
// these must live as long as the frames do. The sprite is given both sheets at the end; until then
// this method disposes of them on failure.
int16_t CreateSpriteFromPictures(SpriteWorld* world, Sprite** sprite, int16_t pictureId, int16_t maskId,
                                 int16_t frameWidth, int16_t frameHeight, int16_t horizontalGap, int16_t verticalGap,
                                 int32_t frameCount, int32_t flags)
{
    Require(sprite != nullptr, __LINE__);
    *sprite = nullptr;
    // Sizes come from data: a zero frame size would divide by zero below, a
    // negative gap would cut frames left of or above the sheet.
    if (frameWidth <= 0 || frameHeight <= 0 || horizontalGap < 0 || verticalGap < 0) return kSpriteBadArgument;
    GrafPort* sheet = nullptr;
    GrafPort* maskSheet = nullptr;
    int16_t result = NewFramePortFromPicture(world, &sheet, pictureId, false);
    if (result != kSpriteNoError) return result;
    const bool withMask = (flags & kSpriteWithMask) != 0;
    if (withMask) {
        result = NewFramePortFromPicture(world, &maskSheet, maskId, false);
        // Frames read a zero mask pixel as opaque, so this makes pixels stored as all ones opaque.
        // Depth 8 is turned back further down.
        if (result == kSpriteNoError) InvertOffscreen(maskSheet);
        if (result == kSpriteNoError && pictureId == maskId) result = kSpriteRefused;
        if (result != kSpriteNoError) {
            DisposeFramePort(sheet);
            DisposeFramePort(maskSheet);
            return result;
        }
    }
    const Rect bounds = GetPortBounds(sheet);
    if (frameCount == 0) {
        // Counts whole frames by frame size alone: a 100 by 50 sheet with frames of 30 by 20 gives
        // 2 rows of 3, so 6.
        frameCount = (RectHeight(bounds) / frameHeight) * (RectWidth(bounds) / frameWidth);
    }
    Sprite* made = nullptr;
    // A sheet too small for even one frame cannot make a sprite.
    result = frameCount > 0 ? NewSprite(&made, frameCount) : kSpriteSheetTooSmall;
    int32_t left = 0;
    int32_t top = 0;
    for (int32_t i = 0; result == kSpriteNoError && i < frameCount; ++i) {
        if (left + frameWidth > bounds.right) {
            left = 0;
            top += frameHeight + verticalGap;
        }
        // Tested again after the wrap, so a frame wider than the sheet ends in an error instead of
        // a cut beyond its edge.
        if (top + frameHeight > bounds.bottom || left + frameWidth > bounds.right) {
            result = kSpriteSheetTooSmall;
            break;
        }
        const Rect cut{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + frameHeight),
                       static_cast<int16_t>(left + frameWidth)};
        SpriteFrame* frame = nullptr;
        result = CreateSheetFrame(&frame, sheet, maskSheet, &cut, withMask ? kFrameHasMask : 0);
        if (result == kSpriteNoError) {
            result = AddSpriteFrame(made, frame);
            // The sprite did not take this frame, so nothing else would free it. Its ports are the
            // sheets and stay.
            if (result != kSpriteNoError) DisposeSpriteFrame(&frame);
        }
        left += frameWidth + horizontalGap;
    }
    if (result != kSpriteNoError) {
        // Disposing of the frames leaves the sheets alone, and the sprite has not been given them
        // yet, so they are released separately.
        Fail(&made, result);
        DisposeFramePort(sheet);
        DisposeFramePort(maskSheet);
        return result;
    }
    // Inverting twice cancels out: at depth 8 the mask ends up as the picture drew it. The frames
    // share this sheet, so one call serves them all.
    if (withMask && WorldDepth(world) == 8) InvertOffscreen(maskSheet);
    SetSpriteFrameRange(made, 0, frameCount - 1);
    SelectSpriteFrame(made, 0);
    made->sheet = sheet;
    made->maskSheet = maskSheet;
    *sprite = made;
    return kSpriteNoError;
}

// Frame i comes from icon firstIconId + i, so 128 with 3 frames uses 128, 129 and 130. One icon
// that fails makes the whole sprite fail.
int16_t CreateSpriteFromPictureFrames(SpriteWorld* world, Sprite** sprite, int16_t firstIconId, int32_t frameCount,
                                      int32_t flags)
{
    Require(sprite != nullptr, __LINE__);
    *sprite = nullptr;
    if (frameCount <= 0) return kSpriteBadArgument;
    Sprite* made = nullptr;
    int16_t result = NewSprite(&made, frameCount);
    for (int32_t i = 0; result == kSpriteNoError && i < frameCount; ++i) {
        SpriteFrame* frame = nullptr;
        result = CreateFrameFromIcon(world, &frame, Wrap16(firstIconId + i), flags & kSpriteWithMask);
        if (result == kSpriteNoError) {
            result = AddSpriteFrame(made, frame);
            if (result != kSpriteNoError) DisposeSpriteFrame(&frame);
        }
    }
    if (result != kSpriteNoError) return Fail(&made, result);
    SetSpriteFrameRange(made, 0, frameCount - 1);
    SelectSpriteFrame(made, 0);
    *sprite = made;
    return kSpriteNoError;
}
