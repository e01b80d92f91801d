/*
 * Checks the platform's text helpers on plain C strings: bounded copies, comparison, searching,
 * splitting, number text, trimming, quoted text and length-prefixed strings. Most tests walk a
 * table of inputs and expected results, with edge cases such as empty text, tiny capacities and
 * bytes above 0x7F. Output buffers are often filled with a marker byte first, so that a write too
 * far or a missing terminator shows up. Where a helper differs from its standard C counterpart,
 * the expected values here are the rule that callers rely on. The last test also needs the memory
 * manager started before it makes pointer and handle copies.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/MMMemoryManager.h"
#include "platform/PlatformHandle.h"
#include "platform/Text.h"

#include "platform/Forbidden.h"

namespace {

TEST(Text, BoundedCopyAndAppendKeepWithinCapacity)
{
    struct Case {
        const char* dst;
        const char* src;
        int32_t cap;
        const char* copied;    // Platform_StrNCopy(src)
        const char* appended;  // dst + Platform_StrNCat(src)
    };
    // A positive cap counts the terminator, so cap 4 keeps "abc" of "abcdef". With a cap of zero
    // or less the copy takes the whole text, while the append adds nothing. An append also leaves
    // the text alone when it already fills the cap or exceeds it, as "ab" does with cap 1.
    const Case cases[] = {
        {"abc", "abcdef", 4, "abc", "abc"}, {"abc", "de", 5, "de", "abcd"}, {"abcd", "e", 5, "e", "abcd"},
        {"", "xyz", 3, "xy", "xy"},         {"ab", "cd", 1, "", "ab"},      {"ab", "cd", 0, "cd", "ab"},
        {"ab", "cd", -1, "cd", "ab"},       {"ab", "", 10, "", "ab"},
    };
    for (const Case& c : cases) {
        char buffer[32];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(Platform_StrNCopy(buffer, c.src, c.cap), buffer);
        EXPECT_STREQ(buffer, c.copied) << c.src << " cap " << c.cap;
        if (c.cap > 0) {
            // The marker at index cap must survive, since the last byte the copy may write is cap
            // - 1.
            EXPECT_EQ(buffer[c.cap], '#') << "copy wrote past cap " << c.cap;
        }

        std::memset(buffer, '#', sizeof buffer);
        std::strcpy(buffer, c.dst);
        EXPECT_EQ(Platform_StrNCat(buffer, c.src, c.cap), buffer);
        EXPECT_STREQ(buffer, c.appended) << c.dst << " + " << c.src << " cap " << c.cap;
    }
}

TEST(Text, ComparesBytesAsUnsigned)
{
    struct Case {
        const char* a;
        const char* b;
        int32_t n;
        int full;     // Platform_StrCmp
        int limited;  // Platform_StrNCmp with n
    };
    // The byte 0x80 sorts after "a", though it would be negative as a signed char. Results are
    // exactly -1, 0 or 1. A limit of 2 makes "abc" and "abd" equal, and a limit of 0 makes any
    // pair here equal.
    const Case cases[] = {
        {"a", "b", 5, -1, -1},    {"b", "a", 5, 1, 1},      {"", "", 5, 0, 0},    {"\x80", "a", 5, 1, 1},
        {"ab", "abc", 5, -1, -1}, {"abc", "abd", 2, -1, 0}, {"x", "y", 0, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Platform_StrCmp(c.a, c.b), c.full) << c.a << " / " << c.b;
        EXPECT_EQ(Platform_StrNCmp(c.a, c.b, c.n), c.limited) << c.a << " / " << c.b << " n " << c.n;
    }
}

TEST(Text, CaseCompareSortsHighBytesFirst)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Letters are folded to lower case: "_" (0x5F) comes before "a" (0x61), but would come after
    // "A" (0x41). Bytes from 0x80 up compare as negative and are not folded, so "\xe9" sorts
    // before "a" yet after "\xc9". They even sort before the terminator, which puts "ab" after
    // "ab\x80".
    const Case cases[] = {
        {"REZ", "rez", 0}, {"_", "a", -1},      {"B", "a", 1},     {"abc", "abd", -1}, {"ab", "abc", -1},
        {"abc", "ab", 1},  {"ab", "ab\x80", 1}, {"\xe9", "a", -1}, {"", "", 0},        {"\xe9", "\xc9", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CaseCompareStrings(c.a, c.b), c.expected) << c.a << " / " << c.b;
    }
}

TEST(Text, SearchesForPartsAndBytes)
{
    const char* text = "hello, world";
    EXPECT_EQ(Platform_StrStr(text, "lo"), text + 3);
    // An empty part is not found, whereas the standard strstr would return the text itself.
    EXPECT_EQ(Platform_StrStr(text, ""), nullptr);
    EXPECT_EQ(Platform_StrStr(text, "low"), nullptr);
    // The earliest match in the text wins, not the first byte of the set: the comma at 5 comes
    // before the blank at 6.
    EXPECT_EQ(Platform_StrPBrk(text, " ,"), text + 5);
    EXPECT_EQ(Platform_StrPBrk(text, "xyz"), nullptr);
}

// Collects tokens until a null pointer comes back. The cursor starts as null and carries the
// position from one call to the next.
std::vector<std::string> Tokens(const char* text, char sep)
{
    // A writable copy, terminator included, because the splitter takes a non-const buffer.
    std::vector<char> buffer(text, text + std::strlen(text) + 1);
    std::vector<std::string> tokens;
    char* cursor = nullptr;
    while (char* token = Platform_StrTok(buffer.data(), sep, &cursor)) {
        tokens.emplace_back(token);
        if (tokens.size() > 10) break;  // a cursor that does not move
    }
    return tokens;
}

TEST(Text, TokenisesUpToEachSeparator)
{
    using Strings = std::vector<std::string>;
    EXPECT_EQ(Tokens("a,b", ','), (Strings{"a", "b"}));
    // Two separators in a row give an empty token, which the standard strtok would skip.
    EXPECT_EQ(Tokens("a,,b", ','), (Strings{"a", "", "b"}));
    // Nothing follows the last separator, so no empty token is made for the end of the text.
    EXPECT_EQ(Tokens("a,", ','), (Strings{"a"}));
    EXPECT_EQ(Tokens("abc", ','), (Strings{"abc"}));
    EXPECT_EQ(Tokens("", ','), Strings{});
}

TEST(Text, CaseMappingTouchesOnlyAsciiLetters)
{
    char buffer[16];
    // Capacity 5 leaves room for four characters and the terminator, so the "q" is dropped.
    EXPECT_STREQ(Platform_StrNCopyUpper(buffer, "aZ9\xe9q", 5), "AZ9\xe9");
    // Capacity 0 sets no limit here either. "@" and "[" are the neighbours of A to Z in ASCII and
    // must stay as they are, like "`" and "{" around a to z below.
    EXPECT_STREQ(Platform_StrNCopyLower(buffer, "AbC@[", 0), "abc@[");
    std::strcpy(buffer, "Mixed `{\xc4}");
    EXPECT_STREQ(Platform_StrUpper(buffer), "MIXED `{\xc4}");
    EXPECT_STREQ(Platform_StrLower(buffer), "mixed `{\xc4}");
    EXPECT_EQ(Platform_ToUpper('z'), 'Z');
    EXPECT_EQ(Platform_ToLower(0xC4), 0xC4);
}

TEST(Text, UnsignedDecimalConversions)
{
    char buffer[16];
    EXPECT_STREQ(Platform_UIntToStr(buffer, 0), "0");
    EXPECT_STREQ(Platform_UIntToStr(buffer, 4294967295u), "4294967295");
    // Reading stops at the first character that is not a digit, so a leading sign or blank gives
    // 0.
    EXPECT_EQ(Platform_StrToUInt("123abc"), 123u);
    EXPECT_EQ(Platform_StrToUInt("-5"), 0u);
    EXPECT_EQ(Platform_StrToUInt(" 5"), 0u);
    EXPECT_EQ(Platform_StrToUInt("4294967296"), 0u);  // wraps modulo 2^32
}

TEST(Text, NumberTextHonoursDigitCountAndFlags)
{
    struct Case {
        bool hex;
        uint32_t value;
        uint32_t flags;
        const char* expected;
    };
    // The low part of the flags is the digit count, and 0x8000 keeps leading zeros: 0x8000 + 6
    // writes 1234 as 001234. Too small a count keeps the last digits, so count 2 gives 34. Count 3
    // leaves 000 of 1000, which shrinks to a single 0. Count 0 allows the full width, ten decimal
    // or eight hex digits.
    const Case cases[] = {
        {false, 1234, 0x8000 + 6, "001234"},
        {false, 1234, 2, "34"},
        {false, 0, 0, "0"},
        {false, 1000, 3, "0"},
        {false, 5, 0x8000, "0000000005"},
        {false, 5, 0x8000 + 10, "0000000005"},
        {false, 4294967295u, 0, "4294967295"},
        {false, 987, 0x4000, "987"},
        {true, 0x1F, 0xC004, "001F"},
        {true, 0x1F, 0, "1F"},
        {true, 0x12345678, 3, "678"},
        {true, 0x12345678, 8, "12345678"},
        {true, 0xFFFFFFFF, 0, "FFFFFFFF"},
        {true, 0, 0x8000, "00000000"},
    };
    for (const Case& c : cases) {
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        char* end = c.hex ? NumToHexText(buffer, c.value, c.flags) : NumToDecimalText(buffer, c.value, c.flags);
        size_t length = std::strlen(c.expected);
        // Built from the returned end and not read as a C string, since some flags leave the text
        // without a terminator.
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(end - buffer)), c.expected)
            << c.value << " flags " << std::hex << c.flags;
        // The marker still standing at the end proves that no terminator was written.
        EXPECT_EQ(*end, (c.flags & kNumTextNoTerminator) ? '#' : '\0') << c.value;
        EXPECT_EQ(end, buffer + length);
    }
}

TEST(Text, TrimsBlanksAndTabsAtBothEnds)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // Blanks inside the text stay, and text made of nothing but blanks and tabs becomes empty.
    const Case cases[] = {
        {"  a b \t", "a b"}, {"\t\t ", ""}, {"", ""}, {"x", "x"}, {"\tx\ny ", "x\ny"},
    };
    for (const Case& c : cases) {
        char buffer[16];
        std::strcpy(buffer, c.text);
        TrimBlanks(buffer);
        EXPECT_STREQ(buffer, c.expected) << '"' << c.text << '"';
    }
}

TEST(Text, ReadsQuotedText)
{
    struct Case {
        const char* text;
        int32_t cap;
        const char* expected;
        size_t consumed;
    };
    // A doubled quote stands for one, so the first case reads seven characters and yields ab"c. A
    // tab becomes a blank. A line end or the end of the text closes an open quote and is not
    // consumed. With cap 3 only "ab" is stored, but reading goes on past the closing quote, eight
    // characters in all. Without an opening quote nothing is consumed.
    const Case cases[] = {
        {"\"ab\"\"c\"rest", 32, "ab\"c", 7},
        {"\"a\tb\"", 32, "a b", 5},
        {"\"abc\r\nx", 32, "abc", 4},
        {"\"abc", 32, "abc", 4},
        {"\"abcdef\" x", 3, "ab", 8},
        {"plain", 32, "", 0},
        {"\"\"", 32, "", 2},
    };
    for (const Case& c : cases) {
        char buffer[32];
        std::memset(buffer, '#', sizeof buffer);
        const char* after = ReadQuotedText(buffer, c.cap, c.text);
        EXPECT_STREQ(buffer, c.expected) << c.text;
        EXPECT_EQ(after, c.text + c.consumed) << c.text;
    }
    char untouched = '#';
    const char* text = "\"ab\" x";
    // With no room at all nothing is written, not even a terminator, yet the quoted text is still
    // skipped.
    EXPECT_EQ(ReadQuotedText(&untouched, 0, text), text + 4);
    EXPECT_EQ(untouched, '#');
}

TEST(Text, ExtensionIsTheTextAfterTheLastDot)
{
    const char* names[] = {"file.rez", "a.b.c", "noext", ".hidden", "trailing."};
    const char* expected[] = {"rez", "c", "", "hidden", ""};
    for (size_t i = 0; i < std::size(names); ++i) EXPECT_STREQ(GetExtension(names[i]), expected[i]) << names[i];
    const char* bare = "noext";
    // Without a dot the result points at the name's own terminator and is not null.
    EXPECT_EQ(GetExtension(bare), bare + 5);
}

TEST(Text, FillsWordsInHostOrderWithAnOddTail)
{
    uint8_t bytes[8];
    std::memset(bytes, 0xEE, sizeof bytes);
    const uint16_t value = 0x1234;
    uint8_t word[2];
    // Takes the word's bytes in the host's own order, so that the expected values hold on either
    // kind of machine.
    std::memcpy(word, &value, 2);
    EXPECT_EQ(FillWords16(bytes, value, 5), bytes + 5);
    // Five bytes are two whole words and one odd byte, which is the low byte 0x34. The bytes after
    // it must keep their marker.
    const uint8_t expected[8] = {word[0], word[1], word[0], word[1], 0x34, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
}

TEST(Text, LengthPrefixedStringsRoundTripInPlace)
{
    uint8_t buffer[300];
    std::strcpy(reinterpret_cast<char*>(buffer), "abc");
    // Source and destination are the same buffer, so the text has to move up by one byte without
    // overwriting what is still to be read.
    CToPascalString(buffer, reinterpret_cast<char*>(buffer));
    EXPECT_EQ(buffer[0], 3);
    EXPECT_EQ(std::memcmp(buffer + 1, "abc", 3), 0);
    PascalToCString(reinterpret_cast<char*>(buffer), buffer);
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "abc");

    std::string longText(290, 'x');
    uint8_t pascal[256];
    CToPascalString(pascal, longText.c_str());
    // The length is a single byte, so 290 characters are cut to 255, which with the length byte
    // exactly fills pascal.
    EXPECT_EQ(pascal[0], 255);
    char back[256];
    PascalToCString(back, pascal);
    EXPECT_EQ(std::string(back), std::string(255, 'x'));
}

TEST(Text, CopiesIntoPlatformAndManagerBlocks)
{
    char* dup = Platform_StrDup("platform");
    ASSERT_NE(dup, nullptr);
    EXPECT_STREQ(dup, "platform");
    Platform_DisposePtr(dup);

    MM_Start();
    char* ptr = NewPtrFromCString("pointer");
    ASSERT_NE(ptr, nullptr);
    EXPECT_STREQ(ptr, "pointer");
    DisposePtr(ptr);

    Handle handle = NewHandleFromCString("handle");
    ASSERT_NE(handle, nullptr);
    // Six letters and the terminator.
    EXPECT_EQ(GetHandleSize(handle), 7u);
    EXPECT_STREQ(*handle, "handle");
    DisposeHandle(handle);

    EXPECT_EQ(NewHandleFromCString(nullptr), nullptr);
    EXPECT_EQ(NewPtrFromCString(nullptr), nullptr);
}

}  // namespace
