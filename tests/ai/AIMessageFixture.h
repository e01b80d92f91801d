// The AI scene with the game texts installed as "[n]" for text n, the
// start-up labels read from them ("[1]" ton .. "[33]" credits), the player's
// ship named "Kestrel", and the message line read back as a string.
#pragma once

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/data/GameSounds.h"
#include "game/flow/PilotFile.h"
#include "game/screens/StatusMessage.h"
#include "tests/ai/AIFixture.h"
#include "toolbox/Description.h"

class AIMessageTest : public AITest {
protected:
    void SetUp() override
    {
        AITest::SetUp();
        ResourceWriter writer;
        std::vector<std::string> texts;
        for (int n = 1; n <= 400; ++n) texts.push_back("[" + std::to_string(n) + "]");
        Add(&writer, kResTypeStrList, 2002, StringList(texts));
        OpenResources(writer);
        LoadStartupStrings();
        const char name[] = "Kestrel";
        ShipName[0] = sizeof name - 1;
        std::memcpy(ShipName + 1, name, sizeof name - 1);
        StatusMessageLine = {};
    }
    void TearDown() override
    {
        for (uint8_t* label : {TonLabel, TonsLabel, CreditLabel, CreditsLabel}) label[0] = 0;
        CreditLabelText[0] = CreditsLabelText[0] = 0;
        ResetPilotNames();
        StatusMessageLine = {};
        AITest::TearDown();
    }

    static std::string MessageLine()
    {
        return std::string(reinterpret_cast<const char*>(StatusMessageLine.text + 1), StatusMessageLine.text[0]);
    }
    static void SetText(uint8_t* field, const std::string& text)
    {
        field[0] = static_cast<uint8_t>(text.size());
        std::memcpy(field + 1, text.data(), text.size());
    }

    // A seed whose next draws, one per (n, test) pair, each pass their test.
    using Draw = std::pair<int16_t, std::function<bool(int16_t)>>;
    static uint32_t SeedDrawing(std::initializer_list<Draw> draws)
    {
        for (uint32_t seed = 1;; ++seed) {
            RandomSeed = seed;
            bool all = true;
            for (const Draw& d : draws) all = all && d.second(RandomInt(d.first));
            if (all) return seed;
        }
    }
    static std::function<bool(int16_t)> Is(int16_t value)
    {
        return [value](int16_t v) { return v == value; };
    }
};
