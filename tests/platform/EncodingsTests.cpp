/*
 * Checks the encoding layer against two references: iconv for the byte tables, and hand-written
 * case lists for names, entities, signatures, detection and in-place conversion. The table tests
 * take their expected values from a cached iconv wrapper, with a short list of deliberate
 * differences laid over its answers. The handle-based tests share a fixture that initialises the
 * registry before each test and disposes of the handles it gave out afterwards. The lifecycle test
 * stays outside that fixture because it opens and closes the platform itself and must see the
 * registry vanish in between.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Encodings.h"
#include "platform/PlatformCore.h"
#include "platform/PlatformHandle.h"

namespace {

// glibc's iconv as the reference for the three code pages. It names MacRoman
// "MACINTOSH".
constexpr const char* kIconvMacRoman = "MACINTOSH";
constexpr const char* kIconvWindows = "CP1252";
constexpr const char* kIconvISO = "ISO-8859-1";

// Converts between one byte of an encoding and one code point; -1 when iconv
// refuses.
int64_t Iconv(const char* to, const char* from, const void* in, size_t inSize)
{
    // Opened once per direction and closed at exit.
    static struct Converters {
        std::map<std::pair<std::string, std::string>, iconv_t> open;
        ~Converters()
        {
            for (auto& entry : open) iconv_close(entry.second);
        }
    } converters;
    // operator[] creates a missing entry as null, so null means "not opened yet". The reference
    // makes the assignment below land in the cache. The key is ordered target first, like the
    // arguments of iconv_open.
    iconv_t& cd = converters.open[{to, from}];
    if (cd == nullptr) cd = iconv_open(to, from);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << from << " -> " << to;
    // A call with null buffers puts the descriptor back into its initial state, so that nothing
    // from an earlier conversion carries over into this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Four bytes are enough for the larger of the two inputs, one UTF-32 unit. The copy is needed
    // because iconv wants a pointer to non-const characters.
    char input[4];
    std::memcpy(input, in, inSize);
    unsigned char output[8] = {};
    char* ip = input;
    auto* op = reinterpret_cast<char*>(output);
    size_t inLeft = inSize;
    size_t outLeft = sizeof output;
    const size_t r = iconv(cd, &ip, &inLeft, &op, &outLeft);
    if (r == static_cast<size_t>(-1) || inLeft != 0) return -1;
    // The target is named with its byte order because plain "UTF-32" would make iconv write a byte
    // order mark first. The four output bytes are then copied straight into an integer, which
    // relies on a little-endian host.
    if (std::strcmp(to, "UTF-32LE") == 0) {
        uint32_t c = 0;
        std::memcpy(&c, output, 4);
        return c;
    }
    // Only a result of exactly one byte counts. For U+00E9 to CP1252, outLeft drops from 8 to 7,
    // so the difference is 1 and output[0] is 0xE9.
    return sizeof output - outLeft == 1 ? output[0] : -1;
}
int64_t IconvDecode(const char* encoding, uint8_t byte) { return Iconv("UTF-32LE", encoding, &byte, 1); }
// The code point's own memory is the input, so this direction also relies on the host storing
// integers in little-endian order.
int64_t IconvEncode(const char* encoding, uint32_t codePoint) { return Iconv(encoding, "UTF-32LE", &codePoint, 4); }

// Where our tables knowingly differ from glibc: MacRoman 0xC6 is INCREMENT and 0xF0
// the Apple logo in the published mapping; ISO-8859-1 0x80-0x9F are C1 controls for
// glibc but characters no code page of ours shares, so they are substituted; the five
// bytes CP1252 leaves undefined are substituted where glibc refuses them.
struct KnownDifference {
    const char* encoding;
    // Both ends of the range are inclusive; a single byte has first equal to last.
    uint8_t first;
    uint8_t last;
    uint32_t ours;
};
// 0x8F and 0x90 are neighbours and share one entry, so four Windows entries cover the five
// undefined bytes.
constexpr KnownDifference kKnownDifferences[] = {
    {kIconvMacRoman, 0xC6, 0xC6, 0x2206},           {kIconvMacRoman, 0xF0, 0xF0, 0xF8FF},
    {kIconvISO, 0x80, 0x9F, kSubstitutionChar},     {kIconvWindows, 0x81, 0x81, kSubstitutionChar},
    {kIconvWindows, 0x8D, 0x8D, kSubstitutionChar}, {kIconvWindows, 0x8F, 0x90, kSubstitutionChar},
    {kIconvWindows, 0x9D, 0x9D, kSubstitutionChar},
};

// Our code point for a byte: the glibc one unless a known difference says otherwise.
int64_t ExpectedCodePoint(const char* encoding, uint8_t byte)
{
    // The differences are searched before iconv is asked, since for a byte such as CP1252 0x81 it
    // would only give -1. ISO-8859-1 0x85 falls within 0x80-0x9F and yields the substitution
    // character.
    for (const KnownDifference& d : kKnownDifferences) {
        if (std::strcmp(d.encoding, encoding) == 0 && byte >= d.first && byte <= d.last) return d.ours;
    }
    return IconvDecode(encoding, byte);
}

// The byte an encoding gives a code point in our tables: 0 where it has none.
uint8_t ExpectedByte(const char* encoding, uint32_t codePoint)
{
    // The substitution character stands for itself in each code page, so iconv is not consulted
    // for it.
    if (codePoint == kSubstitutionChar) return kSubstitutionChar;
    const int64_t b = IconvEncode(encoding, codePoint);
    // U+0000 gives 0 as well, so a 0 means "no such character" only for other code points. The
    // known differences are not applied here: they concern the MacRoman column of MacRoman rows,
    // which the table test compares with the row index instead.
    return b < 0 ? 0 : static_cast<uint8_t>(b);
}

struct TableCase {
    const char* encoding;
    int32_t code;
    // The column that must repeat the row index in this table, chosen by member pointer so that
    // one loop can check both tables.
    uint8_t CharTableRow::*ownByte;
};

TEST(EncodingTables, EveryByteMatchesIconvApartFromTheKnownDifferences)
{
    const TableCase cases[] = {
        {kIconvMacRoman, kEncodingMacRoman, &CharTableRow::macByte},
        {kIconvISO, kEncodingISO8859_1, &CharTableRow::isoByte},
    };
    for (const TableCase& c : cases) {
        EncodingTable table = EncodingTableForCode(c.code);
        // Fatal on purpose, because the loop below indexes the pointer.
        ASSERT_NE(table, nullptr) << c.encoding;
        // The counter is wider than a byte: a uint8_t would wrap from 255 to 0 and the loop would
        // not end.
        for (uint32_t b = 0; b < 256; ++b) {
            const CharTableRow& row = table[b];
            SCOPED_TRACE(std::string(c.encoding) + " byte " + std::to_string(b));
            EXPECT_EQ(row.codePoint, ExpectedCodePoint(c.encoding, static_cast<uint8_t>(b)));
            // A substituted row in the upper half has no character of its own, so its byte columns
            // are not compared. The genuine substitution character lies below 128 and is still
            // checked in full.
            if (row.codePoint == kSubstitutionChar && b >= 128) continue;
            // Every row also knows the character's byte in the other two code pages.
            EXPECT_EQ(row.*c.ownByte, b);
            // The table's own column was compared with b above. Asking iconv for it would go wrong
            // at MacRoman 0xC6, where our code point differs from the one iconv uses.
            if (c.ownByte != &CharTableRow::macByte) {
                EXPECT_EQ(row.macByte, ExpectedByte(kIconvMacRoman, row.codePoint));
            }
            if (c.ownByte != &CharTableRow::isoByte) {
                EXPECT_EQ(row.isoByte, ExpectedByte(kIconvISO, row.codePoint));
            }
            EXPECT_EQ(row.winByte, ExpectedByte(kIconvWindows, row.codePoint));
        }
    }
    // Windows-1252 has no row table, so its decoding is checked through the function, with the
    // same differences applied: 0x80 gives U+20AC, 0x81 the substitution character.
    for (uint32_t b = 0; b < 256; ++b) {
        EXPECT_EQ(CP1252ToUnicode(static_cast<uint8_t>(b)), ExpectedCodePoint(kIconvWindows, static_cast<uint8_t>(b)))
            << "CP1252 byte " << b;
    }
}

TEST(EncodingTables, UnicodeToCP1252AgreesWithIconvForEveryTableCharacter)
{
    for (uint32_t b = 0; b < 256; ++b) {
        const int64_t c = IconvDecode(kIconvMacRoman, static_cast<uint8_t>(b));
        if (c < 0) continue;
        const int64_t win = IconvEncode(kIconvWindows, static_cast<uint32_t>(c));
        // A character without a Windows byte becomes the substitution character here, whereas the
        // winByte column holds 0 for it. MacRoman 0x8E is U+00E9 and gives 0xE9; MacRoman 0xB0 is
        // U+221E and is substituted.
        EXPECT_EQ(UnicodeToCP1252(static_cast<uint32_t>(c)), win < 0 ? kSubstitutionChar : win)
            << "U+" << std::hex << c;
    }
    // Fixed cases for code points that the MacRoman loop does not reach or that are easy to get
    // wrong. U+0080 must not pass through as byte 0x80, which is the euro sign, and U+1F600 lies
    // beyond 16 bits.
    const struct {
        uint32_t codePoint;
        uint8_t win;
    } cases[] = {{0x41, 0x41},
                 {0x20AC, 128},
                 {0x3042, kSubstitutionChar},
                 {0x0152, 0x8C},
                 {0x0080, kSubstitutionChar},
                 {0x1F600, kSubstitutionChar},
                 {0x00FF, 0xFF}};
    for (const auto& c : cases) EXPECT_EQ(UnicodeToCP1252(c.codePoint), c.win) << c.codePoint;
}

class EncodingsTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running. Initialising again for each test is
    // fine because a repeated call also returns 0, as the name lookup test checks.
    void SetUp() override { ASSERT_EQ(Encodings_Init(), 0); }

    // A platform handle holding the bytes, freed with the test.
    PlatformHandle Text(const std::string& bytes)
    {
        // The length is passed explicitly, so texts with embedded zeros, such as UTF-16, arrive
        // whole.
        PlatformHandle h = Platform_NewHandleFromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_NE(h, nullptr);
        handles_.push_back(h);
        return h;
    }
    // Built from the stored size rather than up to the first zero, so comparisons cover the whole
    // content.
    static std::string Bytes(PlatformHandle h) { return std::string(reinterpret_cast<const char*>(h->data), h->size); }
    void TearDown() override
    {
        // The fixture owns each handle made by Text; a test that disposed of one itself would
        // cause a second disposal here.
        for (PlatformHandle h : handles_) Platform_DisposeHandle(h);
    }

private:
    std::vector<PlatformHandle> handles_;
};

TEST_F(EncodingsTest, FindEncodingByNameAndAlias)
{
    // Case is ignored and several spellings lead to one record, but a space is not treated like a
    // hyphen: "latin-1" is found, "latin 1" is not. ASCII is known by code although its display
    // name is "Unknown".
    const struct {
        const char* name;
        const char* displayName;  // null: not found
        int32_t code;
    } cases[] = {
        {"iso-8859-1", "ISO-8859-1", kEncodingISO8859_1},
        {"latin-1", "ISO-8859-1", kEncodingISO8859_1},
        {"Latin1", "ISO-8859-1", kEncodingISO8859_1},
        {"cp819", "ISO-8859-1", kEncodingISO8859_1},
        {"MacRoman", "MacRoman", kEncodingMacRoman},
        {"MACROMAN", "MacRoman", kEncodingMacRoman},
        {"windows-1252", "Windows-1252", kEncodingWindows1252},
        {"MS-ANSI", "Windows-1252", kEncodingWindows1252},
        {"cp1252", "Windows-1252", kEncodingWindows1252},
        {"US-ASCII", "Unknown", kEncodingASCII},
        {"ascii", "Unknown", kEncodingASCII},
        {"utf-8", "UTF-8", kEncodingUTF8},
        {"UTF_8", "UTF-8", kEncodingUTF8},
        {"UTF-16", nullptr, 0},
        {"MACINTOSH", nullptr, 0},
        {"", nullptr, 0},
        {"latin 1", nullptr, 0},
    };
    for (const auto& c : cases) {
        const EncodingRecord* record = FindEncoding(c.name);
        if (c.displayName == nullptr) {
            EXPECT_EQ(record, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_STREQ(record->displayName, c.displayName) << c.name;
        EXPECT_EQ(record->code, c.code) << c.name;
    }
    // A name far longer than the known ones has to end in "not found" like any other unknown name.
    EXPECT_EQ(FindEncoding(std::string(300, 'A').c_str()), nullptr);
    EXPECT_EQ(FindEncoding(nullptr), nullptr);
    // The record carries the same table pointer that the lookup by code returns. UTF-8 and
    // Windows-1252 have none, so callers must expect null even for a known encoding.
    EXPECT_EQ(FindEncoding("latin1")->table, EncodingTableForCode(kEncodingISO8859_1));
    EXPECT_EQ(FindEncoding("utf-8")->table, nullptr);
    EXPECT_EQ(EncodingTableForCode(kEncodingWindows1252), nullptr);
    EXPECT_EQ(Encodings_Init(), 0);  // a second start changes nothing
}

TEST_F(EncodingsTest, EntitiesRetryUpperThenLowerCase)
{
    const struct {
        const char* entity;
        // 0 means the entity is unknown, while the substitution character means it is known but
        // has no Windows-1252 byte, as with "&pi;".
        uint8_t win;
        uint32_t unicode;
    } cases[] = {
        {"&euro;", 128, 0x20AC},
        {"&EURO;", 128, 0x20AC},   // upper-cased retry fails, lower-cased finds it
        {"&Eacute;", 0xC9, 0xC9},  // case matters as given
        {"&eacute;", 0xE9, 0xE9},
        {"&Oelig;", 0x9C, 0x153},  // neither "&Oelig;" nor "&OELIG;": "&oelig;"
        {"&amp;", '&', '&'},
        {"&quot;", '"', '"'},
        {"&pi;", kSubstitutionChar, 0x3C0},  // MacRoman has it, Windows-1252 not
        {"&nbsp;", 0xA0, 0xA0},
        {"&bogus;", 0, 0},
        {"euro", 0, 0},
        {"&", 0, 0},
        {"&verylongname;", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntityToCP1252(c.entity), c.win) << c.entity;
        EXPECT_EQ(EntityToUnicode(c.entity), c.unicode) << c.entity;
    }
    EXPECT_EQ(EntityToCP1252(nullptr), 0);
}

TEST_F(EncodingsTest, UnicodeSignatures)
{
    const struct {
        // Literals containing zeros need an explicit length. Some bytes are written in octal
        // because a hex escape swallows following hex digits: "\xFEA" would be one escape, "\376A"
        // is two characters.
        std::string bytes;
        const char* name;  // null: none
        int32_t code;
        // The mark's bytes from the top down, with FF filling what a shorter mark leaves: EF BB BF
        // gives 0xEFBBBFFF. A text recognised by a leading "<" reports the mark its byte order
        // would have had. FF FE 00 00 must count as UTF-32 although it begins like a UTF-16 mark.
        uint32_t signature;
    } cases[] = {
        {"\xEF\xBB\xBFx", "UTF-8", kEncodingUTF8, 0xEFBBBFFF},
        {std::string("\xFE\xFF\0A", 4), "UTF-16", kEncodingUTF16, 0xFEFFFFFF},
        {std::string("\xFF\376A\0", 4), "UTF-16", kEncodingUTF16, 0xFFFEFFFF},
        {"\xFF\xFE", "UTF-16", kEncodingUTF16, 0xFFFEFFFF},
        {std::string("\0\0\xFE\xFF", 4), "UTF-32", kEncodingUTF32, 0x0000FEFF},
        {std::string("\xFF\xFE\0\0", 4), "UTF-32", kEncodingUTF32, 0xFFFE0000},
        {std::string("\0\0\xFF\xFE", 4), "UTF-32", kEncodingUTF32, 0x0000FFFE},
        {std::string("\xFE\xFF\0\0", 4), "UTF-32", kEncodingUTF32, 0xFEFF0000},
        {std::string("\0<\0?", 4), "UTF-16", kEncodingUTF16, 0xFEFFFFFF},
        {std::string("<\0?\0", 4), "UTF-16", kEncodingUTF16, 0xFFFEFFFF},
        {std::string("<\0", 2), "UTF-16", kEncodingUTF16, 0xFFFEFFFF},
        {std::string("\0\0\0<", 4), "UTF-32", kEncodingUTF32, 0x0000FEFF},
        {std::string("<\0\0\0", 4), "UTF-32", kEncodingUTF32, 0xFFFE0000},
        {std::string("\0\0<\0", 4), "UTF-32", kEncodingUTF32, 0x0000FFFE},
        {std::string("\0<\0\0", 4), "UTF-32", kEncodingUTF32, 0xFEFF0000},
        {"<?xml", nullptr, kEncodingUnknown, 0},
        {"\xEF\xBB", nullptr, kEncodingUnknown, 0},
        {"\xFF", nullptr, kEncodingUnknown, 0},
        {"", nullptr, kEncodingUnknown, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        PlatformHandle h = Text(c.bytes);
        // The preset values show that both outputs are written even when nothing is found, where a
        // signature of 0 is expected.
        int32_t code = 99;
        uint32_t signature = 99;
        const char* name = DetectUnicodeSignature(h, &code, &signature);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(signature, c.signature);
        // Left uninitialised, so the comparison with "" holds only if the call also writes the
        // buffer when it returns false.
        char buffer[256];
        EXPECT_EQ(GetUnicodeSignatureName(h, buffer), c.name != nullptr);
        EXPECT_STREQ(buffer, c.name != nullptr ? c.name : "");
        EXPECT_EQ(IsUTF16LE(h), c.signature == 0xFFFEFFFF);
    }
}

TEST_F(EncodingsTest, DetectEncodingFromSignatureDeclarationOrBytes)
{
    const struct {
        std::string bytes;
        // Without a request for confidence the bytes are not judged: "hello" then comes back as
        // Unknown instead of US-ASCII, while a declaration is still honoured.
        bool askConfidence;
        // An unrecognised declared name is handed back as written, with the code kEncodingUnknown.
        const char* name;
        int32_t code;
        // Reflects the bytes even when a declaration settles the encoding: the MacRoman
        // declaration gives 0 with plain ASCII after it and 1 once 0xE9 follows. It stays at -1
        // when the caller passes null.
        int32_t confidence;
    } cases[] = {
        {"", true, "US-ASCII", kEncodingASCII, 0},
        {"\xEF\xBB\xBFhello", true, "UTF-8", kEncodingUTF8, 3},
        {"<?xml version=\"1.0\" encoding=\"MacRoman\"?>\n<a/>", true, "MacRoman", kEncodingMacRoman, 0},
        {"<?xml version=\"1.0\" encoding=\"MacRoman\"?>\n\xE9", true, "MacRoman", kEncodingMacRoman, 1},
        {"ENCODING = 'utf-8'\n\xC3\xA9", true, "UTF-8", kEncodingUTF8, 3},
        {"Encoding=\tlatin-1\r\x81", true, "ISO-8859-1", kEncodingISO8859_1, 2},
        {"encoding=us-ascii ", true, "US-ASCII", kEncodingASCII, 0},
        {"encoding=\"x-klingon\" \xE9", true, "x-klingon", kEncodingUnknown, 1},
        {"encoding is MacRoman", true, "US-ASCII", kEncodingASCII, 0},           // no "="
        {"first line\nencoding=MacRoman", true, "US-ASCII", kEncodingASCII, 0},  // not line 1
        {"hello world", true, "US-ASCII", kEncodingASCII, 0},
        {"caf\xE9", true, "Unknown", kEncodingUnknown, 1},                   // é in all three pages
        {"\201abc", true, "MacRoman", kEncodingMacRoman, 2},                 // undefined in CP1252
        {"\200abc", true, "Unknown", kEncodingUnknown, 2},                   // Windows or MacRoman
        {std::string("ab\0\xE9", 4), true, "Unknown", kEncodingUnknown, 2},  // not text
        {"caf\xE9", false, "Unknown", kEncodingUnknown, -1},
        {"hello", false, "Unknown", kEncodingUnknown, -1},
        {"encoding=MacRoman", false, "MacRoman", kEncodingMacRoman, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        char name[256] = "untouched";
        int32_t confidence = -1;
        uint32_t signature = 99;
        const int32_t code = DetectEncoding(Text(c.bytes), name, c.askConfidence ? &confidence : nullptr, &signature);
        EXPECT_EQ(code, c.code);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(confidence, c.confidence);
    }
}

TEST_F(EncodingsTest, Latin1CompatibleTexts)
{
    // Little-endian UTF-16 counts as compatible, big-endian UTF-16 and UTF-8 do not. Byte 0xE9 is
    // accepted here after a declaration of Windows-1252 or Latin-1.
    const struct {
        std::string bytes;
        bool compatible;
    } cases[] = {
        {"plain", true},
        {"encoding=windows-1252\n\xE9", true},
        {"encoding=latin1\n\xE9", true},
        {std::string("\xFF\376a\0", 4), true},
        {std::string("\xFE\xFF\0a", 4), false},
        {"\x81\xB0", false},  // MacRoman
        {"\xEF\xBB\277a", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsLatin1Compatible(Text(c.bytes)), c.compatible) << testing::PrintToString(c.bytes);
    }
}

TEST_F(EncodingsTest, StripUTF16SignatureRemovesOnlyAByteOrderMark)
{
    const struct {
        std::string bytes;
        // Success means the text is UTF-16, not that something was removed: "<\0a\0" returns 0 and
        // keeps its four bytes. FF FE 00 00 is refused as UTF-32 instead of losing its first two
        // bytes.
        int32_t result;
        std::string after;
    } cases[] = {
        {std::string("\xFF\376A\0", 4), 0, std::string("A\0", 2)},
        {std::string("\xFE\xFF\0A", 4), 0, std::string("\0A", 2)},
        // A text known by its leading "<" keeps it.
        {std::string("<\0a\0", 4), 0, std::string("<\0a\0", 4)},
        {"abc", kErrNotConvertible, "abc"},
        {"\xEF\xBB\277a", kErrNotConvertible, "\xEF\xBB\277a"},
        {std::string("\xFF\xFE\0\0", 4), kErrNotConvertible, std::string("\xFF\xFE\0\0", 4)},
    };
    for (const auto& c : cases) {
        PlatformHandle h = Text(c.bytes);
        EXPECT_EQ(StripUTF16Signature(h), c.result) << testing::PrintToString(c.bytes);
        EXPECT_EQ(Bytes(h), c.after);
    }
}

// The whole MacRoman code page, converted, is what iconv makes of it, with the
// substitution character wherever Windows-1252 has no such character: never a 0,
// which would end the text early.
TEST_F(EncodingsTest, MacRomanToCP1252SubstitutesInsteadOfWritingZeros)
{
    std::string all(256, '\0');
    // Each byte value sits at its own index, so after conversion data[b] is the result for
    // MacRoman byte b.
    for (uint32_t b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
    PlatformHandle h = Text(all);
    ASSERT_EQ(ConvertToCP1252InPlace(h, "MacRoman"), 0);
    // The conversion is byte for byte, so the size must hold; this is fatal because the loop
    // indexes all 256 positions.
    ASSERT_EQ(h->size, 256u);
    for (uint32_t b = 0; b < 256; ++b) {
        const int64_t c = IconvDecode(kIconvMacRoman, static_cast<uint8_t>(b));
        const int64_t win = c < 0 ? -1 : IconvEncode(kIconvWindows, static_cast<uint32_t>(c));
        EXPECT_EQ(h->data[b], win < 0 ? kSubstitutionChar : win) << "MacRoman byte " << b;
    }
    // An octal escape takes at most three digits, so this is '1', 0xB0, '2'. The expected text
    // below is likewise '1', 0x1A, '2'.
    PlatformHandle infinity = Text("1\2602");  // MacRoman infinity sign
    ASSERT_EQ(ConvertToCP1252InPlace(infinity, "macroman"), 0);
    EXPECT_EQ(Bytes(infinity), "1\0322");
}

TEST_F(EncodingsTest, ConvertToCP1252ByNameOrDetection)
{
    // The first row goes through Unicode: 0x8E is U+00E9 and becomes 0xE9, 0xDB is U+20AC and
    // becomes 0x80, and the quotes 0xD2 and 0xD3 become 0x93 and 0x94. A converted text keeps its
    // declaration, so it still says MacRoman afterwards.
    const struct {
        std::string bytes;
        const char* encoding;  // null: detect
        int32_t result;
        std::string after;
    } cases[] = {
        {"\x8E\xDB\xD2\xD3", "MacRoman", 0, "\xE9\x80\x93\x94"},
        {"a\x81\x80", "CP1252", 0, "a\x1A\x80"},   // undefined bytes substituted
        {"a\x81\xE9", "latin-1", 0, "a\x81\xE9"},  // ISO-8859-1 stays as it is
        {"a\xE9", "US-ASCII", 0, "a\xE9"},
        {"\xC3\xA9", "UTF-8", kErrNotConvertible, "\xC3\xA9"},
        {"abc", "UTF-16", kErrNotConvertible, "abc"},
        {"abc", "EBCDIC", kErrNotConvertible, "abc"},
        {"\x81\xB0", nullptr, 0, "\xC5\x1A"},  // detected as MacRoman
        {"hello", nullptr, 0, "hello"},
        {"caf\xE9", nullptr, kErrNotConvertible, "caf\xE9"},
        {"encoding=MacRoman\n\x8E", nullptr, 0, "encoding=MacRoman\n\xE9"},
        {"\xEF\xBB\277a", nullptr, kErrNotConvertible, "\xEF\xBB\277a"},
        {std::string("\xFF\376a\0", 4), nullptr, kErrNotConvertible, std::string("\xFF\376a\0", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        PlatformHandle h = Text(c.bytes);
        EXPECT_EQ(ConvertToCP1252InPlace(h, c.encoding), c.result);
        // Compared on failure too: a refused text must keep its bytes exactly.
        EXPECT_EQ(Bytes(h), c.after);
    }
}

// The registry lives from the platform tool's open to its close, and a later open
// builds it again.
TEST(EncodingsLifecycle, RegistryIsFreedAtCloseAndRebuiltAtOpen)
{
    // Fixture tests that ran earlier may have left the registry built, since they have no step
    // that frees it; opening must succeed either way.
    ASSERT_EQ(Platform_Open(), 0);
    EXPECT_NE(FindEncoding("MacRoman"), nullptr);
    Platform_Close();
    // After the close, lookups must answer "not found" with null or 0 instead of reading the freed
    // registry.
    EXPECT_EQ(FindEncoding("MacRoman"), nullptr);
    EXPECT_EQ(EntityToCP1252("&euro;"), 0);
    ASSERT_EQ(Platform_Open(), 0);
    EXPECT_NE(FindEncoding("MacRoman"), nullptr);
    EXPECT_EQ(EntityToCP1252("&euro;"), 128);
    Platform_Close();
}

}  // namespace
