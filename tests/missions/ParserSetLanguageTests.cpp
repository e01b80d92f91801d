// The set language's scanner: where operations end, how B follows another
// operation, long numbers, and the random pair with seeded draws.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/missions/ParserFixture.h"

#include "platform/Forbidden.h"

namespace {

class SetLanguageTest : public ParserTest {};

TEST_F(SetLanguageTest, OperationsEndAtEverySeparator)
{
    struct Case {
        const char* expression;
        std::vector<int> before;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"b5 !b5 ^b5", {}, {5}},
        {"^7 ^7", {}, {}},
        {"^7 ^7", {7}, {7}},
        {"!B5", {5}, {}},
        {"!5", {5}, {}},
        {"^B5", {}, {5}},
        {"B5G", {}, {}},     // G takes the 5's place and has operand 0
        {"G130B5", {}, {}},  // B after G only restarts G's number
        {"B1,B2;B3.B4", {}, {1, 2, 3, 4}},
        {"B1IB2JB3OB4VB5WB6ZB7", {}, {1, 2, 3, 4, 5, 6, 7}},
        {"B1\xA5"
         "B2",
         {},
         {1, 2}},
        {"B1", {}, {1}},  // the terminator ends the last operation
        {"12 B3", {}, {3}},
        {"B", {}, {0}},
        {"B10000 B9999", {}, {}},
        {"B65537 B65536 B4294967297 B99999999999999999", {}, {}},
    };
    for (const Case& c : cases) {
        std::memset(ControlBits, 0, kControlBitCount);
        for (int b : c.before) ControlBits[b] = 1;
        SetControlBits(c.expression);
        EXPECT_EQ(LowBits(), c.after) << '"' << c.expression << '"';
    }
    std::memset(ControlBits, 0, kControlBitCount);
    ControlBits[102] = 1;
    SetControlBits("B100 B101 !B102");
    EXPECT_EQ(ControlBits[100] + ControlBits[101] * 2 + ControlBits[102] * 4, 3);
    SetControlBits("B9999");
    EXPECT_EQ(ControlBits[9999], 1);
}

TEST_F(SetLanguageTest, LaterOperationLetterReplacesThePendingOne)
{
    Ranks[12].defined = 1;
    SetControlBits("G130K140");
    EXPECT_EQ(PlayerOutfitCounts[2], 0);
    EXPECT_EQ(Ranks[12].active, 1);
}

// Each case reads the draws RandomInt(2) gives from the seed, in order, and
// says which of the bits 0..63 end up set.
TEST_F(SetLanguageTest, RandomPairRunsExactlyOneOfTheNextTwoOperations)
{
    using Expect = std::function<std::vector<int>(const std::vector<int16_t>& draws)>;
    struct Case {
        const char* expression;
        int draws;
        std::vector<int> before;
        Expect after;
    };
    auto pick = [](bool first, int a, int b) { return first ? a : b; };
    const Case cases[] = {
        {"R B1 B2", 1, {}, [&](auto& d) { return std::vector<int>{pick(d[0] == 1, 1, 2)}; }},
        {"R B1 B2 B3",
         1,
         {},
         [&](auto& d) {
             return std::vector<int>{pick(d[0] == 1, 1, 2), 3};
         }},
        {"R B1", 1, {}, [](auto& d) { return d[0] == 1 ? std::vector<int>{1} : std::vector<int>{}; }},
        {"B5R B6 B7", 1, {}, [&](auto& d) { return std::vector<int>{pick(d[0] == 1, 6, 7)}; }},
        // an operation that does nothing still takes its place in the pair
        {"R B10000 B2", 1, {}, [](auto& d) { return d[0] == 1 ? std::vector<int>{} : std::vector<int>{2}; }},
        {"R G5 B2", 1, {}, [](auto& d) { return d[0] == 1 ? std::vector<int>{} : std::vector<int>{2}; }},
        // the skipped one goes as a whole, whatever its form
        {"R !B1 ^B2",
         1,
         {1},
         [](auto& d) {
             return d[0] == 1 ? std::vector<int>{} : std::vector<int>{1, 2};
         }},
        {"R B1 B2 R B3 B4",
         2,
         {},
         [&](auto& d) {
             return std::vector<int>{pick(d[0] == 1, 1, 2), pick(d[1] == 1, 3, 4)};
         }},
        // a new R starts a new pair
        {"R B1 R B3 B4",
         2,
         {},
         [&](auto& d) {
             return d[0] == 1 ? std::vector<int>{1, pick(d[1] == 1, 3, 4)} : std::vector<int>{pick(d[1] == 1, 3, 4)};
         }},
    };
    bool seen[2] = {false, false};
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            RandomSeed = seed;
            std::vector<int16_t> draws;
            for (int k = 0; k < c.draws; ++k) draws.push_back(RandomInt(2));
            seen[draws[0]] = true;
            std::memset(ControlBits, 0, kControlBitCount);
            for (int b : c.before) ControlBits[b] = 1;
            RandomSeed = seed;
            SetControlBits(c.expression);
            EXPECT_EQ(LowBits(), c.after(draws)) << '"' << c.expression << "\" seed " << seed;
        }
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "the seeds must give both draws";
}

TEST_F(SetLanguageTest, EmptyExpressionDoesNothingAtAll)
{
    RandomSeed = 77;
    SetControlBits("");
    SetControlBits(nullptr);
    EXPECT_EQ(RandomSeed, 77u);
    EXPECT_EQ(LowBits(), std::vector<int>{});
}

// Plug-in expressions may be longer than the buffer holds: the tail is cut.
TEST_F(SetLanguageTest, ExpressionsAreCutToTheBuffer)
{
    std::string expression(kExpressionBufferSize - 1 - 3, ' ');
    expression += "B1 B2";
    SetControlBits(expression.c_str());
    EXPECT_EQ(LowBits(), std::vector<int>{1});
}

// The saved copy of the buffer is the outer run's text: without it the run
// cannot go on, and the program stops naming where.
TEST_F(SetLanguageTest, MissingSavedBufferStopsTheProgramNamingTheParser)
{
    testing::GTEST_FLAG(death_test_style) = "threadsafe";
    const auto stopped = [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; };
    EXPECT_EXIT(RestoreExpressionBuffer(nullptr), stopped, "Parser");
}

}  // namespace
