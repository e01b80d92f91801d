#include <algorithm>
#include <string>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/flow/PilotFile.h"
#include "game/missions/MissionText.h"
#include "platform/Text.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

// Control bits 0, 12, 100 and 9999 set, every other clear.
class ConditionalTextTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        InitArrays();
        for (int bit : {0, 12, 100, 9999}) ControlBits[bit] = 1;
        RankTokenGovt = ShortRankTokenGovt = 5;
    }
    void TearDown() override
    {
        PilotGender = 1;
        RankTokenGovt = ShortRankTokenGovt = -1;
        DisposeArrays();
        ResourceTest::TearDown();
    }
    static std::string Expand(const std::string& text)
    {
        Platform_StrNCopy(ExpressionBuffer, text.c_str(), kExpressionBufferSize);
        ExpandConditionalText();
        return ExpressionBuffer;
    }
};

TEST_F(ConditionalTextTest, BlocksChooseTheirTexts)
{
    struct Case {
        const char* text;
        int16_t gender;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {R"({B12 "a" "b"}{B13 "c" "d"})", 1, "ad"},
        {R"({!B12 "a" "b"}{B13 "c" "d"})", 1, "bd"},
        {R"({!B13 "a" "b"}{B13 "c" "d"})", 1, "ad"},  // the negation stays in its block
        {R"({b12"a""b"}{B13"c""d"})", 1, "ad"},       // a quote ends the number
        {R"(x{B13 "a"}y)", 1, "xy"},                  // false without a second text
        {R"(x{B12 "a"}y)", 1, "xay"},
        {R"({B "a" "b"})", 1, "a"},  // no digits: bit 0
        {R"({G "he" "she"} {!g "he" "she"})", 1, "he she"},
        {R"({G "he" "she"} {!g "he" "she"})", 0, "she he"},
        {R"({ !xB12 "a" "b"})", 1, "b"},  // other characters before the letter are ignored
        // Backslashes: an escaped quote, a lone backslash, one at the end.
        {R"({B12 "say \"hi\"" "no"})", 1, R"(say "hi")"},
        {R"({B13 "a\"}" "b"})", 1, "b"},
        {R"({B12 "a\b\\c" "d"})", 1, R"(ab\c)"},
        {R"(a\b{B12 "c"})", 1, R"(a\bc)"},  // outside a block nothing is escaped
        {R"({B12 "ab\)", 1, "ab"},
        {R"({B13 "ab\)", 1, ""},
        {R"({B13 "a" "b\)", 1, "b"},
        // Missing braces, quotes and test letters run to the end of the text.
        {R"({B12 abc)", 1, ""},
        {R"({B12 "abc)", 1, "abc"},
        {R"({B12 "a" "b" tail)", 1, "a"},
        {R"({B13 "a" "b" tail)", 1, "b"},
        {R"({B13 "a"} tail)", 1, " tail"},
        {R"({ "x" "y"} z)", 1, ""},
        {R"(no blocks at all)", 1, "no blocks at all"},
        {R"({B12)", 1, ""},
        // Long digit runs never come back into range.
        {R"({B000000000012 "a" "b"})", 1, "a"},
        {R"({B9999 "a" "b"})", 1, "a"},
        {R"({B10000 "a" "b"})", 1, "b"},
        {R"({B65548 "a" "b"})", 1, "b"},                  // 65536 + 12
        {R"({B4294967308 "a" "b"})", 1, "b"},             // 2^32 + 12
        {R"({!B99999999999999999999 "a" "b"})", 1, "a"},  // no bit: false, negated
    };
    for (const Case& c : cases) {
        PilotGender = c.gender;
        EXPECT_EQ(Expand(c.text), c.expected) << c.text;
    }
}

// The rank tokens stay in the text and name a government for the tokens'
// replacement later; the last of each kind wins.
TEST_F(ConditionalTextTest, RankTokensNoteTheirGovernments)
{
    struct Case {
        const char* text;
        int16_t title, shortTitle;
    };
    const std::vector<Case> cases = {
        {"<PRK131> and <SRK200>", 3, 72},
        {"<PRK131><PRK140> <SRK128>", 12, 0},
        {"x<PRK383>", 255, 5},
        {"<PRK127> <SRK384>", -1, -1},
        {"<PRK4294967427>", -1, 5},  // 2^32 + 131
        {"<PRK65667>", -1, 5},       // 65536 + 131
        {"<PRK> <SRK>", 5, 5},       // the plain rank tokens name no government
        {"<PRKx> ", -1, 5},
        {"<PRK1", 5, 5},  // too short to look at
        {R"({B13 "<PRK131>" "x"} <SRK129>)", 5, 1},
    };
    for (const Case& c : cases) {
        RankTokenGovt = ShortRankTokenGovt = 5;
        const std::string result = Expand(c.text);
        EXPECT_EQ(RankTokenGovt, c.title) << c.text;
        EXPECT_EQ(ShortRankTokenGovt, c.shortTitle) << c.text;
        if (std::string(c.text).find('{') == std::string::npos) {
            EXPECT_EQ(result, c.text);
        }
    }
}

// A text filling the whole buffer without a terminator is read up to its
// last character.
TEST_F(ConditionalTextTest, AFullBufferStaysInside)
{
    std::fill(ExpressionBuffer, ExpressionBuffer + kExpressionBufferSize, 'a');
    ExpressionBuffer[0] = '{';
    ExpandConditionalText();
    EXPECT_STREQ(ExpressionBuffer, "");
    std::fill(ExpressionBuffer, ExpressionBuffer + kExpressionBufferSize, 'a');
    ExpandConditionalText();
    EXPECT_EQ(std::string(ExpressionBuffer), std::string(kExpressionBufferSize - 1, 'a'));
    // A backslash as the text's last character escapes nothing beyond it.
    std::fill(ExpressionBuffer, ExpressionBuffer + kExpressionBufferSize, 'a');
    const std::string open = R"({B12 ")";
    std::copy(open.begin(), open.end(), ExpressionBuffer);
    ExpressionBuffer[kExpressionBufferSize - 2] = '\\';
    ExpandConditionalText();
    EXPECT_EQ(std::string(ExpressionBuffer), std::string(kExpressionBufferSize - 2 - open.size(), 'a'));
}
