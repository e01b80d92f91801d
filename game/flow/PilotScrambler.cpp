// The reversible scrambler of the pilot file's records.
#include "game/flow/PilotFile.h"
#include "platform/Forbidden.h"

namespace {

// Fixed for good: pilot files written with other values cannot be read.
constexpr uint32_t kKeyAddend = 0x2F6B91D3u;
constexpr uint32_t kKeyMask = 0xC3A5E17Bu;

}  // namespace

const uint32_t kPilotRecordKey = 0x5A17C3E9u;

int16_t ScramblePilotRecord(uint8_t* buffer, int32_t length, uint32_t startKey)
{
    if (buffer == nullptr || length <= 0) return 0;
    uint32_t key = startKey;
    int32_t at = 0;
    for (; at + 4 <= length; at += 4) {
        for (int i = 0; i < 4; ++i) buffer[at + i] ^= static_cast<uint8_t>(key >> (24 - 8 * i));
        key = (key + kKeyAddend) ^ kKeyMask;
    }
    for (int i = 0; at + i < length; ++i) buffer[at + i] ^= static_cast<uint8_t>(key >> (24 - 8 * i));
    return 0;
}
