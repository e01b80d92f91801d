#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/Compression.h"

namespace compression {

using Bytes = std::vector<uint8_t>;

Bytes Content(PlatformHandle h) { return Bytes(h->data, h->data + h->size); }

// A handle disposed at the end of the test.
struct Handle {
    PlatformHandle h;
    explicit Handle(const Bytes& b) : h(Platform_NewHandleFromBytes(b.data(), uint32_t(b.size()))) {}
    ~Handle() { Platform_DisposeHandle(h); }
    operator PlatformHandle() const { return h; }
};

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Repeat(size_t n, uint8_t byte) { return Bytes(n, byte); }

Bytes Random(size_t n, uint32_t seed)
{
    std::mt19937 gen(seed);
    Bytes b(n);
    for (uint8_t& x : b) x = uint8_t(gen());
    return b;
}

Bytes Alternating(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = i % 2 ? 'x' : 'y';
    return b;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(Checksum, IsAdler32)
{
    EXPECT_EQ(Platform_Checksum("Wikipedia", 9), 0x11E60398u);
    EXPECT_EQ(Platform_Checksum(nullptr, 0), 1u);
}

struct Shape {
    const char* name;
    Bytes data;
};

std::vector<Shape> Shapes()
{
    std::vector<Shape> shapes = {
        {"one byte", {0x42}},
        {"two bytes", {0x42, 0x42}},
        {"five A and B", Text("AAAAAB")},
        {"alternating", Alternating(301)},
        {"text", Text("The quick brown fox jumps over the lazy dog, again and again and again.")},
        {"random", Random(10000, 7)},
        {"runs between literals", Concat({Random(200, 1), Repeat(129, 0), Random(3, 2), Repeat(500, 9)})},
        {"2-byte runs", Concat({Text("ababababababab"), Random(6, 3), Text("cdcdcdcdcdcd")})},
    };
    for (size_t n : {3, 4, 126, 127, 128, 129, 252, 253, 254, 255, 256, 300, 70000})
        shapes.push_back({"run", Repeat(n, 0xAA)});
    return shapes;
}

TEST(Compression, RoundTripsEveryShapeAndMethod)
{
    const uint32_t methods[] = {kCompressZlib, kCompressPack, kCompressPackWide, kCompressNone,
                                kCompressBest, kCompressAny,  kCompressFast};
    for (const Shape& shape : Shapes())
        for (uint32_t method : methods) {
            std::string what = std::string(shape.name) + " " + std::to_string(shape.data.size()) + " " +
                               std::string{char(method >> 24), char(method >> 16), char(method >> 8), char(method)};
            if (method == kCompressPackWide && shape.data.size() % 2) continue;
            Handle h(shape.data);
            CompressionInfo info;
            ASSERT_EQ(Platform_CompressHandle(h, method, &info), 0) << what;
            EXPECT_EQ(info.tag, kCompressionInfoTag);
            EXPECT_EQ(info.uncompressedSize, shape.data.size());
            EXPECT_EQ(info.uncompressedChecksum, Platform_Checksum(shape.data.data(), uint32_t(shape.data.size())));
            EXPECT_EQ(info.compressedSize, Platform_GetHandleSize(h));
            EXPECT_EQ(info.compressedChecksum, Platform_Checksum(h.h->data, h.h->size));
            EXPECT_EQ(info.reserved[0] | info.reserved[1], 0u);
            EXPECT_FALSE(Platform_IsHandleLocked(h));

            CompressionInfo back;
            ASSERT_EQ(Platform_UncompressHandle(h, info.method, &back), 0) << what;
            EXPECT_EQ(Content(h), shape.data) << what;
            EXPECT_EQ(back.method, info.method);
            EXPECT_EQ(back.uncompressedChecksum, info.uncompressedChecksum);
            EXPECT_EQ(back.compressedChecksum, info.compressedChecksum);
        }
}

TEST(Compression, AliasesResolveToTheirMethod)
{
    const struct {
        uint32_t asked, used;
    } cases[] = {{kCompressBest, kCompressZlib}, {kCompressAny, kCompressZlib}, {kCompressFast, kCompressPack}};
    for (auto c : cases) {
        Handle h(Text("abcabcabc"));
        CompressionInfo info;
        ASSERT_EQ(Platform_CompressHandle(h, c.asked, &info), 0);
        EXPECT_EQ(info.method, c.used);
    }
}

TEST(Compression, EmptyDataCountsAsNone)
{
    for (uint32_t method : {kCompressZlib, kCompressPack, kCompressPackWide}) {
        Handle h(Bytes{});
        CompressionInfo info;
        ASSERT_EQ(Platform_CompressHandle(h, method, &info), 0);
        EXPECT_EQ(info.method, kCompressNone);
        EXPECT_EQ(Platform_GetHandleSize(h), 0u);
        EXPECT_EQ(info.uncompressedChecksum, 1u);
        ASSERT_EQ(Platform_UncompressHandle(h, method, &info), 0);
        EXPECT_EQ(Platform_GetHandleSize(h), 0u);
    }
}

TEST(RunLength, EncodesExactly)
{
    const struct {
        uint32_t method;
        Bytes in, out;
    } cases[] = {
        {kCompressPack, Text("AAAAAB"), {0xFC, 'A', 0x00, 'B'}},
        // A literal ends with the unit that completes three equal ones.
        {kCompressPack, Text("ABCCCD"), {0x04, 'A', 'B', 'C', 'C', 'C', 0x00, 'D'}},
        // 300 equal units: 126, then 174 halved into 87 and 87; 130 into 65 and 65.
        {kCompressPack, Repeat(300, 'z'), {131, 'z', 170, 'z', 170, 'z'}},
        {kCompressPack, Concat({Repeat(130, 'L'), Text("xy")}), {192, 'L', 192, 'L', 0x01, 'x', 'y'}},
        {kCompressPackWide, Text("ababab0102"), {254, 'a', 'b', 0x01, '0', '1', '0', '2'}},
    };
    for (const auto& c : cases) {
        Handle h(c.in);
        ASSERT_EQ(Platform_CompressHandle(h, c.method, nullptr), 0);
        EXPECT_EQ(Content(h), c.out);
    }
    // A literal holds at most 127 units.
    Bytes distinct(300);
    for (size_t i = 0; i < distinct.size(); ++i) distinct[i] = uint8_t(i * 7 + i / 256);
    Handle h(distinct);
    ASSERT_EQ(Platform_CompressHandle(h, kCompressPack, nullptr), 0);
    EXPECT_EQ(h.h->data[0], 126);
    EXPECT_EQ(h.h->data[128], 126);
    EXPECT_EQ(h.h->size, 300u + 3);
}

TEST(RunLength, SkipsHeader128)
{
    Handle h(Bytes{128, 0x00, 'Q', 128, 0xFE, 'r', 128});
    ASSERT_EQ(Platform_UncompressHandle(h, kCompressPack, nullptr), 0);
    EXPECT_EQ(Content(h), Text("Qrrr"));
}

TEST(Compression, RefusalsLeaveTheHandleUnchanged)
{
    const Bytes five = Text("12345");
    struct Case {
        const char* name;
        bool compress;
        uint32_t method;
        bool lock;
        int32_t result;
    };
    const Case cases[] = {
        {"PACK of an odd size", true, kCompressPackWide, false, kPlatformErrBadData},
        {"unknown method", true, CompressionCode('l', 'z', 'm', 'a'), false, kPlatformErrUnknownMethod},
        {"alias when uncompressing", false, kCompressFast, false, kPlatformErrUnknownMethod},
        {"alias best when uncompressing", false, kCompressBest, false, kPlatformErrUnknownMethod},
        {"locked compress", true, kCompressZlib, true, kPlatformErrLocked},
        {"locked uncompress", false, kCompressNone, true, kPlatformErrLocked},
    };
    for (const Case& c : cases) {
        Handle h(five);
        Platform_SetHandleLock(h, c.lock);
        CompressionInfo info;
        std::memset(&info, 0x5A, sizeof info);
        int32_t result =
            c.compress ? Platform_CompressHandle(h, c.method, &info) : Platform_UncompressHandle(h, c.method, &info);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(Content(h), five) << c.name;
        EXPECT_EQ(info.tag, 0u) << c.name << ": info is zeroed first";
        Platform_SetHandleLock(h, 0);
    }
}

Bytes Compressed(const Bytes& data, uint32_t method)
{
    Handle h(data);
    EXPECT_EQ(Platform_CompressHandle(h, method, nullptr), 0);
    return Content(h);
}

TEST(Compression, DamagedStreamsFailCleanly)
{
    const Bytes text = Text("hello hello hello hello, compressed world");
    const Bytes zlib = Compressed(text, kCompressZlib);
    Bytes badChecksum = zlib;
    badChecksum.at(badChecksum.size() - 1) ^= 0xFF;
    Bytes badHeader = zlib;
    badHeader[0] = 0x00;
    Bytes corrupted = zlib;
    corrupted[zlib.size() / 2] ^= 0x55;
    const struct {
        const char* name;
        uint32_t method;
        Bytes data;
    } cases[] = {
        {"pack literal past the end", kCompressPack, {0x05, 'a', 'b'}},
        {"pack run without its unit", kCompressPack, {0x00, 'x', 0xFF}},
        {"PACK run with half a unit", kCompressPackWide, {0xFF, 'a'}},
        {"PACK literal with half a unit", kCompressPackWide, {0x00, 'a'}},
        {"zlib truncated", kCompressZlib, Bytes(zlib.begin(), zlib.end() - 6)},
        {"zlib header only", kCompressZlib, Bytes(zlib.begin(), zlib.begin() + 2)},
        {"zlib wrong checksum", kCompressZlib, badChecksum},
        {"zlib bad header", kCompressZlib, badHeader},
        {"zlib corrupted", kCompressZlib, corrupted},
        {"zlib read as random bytes", kCompressZlib, Random(300, 11)},
        {"pack data read as zlib", kCompressZlib, Compressed(text, kCompressPack)},
    };
    for (const auto& c : cases) {
        Handle h(c.data);
        EXPECT_EQ(Platform_UncompressHandle(h, c.method, nullptr), kPlatformErrBadData) << c.name;
        EXPECT_EQ(Content(h), c.data) << c.name;
        EXPECT_FALSE(Platform_IsHandleLocked(h)) << c.name;
    }
}

// Small inputs that expand past the output limit: refused before they can use up
// memory, with or without a limit from the caller.
TEST(Compression, OutputIsBounded)
{
    const Bytes zeros = Repeat(kDefaultUncompressLimit + 1, 0);
    const Bytes zlibBomb = Compressed(zeros, kCompressZlib);
    Bytes packBomb;
    for (uint32_t i = 0; i < kDefaultUncompressLimit / 128 + 1; ++i) packBomb.insert(packBomb.end(), {0x81, 0});
    const struct {
        const char* name;
        uint32_t method;
        const Bytes& data;
        uint32_t limit;
        uint32_t size;
        int32_t result;
    } cases[] = {
        {"zlib past the default", kCompressZlib, zlibBomb, 0, 0, kPlatformErrBadData},
        {"pack past the default", kCompressPack, packBomb, 0, 0, kPlatformErrBadData},
        {"zlib at the caller's limit", kCompressZlib, zlibBomb, uint32_t(zeros.size()), uint32_t(zeros.size()), 0},
        {"zlib one past the caller's limit", kCompressZlib, zlibBomb, uint32_t(zeros.size() - 1), 0,
         kPlatformErrBadData},
        {"pack at the caller's limit", kCompressPack, packBomb, uint32_t(packBomb.size() * 64),
         uint32_t(packBomb.size() * 64), 0},
        {"pack one past the caller's limit", kCompressPack, packBomb, uint32_t(packBomb.size() * 64 - 1), 0,
         kPlatformErrBadData},
    };
    for (const auto& c : cases) {
        Handle h(c.data);
        EXPECT_EQ(Platform_UncompressHandle(h, c.method, nullptr, c.limit), c.result) << c.name;
        EXPECT_EQ(Platform_GetHandleSize(h), c.result ? c.data.size() : c.size) << c.name;
    }
}

// Each step of a stream decodes on the other side to exactly what was fed.
TEST(CompressionStream, StepsDecodeAsTheyArrive)
{
    CompressionStream out{}, in{};
    const Bytes chunks[] = {Text("first message"), {}, Random(5000, 5), Repeat(20000, 'r'), Text("last")};
    for (const Bytes& chunk : chunks) {
        Handle h(chunk);
        ASSERT_EQ(Platform_DeflateStreamHandle(h, &out), 0);
        EXPECT_EQ(out.tag, kStreamDeflate);
        ASSERT_EQ(Platform_InflateStreamHandle(h, &in), 0);
        EXPECT_EQ(in.tag, kStreamInflate);
        EXPECT_EQ(Content(h), chunk);
    }
    Platform_EndStream(&out);
    Platform_EndStream(&in);
    EXPECT_EQ(out.tag, kStreamNotStarted);
    EXPECT_EQ(out.zstream, nullptr);
}

TEST(CompressionStream, NullStateIsOneStep)
{
    const Bytes data = Text("a single step on its own");
    Handle h(data);
    ASSERT_EQ(Platform_DeflateStreamHandle(h, nullptr), 0);
    EXPECT_NE(Content(h), data);
    ASSERT_EQ(Platform_InflateStreamHandle(h, nullptr), 0);
    EXPECT_EQ(Content(h), data);
}

TEST(CompressionStream, WrongOrForeignStateIsRefused)
{
    CompressionStream deflating{};
    Handle h(Text("payload"));
    ASSERT_EQ(Platform_DeflateStreamHandle(h, &deflating), 0);
    const Bytes sent = Content(h);
    EXPECT_EQ(Platform_InflateStreamHandle(h, &deflating), kPlatformErrBadStream);
    EXPECT_EQ(Content(h), sent);
    EXPECT_EQ(deflating.tag, kStreamDeflate);

    CompressionStream foreign{0x12345678, nullptr, {0, 0}};
    EXPECT_EQ(Platform_DeflateStreamHandle(h, &foreign), kPlatformErrBadStream);
    Platform_EndStream(&foreign);
    Platform_EndStream(&deflating);
}

TEST(CompressionStream, FailureEndsTheStream)
{
    CompressionStream in{};
    Handle garbage(Random(64, 9));
    EXPECT_EQ(Platform_InflateStreamHandle(garbage, &in), kPlatformErrBadData);
    EXPECT_EQ(in.tag, kStreamFailed);
    EXPECT_EQ(in.zstream, nullptr);
    Handle next(Bytes{});
    EXPECT_EQ(Platform_InflateStreamHandle(next, &in), kPlatformErrBadStream);
    Platform_EndStream(&in);
    EXPECT_EQ(in.tag, kStreamNotStarted);
}

TEST(CompressionStream, StepOutputIsBounded)
{
    CompressionStream out{}, in{};
    Handle h(Repeat(1 << 20, 'b'));
    ASSERT_EQ(Platform_DeflateStreamHandle(h, &out), 0);
    EXPECT_EQ(Platform_InflateStreamHandle(h, &in, (1 << 20) - 1), kPlatformErrBadData);
    EXPECT_EQ(in.tag, kStreamFailed);
    Platform_EndStream(&out);
    Platform_EndStream(&in);
}

}  // namespace compression
