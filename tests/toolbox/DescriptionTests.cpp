/*
 * Checks how descriptions and plain strings are read from resources, and above all that short, cut
 * or unterminated data yields only what is there. Each test writes its resources, opens them, then
 * calls the loader and looks at the buffer it filled or the globals it set. Those globals outlive
 * a call, so tests give some of them odd values first to tell a field that was reset from one left
 * alone. The fixture installs the game's hooks before each test, and one test takes the text hook
 * away again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/flow/GameHooks.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

namespace {

// The length comes from the first byte, so no terminator is needed.
std::string Text(const uint8_t* pascal) { return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]); }

// High byte first: 0x0102 becomes the bytes 01 02. The braces build the string from two
// characters, so a zero byte is kept.
std::string Big16(uint16_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }

// Descriptions expand in the game's work buffer, as after the game's start-up.
class DescriptionTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        InstallGameHooks();
    }
};

TEST_F(DescriptionTest, TextAndTrailingFieldsStayWithinTheResource)
{
    // Fills the 32-byte movie field to the end with no zero in it, so the name must stop at the
    // field's size and not run into the flags.
    const std::string movie32(32, 'M');
    // A resource is the text, a zero, a two-byte graphic, 32 bytes of movie name and two bytes of
    // flags. The explicit lengths keep the zeros that a plain literal would lose: in "cut" the 4
    // counts the terminator, then 300 is read whole, "ab" is all there is of the name, and the
    // flags are 0. In "odd" a single byte is left, too little for a graphic.
    const struct {
        const char* what;
        std::string resource;
        std::string text;
        int16_t graphic;
        std::string movie;
        uint16_t flags;
    } cases[] = {
        {"all fields", std::string("0123456789", 11) + Big16(0x0102) + movie32 + Big16(0xABCD), "0123456789", 0x0102,
         movie32, 0xABCD},
        {"short movie name",
         std::string("desc", 5) + Big16(0xFFFE) + std::string("intro.mov\0", 10) + std::string(22, 'z') + Big16(7),
         "desc", -2, "intro.mov", 7},
        {"fields cut by the end", std::string("cut", 4) + Big16(300) + "ab", "cut", 300, "ab", 0},
        {"graphic cut by the end", std::string("odd", 4) + "\x01", "odd", 0, "", 0},
        {"text alone", std::string("only text", 10), "only text", 0, "", 0},
        {"no terminator", "unterminated", "unterminated", 0, "", 0},
        {"longer than the work buffer", std::string(9000, 'w'), std::string(kExpressionBufferSize - 1, 'w'), 0, "", 0},
    };
    ResourceWriter writer;
    for (size_t i = 0; i < std::size(cases); ++i)
        Add(&writer, kResTypeDesc, static_cast<int16_t>(128 + i), cases[i].resource);
    OpenResources(writer);
    // Larger than the 9000-character text, so that the cut comes from the work buffer and not from
    // this one.
    static char out[10000];
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        // Neither 0 nor any flags expected below, so a case without flags passes only if the load
        // clears them.
        DescFlags = 0x5555;
        RankTokenGovt = ShortRankTokenGovt = 5;
        LoadDescription(out, sizeof out, static_cast<int16_t>(128 + i));
        EXPECT_EQ(std::string(out), cases[i].text);
        EXPECT_EQ(DescGraphicID, cases[i].graphic);
        EXPECT_EQ(Text(DescMovieName), cases[i].movie);
        EXPECT_EQ(DescFlags, cases[i].flags);
        EXPECT_EQ(RankTokenGovt, -1);
        EXPECT_EQ(ShortRankTokenGovt, -1);
    }

    // A missing description keeps the flags; a small buffer gets what fits.
    DescFlags = 9;
    LoadDescription(out, sizeof out, 999);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(DescGraphicID, 0);
    EXPECT_EQ(DescMovieName[0], 0);
    EXPECT_EQ(DescFlags, 9);
    char small[5];
    LoadDescription(small, sizeof small, 128);
    EXPECT_STREQ(small, "0123");
}

// Each character is either as written or its leet spelling.
void ExpectLeetOf(const std::string& plain, const std::string& leet)
{
    ASSERT_EQ(plain.size(), leet.size());
    // Paired by position: 'o' is at 6 in the first, and '0' at 6 in the second.
    const std::string from = "aAeEiIoO", to = "44331100";
    for (size_t i = 0; i < plain.size(); ++i) {
        const size_t k = from.find(plain[i]);
        // A letter left as it was passes too, so the check holds whichever letters are changed.
        if (leet[i] != plain[i]) {
            ASSERT_NE(k, std::string::npos) << leet;
            EXPECT_EQ(leet[i], to[k]) << leet;
        }
    }
}

TEST_F(DescriptionTest, WithoutTheGameTheTextIsCopiedAsItIs)
{
    // Lasts for this test only, since SetUp installs the hooks again before the next.
    SetConditionalTextHook(nullptr);
    ResourceWriter writer;
    Add(&writer, kResTypeDesc, 128, std::string(9000, 'w'));
    Add(&writer, kResTypeDesc, 129, std::string("short", 6));
    OpenResources(writer);
    static char out[10000];
    RankTokenGovt = ShortRankTokenGovt = 5;
    LoadDescription(out, sizeof out, 128);
    EXPECT_EQ(std::string(out), std::string(kExpressionBufferSize - 1, 'w'));
    EXPECT_EQ(RankTokenGovt, -1);
    char small[4];
    LoadDescription(small, sizeof small, 129);
    EXPECT_STREQ(small, "sho");
}

TEST_F(DescriptionTest, LeetSpellingWhenSwitchedOn)
{
    ResourceWriter writer;
    // 26 characters and the terminator; the three spellings of "you" start at 4, 14 and 23.
    Add(&writer, kResTypeDesc, 128, std::string("Are YOU here? you abc. you", 27));
    OpenResources(writer);
    char out[64];
    LeetSpeakOn = false;
    LoadDescription(out, sizeof out, 128);
    EXPECT_STREQ(out, "Are YOU here? you abc. you");

    LeetSpeakOn = true;
    LoadDescription(out, sizeof out, 128);
    // Switched off before the checks, so that a failing one cannot leave it on for later tests.
    LeetSpeakOn = false;
    const std::string leet(out);
    // The digits of "j00" are not among the letters that may change, so this word must match
    // exactly.
    ExpectLeetOf("Are YOU here? j00 abc. you", leet);
    EXPECT_EQ(leet.substr(14, 3), "j00") << "\"you\" with enough text behind it";
    EXPECT_EQ(leet.substr(4, 1), "Y") << "only a lower-case \"ou\" follows the y";
    EXPECT_EQ(leet.substr(23, 1), "y") << "too near the end";
}

TEST_F(DescriptionTest, PlainStringsAreReadWithinTheResource)
{
    ResourceWriter writer;
    Add(&writer, kResTypeStr, 1, "\x05hello");
    // Claims ten characters where three follow. The escape is octal because a hexadecimal one
    // would take the letters a, b and c as further digits.
    Add(&writer, kResTypeStr, 2, "\012abc");
    Add(&writer, kResTypeStr, 3, "");  // no data: the container has nothing to give
    OpenResources(writer);
    const struct {
        int16_t id;
        bool found;
        std::string text;
    } cases[] = {{1, true, "hello"}, {2, true, "abc"}, {3, false, "unchanged"}, {4, false, "unchanged"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Nine characters put there beforehand, so a string that is not found must leave the
        // buffer untouched.
        uint8_t out[kStringSize] = {9, 'u', 'n', 'c', 'h', 'a', 'n', 'g', 'e', 'd'};
        EXPECT_EQ(GetString(c.id, out), c.found);
        EXPECT_EQ(Text(out), c.text);
    }
}

TEST_F(DescriptionTest, StartupStringsPreferPlainStringsToListEntries)
{
    // Each label carries its place in the list, counted from one, so an expected text tells which
    // entry was read.
    std::vector<std::string> labels;
    for (int i = 1; i <= 33; ++i) labels.push_back("label " + std::to_string(i));
    ResourceWriter writer;
    // String 9000 wins over "list food", the first entry of list 4000. The second commodity has no
    // plain string and falls back to "Metal"; the third has neither and stays empty.
    Add(&writer, kResTypeStr, 9000, "\004Food");
    Add(&writer, kResTypeStrList, 4000, StringList({"list food", "Metal"}));
    Add(&writer, kResTypeStrList, 134, StringList({"Clean"}));
    Add(&writer, kResTypeStrList, 2002, StringList(labels));
    OpenResources(writer);
    LoadStartupStrings();
    EXPECT_EQ(Text(CommodityNames[0]), "Food");
    EXPECT_EQ(Text(CommodityNames[1]), "Metal");
    EXPECT_EQ(Text(CommodityNames[2]), "");
    EXPECT_EQ(Text(LegalStatusNames[0]), "Clean");
    EXPECT_EQ(Text(TonsLabel), "label 2");
    EXPECT_STREQ(CreditsLabelText, "label 33");
    EXPECT_EQ(Text(StatusLabels[7]), "label 10");
    EXPECT_EQ(Text(ArmourAndCrewLabels[0]), "label 16");
    EXPECT_EQ(Text(InfoTabAndJumpLabels[9]), "label 31");
}

}  // namespace
