// The pixel operations shared by the blitters: the 16-bit blend of two 5:5:5
// pixels per 32-bit word, and the 8-bit blend tables. Internal to the engine;
// tests reach them through the blitters.
#pragma once

#include <cstdint>
#include <cstring>

struct Sprite;

constexpr uint32_t kRedMask = 0x7C007C00;
constexpr uint32_t kGreenMask = 0x03E003E0;
constexpr uint32_t kBlueMask = 0x001F001F;

// The blend state of one tinted draw: channel weights, OR terms, keep factor
// and tint word.
struct BlendState16 {
    uint32_t wd;  // destination weight
    uint32_t wr, wg, wb;
    uint32_t ar, ag, ab;  // OR terms, in their channels of both halves
    int32_t keep;         // K: 32 keeps the source, below pulls it toward the tint
    uint32_t tint;        // tint colour in both halves
};

// Weights, OR terms and tint from the sprite's settings.
BlendState16 MakeBlendState(const Sprite& sprite);
// Weights only (BlitMasked): each source channel by `source`, the destination
// by `destination`, no OR terms and no tint.
BlendState16 MakeWeightState(int32_t source, int32_t destination);

// A channel of x times a weight, over 32: the product is taken in 64 bits so
// that the upper pixel's red channel keeps its high bits. Weights are read as
// unsigned 32-bit values.
inline uint32_t ScaleChannel(uint32_t x, uint32_t mask, uint32_t weight)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(x & mask) * weight) >> 5) & mask;
}

inline uint32_t BlendWord16(uint32_t s, uint32_t d, const BlendState16& st)
{
    if (st.keep < 32) {
        const auto k = static_cast<uint32_t>(st.keep);
        const uint32_t t = 32u - k;
        s = ScaleChannel(s, kRedMask, k) | ScaleChannel(s, kGreenMask, k) | ScaleChannel(s, kBlueMask, k) |
            ScaleChannel(st.tint, kRedMask, t) | ScaleChannel(st.tint, kGreenMask, t) |
            ScaleChannel(st.tint, kBlueMask, t);
    }
    return ScaleChannel(s, kRedMask, st.wr) | st.ar | ScaleChannel(s, kGreenMask, st.wg) | st.ag |
           ScaleChannel(s, kBlueMask, st.wb) | st.ab | ScaleChannel(d, kRedMask, st.wd) |
           ScaleChannel(d, kGreenMask, st.wd) | ScaleChannel(d, kBlueMask, st.wd);
}

inline uint32_t Load32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, sizeof v); }

// Applies a 32-bit word operation over a run of bytes: whole words, then a
// trailing pixel and a trailing byte through the same operation (the missing
// bytes read as 0, only the run's bytes written).
template <typename WordOp>
inline void ApplyWords(uint8_t* d, const uint8_t* s, int32_t count, WordOp op)
{
    for (; count >= 4; count -= 4, d += 4, s += 4) Store32(d, op(Load32(s), Load32(d)));
    if (count >= 2) {
        uint16_t sv, dv;
        std::memcpy(&sv, s, 2);
        std::memcpy(&dv, d, 2);
        const auto r = static_cast<uint16_t>(op(sv, dv));
        std::memcpy(d, &r, 2);
        d += 2;
        s += 2;
        count -= 2;
    }
    if (count >= 1) *d = static_cast<uint8_t>(op(*s, *d));
}

// Eight pixels at a time, channel by channel in 16-bit lanes: the same
// results as BlendWord16 while every weight is at most 63 and the keep factor
// at least 0 (no lane product then passes 16 bits).
using PixelLanes = uint16_t __attribute__((vector_size(16)));

struct BlendLanes16 {
    uint16_t wr, wg, wb, wd;
    uint16_t ar, ag, ab;  // OR terms as channel values
    uint16_t keep;
    uint16_t tr, tg, tb;  // the tint's share of each channel, when keep < 32
    bool tinted;
};

inline bool BlendLanesFit(const BlendState16& st)
{
    return st.wr <= 63 && st.wg <= 63 && st.wb <= 63 && st.wd <= 63 && st.keep >= 0;
}

inline BlendLanes16 MakeBlendLanes(const BlendState16& st)
{
    const auto channel = [](uint32_t value, int shift) { return static_cast<uint16_t>((value >> shift) & 31u); };
    const uint32_t share = st.keep < 32 ? 32u - static_cast<uint32_t>(st.keep) : 0u;
    return BlendLanes16{static_cast<uint16_t>(st.wr),
                        static_cast<uint16_t>(st.wg),
                        static_cast<uint16_t>(st.wb),
                        static_cast<uint16_t>(st.wd),
                        channel(st.ar, 10),
                        channel(st.ag, 5),
                        channel(st.ab, 0),
                        static_cast<uint16_t>(st.keep),
                        static_cast<uint16_t>(channel(st.tint, 10) * share >> 5),
                        static_cast<uint16_t>(channel(st.tint, 5) * share >> 5),
                        static_cast<uint16_t>(channel(st.tint, 0) * share >> 5),
                        st.keep < 32};
}

// Any width of 16-bit lanes: PixelLanes here, wider ones where the processor
// has them (WideRuns.h; by reference, as wide vectors have no by-value calling
// convention outside their target).
template <typename Lanes>
inline void BlendLanes(const Lanes& s, const Lanes& d, const BlendLanes16& bl, Lanes* out)
{
    Lanes sr = (s >> 10) & 31;
    Lanes sg = (s >> 5) & 31;
    Lanes sb = s & 31;
    if (bl.tinted) {
        sr = ((sr * bl.keep) >> 5) | bl.tr;
        sg = ((sg * bl.keep) >> 5) | bl.tg;
        sb = ((sb * bl.keep) >> 5) | bl.tb;
    }
    const Lanes r = (((sr * bl.wr) >> 5) & 31) | bl.ar | ((((d >> 10) & 31) * bl.wd >> 5) & 31);
    const Lanes g = (((sg * bl.wg) >> 5) & 31) | bl.ag | ((((d >> 5) & 31) * bl.wd >> 5) & 31);
    const Lanes b = (((sb * bl.wb) >> 5) & 31) | bl.ab | (((d & 31) * bl.wd >> 5) & 31);
    *out = (r << 10) | (g << 5) | b;
}

// A run through the blend: 16-byte blocks in lanes when the state allows,
// the rest word by word.
inline void BlendRun16(uint8_t* d, const uint8_t* s, int32_t count, const BlendState16& st, const BlendLanes16* lanes)
{
    if (lanes != nullptr) {
        for (; count >= 16; count -= 16, d += 16, s += 16) {
            PixelLanes sv, dv;
            std::memcpy(&sv, s, 16);
            std::memcpy(&dv, d, 16);
            PixelLanes out;
            BlendLanes(sv, dv, *lanes, &out);
            std::memcpy(d, &out, 16);
        }
    }
    ApplyWords(d, s, count, [&st](uint32_t sv, uint32_t dv) { return BlendWord16(sv, dv, st); });
}

// The five 256 x 256 tables of 8-bit blending, level 4 additive; null when
// not loaded.
const uint8_t* BlendTable(int32_t level);
