#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/Text.h"

#include "platform/Forbidden.h"

namespace {

constexpr size_t kBufferSize = 64;

// Goes through the va_list entry point, so that the rows can hold formats the
// compiler's printf checks would reject (%#s, %f with an int).
void Call(char* dst, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Platform_VSNPrintf(dst, size, format, args);
    va_end(args);
}

struct Row {
    std::string format;
    size_t size;
    std::string expected;
    std::string actual;
};

// The text written within size bytes, "<none>" when no terminator was written
// there, and "<overrun>" appended when a byte past size was touched.
template <typename... Args>
Row Format(size_t size, const char* format, const char* expected, Args... args)
{
    char buffer[kBufferSize];
    std::memset(buffer, '#', sizeof buffer);
    Call(buffer, size, format, args...);
    const void* end = std::memchr(buffer, 0, size);
    std::string actual = end ? std::string(buffer) : std::string("<none>");
    for (size_t i = size; i < sizeof buffer; ++i) {
        if (buffer[i] != '#') {
            actual += "<overrun>";
            break;
        }
    }
    return {format, size, expected, actual};
}

const uint8_t kPascalAbc[] = {3, 'a', 'b', 'c'};
const uint8_t kPascalHello[] = {5, 'h', 'e', 'l', 'l', 'o'};

TEST(Printf, FormatsAndResults)
{
    const size_t n = kBufferSize;
    const Row rows[] = {
        // Strings.
        Format(n, "%5s", "   ab", "ab"),
        Format(n, "%-5s", "cd   ", "cd"),
        Format(n, "%.2s", "ab", "abcdef"),
        Format(n, "%s", "<NULL>", static_cast<const char*>(nullptr)),
        Format(n, "%.3s", "<NU", static_cast<const char*>(nullptr)),
        Format(n, "%#s", "abc", kPascalAbc),
        Format(n, "%#.2s", "he", kPascalHello),
        Format(n, "%#-7s|", "hello  |", kPascalHello),
        Format(n, "%#s|", "|", static_cast<const uint8_t*>(nullptr)),
        Format(n, "%*s|", "  ab|", 4, "ab"),
        Format(n, "%*s|", "ab  |", -4, "ab"),
        Format(n, "%.*s", "xy", 2, "xyz"),
        Format(n, "%.*s", "xyz", -1, "xyz"),
        Format(n, "%.s|", "|", "xyz"),
        // Numbers: the sign stands in front of the whole field.
        Format(n, "%3.2ld", " 05", 5L),
        Format(n, "%05d", "-00042", -42),
        Format(n, "%5d", "-   42", -42),
        Format(n, "%-5d", "    3", 3),
        Format(n, "%08.3d", "00000005", 5),
        Format(n, "%+d", "0", 0),
        Format(n, "%+d", "+7", 7),
        Format(n, "%+u", "+3", 3u),
        Format(n, "%+x", "3", 3u),
        Format(n, "% d", "5", 5),
        Format(n, "% .0d", " ", 0),
        Format(n, "%.0d", "0", 0),
        Format(n, "%.3u", "012", 12u),
        Format(n, "%x", "ff", 255),
        Format(n, "%X", "ABCDEF", 0xABCDEFu),
        Format(n, "%o", "10", 8u),
        Format(n, "%i", "-2147483648", INT_MIN),
        Format(n, "%u", "4294967295", UINT_MAX),
        // 'h' reads a whole int, as without a size.
        Format(n, "%hd", "65537", 65537),
        // 'l' reads the host's long; "ll", 'q' and 'L' a long long.
        Format(n, "%ld", "-9223372036854775808", LONG_MIN),
        Format(n, "%lu", "18446744073709551615", ULONG_MAX),
        Format(n, "%lld", "-9223372036854775808", LLONG_MIN),
        Format(n, "%qx", "123456789abcdef", 0x123456789ABCDEFULL),
        Format(n, "%Lu", "18446744073709551615", ULLONG_MAX),
        Format(n, "%ld %d", "1 2", 1L, 2),
        // A pointer shows every hex digit of the host's pointers.
        Format(n, "%p", "0x0000000000001234", reinterpret_cast<void*>(0x1234)),
        // Characters.
        Format(n, "%c%c", "hi", 'h', 0x169),
        Format(n, "%3c", "x", 'x'),
        // Other directives are copied and read nothing.
        Format(n, "%%", "%"),
        Format(n, "%f", "%f", 1),
        Format(n, "%5.2f %d", "%5.2f 7", 7),
        Format(n, "abc%", "abc%"),
        Format(n, "abc%-5", "abc%-5"),
        // Buffer sizes.
        Format(6, "%s", "abcde", "abcdefgh"),
        Format(3, "%d", "12", 12345),
        Format(4, "%5s", "   ", "ab"),
        Format(1, "%s", "", "abc"),
        Format(0, "%s", "<none>", "abc"),
        Format(n, "", ""),
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.actual, row.expected) << "format \"" << row.format << "\", size " << row.size;
    }
}

TEST(Printf, CountStoresBytesWrittenSoFar)
{
    char buffer[16];
    int32_t before = -1;
    int32_t after = -1;
    Platform_SNPrintf(buffer, sizeof buffer, "%nab%3dcd%n", &before, 7, &after);
    EXPECT_STREQ(buffer, "ab  7cd");
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 7);
}

TEST(Printf, SPrintfAndSNPrintfReturnTheirBuffer)
{
    char buffer[32];
    EXPECT_EQ(Platform_SPrintf(buffer, "%s-%u", "id", 42u), buffer);
    EXPECT_STREQ(buffer, "id-42");
    EXPECT_EQ(Platform_SNPrintf(buffer, sizeof buffer, "%d", -1), buffer);
    EXPECT_STREQ(buffer, "-1");
}

}  // namespace
