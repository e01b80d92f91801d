/*
 * Draws straight and jagged beams as bundles of parallel one-pixel lines, and erases them by
 * copying the same area from another frame. Straight beams pass through Offset, ClipLineToRect and
 * a LinePath walk both when drawn and when erased. Jagged beams bend at random points that are not
 * stored, so their erasing copies squares around the undisplaced path instead. Nothing about a
 * beam is remembered between calls: the erasing call has to be given the same ends, width, glow
 * step, density and jitter as the drawing call, or pixels stay behind.
 */
#include "sprites/BeamLines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "sprites/Assertions.h"
#include "sprites/Blitters.h"
#include "sprites/SpriteWorldUtils.h"
#include "toolbox/GameRandom.h"

#include "platform/Forbidden.h"

namespace {

// Callers pass their own __LINE__, so the alert names the check that failed and not this function.
void Require(bool condition, int32_t line)
{
    if (!condition) FailAssertion("SWBeams", line);
}

// The Bresenham walk every line operation shares: the major axis is the
// longer extent (vertical on a tie), the minor error starts at half the major
// extent, and the path has major + 1 points.
struct LinePath {
    int32_t h;
    int32_t v;
    int32_t dh;  // extents, not signed
    int32_t dv;
    int32_t stepH;
    int32_t stepV;
    int32_t major;
    int32_t error;
    bool horizontalMajor;

    LinePath(Point start, Point end)
        : h(start.h),
          v(start.v),
          dh(std::abs(end.h - start.h)),
          dv(std::abs(end.v - start.v)),
          stepH(end.h < start.h ? -1 : 1),
          stepV(end.v < start.v ? -1 : 1),
          major(std::max(dh, dv)),
          error(major / 2),
          horizontalMajor(dh > dv)
    {}

    // Advances one pixel along the major axis, and along the minor axis only when error falls
    // below 0. From h 0, v 0 to h 5, v 2 the error starts at 2 and v runs 0, 0, 1, 1, 2, 2, so
    // step number major lands exactly on the end. Callers stop there; the path itself does not
    // check.
    void Step()
    {
        if (horizontalMajor) {
            h += stepH;
            error -= dv;
            if (error < 0) {
                v += stepV;
                error += dh;
            }
        } else {
            v += stepV;
            error -= dh;
            if (error < 0) {
                h += stepH;
                error += dv;
            }
        }
    }
};

bool Inside(int32_t h, int32_t v, const Rect& rect)
{
    // The right and bottom edges are outside: a rectangle from 0 to 4 holds 0 to 3.
    return h >= rect.left && h < rect.right && v >= rect.top && v < rect.bottom;
}

bool SamePoint(Point a, Point b) { return a.h == b.h && a.v == b.v; }

int16_t Clamp16(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)); }

// A parallel line's ends: offset on the beam's minor axis. Far off-screen
// coordinates saturate rather than wrap to the other side of the plane.
Point Offset(Point p, bool minorHorizontal, int32_t offset)
{
    // Point takes v before h. Moving both ends by the same amount keeps the slope, so neighbouring
    // offsets lie side by side.
    if (minorHorizontal) return Point{p.v, Clamp16(p.h + offset)};
    return Point{Clamp16(p.v + offset), p.h};
}

// Beams whose ends both lie beyond one side of the frame grown by 32 pixels
// are not drawn or erased at all.
bool TriviallyOutside(const SpriteFrame* frame, Point start, Point end)
{
    constexpr int32_t kMargin = 32;
    const Rect& r = frame->frameRect;
    // With a left edge of 0, two ends at h -33 skip the beam, while -32 does not. Ends beyond
    // different sides pass this test and are left to the clipping of each line.
    return (start.h < r.left - kMargin && end.h < r.left - kMargin) ||
           (start.h >= r.right + kMargin && end.h >= r.right + kMargin) ||
           (start.v < r.top - kMargin && end.v < r.top - kMargin) ||
           (start.v >= r.bottom + kMargin && end.v >= r.bottom + kMargin);
}

// The minor axis is horizontal when the vertical extent is at least the
// horizontal one.
bool MinorHorizontal(Point start, Point end) { return std::abs(end.v - start.v) >= std::abs(end.h - start.h); }

// A walk moves one major pixel per step, so for two points on one path this is the number of steps
// between them.
int32_t MajorDistance(Point from, Point to, bool horizontalMajor)
{
    return horizontalMajor ? std::abs(to.h - from.h) : std::abs(to.v - from.v);
}

// Glow rings of a straight beam: from level 16 down by the glow step while
// above 2. None without a positive step.
int32_t GlowRingCount(int16_t glowStep)
{
    // A step of 0 would never bring the level down and the loop would not end. A step of 3 gives
    // levels 16, 13, 10, 7 and 4, so five rings.
    if (glowStep <= 0) return 0;
    int32_t rings = 0;
    for (int32_t level = 16; level > 2; level -= glowStep) ++rings;
    return rings;
}

struct JaggedShape {
    int32_t segments;  // n: the path is cut into n equal steps
    double stepH;
    double stepV;
};

// n = major extent x density / 100, at least 1. With the density clamped to
// 100 no path has more points than pixels.
JaggedShape ShapeOf(Point start, Point end, int16_t segmentDensity)
{
    const int32_t dh = end.h - start.h;
    const int32_t dv = end.v - start.v;
    const int32_t major = std::max(std::abs(dh), std::abs(dv));
    const int32_t density = std::clamp<int32_t>(segmentDensity, 0, kMaxSegmentDensity);
    // The minimum of 1 also keeps the divisions below valid when the density or the extent is 0. A
    // beam 100 wide and 40 high at density 10 gets 10 segments with steps of 10.0 and 4.0.
    const int32_t n = std::max<int32_t>(1, static_cast<int32_t>(major * density * 0.01));
    return JaggedShape{n, static_cast<double>(dh) / n, static_cast<double>(dv) / n};
}

int32_t StraightH(Point start, const JaggedShape& shape, int32_t k)
{
    // Each point is computed from the start, not from the point before it, so the rounding toward
    // zero does not add up along the beam.
    return start.h + static_cast<int32_t>(k * shape.stepH);
}

int32_t StraightV(Point start, const JaggedShape& shape, int32_t k)
{
    return start.v + static_cast<int32_t>(k * shape.stepV);
}

// (random value modulo 2 x jitter + 1) - jitter, from the game's generator.
int32_t Displacement(int32_t jitter) { return GameRandomInt(static_cast<int16_t>(2 * jitter + 1)) - jitter; }

void DrawJaggedSegment(SpriteFrame* frame, Point from, Point to, uint16_t color, int32_t width, int16_t level,
                       bool minorHorizontal, bool lastSegment)
{
    int32_t fall = 0;
    // The centre line has the full level and each pair further out loses an equal share, down to 1
    // at the least. Width 3 at level 32 loses 8 a line: 32, 24, 16.
    for (int32_t i = 0; i < width; ++i) {
        const int16_t lineLevel = static_cast<int16_t>(std::max(level - fall, 1));
        const auto draw = [&](int32_t offset) {
            DrawFadedLine(FadedLine{frame, Offset(from, minorHorizontal, offset), Offset(to, minorHorizontal, offset),
                                    color, lineLevel, lineLevel, 0, static_cast<int16_t>(lastSegment ? 32 : 0)});
        };
        draw(i);
        if (i > 0) draw(-i);
        fall += 32 / (width + 1);
    }
}

}  // namespace

// Cuts a line to the pixels of its own path that lie in the rectangle, both ends included. When
// none do, it gives false and leaves the ends as they were. The time taken grows with the length
// of the whole line, not just its visible part.
bool ClipLineToRect(Point* start, Point* end, const Rect* rect)
{
    if (Inside(start->h, start->v, *rect) && Inside(end->h, end->v, *rect)) return true;
    LinePath path(*start, *end);
    bool found = false;
    Point first{};
    Point last{};
    for (int32_t i = 0; i <= path.major; ++i) {
        if (Inside(path.h, path.v, *rect)) {
            const Point here{static_cast<int16_t>(path.v), static_cast<int16_t>(path.h)};
            if (!found) first = here;
            last = here;
            found = true;
        } else if (found) {
            // Each coordinate of the walk only ever moves one way, so a path that has left the
            // rectangle cannot enter it again.
            break;
        }
        path.Step();
    }
    if (!found) return false;
    *start = first;
    *end = last;
    return true;
}

// Blends one line, its level changing by at most one per pixel within the fades. With start level
// 8, level 16 and fade-in 4, the first pixels have 8, 9, 10, 11, 12 and the next jumps to 16. A
// fade-out of 8 then takes the last eight pixels from 15 down to 8.
void DrawFadedLine(const FadedLine& line)
{
    SpriteFrame* frame = line.frame;
    if (frame == nullptr) return;
    Require(frame->locked && frame->baseAddr != nullptr && frame->depth == 16, __LINE__);
    Point start = line.start;
    Point end = line.end;
    if (!ClipLineToRect(&start, &end, &frame->frameRect)) return;
    // Taken from the unclipped line, since a short clipped remainder can have a different major
    // axis.
    const bool horizontalMajor = LinePath(line.start, line.end).horizontalMajor;
    // Pixels clipped off an end use up that end's fade. A fade-out of 20 with 5 pixels cut off
    // becomes 15 and so still begins at the same place on the line.
    const int32_t fadeIn = std::clamp<int32_t>(line.fadeIn - MajorDistance(line.start, start, horizontalMajor), 0, 32);
    const int32_t fadeOut = std::clamp<int32_t>(line.fadeOut - MajorDistance(line.end, end, horizontalMajor), 0, 32);
    const int32_t full = std::clamp<int32_t>(line.level, 0, 32);
    int32_t level = fadeIn > 0 ? std::clamp<int32_t>(line.startLevel, 0, 32) : full;

    LinePath path(start, end);
    const auto plot = [&] {
        if (level == 0) return;
        uint8_t* at = FramePixel(frame, path.h, path.v);
        StorePixel16(at, BlendPixel555(LoadPixel16(at), line.color, level));
    };
    plot();
    for (int32_t i = 1; i <= path.major; ++i) {
        path.Step();
        if (i <= fadeIn) {
            if (level < full) ++level;
        } else if (path.major - i < fadeOut) {
            // A line dimmer than its fade-out is long reaches 0 early and ends there, short of its
            // end point.
            if (level == 0) return;
            --level;
        } else {
            level = full;
        }
        plot();
    }
}

// Copies one line's pixels unblended between the same coordinates of two frames. Unlike
// DrawFadedLine, it treats a null frame as a fatal error.
void CopyLine(SpriteFrame* source, SpriteFrame* destination, Point start, Point end)
{
    Require(source != nullptr && destination != nullptr && source->locked && destination->locked, __LINE__);
    Require(source->depthShift == destination->depthShift, __LINE__);
    if (SamePoint(start, end)) return;
    // Both frames are read or written at the same places: keep to the part
    // they share, so that a smaller source is never read past its pixels.
    Rect shared{};
    if (!SectRect(&source->frameRect, &destination->frameRect, &shared)) return;
    if (!ClipLineToRect(&start, &end, &shared)) return;
    // Pixels are copied as raw bytes, which is why the depths must match; a depthShift of 1 means
    // 2 bytes.
    const size_t pixelBytes = size_t{1} << destination->depthShift;
    LinePath path(start, end);
    for (int32_t i = 0;; ++i) {
        std::memcpy(FramePixel(destination, path.h, path.v), FramePixel(source, path.h, path.v), pixelBytes);
        if (i == path.major) break;
        path.Step();
    }
}

void DrawBeamClipped(SpriteFrame* frame, Point start, Point end, uint16_t color, int16_t width, uint16_t glowColor,
                     int16_t glowStep)
{
    if (frame == nullptr || SamePoint(start, end) || TriviallyOutside(frame, start, end)) return;
    const bool minorHorizontal = MinorHorizontal(start, end);
    const int32_t lines = std::clamp<int32_t>(width, 0, kMaxBeamWidth);
    const auto pair = [&](int32_t offset, uint16_t lineColor, int32_t level, int32_t startLevel, int32_t fadeIn,
                          int32_t fadeOut) {
        for (const int32_t side : {-offset, offset}) {
            DrawFadedLine(FadedLine{frame, Offset(start, minorHorizontal, side), Offset(end, minorHorizontal, side),
                                    lineColor, Clamp16(level), Clamp16(startLevel), Clamp16(fadeIn), Clamp16(fadeOut)});
            // The centre line has no second side, and blending it twice would make it too strong.
            if (offset == 0) break;
        }
    };
    // Levels 32, 16, then 0 and below: at most the core and one pair are seen.
    for (int32_t i = 0; i < lines && 32 - 16 * i > 0; ++i) {
        // The core fades out over 20 pixels and the pair beside it over 10.
        pair(i, color, 32 - 16 * i, 32 - 16 * i, 0, 20 - 10 * i);
    }
    const int32_t rings = GlowRingCount(glowStep);
    for (int32_t k = 0; k < rings; ++k) {
        // Rings start at offset lines, whatever the core loop drew. With width 2 and glow step 7
        // there are two: offset 2 at level 16 and offset 3 at level 9. Outer rings start dimmer
        // and have longer fades at both ends.
        pair(lines + k, glowColor, 16 - k * glowStep, 8 - 2 * k, 2 * k, 6 * k + 8);
    }
}

void DrawBeamBetweenFrames(SpriteFrame* source, SpriteFrame* destination, Point start, Point end, int16_t width,
                           int16_t glowStep)
{
    if (source == nullptr || destination == nullptr || TriviallyOutside(destination, start, end)) return;
    const bool minorHorizontal = MinorHorizontal(start, end);
    const int32_t lines = std::clamp<int32_t>(width, 0, kMaxBeamWidth);
    const auto pair = [&](int32_t offset) {
        CopyLine(source, destination, Offset(start, minorHorizontal, -offset), Offset(end, minorHorizontal, -offset));
        if (offset != 0) {
            CopyLine(source, destination, Offset(start, minorHorizontal, offset), Offset(end, minorHorizontal, offset));
        }
    };
    // One line more on each side than was drawn, then the glow rings.
    for (int32_t i = 0; i <= lines; ++i) pair(i);
    const int32_t rings = GlowRingCount(glowStep);
    // The first ring repeats the offset the loop above ended with, which only copies the same
    // pixels again.
    for (int32_t k = 0; k < rings; ++k) pair(lines + k);
}

// Draws a chain of straight segments through randomly displaced points, each starting where the
// last one ended. Both frames get the same points, so the random values are taken once per bend;
// windowFrame may be null.
void DrawBeamClippedThick(SpriteFrame* workFrame, SpriteFrame* windowFrame, Point start, Point end, uint16_t color,
                          int16_t width, int16_t segmentDensity, int16_t jitter, int16_t level)
{
    if (workFrame == nullptr || TriviallyOutside(workFrame, start, end)) return;
    const JaggedShape shape = ShapeOf(start, end, segmentDensity);
    if (shape.segments < 2) return;
    const int32_t lines = std::clamp<int32_t>(width, 0, kMaxBeamWidth);
    const int32_t spread = std::clamp<int32_t>(jitter, 0, kMaxBeamJitter);
    const bool minorHorizontal = MinorHorizontal(start, end);

    // Displaced points stay within the beam's bounding box, grown across it
    // (on the minor axis) by width + jitter.
    const int32_t grow = lines + spread;
    // A level beam at v 50 with width 2 and jitter 5 keeps its points between v 43 and 57, and h
    // within its two ends.
    const int32_t clampLeft = std::min(start.h, end.h) - (minorHorizontal ? grow : 0);
    const int32_t clampRight = std::max(start.h, end.h) + (minorHorizontal ? grow : 0);
    const int32_t clampTop = std::min(start.v, end.v) - (minorHorizontal ? 0 : grow);
    const int32_t clampBottom = std::max(start.v, end.v) + (minorHorizontal ? 0 : grow);

    Point from = start;
    // The final segment runs straight to the end and covers two steps, so 10 steps give 9
    // segments.
    for (int32_t k = 1; k < shape.segments; ++k) {
        const bool last = k == shape.segments - 1;
        Point to = end;
        if (!last) {
            // The vertical value is taken from the generator first; swapping these lines would
            // give a different shape for the same random sequence.
            const int32_t v = StraightV(start, shape, k) + Displacement(spread);
            const int32_t h = StraightH(start, shape, k) + Displacement(spread);
            to = Point{Clamp16(std::clamp(v, clampTop, clampBottom)), Clamp16(std::clamp(h, clampLeft, clampRight))};
        }
        DrawJaggedSegment(workFrame, from, to, color, lines, level, minorHorizontal, last);
        if (windowFrame != nullptr)
            DrawJaggedSegment(windowFrame, from, to, color, lines, level, minorHorizontal, last);
        from = to;
    }
}

void DrawBeamBetweenFramesThick(SpriteFrame* source, SpriteFrame* destination, Point start, Point end, int16_t width,
                                int16_t segmentDensity, int16_t jitter)
{
    if (source == nullptr || destination == nullptr || TriviallyOutside(destination, start, end)) return;
    const JaggedShape shape = ShapeOf(start, end, segmentDensity);
    const int32_t lines = std::clamp<int32_t>(width, 0, kMaxBeamWidth);
    const int32_t spread = std::clamp<int32_t>(jitter, 0, kMaxBeamJitter);
    // The radius covers width and jitter with room to spare, and is at least two steps so that
    // neighbouring squares overlap and reach both ends. Width 2 and jitter 5 give 17, but steps of
    // 10 raise it to 20.
    int32_t radius = static_cast<int32_t>((spread + lines) * 2.5);
    radius = std::max(
        {radius, static_cast<int32_t>(2 * std::abs(shape.stepV)), static_cast<int32_t>(2 * std::abs(shape.stepH))});
    Rect shared{};
    if (!SectRect(&source->frameRect, &destination->frameRect, &shared)) return;
    for (int32_t k = 1; k < shape.segments; ++k) {
        const int32_t v = StraightV(start, shape, k);
        const int32_t h = StraightH(start, shape, k);
        // A square wholly outside the shared area comes out with its edges touching or crossed,
        // and the empty test below drops it.
        const Rect square{Clamp16(std::max<int32_t>(v - radius, shared.top)),
                          Clamp16(std::max<int32_t>(h - radius, shared.left)),
                          Clamp16(std::min<int32_t>(v + radius, shared.bottom)),
                          Clamp16(std::min<int32_t>(h + radius, shared.right))};
        if (!EmptyRect(&square)) BlitRect(source, destination, &square, &square);
    }
}

void NoBeamHook() {}
