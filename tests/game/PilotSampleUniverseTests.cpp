// A pilot saved and read back on the sample universe built with the project:
// the records the test picks are the universe's own, so the reader's checks
// against the loaded tables must all pass and the state come back as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/data/DataFiles.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "game/flow/PilotFile.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/GameDate.h"
#include "game/player/LegalStatus.h"
#include "game/ships/ShipAttributes.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "tests/toolbox/ResourceFixture.h"
#include "tests/support/SampleUniverseTest.h"
#include "toolbox/Resources.h"
#include "toolbox/Strings.h"

namespace {

// Builds a pilot out of records that are really loaded, saves it with WritePilotFile, spoils part
// of the live state and checks what ReadPilotFile brings back. First gives the lowest index that
// passes a condition, or -1 for none. The test demands a stellar, a ship class, an outfit and a
// weapon, and skips the person, rank and cron parts where the universe has none. The fixture
// points PilotFolderPath at the test's own folder.
template <typename Pred>
int16_t First(int count, Pred loaded)
{
    for (int i = 0; i < count; ++i)
        if (loaded(i)) return static_cast<int16_t>(i);
    return -1;
}

class PilotSampleUniverseTest : public SampleUniverseTest {
protected:
    void SetUp() override
    {
        SampleUniverseTest::SetUp();
        // A fatal failure in the base class's SetUp only ends that function, so it has to be
        // checked for here.
        if (HasFatalFailure()) return;
        char* pilots = WindowsPathToMac(folder_.c_str());
        ASSERT_NE(pilots, nullptr);
        std::strcpy(PilotFolderPath, pilots);
        // The path ends in its separator, so a file name can be put straight after it, as the read
        // below does.
        std::strcat(PilotFolderPath, ":");
        DisposePtr(pilots);
        NoPilotWriting = false;
    }
};

TEST_F(PilotSampleUniverseTest, RoundTripKeepsTheState)
{
    // The stellar must lie in a defined system, because the ship is expected in that system after
    // the read; the index is checked before SystemAt uses it.
    const int16_t stellar = First(kStellarCount, [](int i) {
        return StellarAt(i).exists != 0 && StellarAt(i).systemIndex >= 0 && SystemAt(StellarAt(i).systemIndex).defined;
    });
    const int16_t shipClass = First(kShipClassCount, [](int i) { return ShipClassLoaded(static_cast<int16_t>(i)); });
    // A techLevel of 0x7FFF, like a weapon's guidance of -9999 below, counts as an empty slot
    // here.
    const int16_t outfit = First(kOutfitCount, [](int i) { return Outfits[i].techLevel != 0x7FFF; });
    const int16_t weapon = First(kWeaponCount, [](int i) { return Weapons[i].guidance != -9999; });
    const int16_t person = First(kPersonCount, [](int i) { return PersonAt(i).exists != 0 && PersonAt(i).aiType > 0; });
    const int16_t rank = First(kRankCount, [](int i) { return Ranks[i].defined != 0; });
    const int16_t cron = First(kCronCount, [](int i) { return Crons[i].defined != 0; });
    ASSERT_GE(stellar, 0);
    ASSERT_GE(shipClass, 0);
    ASSERT_GE(outfit, 0);
    ASSERT_GE(weapon, 0);

    // Length byte first, then the characters; the same name gives the file, Sage.plt.
    PilotName[0] = 4;
    std::memcpy(PilotName + 1, "Sage", 4);
    ShipObject& p = Ships[0];
    p.shipClass = shipClass;
    p.credits = 98765;
    p.cargo[0] = 3;
    p.weapons[weapon].count = 1;
    p.weapons[weapon].ammo = 12;
    PlayerOutfitCounts[outfit] = 2;
    CurrentGameDate = GameDate{2260, 8, 9};
    ControlBits[42] = 1;
    const int16_t systemIndex = StellarAt(stellar).systemIndex;
    PlayerLegalRecord[systemIndex] = 33;
    StellarAt(stellar).regenCountdown = 4;
    if (person >= 0) PersonAt(person).available = PersonAt(person).grudge = 1;
    if (rank >= 0) Ranks[rank].active = 1;
    if (cron >= 0) {
        Crons[cron].active = 1;
        Crons[cron].daysLeft = 5;
        Crons[cron].countdown = 2;
    }
    ActiveMissionStates[0].set(MissionState::inUse, 1);
    ActiveMission& m = ActiveMissions[0];
    m.set(Mission::definition, 0);
    m.set(Mission::destStellar, stellar);
    // These fields refer to other records by index, where 0 would be a real one, so -1 stands for
    // none.
    for (const SlotWord field : {Mission::returnStellar, Mission::shipDude, Mission::laterDude, Mission::shipSystem,
                                 Mission::cargoType, Mission::missionGovt, Mission::shipClassPick})
        m.set(field, -1);
    m.set(Mission::daysLeft, 12);
    ASSERT_EQ(WritePilotFile(stellar), 0);

    // Overwritten so that these values can only be right again if the read restored them.
    p.credits = 0;
    p.shipClass = 0;
    PlayerOutfitCounts[outfit] = 0;
    ControlBits[42] = 0;
    ClearMissionSlot(0);
    if (rank >= 0) Ranks[rank].active = 0;
    ASSERT_EQ(ReadPilotFile((std::string(PilotFolderPath) + "Sage.plt").c_str()), 0);

    EXPECT_EQ(p.shipClass, shipClass);
    EXPECT_EQ(p.credits, 98765);
    EXPECT_EQ(p.cargo[0], 3);
    EXPECT_EQ(p.weapons[weapon].ammo, 12);
    EXPECT_EQ(p.systemIndex, systemIndex);
    // The maximum is asked for after the read, when the restored ship class is in place.
    EXPECT_EQ(p.shield, GetMaxShield(0));
    EXPECT_EQ(p.armour, GetMaxArmor(0));
    EXPECT_EQ(PlayerOutfitCounts[outfit], 2);
    EXPECT_EQ(PlayerLegalRecord[systemIndex], 33);
    EXPECT_EQ(CurrentGameDate.month, 8);
    EXPECT_EQ(ControlBits[42], 1);
    EXPECT_EQ(StellarAt(stellar).regenCountdown, 4);
    // The test never sets the strength; -1 is expected along with the running countdown of 4.
    EXPECT_EQ(StellarAt(stellar).strength, -1);
    EXPECT_TRUE(MissionSlotInUse(ActiveMissionStates[0]));
    EXPECT_EQ(ActiveMissions[0].get(Mission::destStellar), stellar);
    if (person >= 0) EXPECT_EQ(PersonAt(person).grudge, 1);
    if (rank >= 0) EXPECT_EQ(Ranks[rank].active, 1);
    if (cron >= 0) EXPECT_EQ(Crons[cron].daysLeft, 5);
}

}  // namespace
