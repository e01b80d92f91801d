// The frame-to-frame blitters and the colour-to-pixel conversion.
#include "sprites/Blitters.h"

#include <algorithm>
#include <cstring>

#include "sprites/Assertions.h"
#include "sprites/BlendOps.h"
#include "sprites/SpriteFrame.h"
#include "toolbox/Ports.h"
#include "toolbox/RowCopy.h"

#include "platform/Forbidden.h"

// Copies rectangles between two locked frames of equal depth, either plainly, by key or weight, or
// through the source's mask, and converts colours to pixel values. Each blitter first asserts the
// frame pair, then clips to both frames, then works on rows measured in bytes. A row loop shared
// by the blitters finds the addresses and hands each row to a small operation, so a new blitter
// needs little more than that operation. The asserts must come first, because clipping and
// addressing dereference the frames unchecked.
Sprite* CurrentSprite = nullptr;

namespace {

// The line passed in is that of the public blitter, so a failed check points at the entry used and
// not at a shared helper.
void Require(bool condition, int32_t line)
{
    if (!condition) FailAssertion("BlitterInterface", line);
}

// The rows of one copy between two frames, clipped to both.
struct FrameCopy {
    // Untouched when ClipCopy returns false. The positions below are each in their own frame's
    // coordinates.
    int32_t rows = 0;
    int32_t rowLength = 0;  // bytes
    int32_t sourceLeft = 0, sourceTop = 0, destinationLeft = 0, destinationTop = 0;
};

// The destination rectangle cut to its frame, the source moved with it. The
// source is cut to its frame as well, so that a source rectangle reaching past
// the frame's rows never addresses rows the frame does not have.
bool ClipCopy(const SpriteFrame* source, const SpriteFrame* destination, const Rect* sourceRect,
              const Rect* destinationRect, FrameCopy* copy)
{
    const Rect& sf = source->frameRect;
    const Rect& df = destination->frameRect;
    // The offset from source to destination coordinates. Only the source rectangle's left and top
    // are read; the size comes from the destination rectangle.
    const int32_t dh = destinationRect->left - sourceRect->left;
    const int32_t dv = destinationRect->top - sourceRect->top;
    // All limits are compared in destination coordinates. With source left 10 and destination left
    // 100, dh is 90; a destination frame starting at 110 moves left to 110, and the source then
    // starts at 110 - 90 = 20.
    const int32_t left =
        std::max({static_cast<int32_t>(destinationRect->left), static_cast<int32_t>(df.left), sf.left + dh});
    const int32_t top =
        std::max({static_cast<int32_t>(destinationRect->top), static_cast<int32_t>(df.top), sf.top + dv});
    const int32_t right =
        std::min({static_cast<int32_t>(destinationRect->right), static_cast<int32_t>(df.right), sf.right + dh});
    const int32_t bottom =
        std::min({static_cast<int32_t>(destinationRect->bottom), static_cast<int32_t>(df.bottom), sf.bottom + dv});
    // Also catches empty and inverted rectangles, so rows and rowLength are positive whenever this
    // returns true.
    if (left >= right || top >= bottom) return false;
    copy->rows = bottom - top;
    // One byte length serves both frames because RequireFramePair demands equal depths.
    copy->rowLength = (right - left) << destination->depthShift;
    copy->destinationLeft = left;
    copy->destinationTop = top;
    copy->sourceLeft = left - dh;
    copy->sourceTop = top - dv;
    return true;
}

void RequireFramePair(const SpriteFrame* source, const SpriteFrame* destination, int32_t line)
{
    Require(source != nullptr && destination != nullptr && source->port != nullptr && destination->port != nullptr &&
                source->locked && destination->locked && destination->depth >= 8 && source->depth == destination->depth,
            line);
}

uint8_t* PixelAt(uint8_t* base, const SpriteFrame* frame, int32_t h, int32_t v)
{
    // The row table is indexed from the frame's top, so v must already be clipped to the frame.
    // Pixels and mask go through the same table and so must share one layout.
    return base + frame->rowTable[v - frame->frameRect.top] + (h << frame->depthShift);
}

// Runs rowOp(destination row, source row, mask row or null, bytes) over the
// clipped rows.
template <typename RowOp>
void ForEachRow(SpriteFrame* source, SpriteFrame* destination, const Rect* sourceRect, const Rect* destinationRect,
                RowOp rowOp)
{
    FrameCopy copy;
    if (!ClipCopy(source, destination, sourceRect, destinationRect, &copy)) return;
    for (int32_t row = 0; row < copy.rows; ++row) {
        // Looked up afresh for each row through the row tables, so this loop does not depend on a
        // fixed distance between rows.
        uint8_t* d = PixelAt(destination->baseAddr, destination, copy.destinationLeft, copy.destinationTop + row);
        const uint8_t* s = PixelAt(source->baseAddr, source, copy.sourceLeft, copy.sourceTop + row);
        // Null for a frame without a mask; operations that read m must check for the mask
        // beforehand, as BlitThroughMask does.
        const uint8_t* m = source->maskBaseAddr != nullptr
                               ? PixelAt(source->maskBaseAddr, source, copy.sourceLeft, copy.sourceTop + row)
                               : nullptr;
        rowOp(d, s, m, copy.rowLength);
    }
}

// Byte by byte through the source's mask: combine(source, destination, mask).
template <typename Combine>
void BlitThroughMask(SpriteFrame* source, SpriteFrame* destination, const Rect* sourceRect, const Rect* destinationRect,
                     int32_t line, Combine combine)
{
    RequireFramePair(source, destination, line);
    // After the pair check, which has ruled out a null source.
    Require(source->maskBaseAddr != nullptr, line);
    ForEachRow(source, destination, sourceRect, destinationRect,
               [combine](uint8_t* d, const uint8_t* s, const uint8_t* m, int32_t n) {
                   // Bytes will do at any accepted depth, because the combinations passed in are
                   // purely bitwise and carry nothing from one byte to the next.
                   for (int32_t i = 0; i < n; ++i) d[i] = combine(s[i], d[i], m[i]);
               });
}

}  // namespace

void BlitRect(SpriteFrame* source, SpriteFrame* destination, const Rect* sourceRect, const Rect* destinationRect)
{
    RequireFramePair(source, destination, __LINE__);
    // Separate pixels go as one block (rows are rowBytes apart in every row
    // table); rows within the same pixels go one by one in order.
    FrameCopy copy;
    // Clipped here as well as in ForEachRow, because the block path needs the first addresses and
    // the row count itself.
    if (!ClipCopy(source, destination, sourceRect, destinationRect, &copy)) return;
    uint8_t* to = PixelAt(destination->baseAddr, destination, copy.destinationLeft, copy.destinationTop);
    const RowBlock from{PixelAt(source->baseAddr, source, copy.sourceLeft, copy.sourceTop), source->rowBytes};
    const auto bytes = static_cast<size_t>(copy.rowLength);
    if (!RowBlocksMeet(RowBlock{to, destination->rowBytes}, from, copy.rows, bytes)) {
        CopyRowBlock(to, destination->rowBytes, from, copy.rows, bytes);
        return;
    }
    // memmove, since source and destination bytes of one row may overlap on this path.
    ForEachRow(
        source, destination, sourceRect, destinationRect,
        [](uint8_t* d, const uint8_t* s, const uint8_t*, int32_t n) { std::memmove(d, s, static_cast<size_t>(n)); });
}

void BlitMasked(SpriteFrame* source, SpriteFrame* destination, const Rect* sourceRect, const Rect* destinationRect,
                int16_t level, uint32_t keyPixel)
{
    RequireFramePair(source, destination, __LINE__);
    if (destination->depth == 8) {
        // Pixels are single bytes here, so a key of 0x00120012 compares as 0x12.
        const auto key = static_cast<uint8_t>(keyPixel);
        ForEachRow(source, destination, sourceRect, destinationRect,
                   [key](uint8_t* d, const uint8_t* s, const uint8_t*, int32_t n) {
                       for (int32_t i = 0; i < n; ++i) {
                           if (s[i] != key) d[i] = s[i];
                       }
                   });
        return;
    }
    // Level 8 weights the source by 24: a channel of 31 becomes 31 x 24 / 32 = 23. The destination
    // keeps its full weight and the two are ORed, not added: 23 with 8 gives 31, but 23 with 16
    // stays 23. Level 32 leaves the destination unchanged.
    const BlendState16 state = MakeWeightState(32 - level, 32);
    const BlendLanes16 lanes = MakeBlendLanes(state);
    // Levels from -31 to 32 fit the lanes. Level 33 gives -1, a huge unsigned weight, so the run
    // goes word by word instead.
    const BlendLanes16* fast = BlendLanesFit(state) ? &lanes : nullptr;
    ForEachRow(
        source, destination, sourceRect, destinationRect,
        [&state, fast](uint8_t* d, const uint8_t* s, const uint8_t*, int32_t n) { BlendRun16(d, s, n, state, fast); });
}

void BlitMaskedOr(SpriteFrame* source, SpriteFrame* destination, const Rect* sourceRect, const Rect* destinationRect)
{
    // A mask byte of 0xFF keeps the destination and 0 clears it before the OR. The source must be
    // 0 where the mask is set, or its bits mix in: 0xF0 with source 0x0F becomes 0xFF.
    BlitThroughMask(source, destination, sourceRect, destinationRect, __LINE__,
                    [](uint8_t s, uint8_t d, uint8_t m) { return static_cast<uint8_t>((d & m) | s); });
}

void BlitMaskedSelect(SpriteFrame* source, SpriteFrame* destination, const Rect* sourceRect,
                      const Rect* destinationRect)
{
    // Source bits under a set mask are dropped, so they may hold anything. Destination 0xAA,
    // source 0x55 and mask 0xF0 give 0xA0 | 0x05 = 0xA5.
    BlitThroughMask(source, destination, sourceRect, destinationRect, __LINE__,
                    [](uint8_t s, uint8_t d, uint8_t m) { return static_cast<uint8_t>((m & d) | (~m & s)); });
}

uint32_t ColorToPixel(SpriteFrame* frame, const RGBColor* colour)
{
    Require(frame != nullptr && colour != nullptr, __LINE__);
    GrafPort* previous = nullptr;
    GetPort(&previous);
    // The conversion runs with the frame's port current when it has one; the caller's port is put
    // back before returning.
    if (frame->port != nullptr) SetPort(frame->port);
    const uint32_t value = RGBTo555(colour);
    SetPort(previous);
    // The multiplication repeats the value in both halves, 0x7C00 becoming 0x7C007C00, ready for
    // code that handles two 16-bit pixels per word.
    return frame->depth == 32 ? value : value * 0x00010001u;
}
