// The framing rules: where the next message ends in a stream buffer.
#include "net/FramedStream.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kLengthPrefixBytes = 4;

// Up to and including the first CR LF (or CR or LF alone when any line end
// counts); a CR that is the last byte present ends the message.
uint32_t LineLength(const uint8_t* data, uint32_t length, uint32_t capacity, bool anyEnd)
{
    for (uint32_t i = 0; i < length; ++i) {
        if (data[i] == '\r') {
            if (i + 1 == length) return i + 1;
            if (data[i + 1] == '\n') return i + 2;
            if (anyEnd) return i + 1;
        } else if (anyEnd && data[i] == '\n') {
            return i + 1;
        }
    }
    return capacity;
}

uint32_t ZeroEndedLength(const uint8_t* data, uint32_t length, uint32_t capacity)
{
    for (uint32_t i = 0; i < length; ++i) {
        if (data[i] == 0) return i + 1;
    }
    return capacity;
}

uint32_t PrefixedLength(const uint8_t* data, uint32_t length)
{
    if (length < kLengthPrefixBytes) return kLengthPrefixBytes;
    const uint32_t value =
        uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
    return value < kLengthPrefixBytes ? kLengthPrefixBytes : value;
}

}  // namespace

uint32_t Framing_MessageLength(const FramedStream* stream, const NetStreamBuffer* buffer, int32_t channel)
{
    const uint8_t* data = NetStream_Data(const_cast<NetStreamBuffer*>(buffer));
    const uint32_t length = buffer->length;
    switch (stream->framer) {
        case kFrameWholeBuffer:
        case kFrameWholeBuffer2: return buffer->capacity;
        case kFrameLine: return LineLength(data, length, buffer->capacity, true);
        case kFrameCrLfLine: return LineLength(data, length, buffer->capacity, false);
        case kFrameZeroEnded: return ZeroEndedLength(data, length, buffer->capacity);
        case kFrameLengthPrefix: return PrefixedLength(data, length);
        default: {
            auto routine = reinterpret_cast<FramingRoutine>(stream->framer);
            return routine(stream->framerContext, stream->userTarget, buffer, channel);
        }
    }
}
