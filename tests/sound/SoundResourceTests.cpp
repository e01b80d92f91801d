/*
 * Builds sound resources byte by byte and checks where the loader finds the header, what samples
 * it makes and which input it refuses. Format1 or Format2 makes the command prefix, Standard or
 * Wide the header with its data, and operator+ joins them. Load passes the bytes through a handle
 * and returns the sample together with the handle's bytes as they are afterwards. Expected codes
 * come from Sound_EncodeIMA, so the tests judge how bytes are read and padded, not the encoder's
 * quality.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sound/ImaAdpcm.h"
#include "sound/SoundResources.h"

#include "platform/Forbidden.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
void Put32(Bytes& b, uint32_t v)
{
    Put16(b, v >> 16);
    Put16(b, v & 0xFFFF);
}
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr uint32_t kRate11k = 11025u << 16;

// Format 1 with one data format and one command; 20 bytes.
Bytes Format1(uint32_t command, uint32_t param2)
{
    // The prefix is 2 + 2 + 6 + 2 + 8 bytes, the last 8 being the command. Bit 0x8000 in the
    // command marks param2 as an offset from the start of the resource, so 20 points just behind
    // this prefix.
    Bytes b;
    Put16(b, 1);
    Put16(b, 1);
    Put16(b, 5);
    Put32(b, 0x80);
    Put16(b, 1);
    Put16(b, command);
    Put16(b, 0);
    Put32(b, param2);
    return b;
}
// Format 2 with one command; 14 bytes.
Bytes Format2(uint32_t command, uint32_t param2)
{
    Bytes b;
    Put16(b, 2);
    Put16(b, 0);
    Put16(b, 1);
    Put16(b, command);
    Put16(b, 0);
    Put32(b, param2);
    return b;
}
Bytes Standard(uint32_t rate, const Bytes& samples)
{
    // The header is 22 bytes long. Its leading zeros matter when it stands alone: a first word
    // that is neither 1 nor 2 makes the resource read as a bare header at offset 0.
    Bytes b;
    Put32(b, 0);
    Put32(b, static_cast<uint32_t>(samples.size()));
    Put32(b, rate);
    Put32(b, 0);
    Put32(b, 0);
    b.push_back(0x00);  // encode
    b.push_back(60);    // base note
    return b + samples;
}
// Extended (0xFF) or compressed (0xFE) header of 64 bytes.
Bytes Wide(uint8_t encode, uint32_t channels, uint32_t rate, uint32_t sampleSize, const char* compression,
           const Bytes& samples)
{
    // No sample count is written, so the loader has to work it out from the data bytes. The sample
    // size sits at +48 in an extended header but at +62 in a compressed one.
    Bytes b(64, 0);
    Bytes head;
    Put32(head, channels);
    Put32(head, rate);
    std::memcpy(b.data() + 4, head.data(), 8);
    b[20] = encode;
    const size_t sizeAt = encode == 0xFF ? 48 : 62;
    b[sizeAt] = static_cast<uint8_t>(sampleSize >> 8);
    b[sizeAt + 1] = static_cast<uint8_t>(sampleSize);
    if (compression != nullptr) std::memcpy(b.data() + 40, compression, 4);
    return b + samples;
}

Bytes Ramp8(size_t n)
{
    Bytes b;
    for (size_t i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(i * 37 + 11));
    return b;
}

// The sample a list of 16-bit values should become: count rounded up to 8
// with silence, encoded from predictor 0.
std::vector<uint8_t> ExpectedCodes(std::vector<int16_t> values)
{
    // 1001 values grow to 1008, while 1000 stay as they are. The zeros are added before encoding,
    // so the padding becomes codes that steer the predictor towards silence, not a run of zero
    // codes.
    values.resize((values.size() + 7) & ~size_t{7}, 0);
    std::vector<uint8_t> codes(values.size() / 2);
    ImaState state{0, 0};
    Sound_EncodeIMA(values.data(), codes.data(), static_cast<uint32_t>(values.size()), &state);
    return codes;
}
std::vector<int16_t> From8Bit(const Bytes& bytes, bool raw)
{
    std::vector<int16_t> values;
    for (uint8_t b : bytes) {
        // Flipping the top bit makes offset-binary signed, then the byte fills both halves: 0xFF
        // becomes 0x7F and 0x7F7F, while raw 0x80 becomes 0x8080, which is -32640.
        const uint8_t v = raw ? b : static_cast<uint8_t>(b ^ 0x80);
        values.push_back(static_cast<int16_t>(static_cast<uint16_t>(v << 8 | v)));
    }
    return values;
}

// The test owns sample, which is null after a refused load, and frees it with Platform_DisposePtr;
// it outlives the handle it was loaded from.
struct Loaded {
    SoundSample* sample;
    Bytes handleAfter;
};
Loaded Load(const Bytes& resource, uint8_t raw = 0)
{
    PlatformHandle h = Platform_NewHandleFromBytes(resource.data(), static_cast<uint32_t>(resource.size()));
    if (h == nullptr) h = Platform_NewHandle(0);
    // Braced initializers are evaluated from left to right, so the bytes are copied after loading
    // and show what the loader changed in place.
    Loaded out{LoadSndResource(h, raw), Bytes(h->data, h->data + Platform_GetHandleSize(h))};
    EXPECT_EQ(Platform_IsHandleLocked(h), 0) << "the handle is left as it was";
    Platform_DisposeHandle(h);
    return out;
}
std::vector<uint8_t> CodesOf(const SoundSample* s)
{
    return {SoundSampleData(s), SoundSampleData(s) + s->header.sampleCount / 2};
}

TEST(SndResource, HeaderIsFoundThroughTheFirstOffsetCommand)
{
    struct Case {
        const char* name;
        Bytes resource;
        int32_t offset;
    };
    // 0 means a header at the start, which is also the answer when no command carries an offset;
    // -1 means the resource can't be parsed. The result is signed, so an offset of 0x80000000 has
    // no valid value to be returned as.
    const Case cases[] = {
        {"format 1, buffer command with offset", Format1(0x8051, 20) + Standard(kRate11k, {}), 20},
        {"format 1, sound command with offset", Format1(0x8050, 20) + Standard(kRate11k, {}), 20},
        {"format 2", Format2(0x8051, 14) + Standard(kRate11k, {}), 14},
        {"command without the offset bit is skipped", Format1(0x0051, 20) + Standard(kRate11k, {}), 0},
        {"other format: a bare header", Standard(kRate11k, Ramp8(8)), 0},
        {"data-format count runs past the end", Bytes{0, 1, 0x7F, 0xFF, 0, 0}, -1},
        {"command count runs past the end", Bytes{0, 2, 0, 0, 0, 9, 0x80, 0x51, 0, 0}, -1},
        {"one byte", Bytes{0}, -1},
        {"offset beyond 31 bits", Format1(0x8051, 0x80000000u), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformHandle h = Platform_NewHandleFromBytes(c.resource.data(), static_cast<uint32_t>(c.resource.size()));
        EXPECT_EQ(Sound_FindSndHeader(h), c.offset);
        Platform_DisposeHandle(h);
    }
}

TEST(SndResource, SoundsDecodeToTheExpectedSamples)
{
    const Bytes ramp = Ramp8(1001);
    std::vector<int16_t> wide;
    Bytes bigEndian;
    // The last value, 34000, wraps to -31536; the big-endian bytes are taken from the stored
    // value, so both lists agree. 37 samples also force padding to 40.
    for (int i = 0; i < 37; ++i) {
        wide.push_back(static_cast<int16_t>(i * 1500 - 20000));
        Put16(bigEndian, static_cast<uint16_t>(wide.back()));
    }
    struct Case {
        const char* name;
        Bytes resource;
        uint8_t raw;
        uint32_t count;
        uint32_t rate;
        std::vector<uint8_t> codes;
    };
    // Rate 0x56EE8BA3 has a fraction, which must survive unchanged. Channel count 0 is accepted as
    // one channel. Offset 21 puts the 16-bit data at byte 85, where they are not aligned.
    const Case cases[] = {
        {"standard 8-bit, 1000 samples",
         Format1(0x8051, 20) + Standard(kRate11k, Bytes(ramp.begin(), ramp.begin() + 1000)), 0, 1000, kRate11k,
         ExpectedCodes(From8Bit(Bytes(ramp.begin(), ramp.begin() + 1000), false))},
        {"standard 8-bit, 1001 samples padded with silence", Format1(0x8051, 20) + Standard(kRate11k, ramp), 0, 1008,
         kRate11k, ExpectedCodes(From8Bit(ramp, false))},
        {"raw 8-bit is signed", Standard(kRate11k, Bytes{0x80, 0x7F, 0x00, 0x01}), 1, 8, kRate11k,
         ExpectedCodes({-32640, 0x7F7F, 0, 0x0101})},
        {"extended 16-bit big-endian", Format2(0x8051, 14) + Wide(0xFF, 1, 0x56EE8BA3, 16, nullptr, bigEndian), 0, 40,
         0x56EE8BA3, ExpectedCodes(wide)},
        {"extended 8-bit", Format1(0x8051, 20) + Wide(0xFF, 0, kRate11k, 8, nullptr, Ramp8(16)), 0, 16, kRate11k,
         ExpectedCodes(From8Bit(Ramp8(16), false))},
        {"compressed NONE 16-bit at an odd offset",
         Format1(0x8051, 21) + Bytes{0} + Wide(0xFE, 1, kRate11k, 16, "NONE", bigEndian), 0, 40, kRate11k,
         ExpectedCodes(wide)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded = Load(c.resource, c.raw);
        ASSERT_NE(loaded.sample, nullptr);
        EXPECT_EQ(std::memcmp(loaded.sample->header.signature, "asnd", 4), 0);
        EXPECT_EQ(std::memcmp(loaded.sample->header.codecTag, "AMIm", 4), 0);
        EXPECT_EQ(loaded.sample->header.sampleCount, c.count);
        EXPECT_EQ(loaded.sample->header.sampleRate, c.rate);
        EXPECT_EQ(CodesOf(loaded.sample), c.codes);
        Platform_DisposePtr(loaded.sample);
    }
}

TEST(SndResource, SixteenBitDataAreSwappedOnceInTheCallersHandle)
{
    Bytes data;
    Put16(data, 0x1234);
    Put16(data, 0xABCD);
    const Bytes resource = Format1(0x8051, 20) + Wide(0xFF, 1, kRate11k, 16, nullptr, data);
    const Loaded loaded = Load(resource);
    ASSERT_NE(loaded.sample, nullptr);
    int16_t first = 0, second = 0;
    // The samples start at 20 + 64 = 84. Reading them with memcpy uses the host's byte order, so
    // equality shows that loading converted the handle's own bytes. The handle can't be taken for
    // an untouched resource afterwards.
    std::memcpy(&first, loaded.handleAfter.data() + 84, 2);
    std::memcpy(&second, loaded.handleAfter.data() + 86, 2);
    EXPECT_EQ(first, 0x1234);
    EXPECT_EQ(second, static_cast<int16_t>(0xABCD));
    Platform_DisposePtr(loaded.sample);
}

// A whole number of aligned 16-bit samples is the case a shortcut would read
// in the host's order; the data are big-endian whatever their alignment.
TEST(SndResource, SixteenBitSamplesAreReadBigEndian)
{
    // The two bytes of each value differ, so a swapped read can't go unnoticed, and eight values
    // need no padding.
    const std::vector<int16_t> values = {0x1234, -2, 0x7F00, -0x7F00, 0x0102, 300, -300, 0x4000};
    alignas(8) uint8_t data[16];
    for (size_t i = 0; i < values.size(); ++i) {
        data[2 * i] = static_cast<uint8_t>(static_cast<uint16_t>(values[i]) >> 8);
        data[2 * i + 1] = static_cast<uint8_t>(values[i]);
    }
    SoundDescription description{};
    description.data = data;
    description.rate = kRate11k;
    description.sampleSize = 16;
    description.channels = 1;
    std::memcpy(description.compression, "NONE", 4);
    description.byteCount = sizeof data;
    SoundSample* sample = Sound_MakeSample(&description);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(CodesOf(sample), ExpectedCodes(values));
    Platform_DisposePtr(sample);
}

TEST(SndResource, Ima4PacketsKeepTheirCodes)
{
    Bytes packets;
    std::vector<uint8_t> expected;
    // Ten packets of 2 + 32 bytes hold 64 codes each, hence 640 samples, and p * 32 + i runs to
    // 319, so each byte value occurs. The earlier code is in the low half of an ima4 byte but in
    // the high half of a SoundSample byte, so 0x12 becomes 0x21.
    for (int p = 0; p < 10; ++p) {
        Put16(packets, 0x1234);  // predictor and step index: not used
        for (int i = 0; i < 32; ++i) {
            const uint8_t byte = static_cast<uint8_t>(p * 32 + i);
            packets.push_back(byte);
            expected.push_back(static_cast<uint8_t>(byte << 4 | byte >> 4));
        }
    }
    const Loaded loaded = Load(Format1(0x8051, 20) + Wide(0xFE, 1, kRate11k, 16, "ima4", packets));
    ASSERT_NE(loaded.sample, nullptr);
    EXPECT_EQ(loaded.sample->header.sampleCount, 640u);
    EXPECT_EQ(CodesOf(loaded.sample), expected);
    Platform_DisposePtr(loaded.sample);

    // In raw mode nothing is skipped or swapped: three bytes are six codes as they stand, and a
    // zero byte rounds them up to eight.
    const Loaded raw = Load(Wide(0xFE, 1, kRate11k, 16, "ima4", Bytes{0x12, 0x34, 0x56}), 1);
    ASSERT_NE(raw.sample, nullptr);
    EXPECT_EQ(raw.sample->header.sampleCount, 8u);
    EXPECT_EQ(CodesOf(raw.sample), (std::vector<uint8_t>{0x12, 0x34, 0x56, 0}));
    Platform_DisposePtr(raw.sample);
}

TEST(SndResource, BadSoundsAreMissing)
{
    const Bytes full = Format1(0x8051, 20) + Standard(kRate11k, Ramp8(16));
    const Bytes extended = Wide(0xFF, 1, kRate11k, 16, nullptr, {});
    struct Bad {
        const char* name;
        Bytes resource;
    };
    // The first cut ends inside the rate at +8, the second before the sample size at +48. The ima4
    // case holds a whole 34-byte packet, so only its sample size is wrong. Channel count
    // 0x80000001 would pass for 1 if just its low 16 bits were read.
    const Bad cases[] = {
        {"empty", Bytes{}},
        {"standard header cut at +10", Bytes(full.begin(), full.begin() + 30)},
        {"header offset past the end", Format1(0x8051, 4000) + Standard(kRate11k, Ramp8(16))},
        {"header runs past the end", Format1(0x8051, 30) + Standard(kRate11k, {})},
        {"extended header cut at +40", Format1(0x8051, 20) + Bytes(extended.begin(), extended.begin() + 40)},
        {"unknown encode", Format1(0x8051, 20) + Wide(0x01, 1, kRate11k, 16, nullptr, Ramp8(8))},
        {"two channels", Format1(0x8051, 20) + Wide(0xFF, 2, kRate11k, 16, nullptr, Ramp8(8))},
        {"MAC3", Format1(0x8051, 20) + Wide(0xFE, 1, kRate11k, 8, "MAC3", Ramp8(8))},
        {"24-bit samples", Format1(0x8051, 20) + Wide(0xFF, 1, kRate11k, 24, nullptr, Ramp8(24))},
        {"ima4 that is not 16-bit", Format1(0x8051, 20) + Wide(0xFE, 1, kRate11k, 8, "ima4", Ramp8(34))},
        {"channel count with the top bit",
         Format1(0x8051, 20) + Wide(0xFF, 0x80000001u, kRate11k, 8, nullptr, Ramp8(8))},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.resource).sample, nullptr);
    }
    EXPECT_EQ(LoadSndResource(nullptr, 0), nullptr);
}

}  // namespace
