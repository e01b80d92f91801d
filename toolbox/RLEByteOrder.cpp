/*
 * Rewrites a sprite token stream in place, converting each token word just before it is
 * interpreted, because its opcode and count decide where the next one lies. ConvertPixels handles
 * the bytes of copy runs according to the header's depth. On a little-endian host a stream must
 * pass through once only: a second pass would swap the token words back and misread them.
 */
#include "toolbox/RLEByteOrder.h"
#include "platform/ByteOrder.h"

#include <cstring>

#include "toolbox/Gamma.h"
#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kLastValidToken = 0x04FFFFFF;
constexpr uint32_t kEndToken = 0;
constexpr uint32_t kCopyToken = 2;
constexpr uint32_t kFillToken = 4;

uint32_t ToNative32(uint8_t* p)
{
    const uint32_t value = Big32(p);
    std::memcpy(p, &value, 4);
    return value;
}

void ConvertPixels(uint8_t* p, uint32_t count, int16_t depth)
{
    if (depth == 16) {
        for (uint32_t i = 0; i + 2 <= count; i += 2) {
            const uint16_t pixel = GammaMapPixel(Big16(p + i));
            std::memcpy(p + i, &pixel, 2);
        }
    } else if (depth == 32) {
        for (uint32_t i = 0; i + 4 <= count; i += 4) ToNative32(p + i);
    }
}

}  // namespace

void ConvertRLEByteOrder(uint8_t* stream, size_t streamSize, const uint8_t* header)
{
    int16_t depth = 0, frameCount = 0;
    std::memcpy(&depth, header + 4, 2);
    std::memcpy(&frameCount, header + 8, 2);
    size_t at = 0;
    for (int32_t frame = 0; frame < frameCount; ++frame) {
        for (;;) {
            // at never passes streamSize, so this subtraction cannot wrap.
            if (streamSize - at < 4) return;
            const uint32_t token = ToNative32(stream + at);
            at += 4;
            if (token > kLastValidToken) return;
            const uint32_t opcode = token >> 24, count = token & 0xFFFFFF;
            if (opcode == kEndToken) break;
            if (opcode == kCopyToken) {
                // A count of 5 gives (5 + 3) & ~3 = 8: padding is stepped over but not converted.
                const size_t padded = (static_cast<size_t>(count) + 3) & ~static_cast<size_t>(3);
                if (padded > streamSize - at) return;
                ConvertPixels(stream + at, count, depth);
                at += padded;
            } else if (opcode == kFillToken) {
                if (streamSize - at < 4) return;
                ToNative32(stream + at);
                at += 4;
            }
        }
    }
}
