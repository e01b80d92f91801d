// The set language's operations on the world: outfits, the ship change,
// missions, stellars and systems, the sound, the ship's name and the flight
// message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/GameLoop.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionText.h"
#include "game/screens/StatusMessage.h"
#include "tests/missions/ParserFixture.h"

#include "platform/Forbidden.h"

namespace {

class OperationsTest : public ParserTest {
protected:
    static std::string Pascal(const uint8_t* text)
    {
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    static void SetShipName(const std::string& name)
    {
        ShipName[0] = static_cast<uint8_t>(name.size());
        std::memcpy(ShipName + 1, name.data(), name.size());
    }
    void OpenStringLists(const std::vector<std::pair<int16_t, std::vector<std::string>>>& lists)
    {
        ResourceWriter writer;
        for (const auto& [id, strings] : lists) Add(&writer, kResTypeStrList, id, StringList(strings));
        OpenResources(writer);
    }
};

TEST_F(OperationsTest, OutfitsAreGivenAndTakenWithinTheirRange)
{
    struct Case {
        const char* expression;
        int16_t before;
        int16_t after;
    };
    const Case cases[] = {
        {"G130", 0, 1}, {"G130 G130", 1, 3}, {"D130", 2, 1},   {"D130", 0, 0},
        {"G640", 0, 0}, {"G127", 0, 0},      {"D65666", 1, 1},
    };
    for (const Case& c : cases) {
        PlayerOutfitCounts[2] = c.before;
        SetControlBits(c.expression);
        EXPECT_EQ(PlayerOutfitCounts[2], c.after) << c.expression;
    }
    PlayerOutfitCounts[511] = 0;
    SetControlBits("G639");
    EXPECT_EQ(PlayerOutfitCounts[511], 1);
}

// Class 1 is the player's; class 3 comes with two launchers of weapon 4
// (granted by outfit 9) and one of outfit 6, of which the ship holds at most
// one; class 4 was never loaded. The player holds outfit 7 (no flags), 8 and
// 10 (kept through an exchange by flags 0x04 and 0x20) and one of outfit 6.
TEST_F(OperationsTest, ShipChangeKeepsAddsOrStripsEquipment)
{
    struct Case {
        const char* expression;
        int16_t shipClass;
        int16_t launchers;
        std::vector<int16_t> outfits6to10;
    };
    const Case cases[] = {
        {"C131", 3, 0, {1, 1, 1, 0, 1}}, {"E131", 3, 2, {1, 1, 1, 2, 1}},
        {"H131", 3, 2, {1, 0, 1, 2, 1}}, {"E132", 1, 0, {1, 1, 1, 0, 1}},  // an unloaded class is no ship to fly
        {"C896", 1, 0, {1, 1, 1, 0, 1}}, {"H65663", 1, 0, {1, 1, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        StartRow();
        for (int16_t k : {1, 3}) {
            ShipClasses[k].techLevel = 1;
            ShipClasses[k].maxArmour = 300;
        }
        ShipClasses[3].defaultWeaponCounts[4] = 2;
        ShipClasses[3].defaultOutfits[0] = 6;
        ShipClasses[3].defaultOutfitCounts[0] = 1;
        for (int16_t o = 6; o <= 10; ++o) Outfits[o].techLevel = 1;
        Outfits[6].maximum = 1;
        Outfits[8].flags = 0x04;
        Outfits[10].flags = 0x20;
        Outfits[9].modifierType[0] = 1;
        Outfits[9].modifierValue[0] = 4;
        Outfits[9].maximum = 10;
        Weapons[4].ammoType = -1;
        std::fill(PlayerOutfitCounts, PlayerOutfitCounts + kOutfitCount, int16_t{0});
        for (int16_t o : {6, 7, 8, 10}) PlayerOutfitCounts[o] = 1;
        Ships[0].active = 1;
        Ships[0].shipClass = 1;
        Ships[0].armour = 300.0f;
        SetControlBits(c.expression);
        EXPECT_EQ(Ships[0].shipClass, c.shipClass) << c.expression;
        EXPECT_EQ(Ships[0].weapons[4].count, c.launchers) << c.expression;
        EXPECT_EQ(std::vector<int16_t>(PlayerOutfitCounts + 6, PlayerOutfitCounts + 11), c.outfits6to10)
            << c.expression;
    }
}

// A disabled ship is mended only as far as it takes to fly: a third of its
// armour.
TEST_F(OperationsTest, ShipChangeMendsADisabledShipJustEnough)
{
    ShipClasses[1].techLevel = 1;
    ShipClasses[1].maxArmour = 300;
    Ships[0].shipClass = 1;
    Ships[0].armour = 10.0f;
    SetControlBits("C129");
    EXPECT_EQ(Ships[0].armour, 100.0f);
}

TEST_F(OperationsTest, MissionsOfTheDefinitionAreFlaggedFailed)
{
    for (int16_t slot : {2, 5, 9}) {
        ActiveMissionStates[slot].set(MissionState::inUse, 1);
        ActiveMissions[slot].set(Mission::definition, slot == 9 ? 8 : 7);
    }
    SetControlBits("F135 F65671");
    std::vector<int> failed;
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot) {
        if (ActiveMissionStates[slot].get(MissionState::failed) != 0) failed.push_back(slot);
    }
    EXPECT_EQ(failed, (std::vector<int>{2, 5}));
}

TEST_F(OperationsTest, StellarsAreRestoredAndDestroyed)
{
    SystemAt(0).stellars[0] = 5;
    for (int16_t s : {5, 6}) {
        StellarAt(s).exists = 1;
        StellarAt(s).maxStrength = 400;
        StellarAt(s).strength = 400;
        StellarAt(s).regenDays = s == 5 ? 12 : -3;
        StellarAt(s).explosionType = -1;
    }
    SetControlBits("Y133 Y134");
    EXPECT_EQ(StellarAt(5).strength, -1);
    EXPECT_EQ(StellarAt(5).regenCountdown, 12);
    EXPECT_EQ(StellarAt(6).regenCountdown, 1);  // a negative rebuilding time still counts a day
    SetControlBits("U133 U65669");
    EXPECT_EQ(StellarAt(5).strength, 400);
    EXPECT_EQ(StellarAt(5).regenCountdown, -1);
    EXPECT_EQ(StellarAt(6).strength, -1);
}

TEST_F(OperationsTest, SystemsAreExploredAtLeastOnce)
{
    SystemAt(2).explored = 0;
    SystemAt(3).explored = 2;
    SetControlBits("X130 X131 X2176 X65666");
    EXPECT_EQ(SystemAt(2).explored, 1);
    EXPECT_EQ(SystemAt(3).explored, 2);
}

TEST_F(OperationsTest, SoundIsQueuedForTheGameLoop)
{
    QueuedSoundID = -1;
    SetControlBits("P300");
    EXPECT_EQ(QueuedSoundID, 300);
    SetControlBits("P99999");
    EXPECT_EQ(QueuedSoundID, 300);
}

TEST_F(OperationsTest, ShipIsRenamedWithinWhatItsNameHolds)
{
    OpenStringLists({{300, {"The * II"}}, {301, {"****"}}, {302, {""}}});
    struct Case {
        const char* expression;
        std::string before;
        std::string after;
    };
    const std::string long60(60, 'n');
    const Case cases[] = {
        {"T300", "Swift", "The Swift II"}, {"T301", long60, std::string(kPilotTextSize - 1, 'n')},
        {"T302", "Swift", "Swift"},  // an empty pick changes nothing
        {"T303", "Swift", "Swift"},  // nor does a missing list
        {"T99999", "Swift", "Swift"},
    };
    for (const Case& c : cases) {
        SetShipName(c.before);
        SetControlBits(c.expression);
        EXPECT_EQ(Pascal(ShipName), c.after) << c.expression;
    }
}

TEST_F(OperationsTest, FlightMessageOutsideAMissionKeepsItsTokens)
{
    OpenStringLists({{400, {"Report to <DST>."}}});
    PendingDepartureText[0] = 0;
    SetControlBits("Q400");
    EXPECT_EQ(Pascal(PendingDepartureText), "Report to <DST>.");
    SetControlBits("Q401");
    EXPECT_EQ(Pascal(PendingDepartureText), "");
}

// A mission's flight message names the mission's places and is cut to what
// the message holds; the scan then goes on in its own text.
TEST_F(OperationsTest, FlightMessageOfAMissionNamesItsPlaces)
{
    const std::string filler(240, 'x');
    OpenStringLists({{400, {"Report to <DST>."}}, {401, {filler + "<DST>"}}});
    StellarAt(5).exists = 1;
    const std::string name = "Vega Dock";
    StellarAt(5).name[0] = static_cast<uint8_t>(name.size());
    std::memcpy(StellarAt(5).name + 1, name.data(), name.size());
    ActiveMissionStates[3].set(MissionState::inUse, 1);
    ActiveMissions[3].set(Mission::destStellar, 5);
    SetControlBitsForMission("Q400 B1", 3);
    EXPECT_EQ(Pascal(PendingDepartureText), "Report to Vega Dock.");
    EXPECT_EQ(LowBits(), std::vector<int>{1});  // the scan went on in its own text
    EXPECT_EQ(MissionContextSlot, -1);
    SetControlBitsForMission("Q401", 3);
    EXPECT_EQ(Pascal(PendingDepartureText), (filler + name).substr(0, 255));
}

}  // namespace
