// The copiers. Every destination is 16-bit 5:5:5. A source pixel is read and
// converted by a small source reader (8-bit through a colour table, 16-bit as
// it is, 24-bit red, green, blue), then combined with the destination pixel by
// the mode's rule; the walks are shared by every reader and rule.

#include "toolbox/Copiers.h"

#include <algorithm>
#include <cstring>

#include "platform/Display.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/PortsInternal.h"
#include "toolbox/RowCopy.h"

#include "platform/Forbidden.h"

namespace {

// Five bits per channel, with red highest. The top bit belongs to no channel, so rules that
// combine by these masks clear it.
constexpr uint16_t kRed = 0x7C00;
constexpr uint16_t kGreen = 0x03E0;
constexpr uint16_t kBlue = 0x001F;

// Drops the low three bits of each channel. For example 255, 128, 8 become 31, 16, 1, which pack
// to 0x7E01.
uint16_t To555(uint8_t red, uint8_t green, uint8_t blue)
{
    return static_cast<uint16_t>((red >> 3) << 10 | (green >> 3) << 5 | blue >> 3);
}

// An 8-bit view without a colour table of its own holds palette indexes: the
// display's palette gives their colours.
const uint8_t* ColourTableOf(const PixMap* pixmap)
{
    return pixmap->colorTable != nullptr ? pixmap->colorTable : &gDisplay.palette[0][0];
}

// Converts the whole colour table once, on construction, so a pixel costs one lookup. The table
// must hold 256 entries of three bytes. A palette change during a copy has no effect on it.
struct Source8 {
    uint16_t colours[256];
    explicit Source8(const PixMap* pixmap)
    {
        const uint8_t* table = ColourTableOf(pixmap);
        for (int i = 0; i < 256; ++i) colours[i] = To555(table[i * 3], table[i * 3 + 1], table[i * 3 + 2]);
    }
    uint16_t operator()(const uint8_t* row, int32_t column) const { return colours[row[column]]; }
};

// The pixel goes through memcpy, which needs no alignment of the row address. The constructor
// ignores its argument, so the mask copiers can use the same reader for the mask.
struct Source16 {
    explicit Source16(const PixMap*) {}
    uint16_t operator()(const uint8_t* row, int32_t column) const
    {
        uint16_t pixel;
        std::memcpy(&pixel, row + column * 2, sizeof pixel);
        return pixel;
    }
};

struct Source24 {
    explicit Source24(const PixMap*) {}
    uint16_t operator()(const uint8_t* row, int32_t column) const
    {
        const uint8_t* pixel = row + column * 3;
        return To555(pixel[0], pixel[1], pixel[2]);
    }
};

// Ignores the destination pixel, which lets the combining walk serve as a plain copy.
struct Store {
    uint16_t operator()(uint16_t source, uint16_t) const { return source; }
};

// Each channel wraps on its own: no carry into its neighbour.
struct AddWrap {
    uint16_t operator()(uint16_t source, uint16_t destination) const
    {
        // Masking each sum drops the carry out of its channel. Red 20 + 15 gives 35, stored as 3;
        // blue 31 + 1 gives 0 and leaves green alone.
        return static_cast<uint16_t>((((source & kRed) + (destination & kRed)) & kRed) |
                                     (((source & kGreen) + (destination & kGreen)) & kGreen) |
                                     (((source & kBlue) + (destination & kBlue)) & kBlue));
    }
};

// The channels are compared in place, without shifting, because masked values of one channel keep
// their order. Red, green, blue of 10, 3, 0 over 4, 9, 0 gives 10, 9, 0.
struct AddMax {
    uint16_t operator()(uint16_t source, uint16_t destination) const
    {
        return static_cast<uint16_t>(std::max(source & kRed, destination & kRed) |
                                     std::max(source & kGreen, destination & kGreen) |
                                     std::max(source & kBlue, destination & kBlue));
    }
};

// Row n counts from the top of the clipped rectangle, not of the view, and the pointer is already
// at the rectangle's left edge, so walks index columns from 0.
uint16_t* DestinationRow(const CopyJob& job, int32_t n)
{
    return reinterpret_cast<uint16_t*>(
        PixelAddress(job.destination, job.destinationRect.left, job.destinationRect.top + n));
}

const uint8_t* SourceRow(const CopyJob& job, int32_t n)
{
    return PixelAddress(job.source, job.sourceRect.left, job.sourceRect.top + n);
}

// Sample n of a stretched walk: (start + n * step) >> 16, kept inside the
// clipped source, which rounding in the clipping can leave one short.
int32_t Sample(int64_t start, int64_t step, int32_t n, int32_t extent)
{
    // The sum is 64-bit, so n * step cannot overflow. With start 0 and step 0x8000 (half a pixel),
    // n = 3 gives 0x18000 >> 16 = 1. Just the upper end is limited, so start and step must not
    // lead below 0, and extent must be at least 1.
    const int64_t at = (start + n * step) >> 16;
    return static_cast<int32_t>(std::min<int64_t>(at, extent - 1));
}

// Walks the smaller width and height of the two rectangles, so a difference between them after
// clipping cannot carry it outside either one. It goes top-down and left to right with no
// provision for overlapping source and destination.
template <typename Source, typename Combine>
void CopySameSize(const CopyJob& job)
{
    const Source source(job.source);
    const Combine combine;
    const int32_t width = std::min(RectWidth(job.destinationRect), RectWidth(job.sourceRect));
    const int32_t height = std::min(RectHeight(job.destinationRect), RectHeight(job.sourceRect));
    for (int32_t n = 0; n < height; ++n) {
        const uint8_t* from = SourceRow(job, n);
        uint16_t* to = DestinationRow(job, n);
        for (int32_t m = 0; m < width; ++m) to[m] = combine(source(from, m), to[m]);
    }
}

// The destination's size sets the walk and the source is sampled to fill it. The source row is
// chosen once per destination row. Pixels are stored without a combining rule.
template <typename Source>
void CopySampled(const CopyJob& job)
{
    const Source source(job.source);
    const int32_t width = RectWidth(job.destinationRect);
    const int32_t height = RectHeight(job.destinationRect);
    const int32_t sourceWidth = RectWidth(job.sourceRect);
    const int32_t sourceHeight = RectHeight(job.sourceRect);
    for (int32_t n = 0; n < height; ++n) {
        const uint8_t* from = SourceRow(job, Sample(job.startV, job.stepV, n, sourceHeight));
        uint16_t* to = DestinationRow(job, n);
        int64_t at = job.startH;
        for (int32_t m = 0; m < width; ++m, at += job.stepH) {
            // The running sum gives the same column as Sample without a multiplication per pixel,
            // under the same upper limit. With startH 0 and stepH 0x18000 (1.5), the columns are
            // 0, 1, 3, 4.
            to[m] = source(from, static_cast<int32_t>(std::min<int64_t>(at >> 16, sourceWidth - 1)));
        }
    }
}

// The plain 16-bit copy moves whole rows. Between separate pixels the rows
// go in one block copy; within the same pixels they go bottom-up when the
// destination lies after the source, so that a scroll within one view reads
// each row before it is overwritten.
void CopyStraight16(const CopyJob& job)
{
    const int32_t width = std::min(RectWidth(job.destinationRect), RectWidth(job.sourceRect));
    const int32_t height = std::min(RectHeight(job.destinationRect), RectHeight(job.sourceRect));
    const size_t bytes = static_cast<size_t>(width) * 2;
    uint8_t* to = reinterpret_cast<uint8_t*>(DestinationRow(job, 0));
    const RowBlock from{SourceRow(job, 0), job.source->rowBytes};
    const ptrdiff_t toStride = job.destination->rowBytes;
    // The block copy is for rows that do not meet. When they do, the order of the rows matters and
    // the loop below takes over.
    if (!RowBlocksMeet(RowBlock{to, toStride}, from, height, bytes)) {
        CopyRowBlock(to, toStride, from, height, bytes);
        return;
    }
    // Scrolling down by one row sends row 0 to row 1. Going top-down would overwrite row 1 before
    // it had been copied to row 2.
    const bool upwards = to > from.first;
    for (int32_t i = 0; i < height; ++i) {
        const int32_t n = upwards ? height - 1 - i : i;
        // A sideways scroll makes the two rows themselves overlap, which memmove handles and
        // memcpy does not.
        std::memmove(DestinationRow(job, n), SourceRow(job, n), bytes);
    }
}

// A mask pixel of 0 lets the source through; any other value keeps the destination. The mask is
// read as 16-bit pixels, like the source, and its rectangle also limits the walk.
void CopyMaskSameSize(const CopyJob& job)
{
    const int32_t width =
        std::min({RectWidth(job.destinationRect), RectWidth(job.sourceRect), RectWidth(job.maskRect)});
    const int32_t height =
        std::min({RectHeight(job.destinationRect), RectHeight(job.sourceRect), RectHeight(job.maskRect)});
    const Source16 read(job.source);
    for (int32_t n = 0; n < height; ++n) {
        const uint8_t* from = SourceRow(job, n);
        const uint8_t* mask = PixelAddress(job.mask, job.maskRect.left, job.maskRect.top + n);
        uint16_t* to = DestinationRow(job, n);
        for (int32_t m = 0; m < width; ++m) {
            if (read(mask, m) == 0) to[m] = read(from, m);
        }
    }
}

// Mask and source are sampled with the same starts and steps, each kept inside its own rectangle.
// A mask pixel therefore governs the source pixel at the same offset, as long as neither is held
// at its edge.
void CopyMaskSampled(const CopyJob& job)
{
    const int32_t width = RectWidth(job.destinationRect);
    const int32_t height = RectHeight(job.destinationRect);
    const Source16 read(job.source);
    for (int32_t n = 0; n < height; ++n) {
        const uint8_t* from = SourceRow(job, Sample(job.startV, job.stepV, n, RectHeight(job.sourceRect)));
        const uint8_t* mask = PixelAddress(
            job.mask, job.maskRect.left, job.maskRect.top + Sample(job.startV, job.stepV, n, RectHeight(job.maskRect)));
        uint16_t* to = DestinationRow(job, n);
        for (int32_t m = 0; m < width; ++m) {
            if (read(mask, Sample(job.startH, job.stepH, m, RectWidth(job.maskRect))) == 0)
                to[m] = read(from, Sample(job.startH, job.stepH, m, RectWidth(job.sourceRect)));
        }
    }
}

// Five depth indexes for the source times five for the destination. A slot is source index * 5 +
// destination index, so 24 to 16 bits is 3 * 5 + 2 = 17. These constants must agree with
// DepthIndex and CopierSlot.
constexpr int32_t kSlots = 25;
constexpr int32_t kSlot8To16 = 1 * 5 + 2;
constexpr int32_t kSlot16To16 = 2 * 5 + 2;
constexpr int32_t kSlot24To16 = 3 * 5 + 2;

struct CopierTable {
    Copier slots[kSlots];
};

// The empty initialiser sets every slot to null, so a pair of depths not assigned here has no
// copier.
constexpr CopierTable MakeTable(Copier from8, Copier from16, Copier from24)
{
    CopierTable table{};
    table.slots[kSlot8To16] = from8;
    table.slots[kSlot16To16] = from16;
    table.slots[kSlot24To16] = from24;
    return table;
}

// The same-size 16-bit slot takes CopyStraight16 rather than CopySameSize, because it copes with a
// source and destination that share pixels.
constexpr CopierTable kCopy = MakeTable(CopySameSize<Source8, Store>, CopyStraight16, CopySameSize<Source24, Store>);
constexpr CopierTable kCopyStretched = MakeTable(CopySampled<Source8>, CopySampled<Source16>, CopySampled<Source24>);
// The two adding modes and the masks exist for 16-bit sources; the null entries make the finders
// report no copier for 8 and 24 bits.
constexpr CopierTable kAddWrap = MakeTable(nullptr, CopySameSize<Source16, AddWrap>, nullptr);
constexpr CopierTable kAddMax = MakeTable(nullptr, CopySameSize<Source16, AddMax>, nullptr);
constexpr CopierTable kMask = MakeTable(nullptr, CopyMaskSameSize, nullptr);
constexpr CopierTable kMaskStretched = MakeTable(nullptr, CopyMaskSampled, nullptr);

// No depth maps to 0, so slots 0 to 4 are never produced by CopierSlot.
int32_t DepthIndex(int32_t depth)
{
    switch (depth) {
        case 8: return 1;
        case 16: return 2;
        case 24: return 3;
        case 32: return 4;
        default: return -1;
    }
}

}  // namespace

// From 8 to 16 bits gives 1 * 5 + 2 = 7. A slot of 0 or more means that both depths are known, not
// that a copier exists: 32 to 16 bits gives 22, which is null in the tables.
int32_t CopierSlot(int32_t sourceDepth, int32_t destinationDepth)
{
    const int32_t from = DepthIndex(sourceDepth);
    const int32_t to = DepthIndex(destinationDepth);
    return from < 0 || to < 0 ? -1 : from * 5 + to;
}

// The range test also takes the -1 of CopierSlot, so its result can be passed on unchecked. The
// returned pointer must be tested before it is called.
Copier FindCopier(int16_t mode, bool stretched, int32_t slot)
{
    if (slot < 0 || slot >= kSlots) return nullptr;
    switch (mode) {
        case kModeCopy: return (stretched ? kCopyStretched : kCopy).slots[slot];
        case kModeAddWrap: return stretched ? nullptr : kAddWrap.slots[slot];
        case kModeAddMax: return stretched ? nullptr : kAddMax.slots[slot];
        default: return nullptr;
    }
}

Copier FindMaskCopier(bool stretched, int32_t slot)
{
    if (slot < 0 || slot >= kSlots) return nullptr;
    return (stretched ? kMaskStretched : kMask).slots[slot];
}

// The test is on the index, not the colour: index 0 is skipped whatever its table entry, while
// another index with the same colour is copied. Rows are read as bytes, so the source must be
// 8-bit. The steps in the job are not used, so there is no stretching.
void CopyTransparent(const CopyJob& job)
{
    const Source8 source(job.source);
    const int32_t width = std::min(RectWidth(job.destinationRect), RectWidth(job.sourceRect));
    const int32_t height = std::min(RectHeight(job.destinationRect), RectHeight(job.sourceRect));
    for (int32_t n = 0; n < height; ++n) {
        const uint8_t* from = SourceRow(job, n);
        uint16_t* to = DestinationRow(job, n);
        for (int32_t m = 0; m < width; ++m) {
            if (from[m] != 0) to[m] = source(from, m);
        }
    }
}
