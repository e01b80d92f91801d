/*
 * Exercises the numbered string lists, the overrides that a settings file lays over them, and
 * helpers that work on text and handles. SetUp writes one resource file holding whole, short and
 * damaged lists and a block of debug switches, and the tests read it through the toolbox calls.
 * The overrides are shared state: once UseOverrideFile has opened them, a nonempty entry takes the
 * place of the list's own string until CloseStringOverrides brings the list back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

// Takes the length from the first byte, so a zero byte inside the string is kept.
std::string Text(const uint8_t* pascal) { return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]); }

class StringsTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        ResourceWriter writer;
        Add(&writer, kResTypeStrList, 200, StringList({"first", "second", "third", "fourth"}));
        Add(&writer, kResTypeStrList, 201, StringList({"one"}));
        // Five strings promised, two there and a third cut short by the end.
        std::string damaged = StringList({"one", "two"}) + "\x0A" + "abc";
        // The count is a big-endian word at the front, so its low byte is at index 1.
        damaged[1] = 5;
        Add(&writer, kResTypeStrList, 202, damaged);
        Add(&writer, kResTypeStrList, 203, std::string(1, 0));  // too short for its count
        // Switch n is the big-endian word at byte 2n: 64 bytes hold switches 0 to 31, and switch
        // 12 has its low byte at 25.
        std::string switches(64, 0);
        switches[1] = 1;        // switch 0
        switches[25] = 1;       // switch 12
        switches[62] = '\xFF';  // switch 31
        switches[63] = '\xFF';
        Add(&writer, kResTypeBug, 128, switches);
        OpenResources(writer);
    }
    // Call this at most once per test: copy_file throws when the target already exists. The copy
    // comes before the open, which would otherwise find no file and leave the lists as they are.
    void UseOverrideFile()
    {
        std::filesystem::copy_file(std::filesystem::path(HALCYRA_SOURCE_DIR) / "tests/fixtures/toolbox/Halcyra.ini",
                                   folder_ / "Halcyra.ini");
        OpenStringOverrides();
    }
    std::string IndString(int16_t list, int16_t index)
    {
        uint8_t out[kStringSize];
        // Filled with a nonzero byte, so a call that wrote nothing would read as an 85-character
        // string and not pass for an empty one.
        std::memset(out, 0x55, sizeof out);
        GetIndString(out, list, index);
        return Text(out);
    }
};

TEST_F(StringsTest, OverridesReplaceSomeEntriesOfAList)
{
    UseOverrideFile();
    const struct {
        int16_t list, index;
        std::string expected;
    } cases[] = {
        {200, 1, "first"},
        {200, 2, "Hello"},
        {200, 3, "  quoted \"text\"  "},  // key written s3; quotes removed, doubled quote kept once
        {200, 4, "fourth"},               // an empty override replaces nothing
        {200, 5, ""},
        {200, 0, ""},
        {200, -1, ""},
        {-1, 1, "minus one"},  // section named by the unsigned reading
        {-1, 2, ""},
        {300, 1, ""},
        {201, 1, std::string(255, 'x')},  // cut to 255
        {202, 2, "two"},
        {202, 3, "abc"},  // the data end before the string does
        {202, 4, ""},
        {202, 5, ""},
        {203, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list << "/" << c.index);
        EXPECT_EQ(IndString(c.list, c.index), c.expected);
    }
    char text[kStringSize];
    EXPECT_TRUE(GetStringOverride(text, 130, 3));
    EXPECT_STREQ(text, "Pilots");
    // A failed lookup also empties the buffer, so the earlier "Pilots" must be gone.
    EXPECT_FALSE(GetStringOverride(text, 130, 1));
    EXPECT_STREQ(text, "");

    OpenStringOverrides();  // a second open changes nothing
    EXPECT_EQ(IndString(200, 2), "Hello");
    CloseStringOverrides();
    EXPECT_EQ(IndString(200, 2), "second");
    EXPECT_FALSE(GetStringOverride(text, 130, 3));
}

TEST_F(StringsTest, WithoutAnOverrideFileTheListsAreRead)
{
    OpenStringOverrides();
    EXPECT_EQ(IndString(200, 2), "second");
    EXPECT_EQ(IndString(201, 1), "one");
}

TEST_F(StringsTest, RandomAppendedAndDrawnEntries)
{
    UseOverrideFile();
    uint8_t out[kStringSize];
    GetRandomIndString(out, 200);
    // The draw is random, so each of the four strings is accepted, with the overrides applied to
    // entries 2 and 3.
    EXPECT_TRUE(Text(out) == "first" || Text(out) == "Hello" || Text(out) == "  quoted \"text\"  " ||
                Text(out) == "fourth")
        << Text(out);
    GetRandomIndString(out, 300);
    EXPECT_EQ(Text(out), "");
    GetRandomIndString(out, 203);
    EXPECT_EQ(Text(out), "");

    char buffer[12] = "Say ";
    AppendIndString(buffer, sizeof buffer, 200, 2);
    EXPECT_STREQ(buffer, "Say Hello");
    // "Say Hello" takes 9 of the 12 bytes and the terminator one more, which leaves room for two
    // letters of "fourth".
    AppendIndString(buffer, sizeof buffer, 200, 4);
    EXPECT_STREQ(buffer, "Say Hellofo") << "kept within the buffer";
    DrawIndString(200, 2);
}

TEST_F(StringsTest, NumbersKeepTheirSign)
{
    const struct {
        int32_t value;
        // INT32_MIN has no positive counterpart in 32 bits, so negating it before taking the
        // digits would overflow.
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {-5000, "-5000"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        uint8_t out[kStringSize];
        NumToString(c.value, out);
        EXPECT_EQ(Text(out), c.text);
    }
}

TEST_F(StringsTest, ReplaceInHandle)
{
    // The result is the offset just past the replacement, or -1 with the handle unchanged. In
    // "aab" the match is at 1 and "xyz" has 3 bytes, giving 4. In the last case the search must
    // get past the false starts at 0 and 2 to match at 3.
    const struct {
        std::string content;
        int32_t offset;
        std::string pattern, replacement;
        int32_t result;
        std::string after;
    } cases[] = {
        {"aab", 0, "ab", "xyz", 4, "axyz"},     {"hello world", 0, "world", "x", 7, "hello x"},
        {"abab", 1, "ab", "c", 3, "abc"},       {"abab", 3, "ab", "c", -1, "abab"},
        {"abc", 0, "abcd", "x", -1, "abc"},     {"abc", 0, "", "x", -1, "abc"},    // an empty pattern matches nothing
        {"abc", 0, "abc", "", -1, "abc"},                                          // emptying would dispose the handle
        {"abc", -2, "a", "b", -1, "abc"},       {"xya", 0, "ab", "c", -1, "xya"},  // its first byte too near the end
        {"<D<<DL>", 0, "<DL>", "3", 4, "<D<3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content + " " + c.pattern);
        Handle h = NewHandle(c.content.size(), 0);
        std::memcpy(*h, c.content.data(), c.content.size());
        EXPECT_EQ(ReplaceInHandle(h, c.offset, c.pattern.data(), static_cast<int32_t>(c.pattern.size()),
                                  c.replacement.data(), static_cast<int32_t>(c.replacement.size())),
                  c.result);
        EXPECT_EQ(Bytes(h), c.after);
        DisposeHandle(h);
    }
    EXPECT_EQ(ReplaceInHandle(nullptr, 0, "a", 1, "b", 1), -1);
}

TEST_F(StringsTest, DebugSwitchesAndFolderPaths)
{
    const struct {
        int32_t n;
        bool on;
    } cases[] = {{0, true}, {1, false}, {12, true}, {13, false}, {31, true}, {32, false}, {-1, false}};
    for (const auto& c : cases) EXPECT_EQ(GetDebugSwitch(c.n), c.on) << c.n;

    InitFolderPaths();
    EXPECT_STREQ(PilotFolderPath, "9::");
    EXPECT_STREQ(AppDataPath, "@:");
    EXPECT_TRUE(NoPilotSaving);
    EXPECT_FALSE(NoPilotWriting);
    UseOverrideFile();
    // The paths are worked out when this is called, so it runs again to pick up the override.
    InitFolderPaths();
    EXPECT_STREQ(PilotFolderPath, "9:Pilots:");
}

TEST_F(StringsTest, ZeroFilledGrowth)
{
    Handle h = NewHandle(3, 0);
    std::memcpy(*h, "abc", 3);
    EXPECT_TRUE(SetHandleSizeZeroFill(h, 6));
    EXPECT_EQ(Bytes(h), std::string("abc\0\0\0", 6));
    // Shrinking keeps the leading bytes, and a null handle counts as success.
    EXPECT_TRUE(SetHandleSizeZeroFill(h, 2));
    EXPECT_EQ(Bytes(h), "ab");
    EXPECT_TRUE(SetHandleSizeZeroFill(nullptr, 8));
    DisposeHandle(h);
}

}  // namespace
