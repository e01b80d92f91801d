// The test language: which expressions are read at all, how terms combine
// from left to right, counts, comparisons, brackets and long numbers.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "tests/missions/ParserFixture.h"

#include "platform/Forbidden.h"

namespace {

struct TestCase {
    const char* expression;
    std::vector<int> bits;
    bool holds;
};

class TestLanguageTest : public ParserTest {
protected:
    // Each case from clear bits but its own.
    static void Check(const TestCase* begin, const TestCase* end)
    {
        for (const TestCase* c = begin; c != end; ++c) {
            std::memset(ControlBits, 0, kControlBitCount);
            for (int b : c->bits) ControlBits[b] = 1;
            EXPECT_EQ(TestControlBits(c->expression), c->holds) << '"' << c->expression << '"';
        }
    }
};

TEST_F(TestLanguageTest, BitTermsCombineFromLeftToRight)
{
    const TestCase cases[] = {
        {"", {}, true},
        {" B1", {1}, false},           // a blank first is not read
        {"[B1 B2]>1", {1, 2}, false},  // nor a bracket of counting
        {"b1", {1}, true},
        {"B1", {}, false},
        {"B9999", {9999}, true},
        {"B10000", {}, false},
        {"b12 & !b13", {12}, true},
        {"!(b12 | b13)", {12}, false},
        {"!!B1", {1}, false},  // a second not leaves the negation on
        {"B1 & B2 & B3", {1, 2}, false},
        {"B1 & B2 & B3", {1, 2, 3}, true},
        {"B1 | B2 | B3", {2}, true},
        {"B1 | B2 | B3", {}, false},
        {"B1 &&& B2", {1, 2}, true},
        {"B1 || B2", {2}, true},
        {"B1 | B2 & B3", {1}, false},  // (B1 or B2) and B3
        {"B1 | B2 & B3", {2, 3}, true},
        {"B1 B2", {1}, false},  // no operator: the last term decides
        {"B1 ? # B2", {2}, true},
    };
    Check(std::begin(cases), std::end(cases));
}

TEST_F(TestLanguageTest, CountsAndComparisons)
{
    const TestCase cases[] = {
        {"([B1 B2 B3] = 2)", {1, 3}, true},
        {"([B1 B2 B3] = 2)", {1, 2, 3}, false},
        {"([B1 B2 !B3] > 2)", {1, 2}, true},  // the negated term counts
        {"([B1 (B2)] = 2)", {1, 2}, false},   // a nested group never does
        {"([B1 (B2)] = 1)", {1, 2}, true},
        {"B1 & ([B2 B3] > 0)", {1, 3}, true},
        {"B1 & ([B2 B3] > 0)", {1}, false},
        {"B1 & ([B2 B3] > 0)", {2, 3}, false},
        {"([B1 B2] < 1)", {}, true},
        {"(B5 | [B2 B3])", {2}, true},  // an or takes a count only when it is 1
        {"(B5 | [B2 B3])", {2, 3}, false},
        {"([B2 B3])", {2, 3}, false},  // a count of 2 is not true
        {"B1 > 5 | B2", {1}, true},    // the or continues from the value, not the comparison
        {"G5", {}, false},             // G's digits are a number, ignored outside a comparison
    };
    Check(std::begin(cases), std::end(cases));
}

TEST_F(TestLanguageTest, UnbalancedBracketsCloseAtTheEndAndASurplusOneEndsTheTest)
{
    const TestCase cases[] = {
        {"(B1 & (B2", {1, 2}, true}, {"(B1 & (B2", {1}, false},
        {"B1) & B2", {1}, true},     {"B1 B2]", {2}, true},  // the top level ends at ']' with its count
        {"B1 B2]", {1, 2}, false},   {"(B1)) | B2", {2}, false},
    };
    Check(std::begin(cases), std::end(cases));
    ControlBits[1] = 1;
    EXPECT_TRUE(TestControlBits((std::string(5000, '(') + "B1").c_str()));
    EXPECT_TRUE(TestControlBits((std::string(5000, '(') + "B1" + std::string(6000, ')')).c_str()));
}

// A digit run too long for its range never wraps onto a bit, a system or an
// outfit that exists, nor onto a compared value.
TEST_F(TestLanguageTest, LongNumbersStayOutOfRange)
{
    SetBits({0, 1, 2});
    SystemAt(2).explored = 1;
    PlayerOutfitCounts[2] = 1;
    for (const char* expression : {"B65537", "B65536", "B4294967297", "B99999999999999999999", "E65666", "O65666",
                                   "(B1 = 65537)", "(B1 > 65536)"}) {
        EXPECT_FALSE(TestControlBits(expression)) << expression;
    }
    EXPECT_TRUE(TestControlBits("(B1 < 65537)"));
    EXPECT_TRUE(TestControlBits("B0001"));
}

TEST_F(TestLanguageTest, ExplorationOutfitsAndGender)
{
    SystemAt(2).explored = 1;
    SystemAt(3).explored = 0;
    PlayerOutfitCounts[2] = 1;
    const TestCase cases[] = {
        {"E130", {}, true},  {"e131", {}, false}, {"E2", {}, false},   {"E2176", {}, false}, {"O130", {}, true},
        {"o131", {}, false}, {"O2", {}, false},   {"O640", {}, false}, {"G", {}, false},     {"!G", {}, true},
    };
    for (const TestCase& c : cases) EXPECT_EQ(TestControlBits(c.expression), c.holds) << c.expression;
    PilotGender = 1;
    EXPECT_TRUE(TestControlBits("G"));
    EXPECT_TRUE(TestControlBits("g99"));
}

}  // namespace
