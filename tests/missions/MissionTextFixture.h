// A small universe for the text tokens: the game texts as "[n]" with #341
// "Nobody", a few systems (one chain of two variants), stellars, cargo
// names, ranks, the player and a ship offering a mission, one offer
// (definition 7) and one running mission (slot 2). Expand() runs a text
// through ExpandMissionText.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/flow/PilotFile.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/MissionText.h"
#include "game/player/GameDate.h"
#include "game/player/Ranks.h"
#include "platform/Text.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/Description.h"

// SetUp builds the universe afresh and TearDown puts back the globals it names, so a test may
// change what it likes and may also run the pair again between its cases.
class MissionTextTest : public ResourceTest {
protected:
    // Indexes MissionOffer, which is kept by definition, while kSlot indexes ActiveMissions and
    // ActiveMissionStates. The two differ, so mixing them up shows in the text.
    static constexpr int16_t kOffer = 7;
    static constexpr int16_t kSlot = 2;

    void SetUp() override
    {
        ResourceTest::SetUp();
        ResourceWriter writer;
        std::vector<std::string> texts;
        // Each string carries its own number, so a text taken from the wrong entry gives itself
        // away. Number 341 is what the rank tokens print when no rank fits.
        for (int n = 1; n <= 400; ++n) texts.push_back(n == 341 ? "Nobody" : "[" + std::to_string(n) + "]");
        Add(&writer, kResTypeStrList, 2002, StringList(texts));
        OpenResources(writer);
        InitArrays();
        InitObjects();
        // Deadlines are judged against this date: the offer's in March lies ahead, while the
        // slot's equals it and prints as an error.
        CurrentGameDate = GameDate{2300, 1, 1};

        AddSystem(5, "Aster", true);
        AddSystem(6, "Bramble", false);  // the chain's first, replaced by 7
        AddSystem(7, "Bramble II", true);
        // Both variants share base 6, and 6 leads on to 7. A token for system 6 thus prints the
        // active variant's name, "Bramble II".
        SystemAt(6).baseSystem = SystemAt(7).baseSystem = 6;
        SystemAt(6).nextEquivalent = 7;
        // Inactive and without a variant to replace it, so its own name is the one printed.
        AddSystem(8, "Cinder", false);
        AddSystem(9, "Drift", true);
        AddStellar(10, "Port Aster", 5);
        AddStellar(11, "Thorn Dock", 6);
        AddStellar(12, "Ember Yard", -1);  // found through the system listing it
        SystemAt(9).stellars[0] = 12;
        AddStellar(13, "Lost Reef", 3000);  // no system lists it

        SetPascal(CargoNames[3], "Grain");
        // The leading asterisk is not printed: the token gives "Ore".
        SetPascal(CargoNames[4], "*Ore");
        AddRank(2, 5, 3, "Captain", "Cpt");
        // The name is separate from the title: <RRK> prints this for the current rank, while <PRK>
        // picks among titles.
        Platform_StrCopy(Ranks[2].name, "Fleet Captain");
        // With no short title this rank is passed over by <SRK>, which takes "Cdr" from the
        // equally heavy rank 6.
        AddRank(4, 9, 3, "Admiral", "");
        AddRank(6, 9, 3, "Commodore", "Cdr");  // as heavy as 4: the first with a title wins
        AddRank(8, 1, 7, "Deputy", "Dep");
        AddRank(10, 20, 7, "Marshal", "Msh");
        // Heavier than the other ranks held, so "Marshal" would show up if an undefined rank were
        // counted.
        Ranks[10].defined = 0;
        AddRank(12, 50, 3, "Warlord", "Wl");
        Ranks[12].active = 0;  // not held
        CurrentRank = 2;

        SetPascal(PilotName, "Vera");
        SetPascal(PilotNickname, "Vee");
        SetPascal(ShipName, "Lark");
        Ships[0].shipClass = 1;
        SetPascal(ShipClasses[1].name, "Courier");
        Ships[0].credits = 12345;
        OfferingShipSlot = 3;
        Ships[3].person = 20;
        SetPascal(PersonAt(20).name, "Old Hal");

        // In order: destination stellar and system, cargo type and quantity, return stellar and
        // system, pay, deadline.
        MissionOffer[kOffer] = MissionOfferRecord{10, 5, 3, 15, 11, 6, 25000, GameDate{2300, 3, 5}};
        ActiveMission& m = ActiveMissions[kSlot];
        m.set(Mission::destStellar, 12);
        m.set(Mission::returnStellar, 10);
        m.set(Mission::cargoType, 4);
        m.set(Mission::cargoQuantity, 2);
        // Codes just below -40000 are a percentage of the player's credits: -40010 is 10%, so
        // 12,345 credits give 1,234.
        m.set(Mission::payCode, -40010);
        m.set(Mission::shipName, "Wraith");
        ActiveMissionStates[kSlot].set(MissionState::inUse, 1);
        ActiveMissionStates[kSlot].set(MissionState::deadline, GameDate{2300, 1, 1});
        // -1 means that no government is noted, so a numbered rank token has nothing to match
        // until a test or LoadDescription sets one.
        RankTokenGovt = ShortRankTokenGovt = -1;
        LeetSpeakOn = false;
    }
    void TearDown() override
    {
        // A zero length byte is enough to empty a Pascal string.
        for (int k : {3, 4}) CargoNames[k][0] = 0;
        MissionOffer[kOffer] = MissionOfferRecord{};
        OfferingShipSlot = -1;
        CurrentRank = -1;
        RankTokenGovt = ShortRankTokenGovt = -1;
        LeetSpeakOn = false;
        ResetPilotNames();
        DisposeArrays();
        ResourceTest::TearDown();
    }

    // The expansion works in place in TextWorkBuffer, and the returned string is a copy that
    // outlives the next call. The index is a definition when fromOffer is true and a slot
    // otherwise; -1 stands for no mission.
    static std::string Expand(const std::string& text, bool fromOffer, int16_t index)
    {
        Platform_StrNCopy(TextWorkBuffer, text.c_str(), kTextWorkBufferSize);
        ExpandMissionText(fromOffer, index);
        return TextWorkBuffer;
    }
    // Writes the length byte and then the characters, with no terminator: "Vera" becomes 4 and
    // four letters. The field must have room for one byte more than the text, and the length must
    // not pass 255.
    static void SetPascal(uint8_t* field, const std::string& text)
    {
        field[0] = static_cast<uint8_t>(text.size());
        std::memcpy(field + 1, text.data(), text.size());
    }
    static void AddSystem(int16_t s, const char* name, bool active)
    {
        SystemAt(s).defined = 1;
        SystemAt(s).active = active ? 1 : 0;
        SetPascal(SystemAt(s).name, name);
    }
    static void AddStellar(int16_t s, const char* name, int16_t systemIndex)
    {
        StellarAt(s).exists = 1;
        SetPascal(StellarAt(s).name, name);
        StellarAt(s).systemIndex = systemIndex;
    }
    // Marks the rank both held and defined; SetUp clears one of the two afterwards where a rank
    // must not count.
    static void AddRank(int16_t r, int16_t weight, int16_t government, const char* title, const char* shortTitle)
    {
        Ranks[r].active = Ranks[r].defined = 1;
        Ranks[r].weight = weight;
        Ranks[r].government = government;
        Platform_StrCopy(Ranks[r].title, title);
        Platform_StrCopy(Ranks[r].shortTitle, shortTitle);
    }
};
