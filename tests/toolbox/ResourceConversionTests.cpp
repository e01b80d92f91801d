/*
 * Converts sample resource data from big-endian file order and compares the results with
 * expectations worked out separately. Record types are checked against a table of field layouts,
 * which FieldsOf expands into offsets and widths. Swap templates are run on a hand-made word list,
 * and run-length streams are built with PutBig, converted under a native header from Header and
 * read back with Native16At and Native32At. One test loads a short sprite through GetResource, so
 * the conversion is also seen from the look-up side.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/Gamma.h"
#include "toolbox/RLEByteOrder.h"
#include "toolbox/ResourceConversion.h"

#include "platform/Forbidden.h"

namespace resourceconversion {

// The record types as their MacRoman bytes, with their conversions written as
// the data format describes them: L/S a 32/16-bit value, Ln/Sn n of them,
// skipN N bytes left as they are.
struct TypeCase {
    uint8_t bytes[4];
    uint32_t minimumSize;
    const char* fields;
};

// Each size can be checked by hand: the first row is 4 + 23 * 2 + 256 + 4 * 2 + 16 + 16 + 8 * 2 =
// 362 bytes.
const TypeCase kTypeCases[] = {
    {{0x63, 0x68, 0x8A, 0x72}, 362, "L S23 skip256 S4 skip16 skip16 S8"},
    {{0x63, 0x72, 0x9A, 0x6E}, 822, "S12 skip766 L4 S8"},
    {{0x63, 0x9A, 0x6C, 0x72}, 244, "L3 skip64 S L4 S4 L3 S12 L5 skip64 S11"},
    {{0x64, 0x9F, 0x64, 0x65}, 88, "S44"},
    {{0x66, 0x6C, 0x91, 0x74}, 306, "S15 skip256 S10"},
    {{0x67, 0x9A, 0x76, 0x74}, 192, "S26 skip32 L2 S4 skip64 L L S10"},
    {{0x6A, 0x9F, 0x6E, 0x6B}, 676, "S19 skip638"},
    {{0x6D, 0x95, 0x73, 0x6E}, 1970, "S14 L S30 skip1530 L L S skip320 S9"},
    {{0x6E, 0x91, 0x62, 0x75}, 518, "S4 skip510"},
    {{0x6F, 0x9F, 0x74, 0x66}, 1028, "S7 L S6 L4 skip958 S12"},
    {{0x70, 0x91, 0x72, 0x73}, 400, "S18 L S6 skip256 S S S skip64 L S9"},
    {{0x72, 0x6C, 0x91, 0x38}, 16, "S8"},
    {{0x72, 0x6C, 0x91, 0x44}, 16, "S8"},
    {{0x72, 0x8A, 0x6E, 0x6B}, 152, "S S S L4 S skip128"},
    {{0x72, 0x9A, 0x69, 0x64}, 40, "S5 L S13"},
    {{0x73, 0x68, 0x8A, 0x6E}, 192, "S96"},
    {{0x73, 0x68, 0x95, 0x70}, 1860, "S24 L S24 L L skip766 S11 L L S36 skip766 S12 skip64 S S L L S9"},
    {{0x73, 0x70, 0x95, 0x6E}, 12, "S6"},
    {{0x73, 0x70, 0x9A, 0x62}, 1118, "S3 L S22 skip510 L S S L S3 skip510 S13"},
    {{0x73, 0xD8, 0x73, 0x74}, 428, "S71 L S S skip256 S11"},
    {{0x77, 0x91, 0x61, 0x70}, 134, "S22 L S S S L L S10 L S14 L S8"},
    {{0x91, 0x62, 0x75, 0x67}, 64, "S32"},
    {{0x95, 0x6E, 0x74, 0x66}, 166, "L L S4 L L S4 L S4 L S4 L L S16 skip64 S3"},
    {{0x9A, 0x6F, 0x70, 0x73}, 282, "S5 skip256 S8"},
};

struct Field {
    uint32_t offset;
    uint32_t width;  // 1 for a byte left alone
};

// Expands a layout text into one entry per value, at running offsets. "L S2 skip2" becomes offset
// 0 with width 4, offsets 4 and 6 with width 2, and offsets 8 and 9 with width 1.
std::vector<Field> FieldsOf(const char* text)
{
    std::vector<Field> fields;
    uint32_t offset = 0;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const bool skip = word.rfind("skip", 0) == 0;
        const std::string digits = word.substr(skip ? 4 : 1);
        const uint32_t n = digits.empty() ? 1 : static_cast<uint32_t>(std::stoul(digits));
        const uint32_t width = skip ? 1 : (word[0] == 'L' ? 4 : 2);
        for (uint32_t i = 0; i < n; ++i, offset += width) fields.push_back({offset, width});
    }
    return fields;
}

class ResourceConversionTest : public ResourceTest {};

TEST_F(ResourceConversionTest, EveryRecordTypeConvertsEachFieldAtItsOffset)
{
    // With equal counts and a conversion found for each distinct row, a conversion added without a
    // row here fails the test.
    ASSERT_EQ(ResourceConversions().size(), std::size(kTypeCases));
    for (const TypeCase& c : kTypeCases) {
        const ResType type = MakeResType(c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3]);
        SCOPED_TRACE(testing::Message() << std::hex << type);
        const ResourceConversion* conversion = FindResourceConversion(type);
        ASSERT_NE(conversion, nullptr);
        EXPECT_EQ(conversion->minimumSize, c.minimumSize);
        EXPECT_EQ(SwapTemplateExtent(conversion->swapTemplate.data()), c.minimumSize);

        std::vector<uint8_t> file(c.minimumSize);
        // Neighbouring bytes differ, so a missing swap shows. i * 131 alone repeats every 256
        // bytes; adding i / 256 tells the blocks apart: byte 0 is 7, byte 1 is 138 and byte 256 is
        // 8.
        for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 131 + 7 + i / 256);
        Handle h = NewHandle(file.size(), 0);
        std::memcpy(*h, file.data(), file.size());
        ASSERT_TRUE(SwapResource(h, conversion));
        ASSERT_EQ(GetHandleSize(h), c.minimumSize);
        // Taken after SwapResource, because the data pointer behind a handle may change when its
        // block moves.
        const auto* native = reinterpret_cast<const uint8_t*>(*h);

        const std::vector<Field> fields = FieldsOf(c.fields);
        ASSERT_EQ(fields.back().offset + fields.back().width, c.minimumSize);
        for (const Field& f : fields) {
            const uint8_t* from = file.data() + f.offset;
            if (f.width == 1) {
                EXPECT_EQ(native[f.offset], *from) << "byte " << f.offset;
            } else if (f.width == 2) {
                uint16_t value = 0;
                std::memcpy(&value, native + f.offset, 2);
                EXPECT_EQ(value, (from[0] << 8) | from[1]) << "16-bit field at " << f.offset;
            } else {
                uint32_t value = 0;
                std::memcpy(&value, native + f.offset, 4);
                // The first byte is widened before its shift, since 0x80 or more shifted left by
                // 24 does not fit a signed int.
                EXPECT_EQ(value, (uint32_t{from[0]} << 24) | (from[1] << 16) | (from[2] << 8) | from[3])
                    << "32-bit field at " << f.offset;
            }
        }
        DisposeHandle(h);
    }
    EXPECT_EQ(FindResourceConversion(kResTypeStrList), nullptr);
    EXPECT_EQ(FindResourceConversion(kResTypeDesc), nullptr);
}

TEST_F(ResourceConversionTest, TemplateWordsOutsideTheStepsBehaveAsDefined)
{
    // A run takes only the low bytes of its kind and count; an unknown kind or
    // a zero count does nothing; unknown words are passed over.
    const uint16_t words[] = {kSwapRun, 0x0101, 0x0102, kSwapRun,       3,       9,        kSwapRun,
                              2,        0,      77,     kSwapLeaveByte, kSwap32, kSwapEnd, kSwap16};
    // The first run counts as kind 1, count 2: two 16-bit swaps. The runs with kind 3 and with
    // count 0 and the word 77 use no data, then one byte is left and four are reversed, 9 bytes in
    // all. kSwapEnd stops before the last kSwap16.
    uint8_t data[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(SwapTemplateExtent(words), 9u);
    ApplySwapTemplate(data, words);
    const uint8_t expected[] = {2, 1, 4, 3, 5, 9, 8, 7, 6, 10, 11, 12};
    EXPECT_EQ(std::memcmp(data, expected, sizeof data), 0);
}

// Appends the low bytes of value, most significant first, so 0x7C00 with bytes 2 adds 7C 00. At
// most 4 bytes may be asked for, or the shift would be too wide for 32 bits.
void PutBig(std::vector<uint8_t>* out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Eight 16-bit words in native order, since ConvertRLEByteOrder takes a header that is already
// converted; depth is word 2 and the frame count word 4.
std::vector<uint8_t> Header(int16_t depth, int16_t frames)
{
    std::vector<uint8_t> header;
    for (int16_t word : {int16_t{2}, int16_t{1}, depth, int16_t{0}, frames, int16_t{0}, int16_t{0}, int16_t{0}}) {
        const auto value = static_cast<uint16_t>(word);
        header.insert(header.end(), reinterpret_cast<const uint8_t*>(&value),
                      reinterpret_cast<const uint8_t*>(&value) + 2);
    }
    return header;
}

uint32_t Native32At(const std::vector<uint8_t>& v, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, v.data() + at, 4);
    return value;
}

uint16_t Native16At(const std::vector<uint8_t>& v, size_t at)
{
    uint16_t value = 0;
    std::memcpy(&value, v.data() + at, 2);
    return value;
}

TEST_F(ResourceConversionTest, RunLengthStreamsComeOutNativeWithGamma)
{
    // Frame 0: one row of two 16-bit pixels; frame 1: a fill.
    std::vector<uint8_t> stream;
    PutBig(&stream, 0x01000008, 4);
    PutBig(&stream, 0x02000004, 4);
    PutBig(&stream, 0x7C00, 2);
    PutBig(&stream, 0x0065, 2);
    PutBig(&stream, 0, 4);
    PutBig(&stream, 0x01000008, 4);
    PutBig(&stream, 0x04000004, 4);
    PutBig(&stream, 0x7C007C00, 4);
    PutBig(&stream, 0, 4);
    const uint8_t savedGamma31 = GammaTable[31];
    // An altered entry makes the gamma mapping visible; the table is global, so the old value goes
    // back directly after the call.
    GammaTable[31] = 20;
    ConvertRLEByteOrder(stream.data(), stream.size(), Header(16, 2).data());
    GammaTable[31] = savedGamma31;
    EXPECT_EQ(Native32At(stream, 0), 0x01000008u);
    EXPECT_EQ(Native32At(stream, 4), 0x02000004u);
    EXPECT_EQ(Native16At(stream, 8), 20 << 10) << "red through gamma entry 31";
    EXPECT_EQ(Native16At(stream, 10), 0x0065);
    EXPECT_EQ(Native32At(stream, 24), 0x7C007C00u) << "fill words are swapped, not mapped";

    // 8-bit pixels and padding stay; 32-bit pixels are swapped.
    std::vector<uint8_t> eight = {0x02, 0, 0, 3, 0xA1, 0xB2, 0xC3, 0xEE, 0, 0, 0, 0};
    // Three 8-bit pixels are followed by one padding byte, 0xEE, that rounds the data up to four.
    ConvertRLEByteOrder(eight.data(), eight.size(), Header(8, 1).data());
    EXPECT_EQ(Native32At(eight, 0), 0x02000003u);
    EXPECT_EQ(std::vector<uint8_t>(eight.begin() + 4, eight.begin() + 8),
              (std::vector<uint8_t>{0xA1, 0xB2, 0xC3, 0xEE}));
    std::vector<uint8_t> wide = {0x02, 0, 0, 4, 0x11, 0x22, 0x33, 0x44};
    ConvertRLEByteOrder(wide.data(), wide.size(), Header(32, 1).data());
    EXPECT_EQ(Native32At(wide, 4), 0x11223344u);

    // The first invalid token ends the conversion.
    std::vector<uint8_t> invalid = {0x05, 0, 0, 0, 0x01, 0, 0, 0};
    // On a little-endian machine, a conversion that went on past token 0x05 would turn the next
    // four bytes into 00 00 00 01.
    ConvertRLEByteOrder(invalid.data(), invalid.size(), Header(16, 1).data());
    EXPECT_EQ(invalid[4], 0x01) << "left as it was";
}

TEST_F(ResourceConversionTest, RunLengthConversionStaysInsideTheStream)
{
    std::vector<uint8_t> full;
    PutBig(&full, 0x01000010, 4);
    // Six bytes of pixels, 7C00, 1F00 and 03E0, are padded to eight, so the fill token starts at
    // offset 16.
    PutBig(&full, 0x02000006, 4);
    PutBig(&full, 0x7C001F00, 4);
    PutBig(&full, 0x03E00000, 4);
    PutBig(&full, 0x04000004, 4);
    PutBig(&full, 0x12345678, 4);
    PutBig(&full, 0, 4);
    // Every cut of the stream, with a frame count that promises more frames:
    // each copy is exactly as long as the data, so the sanitizer sees any
    // access past the end.
    for (size_t length = 0; length <= full.size(); ++length) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<ptrdiff_t>(length));
        ConvertRLEByteOrder(cut.data(), cut.size(), Header(16, 5).data());
        // At 14 and 15 bytes all three pixels are present and only padding is missing, yet the
        // copy still counts as cut. Below 9 there is no byte 8 to look at.
        if (length >= 9 && length < 16) {
            EXPECT_EQ(cut[8], 0x7C) << "a copy cut by the end is left alone";
        }
    }
}

TEST_F(ResourceConversionTest, ShortRunLengthResourcesGrowToTheirHeader)
{
    // Six bytes give the words 8, 16 and 16; the rest of the header is filled with zeros, so word
    // 4, the frame count, reads 0.
    std::string shortSprite = {0, 8, 0, 16, 0, 16};
    ResourceWriter writer;
    Add(&writer, kResTypeRleD, 128, shortSprite);
    OpenResources(writer);
    Handle h = GetResource(kResTypeRleD, 128);
    ASSERT_EQ(GetHandleSize(h), kRLEHeaderSize);
    int16_t words[8];
    std::memcpy(words, *h, sizeof words);
    EXPECT_EQ(words[0], 8);
    EXPECT_EQ(words[2], 16);
    EXPECT_EQ(words[4], 0) << "no frames";
    ReleaseResource(h);
}

}  // namespace resourceconversion
