// Drawing ports: the current port, offscreen buffers over plain top-down pixel
// blocks, the window port over the display's back buffer, the colour, pen and
// text state, and the fill, frame, invert, line and oval primitives.
//
// Exactly one port is current; every primitive draws into it, clipped to its
// bounds, and does nothing when there is none. Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

// Result codes of the port functions.
constexpr int16_t kNoErr = 0;
constexpr int16_t kParamErr = -50;
constexpr int16_t kMemFullErr = -108;

// The game's one window is this port; NewCWindow fills it.
extern GrafPort GameWindowPort;

// A port made by NewGWorld with the rectangle it was made for.
struct OffscreenBuffer {
    GrafPort* port;
    Rect rect;
};

// Font number and text size that NewOffscreen gives new buffers; the game data
// set them, both 0 until then.
extern int16_t DefaultFontNumber;
extern int16_t DefaultTextSize;

// Ports and windows. NewGWorld makes a port of depth 8, 16, 24 or 32 over a
// zeroed pixel block of height + 1 rows (a spare row below the last), row
// bytes rounded up to 4; it does not make it current. On failure *port is null
// and the code says why: kParamErr for an empty rect or another depth,
// kMemFullErr when the record or the pixels cannot be had.
int16_t NewGWorld(GrafPort** port, int32_t depth, const Rect* rect);
// Null is ignored. A port that is current (or saved by BeginOffscreenDrawing)
// is forgotten there too, so nothing draws through a freed port.
void DisposeGWorld(GrafPort* port);
void SetPort(GrafPort* port);
void GetPort(GrafPort** port);
Rect GetPortBounds(const GrafPort* port);
PixMap* GetPortBitMapForCopyBits(GrafPort* port);
PixMap* GetGWorldPixMap(GrafPort* port);
PixMap* GetWindowPixMap(GrafPort* window);
uint8_t* GetPixBaseAddr(const PixMap* pixmap);
int16_t GetPixRowBytes(const PixMap* pixmap);
int16_t GetPixDepth(const PixMap* pixmap);
Rect GetPixBounds(const GrafPort* port);
GrafPort* GetWindowPort(GrafPort* window);
GrafPort* GetWindowFromPort(GrafPort* port);
void SetPortWindowPort(GrafPort* window);

// One display device and one window: the device handles are null, a window
// is wholly visible, drawing reports no error, and selecting, hiding and
// disposing of a window have nothing to do.
void* GetGWorldDevice(GrafPort* port);
void* GetGDevice();
void* GetWindowVisRgn(GrafPort* window);
bool RectInRgn(const Rect* rect, void* region);
int16_t QDError();
void SelectWindow(GrafPort* window);
void HideWindow(GrafPort* window);
void DisposeWindow(GrafPort* window);

// Fills GameWindowPort over the display's back buffer and makes it current.
GrafPort* NewCWindow(const Rect* rect);
// Around a system dialog: give up the back buffer's address, and take it again
// (refreshing the sprite world's screen frame).
void ReleaseWindowDC();
void AcquireWindowDC();
// The sprite engine sits above this layer: it installs the call that re-reads
// its screen frame after the window's pixels moved (null: nothing to do).
void SetScreenFrameRefresh(void (*refresh)());
void RunScreenFrameRefresh();

// Offscreen buffers. NewOffscreen: a depth below 8 becomes 16; the code of
// NewGWorld on failure (the buffer's port is then null).
int16_t NewOffscreen(OffscreenBuffer* buffer, int32_t unused, int32_t depth, const Rect* rect);
int16_t NewOffscreenFromPicture(OffscreenBuffer* buffer, int32_t unused, int32_t depth, int16_t pictureId);
// One saved-port slot: the brackets do not nest.
void BeginOffscreenDrawing(OffscreenBuffer* buffer);
void EndOffscreenDrawing();
void DisposeOffscreen(OffscreenBuffer* buffer);
PixMap* GetOffscreenPixMap(OffscreenBuffer* buffer);

// Colour, pen and text state of the current port.
void RGBForeColor(const RGBColor* colour);
void RGBBackColor(const RGBColor* colour);
// The colour as a 5:5:5 pixel without the gamma table.
uint16_t RGBTo555(const RGBColor* colour);
// The colour as a 5:5:5 pixel through the gamma table, as every primitive draws it.
uint16_t RGBToPixel(const RGBColor* colour);
void TextFont(int16_t number);
void TextSize(int16_t size);
void TextFace(int16_t face);
void MoveTo(int16_t h, int16_t v);
void PenSize(int16_t width, int16_t height);
void Line(int16_t dh, int16_t dv);
void LineTo(int16_t h, int16_t v);

// Primitives on the current port. Fills, frames, lines and ovals draw on
// 16-bit ports only; InvertRect also on 8-bit ones.
void FillRectRGB(const Rect* rect, const RGBColor* colour);
void PaintRect(const Rect* rect);
void EraseRect(const Rect* rect);
void InvertRect(const Rect* rect);
void FrameRect(const Rect* rect);
void PaintOval(const Rect* rect);
void FrameOval(const Rect* rect);
