// The shipyard's world for its tests: the record tables with the player
// landed on a stellar of tech level 7, both price factors 1, game texts that
// name themselves ("<n>" for STR# 2002 #n) and the button art.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/player/Offers.h"
#include "game/player/Util.h"
#include "game/screens/Shipyard.h"
#include "game/screens/Spaceport.h"
#include "game/screens/StatusMessage.h"
#include "tests/screens/ScreenFixture.h"

constexpr int16_t kYardStellar = 4;
constexpr int16_t kOwnClass = 2;

// "<n>" for every entry but those given.
inline std::string GameTexts(const std::vector<std::pair<int, std::string>>& own = {})
{
    std::vector<std::string> texts;
    for (int n = 1; n <= 400; ++n) texts.push_back("<" + std::to_string(n) + ">");
    for (const auto& [n, text] : own) texts[n - 1] = text;
    return StringList(texts);
}

class ShipyardTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        InitArrays();
        InitObjects();
        Ships[0].active = 1;
        Ships[0].navTarget = kYardStellar;
        Ships[0].shipClass = kOwnClass;
        StellarAt(kYardStellar).active = 1;
        StellarAt(kYardStellar).techLevel = 7;
        LandedStellar = nullptr;
        OutfitPriceFactor = ShipPriceFactor = 1.0f;
        PendingDepartureText[0] = 0;
        ShipyardMode = kShipyardBuyMode;
        Shipyard = ShipyardState{};
        Shipyard.selection = -1;
        RandomSeed = 1;
        // The player's class is worth 60000 at the yard: a quarter of its price.
        ShipClass(kOwnClass, 240000);
    }
    void TearDown() override
    {
        DisposeArrays();
        ScreenTest::TearDown();
    }

    // A class of high tech (no tech discount) at the price.
    static void ShipClass(int16_t c, int32_t price)
    {
        ShipClasses[c].price = price;
        ShipClasses[c].techLevel = 6;
    }
};
