#include <gtest/gtest.h>

#include <array>

#include "toolbox/Gamma.h"

namespace {

std::array<uint8_t, kGammaLevels> TableFor(int percentage)
{
    SetGamma(percentage);
    std::array<uint8_t, kGammaLevels> table;
    for (int i = 0; i < kGammaLevels; ++i) table[i] = GammaTable[i];
    return table;
}

TEST(Gamma, HundredIsTheIdentityAndOthersBendTheMiddle)
{
    auto identity = TableFor(100);
    for (int i = 0; i < kGammaLevels; ++i) EXPECT_EQ(identity[i], i);

    auto bright = TableFor(200);
    EXPECT_EQ(bright[16], 22);  // 31 x (16/31)^0.5 = 22.27
    auto dark = TableFor(70);
    EXPECT_LT(dark[16], 16);
    for (auto table : {bright, dark}) {
        EXPECT_EQ(table[0], 0);
        EXPECT_EQ(table[31], 31);
        for (int i = 1; i < kGammaLevels; ++i) EXPECT_GE(table[i], table[i - 1]);
    }
    SetGamma(100);
}

// A damaged preferences file can hold any gamma word: nothing divides by zero
// or turns the table upside down.
TEST(Gamma, PercentagesOfZeroOrBelowTakeTheLowestSetting)
{
    auto lowest = TableFor(kLowestGammaPercentage);
    EXPECT_EQ(TableFor(0), lowest);
    EXPECT_EQ(TableFor(-40), lowest);
    SetGamma(100);
}

}  // namespace
