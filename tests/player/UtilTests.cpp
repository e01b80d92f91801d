/*
 * Checks the helpers for random draws, length-prefixed strings, and number, count-word and date
 * texts. The random tests compare RandomInt with a second generator written in plain 64-bit
 * arithmetic, or with itself from the same seed; where a certain value is expected, the shared
 * RandomSeed is set first. The word and date tests need string resources opened before any text is
 * built. One fixture writes a small list of its own, while the other opens a copy of the built
 * resource file and loads the startup strings from it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/player/Util.h"
#include "toolbox/Description.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformCore.h"
#include "platform/Text.h"
#include "platform/Ticks.h"
#include "tests/toolbox/ResourceFixture.h"

#include "platform/Forbidden.h"

namespace {

// The length comes from the first byte, not from a terminator, so the bytes after the text do not
// matter.
std::string Text(const uint8_t* pascal) { return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]); }

// Writes no terminator and needs room for one byte more than the text. The text may have at most
// 255 characters, since its length must fit in one byte.
void SetPascal(uint8_t* out, const std::string& text)
{
    out[0] = static_cast<uint8_t>(text.size());
    std::memcpy(out + 1, text.data(), text.size());
}

// The generator as its definition reads: plain 64-bit remainder.
struct ModelGenerator {
    uint64_t seed;
    uint32_t NextLow16()
    {
        // A seed below 2^31 times 16807 stays far below 2^64, so the remainder is exact.
        seed = seed * 16807 % 2147483647;
        const uint32_t u = static_cast<uint32_t>(seed & 0xFFFF);
        return u == 0x8000 ? 0 : u;
    }
};

TEST(RandomIntTest, FirstTwentyValuesFromAFixedSeed)
{
    // Holds the smallest and the largest range among ordinary ones. Twenty draws go through the
    // table twice, each time with other seeds.
    const int16_t ranges[] = {100, 1, 2, 6, 360, 32767, 1000, 7, 100, 64};
    ModelGenerator model{12345};
    RandomSeed = 12345;
    for (int i = 0; i < 20; ++i) {
        const int16_t n = ranges[i % 10];
        const uint32_t u = model.NextLow16();
        // Scales the low 16 bits to 0 up to n - 1 without a division. The first draw steps 12345
        // to 207482415, whose low half is 60975, and 100 x 60975 >> 16 is 93.
        const auto expected = static_cast<int16_t>(static_cast<uint32_t>(n) * u >> 16);
        const int16_t value = RandomInt(n);
        EXPECT_EQ(value, expected) << "draw " << i;
        EXPECT_GE(value, 0);
        EXPECT_LT(value, n);
        EXPECT_EQ(RandomSeed, model.seed);
    }
}

TEST(RandomIntTest, SameSeedSameSequenceAndRangeOfOne)
{
    RandomSeed = 1;
    std::vector<int16_t> first;
    for (int i = 0; i < 50; ++i) first.push_back(RandomInt(100));
    RandomSeed = 1;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomInt(100), first[static_cast<size_t>(i)]);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomInt(1), 0);
}

TEST(RandomIntTest, LowHalf0x8000CountsAsZero)
{
    ModelGenerator model{1};
    uint64_t before = model.seed;
    // Steps until a seed ends in 0x8000 and keeps the one before it, so that RandomInt's own step
    // lands there. Without the special case the draw would be 32767 x 32768 >> 16 = 16383. The
    // generator passes through every seed from 1 to 2^31 - 2, so the loop ends.
    for (;;) {
        before = model.seed;
        model.NextLow16();
        if ((model.seed & 0xFFFF) == 0x8000) break;
    }
    RandomSeed = static_cast<uint32_t>(before);
    EXPECT_EQ(RandomInt(32767), 0);
}

TEST(RandomIntTest, ZeroReseedsAndReturnsZero)
{
    RandomSeed = 1;
    EXPECT_EQ(RandomInt(0), 0);
    EXPECT_NE(RandomSeed, 1u);
}

// A clock whose seconds and ticks add up to a multiple of 2^31 - 1 (or to 0
// after the 32-bit wrap) must not leave the generator stuck at 0.
TEST(RandomIntTest, ReseedOntoAMultipleOfTheModulusStillDraws)
{
    // All three are 0 modulo 2^31 - 1, and a generator that only multiplies would stay at 0 from
    // such a seed.
    for (const uint32_t target : {0u, 2147483647u, 4294967294u}) {
        PlatformClock_UseTestClock(0);
        const uint32_t ticks = TickCount();
        // The subtraction is done in 32 bits before it is widened, so target 0 wraps round instead
        // of going negative. The assertion then confirms that the clock gives the wanted sum.
        PlatformClock_UseTestClock(static_cast<int64_t>(target - ticks));
        ASSERT_EQ(static_cast<uint32_t>(GetDateTimeSeconds()) + TickCount(), target);
        EXPECT_EQ(RandomInt(0), 0);
        PlatformClock_UseReal();
        bool nonZero = false;
        // A single 0 is a fair draw from 1000, so one nonzero value among twenty is enough.
        for (int i = 0; i < 20; ++i) nonZero = nonZero || RandomInt(1000) != 0;
        EXPECT_TRUE(nonZero) << "clock sum " << target;
    }
}

// Both conversions work in the caller's buffer, so the second call takes what the first one left
// there.
TEST(PascalStringTest, ConversionsInPlace)
{
    uint8_t buffer[kPStrCopySize];
    SetPascal(buffer, "Halcyra");
    EXPECT_STREQ(PtoCstr(buffer), "Halcyra");
    EXPECT_EQ(Text(CtoPstr(reinterpret_cast<char*>(buffer))), "Halcyra");

    // A composition longer than a length byte can say is cut at 255 bytes.
    std::vector<char> longText(400, 'x');
    longText.back() = 0;
    EXPECT_EQ(CtoPstr(longText.data())[0], 255);
}

TEST(PascalStringTest, CopyOfTheLongestTextStaysInItsBuffer)
{
    uint8_t src[256];
    SetPascal(src, std::string(255, 'a'));
    // One byte longer than the copy may use, and filled with 0xEE. The length, 255 characters and
    // a closing zero take places 0 to 256, which leaves 257 as the guard.
    std::vector<uint8_t> dst(kPStrCopySize + 1, 0xEE);
    PStrCopy(dst.data(), src);
    EXPECT_EQ(Text(dst.data()), std::string(255, 'a'));
    EXPECT_EQ(dst[256], 0);
    EXPECT_EQ(dst[257], 0xEE) << "nothing written past the 257 bytes";
}

// Equal strings give 0 and unequal ones -1, so the result must not be read as a truth value.
TEST(PascalStringTest, Equality)
{
    const struct {
        std::string a, b;
        int16_t expected;
    } cases[] = {{"", "", 0}, {"Sol", "Sol", 0}, {"Sol", "Sel", -1}, {"Sol", "Sola", -1}, {"", "a", -1}};
    for (const auto& c : cases) {
        uint8_t a[256];
        uint8_t b[256];
        SetPascal(a, c.a);
        SetPascal(b, c.b);
        EXPECT_EQ(PStrEqual(a, b), c.expected) << c.a << " / " << c.b;
    }
}

// The word goes only together with the space after it, in upper or lower case. "Theta" and a bare
// "the" therefore stay, while "the " becomes empty.
TEST(PascalStringTest, StripLeadingThe)
{
    const struct {
        std::string in, out;
    } cases[] = {{"The Wanderer", "Wanderer"},
                 {"tHE ghost", "ghost"},
                 {"Theta", "Theta"},
                 {"the", "the"},
                 {"the ", ""},
                 {"Other", "Other"}};
    for (const auto& c : cases) {
        uint8_t text[256];
        SetPascal(text, c.in);
        StripLeadingThe(text);
        EXPECT_EQ(Text(text), c.out) << c.in;
    }
}

// From a million on, the decimals are cut and not rounded: 1234567890 gives 1234.56M. Negative
// numbers get no separators. The leading "$" shows that the text is appended.
TEST(NumberFormatTest, ThousandsAndMillions)
{
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {{0, "0"},           {999, "999"},
                 {1000, "1,000"},    {1005, "1,005"},
                 {12045, "12,045"},  {999999, "999,999"},
                 {1000000, "1.00M"}, {1009999, "1.00M"},
                 {1050000, "1.05M"}, {1234567890, "1234.56M"},
                 {-5000, "-5000"},   {-1, "-1"}};
    for (const auto& c : cases) {
        char text[32] = "$";
        AppendNumber(c.value, text, sizeof text);
        EXPECT_EQ(std::string(text), std::string("$") + c.text) << c.value;
    }
    // Six bytes hold "ab", three more characters and the terminator, so "1.23M" is cut to "1.2".
    char small[6] = "ab";
    AppendNumber(1234567, small, sizeof small);
    EXPECT_STREQ(small, "ab1.2") << "kept within the buffer";
}

// The list must keep this order: twelve short months, twelve long ones, four ordinal endings and
// the words for one to ten.
class WordsTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        std::vector<std::string> words = {
            "Jan",       "Feb",     "Mar",      "Apr",      "May",   "Jun",   "Jul",  "Aug",  "Sep",  "Oct",
            "Nov",       "Dec",     "January",  "February", "March", "April", "May",  "June", "July", "August",
            "September", "October", "November", "December", "st",    "nd",    "rd",   "th",   "one",  "two",
            "three",     "four",    "five",     "six",      "seven", "eight", "nine", "ten"};
        ResourceWriter writer;
        Add(&writer, kResTypeStrList, 137, StringList(words));
        OpenResources(writer);
        DatePrefix[0] = 0;
        DateSuffix[0] = 0;
    }
};

// Words exist for 1 to 10; anything outside is written in digits, where capitalising changes
// nothing.
TEST_F(WordsTest, CountWords)
{
    const struct {
        int32_t count;
        bool capitalise;
        const char* text;
    } cases[] = {{1, false, "one"}, {3, true, "Three"}, {10, false, "ten"},
                 {0, false, "0"},   {11, true, "11"},   {-2, false, "-2"}};
    for (const auto& c : cases) {
        char text[32] = "";
        AppendCountWord(c.count, text, sizeof text, c.capitalise);
        EXPECT_STREQ(text, c.text) << c.count;
    }
}

// 11, 12 and 13 take "th" in spite of their last digit, while 21, 22 and 23 go back to "st", "nd"
// and "rd".
TEST_F(WordsTest, DatesWithOrdinalsAndAffixes)
{
    const struct {
        int16_t day;
        const char* ordinal;
    } days[] = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},  {11, "th"}, {12, "th"},
                {13, "th"}, {21, "st"}, {22, "nd"}, {23, "rd"}, {31, "st"}, {30, "th"}};
    for (const auto& d : days) {
        char text[64];
        FormatDate(GameDate{2250, 3, d.day}, text, sizeof text);
        EXPECT_EQ(std::string(text), "Mar " + std::to_string(d.day) + d.ordinal + ", 2250");
    }
    // The affixes are joined on as they are, so the spaces belong to these strings.
    Platform_StrCopy(DatePrefix, "Day ");
    Platform_StrCopy(DateSuffix, " NC");
    char text[64];
    FormatDateAlt(GameDate{2251, 12, 2}, text, sizeof text);
    EXPECT_STREQ(text, "Day December 2nd, 2251 NC");
}

// The program's own texts: every name the main screen and the dates read is
// there, so no level or date comes out blank.
class BuiltTextsTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        std::filesystem::copy_file(HALCYRA_BINARY_DIR "/Halcyra.rez", folder_ / "Halcyra.rez");
        ASSERT_EQ(OpenResFile("9:Halcyra.rez"), 0);
        DatePrefix[0] = 0;
        DateSuffix[0] = 0;
    }
};

TEST_F(BuiltTextsTest, LevelNamesDatesAndCountWords)
{
    LoadStartupStrings();
    for (const StartupString& name : LegalStatusNames)
        EXPECT_GT(name[0], 0) << "legal status " << &name - LegalStatusNames;
    for (const StartupString& name : CombatRatingNames)
        EXPECT_GT(name[0], 0) << "combat rating " << &name - CombatRatingNames;
    char text[64];
    FormatDateAlt(GameDate{2250, 11, 23}, text, sizeof text);
    EXPECT_STREQ(text, "November 23rd, 2250");
    FormatDate(GameDate{2250, 2, 12}, text, sizeof text);
    EXPECT_STREQ(text, "Feb 12th, 2250");
    // AppendCountWord adds to what is there, so the date must be emptied first.
    text[0] = 0;
    AppendCountWord(10, text, sizeof text, true);
    EXPECT_STREQ(text, "Ten");
}

}  // namespace
