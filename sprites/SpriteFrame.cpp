/*
 * Builds, locks and frees the frame records through which sprites and windows reach their pixels.
 * A creator allocates the record with its row table, fills in rectangle, pixel map and depth, and
 * then has BuildRowTable derive the offsets from them; a frame without pixels skips that last
 * step. Locking caches the pixel addresses that drawing needs and unlocking clears them. Window
 * frames have their own lock, unlock and dispose calls, since their pixel buffer can move and the
 * window is never theirs to free. The remaining functions work on whole ports: inverting,
 * releasing and normalizing a masked image.
 */
#include "sprites/SpriteFrame.h"

#include <algorithm>
#include <cstring>

#include "sprites/Assertions.h"
#include "sprites/EngineErrors.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

void Require(bool condition, int32_t line)
{
    if (!condition) FailAssertion("SpriteFrame", line);
}

// Row offsets count from the port's first row, so a negative top or left would address bytes
// before the pixels.
bool UsableRect(const Rect* rect) { return rect != nullptr && rect->top >= 0 && rect->left >= 0 && !EmptyRect(rect); }

// Record and table are one allocation, so one DisposePtr frees both: 32 rows add 128 bytes. The
// cleared memory also gives a new frame a refCount of 0 and null ports. A negative count gets no
// table.
SpriteFrame* NewFrameRecord(int32_t rowCount)
{
    const size_t size = sizeof(SpriteFrame) + static_cast<size_t>(std::max(rowCount, 0)) * sizeof(int32_t);
    auto* frame = reinterpret_cast<SpriteFrame*>(NewPtrClear(size));
    if (frame == nullptr) return nullptr;
    frame->rowCount = static_cast<int16_t>(rowCount);
    frame->rowTable = reinterpret_cast<int32_t*>(frame + 1);
    return frame;
}

void FreeFrameRecord(SpriteFrame** frame)
{
    DisposePtr((*frame)->rleRuns);
    DisposePtr(reinterpret_cast<Ptr>(*frame));
    *frame = nullptr;
}

}  // namespace

void BuildRowTable(SpriteFrame* frame)
{
    Require(frame != nullptr, __LINE__);
    if (frame->pixMap == nullptr && frame->port != nullptr) frame->pixMap = GetGWorldPixMap(frame->port);
    Require(frame->pixMap != nullptr, __LINE__);
    Require(frame->depth == 8 || frame->depth == 16 || frame->depth == 32, __LINE__);
    frame->rowBytes = frame->pixMap->rowBytes;
    // Depth 8 gives 3, depth 16 gives 1 and depth 32 gives 0. The mask below is its complement, so
    // at depth 16 x = 7 rounds down to 6, and at depth 8 to 4.
    frame->wordPixels = static_cast<int16_t>(32 / frame->depth - 1);
    frame->leftMask = static_cast<int16_t>(~frame->wordPixels);
    frame->depthShift = static_cast<int16_t>(frame->depth >> 4);
    frame->rowTable = reinterpret_cast<int32_t*>(frame + 1);
    for (int32_t i = 0; i < frame->rowCount; ++i) {
        // Entry 0 is the frame's own top row, not the port's: with top 10 and 128 row bytes, entry
        // 0 is 1280 and entry 2 is 1536.
        frame->rowTable[i] = (frame->frameRect.top + i) * frame->rowBytes;
    }
}

int16_t CreateSpriteFrame(void* device, SpriteFrame** frame, const Rect* rect, int16_t depth, bool withPixels)
{
    Require(frame != nullptr && UsableRect(rect), __LINE__);
    *frame = nullptr;
    SpriteFrame* made = NewFrameRecord(rect->bottom - rect->top);
    if (made == nullptr) return kSpriteOutOfMemory;
    made->frameRect = *rect;
    made->depth = depth;
    // Set here because a frame without pixels never reaches BuildRowTable, which needs a pixel
    // map.
    made->depthShift = static_cast<int16_t>(depth >> 4);
    made->device = device;
    if (withPixels) {
        // The port reaches from 0,0 so that the row offsets, which count from
        // the port's first row, stay inside its pixels whatever the rectangle.
        const Rect extent{0, 0, rect->bottom, rect->right};
        const int16_t result = NewGWorld(&made->port, depth, &extent);
        if (result != 0) {
            FreeFrameRecord(&made);
            return result;
        }
        made->device = GetGWorldDevice(made->port);
        made->pixMap = GetGWorldPixMap(made->port);
        BuildRowTable(made);
    }
    *frame = made;
    return kSpriteNoError;
}

int16_t CreateWindowFrame(GrafPort* window, SpriteFrame** frame, const Rect* bounds, int16_t rows)
{
    Require(window != nullptr && frame != nullptr && UsableRect(bounds), __LINE__);
    *frame = nullptr;
    const Rect windowBounds = GetPortBounds(window);
    const int32_t windowHeight = windowBounds.bottom - windowBounds.top;
    // The table may be longer than the clipped rectangle needs: a window 480 high with rows 600
    // gets 600 entries.
    SpriteFrame* made = NewFrameRecord(std::max<int32_t>(windowHeight, rows));
    if (made == nullptr) return kSpriteOutOfMemory;
    SectRect(bounds, &windowBounds, &made->frameRect);
    made->port = window;
    made->device = GetGDevice();
    made->pixMap = GetWindowPixMap(window);
    // A port without a window pixel map is treated as an offscreen one.
    if (made->pixMap == nullptr) made->pixMap = GetGWorldPixMap(window);
    made->depth = static_cast<int16_t>(made->pixMap->depth);
    made->isWindow = 1;
    BuildRowTable(made);
    *frame = made;
    return kSpriteNoError;
}

int16_t CreateSheetFrame(SpriteFrame** frame, GrafPort* sheet, GrafPort* maskSheet, const Rect* rect, int32_t flags)
{
    Require(frame != nullptr && sheet != nullptr && UsableRect(rect), __LINE__);
    *frame = nullptr;
    SpriteFrame* made = NewFrameRecord(rect->bottom - rect->top);
    if (made == nullptr) return kSpriteOutOfMemory;
    made->port = sheet;
    made->device = GetGWorldDevice(sheet);
    made->pixMap = GetGWorldPixMap(sheet);
    made->depth = static_cast<int16_t>(made->pixMap->depth);
    if ((flags & kFrameHasMask) != 0) {
        Require(maskSheet != nullptr, __LINE__);
        // The row table is built from the image sheet alone and serves the mask too, so both
        // sheets must have the same row bytes and depth.
        made->maskPort = maskSheet;
        made->maskDevice = GetGWorldDevice(maskSheet);
        made->maskPixMap = GetGWorldPixMap(maskSheet);
    }
    made->frameRect = *rect;
    made->sharesPorts = 1;
    BuildRowTable(made);
    *frame = made;
    return kSpriteNoError;
}

bool DisposeSpriteFrame(SpriteFrame** frame)
{
    if (frame == nullptr || *frame == nullptr || (*frame)->isWindow) return false;
    SpriteFrame* f = *frame;
    // A count of 0 or 1 frees the frame, so a creator can also drop one that no sprite has taken.
    // From 3, two calls return false and leave 2 and then 1; the third frees it.
    if (f->refCount >= 2) {
        --f->refCount;
        return false;
    }
    if (!f->sharesPorts) {
        DisposeGWorld(f->port);
        DisposeGWorld(f->maskPort);
    }
    FreeFrameRecord(frame);
    return true;
}

void DisposeWindowFrame(SpriteFrame** frame)
{
    Require(frame != nullptr && *frame != nullptr && (*frame)->isWindow, __LINE__);
    FreeFrameRecord(frame);
}

void DrawIntoFrame(SpriteFrame* frame)
{
    Require(frame != nullptr && frame->port != nullptr && frame->locked, __LINE__);
    SetPort(frame->port);
}

// Holds a flag, not a count, so a second call does nothing. A frame without ports is only marked
// locked and gets no addresses. Window frames are left to LockWindowFrame.
void LockFrame(SpriteFrame* frame)
{
    if (frame == nullptr || frame->isWindow || frame->locked) return;
    frame->locked = 1;
    if (frame->port != nullptr) {
        Require(frame->pixMap != nullptr, __LINE__);
        frame->lockedPixMap = frame->pixMap;
        frame->baseAddr = GetPixBaseAddr(frame->pixMap);
        frame->rowBytes = frame->pixMap->rowBytes;
        frame->depth = static_cast<int16_t>(frame->pixMap->depth);
    }
    if (frame->maskPort != nullptr) {
        frame->lockedMaskPixMap = frame->maskPixMap;
        frame->maskBaseAddr = GetPixBaseAddr(frame->maskPixMap);
    }
}

void UnlockFrame(SpriteFrame* frame)
{
    Require(frame != nullptr && !frame->isWindow, __LINE__);
    frame->locked = 0;
    frame->lockedPixMap = nullptr;
    frame->baseAddr = nullptr;
    frame->lockedMaskPixMap = nullptr;
    frame->maskBaseAddr = nullptr;
}

void LockWindowFrame(SpriteFrame* frame)
{
    Require(frame != nullptr && frame->isWindow && frame->port != nullptr && frame->pixMap != nullptr, __LINE__);
    if (frame->locked) return;
    frame->locked = 1;
    frame->lockedPixMap = frame->pixMap;
    frame->baseAddr = GetPixBaseAddr(frame->pixMap);
    frame->depth = static_cast<int16_t>(frame->pixMap->depth);
    // Must follow the new depth and address, because a changed buffer can have other row bytes,
    // which would make every old offset wrong.
    BuildRowTable(frame);
}

void UnlockWindowFrame(SpriteFrame* frame)
{
    Require(frame != nullptr && frame->isWindow, __LINE__);
    frame->locked = 0;
    frame->lockedPixMap = nullptr;
    frame->baseAddr = nullptr;
}

void InvertOffscreen(GrafPort* port)
{
    if (port == nullptr) return;
    GrafPort* previous = nullptr;
    GetPort(&previous);
    // InvertRect works on the current port, so the caller's port is saved first and restored
    // afterwards.
    SetPort(port);
    const Rect bounds = GetPortBounds(port);
    InvertRect(&bounds);
    SetPort(previous);
}

void DisposeFramePort(GrafPort* port)
{
    if (port != nullptr) DisposeGWorld(port);
}

// Afterwards (destination AND mask) OR image gives the destination where the mask is transparent
// and the image where it is opaque.
int16_t NormalizeMaskedImage(GrafPort* image, GrafPort* mask, const Rect* rect)
{
    Require(image != nullptr && mask != nullptr, __LINE__);
    const PixMap* imagePix = GetGWorldPixMap(image);
    const PixMap* maskPix = GetGWorldPixMap(mask);
    Require(imagePix->depth == maskPix->depth, __LINE__);
    const int32_t depth = imagePix->depth;
    if (depth <= 8) return kSpriteNoError;
    if (depth != 16 && depth != 32) return kSpriteBadArgument;
    // Only the part of the rectangle that both ports have.
    Rect area = rect != nullptr ? *rect : imagePix->bounds;
    // If the rectangles do not overlap, the area is empty and the loops below do nothing.
    SectRect(&area, &imagePix->bounds, &area);
    SectRect(&area, &maskPix->bounds, &area);
    const int32_t pixelBytes = depth / 8;
    for (int32_t v = area.top; v < area.bottom; ++v) {
        uint8_t* imageRow = imagePix->baseAddr + (v - imagePix->bounds.top) * imagePix->rowBytes;
        uint8_t* maskRow = maskPix->baseAddr + (v - maskPix->bounds.top) * maskPix->rowBytes;
        for (int32_t h = area.left; h < area.right; ++h) {
            uint8_t* imagePixel = imageRow + (h - imagePix->bounds.left) * pixelBytes;
            uint8_t* maskPixel = maskRow + (h - maskPix->bounds.left) * pixelBytes;
            // One non-zero byte is enough: a 16-bit mask pixel of 0x0001 becomes 0xFFFF and its
            // image pixel 0x0000.
            const bool transparent = std::any_of(maskPixel, maskPixel + pixelBytes, [](uint8_t b) { return b != 0; });
            if (transparent) {
                std::memset(imagePixel, 0, static_cast<size_t>(pixelBytes));
                std::memset(maskPixel, 0xFF, static_cast<size_t>(pixelBytes));
            } else {
                std::memset(maskPixel, 0, static_cast<size_t>(pixelBytes));
            }
        }
    }
    return kSpriteNoError;
}
