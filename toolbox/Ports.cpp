// Ports, the window port, offscreen buffers, and the colour, pen and text state.
//
// A port's pixels are a pointer block of the memory manager: top-down rows,
// each a multiple of 4 bytes, with one spare row below the last.

#include "toolbox/Ports.h"

#include <cstring>

#include "platform/Display.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/Pictures.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/PortsInternal.h"

#include "platform/Forbidden.h"

// This record is static rather than a memory manager block, which is why DisposeGWorld returns
// before freeing it.
GrafPort GameWindowPort;
GrafPort* gCurrentPort = nullptr;
int16_t DefaultFontNumber = 0;
int16_t DefaultTextSize = 0;

namespace {

GrafPort* gSavedPort = nullptr;  // BeginOffscreenDrawing's one slot
void (*gScreenFrameRefresh)() = nullptr;

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr int16_t kNewPortTextSize = 9;

// A 24-bit port is allowed but has no format code, so it gets 0.
int32_t FormatCodeForDepth(int32_t depth)
{
    switch (depth) {
        case 8: return kFormatIndexed8;
        case 16: return kFormat555;
        case 32: return kFormat32;
        default: return 0;
    }
}

bool IsPortDepth(int32_t depth) { return depth == 8 || depth == 16 || depth == 24 || depth == 32; }

// Takes the display's drawing target into the window port, its size kept
// within the display's frame so that no primitive can reach past it.
void TakeBackBuffer()
{
    // The lock comes before the reads because presenting can move the drawing target, and the
    // address must be the one now in use.
    LockBackBuffer();
    PixMap& pixMap = GameWindowPort.pixMap;
    pixMap.baseAddr = gDisplay.target;
    pixMap.rowBytes = gDisplay.rowBytes;
    pixMap.width = gDisplay.width;
    pixMap.height = gDisplay.height;
    // The bounds are only ever cut, not widened: a port 800 wide over a display of 640 ends at
    // left + 640, and a smaller one keeps its size.
    const int32_t right = pixMap.bounds.left + gDisplay.width;
    const int32_t bottom = pixMap.bounds.top + gDisplay.height;
    if (pixMap.bounds.right > right) pixMap.bounds.right = static_cast<int16_t>(right);
    if (pixMap.bounds.bottom > bottom) pixMap.bounds.bottom = static_cast<int16_t>(bottom);
}

}  // namespace

int16_t NewGWorld(GrafPort** port, int32_t depth, const Rect* rect)
{
    if (port == nullptr) return kParamErr;
    *port = nullptr;
    if (rect == nullptr || EmptyRect(rect) || !IsPortDepth(depth)) return kParamErr;
    const int32_t width = rect->right - rect->left;
    const int32_t height = rect->bottom - rect->top;
    // Rounds the row's bits up to whole 32-bit units: 5 pixels of 8 bits give (40 + 31) / 32 * 4 =
    // 8 bytes, and 3 pixels of 24 bits give 12.
    const int32_t rowBytes = (width * depth + 31) / 32 * 4;

    auto* made = reinterpret_cast<GrafPort*>(NewPtrClear(sizeof(GrafPort)));
    if (made == nullptr) return kMemFullErr;
    auto* pixels = reinterpret_cast<uint8_t*>(NewPtrClear(static_cast<size_t>(rowBytes) * (height + 1)));
    if (pixels == nullptr) {
        DisposePtr(reinterpret_cast<Ptr>(made));
        return kMemFullErr;
    }
    // Makes DisposeGWorld free the pixels along with the record. The window port leaves this 0, as
    // its pixels belong to the display.
    made->ownsBitmap = 1;
    made->pixMap.bounds = *rect;
    made->pixMap.depth = depth;
    made->pixMap.baseAddr = pixels;
    made->pixMap.width = width;
    made->pixMap.height = height;
    made->pixMap.rowBytes = rowBytes;
    made->pixMap.formatCode = FormatCodeForDepth(depth);
    made->foreColor = kBlack;
    made->backColor = kWhite;
    made->penSize = Point{1, 1};
    made->textSize = kNewPortTextSize;
    *port = made;
    return kNoErr;
}

void DisposeGWorld(GrafPort* port)
{
    if (port == nullptr) return;
    // Both globals are cleared before the memory goes. With no current port the state setters do
    // nothing until SetPort is called again.
    if (gCurrentPort == port) gCurrentPort = nullptr;
    if (gSavedPort == port) gSavedPort = nullptr;
    if (port->ownsBitmap) DisposePtr(reinterpret_cast<Ptr>(port->pixMap.baseAddr));
    if (port == &GameWindowPort) return;
    DisposePtr(reinterpret_cast<Ptr>(port));
}

void SetPort(GrafPort* port) { gCurrentPort = port; }

void GetPort(GrafPort** port)
{
    if (port != nullptr) *port = gCurrentPort;
}

Rect GetPortBounds(const GrafPort* port) { return port == nullptr ? Rect{} : port->pixMap.bounds; }
// The result points into the port itself, so changes through it change the port, and it dies with
// the port.
PixMap* GetPortBitMapForCopyBits(GrafPort* port) { return port == nullptr ? nullptr : &port->pixMap; }
PixMap* GetGWorldPixMap(GrafPort* port) { return GetPortBitMapForCopyBits(port); }
PixMap* GetWindowPixMap(GrafPort* window) { return GetPortBitMapForCopyBits(window); }
uint8_t* GetPixBaseAddr(const PixMap* pixmap) { return pixmap == nullptr ? nullptr : pixmap->baseAddr; }
int16_t GetPixRowBytes(const PixMap* pixmap) { return pixmap == nullptr ? 0 : static_cast<int16_t>(pixmap->rowBytes); }
int16_t GetPixDepth(const PixMap* pixmap) { return pixmap == nullptr ? 0 : static_cast<int16_t>(pixmap->depth); }
Rect GetPixBounds(const GrafPort* port) { return GetPortBounds(port); }
GrafPort* GetWindowPort(GrafPort* window) { return window; }
GrafPort* GetWindowFromPort(GrafPort* port) { return port; }
void SetPortWindowPort(GrafPort* window) { SetPort(window); }

void* GetGWorldDevice(GrafPort*) { return nullptr; }
void* GetGDevice() { return nullptr; }
void* GetWindowVisRgn(GrafPort*) { return nullptr; }
bool RectInRgn(const Rect*, void*) { return true; }
int16_t QDError() { return kNoErr; }
void SelectWindow(GrafPort*) {}
void HideWindow(GrafPort*) {}
void DisposeWindow(GrafPort*) {}

// The display sizes and places the game window itself, so the window is not
// moved to the rectangle here; the port takes the rectangle as its bounds.
GrafPort* NewCWindow(const Rect* rect)
{
    // The reset zeroes every field, so both colours start black and the text size 0, unlike a port
    // from NewGWorld. The pen size has to be set again, or it would stay 0 by 0.
    GameWindowPort = GrafPort{};
    GameWindowPort.penSize = Point{1, 1};
    const int32_t bits = gDisplay.reportedDepth;
    // Rounds the reported bit count up to whole bytes, as pixel addressing divides the depth by 8:
    // 15 becomes 16, while formatCode keeps the 15.
    GameWindowPort.pixMap.depth = (bits + 7) / 8 * 8;
    GameWindowPort.pixMap.formatCode = bits;
    // The bounds must be set before TakeBackBuffer, which cuts them to the display. With a null
    // rectangle they stay empty, since that call does not enlarge them.
    if (rect != nullptr) GameWindowPort.pixMap.bounds = *rect;
    TakeBackBuffer();
    SetPort(&GameWindowPort);
    return &GameWindowPort;
}

// There is no device context to give back: the back buffer stays where it is.
void ReleaseWindowDC() {}

void AcquireWindowDC()
{
    // The port must hold the new address before the refresh runs, because the installed call
    // re-reads the screen frame from the window's pixels.
    TakeBackBuffer();
    RunScreenFrameRefresh();
}

void SetScreenFrameRefresh(void (*refresh)()) { gScreenFrameRefresh = refresh; }

void RunScreenFrameRefresh()
{
    if (gScreenFrameRefresh != nullptr) gScreenFrameRefresh();
}

int16_t NewOffscreen(OffscreenBuffer* buffer, int32_t, int32_t depth, const Rect* rect)
{
    if (buffer == nullptr) return kParamErr;
    if (depth < 8) depth = 16;
    const int16_t result = NewGWorld(&buffer->port, depth, rect);
    if (result != kNoErr) return result;
    buffer->rect = *rect;
    // The setters below act on the current port, so the new one is made current for a moment and
    // the caller's port is put back.
    GrafPort* previous = gCurrentPort;
    SetPort(buffer->port);
    RGBForeColor(&kBlack);
    RGBBackColor(&kWhite);
    TextFont(DefaultFontNumber);
    // Replaces the size 9 that NewGWorld gave the port, even when the default is still 0.
    TextSize(DefaultTextSize);
    TextFace(0);
    SetPort(previous);
    return kNoErr;
}

int16_t NewOffscreenFromPicture(OffscreenBuffer* buffer, int32_t unused, int32_t depth, int16_t pictureId)
{
    if (buffer == nullptr) return kParamErr;
    // Cleared first because a missing picture returns kNoErr without making a buffer. Callers have
    // to test the port as well as the result code.
    buffer->port = nullptr;
    DecodedImage* picture = GetPicture(pictureId);
    if (picture == nullptr) return kNoErr;
    Rect frame{};
    GetPictureFrame(picture, &frame);
    // The frame starts at (0, 0) and serves both as the buffer's rectangle and as the drawing
    // destination, so the picture is drawn at its own size.
    const int16_t result = NewOffscreen(buffer, unused, depth, &frame);
    if (result == kNoErr) {
        GrafPort* previous = gCurrentPort;
        SetPort(buffer->port);
        DrawPicture(picture, &frame);
        SetPort(previous);
    }
    // Reached whether or not the buffer was made; the buffer has its own copy of the pixels by
    // now.
    KillPicture(picture);
    return result;
}

void BeginOffscreenDrawing(OffscreenBuffer* buffer)
{
    // Saved even when the buffer has no port, so that the matching EndOffscreenDrawing still
    // restores the right one. A second Begin before the End overwrites the slot, and the first
    // caller's port is lost.
    gSavedPort = gCurrentPort;
    if (buffer != nullptr && buffer->port != nullptr) SetPort(buffer->port);
}

void EndOffscreenDrawing() { SetPort(gSavedPort); }

void DisposeOffscreen(OffscreenBuffer* buffer)
{
    if (buffer == nullptr) return;
    // DisposeGWorld ignores null, so with the port cleared afterwards a second call does nothing.
    DisposeGWorld(buffer->port);
    buffer->port = nullptr;
}

PixMap* GetOffscreenPixMap(OffscreenBuffer* buffer)
{
    return buffer == nullptr ? nullptr : GetPortBitMapForCopyBits(buffer->port);
}

void RGBForeColor(const RGBColor* colour)
{
    if (gCurrentPort != nullptr && colour != nullptr) gCurrentPort->foreColor = *colour;
}

void RGBBackColor(const RGBColor* colour)
{
    if (gCurrentPort != nullptr && colour != nullptr) gCurrentPort->backColor = *colour;
}

void TextFont(int16_t number)
{
    if (gCurrentPort != nullptr) gCurrentPort->textFont = number;
}

void TextSize(int16_t size)
{
    if (gCurrentPort != nullptr) gCurrentPort->textSize = size;
}

void TextFace(int16_t face)
{
    if (gCurrentPort != nullptr) gCurrentPort->textFace = face;
}

void MoveTo(int16_t h, int16_t v)
{
    // Point stores v first, so the arguments swap places: MoveTo(10, 20) stores v = 20, h = 10.
    if (gCurrentPort != nullptr) gCurrentPort->penLocation = Point{v, h};
}

void PenSize(int16_t width, int16_t height)
{
    // Height goes into v and width into h: PenSize(3, 1) stores v = 1, h = 3.
    if (gCurrentPort != nullptr) gCurrentPort->penSize = Point{height, width};
}
