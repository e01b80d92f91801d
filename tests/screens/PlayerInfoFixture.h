// The player's state the dossier reads, on freshly made record tables, and
// the game texts as self-naming placeholders ("#251") except the few words
// the prose is built from, so that golden texts show each text's place.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/RecordTexts.h"
#include "game/flow/GameFlags.h"
#include "game/missions/ActiveMissions.h"
#include "tests/screens/ScreenFixture.h"
#include "toolbox/Description.h"

// Puts the player state and game texts that the dossier reads straight into the global record
// tables. SetUp makes the tables anew and blanks what would otherwise slip into a text, so a test
// adds just the outfits, ranks and cargo it needs. The free helpers write into those tables and so
// must run after SetUp. OpenTexts is a separate step that a derived fixture or test takes itself.
// Outfit and cargo names are Pascal strings with the length in front, while rank names are C
// strings.
inline void SetPascal(uint8_t* field, size_t size, const std::string& text)
{
    // One byte of the field goes to the length, so a longer text is cut to size - 1 characters; no
    // terminator is written.
    const size_t length = std::min(text.size(), size - 1);
    field[0] = static_cast<uint8_t>(length);
    std::memcpy(field + 1, text.data(), length);
}

// With listedAs at -1 the outfit has its own entry; an outfit number adds its count to that
// outfit's entry instead. Flag 0x2000 moves it from the outfit list to the special items. Empty
// names and a count of 0 clear a slot again.
inline void SetOutfit(int16_t o, const std::string& singular, const std::string& plural, int16_t count,
                      int16_t sortKey = 0, int16_t listedAs = -1, uint16_t flags = 0)
{
    SetPascal(OutfitSingularNames[o], kLabelSize, singular);
    SetPascal(OutfitPluralNames[o], kLabelSize, plural);
    PlayerOutfitCounts[o] = count;
    Outfits[o].sortKey = sortKey;
    Outfits[o].listedAs = listedAs;
    Outfits[o].flags = flags;
}

inline void SetRank(int16_t r, const std::string& name, int16_t weight)
{
    Rank& rank = Ranks[r];
    rank.active = 1;
    rank.defined = 1;
    rank.weight = weight;
    std::snprintf(rank.name, sizeof rank.name, "%s", name.c_str());
}

// A running mission whose cargo of the type is in the hold.
inline void CarryMissionCargo(int16_t m, int16_t cargoType, int16_t tons)
{
    ActiveMissionStates[m].set(MissionState::inUse, 1);
    ActiveMissions[m].set(Mission::cargoAboard, 1);
    ActiveMissions[m].set(Mission::cargoType, cargoType);
    ActiveMissions[m].set(Mission::cargoQuantity, tons);
}

class PlayerInfoTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        InitArrays();
        InitObjects();
        for (int16_t o = 0; o < kOutfitCount; ++o) {
            // 0 is a real outfit number, so a zeroed listedAs would count every outfit as outfit
            // 0.
            Outfits[o].listedAs = -1;
            PlayerOutfitCounts[o] = 0;
            OutfitSingularNames[o][0] = 0;
        }
        // -1 stands for no cargo, because type 0 is a real cargo.
        for (int m = 0; m < kActiveMissionCount; ++m) ActiveMissions[m].set(Mission::cargoType, -1);
        for (StartupString& name : CargoNames) name[0] = 0;
        ShipObject& player = Ships[0];
        player.active = 1;
        player.shipClass = 0;
        player.jumpTimer = 0.0f;
        player.deathTimer = 0.0f;
        // The free tonnage in the cargo tests is counted down from these 20 tons.
        ShipClasses[0].cargoSpace = 20;
        ShipClasses[0].price = 0;
        PlayerLanded = true;
        ScreenFaded = false;
        QuitConfirmed = false;
    }
    void TearDown() override
    {
        FlushKeyQueue();
        PlayerLanded = false;
        DisposeArrays();
        ScreenTest::TearDown();
    }

    // STR# 2002 and 137, the dossier (DLOG 1017) and the question (3002).
    void OpenTexts()
    {
        std::vector<std::string> texts(396);
        // Strings in a STR# list count from 1, so texts[271] reads "#272" and an expected text
        // names the string number directly.
        for (size_t n = 0; n < texts.size(); ++n) texts[n] = "#" + std::to_string(n + 1);
        texts[0] = "ton";
        texts[1] = "tons";
        texts[390] = "of";
        texts[391] = "and";
        texts[392] = "a";
        texts[393] = "an";
        std::vector<std::string> words(38);
        const char* counts[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};
        for (int k = 0; k < 10; ++k) words[28 + k] = counts[k];
        ResourceWriter writer;
        Add(&writer, kResTypeStrList, 2002, StringList(texts));
        Add(&writer, kResTypeStrList, 137, StringList(words));
        // Items are numbered from 1 in this order. The growth test relies on the height of 300,
        // the pane from 48 to 250 and the lower buttons at 262.
        AddDialog(&writer, 1017, {0, 0, 300, 460},
                  {
                      {kUserItem, {262, 370, 286, 446}, ""},
                      {kUserItem, {14, 14, 38, 114}, ""},
                      {kUserItem, {14, 120, 38, 220}, ""},
                      {kUserItem, {14, 226, 38, 326}, ""},
                      {kUserItem, {14, 332, 38, 432}, ""},
                      {kUserItem, {48, 14, 250, 446}, ""},
                      {kUserItem, {262, 14, 286, 114}, ""},
                  });
        AddDialog(&writer, 3002, {0, 0, 120, 300},
                  {
                      {kButtonItem, {85, 210, 107, 285}, "Yes"},
                      {kUserItem, {0, 0, 0, 0}, ""},
                      {kStaticTextItem, {12, 15, 70, 285}, ""},
                      {kUserItem, {0, 0, 0, 0}, ""},
                      {kButtonItem, {85, 120, 107, 195}, "No"},
                  });
        OpenResources(writer);
    }
};
