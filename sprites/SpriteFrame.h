// Sprite frames: one image each - a rectangle of pixels in a port (its own,
// or a sheet shared with other frames), an optional mask in a second port, an
// optional run-length stream, and a table of row offsets through which every
// blitter addresses pixels.
//
// Addressing: the byte of pixel (x, y) is
//   baseAddr + rowTable[y - frameRect.top] + (x << depthShift)
// and the mask's byte is the same offset from maskBaseAddr (mask and image
// share row bytes and depth). In a mask a non-zero pixel is transparent and a
// zero pixel opaque.
//
// A frame must be locked (base address, row bytes and depth read from its
// port) before anything draws from or into it.
#pragma once

#include <cstdint>

#include "platform/MMMemoryManager.h"
#include "toolbox/QuickDraw.h"

// One block from NewPtrClear: the record, then rowCount 32-bit row offsets.
struct SpriteFrame {
    GrafPort* port;  // null for a frame that only has a run-length stream
    void* device;
    PixMap* pixMap;
    PixMap* lockedPixMap;  // pixMap while locked
    uint8_t* baseAddr;     // while locked
    int32_t rowBytes;
    int16_t leftMask;    // NOT wordPixels: rounds an x down to a 32-bit word
    int16_t wordPixels;  // pixels per 32-bit word minus 1
    uint8_t locked;
    uint8_t isWindow;
    int16_t depth;       // 8, 16 or 32
    Rect frameRect;      // in the port's coordinates
    GrafPort* maskPort;  // null when the frame has no mask
    void* maskDevice;
    PixMap* maskPixMap;
    PixMap* lockedMaskPixMap;
    uint8_t* maskBaseAddr;
    uint8_t sharesPorts;  // the ports belong to a sheet: never released here
    int16_t refCount;     // sprites referencing the frame
    int16_t rowCount;
    int16_t depthShift;  // bytes per pixel as a shift: 0, 1 or 2
    int32_t* rowTable;   // the offsets that follow the record
    Handle rleHandle;    // the run-length block holding this frame's stream
    uint8_t* rleStream;  // the stream inside the locked block, else null
    Ptr rleRuns;         // the stream's runs as a table (RunTable.h) while locked, else null
};

// Flags bit 0 of CreateSheetFrame: the frame has a mask in the mask sheet.
constexpr int32_t kFrameHasMask = 1;

// A frame of rowCount = rect height. With pixels, a new offscreen port of
// that depth becomes its port; without, a run-length frame with no ports.
// Unlocked, no mask, refCount 0. -108 or NewGWorld's code on failure.
int16_t CreateSpriteFrame(void* device, SpriteFrame** frame, const Rect* rect, int16_t depth, bool withPixels);
// A frame over the window's pixels: frameRect = bounds clipped to the window,
// rowCount = the larger of the window's height and rows. -108 on failure.
int16_t CreateWindowFrame(GrafPort* window, SpriteFrame** frame, const Rect* bounds, int16_t rows);
// A frame over a rectangle of a sheet (and of the mask sheet with
// kFrameHasMask); the sheets stay the caller's. -108 on failure.
int16_t CreateSheetFrame(SpriteFrame** frame, GrafPort* sheet, GrafPort* maskSheet, const Rect* rect, int32_t flags);

// Drops one reference; the last one frees the frame (and its ports unless
// they belong to a sheet), clears *frame and returns true. Null and window
// frames are left alone.
bool DisposeSpriteFrame(SpriteFrame** frame);
// Frees a window frame's record (never the window) and clears *frame.
void DisposeWindowFrame(SpriteFrame** frame);

// Makes the locked frame's port current.
void DrawIntoFrame(SpriteFrame* frame);

void LockFrame(SpriteFrame* frame);
void UnlockFrame(SpriteFrame* frame);
// Re-reads the window's pixel map (its buffer may have moved) and rebuilds the
// row table; nothing when already locked.
void LockWindowFrame(SpriteFrame* frame);
void UnlockWindowFrame(SpriteFrame* frame);
// Fills rowBytes, wordPixels, leftMask, depthShift and the row offsets from
// the frame's pixel map (taken from the port when not yet set) and depth.
void BuildRowTable(SpriteFrame* frame);

// With the port current, inverts its whole bounds; null does nothing.
void InvertOffscreen(GrafPort* port);
void DisposeFramePort(GrafPort* port);
// At depth 16 and 32, over rect (null: the image's bounds): where the mask
// pixel is non-zero the image pixel becomes 0 and the mask pixel all ones,
// elsewhere the mask pixel becomes 0. Nothing at depth 8 or less; -50 at
// other depths.
int16_t NormalizeMaskedImage(GrafPort* image, GrafPort* mask, const Rect* rect);

struct SpriteWorld;
struct DecodedImage;

// Frames and ports cut from pictures and icons, at the world's depth.
// cicn with that ID drawn into a new frame; with kFrameHasMask also its mask.
// -192 when missing.
int16_t CreateFrameFromIcon(SpriteWorld* world, SpriteFrame** frame, int16_t iconId, int32_t flags);
// A new offscreen holding the picture at 0,0 (with or without gamma). -192
// when missing.
int16_t NewFramePortFromPicture(SpriteWorld* world, GrafPort** port, int16_t pictureId, bool withGamma);
// A mask for the icon: opaque (0) where the icon's mask byte is set,
// transparent elsewhere.
int16_t NewMaskFromIcon(SpriteWorld* world, GrafPort** port, const DecodedImage* icon);
