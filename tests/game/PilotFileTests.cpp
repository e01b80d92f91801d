// The pilot file: a saved game read back, damaged files, failed saves, the
// scrambler and the reader's random draws. The universe is set up by hand on
// empty tables; the checks read the file's bytes at their fixed offsets with
// the test's own little reader.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/player/EscortPanel.h"
#include "game/data/Characters.h"
#include "game/flow/DebugLog.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/WorldReset.h"
#include "game/flow/GameFlags.h"
#include "game/flow/PilotFile.h"
#include "game/flow/PilotSaving.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/GameDate.h"
#include "game/player/LegalStatus.h"
#include "game/player/Util.h"
#include "game/ships/ShipAttributes.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/ResType.h"
#include "toolbox/Strings.h"

namespace {

// Sizes in bytes of the two records. The file is a 4-byte length, record A, a 4-byte length,
// record B, then the ship's name with its 0 byte. Record A's last field is the four-byte number at
// 59726, which ends at 59730.
constexpr int kSizeA = 59730;
constexpr int kSizeB = 26366;

// Little-endian and signed, so the bytes FF FF read as -1. Nothing here checks the index, so a
// test must first make sure the file has its full size.
int16_t Word(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
}
// The top byte is made unsigned before its shift by 24, because a byte of 0x80 or more would
// overflow a signed int there.
int32_t Long(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<int32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                (static_cast<uint32_t>(bytes[at + 3]) << 24));
}
// Keeps only the low 16 bits of the value. Used on a record length it changes the lower half
// alone: 59729 goes in as 0xE951, and since the upper two bytes are already 0, the length then
// reads 59729.
void SetWord(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    bytes[at] = static_cast<uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

class PilotFileTest : public ResourceTest {
protected:
    // SetPilot has to come after InitObjects, which resets the pilot's names to "No Name" and
    // would wipe the pilot set up here.
    void SetUp() override
    {
        ResourceTest::SetUp();
        InitArrays();
        InitObjects();
        // Tables that live as long as the program start each test empty.
        std::memset(PlayerOutfitCounts, 0, sizeof PlayerOutfitCounts);
        std::memset(PlayerLegalRecord, 0, sizeof PlayerLegalRecord);
        // The tests find "9:Ace.plt" as Ace.plt in folder_, so the "9:" prefix stands for the
        // fixture's own folder.
        std::strcpy(PilotFolderPath, "9:");
        // With this flag up WritePilotFile returns 0 without writing, so the tests need it down at
        // the start.
        NoPilotWriting = false;
        BuildUniverse();
        SetPilot();
    }
    // Runs in the reverse order of SetUp: the tables go first, then the base fixture.
    void TearDown() override
    {
        DisposeArrays();
        ResourceTest::TearDown();
    }

    // Class 3, outfits 10 and 72, weapon 7, stellar 5 in system 2, person 4,
    // rank 1, cron 6 and disaster 2 are loaded.
    static void BuildUniverse()
    {
        // Any tech level but 0x7FFF will do here: the later tests use 0x7FFF to mark an outfit
        // whose resource is gone.
        ShipClasses[3].techLevel = 1;
        ShipClasses[3].animFrames = 4;
        Outfits[10].techLevel = 1;
        Outfits[72].techLevel = 1;
        Weapons[7].guidance = 1;
        StellarAt(5).exists = 1;
        StellarAt(5).systemIndex = 2;
        StellarAt(5).x = 120;
        StellarAt(5).y = -40;
        StellarAt(5).maxStrength = 500;
        SystemAt(2).defined = 1;
        // Unused places hold -1, since 0 would be a valid stellar index.
        std::fill(std::begin(SystemAt(2).stellars), std::end(SystemAt(2).stellars), int16_t{-1});
        SystemAt(2).stellars[0] = 5;
        SystemAt(2).x = 7;
        SystemAt(2).y = 9;
        PersonAt(4).exists = 1;
        PersonAt(4).aiType = 2;
        Ranks[1].defined = 1;
        Crons[6].defined = 1;
        Disasters[2].active = 1;
    }

    // Gives the fields distinct values at indexes above 0 where it can, so that a wrong offset or
    // a wrong element size shows up as a wrong number in the file.
    static void SetPilot()
    {
        // The names are Pascal strings: byte 0 holds the length and the characters follow without
        // a 0 byte.
        PilotName[0] = 3;
        std::memcpy(PilotName + 1, "Ace", 3);
        PilotNickname[0] = 4;
        std::memcpy(PilotNickname + 1, "Blip", 4);
        ShipName[0] = 5;
        std::memcpy(ShipName + 1, "Arrow", 5);
        PilotGender = 0;
        StrictPlay = 1;
        IntroSeen = 1;
        ShipObject& p = Ships[0];
        p.shipClass = 3;
        p.cargo[2] = 11;
        // Fuel and shield carry fractions on purpose. The file stores whole numbers cut down, not
        // rounded: 250.7 becomes 250 and 33.9 becomes 33.
        p.fuel = 250.7f;
        p.shield = 33.9f;
        p.credits = 123456789;
        p.weapons[7].count = 2;
        p.weapons[7].ammo = 40;
        CurrentGameDate = GameDate{2255, 3, 17};
        SystemAt(2).explored = 2;
        PlayerLegalRecord[2] = -150;
        PlayerOutfitCounts[10] = 4;
        KillScore = 77;
        // The two ends of the bit table. In the file they stand at A + 47038 and A + 57037, and
        // the next field begins at A + 57038, so a table one byte too short or too long would be
        // noticed.
        ControlBits[0] = ControlBits[9999] = 1;
        StellarAt(5).dominated = 1;
        StellarAt(5).dominatedDays = 12;
        PersonAt(4).available = 1;
        PersonAt(4).grudge = 1;
        Ranks[1].active = 1;
        Crons[6].active = 1;
        Crons[6].daysLeft = 8;
        Crons[6].countdown = -1;
        Disasters[2].remaining = 6;
        Disasters[2].stellar = 5;
        EscortGroupOrder[2] = 1;
        std::strcpy(DatePrefix, "SD ");
        StartingDate = GameDate{2250, 6, 21};
        ActiveMissionStates[1].set(MissionState::inUse, 1);
        ActiveMission& m = ActiveMissions[1];
        // The mission must pass the reader's checks for a clean read to return 0, so each index
        // field gets either a value in range or -1, which the reader accepts in these fields.
        m.set(Mission::definition, 40);
        m.set(Mission::destStellar, 5);
        m.set(Mission::shipSystem, kMissionSystemOfPlayer);
        m.set(Mission::cargoType, -1);
        m.set(Mission::missionGovt, -1);
        m.set(Mission::shipClassPick, -1);
        m.set(Mission::shipDude, -1);
        m.set(Mission::laterDude, -1);
        m.set(Mission::returnStellar, -1);
        m.set(Mission::payCode, 50000);
    }

    std::filesystem::path PilotPath() const { return folder_ / "Ace.plt"; }
    // A file that can't be opened gives an empty vector, not an error.
    std::vector<uint8_t> FileBytes() const
    {
        std::ifstream in(PilotPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Replaces the whole file. The stream is a temporary, so it is flushed and closed at the end
    // of the statement, before a read can follow.
    void WriteBytes(const std::vector<uint8_t>& bytes) const
    {
        std::ofstream(PilotPath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The file with both records unscrambled in place.
    std::vector<uint8_t> PlainFile() const
    {
        // The scrambler is its own inverse, so the call that scrambles also unscrambles. Both
        // records start from the same key, and the two length fields between them stay plain. This
        // needs a whole file, so call it only after a save that returned 0.
        std::vector<uint8_t> bytes = FileBytes();
        ScramblePilotRecord(bytes.data() + 4, kSizeA, kPilotRecordKey);
        ScramblePilotRecord(bytes.data() + 4 + kSizeA + 4, kSizeB, kPilotRecordKey);
        return bytes;
    }
    // Takes a copy because scrambling works in place, and callers go on using their plain bytes. A
    // record that was cut short is written as it is, since scrambling its full size would run past
    // the end of the vector. A file cut exactly after record B still has both records scrambled.
    void WritePlain(std::vector<uint8_t> bytes) const
    {
        if (bytes.size() >= 4u + kSizeA) ScramblePilotRecord(bytes.data() + 4, kSizeA, kPilotRecordKey);
        if (bytes.size() >= 8u + kSizeA + kSizeB)
            ScramblePilotRecord(bytes.data() + 8 + kSizeA, kSizeB, kPilotRecordKey);
        WriteBytes(bytes);
    }
    // Reads the same file that PilotPath names, by way of the game's own path form.
    static int16_t Read() { return ReadPilotFile("9:Ace.plt"); }
    // Game state cleared so that a read must bring it back.
    static void ForgetState()
    {
        Ships[0] = ShipObject{};
        CurrentGameDate = GameDate{};
        std::memset(ControlBits, 0, kControlBitCount);
        for (int i = 0; i < kActiveMissionCount; ++i) ClearMissionSlot(static_cast<int16_t>(i));
        PlayerOutfitCounts[10] = 0;
        PersonAt(4).available = PersonAt(4).grudge = 0;
        Ranks[1].active = 0;
        Crons[6].active = 0;
        KillScore = 0;
        // A length byte of 0 empties a Pascal string; DatePrefix below is a C string, so there the
        // 0 is its end mark.
        PilotName[0] = PilotNickname[0] = ShipName[0] = 0;
        DatePrefix[0] = 0;
        StartingDate = GameDate{};
    }
};

constexpr size_t A = 4;               // record A in the file
constexpr size_t B = 4 + kSizeA + 4;  // record B in the file

// The argument of WritePilotFile is the stellar the pilot is on: the 5 comes back as the first
// word of record A.
TEST_F(PilotFileTest, FieldsStandAtTheirOffsets)
{
    ASSERT_EQ(WritePilotFile(5), 0);
    const std::vector<uint8_t> f = PlainFile();
    // The 6 bytes after record B are "Arrow" and its 0 byte. ASSERT stops the test here on a wrong
    // size, because the reads below don't check their offsets.
    ASSERT_EQ(f.size(), static_cast<size_t>(B + kSizeB + 6));
    EXPECT_EQ(Long(f, 0), kSizeA);
    EXPECT_EQ(Long(f, 4 + kSizeA), kSizeB);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.data() + B + kSizeB)), "Arrow");
    // Table fields are written as start + 2 * index: the count of weapon 7 is at 9242 + 14 and its
    // ammunition at 9754 + 14. The two dates differ in order: the current date is stored as month,
    // day, year (3, 17, 2255), the starting date as day, month, year (21, 6, 2250). The -1 entries
    // check slots that hold nothing, such as ship slot 1, which has no escort.
    struct Case {
        size_t at;
        int32_t expected;
    } const words[] = {
        {A + 0, 5},
        {A + 2, 3},
        {A + 4 + 2 * 2, 11},
        {A + 16, 33},
        {A + 18, 250},
        {A + 20, 3},
        {A + 22, 17},
        {A + 24, 2255},
        {A + 26 + 2 * 2, 2},
        {A + 4122 + 2 * 10, 4},
        {A + 5146 + 4, -150},
        {A + 9242 + 14, 2},
        {A + 9754 + 14, 40},
        {A + 59086 + 2, -1},
        {A + 59598, -1},
        {B + 0, 300},
        {B + 2, 1},
        {B + 4, 0},
        {B + 4102 + 8, 1},
        {B + 6150 + 8, 1},
        {B + 8326 + 10, 12},
        {B + 12424 + 4, 6},
        {B + 12936 + 4, 5},
        {B + 12936, -1},
        {B + 13712 + 12, 8},
        {B + 13712, -1},
        {B + 23952 + 4, 1},
        {B + 24030 + 2, 1},
        {B + 24024, 21},
        {B + 24024 + 2, 6},
        {B + 24024 + 4, 2250},
    };
    for (const Case& c : words) EXPECT_EQ(Word(f, c.at), c.expected) << "offset " << c.at;
    // Credits need all 32 bits: 123456789 would not fit in a word.
    EXPECT_EQ(Long(f, A + 10266), 123456789);
    EXPECT_EQ(Long(f, A + 59726), 77);
    EXPECT_EQ(f[A + 10270 + 20], 1);  // slot 1's in-use byte
    // Mission records start at 10590 and take 2278 bytes each, so slot 1 begins at 12868. The
    // definition lies at the odd offset 77 within it, which is why the test reads byte by byte and
    // not through an int16_t pointer.
    EXPECT_EQ(Word(f, A + 10590 + 2278 + 77), 40);
    EXPECT_EQ(Long(f, A + 10590 + 2278 + 34), 50000);
    EXPECT_EQ(f[A + 47038], 1);
    EXPECT_EQ(f[A + 47038 + 9999], 1);
    EXPECT_EQ(f[A + 57038 + 5], 1);
    EXPECT_EQ(f[B + 12422], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.data() + B + 23960)), "Blip");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.data() + B + 24286)), "SD ");
}

// Five tables of 64 words, one word per ship slot, start 128 bytes apart from A + 59086. The cases
// cover a hired escort, one not hired, a fighter and a mission's escort.
TEST_F(PilotFileTest, OwnEscortsAreStoredAndMissionEscortsAreNot)
{
    // A hired escort is stored as 1000 + class, so class 3 gives 1003 in slot 7, and plain 3 in
    // slot 8. Slot 9 has AI type 5 and goes to the fighter table instead, where its hired flag
    // adds nothing. Slot 10 belongs to mission 2: it gets -1 for class and color and 0 for both
    // flags, although its flags are set.
    const struct {
        int slot;
        int16_t aiType;
        int16_t missionSlot;
        uint8_t hired;
        uint8_t upgrade;
        uint8_t sale;
        int16_t escort, fighter, upgradeEntry, saleEntry, color;
    } ships[] = {
        {7, 6, -1, 1, 1, 0, 1003, -1, 1, 0, 9},
        {8, 6, -1, 0, 0, 1, 3, -1, 0, 1, 9},
        {9, 5, -1, 1, 0, 0, -1, 3, 0, 0, 9},
        {10, 6, 2, 0, 1, 1, -1, -1, 0, 0, -1},
    };
    for (const auto& c : ships) {
        ShipObject& s = Ships[c.slot];
        s.active = 1;
        // Leader 0 is the player's own ship, which is what makes these ships the player's escorts.
        s.leader = 0;
        s.shipClass = 3;
        s.aiType = c.aiType;
        s.missionSlot = c.missionSlot;
        s.hiredEscort = c.hired;
        s.keptFlags[0] = c.upgrade;
        s.keptFlags[1] = c.sale;
        s.colorIndex = 9;
    }
    ASSERT_EQ(WritePilotFile(5), 0);
    const std::vector<uint8_t> f = PlainFile();
    for (const auto& c : ships) {
        EXPECT_EQ(Word(f, A + 59086 + 2 * c.slot), c.escort) << c.slot;
        EXPECT_EQ(Word(f, A + 59214 + 2 * c.slot), c.fighter) << c.slot;
        EXPECT_EQ(Word(f, A + 59342 + 2 * c.slot), c.upgradeEntry) << c.slot;
        EXPECT_EQ(Word(f, A + 59470 + 2 * c.slot), c.saleEntry) << c.slot;
        EXPECT_EQ(Word(f, A + 59598 + 2 * c.slot), c.color) << c.slot;
    }
}

// Both kinds of damage are put in one file so that the two warnings have a fixed place in the log,
// between steps 2 and 3.
TEST_F(PilotFileTest, TheLogShowsEachStepAndRepair)
{
    ASSERT_EQ(WritePilotFile(5), 0);
    std::vector<uint8_t> f = PlainFile();
    SetWord(f, A, -1);
    Outfits[72].techLevel = 0x7FFF;
    // Outfit index 72 appears in the log as resource ID 200, that is 72 + 128.
    SetWord(f, A + 4122 + 2 * 72, 3);
    WritePlain(f);
    const std::filesystem::path previous = std::filesystem::current_path();
    // The log is opened by a bare file name, so the test moves into its own folder first. The
    // check on Read is an EXPECT, not an ASSERT: leaving early would keep the log open and the
    // whole process in this folder for the tests that follow.
    std::filesystem::current_path(folder_);
    std::ofstream("debuglog.txt") << "";
    OpenDebugLog("debuglog.txt");
    EXPECT_EQ(Read(), kPilotRepaired);
    CloseDebugLog();
    std::filesystem::current_path(previous);
    std::ifstream in(folder_ / "debuglog.txt");
    const std::string log{std::istreambuf_iterator<char>(in), {}};
    const char* const lines[] = {
        "load pilot data 1\n",
        "load pilot data 2\n",
        "warning: pilot file stellar ID out of range\n",
        "warning: pilot file has invalid outfit item ID 200\n",
        "load pilot data 3\n",
        "load pilot data 4\n",
        "load pilot data 5\n",
        "load pilot data 6\n",
        "load pilot data 7\n",
        "load pilot data 8\n",
        "load pilot data 9\n",
        "making alias\n",
        "dumping pilot log\n",
    };
    // Each search starts where the last match ended, so the lines must come in this order, though
    // other lines may stand between them.
    size_t at = 0;
    for (const char* line : lines) {
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " after " << at << " in\n" << log;
        at = found + std::strlen(line);
    }
}

// The two hulls have different maximum shields, 500 and 20, so the shield after the read tells
// which hull the figure came from.
TEST_F(PilotFileTest, ReadingAPilotDropsTheFiguresOfTheShipFlownBefore)
{
    ShipClasses[3].maxShield = 500;
    ShipClasses[0].maxShield = 20;
    ASSERT_EQ(WritePilotFile(5), 0);
    ForgetState();
    ResetPlayerShipCaches();
    // This call is needed, not just a check: it fills the cache with class 0's 20. If the read
    // kept that figure, the shield below would be 20 instead of 500.
    EXPECT_EQ(GetMaxShield(0), 20.0f) << "the figure of the hull flown before is cached";
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(Ships[0].shield, 500.0f);
}

TEST_F(PilotFileTest, ReadBackGivesTheSameState)
{
    ASSERT_EQ(WritePilotFile(5), 0);
    ForgetState();
    ASSERT_EQ(Read(), 0);
    const ShipObject& p = Ships[0];
    EXPECT_EQ(p.shipClass, 3);
    EXPECT_EQ(p.cargo[2], 11);
    // The fraction was lost in the save, so 250.7 comes back as 250.
    EXPECT_EQ(p.fuel, 250.0f);
    EXPECT_EQ(p.credits, 123456789);
    EXPECT_EQ(p.weapons[7].ammo, 40);
    // System and position are not taken from the pilot but from stellar 5, where the game was
    // saved: it lies in system 2 at x 120.
    EXPECT_EQ(p.systemIndex, 2);
    EXPECT_EQ(p.lastStellar, 5);
    EXPECT_EQ(p.x, 120.0f);
    EXPECT_EQ(p.foldSet, 3);
    // The file holds 33 for the shield, yet the reader fills shield and armour to the ship's
    // maximum.
    EXPECT_EQ(p.shield, GetMaxShield(0));
    EXPECT_EQ(p.armour, GetMaxArmor(0));
    EXPECT_EQ(CurrentGameDate.year, 2255);
    EXPECT_EQ(CurrentGameDate.day, 17);
    EXPECT_EQ(PlayerOutfitCounts[10], 4);
    EXPECT_EQ(KillScore, 77);
    EXPECT_EQ(ControlBits[9999], 1);
    EXPECT_TRUE(MissionSlotInUse(ActiveMissionStates[1]));
    EXPECT_EQ(ActiveMissions[1].get(Mission::payCode), 50000);
    EXPECT_EQ(PersonAt(4).grudge, 1);
    EXPECT_EQ(Ranks[1].active, 1);
    EXPECT_EQ(Crons[6].active, 1);
    EXPECT_EQ(Crons[6].daysLeft, 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(PilotName + 1), PilotName[0]), "Ace");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(PilotNickname + 1), PilotNickname[0]), "Blip");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ShipName + 1), ShipName[0]), "Arrow");
    EXPECT_STREQ(DatePrefix, "SD ");
    EXPECT_EQ(StartingDate.day, 21);
    EXPECT_EQ(StartingDate.month, 6);
    EXPECT_EQ(StrictPlay, 1);
    EXPECT_EQ(PilotGender, 0);
}

// One way to damage a good file and the result the reader must give. The function works on
// unscrambled bytes; WritePlain scrambles them again afterwards.
struct Damage {
    const char* what;
    void (*apply)(std::vector<uint8_t>& plain);
    int16_t result;
};

// Keeps the first "at" bytes, so Cut(f, A) leaves just the first length field.
void Cut(std::vector<uint8_t>& f, size_t at) { f.resize(at); }

// Unreadable files are those with a wrong length or a record cut short. Losing only the ship's
// name after record B is accepted with 0. Setting byte 2 of the length to 0x20 adds 2 MiB to it.
// Format 301 is read like 300, while 299 and 107 each have a result of their own. The remaining
// cases name something that isn't loaded or is out of range, which is repaired: escort 1005, for
// example, is a hired ship of class 5.
const Damage kDamage[] = {
    {"empty file", [](std::vector<uint8_t>& f) { Cut(f, 0); }, kPilotUnreadable},
    {"cut in length A", [](std::vector<uint8_t>& f) { Cut(f, 3); }, kPilotUnreadable},
    {"cut after length A", [](std::vector<uint8_t>& f) { Cut(f, A); }, kPilotUnreadable},
    {"cut in record A", [](std::vector<uint8_t>& f) { Cut(f, A + 1000); }, kPilotUnreadable},
    {"cut after record A", [](std::vector<uint8_t>& f) { Cut(f, A + kSizeA); }, kPilotUnreadable},
    {"cut after length B", [](std::vector<uint8_t>& f) { Cut(f, B); }, kPilotUnreadable},
    {"cut in record B", [](std::vector<uint8_t>& f) { Cut(f, B + 100); }, kPilotUnreadable},
    {"cut after record B", [](std::vector<uint8_t>& f) { Cut(f, B + kSizeB); }, 0},
    {"length A 0", [](std::vector<uint8_t>& f) { SetWord(f, 0, 0); }, kPilotUnreadable},
    {"length A short", [](std::vector<uint8_t>& f) { SetWord(f, 0, kSizeA - 1); }, kPilotUnreadable},
    {"length A 0xFFFFFFFF", [](std::vector<uint8_t>& f) { std::memset(f.data(), 0xFF, 4); }, kPilotUnreadable},
    {"length A above 1 MiB", [](std::vector<uint8_t>& f) { f[2] = 0x20; }, kPilotUnreadable},
    {"format 107", [](std::vector<uint8_t>& f) { SetWord(f, B, 107); }, kPilotFormat107},
    {"format 299", [](std::vector<uint8_t>& f) { SetWord(f, B, 299); }, kPilotTooOld},
    {"format 301", [](std::vector<uint8_t>& f) { SetWord(f, B, 301); }, 0},
    {"stellar -1", [](std::vector<uint8_t>& f) { SetWord(f, A, -1); }, kPilotRepaired},
    {"stellar 2048", [](std::vector<uint8_t>& f) { SetWord(f, A, 2048); }, kPilotRepaired},
    {"ship class 700 empty", [](std::vector<uint8_t>& f) { SetWord(f, A + 2, 700); }, kPilotRepaired},
    {"outfit 11 removed", [](std::vector<uint8_t>& f) { SetWord(f, A + 4122 + 22, 3); }, kPilotRepaired},
    {"weapon 8 removed", [](std::vector<uint8_t>& f) { SetWord(f, A + 9242 + 16, 1); }, kPilotRepaired},
    {"escort class missing", [](std::vector<uint8_t>& f) { SetWord(f, A + 59086 + 2, 1005); }, kPilotRepaired},
    {"fighter class missing", [](std::vector<uint8_t>& f) { SetWord(f, A + 59214 + 2, 5); }, kPilotRepaired},
    {"rank 9 missing", [](std::vector<uint8_t>& f) { SetWord(f, B + 24030 + 18, 1); }, kPilotRepaired},
    {"junk 3 not loaded", [](std::vector<uint8_t>& f) { SetWord(f, B + 13448 + 6, 2); }, kPilotRepaired},
};

TEST_F(PilotFileTest, DamagedFilesGiveTheirResult)
{
    // A base price of -1 marks junk 3 as not loaded, which the last case relies on.
    JunkTypes[3].basePrice = -1;
    ASSERT_EQ(WritePilotFile(5), 0);
    const std::vector<uint8_t> good = PlainFile();
    for (const Damage& d : kDamage) {
        // Each case starts from a fresh copy of the good file, so damage never adds up from one
        // case to the next.
        std::vector<uint8_t> bytes = good;
        d.apply(bytes);
        WritePlain(bytes);
        EXPECT_EQ(Read(), d.result) << d.what;
    }
}

// Where the damage table checks only the result code, this test looks at the game state left
// behind by a repair.
TEST_F(PilotFileTest, RepairsLeaveASoundState)
{
    ASSERT_EQ(WritePilotFile(5), 0);
    std::vector<uint8_t> f = PlainFile();
    SetWord(f, A, -1);
    Outfits[72].techLevel = 0x7FFF;  // its resource was removed after the save
    SetWord(f, A + 4122 + 2 * 72, 3);
    WritePlain(f);
    ForgetState();
    EXPECT_EQ(Read(), kPilotRepaired);
    EXPECT_EQ(Ships[0].lastStellar, -1);
    EXPECT_EQ(Ships[0].x, 120.0f);  // the first existing stellar
    // The file claims three of outfit 72; the count is dropped to 0 because the outfit no longer
    // exists.
    EXPECT_EQ(PlayerOutfitCounts[72], 0);
}

// Each index field of a running mission is checked, and every text ends in
// its field: a bad slot is freed, the others are kept.
TEST_F(PilotFileTest, BadMissionSlotsAreCleared)
{
    // Start of slot 1's mission record in the file: 4 + 10590 + 2278 = 12872. The field offsets
    // below count from here.
    constexpr size_t kSlot1 = A + 10590 + 2278;
    // Values lie outside what each field allows, some above and some below. Ship class 768 is one
    // past the last class, 767. Negative values such as -2 or -3 are used where -1 is accepted.
    const struct {
        const char* what;
        int offset;
        int32_t value;
    } cases[] = {
        {"definition", Mission::definition.offset, 1000},      {"destStellar", Mission::destStellar.offset, 2048},
        {"returnStellar", Mission::returnStellar.offset, -2},  {"shipDude", Mission::shipDude.offset, 512},
        {"laterDude", Mission::laterDude.offset, -3},          {"shipSystem", Mission::shipSystem.offset, -5},
        {"cargoType", Mission::cargoType.offset, 2000},        {"missionGovt", Mission::missionGovt.offset, 256},
        {"shipClassPick", Mission::shipClassPick.offset, 768}, {"shipName length", Mission::shipName.offset, 64},
    };
    ASSERT_EQ(WritePilotFile(5), 0);
    const std::vector<uint8_t> good = PlainFile();
    for (const auto& c : cases) {
        std::vector<uint8_t> f = good;
        // The name's length is a single byte. SetWord would overwrite the first character as well,
        // so the damage would no longer be to the length alone.
        if (c.offset == Mission::shipName.offset)
            f[kSlot1 + c.offset] = static_cast<uint8_t>(c.value);
        else
            SetWord(f, kSlot1 + c.offset, c.value);
        WritePlain(f);
        EXPECT_EQ(Read(), kPilotRepaired) << c.what;
        EXPECT_FALSE(MissionSlotInUse(ActiveMissionStates[1])) << c.what;
    }
    std::vector<uint8_t> f = good;
    // Fills the fourth expression field, counted from onAccept, from end to end. With no 0 byte
    // left in it, the text would run on into whatever follows.
    std::memset(f.data() + kSlot1 + Mission::onAccept.offset + 3 * Mission::kExpressionFieldSize, 'x',
                Mission::kExpressionFieldSize);
    WritePlain(f);
    EXPECT_EQ(Read(), kPilotRepaired) << "expression without its end";
    // The undamaged file brings slot 1 back, which shows that the damage freed it and not the way
    // the test set it up.
    WritePlain(good);
    EXPECT_EQ(Read(), 0);
    EXPECT_TRUE(MissionSlotInUse(ActiveMissionStates[1]));
    // A plug-in's own cargo type, beyond the six commodities, is kept.
    f = good;
    SetWord(f, kSlot1 + Mission::cargoType.offset, 200);
    WritePlain(f);
    EXPECT_EQ(Read(), 0);
    EXPECT_TRUE(MissionSlotInUse(ActiveMissionStates[1]));
    EXPECT_EQ(ActiveMissions[1].get(Mission::cargoType), 200);
}

// The same bytes are read under other file names. The name is the path's last part up to its first
// dot, so "a.b.plt" gives "a", and it is cut to 31 characters.
TEST_F(PilotFileTest, NamesComeFromThePath)
{
    ASSERT_EQ(WritePilotFile(5), 0);
    const std::string longName(40, 'n');
    const struct {
        std::string file;
        std::string expected;
    } cases[] = {{"a.b.plt", "a"}, {longName + ".plt", longName.substr(0, 31)}};
    const std::vector<uint8_t> bytes = FileBytes();
    for (const auto& c : cases) {
        const std::string name = c.file;
        std::ofstream(folder_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_EQ(ReadPilotFile(("9:" + name).c_str()), 0) << name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(PilotName + 1), PilotName[0]), c.expected);
    }
}

// Checks the longest names from both sides: the ship's name goes through a normal save, the
// nickname is put straight into the file.
TEST_F(PilotFileTest, LongNicknameAndShipNameKeep63Characters)
{
    ShipName[0] = 63;
    std::memset(ShipName + 1, 's', 63);
    ASSERT_EQ(WritePilotFile(5), 0);
    std::vector<uint8_t> f = PlainFile();
    // The nickname's field is 64 bytes, from B + 23960 up to the starting date at B + 24024.
    // Filling it leaves no 0 byte, so the reader has to stop by itself at 63 characters.
    std::memset(f.data() + B + 23960, 'k', 64);
    WritePlain(f);
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(PilotNickname[0], 63);
    EXPECT_EQ(ShipName[0], 63);
}

TEST_F(PilotFileTest, FailedSaveKeepsTheOldFileAndSaysSo)
{
    // A folder with something in it stands where the pilot file belongs, so the save can't put its
    // file there. The folder must survive the attempt.
    std::filesystem::create_directories(folder_ / "Ace.plt" / "inside");
    EXPECT_EQ(WritePilotFile(5), kPilotSaveFailed);
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "Ace.plt" / "inside"));

    // This path names a folder that doesn't exist. The save must fail and must not create it.
    std::strcpy(PilotFolderPath, "9:gone:");
    EXPECT_EQ(WritePilotFile(5), kPilotSaveFailed);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "gone"));

    // The folder path still points to the missing folder, so a result of 0 shows that no write was
    // even tried.
    NoPilotWriting = true;
    EXPECT_EQ(WritePilotFile(5), 0);
    NoPilotWriting = false;
}

// A save killed before its rename leaves "Ace.plt." and six letters or
// digits; the next save of that pilot clears them, and nothing else.
TEST_F(PilotFileTest, ASaveClearsThePilotsUnfinishedSaves)
{
    // Only the first two names fit the pattern for this pilot. The third belongs to another pilot,
    // the fourth has five characters after the dot instead of six, and the last has three.
    for (const char* name : {"Ace.plt.Xy12Zw", "Ace.plt.q9Q9q9", "Vega.plt.Xy12Zw", "Ace.plt.Xy12Z", "Ace.plt.bak"}) {
        std::ofstream(folder_ / name) << "x";
    }
    ASSERT_EQ(WritePilotFile(5), 0);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Ace.plt.Xy12Zw"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Ace.plt.q9Q9q9"));
    for (const char* kept : {"Ace.plt", "Vega.plt.Xy12Zw", "Ace.plt.Xy12Z", "Ace.plt.bak"}) {
        EXPECT_TRUE(std::filesystem::exists(folder_ / kept)) << kept;
    }
}

// Opening a pipe for reading normally waits until someone opens it for writing. A reader that did
// so would hang here, so the test also shows that the call returns at all.
TEST_F(PilotFileTest, APipeInPlaceOfThePilotIsUnreadable)
{
    ASSERT_EQ(mkfifo((folder_ / "Ace.plt").c_str(), 0644), 0);
    EXPECT_EQ(Read(), kPilotUnreadable);
}

TEST_F(PilotFileTest, TheLastPilotFileFollowsOnlySuccessfulSaves)
{
    // Gives string 4 of list 130 the value "Last Pilot", the name of the file that remembers the
    // last pilot. The overrides are opened only after this file has been written.
    std::ofstream(folder_ / "Halcyra.ini") << "[130]\nS4=Last Pilot\n";
    OpenStringOverrides();
    const auto lastPilot = [this] {
        std::ifstream in(folder_ / "Last Pilot", std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    };
    ASSERT_EQ(WritePilotFile(5), 0);
    // The path has 9 characters; the length of 10 takes in the 0 byte that is stored with it.
    EXPECT_EQ(lastPilot(), std::string("9:Ace.plt", 10));

    // Removed so that the next check can't pass on what the save left. A successful read has to
    // write the file anew, with the path that was read.
    std::filesystem::remove(folder_ / "Last Pilot");
    std::filesystem::copy_file(folder_ / "Ace.plt", folder_ / "Old.plt");
    ASSERT_EQ(ReadPilotFile("9:Old.plt"), 0);
    EXPECT_EQ(lastPilot(), std::string("9:Old.plt", 10));

    std::filesystem::create_directories(folder_ / "Blocked.plt" / "inside");
    PilotName[0] = 7;
    std::memcpy(PilotName + 1, "Blocked", 7);
    EXPECT_EQ(WritePilotFile(5), kPilotSaveFailed);
    // The failed save of "Blocked" leaves the path of the last pilot that was read.
    EXPECT_EQ(lastPilot(), std::string("9:Old.plt", 10));
}

// The start-up reload takes only a pilot that reads back whole and clean;
// whatever else the last-pilot file holds leaves the game without a pilot.
TEST_F(PilotFileTest, OpenLastPilotTakesOnlyAWholePilot)
{
    std::ofstream(folder_ / "Halcyra.ini") << "[130]\nS4=Last Pilot\n";
    OpenStringOverrides();
    ASSERT_EQ(WritePilotFile(5), 0);
    // Half the file ends inside record A, so this pilot can't be read whole.
    std::vector<uint8_t> cut = FileBytes();
    cut.resize(cut.size() / 2);
    std::ofstream(folder_ / "Cut.plt", std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    std::filesystem::create_directories(folder_ / "Folder.plt");

    struct Case {
        const char* what;
        std::string content;
        bool lastPilotIsFolder;
        bool loaded;
    };
    // The lengths are given because the contents hold 0 bytes, which a plain literal would stop
    // at: "9:Ace.plt", a 0 byte and "junk" make 14. The path counts up to its first 0 byte, or to
    // the end of the file if there is none.
    const Case cases[] = {
        {"path and its 0 byte", std::string("9:Ace.plt", 10), false, true},
        {"path without its 0 byte", "9:Ace.plt", false, true},
        {"text after the 0 byte", std::string("9:Ace.plt\0junk", 14), false, true},
        {"empty file", "", false, false},
        {"missing pilot", std::string("9:Gone.plt", 11), false, false},
        {"path naming a folder", std::string("9:Folder.plt", 13), false, false},
        {"damaged pilot", std::string("9:Cut.plt", 10), false, false},
        {"last-pilot file is a folder", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left a file or a folder under this name; remove_all clears
        // both.
        std::filesystem::remove_all(folder_ / "Last Pilot");
        if (c.lastPilotIsFolder)
            std::filesystem::create_directories(folder_ / "Last Pilot");
        else
            std::ofstream(folder_ / "Last Pilot", std::ios::binary) << c.content;
        // Both are reset for each case, or a pilot loaded by an earlier case would look like a
        // success.
        PilotLoaded = false;
        PilotName[0] = 0;
        OpenLastPilot();
        EXPECT_EQ(PilotLoaded, c.loaded);
        if (c.loaded) EXPECT_EQ(std::string(reinterpret_cast<const char*>(PilotName + 1), PilotName[0]), "Ace");
    }
}

TEST_F(PilotFileTest, SavePilotPassesTheSaveResultOn)
{
    EXPECT_EQ(SavePilot(5), 0);
    EXPECT_TRUE(std::filesystem::exists(PilotPath()));

    std::filesystem::create_directories(folder_ / "Blocked.plt" / "inside");
    PilotName[0] = 7;
    std::memcpy(PilotName + 1, "Blocked", 7);
    EXPECT_EQ(SavePilot(5), kPilotSaveFailed);

    // Saving switched off writes nothing and reports success.
    PilotName[0] = 3;
    // No pilot was saved under this name before, so a New.plt found below could only come from
    // this call.
    std::memcpy(PilotName + 1, "New", 3);
    NoPilotSaving = true;
    EXPECT_EQ(SavePilot(5), 0);
    NoPilotSaving = false;
    EXPECT_FALSE(std::filesystem::exists(folder_ / "New.plt"));
}

// A save that fails puts up its note once for the pilot; the failures that
// follow are silent until a save goes through, and another pilot's failing
// save is told of again. (No window: the note's text goes to standard error.)
TEST_F(PilotFileTest, AFailingSaveIsToldOnceUntilASaveGoesThrough)
{
    std::vector<std::string> errors(40);
    // Index 39 is the fortieth string of list 140, the note for a failed save. Its text is set
    // here so that the test can look for it in the output.
    errors[39] = "Pilot not saved.";
    ResourceWriter writer;
    Add(&writer, kResTypeStrList, 140, StringList(errors));
    OpenResources(writer);
    // Clears whatever stands in the pilot's place, then puts a non-empty folder there if the save
    // is to fail. The same call therefore also unblocks a pilot for the step that must go through.
    const auto blocked = [this](const char* name, bool block) {
        const std::filesystem::path file = folder_ / (std::string(name) + ".plt");
        std::filesystem::remove_all(file);
        if (block) std::filesystem::create_directories(file / "inside");
    };
    // The order matters, as each step builds on what the earlier ones left: Ace's second failure
    // is silent, Bea's first is told, and Ace's last is told again because a save went through in
    // between.
    const struct {
        const char* what;
        const char* pilot;
        bool block;
        bool told;
    } steps[] = {
        {"first failure", "Ace", true, true},
        {"the same failure again", "Ace", true, false},
        {"another pilot's failure", "Bea", true, true},
        {"that pilot failing again", "Bea", true, false},
        {"a save that goes through", "Ace", false, false},
        {"failing after it", "Ace", true, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        PilotName[0] = 3;
        std::memcpy(PilotName + 1, step.pilot, 3);
        blocked(step.pilot, step.block);
        // Captured anew for each step, so a note from an earlier step can't be counted twice.
        testing::internal::CaptureStderr();
        // The result still reports the failure in the steps where the note is kept back.
        EXPECT_EQ(SavePilot(5), step.block ? kPilotSaveFailed : 0);
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(told.find("Pilot not saved.") != std::string::npos, step.told) << told;
    }
}

TEST_F(PilotFileTest, DeletePilotFileRemovesOnlyThatPilotsFile)
{
    ASSERT_EQ(WritePilotFile(5), 0);
    std::ofstream(folder_ / "Other.plt") << "x";
    // Deleting a pilot that has no file must do no harm to the others.
    DeletePilotFile(
        reinterpret_cast<const uint8_t*>("\x04"
                                         "None"));
    // The literal is split because a hex escape takes all the hex digits that follow: in "\x03Ace"
    // the letters A, c and e would become part of the number.
    DeletePilotFile(
        reinterpret_cast<const uint8_t*>("\x03"
                                         "Ace"));
    EXPECT_FALSE(std::filesystem::exists(PilotPath()));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "Other.plt"));
}

// A new game's world and the empty universe both start without a pilot's names.
TEST_F(PilotFileTest, FreshStatesHaveNoNames)
{
    for (void (*reset)() : {&ResetUniverse, &InitObjects}) {
        // Sets the names again before each reset, so the second one also has something to clear.
        SetPilot();
        reset();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(PilotName + 1), PilotName[0]), "No Name");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(PilotNickname + 1), PilotNickname[0]), "No Name");
        EXPECT_EQ(ShipName[0], 0);
    }
}

TEST_F(PilotFileTest, ScramblerTouchesOnlyItsBytes)
{
    // Zero bytes come out as the key bytes themselves, which lets the test look at the keys
    // directly, highest byte first.
    uint8_t whole[8] = {};
    ScramblePilotRecord(whole, 8, kPilotRecordKey);
    // The buffer is two bytes longer than the length passed, so a scrambler that worked in whole
    // groups of four would be caught changing bytes 6 and 7.
    uint8_t six[8] = {};
    ScramblePilotRecord(six, 6, kPilotRecordKey);
    EXPECT_EQ(six[0], static_cast<uint8_t>(kPilotRecordKey >> 24));
    EXPECT_EQ(six[3], static_cast<uint8_t>(kPilotRecordKey));
    EXPECT_EQ(std::memcmp(six, whole, 6), 0);  // bytes 4 and 5: the second key's first two
    EXPECT_NE(six[4] | six[5], 0);
    EXPECT_EQ(six[6] | six[7], 0);
    // A second pass with the same length and key restores the zeros, including the partial group
    // at the end.
    ScramblePilotRecord(six, 6, kPilotRecordKey);
    const uint8_t zeros[8] = {};
    EXPECT_EQ(std::memcmp(six, zeros, 8), 0);
    // A null pointer is accepted and gives 0.
    EXPECT_EQ(ScramblePilotRecord(nullptr, 6, kPilotRecordKey), 0);
}

// The keys are part of the file format: saved pilots stay readable only while
// the sequence stays the same.
TEST_F(PilotFileTest, ScramblerKeysNeverChange)
{
    uint8_t bytes[12] = {};
    // Twelve zero bytes show three keys in a row, so the check covers how one key leads to the
    // next and not just the first.
    ScramblePilotRecord(bytes, 12, kPilotRecordKey);
    const uint8_t expected[12] = {0x5A, 0x17, 0xC3, 0xE9, 0x4A, 0x26, 0xB4, 0xC7, 0xBA, 0x37, 0xA7, 0xE1};
    EXPECT_EQ(std::memcmp(bytes, expected, 12), 0);
}

TEST_F(PilotFileTest, ReaderDrawsInOrder)
{
    ASSERT_EQ(WritePilotFile(5), 0);
    // The test makes the draws itself in the order it expects, then sets the same seed again so
    // that the reader draws the same numbers.
    RandomSeed = 4242;
    const int16_t heading = RandomInt(360);
    const int16_t timer = RandomInt(70);
    std::vector<int16_t> rolls;
    // Two rolls for each ship class and one for each outfit: 768 * 2 + 512 = 2048.
    for (int i = 0; i < kShipClassCount * 2 + kOutfitCount; ++i) rolls.push_back(RandomInt(100));
    RandomSeed = 4242;
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(Ships[0].heading, heading);
    // The one running mission takes a single draw, between the heading and the rolls. An added or
    // missing draw there would shift everything after it.
    EXPECT_EQ(ActiveMissions[1].get(Mission::laterTimer), 70 + timer);
    EXPECT_EQ(ShipClasses[0].shipyardRoll, rolls[0] + 1);
    EXPECT_EQ(ShipClasses[0].hireRoll, rolls[1] + 1);
    // Class n takes rolls 2n and 2n + 1, shipyard first, so class 767's hire roll is number 1535.
    // The outfits follow, and outfit 511 takes the last, number 2047.
    EXPECT_EQ(ShipClasses[767].hireRoll, rolls[2 * kShipClassCount - 1] + 1);
    EXPECT_EQ(Outfits[511].dailyRoll, rolls.back() + 1);
}

}  // namespace
