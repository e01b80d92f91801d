// Reading `snd ` resources (layout in SoundResources.h). The resource comes
// from data files and plug-ins, so every field is read through a bounds check
// and a resource that claims more than it holds gives no sample.
#include "sound/SoundResources.h"

#include <cstring>

#include "platform/ByteOrder.h"
#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kSoundCmdWithOffset = 0x8050;
constexpr uint16_t kBufferCmdWithOffset = 0x8051;

constexpr uint8_t kEncodeStandard = 0x00;
constexpr uint8_t kEncodeExtended = 0xFF;
constexpr uint8_t kEncodeCompressed = 0xFE;

constexpr uint32_t kStandardSamples = 22;  // where the samples begin, from the sound header
constexpr uint32_t kExtendedSamples = 64;

constexpr uint8_t kCompressionNone[4] = {'N', 'O', 'N', 'E'};
constexpr uint8_t kCompressionIma4[4] = {'i', 'm', 'a', '4'};

// Big-endian fields of a byte range; each read fails past the end.
struct Bytes {
    const uint8_t* data;
    uint32_t size;

    bool Has(uint64_t offset, uint64_t count) const { return offset + count <= size; }
    bool U16(uint64_t offset, uint32_t& value) const
    {
        if (!Has(offset, 2)) return false;
        value = Big16(data + offset);
        return true;
    }
    bool U32(uint64_t offset, uint32_t& value) const
    {
        if (!Has(offset, 4)) return false;
        value = Big32(data + offset);
        return true;
    }
};

bool SameCode(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 4) == 0; }

int32_t FindHeader(const Bytes& bytes)
{
    uint32_t format = 0;
    if (!bytes.U16(0, format)) return -1;
    uint64_t commands = 0;
    if (format == 1) {
        uint32_t formats = 0;
        if (!bytes.U16(2, formats)) return -1;
        commands = 4 + 6 * static_cast<uint64_t>(formats);
    } else if (format == 2) {
        commands = 4;
    } else {
        return 0;
    }
    uint32_t count = 0;
    if (!bytes.U16(commands, count)) return -1;
    if (!bytes.Has(commands + 2, 8 * static_cast<uint64_t>(count))) return -1;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = commands + 2 + 8 * static_cast<uint64_t>(i);
        uint32_t command = 0;
        uint32_t param2 = 0;
        bytes.U16(at, command);
        bytes.U32(at + 4, param2);
        if (command == kSoundCmdWithOffset || command == kBufferCmdWithOffset)
            return param2 <= static_cast<uint32_t>(INT32_MAX) ? static_cast<int32_t>(param2) : -1;
    }
    return 0;
}

// Fills the description from the sound header at offset; false when the
// header does not fit, is of an unknown kind, or names data the mixer cannot
// play (more than one channel, a compression other than NONE and ima4, a
// sample size other than 8 or 16, ima4 that is not 16-bit).
bool ReadHeader(const Bytes& bytes, uint32_t offset, SoundDescription& description, uint32_t& samplesAt)
{
    if (!bytes.Has(offset, kStandardSamples)) return false;
    const uint8_t encode = bytes.data[offset + 20];
    uint32_t rate = 0;
    bytes.U32(offset + 8, rate);
    description.rate = rate;
    if (encode == kEncodeStandard) {
        description.sampleSize = 8;
        description.channels = 1;
        std::memcpy(description.compression, kCompressionNone, 4);
        samplesAt = offset + kStandardSamples;
        return true;
    }
    if (encode != kEncodeExtended && encode != kEncodeCompressed) return false;
    if (!bytes.Has(offset, kExtendedSamples)) return false;
    uint32_t channels = 0;
    uint32_t sampleSize = 0;
    bytes.U32(offset + 4, channels);
    if (channels > 1) return false;
    if (encode == kEncodeExtended) {
        bytes.U16(offset + 48, sampleSize);
        std::memcpy(description.compression, kCompressionNone, 4);
    } else {
        bytes.U16(offset + 62, sampleSize);
        std::memcpy(description.compression, bytes.data + offset + 40, 4);
        const bool ima4 = SameCode(description.compression, kCompressionIma4);
        if (!ima4 && !SameCode(description.compression, kCompressionNone)) return false;
        if (ima4 && sampleSize != 16) return false;
    }
    if (sampleSize != 8 && sampleSize != 16) return false;
    description.sampleSize = static_cast<uint16_t>(sampleSize);
    description.channels = static_cast<uint16_t>(channels);
    samplesAt = offset + kExtendedSamples;
    return true;
}

void SwapToNative(uint8_t* data, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        const int16_t value = BigS16(data + 2 * i);
        std::memcpy(data + 2 * i, &value, 2);
    }
}

}  // namespace

int32_t Sound_FindSndHeader(PlatformHandle handle)
{
    if (handle == nullptr) return -1;
    return FindHeader(Bytes{handle->data, Platform_GetHandleSize(handle)});
}

SoundSample* LoadSndResource(PlatformHandle handle, uint8_t raw)
{
    if (handle == nullptr) return nullptr;
    const uint8_t wasLocked = Platform_SetHandleLock(handle, 1);
    const Bytes bytes{handle->data, Platform_GetHandleSize(handle)};
    SoundSample* sample = nullptr;
    const int32_t offset = raw ? 0 : FindHeader(bytes);
    SoundDescription description{};
    uint32_t samplesAt = 0;
    if (offset >= 0 && ReadHeader(bytes, static_cast<uint32_t>(offset), description, samplesAt)) {
        description.data = handle->data + samplesAt;
        description.byteCount = bytes.size - samplesAt;
        description.raw = raw;
        sample = Sound_MakeSample(&description);
        if (description.sampleSize == 16 && SameCode(description.compression, kCompressionNone))
            SwapToNative(handle->data + samplesAt, description.byteCount / 2);
    }
    Platform_SetHandleLock(handle, wasLocked);
    return sample;
}
