/*
 * Exercises the UTF-16 string helpers, case mapping, Windows-1252 conversion, the UTF-8/16/32
 * converters and the web text encoder, mostly through tables of input and expected output. The
 * string helpers are held to one rule throughout: a surrogate pair is one character, never split
 * by a limit, while sizes are in bytes or units and include the terminator. The converters come in
 * two forms: pointer-based ones that stop and report why, and whole-string ones that mark bad
 * input and carry on. Two tests compare against glibc, its towupper and its iconv, so that the
 * expected values do not rest on the tables alone.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <clocale>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include "platform/Encodings.h"
#include "platform/PlatformHandle.h"
#include "platform/Utf16.h"

namespace {

using U16 = std::u16string;

// "A", U+1F600 (a surrogate pair), "B".
const char16_t kPairText[] = {u'A', 0xD83D, 0xDE00, u'B', 0};

TEST(WideStrings, LengthsAndPositionsCountAPairOnce)
{
    // Three units but two characters. The byte length, 3 x 2 = 6, leaves out the terminator.
    const char16_t pairAndA[] = {0xD83D, 0xDE00, u'A', 0};
    EXPECT_EQ(WStrCharCount(pairAndA), 2);
    EXPECT_EQ(WStrByteLength(pairAndA), 6);
    // A high surrogate with no low one after it counts as a character by itself, so this is three
    // characters.
    const char16_t loneHigh[] = {u'x', 0xD800, u'y', 0};
    EXPECT_EQ(WStrCharCount(loneHigh), 3);
    EXPECT_EQ(WStrCharCount(u""), 0);

    // The pair fills bytes 2 to 5, so character 2 starts at byte 6. An index past the end, such as
    // 9, stops at the terminator at byte 8 and reads as 0.
    const struct {
        int32_t n;
        int32_t byteOffset;
        uint32_t charAt;
    } positions[] = {{0, 0, u'A'}, {1, 2, 0x1F600}, {2, 6, u'B'}, {3, 8, 0}, {9, 8, 0}};
    for (const auto& p : positions) {
        EXPECT_EQ(WStrByteOffsetOfChar(kPairText, p.n), p.byteOffset) << p.n;
        EXPECT_EQ(WStrCharAt(kPairText, p.n), p.charAt) << p.n;
        EXPECT_EQ(WCharPtr(kPairText, p.n), kPairText + p.byteOffset / 2) << p.n;
    }
    // Only characters that lie wholly within the bytes count: 4 or 5 bytes hold "A" and part of
    // the pair, giving 1, and the sixth byte completes the pair. A span longer than the text stops
    // at its end.
    const struct {
        int32_t bytes;
        int32_t chars;
    } spans[] = {{0, 0}, {2, 1}, {4, 1}, {5, 1}, {6, 2}, {8, 3}, {100, 3}};
    for (const auto& s : spans) EXPECT_EQ(WStrCharsInBytes(kPairText, s.bytes), s.chars) << s.bytes;

    uint32_t c = 0;
    // The cursor moves by whole characters, so three successful calls take it over four units.
    const char16_t* cursor = kPairText;
    std::vector<uint32_t> walked;
    while (WNextChar(&cursor, &c)) walked.push_back(c);
    EXPECT_EQ(walked, (std::vector<uint32_t>{u'A', 0x1F600, u'B'}));
    EXPECT_EQ(cursor, kPairText + 4);
    EXPECT_FALSE(WNextChar(&cursor, &c));  // stays on the terminator
    EXPECT_EQ(cursor, kPairText + 4);
}

TEST(WideStrings, BoundedCopiesNeverSplitAPair)
{
    // dstBytes includes the terminator, and a maxChars of -1 sets no limit. maxChars counts
    // characters, not units: 2 lets through "A" and the pair, which is three units. With 8 bytes
    // there are four units, just enough for those three and the terminator.
    const struct {
        int32_t dstBytes;
        int32_t maxChars;
        U16 expected;
    } cases[] = {
        {6, -1, u"A"},  // the pair would leave no room for the terminator
        {7, -1, u"A"},  // an odd size counts as one byte less
        {8, -1, U16(kPairText, 3)},
        {10, -1, U16(kPairText, 4)},
        {100, 2, U16(kPairText, 3)},
        {100, 0, u""},
        {2, -1, u""},
    };
    for (const auto& c : cases) {
        char16_t buffer[16];
        // The filler makes a missing terminator visible, because '#' would then follow the copied
        // text in the comparison.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(WStrCopyBounded(buffer, kPairText, c.dstBytes, c.maxChars), buffer);
        EXPECT_EQ(U16(buffer), c.expected) << c.dstBytes << " " << c.maxChars;
    }
    char16_t untouched[2] = {u'#', u'#'};
    WStrCopyBounded(untouched, kPairText, 1, -1);  // no room even for the terminator
    EXPECT_EQ(untouched[0], u'#');

    // WStrDup allocates the copy and the caller owns it; it is released with Platform_DisposePtr.
    char16_t* copy = WStrDup(kPairText);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(U16(copy), U16(kPairText));
    Platform_DisposePtr(copy);
    // WStrCopy is given no size, so the target must already have room for all five units,
    // terminator included.
    char16_t target[8];
    EXPECT_EQ(U16(WStrCopy(target, kPairText)), U16(kPairText));
}

TEST(WideStrings, ComparisonFollowsCodePointOrder)
{
    const char16_t privateUse[] = {0xE000, 0};
    const char16_t lastBmp[] = {0xFFFF, 0};
    const char16_t supplementary[] = {0xD800, 0xDC00, 0};
    // A unit count of -1 compares up to the terminator; any other count limits that side alone.
    // "abc" cut to 2 units therefore equals "ab", but with 3 units it sorts after it.
    const struct {
        const char16_t* a;
        int32_t aUnits;
        const char16_t* b;
        int32_t bUnits;
        int sign;
    } cases[] = {
        {u"a", -1, u"b", -1, -1},
        {u"abc", -1, u"abc", -1, 0},
        {u"ab", -1, u"abc", -1, -1},
        {u"ab", 1, u"ac", 1, 0},
        {u"abc", 2, u"ab", -1, 0},
        {u"abc", 3, u"ab", -1, 1},
        // By units a pair would sort before U+E000-U+FFFF; by code point after them.
        {lastBmp, -1, supplementary, -1, -1},
        {supplementary, -1, privateUse, -1, 1},
    };
    // Callers may rely only on the sign of a comparison, so the result is reduced to -1, 0 or 1
    // before checking.
    auto sign = [](int32_t v) { return (v > 0) - (v < 0); };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(WStrCompare(c.a, c.aUnits, c.b, c.bUnits)), c.sign);
        // Swapping the operands must flip the sign, which tests both sides' unit limits with the
        // same table.
        EXPECT_EQ(sign(WStrCompare(c.b, c.bUnits, c.a, c.aUnits)), -c.sign);
    }
    EXPECT_LT(WStrCompareAll(lastBmp, supplementary), 0);
    const char16_t x[] = {u'A', 0xD83D, 0xDE00, u'x', 0};
    const char16_t y[] = {u'A', 0xD83D, 0xDE00, u'y', 0};
    // The bound counts characters. Two cover "A" and the pair, and the third reaches 'x' against
    // 'y'. A bound counted in units would still be inside the equal part at 3, and the next check
    // would fail.
    EXPECT_EQ(WStrCompareBounded(x, y, 2), 0);
    EXPECT_LT(WStrCompareBounded(x, y, 3), 0);
}

TEST(WideStrings, FindFirstOfComparesPairsWhole)
{
    // The order of the set does not matter: 'B' is listed first, yet the match is the pair, which
    // comes earlier in the text. The result points at the pair's high unit.
    const char16_t set[] = {u'B', 0xD83D, 0xDE00, 0};
    EXPECT_EQ(WStrFindFirstOf(kPairText, set), kPairText + 1);
    // The text contains this unit, but only as half of a pair, so it must not match.
    const char16_t loneHigh[] = {0xD83D, 0};
    EXPECT_EQ(WStrFindFirstOf(kPairText, loneHigh), nullptr);
    EXPECT_EQ(WStrFindFirstOf(kPairText, u"B"), kPairText + 3);
    EXPECT_EQ(WStrFindFirstOf(kPairText, u"z"), nullptr);
}

TEST(CaseMapping, CharToUpperTable)
{
    // The mapping is one code point to one, so 0xDF, whose full uppercase is two letters, stays as
    // it is. Results may leave the source's block: 0xFF goes to 0x178 and 0xB5 to 0x39C. 0x1044F
    // is the last lowercase letter of its range, 0x28 above its capital, and 0x10450 just after it
    // must not be shifted.
    const struct {
        uint32_t c;
        uint32_t upper;
    } cases[] = {
        {u'a', u'A'},       {u'z', u'Z'},       {u'{', u'{'},       {u'A', u'A'},       {0xE9, 0xC9},
        {0x430, 0x410},     {0xFF, 0x178},      {0x101, 0x100},     {0x100, 0x100},     {0xB5, 0x39C},
        {0x131, u'I'},      {0xDF, 0xDF},       {0x25C, 0xA7AB},  // a delta that only fits 16 bits modulo 0x10000
        {0x24D0, 0x24B6},   {0xFF41, 0xFF21},   {0x561, 0x531},     {0x3C2, 0x3A3},     {0x10D0, 0x10D0},
        {0xAB70, 0xAB70},  // blocks left unchanged
        {0x10428, 0x10400}, {0x1044F, 0x10427}, {0x10450, 0x10450}, {0x1F600, 0x1F600},
    };
    for (const auto& c : cases) EXPECT_EQ(CharToUpper(c.c), c.upper) << std::hex << c.c;
}

// glibc's own Unicode tables, in the locale-free C.UTF-8 locale, agree with ours
// for every 16-bit code point outside the blocks CharToUpper leaves alone.
TEST(CaseMapping, AgreesWithGlibcOverTheWholeBmp)
{
    // The name is copied into a string because a later setlocale call may overwrite the storage it
    // returns.
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
    // These ranges must be skipped because the two sides differ there by design: 0xAB70 has an
    // uppercase form in Unicode, but CharToUpper returns it unchanged. The last range is the
    // surrogates, which are not characters.
    auto leftAlone = [](uint32_t c) {
        return (c >= 0x2500 && c <= 0xFEFF) || (c >= 0x0600 && c <= 0x1DFF) || (c >= 0x2000 && c <= 0x20FF) ||
               (c >= 0x2200 && c <= 0x23FF) || (c >= 0xD800 && c <= 0xDFFF);
    };
    int mismatches = 0;
    // Stopping after ten mismatches keeps one wrong range from flooding the output with thousands
    // of failures.
    for (uint32_t c = 0; c <= 0xFFFF && mismatches < 10; ++c) {
        if (leftAlone(c)) continue;
        const auto expected = static_cast<uint32_t>(std::towupper(static_cast<wint_t>(c)));
        if (CharToUpper(c) != expected) {
            ++mismatches;
            ADD_FAILURE() << std::hex << "U+" << c << ": " << CharToUpper(c) << " not " << expected;
        }
    }
    // The locale is shared by the whole process, so it is put back for later tests. ADD_FAILURE
    // does not return, so mismatches cannot bypass this.
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(CaseMapping, WStrToUpperReencodesWithinBounds)
{
    // D801 DC28 is U+10428, whose capital U+10400 is D801 DC00. The pair must be decoded, mapped
    // and encoded again, since neither unit has a case of its own.
    const char16_t text[] = {u'a', 0xE9, 0xD83D, 0xDE00, 0xDF, 0xD801, 0xDC28, 0};
    const char16_t upper[] = {u'A', 0xC9, 0xD83D, 0xDE00, 0xDF, 0xD801, 0xDC00, 0};
    char16_t buffer[16];
    EXPECT_EQ(U16(WStrToUpper(buffer, text, sizeof buffer, -1)), U16(upper));
    // Eight bytes are four units. After two letters the pair and the terminator would need three
    // more, so the copy ends before the pair.
    EXPECT_EQ(U16(WStrToUpper(buffer, text, 8, -1)), u"A\u00C9");
    EXPECT_EQ(U16(WStrToUpper(buffer, text, sizeof buffer, 1)), u"A");
}

TEST(Windows1252, ConversionsBothWays)
{
    // The pair and 0x3042 have no Windows-1252 byte. Each gives one 0x1A, so the pair yields one
    // substitute, not two, and six units become five bytes.
    const char16_t wide[] = {u'A', 0x20AC, 0xE9, 0xD83D, 0xDE00, 0x3042, 0};
    // The size counts the terminator: 3 bytes hold two characters, and 1 byte holds only the empty
    // string.
    const struct {
        int32_t size;
        int32_t maxChars;
        std::string expected;
    } narrow[] = {
        {16, -1, "A\x80\xE9\x1A\x1A"},
        {3, -1, "A\x80"},
        {16, 2, "A\x80"},
        {1, -1, ""},
    };
    for (const auto& c : narrow) {
        char buffer[16];
        EXPECT_EQ(std::string(UTF16ToCP1252(buffer, wide, c.size, c.maxChars)), c.expected) << c.size;
    }
    // 0x81 has no character in Windows-1252 and becomes 26, the same substitute as in the other
    // direction. 0x80 and 0x9F show that bytes are mapped through the code page, not just widened.
    const char* text = "A\x80\x81\xFF\x9F";
    const char16_t back[] = {u'A', 0x20AC, 26, 0xFF, 0x178, 0};
    char16_t buffer[16];
    EXPECT_EQ(U16(CP1252ToUTF16(buffer, text, sizeof buffer, -1)), U16(back));
    // Six bytes are three units: two characters and the terminator.
    EXPECT_EQ(U16(CP1252ToUTF16(buffer, text, 6, -1)), U16(back, 2));
    EXPECT_EQ(U16(CP1252ToUTF16(buffer, text, sizeof buffer, 3)), U16(back, 3));
}

// --- The transformations ----------------------------------------------------------

struct Utf8Case {
    // A std::string carries its own length, so a case can hold a zero byte in the middle.
    std::string source;
    uint32_t flags;
    // The most characters to convert, or -1 for no limit. A pair in the output counts as one.
    int32_t charCount;
    int32_t targetUnits;
    int32_t result;
    U16 output;
    // How many bytes the source pointer must advance. When a conversion stops, the pointer stays
    // at the start of the character that was not converted, so a caller can see where to resume.
    size_t consumed;
};

TEST(UnicodeConvert, UTF8ToUTF16)
{
    const uint32_t strict = kConvertStrict;
    // Strict conversion stops at a bad sequence; with no flags it writes U+FFFD and goes on. A
    // cut-off sequence at the end is reported as exhausted, not illegal, because more bytes could
    // complete it. A pair that has only one unit of room is not written at all. Some bytes are
    // written in octal, as in "\300A", because a hex escape would take the following letter 'A' as
    // another digit.
    const Utf8Case cases[] = {
        {"A", strict, -1, 8, kConvertComplete, u"A", 1},
        {"\xC3\xA9\xE2\x82\xAC", strict, -1, 8, kConvertComplete, u"\u00E9\u20AC", 5},
        {"\xF0\x9F\x98\x80", strict, -1, 8, kConvertComplete, U16{0xD83D, 0xDE00}, 4},
        {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", strict, -1, 8, kConvertComplete, U16{0xFFFF, 0xDBFF, 0xDFFF}, 7},
        {"\xC0", strict, -1, 8, kConvertIllegal, u"", 0},
        {"A\xC0\x80", strict, -1, 8, kConvertIllegal, u"A", 1},        // overlong
        {"\xE0\x80\x80", strict, -1, 8, kConvertIllegal, u"", 0},      // overlong
        {"\xED\xA0\x80", strict, -1, 8, kConvertIllegal, u"", 0},      // a surrogate
        {"\xF4\x90\x80\x80", strict, -1, 8, kConvertIllegal, u"", 0},  // above U+10FFFF
        {"\xF5\x80\x80\x80", strict, -1, 8, kConvertIllegal, u"", 0},
        {"\x80", strict, -1, 8, kConvertIllegal, u"", 0},
        {"A\xE2\x82", strict, -1, 8, kConvertSourceExhausted, u"A", 1},
        {"\300A", 0, -1, 8, kConvertComplete, u"\uFFFDA", 2},
        {"\xE2\202A", 0, -1, 8, kConvertComplete, u"\uFFFDA", 3},  // one damaged unit
        {std::string("AB\0C", 4), strict, -1, 8, kConvertStoppedAtZero, u"AB", 2},
        {std::string("AB\0C", 4), strict | kConvertZeros, -1, 8, kConvertComplete, U16(u"AB\0C", 4), 4},
        {"A\xF0\x9F\x98\x80", strict, -1, 2, kConvertTargetFull, u"A", 1},
        {"ABC", strict, 2, 8, kConvertCountReached, u"AB", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.source));
        const char* source = c.source.data();
        char16_t buffer[8];
        char16_t* target = buffer;
        // No case expects -1, so a converter that never stores its count is caught.
        int32_t units = -1;
        EXPECT_EQ(UTF8ToUTF16(&source, c.source.data() + c.source.size(), &target, buffer + c.targetUnits, c.charCount,
                              c.flags, &units),
                  c.result);
        // The string is built from the pointers alone, which checks how far the target moved;
        // these converters add no terminator.
        EXPECT_EQ(U16(buffer, target), c.output);
        EXPECT_EQ(units, static_cast<int32_t>(c.output.size()));
        EXPECT_EQ(static_cast<size_t>(source - c.source.data()), c.consumed);
    }
    // A null target only counts.
    const std::string text = "A\xF0\x9F\x98\x80";
    // "A" and a pair give 3 units, and the target pointer must stay null instead of being
    // advanced.
    const char* source = text.data();
    char16_t* none = nullptr;
    int32_t units = 0;
    EXPECT_EQ(UTF8ToUTF16(&source, text.data() + text.size(), &none, nullptr, -1, kConvertStrict, &units),
              kConvertComplete);
    EXPECT_EQ(units, 3);
    EXPECT_EQ(none, nullptr);
}

TEST(UnicodeConvert, UTF16ToUTF8)
{
    // A high surrogate at the very end is exhausted, since its partner could still come, but one
    // followed by 'A' is illegal, as is a low surrogate on its own. With no flags each becomes EF
    // BF BD, the UTF-8 form of U+FFFD. With 3 bytes of room, "A" leaves two, too few for the
    // three-byte euro sign, so nothing of it is written.
    const struct {
        U16 source;
        uint32_t flags;
        int32_t charCount;
        int32_t targetBytes;
        int32_t result;
        std::string output;
        size_t consumed;
    } cases[] = {
        {u"A\u00E9\u20AC", kConvertStrict, -1, 16, kConvertComplete, "A\xC3\xA9\xE2\x82\xAC", 3},
        {U16{0xD83D, 0xDE00, 0xFFFF}, kConvertStrict, -1, 16, kConvertComplete, "\xF0\x9F\x98\x80\xEF\xBF\xBF", 3},
        {U16{u'A', 0xD83D}, kConvertStrict, -1, 16, kConvertSourceExhausted, "A", 1},
        {U16{0xD83D, u'A'}, kConvertStrict, -1, 16, kConvertIllegal, "", 0},
        {U16{u'A', 0xDE00}, kConvertStrict, -1, 16, kConvertIllegal, "A", 1},
        {U16{0xD83D, u'A'}, 0, -1, 16, kConvertComplete, "\xEF\xBF\275A", 2},
        {U16{0xDE00}, 0, -1, 16, kConvertComplete, "\xEF\xBF\xBD", 1},
        {u"A\u20AC", kConvertStrict, -1, 3, kConvertTargetFull, "A", 1},
        {U16(u"A\0B", 3), kConvertStrict, -1, 16, kConvertStoppedAtZero, "A", 1},
        {u"AB", kConvertStrict, 1, 16, kConvertCountReached, "A", 1},
    };
    for (const auto& c : cases) {
        // The units are traced as numbers because lone surrogates cannot be shown as text.
        SCOPED_TRACE(testing::PrintToString(std::vector<uint16_t>(c.source.begin(), c.source.end())));
        const char16_t* source = c.source.data();
        char buffer[16];
        char* target = buffer;
        EXPECT_EQ(UTF16ToUTF8(&source, c.source.data() + c.source.size(), &target, buffer + c.targetBytes, c.charCount,
                              c.flags),
                  c.result);
        EXPECT_EQ(std::string(buffer, target), c.output);
        EXPECT_EQ(static_cast<size_t>(source - c.source.data()), c.consumed);
    }
}

TEST(UnicodeConvert, UTF32ToUTF16)
{
    // U+10FFFF less 0x10000 is 0xFFFFF, ten set bits for each half, hence DBFF DFFF. Surrogate
    // values are illegal here even though they fit the type, and they are given as numbers because
    // a literal may not name them.
    const struct {
        std::u32string source;
        uint32_t flags;
        int32_t result;
        U16 output;
    } cases[] = {
        {U"A\U0001F600\U0010FFFF", kConvertStrict, kConvertComplete, U16{u'A', 0xD83D, 0xDE00, 0xDBFF, 0xDFFF}},
        {std::u32string{u'A', 0xD800}, kConvertStrict, kConvertIllegal, u"A"},
        {std::u32string{u'A', 0x110000}, kConvertStrict, kConvertIllegal, u"A"},
        {std::u32string{0xD800, 0x110000}, 0, kConvertComplete, u"\uFFFD\uFFFD"},
        {std::u32string(U"A\0B", 3), kConvertStrict, kConvertStoppedAtZero, u"A"},
    };
    for (const auto& c : cases) {
        const char32_t* source = c.source.data();
        char16_t buffer[8];
        char16_t* target = buffer;
        EXPECT_EQ(UTF32ToUTF16(&source, c.source.data() + c.source.size(), &target, buffer + 8, -1, c.flags), c.result);
        EXPECT_EQ(U16(buffer, target), c.output);
    }
}

// Every Unicode scalar value, through UTF-32 -> UTF-16 -> UTF-8 and back, against
// glibc's iconv for the UTF-8 bytes.
TEST(UnicodeConvert, AllScalarValuesAgreeWithIconv)
{
    std::u32string all;
    // Zero is left out because the converters stop at it unless kConvertZeros is given.
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c < 0xD800 || c > 0xDFFF) all.push_back(c);
    }
    // iconv reads the memory of the char32_t values directly, so naming the byte order assumes a
    // little-endian host.
    iconv_t cd = iconv_open("UTF-8", "UTF-32LE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    // No scalar value takes more than four bytes in UTF-8. The unused rest is cut off once iconv
    // has reported what is left.
    std::string expected(all.size() * 4, '\0');
    char* in = reinterpret_cast<char*>(all.data());
    size_t inLeft = all.size() * 4;
    char* out = expected.data();
    size_t outLeft = expected.size();
    ASSERT_NE(iconv(cd, &in, &inLeft, &out, &outLeft), static_cast<size_t>(-1));
    iconv_close(cd);
    expected.resize(expected.size() - outLeft);

    // A scalar value needs at most two units, so this cannot run full.
    std::u16string wide(all.size() * 2, u'\0');
    const char32_t* s32 = all.data();
    char16_t* t16 = wide.data();
    ASSERT_EQ(UTF32ToUTF16(&s32, all.data() + all.size(), &t16, wide.data() + wide.size(), -1, kConvertStrict),
              kConvertComplete);
    wide.resize(static_cast<size_t>(t16 - wide.data()));

    // Sized exactly to iconv's output: a longer result would stop with a full target, and a
    // shorter one is caught by the check on t8.
    std::string utf8(expected.size(), '\0');
    const char16_t* s16 = wide.data();
    char* t8 = utf8.data();
    ASSERT_EQ(UTF16ToUTF8(&s16, wide.data() + wide.size(), &t8, utf8.data() + utf8.size(), -1, kConvertStrict),
              kConvertComplete);
    EXPECT_EQ(t8, utf8.data() + utf8.size());
    // EXPECT_TRUE keeps a mismatch from printing both strings, which are several megabytes long.
    EXPECT_TRUE(utf8 == expected);

    std::u16string back(wide.size(), u'\0');
    const char* s8 = utf8.data();
    char16_t* tb = back.data();
    ASSERT_EQ(UTF8ToUTF16(&s8, utf8.data() + utf8.size(), &tb, back.data() + back.size(), -1, kConvertStrict),
              kConvertComplete);
    EXPECT_TRUE(back == wide);
}

TEST(UnicodeConvert, WholeStringsMarkEachIllegalUnitWith19)
{
    // The mark 19 is 0x13, or \023 in octal. Each damaged byte gets its own mark here, unlike the
    // non-strict converter, which turns a damaged sequence into a single U+FFFD. targetUnits
    // includes the terminator only when one is asked for.
    const struct {
        std::string source;
        int32_t targetUnits;
        bool terminate;
        U16 output;
    } cases[] = {
        {"a\300b", 8, true, u"a\023b"},
        {"a\xE2\x82", 8, true, u"a\x13\x13"},  // a truncated sequence: each unit
        {"a\xF0\x9F\x98\x80", 8, true, U16{u'a', 0xD83D, 0xDE00}},
        {"abc", 3, true, u"ab"},  // one unit kept for the terminator
        {"abc", 3, false, u"abc"},
        {"a\xF0\x9F\x98\x80", 2, false, u"a"},  // a pair does not fit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.source));
        char16_t buffer[8];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        // The returned count leaves out the terminator, so it is also the index where one would
        // stand.
        const int32_t units = UTF8ToUTF16String(buffer, c.source.c_str(), c.targetUnits, -1, c.terminate);
        EXPECT_EQ(U16(buffer, static_cast<size_t>(units)), c.output);
        if (c.terminate) {
            EXPECT_EQ(buffer[units], 0);
        } else {
            // The filler must survive here, which shows that nothing was written past the text.
            EXPECT_EQ(buffer[units], u'#');
        }
    }
    // One unit for "a", two for the pair and one for the mark that replaces 0xC0.
    EXPECT_EQ(UTF8ToUTF16Length("a\xF0\x9F\x98\x80\xC0"), 4);

    // The lone low surrogate becomes a single mark byte, so the total is 1 + 1 + 1 + 4 = 7.
    const char16_t damaged[] = {u'a', 0xDC00, u'b', 0xD83D, 0xDE00, 0};
    char narrow[16];
    const int32_t bytes = UTF16ToUTF8String(narrow, damaged, sizeof narrow, -1, true);
    EXPECT_EQ(std::string(narrow), "a\023b\xF0\x9F\x98\x80");
    EXPECT_EQ(bytes, 7);
    EXPECT_EQ(UTF16ToUTF8Length(damaged), 7);
    // The limit counts characters and a mark is one of them: "a" and the mark make 2 bytes.
    EXPECT_EQ(UTF16ToUTF8String(narrow, damaged, sizeof narrow, 2, true), 2);

    const char32_t wide32[] = {u'a', 0xD800, 0x1F600, 0};
    char16_t buffer[8];
    EXPECT_EQ(UTF32ToUTF16String(buffer, wide32, 8, -1, true), 4);
    EXPECT_EQ(U16(buffer), (U16{u'a', 0x13, 0xD83D, 0xDE00}));
}

// --- Web and HTML text -------------------------------------------------------------

class WebTextTest : public testing::Test {
protected:
    static std::string Encode(const std::string& text, bool forWebAddress, bool whiteSpace, bool quotes)
    {
        PlatformHandle h = Platform_NewHandleFromBytes(text.data(), static_cast<uint32_t>(text.size()));
        // EXPECT is used because a fatal assertion cannot appear in a function that returns a
        // value. The handle is encoded in place, so its data and size are read only after this
        // call.
        EXPECT_EQ(EncodeTextForWeb(h, false, forWebAddress, whiteSpace, quotes), 0);
        std::string result(reinterpret_cast<const char*>(h->data), h->size);
        Platform_DisposeHandle(h);
        return result;
    }
    static std::string EncodeWide(const U16& text, bool forWebAddress)
    {
        // The handle's size is in bytes, two for each unit.
        PlatformHandle h = Platform_NewHandleFromBytes(text.data(), static_cast<uint32_t>(text.size() * 2));
        EXPECT_EQ(EncodeTextForWeb(h, true, forWebAddress, true, false), 0);
        std::string result;
        for (uint32_t i = 0; i + 1 < h->size; i += 2) {
            char16_t unit = 0;
            // memcpy reads the unit without assuming that the handle's bytes are aligned for
            // char16_t.
            std::memcpy(&unit, h->data + i, 2);
            // Escaped output must be plain ASCII; otherwise the narrowing below would hide a wrong
            // unit.
            EXPECT_LT(unit, 128);
            result.push_back(static_cast<char>(unit));
        }
        Platform_DisposeHandle(h);
        return result;
    }
};

TEST_F(WebTextTest, EightBitText)
{
    // The flags act differently in the two modes. For a web address a tab is escaped even without
    // whiteSpace and ' even without quotes, while a space and " wait for their flags. In HTML all
    // four wait for them, and % is left alone. HTML escapes use the byte's own value, so 0x80
    // gives &#128; and not the code point of the euro sign.
    const struct {
        std::string text;
        bool forWebAddress;
        bool whiteSpace;
        bool quotes;
        std::string expected;
    } cases[] = {
        {"a b\xE9", true, true, false, "a%20b%E9"},
        {"50%", true, true, false, "50%"},        // a final "%" is kept...
        {"a b%", true, true, false, "a%20b%25"},  // ...unless something before was escaped
        {"5%0", true, true, false, "5%250"},
        {"it's \"x\"~", true, false, false, "it%27s \"x\"~"},
        {"\"x\"", true, false, true, "%22x%22"},
        {"\t\x01\x7F", true, false, false, "%09%01%7F"},
        {"a<b>&c", false, false, false, "a&lt;b&gt;&amp;c"},
        {"\xA0\xA9\xAE\xE9\x80", false, false, false, "&nbsp;&copy;&reg;&#233;&#128;"},
        {"'\t\x01%", false, false, false, "'\t&#1;%"},
        {"' \t", false, true, true, "&#39;&#32;&#9;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Encode(c.text, c.forWebAddress, c.whiteSpace, c.quotes), c.expected)
            << testing::PrintToString(c.text);
    }
}

TEST_F(WebTextTest, WideTextEscapesByCodePointFromU00FF)
{
    // 0xE9 still takes the short form and 0xFF is the first to take four digits. A web address
    // escapes the pair as two units, but HTML needs the whole code point, &#x1F600;.
    const U16 text = {u'a', u' ', 0xE9, 0xFF, 0x20AC, 0xD83D, 0xDE00, u'<'};
    EXPECT_EQ(EncodeWide(text, true), "a%20%E9%u00FF%u20AC%uD83D%uDE00<");
    EXPECT_EQ(EncodeWide(text, false), "a&#32;&#233;&#x00FF;&#x20AC;&#x1F600;&lt;");

    uint8_t byte = 0;
    uint32_t c = 0;
    // The return value is the number of bytes read: 4 for a pair, 2 for a single unit and 1 for
    // eight-bit text. The byte result is the Windows-1252 form, 0x80 for the euro sign, or the
    // substitute where there is none.
    EXPECT_EQ(GetTextChar(text.data() + 5, &byte, &c), 4);
    EXPECT_EQ(c, 0x1F600u);
    EXPECT_EQ(byte, kSubstitutionChar);
    EXPECT_EQ(GetTextChar(text.data() + 4, &byte, &c), 2);
    EXPECT_EQ(byte, 0x80);
    // The code point result is optional and may be null.
    EXPECT_EQ(GetTextChar("\xE9", &byte, nullptr), 1);
    EXPECT_EQ(byte, 0xE9);
}

TEST_F(WebTextTest, LockedHandleIsRefusedUnchanged)
{
    PlatformHandle h = Platform_NewHandleFromBytes("a b", 3);
    // Escaping the space would make the text grow to "a%20b", so the call must give up before it
    // changes anything.
    Platform_SetHandleLock(h, 1);
    EXPECT_EQ(EncodeTextForWeb(h, false, true, true, false), kPlatformErrLocked);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(h->data), h->size), "a b");
    Platform_SetHandleLock(h, 0);
    Platform_DisposeHandle(h);
    // A null handle reports the same error as a locked one.
    EXPECT_EQ(EncodeTextForWeb(nullptr, false, true, true, false), kPlatformErrLocked);
}

}  // namespace
