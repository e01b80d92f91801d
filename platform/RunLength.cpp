// The run-length code of 'pack' (1-byte units) and 'PACK' (2-byte units).
//
// A stream is a sequence of chunks, each opening with a header byte h:
//   h 0-127    h + 1 literal units follow;
//   h 129-255  one unit follows, to be repeated 257 - h times (2 to 128);
//   h 128      no data; skipped.
// The encoder writes runs of three or more equal units as run chunks and
// everything else as literal chunks of at most 127 units.
#include <cstring>

#include "platform/CompressionCodecs.h"
#include "platform/PlatformHandle.h"
#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kMaxLiteralUnits = 127;

bool SameUnit(const uint8_t* in, uint32_t unit, uint32_t a, uint32_t b)
{
    return std::memcmp(in + a * unit, in + b * unit, unit) == 0;
}

// Units from i on that equal unit i, up to the end of the data.
uint32_t RunLength(const uint8_t* in, uint32_t unit, uint32_t units, uint32_t i)
{
    uint32_t n = 1;
    while (i + n < units && SameUnit(in, unit, i, i + n)) ++n;
    return n;
}

// Long runs are cut into chunks the header byte can express, halving a run
// between 127 and 252 units rather than leaving a stub.
uint32_t RunChunk(uint32_t n)
{
    if (n < 127) return n;
    if (n < 253) return (n + 1) / 2;
    return 126;
}

}  // namespace

int32_t RunLengthEncode(const uint8_t* in, uint32_t size, uint32_t unit, ByteBuffer& out)
{
    const uint32_t units = size / unit;
    // Every chunk but a final one covers at least three units: this is enough.
    if (!out.Reserve(uint64_t(size) + size / 3 + 16)) return kPlatformErrNoMemory;
    uint32_t i = 0;
    while (i < units) {
        if (units - i >= 3 && SameUnit(in, unit, i, i + 1) && SameUnit(in, unit, i, i + 2)) {
            for (uint32_t n = RunLength(in, unit, units, i); n > 0;) {
                uint32_t k = RunChunk(n);
                uint8_t header = uint8_t(257 - k);  // 1 - k as a signed byte
                if (!out.Append(&header, 1) || !out.Append(in + i * unit, unit)) return kPlatformErrNoMemory;
                n -= k;
                i += k;
            }
            continue;
        }
        // A literal ends after 127 units, at the end of the data, or after a unit
        // that completes three equal units in a row.
        uint32_t count = 0;
        while (count < kMaxLiteralUnits && i + count < units) {
            ++count;
            uint32_t last = i + count - 1;
            if (count >= 3 && SameUnit(in, unit, last, last - 1) && SameUnit(in, unit, last, last - 2)) break;
        }
        uint8_t header = uint8_t(count - 1);
        if (!out.Append(&header, 1) || !out.Append(in + i * unit, count * unit)) return kPlatformErrNoMemory;
        i += count;
    }
    return 0;
}

namespace {

// Walks the chunks; with out null only measures and checks the stream.
int32_t DecodeChunks(const uint8_t* in, uint32_t size, uint32_t unit, uint8_t* out, uint64_t* produced)
{
    uint64_t written = 0;
    uint32_t pos = 0;
    while (pos < size) {
        uint8_t h = in[pos++];
        if (h == 128) continue;
        uint32_t dataBytes = h < 128 ? (h + 1u) * unit : unit;
        if (size - pos < dataBytes) return kPlatformErrBadData;
        uint32_t outBytes = h < 128 ? dataBytes : (257u - h) * unit;
        if (out) {
            if (h < 128) {
                std::memcpy(out + written, in + pos, dataBytes);
            } else {
                for (uint32_t r = 0; r < outBytes; r += unit) std::memcpy(out + written + r, in + pos, unit);
            }
        }
        written += outBytes;
        pos += dataBytes;
    }
    *produced = written;
    return 0;
}

}  // namespace

int32_t RunLengthDecode(const uint8_t* in, uint32_t size, uint32_t unit, uint32_t limit, ByteBuffer& out)
{
    // Measuring first rejects damaged or oversized streams before any memory is
    // spent on them.
    uint64_t total = 0;
    if (int32_t result = DecodeChunks(in, size, unit, nullptr, &total)) return result;
    if (total > limit) return kPlatformErrBadData;
    if (!out.Reserve(total)) return kPlatformErrNoMemory;
    DecodeChunks(in, size, unit, out.data, &total);
    out.size = uint32_t(total);
    return 0;
}
