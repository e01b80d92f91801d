/*
 * Finds sprites that touch, from a cheap rectangle test to an exact test of opaque pixels.
 * CollideSpriteLayers pairs two layers by rectangle and leaves finer decisions to the collision
 * procedure it calls. The exact tests fetch the current frame's stream through StreamOf, turn
 * sprite coordinates into frame rows and bytes, and walk that window. SpriteIntersects keeps one
 * sprite's opaque runs in a shared scratch list and searches it with the other's runs.
 */
#include "sprites/Collisions.h"

#include <algorithm>
#include <vector>

#include "sprites/Assertions.h"
#include "sprites/LayerWalk.h"
#include "sprites/RunLength.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteWorld.h"

#include "platform/Forbidden.h"

namespace {

void RequireLayer(bool condition, int32_t line)
{
    if (!condition) FailAssertion("SpriteLayer", line);
}

void RequireSprite(bool condition, int32_t line)
{
    if (!condition) FailAssertion("Sprite", line);
}

bool OverlapsStrictly(const Rect& a, const Rect& b)
{
    // Edges are half-open: a rectangle ending at 10 and one starting at 10 share no pixel and do
    // not overlap.
    return a.top < b.bottom && b.top < a.bottom && a.left < b.right && b.left < a.right;
}

bool Collides(const Sprite* sprite) { return sprite->visible && !sprite->collisionExempt; }

// The current frame's stream, which the sprite's locked block holds.
struct Stream {
    const uint8_t* start;
    // Bytes from start to the end of the handle's block, the limit handed to the walk.
    size_t size;
    int32_t widthBytes;
    int32_t rows;
    int16_t depthShift;
};

Stream StreamOf(const Sprite* sprite)
{
    const SpriteFrame* frame = sprite->currentFrame;
    RequireSprite(frame != nullptr && frame->locked && frame->rleStream != nullptr && frame->rleHandle != nullptr,
                  __LINE__);
    const auto* block = reinterpret_cast<const uint8_t*>(*frame->rleHandle);
    const size_t total = GetHandleSize(frame->rleHandle);
    const size_t offset = static_cast<size_t>(frame->rleStream - block);
    // One test covers both ends: a stream pointer before the block gives a negative difference,
    // which becomes a huge size_t and fails too.
    RequireSprite(offset <= total, __LINE__);
    return Stream{frame->rleStream, total - offset, RectWidth(frame->frameRect) << frame->depthShift,
                  RectHeight(frame->frameRect), frame->depthShift};
}

// An opaque run in the coordinates of the overlap: row from its top, bytes
// from its left edge.
struct Span {
    int32_t row;
    int32_t from;
    int32_t to;
};

struct SpanCollector {
    std::vector<Span>* spans;
    int32_t top;  // the overlap's place in the frame
    int32_t left;
};

struct SpanTester {
    const std::vector<Span>* spans;
    int32_t top;
    int32_t left;
    bool hit;
};

// The overlap of the two rectangles in one sprite's frame: rows top..bottom,
// bytes left..right.
struct Window {
    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
};

Window WindowIn(const Sprite* sprite, const Rect& overlap, int16_t depthShift)
{
    const Rect& dest = sprite->destRect;
    // Rows stay as they are and columns become bytes: an overlap starting 10 pixels into the
    // sprite at shift 1 has left 20.
    return Window{overlap.top - dest.top, (overlap.left - dest.left) << depthShift, overlap.bottom - dest.top,
                  (overlap.right - dest.left) << depthShift};
}

// Spans come out of the walk row by row, left to right, which keeps the list
// ordered for the search below.
std::vector<Span>& ScratchSpans()
{
    // Static so that the memory is kept from one test to the next. A second call empties the list
    // an earlier caller still holds, so uses must not nest.
    static std::vector<Span> spans;
    spans.clear();
    return spans;
}

}  // namespace

void CollideSpriteLayers(SpriteWorld* world, SpriteLayer* layerA, SpriteLayer* layerB)
{
    RequireLayer(world != nullptr && layerA != nullptr && layerB != nullptr, __LINE__);
    if (!world->tickDue) return;
    for (Sprite* a = layerA->firstSprite; a != nullptr;) {
        Sprite* nextA = a->next;
        if (Collides(a) && a->collisionProc != nullptr) {
            for (Sprite* b = layerB->firstSprite; b != nullptr;) {
                Sprite* nextB = b->next;
                // The test b != a matters when both arguments are the same layer; a pair can then
                // be met twice, once from either side. The rectangles are read afresh for each B,
                // so a move made by the procedure counts at once.
                if (b != a && Collides(b) && OverlapsStrictly(a->destRect, b->destRect)) {
                    Rect overlap{};
                    SectRect(&a->destRect, &b->destRect, &overlap);
                    a->collisionProc(a, b, &overlap);
                    if (a->layer != layerA) break;
                }
                b = NextInLayer(b, nextB, layerB);
            }
        }
        a = NextInLayer(a, nextA, layerA);
    }
}

bool SpriteRectsTouch(const Sprite* sprite, const Rect* rect)
{
    RequireSprite(sprite != nullptr && rect != nullptr, __LINE__);
    return OverlapsStrictly(sprite->destRect, *rect);
}

bool SpritesWithinRadius(const Sprite* a, const Sprite* b)
{
    RequireSprite(a != nullptr && b != nullptr, __LINE__);
    const int32_t halfA = RectWidth(a->destRect) / 2;
    const int32_t halfB = RectWidth(b->destRect) / 2;
    const int64_t dv = Wrap16((a->destRect.top + halfA) - (b->destRect.top + halfB));
    const int64_t dh = Wrap16((a->destRect.left + halfA) - (b->destRect.left + halfB));
    const int64_t reach = halfA + halfB;
    // Widths 20 and 10 give a reach of 15; centres 9 and 12 apart give 81 + 144 = 225, which is
    // not below 225, so a bare touch does not count. The products are 64-bit to leave room for the
    // squares.
    return dv * dv + dh * dh < reach * reach;
}

// Both streams are walked over the overlap only: the opaque spans of A are
// noted, then each opaque span of B is looked up among them. Pixels collide
// only where a byte is opaque in both.
bool SpriteIntersects(const Sprite* a, const Sprite* b)
{
    RequireSprite(a != nullptr && b != nullptr, __LINE__);
    // Both sprites need a locked frame with a stream even when they turn out to lie apart, as
    // StreamOf checks this before the rectangles are compared.
    const Stream streamA = StreamOf(a);
    const Stream streamB = StreamOf(b);
    const Rect overlap{std::max(a->destRect.top, b->destRect.top), std::max(a->destRect.left, b->destRect.left),
                       std::min(a->destRect.bottom, b->destRect.bottom),
                       std::min(a->destRect.right, b->destRect.right)};
    if (overlap.top >= overlap.bottom || overlap.left >= overlap.right) return false;

    std::vector<Span>& spans = ScratchSpans();
    const Window wa = WindowIn(a, overlap, streamA.depthShift);
    SpanCollector collector{&spans, wa.top, wa.left};
    WalkRLEFrameClipped(
        streamA.start, streamA.size, streamA.widthBytes, streamA.rows, wa.top, wa.left, wa.bottom, wa.right,
        [](const RLERun& run, void* context) {
            auto* c = static_cast<SpanCollector*>(context);
            c->spans->push_back(Span{run.row - c->top, run.x - c->left, run.x - c->left + run.count});
        },
        &collector);
    if (spans.empty()) return false;

    const Window wb = WindowIn(b, overlap, streamB.depthShift);
    SpanTester tester{&spans, wb.top, wb.left, false};
    WalkRLEFrameClipped(
        streamB.start, streamB.size, streamB.widthBytes, streamB.rows, wb.top, wb.left, wb.bottom, wb.right,
        [](const RLERun& run, void* context) {
            auto* t = static_cast<SpanTester*>(context);
            // The callback returns nothing that could end the walk, so after a hit the remaining
            // runs are just passed over.
            if (t->hit) return;
            // Say the overlap starts at byte 10 of A and byte 0 of B. A's run of 5 bytes at 12 was
            // stored as 2..7, and B's run of 3 bytes at 6 probes 6..9: the span ends after 6 and
            // starts before 9, a hit.
            const Span probe{run.row - t->top, run.x - t->left, run.x - t->left + run.count};
            // The first span of A on that row that ends after the probe starts.
            const auto it = std::lower_bound(
                t->spans->begin(), t->spans->end(), probe,
                [](const Span& s, const Span& p) { return s.row < p.row || (s.row == p.row && s.to <= p.from); });
            // The search may land on a later row, or on a span wholly right of the probe; neither
            // is a hit.
            t->hit = it != t->spans->end() && it->row == probe.row && it->from < probe.to;
        },
        &tester);
    return tester.hit;
}

bool SpriteHitsPoint(const Sprite* sprite, Point point)
{
    RequireSprite(sprite != nullptr, __LINE__);
    const Stream stream = StreamOf(sprite);
    const Rect& dest = sprite->destRect;
    if (point.h < dest.left || point.h > dest.right || point.v < dest.top || point.v > dest.bottom) return false;
    const int32_t row = point.v - dest.top;
    const int32_t x = (point.h - dest.left) << stream.depthShift;
    bool hit = false;
    // The window is one row high and one byte wide, the first byte of the point's pixel, so a
    // single reported run settles the answer.
    WalkRLEFrameClipped(
        stream.start, stream.size, stream.widthBytes, stream.rows, row, x, row + 1, x + 1,
        [](const RLERun&, void* context) { *static_cast<bool*>(context) = true; }, &hit);
    return hit;
}
