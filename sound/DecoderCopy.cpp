// Handlers whose output is the source bytes themselves, or one table look-up
// per source byte.
#include <array>
#include <cstring>
#include <new>

#include "platform/ByteOrder.h"
#include "sound/DecoderHandlers.h"

#include "platform/Forbidden.h"

namespace {

// A 16-bit stream keeps the odd byte of a read until its partner arrives, so
// that a source handing out odd counts cannot shift the samples.
struct CarryState {
    // Meaningful only while held is true.
    uint8_t byte;
    bool held;
};

// Reads min(remaining, count) bytes (whole 16-bit samples when the stream
// carries) straight into the output; -1 when nothing remains or the source
// has ended.
int32_t CopyRead(DecoderStream* stream, uint8_t* buffer, int32_t count)
{
    auto* carry = static_cast<CarryState*>(stream->handlerState);
    // Counts output bytes not yet handed out. A carried byte is not in delivered, so it still
    // counts as remaining here.
    uint32_t want = DecoderRemaining(stream);
    if (count < static_cast<int32_t>(want)) want = static_cast<uint32_t>(count < 0 ? 0 : count);
    if (carry != nullptr) want &= ~1u;
    // Tells the two empty cases apart: -1 when less than one whole sample is owed, 0 when the
    // caller merely asked for too little. A 16-bit stream of 5 bytes ends after 4, as the single
    // byte left is below 2.
    if (want == 0) return DecoderRemaining(stream) < (carry != nullptr ? 2u : 1u) ? -1 : 0;
    // The held byte comes before anything the source gives now, so it takes buffer[0] and the read
    // lands one byte later. want is at least 2 here, so the read still asks for at least one byte.
    const uint32_t held = carry != nullptr && carry->held ? 1 : 0;
    if (held) buffer[0] = carry->byte;
    const int32_t got = stream->read(stream->userData, buffer + held, static_cast<int32_t>(want - held));
    // At the source's end an odd byte still held is dropped: only whole samples count.
    if (got < 0) return -1;
    uint32_t total = held + static_cast<uint32_t>(got);
    if (carry != nullptr) {
        // With a byte held and 4 read, total is 5: buffer[4] becomes the new carry and 4 bytes are
        // returned. With a byte held and 0 read, total is 1, so the same byte is put back and the
        // result is 0.
        carry->held = (total & 1) != 0;
        if (carry->held) carry->byte = buffer[--total];
    }
    stream->delivered += total;
    return static_cast<int32_t>(total);
}

// The carry state exists only when even is set, and CopyRead takes a null handlerState to mean
// byte-wise copying. An 8-bit stream must therefore come here with handlerState null.
int32_t CopyHandler(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count, bool even, int32_t kind)
{
    switch (operation) {
        case kDecoderOpen:
            if (even) {
                stream->handlerState = new (std::nothrow) CarryState{};
                if (stream->handlerState == nullptr) return -1;
            }
            return kind;
        case kDecoderClose:
            delete static_cast<CarryState*>(stream->handlerState);
            stream->handlerState = nullptr;
            return 0;
        case kDecoderRead: return CopyRead(stream, buffer, count);
        case kDecoderRewind:
            // A held byte belongs to the position before the rewind; kept, it would be paired with
            // the first byte of the data and shift each later sample.
            if (stream->handlerState != nullptr) *static_cast<CarryState*>(stream->handlerState) = CarryState{};
            return 0;
        default: return 0;
    }
}

// One 16-bit sample per source byte through table; source bytes are read in
// pieces through a local buffer.
int32_t TableRead(DecoderStream* stream, uint8_t* buffer, int32_t count, int16_t (*expand)(uint8_t))
{
    if (DecoderRemaining(stream) < 2) return -1;
    uint32_t want = static_cast<uint32_t>(count < 0 ? 0 : count) & ~1u;
    // total and delivered count output bytes, two for each source byte; an odd remainder is
    // rounded down to whole samples.
    if (want > DecoderRemaining(stream)) want = DecoderRemaining(stream) & ~1u;
    uint32_t produced = 0;
    uint8_t source[4096];
    while (produced < want) {
        // Half as many source bytes as output bytes still wanted, so a full piece of 4096 fills
        // 8192 bytes of output.
        uint32_t piece = (want - produced) / 2;
        if (piece > sizeof source) piece = sizeof source;
        const int32_t got = stream->read(stream->userData, source, static_cast<int32_t>(piece));
        if (got < 0) {
            // Leaves nothing remaining, so the next call returns -1, while this one can still
            // return the samples it has already produced.
            stream->delivered = stream->total;
            break;
        }
        if (got == 0) break;
        for (int32_t i = 0; i < got; ++i) {
            const int16_t sample = expand(source[i]);
            // memcpy, because nothing here guarantees that buffer is aligned for int16_t.
            std::memcpy(buffer + produced + 2 * i, &sample, 2);
        }
        produced += 2 * static_cast<uint32_t>(got);
        stream->delivered += 2 * static_cast<uint32_t>(got);
    }
    return static_cast<int32_t>(produced);
}

// Keeps no state between calls, so close and rewind have nothing to do and fall to the default.
int32_t TableHandler(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count,
                     int16_t (*expand)(uint8_t))
{
    switch (operation) {
        case kDecoderOpen: return kDecoderOutput16;
        case kDecoderRead: return TableRead(stream, buffer, count, expand);
        default: return 0;
    }
}

// Codes are stored inverted, and the bias 0x84 added before the shift is taken off again at the
// end. Code 0xFF gives u = 0 and 132 - 132 = 0; code 0x00 gives u = 0xFF, (120 + 132) << 7 =
// 32256, and so -32124.
constexpr int16_t MuLawFormula(uint8_t code)
{
    const uint8_t u = static_cast<uint8_t>(~code);
    const int32_t magnitude = (((u & 0x0F) << 3) + 0x84) << ((u & 0x70) >> 4);
    return static_cast<int16_t>((u & 0x80) ? 0x84 - magnitude : magnitude - 0x84);
}

// Here a set top bit means positive, the reverse of MuLawFormula after its inversion. Code 0xD5
// becomes 0x80 and gives 8; code 0x2A becomes 0x7F, (240 + 264) << 6, and gives -32256.
constexpr int16_t ALawFormula(uint8_t code)
{
    const uint8_t a = code ^ 0x55;
    const int32_t segment = (a & 0x70) >> 4;
    int32_t magnitude = (a & 0x0F) << 4;
    // Segment 0 has no leading one and is not shifted. It ends at 240 + 8 = 248 and segment 1
    // starts at 264, so the step of 16 runs on across the border.
    if (segment == 0)
        magnitude += 8;
    else
        magnitude = (magnitude + 0x108) << (segment - 1);
    return static_cast<int16_t>((a & 0x80) ? magnitude : -magnitude);
}

// The formula is a template argument so that it stays a constant expression and the table can be
// built at compile time.
template <int16_t (*Formula)(uint8_t)>
constexpr std::array<int16_t, 256> MakeTable()
{
    std::array<int16_t, 256> table{};
    for (int i = 0; i < 256; ++i) table[i] = Formula(static_cast<uint8_t>(i));
    return table;
}

constexpr auto kMuLaw = MakeTable<MuLawFormula>();
constexpr auto kALaw = MakeTable<ALawFormula>();

}  // namespace

int16_t MuLawToLinear(uint8_t code) { return kMuLaw[code]; }
int16_t ALawToLinear(uint8_t code) { return kALaw[code]; }

int32_t DecodeCopy8(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count)
{
    return CopyHandler(stream, operation, buffer, count, false, kDecoderOutput8);
}

int32_t DecodeSigned8(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count)
{
    const int32_t result = CopyHandler(stream, operation, buffer, count, false, kDecoderOutput8);
    // Only a read's result is a byte count; open returns an output kind, which must not drive this
    // loop. Flipping the top bit turns signed into unsigned samples: -128 becomes 0, 0 becomes
    // 128. A result of -1 skips the loop.
    if (operation == kDecoderRead)
        for (int32_t i = 0; i < result; ++i) buffer[i] ^= 0x80;
    return result;
}

int32_t DecodeCopy16(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count)
{
    return CopyHandler(stream, operation, buffer, count, true, kDecoderOutput16);
}

int32_t DecodeSwap16(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count)
{
    const int32_t result = CopyHandler(stream, operation, buffer, count, true, kDecoderOutput16);
    // Converting in place works because CopyRead returns whole samples only, so each pair starts
    // at an even offset even when the source hands out odd counts.
    if (operation == kDecoderRead)
        for (int32_t i = 0; i + 1 < result; i += 2) {
            const int16_t sample = BigS16(buffer + i);
            std::memcpy(buffer + i, &sample, 2);
        }
    return result;
}

int32_t DecodeMuLaw(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count)
{
    return TableHandler(stream, operation, buffer, count, MuLawToLinear);
}

int32_t DecodeALaw(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count)
{
    return TableHandler(stream, operation, buffer, count, ALawToLinear);
}
