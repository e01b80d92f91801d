#include "platform/ScreenChanges.h"

#include <algorithm>
#include <cstring>

#include "platform/Forbidden.h"

namespace {

// Rows are compared in blocks of this many pixels: fewer, larger comparisons
// cost less than many small ones.
constexpr int32_t kBlockPixels = 64;
// Unchanged rows between two changed ones that are converted with them rather
// than start a rectangle of their own.
constexpr int32_t kJoinedRows = 8;

// Whether the 8 bytes at a and b differ.
bool WordDiffers(const uint8_t* a, const uint8_t* b)
{
    uint64_t x = 0;
    uint64_t y = 0;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x != y;
}

// The first and the last pixel that differ in a block known to differ: a
// piece starts and ends on them, as converting a pixel costs more than
// comparing it. Words are compared up to the one that differs, then its bytes.
int32_t FirstDiffering(const uint8_t* now, const uint8_t* before, int32_t pixels, int32_t bytesPerPixel)
{
    const int32_t bytes = pixels * bytesPerPixel;
    int32_t at = 0;
    while (at + 8 <= bytes && !WordDiffers(now + at, before + at)) at += 8;
    while (at < bytes - 1 && now[at] == before[at]) ++at;
    return at / bytesPerPixel;
}

int32_t LastDiffering(const uint8_t* now, const uint8_t* before, int32_t pixels, int32_t bytesPerPixel)
{
    int32_t end = pixels * bytesPerPixel;  // the bytes before it hold the last difference
    while (end >= 8 && !WordDiffers(now + end - 8, before + end - 8)) end -= 8;
    int32_t at = end - 1;
    while (at > 0 && now[at] == before[at]) --at;
    return at / bytesPerPixel;
}

int64_t Area(const HostRect& r) { return int64_t{r.width} * r.height; }

HostRect Union(const HostRect& a, const HostRect& b)
{
    const int32_t left = std::min(a.x, b.x);
    const int32_t top = std::min(a.y, b.y);
    const int32_t right = std::max(a.x + a.width, b.x + b.width);
    const int32_t bottom = std::max(a.y + a.height, b.y + b.height);
    return HostRect{left, top, right - left, bottom - top};
}

// Near enough to share a rectangle: a few rows below it, and beside or over
// its columns.
bool Joins(const HostRect& r, const HostRect& piece)
{
    return piece.y - (r.y + r.height) <= kJoinedRows && piece.x <= r.x + r.width + kBlockPixels &&
           r.x <= piece.x + piece.width + kBlockPixels;
}

// A changed piece of a row goes into a rectangle it joins, else a new one;
// with every rectangle taken, into the one it enlarges least.
void AddPiece(const HostRect& piece, HostRect* rects, int32_t& count, int32_t capacity)
{
    for (int32_t i = 0; i < count; ++i) {
        if (!Joins(rects[i], piece)) continue;
        rects[i] = Union(rects[i], piece);
        return;
    }
    if (count < capacity) {
        rects[count++] = piece;
        return;
    }
    int32_t best = 0;
    int64_t bestGrowth = INT64_MAX;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t growth = Area(Union(rects[i], piece)) - Area(rects[i]);
        if (growth < bestGrowth) {
            bestGrowth = growth;
            best = i;
        }
    }
    rects[best] = Union(rects[best], piece);
}

}  // namespace

int32_t FindChangedRects(const uint8_t* frame, uint8_t* shown, int32_t rowBytes, int32_t width, int32_t height,
                         int32_t bytesPerPixel, HostRect* rects, int32_t capacity)
{
    int32_t count = 0;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* now = frame + static_cast<ptrdiff_t>(y) * rowBytes;
        uint8_t* before = shown + static_cast<ptrdiff_t>(y) * rowBytes;
        if (std::memcmp(now, before, static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel)) == 0) continue;
        // Changes at most a block apart make one piece.
        HostRect piece{0, y, 0, 0};
        const auto take = [&] {
            const ptrdiff_t at = static_cast<ptrdiff_t>(piece.x) * bytesPerPixel;
            std::memcpy(before + at, now + at, static_cast<size_t>(piece.width) * static_cast<size_t>(bytesPerPixel));
            AddPiece(piece, rects, count, capacity);
        };
        for (int32_t x = 0; x < width; x += kBlockPixels) {
            const int32_t pixels = std::min(kBlockPixels, width - x);
            const ptrdiff_t at = static_cast<ptrdiff_t>(x) * bytesPerPixel;
            if (std::memcmp(now + at, before + at, static_cast<size_t>(pixels) * static_cast<size_t>(bytesPerPixel)) == 0)
                continue;
            const int32_t start = x + FirstDiffering(now + at, before + at, pixels, bytesPerPixel);
            const int32_t end = x + LastDiffering(now + at, before + at, pixels, bytesPerPixel) + 1;
            if (piece.height != 0 && start - (piece.x + piece.width) <= kBlockPixels) {
                piece.width = end - piece.x;
                continue;
            }
            if (piece.height != 0) take();
            piece = HostRect{start, y, end - start, 1};
        }
        if (piece.height != 0) take();
    }
    return count;
}
