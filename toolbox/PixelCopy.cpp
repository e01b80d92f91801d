// CopyBits and CopyMask: choosing the copier, computing the stretch steps and
// clipping both rectangles before any pixel is touched.

#include "toolbox/PixelCopy.h"

#include "toolbox/Copiers.h"

#include "platform/Forbidden.h"

namespace {

// A rectangle under clipping: sides move by proportions that can leave the
// 16-bit range before the final test.
struct Area {
    int64_t top;
    int64_t left;
    int64_t bottom;
    int64_t right;
};

Area AreaOf(const Rect& rect) { return Area{rect.top, rect.left, rect.bottom, rect.right}; }
Rect RectOf(const Area& area)
{
    // The casts keep the values only once Inside has passed, because the bounds it compares with
    // are 16-bit themselves.
    return Rect{static_cast<int16_t>(area.top), static_cast<int16_t>(area.left), static_cast<int16_t>(area.bottom),
                static_cast<int16_t>(area.right)};
}

// An area that clipping has emptied or turned inside out fails the first two tests, so true also
// means there is at least one pixel to copy.
bool Inside(const Area& area, const Rect& bounds)
{
    return area.left < area.right && area.top < area.bottom && area.top >= bounds.top && area.left >= bounds.left &&
           area.bottom <= bounds.bottom && area.right <= bounds.right;
}

// Cuts `cut` to the bounds one side at a time, moving the matching side of
// `other` by the same share of its own extent (other extent / cut extent).
void ClipProportionally(Area& cut, const Rect& bounds, Area& other, int64_t cutWidth, int64_t cutHeight,
                        int64_t otherWidth, int64_t otherHeight)
{
    // With cut.top at -10, bounds.top at 0, a cut height of 100 and an other height of 200,
    // other.top moves down by 10 * 200 / 100 = 20. The extents are passed in rather than measured
    // here, because the areas shrink as sides are cut while the scale must stay that of the full
    // rectangles.
    if (cut.top < bounds.top) {
        other.top += (bounds.top - cut.top) * otherHeight / cutHeight;
        cut.top = bounds.top;
    }
    if (cut.left < bounds.left) {
        other.left += (bounds.left - cut.left) * otherWidth / cutWidth;
        cut.left = bounds.left;
    }
    if (cut.bottom > bounds.bottom) {
        other.bottom -= (cut.bottom - bounds.bottom) * otherHeight / cutHeight;
        cut.bottom = bounds.bottom;
    }
    if (cut.right > bounds.right) {
        other.right -= (cut.right - bounds.right) * otherWidth / cutWidth;
        cut.right = bounds.right;
    }
}

// The step is source pixels per destination pixel in 16.16 fixed point: 100 onto 200 gives 32768,
// a half. The shift is done in 64 bits because an extent of 32768 or more would overflow 32. The
// destination extent must not be zero, which the callers' EmptyRect tests ensure.
int32_t Step(int32_t sourceExtent, int32_t destinationExtent)
{
    return static_cast<int32_t>((static_cast<int64_t>(sourceExtent) << 16) / destinationExtent);
}

}  // namespace

void CopyBits(const PixMap* source, PixMap* destination, const Rect* sourceRect, const Rect* destinationRect,
              int16_t mode)
{
    if (source == nullptr || destination == nullptr || sourceRect == nullptr || destinationRect == nullptr) return;
    if (source->baseAddr == nullptr || destination->baseAddr == nullptr) return;
    // An empty rectangle copies nothing, and would divide by zero below.
    if (EmptyRect(sourceRect) || EmptyRect(destinationRect)) return;

    const int32_t sourceWidth = RectWidth(*sourceRect), sourceHeight = RectHeight(*sourceRect);
    const int32_t destinationWidth = RectWidth(*destinationRect), destinationHeight = RectHeight(*destinationRect);
    const bool stretched = sourceWidth != destinationWidth || sourceHeight != destinationHeight;
    Copier copier = nullptr;
    if (mode == kModeTransparent) {
        // Its source is read as 8-bit indexes and its destination written as 16-bit pixels.
        if (!stretched && source->depth == 8 && destination->depth == 16) copier = CopyTransparent;
    } else {
        copier = FindCopier(mode, stretched, CopierSlot(source->depth, destination->depth));
    }
    if (copier == nullptr) return;

    CopyJob job{};
    job.source = source;
    job.destination = destination;
    // The steps come from the full rectangles, before clipping, so a partly hidden picture keeps
    // its scale. Starting half a step in samples near the middle of each destination pixel's
    // share: 100 onto 50 gives a step of 131072 (2.0) and a start of 65536 (1.0). Unstretched jobs
    // leave all four at zero.
    if (stretched) {
        job.stepH = Step(sourceWidth, destinationWidth);
        job.stepV = Step(sourceHeight, destinationHeight);
        job.startH = job.stepH / 2;
        job.startV = job.stepV / 2;
    }
    Area from = AreaOf(*sourceRect);
    Area to = AreaOf(*destinationRect);
    // Each pass cuts one rectangle and shifts the other, so the second starts from what the first
    // left. Take a source 100 wide from -10 and a destination 200 wide from 0, both views' content
    // starting at 0 and 50: the first pass moves to.left to 20, the second cuts it to 50 and moves
    // from.left to 0 + 30 * 100 / 200 = 15.
    ClipProportionally(from, source->bounds, to, sourceWidth, sourceHeight, destinationWidth, destinationHeight);
    ClipProportionally(to, destination->bounds, from, destinationWidth, destinationHeight, sourceWidth, sourceHeight);
    // The divisions truncate and the second pass moves the source again, so both areas are tested
    // once more before a copier gets them.
    if (!Inside(to, destination->bounds) || !Inside(from, source->bounds)) return;
    job.sourceRect = RectOf(from);
    job.destinationRect = RectOf(to);
    copier(job);
}

void CopyMask(const PixMap* source, const PixMap* mask, PixMap* destination, const Rect* sourceRect,
              const Rect* maskRect, const Rect* destinationRect)
{
    if (source == nullptr || mask == nullptr || destination == nullptr || sourceRect == nullptr ||
        maskRect == nullptr || destinationRect == nullptr)
        return;
    if (source->baseAddr == nullptr || mask->baseAddr == nullptr || destination->baseAddr == nullptr) return;
    if (EmptyRect(sourceRect) || EmptyRect(maskRect) || EmptyRect(destinationRect)) return;
    // Mask pixels are read as 16-bit values.
    if (mask->depth != 16) return;

    const bool stretched = RectWidth(*sourceRect) != RectWidth(*destinationRect) ||
                           RectHeight(*sourceRect) != RectHeight(*destinationRect);
    const Copier copier = FindMaskCopier(stretched, CopierSlot(source->depth, destination->depth));
    if (copier == nullptr) return;

    CopyJob job{};
    job.source = source;
    job.destination = destination;
    job.mask = mask;
    // Unlike CopyBits, the start offsets stay zero here, and the mask's size plays no part in
    // choosing the copier or the steps.
    if (stretched) {
        job.stepH = Step(RectWidth(*sourceRect), RectWidth(*destinationRect));
        job.stepV = Step(RectHeight(*sourceRect), RectHeight(*destinationRect));
    }
    Area from = AreaOf(*sourceRect);
    Area masked = AreaOf(*maskRect);
    Area to = AreaOf(*destinationRect);
    const Rect& bounds = destination->bounds;
    // All three areas move by the same number of pixels, so in an unstretched copy each mask pixel
    // still belongs to its source pixel: a destination top of -5 against bounds from 0 skips five
    // rows in each.
    if (to.top < bounds.top) {
        const int64_t moved = bounds.top - to.top;
        to.top += moved;
        from.top += moved;
        masked.top += moved;
    }
    if (to.left < bounds.left) {
        const int64_t moved = bounds.left - to.left;
        to.left += moved;
        from.left += moved;
        masked.left += moved;
    }
    // Just the destination is cut at the bottom and right; the source and mask areas keep those
    // sides.
    if (to.bottom > bounds.bottom) to.bottom = bounds.bottom;
    if (to.right > bounds.right) to.right = bounds.right;
    // The source and mask are not clipped to their own views. If either reaches one pixel outside,
    // the whole copy is dropped.
    if (!Inside(to, bounds) || !Inside(from, source->bounds) || !Inside(masked, mask->bounds)) return;
    job.sourceRect = RectOf(from);
    job.maskRect = RectOf(masked);
    job.destinationRect = RectOf(to);
    copier(job);
}
