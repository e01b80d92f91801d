// The run-length stream blitters: plain and tinted drawing of a sprite frame's
// stream into a frame.
//
// The walkers trust the stream's structure: every block is checked when it is
// made (CompileSpriteFrame encodes it, CreateSpriteFromRLE validates it), so
// its rows stay inside the frame and its runs inside the row. Drawing stays
// inside the destination because the frame is either wholly inside it
// (unclipped walk) or cut to a window that is (clipped walk).
//
// Locked sprites' frames also carry a run table (RunTable.h) built from the
// stream; draws go through it when it is there, and on processors with masked
// moves through the wide kernels (WideRuns.h).
#include <algorithm>
#include <cstring>

#include "sprites/Assertions.h"
#include "sprites/BlendOps.h"
#include "sprites/Blitters.h"
#include "sprites/RunLength.h"
#include "sprites/RunTable.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/WideRuns.h"

#include "platform/Forbidden.h"

namespace {

void Require(bool condition, int32_t line)
{
    if (!condition) FailAssertion("BlitterInterface", line);
}

// Where the frame's stream lands: the destination offset of the frame's
// top-left corner and the part of the frame that is drawn, in frame rows and
// bytes.
struct StreamPlacement {
    uint8_t* base;
    const int32_t* rowTable;  // destination row offsets
    int32_t firstRowIndex;    // index into rowTable of the frame's row 0
    int32_t originBytes;      // destination byte offset of the frame's column 0
    int32_t rowBytes;
    int32_t top, bottom, left, right;  // the drawn window
    bool whole;
};

bool PlaceStream(const SpriteFrame* source, const SpriteFrame* destination, const Rect* sourceRect,
                 const Rect* destinationRect, StreamPlacement* at)
{
    const Rect& sf = source->frameRect;
    const Rect& df = destination->frameRect;
    const Rect& d = *destinationRect;
    // Inclusive touch test, as the world's.
    if (d.left > df.right || d.right < df.left || d.bottom < df.top || d.top > df.bottom) return false;
    const int32_t width = RectWidth(sf);
    const int32_t height = RectHeight(sf);
    // The frame's top-left corner in destination coordinates.
    const int32_t originH = d.left - (sourceRect->left - sf.left);
    const int32_t originV = d.top - (sourceRect->top - sf.top);
    const int32_t left = std::max({static_cast<int32_t>(d.left), static_cast<int32_t>(df.left), originH});
    const int32_t top = std::max({static_cast<int32_t>(d.top), static_cast<int32_t>(df.top), originV});
    const int32_t right = std::min({static_cast<int32_t>(d.right), static_cast<int32_t>(df.right), originH + width});
    const int32_t bottom =
        std::min({static_cast<int32_t>(d.bottom), static_cast<int32_t>(df.bottom), originV + height});
    if (left >= right || top >= bottom) return false;
    const int32_t shift = source->depthShift;
    at->base = destination->baseAddr;
    at->rowTable = destination->rowTable;
    at->firstRowIndex = originV - df.top;
    at->originBytes = originH << shift;
    at->rowBytes = destination->rowBytes;
    at->top = top - originV;
    at->bottom = bottom - originV;
    at->left = (left - originH) << shift;
    at->right = (right - originH) << shift;
    at->whole = at->top == 0 && at->left == 0 && at->bottom == height && at->right == width << shift;
    return true;
}

// A fill writes its word unchanged, whatever the operation; phase is the
// run's first byte within the word. Fills are rare (the encoder writes none):
// kept out of line, they leave the walks' registers to the copies.
[[gnu::noinline]] void Fill(uint8_t* d, int32_t count, uint32_t word, int32_t phase)
{
    uint8_t bytes[8];
    std::memcpy(bytes, &word, 4);
    std::memcpy(bytes + 4, &word, 4);
    const uint8_t* pattern = bytes + (phase & 3);
    for (; count >= 4; count -= 4, d += 4) std::memcpy(d, pattern, 4);
    std::memcpy(d, pattern, static_cast<size_t>(count));
}

size_t Padded(uint32_t count) { return (static_cast<size_t>(count) + 3) & ~static_cast<size_t>(3); }

template <typename RunOp>
void WalkWhole(const uint8_t* p, const StreamPlacement& at, RunOp op)
{
    uint8_t* rowStart = at.base + at.rowTable[at.firstRowIndex] + at.originBytes;
    uint8_t* d = rowStart;
    bool firstRow = true;
    for (;;) {
        const uint32_t token = Load32(p);
        p += 4;
        const uint32_t count = token & kRLECountMask;
        switch (token >> 24) {
            case kRLERow:
                if (!firstRow) rowStart += at.rowBytes;
                firstRow = false;
                d = rowStart;
                break;
            case kRLECopy:
                op(d, p, static_cast<int32_t>(count));
                p += Padded(count);
                d += count;
                break;
            case kRLESkip: d += count; break;
            case kRLEFill:
                Fill(d, static_cast<int32_t>(count), Load32(p), 0);
                p += 4;
                d += count;
                break;
            default: return;
        }
    }
}

template <typename RunOp>
void WalkClipped(const uint8_t* p, const StreamPlacement& at, RunOp op)
{
    int32_t row = -1;
    int32_t x = 0;
    uint8_t* rowStart = nullptr;
    for (;;) {
        const uint32_t token = Load32(p);
        p += 4;
        const uint32_t opcode = token >> 24;
        const auto count = static_cast<int32_t>(token & kRLECountMask);
        if (opcode == kRLERow) {
            ++row;
            if (row >= at.bottom) return;
            if (row < at.top) {
                p += count;  // the row's tokens, unread
                continue;
            }
            x = 0;
            rowStart = at.base + at.rowTable[at.firstRowIndex + row] + at.originBytes;
            continue;
        }
        if (opcode == kRLESkip) {
            x += count;
            continue;
        }
        if (opcode != kRLECopy && opcode != kRLEFill) return;
        const int32_t from = std::max(x, at.left);
        const int32_t to = std::min(x + count, at.right);
        if (from < to) {
            if (opcode == kRLECopy) {
                op(rowStart + from, p + (from - x), to - from);
            } else {
                Fill(rowStart + from, to - from, Load32(p), from - x);
            }
        }
        p += opcode == kRLECopy ? Padded(static_cast<uint32_t>(count)) : 4;
        x += count;
    }
}

// The table's runs in one flat loop. Whole: every run as it stands. Cut:
// only the window's rows, each run cut to [left, right) as in WalkClipped.
template <typename RunOp>
void WalkTable(const RLERunTable* table, const uint8_t* stream, const StreamPlacement& at, RunOp op)
{
    const uint32_t* rowStarts = RunTableRowStarts(table);
    const RLERunEntry* entries = RunTableEntries(table);
    const int32_t* rowTable = at.rowTable + at.firstRowIndex;
    uint8_t* const origin = at.base + at.originBytes;
    if (at.whole) {
        for (const RLERunEntry *e = entries, *end = entries + table->runCount; e != end; ++e) {
            uint8_t* d = origin + rowTable[e->row] + e->x;
            const auto count = static_cast<int32_t>(e->token & kRLECountMask);
            if (e->token >> 24 == kRLECopy) [[likely]] {
                op(d, stream + e->data, count);
            } else {
                Fill(d, count, Load32(stream + e->data), 0);
            }
        }
        return;
    }
    const int32_t bottom = std::min(at.bottom, table->rows);
    if (at.top >= bottom) return;
    const int32_t left = at.left;  // locals: the stores below may alias memory, not registers
    const int32_t right = at.right;
    for (const RLERunEntry *e = entries + rowStarts[at.top], *end = entries + rowStarts[bottom]; e != end; ++e) {
        const int32_t from = std::max(e->x, left);
        const int32_t to = std::min(e->x + static_cast<int32_t>(e->token & kRLECountMask), right);
        if (from >= to) continue;
        uint8_t* d = origin + rowTable[e->row] + from;
        if (e->token >> 24 == kRLECopy) [[likely]] {
            op(d, stream + e->data + (from - e->x), to - from);
        } else {
            Fill(d, to - from, Load32(stream + e->data), from - e->x);
        }
    }
}

// A blitter's arguments. Each draw places the frame where the walk that
// uses the placement runs, so that a small sprite's placement stays in
// registers and takes no extra calls.
struct BlitCall {
    const SpriteFrame* source;
    const SpriteFrame* destination;
    const Rect* sourceRect;
    const Rect* destinationRect;
};

const RLERunTable* TableOf(const BlitCall& call) { return reinterpret_cast<const RLERunTable*>(call.source->rleRuns); }

bool Place(const BlitCall& call, StreamPlacement* at)
{
    return PlaceStream(call.source, call.destination, call.sourceRect, call.destinationRect, at);
}

template <typename RunOp>
void Walk(const BlitCall& call, RunOp op)
{
    StreamPlacement at;
    if (!Place(call, &at)) return;
    const uint8_t* stream = call.source->rleStream;
    if (const RLERunTable* table = TableOf(call)) {
        WalkTable(table, stream, at, op);
    } else if (at.whole) {
        WalkWhole(stream, at, op);
    } else {
        WalkClipped(stream, at, op);
    }
}

void RequireStreamPair(const SpriteFrame* source, const SpriteFrame* destination, int32_t line)
{
    // Equal depths: the stream's bytes are the destination's pixels, which is
    // what keeps a walk inside the destination.
    Require(source != nullptr && destination != nullptr && source->rleStream != nullptr &&
                destination->port != nullptr && source->locked && destination->locked && source->depth >= 8 &&
                source->depth == destination->depth,
            line);
}

// Sprite runs are short: fixed-size moves (the last one overlapping the one
// before) beat a call to memcpy. Only the run's own bytes are written.
inline void CopyRun(uint8_t* d, const uint8_t* s, int32_t n)
{
    if (n >= 32) {
        int32_t i = 0;
        for (; i + 32 <= n; i += 32) std::memcpy(d + i, s + i, 32);
        if (i < n) std::memcpy(d + n - 32, s + n - 32, 32);
    } else if (n >= 16) {
        std::memcpy(d, s, 16);
        std::memcpy(d + n - 16, s + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(d, s, 8);
        std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
    } else if (n >= 2) {
        std::memcpy(d, s, 2);
        std::memcpy(d + n - 2, s + n - 2, 2);
    } else if (n == 1) {
        *d = *s;
    }
}

#if HALCYRA_WIDE_RUNS
// Placement and table walk built again around each masked kernel; flatten
// puts them in one body of the wide target. The call's four pointers come in
// registers: a record of them would cost a small sprite a trip through
// memory. Tables only: a frame without one is rare enough to take the
// portable walk.
template <typename RunOp>
void WalkTableWide(const BlitCall& call, RunOp op)
{
    StreamPlacement at;
    if (Place(call, &at)) WalkTable(TableOf(call), call.source->rleStream, at, op);
}

[[gnu::target(HALCYRA_WIDE_TARGET), gnu::flatten]] void CopyTableWide(const SpriteFrame* source,
                                                                      const SpriteFrame* destination,
                                                                      const Rect* sourceRect,
                                                                      const Rect* destinationRect)
{
    WalkTableWide({source, destination, sourceRect, destinationRect},
                  [](uint8_t* d, const uint8_t* s, int32_t n) { WideCopyRun(d, s, n); });
}

[[gnu::target(HALCYRA_WIDE_TARGET), gnu::flatten]] void OrTableWide(const SpriteFrame* source,
                                                                    const SpriteFrame* destination,
                                                                    const Rect* sourceRect, const Rect* destinationRect)
{
    WalkTableWide({source, destination, sourceRect, destinationRect},
                  [](uint8_t* d, const uint8_t* s, int32_t n) { WideOrRun(d, s, n); });
}

[[gnu::target(HALCYRA_WIDE_TARGET), gnu::flatten]] void BlendTableWide(const SpriteFrame* source,
                                                                       const SpriteFrame* destination,
                                                                       const Rect* sourceRect,
                                                                       const Rect* destinationRect,
                                                                       const BlendLanes16& lanes)
{
    WalkTableWide({source, destination, sourceRect, destinationRect},
                  [&lanes](uint8_t* d, const uint8_t* s, int32_t n) { WideBlendRun16(d, s, n, lanes); });
}

bool Wide(const BlitCall& call) { return call.source->rleRuns != nullptr && WideRunsAllowed && HaveWideRuns(); }
#endif

void CopyPortable(const BlitCall& call)
{
    Walk(call, [](uint8_t* d, const uint8_t* s, int32_t n) { CopyRun(d, s, n); });
}

// Inlined, so that the wide kernel is the blitter's only call.
[[gnu::always_inline]] inline void DrawPlain(const BlitCall& call)
{
#if HALCYRA_WIDE_RUNS
    if (Wide(call)) return CopyTableWide(call.source, call.destination, call.sourceRect, call.destinationRect);
#endif
    CopyPortable(call);
}

void DrawTinted16(const Sprite& sprite, const BlitCall& call)
{
    const bool fullLevels = sprite.redLevel == 32 && sprite.greenLevel == 32 && sprite.blueLevel == 32;
    if (sprite.blendLevel < 1 && sprite.tintAmount < 1 && fullLevels) {
        DrawPlain(call);
    } else if (fullLevels && sprite.blendLevel == 32 && sprite.tintAmount == 0) {
#if HALCYRA_WIDE_RUNS
        if (Wide(call)) return OrTableWide(call.source, call.destination, call.sourceRect, call.destinationRect);
#endif
        Walk(call, [](uint8_t* d, const uint8_t* s, int32_t n) {
            ApplyWords(d, s, n, [](uint32_t sv, uint32_t dv) { return sv | dv; });
        });
    } else if (sprite.blendLevel <= 63) {
        const BlendState16 state = MakeBlendState(sprite);
        const BlendLanes16 lanes = MakeBlendLanes(state);
        const BlendLanes16* fast = BlendLanesFit(state) ? &lanes : nullptr;
#if HALCYRA_WIDE_RUNS
        if (fast != nullptr && Wide(call)) {
            return BlendTableWide(call.source, call.destination, call.sourceRect, call.destinationRect, lanes);
        }
#endif
        Walk(call, [&state, fast](uint8_t* d, const uint8_t* s, int32_t n) { BlendRun16(d, s, n, state, fast); });
    }
}

// Each byte through a 256 x 256 table: pick(table, source, destination).
template <typename Pick>
void DrawTable8(const BlitCall& call, Pick pick)
{
    Walk(call, [pick](uint8_t* d, const uint8_t* s, int32_t n) {
        for (int32_t i = 0; i < n; ++i) d[i] = pick(s[i], d[i]);
    });
}

void DrawTinted8(const Sprite& sprite, const BlitCall& call)
{
    const bool fullLevels = sprite.redLevel == 32 && sprite.greenLevel == 32 && sprite.blueLevel == 32;
    const bool plain = sprite.blendLevel < 1 && sprite.tintAmount < 1;
    const bool blended = !plain && sprite.blendLevel < 32;
    const bool additive = !plain && fullLevels && sprite.blendLevel == 32 && sprite.tintAmount == 0;
    if (!plain && !blended && !additive) return;
    // Without tables every blend draws plain.
    if (plain || BlendTable(0) == nullptr) {
        DrawPlain(call);
    } else if (additive) {
        const uint8_t* table = BlendTable(4);
        DrawTable8(call, [table](uint8_t s, uint8_t d) { return table[d * 256 + s]; });
    } else if (sprite.tintAmount >= 3) {
        int32_t level = (32 - sprite.tintAmount) >> 3;
        if (level > 3 || level < 0) level = 4;
        // The tint colour picks a table row: an 8-bit palette index.
        const uint8_t* row = BlendTable(level) + (sprite.tintColor & 0xFFu) * 256;
        DrawTable8(call, [row](uint8_t s, uint8_t) { return row[s]; });
    } else {
        const uint8_t* table = BlendTable(std::max(0, std::min<int32_t>(sprite.blendLevel, 31) / 8));
        DrawTable8(call, [table](uint8_t s, uint8_t d) { return table[s * 256 + d]; });
    }
}

}  // namespace

void BlitRLESprite(SpriteFrame* source, SpriteFrame* destination, const Rect* sourceRect, const Rect* destinationRect)
{
    RequireStreamPair(source, destination, __LINE__);
    DrawPlain(BlitCall{source, destination, sourceRect, destinationRect});
}

void BlitRLESpriteTinted(SpriteFrame* source, SpriteFrame* destination, const Rect* sourceRect,
                         const Rect* destinationRect)
{
    RequireStreamPair(source, destination, __LINE__);
    const BlitCall call{source, destination, sourceRect, destinationRect};
    if (CurrentSprite == nullptr || destination->depth == 32) {
        DrawPlain(call);
    } else if (destination->depth == 8) {
        DrawTinted8(*CurrentSprite, call);
    } else {
        DrawTinted16(*CurrentSprite, call);
    }
}
