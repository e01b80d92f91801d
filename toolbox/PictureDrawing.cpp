// Drawing decoded images into the current port through the pixel copiers.
#include <algorithm>

#include "toolbox/PixelCopy.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

Rect WholeImage(const DecodedImage* image)
{
    // The sides are narrowed to 16 bits, so the rect is right only for images up to 32767 pixels
    // each way.
    return Rect{0, 0, static_cast<int16_t>(image->height), static_cast<int16_t>(image->width)};
}

// A pixel view over the image; depth codes 15 and 24 read as 16 and 24 bits.
PixMap ImageView(const DecodedImage* image)
{
    PixMap view{};
    view.bounds = WholeImage(image);
    // Rounds up to whole bytes: 15 gives 22 / 8 * 8 = 16, while 8 and 24 stay as they are.
    // formatCode below keeps the unrounded code.
    view.depth = (image->depth + 7) / 8 * 8;
    // The view borrows the image's blocks and copies no pixels, so it must not outlive the image.
    view.baseAddr = image->pixels;
    view.colorTable = image->colorTable;
    view.secondImage = image->extra;
    view.width = image->width;
    view.height = image->height;
    view.rowBytes = image->rowBytes;
    view.formatCode = image->depth;
    return view;
}

PixMap* CurrentPortPixels()
{
    GrafPort* port = nullptr;
    GetPort(&port);
    return port != nullptr ? GetPortBitMapForCopyBits(port) : nullptr;
}

void DrawImage(const DecodedImage* image, const Rect* destination, int16_t mode)
{
    PixMap* target = CurrentPortPixels();
    // These tests come before the view is built because ImageView and WholeImage read through the
    // image pointer unchecked.
    if (target == nullptr || image == nullptr || destination == nullptr || image->pixels == nullptr) return;
    const PixMap view = ImageView(image);
    const Rect whole = WholeImage(image);
    CopyBits(&view, target, &whole, destination, mode);
}

// Rounds the quotient up for a of 0 or more and b above 0: 70 over 32 gives 101 / 32 = 3.
// FillCRect rules out other values before calling it.
int32_t CeilDiv(int32_t a, int32_t b) { return (a + b - 1) / b; }

}  // namespace

void GetPictureFrame(const DecodedImage* image, Rect* frame)
{
    if (image != nullptr && frame != nullptr) *frame = WholeImage(image);
}

void GetCIconFrame(const DecodedImage* icon, Rect* frame) { GetPictureFrame(icon, frame); }

void DrawPicture(const DecodedImage* image, const Rect* destination) { DrawImage(image, destination, kModeCopy); }

void PlotCIcon(const Rect* destination, const DecodedImage* icon) { DrawImage(icon, destination, kModeTransparent); }

// Lays copies of the pattern from the rect's own top left corner, so the pattern moves with the
// rect and is not anchored to the port.
void FillCRect(const Rect* rect, const DecodedImage* pattern)
{
    PixMap* target = CurrentPortPixels();
    if (target == nullptr || rect == nullptr || pattern == nullptr || pattern->pixels == nullptr ||
        pattern->width <= 0 || pattern->height <= 0) {
        return;
    }
    const int32_t width = static_cast<int32_t>(rect->right) - rect->left;
    const int32_t height = static_cast<int32_t>(rect->bottom) - rect->top;
    if (width <= 0 || height <= 0) return;
    const int32_t columns = CeilDiv(width, pattern->width);
    const int32_t rows = CeilDiv(height, pattern->height);
    const PixMap view = ImageView(pattern);
    for (int32_t row = 0; row < rows; ++row) {
        const int32_t top = rect->top + row * pattern->height;
        // The last row is cut at the rect's edge: for a rect from 10 to 80 and a pattern 32 high,
        // the tops are 10, 42 and 74, and the last tile ends at 80, not 106.
        const int32_t bottom = std::min<int32_t>(top + pattern->height, rect->bottom);
        for (int32_t column = 0; column < columns; ++column) {
            const int32_t left = rect->left + column * pattern->width;
            const int32_t right = std::min<int32_t>(left + pattern->width, rect->right);
            const Rect tile{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                            static_cast<int16_t>(right)};
            // The source has the same size as the tile, so a cut tile shows the top left part of
            // the pattern at full scale instead of the whole pattern squeezed.
            const Rect source{0, 0, static_cast<int16_t>(bottom - top), static_cast<int16_t>(right - left)};
            CopyBits(&view, target, &source, &tile, kModeCopy);
        }
    }
}
