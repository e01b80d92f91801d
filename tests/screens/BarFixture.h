// The bar's world for its tests: the record tables with the player landed on
// stellar kBarStellar of government kBarGovernment, no message waiting for
// take-off, and game texts that name themselves ("<n>" for STR# 2002 #n).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/player/Util.h"
#include "game/screens/Gambling.h"
#include "game/screens/StatusMessage.h"
#include "tests/screens/ScreenFixture.h"

constexpr int16_t kBarStellar = 3;
constexpr int16_t kBarGovernment = 7;
constexpr int kGameTextCount = 396;

inline std::string PlaceholderTexts()
{
    std::vector<std::string> texts;
    for (int n = 1; n <= kGameTextCount; ++n) texts.push_back("<" + std::to_string(n) + ">");
    return StringList(texts);
}

// The text of a dësc record without its trailing fields.
inline std::string Description(const std::string& text) { return text + '\0'; }

class BarTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        InitArrays();
        InitObjects();
        Ships[0].active = 1;
        Ships[0].navTarget = kBarStellar;
        Ships[0].navMode = 2;
        StellarAt(kBarStellar).active = 1;
        StellarAt(kBarStellar).government = kBarGovernment;
        PendingDepartureText[0] = 0;
        Gamble = GambleState{nullptr, nullptr, {}, -1, -1, -1, 0, 0};
        RandomSeed = 1;
    }
    void TearDown() override
    {
        PendingDepartureText[0] = 0;
        DisposeArrays();
        ScreenTest::TearDown();
    }
};
