/*
 * Finds where a frame differs from the last one recorded and reports it as a short list of
 * rectangles. TakeScreenPrints sizes and fills a ScreenPrints, and FindChangedRects relies on that
 * size without checking it, so prints that fail ScreenPrintsFit have to be taken again first.
 * FindChangedRects turns the changed blocks of a row into pieces one pixel high, and AddPiece
 * merges these into the caller's array.
 */
#include "platform/ScreenChanges.h"

#include <algorithm>

#include "platform/Forbidden.h"

namespace {

// Unchanged rows between two changed ones that are converted with them rather
// than start a rectangle of their own.
constexpr int32_t kJoinedRows = 8;

// Rounds up so that a partial last block counts: width 640 gives 10 blocks, width 650 gives 11.
int32_t BlocksPerRow(int32_t width) { return (width + kScreenBlockPixels - 1) / kScreenBlockPixels; }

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
    // Pieces arrive from the top row down, so only the gap below r needs a limit. With r ending at
    // row 12, a piece at row 20 joins and one at row 21 does not.
    return piece.y - (r.y + r.height) <= kJoinedRows && piece.x <= r.x + r.width + kScreenBlockPixels &&
           r.x <= piece.x + piece.width + kScreenBlockPixels;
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
    // The array is full here, and a capacity of at least 1 makes index 0 valid. On equal growth
    // the earlier rectangle wins.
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

void TakeScreenPrints(const uint8_t* frame, int32_t rowBytes, int32_t width, int32_t height, int32_t bytesPerPixel,
                      ScreenPrints& prints)
{
    prints.width = width;
    prints.height = height;
    prints.bytesPerPixel = bytesPerPixel;
    const int32_t blocks = BlocksPerRow(width);
    prints.blocks.resize(static_cast<size_t>(blocks) * static_cast<size_t>(height));
    prints.row.resize(static_cast<size_t>(blocks));
    for (int32_t y = 0; y < height; ++y) {
        // The length given is the pixels' bytes, not rowBytes, so padding at a row's end is not
        // part of the prints.
        HostPrints_Row(frame + static_cast<ptrdiff_t>(y) * rowBytes, width * bytesPerPixel,
                       kScreenBlockPixels * bytesPerPixel, prints.blocks.data() + static_cast<ptrdiff_t>(y) * blocks);
    }
}

bool ScreenPrintsFit(const ScreenPrints& prints, int32_t width, int32_t height, int32_t bytesPerPixel)
{
    return prints.width == width && prints.height == height && prints.bytesPerPixel == bytesPerPixel &&
           prints.row.size() == static_cast<size_t>(BlocksPerRow(width)) &&
           prints.blocks.size() == prints.row.size() * static_cast<size_t>(height);
}

int32_t FindChangedRects(const uint8_t* frame, int32_t rowBytes, ScreenPrints& prints, HostRect* rects,
                         int32_t capacity)
{
    const int32_t width = prints.width;
    const int32_t blocks = BlocksPerRow(width);
    HostPrint* now = prints.row.data();
    HostPrint* print = prints.blocks.data();
    int32_t count = 0;
    for (int32_t y = 0; y < prints.height; ++y, print += blocks) {
        HostPrints_Row(frame + static_cast<ptrdiff_t>(y) * rowBytes, width * prints.bytesPerPixel,
                       kScreenBlockPixels * prints.bytesPerPixel, now);
        HostRect piece{0, y, 0, 0};
        for (int32_t block = 0; block < blocks; ++block) {
            if (now[block] == print[block]) continue;
            // Stored at once, so the next call compares with this frame and a change is reported
            // only once.
            print[block] = now[block];
            // Changed blocks at most a block apart make one piece.
            const int32_t x = block * kScreenBlockPixels;
            // The last block is cut at the frame's edge: at width 650, block 10 runs from 640 to
            // 650.
            const int32_t end = std::min(x + kScreenBlockPixels, width);
            // Height 0 means no piece is open yet. With blocks 0 and 2 changed, the gap is 128 -
            // 64 = 64, so the piece grows to 192 pixels and takes in unchanged block 1.
            if (piece.height != 0 && x - (piece.x + piece.width) <= kScreenBlockPixels) {
                piece.width = end - piece.x;
                continue;
            }
            if (piece.height != 0) AddPiece(piece, rects, count, capacity);
            piece = HostRect{x, y, end - x, 1};
        }
        // The row's last piece is still open when the blocks run out.
        if (piece.height != 0) AddPiece(piece, rects, count, capacity);
    }
    return count;
}
