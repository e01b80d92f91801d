/*
 * Records are built in memory, written to resource files and loaded, and the global tables are
 * then compared with what the loaders should have left. The cases cover name comments, plug-in
 * files over base files, missing and short records, switches, commodity values and the debug log.
 * Stellars are loaded before systems, because the system load is what decides whether a stellar
 * belongs anywhere. Tables, open files and collected warnings are shared state that the fixture
 * resets around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/flow/DebugLog.h"
#include "tests/game/UniverseFixture.h"
#include "toolbox/Description.h"
#include "toolbox/RecordFieldsStellar.h"

#include "platform/Forbidden.h"

namespace {

using testing::ElementsAre;

class UniverseLoadingTest : public UniverseTest {};

// A system that lists stellars 128..130, so that loaded stellars stay.
RecordBytes SystemOfStellars()
{
    // Slots 3 to 15 are set to -1, the unused value, since a fresh record would hold 0 there.
    RecordBytes r(kSystemLayout);
    for (int i = 0; i < 16; ++i) r.Set("stellars", i < 3 ? 128 + i : -1, i);
    return r;
}

// The cut is at the last semicolon, so "A;b;c" keeps "A;b". Spaces and semicolons left at the end
// then go too, which is why "Two words ;; note" comes out as "Two words". The name is shortened in
// place through its length byte.
TEST(StripNameCommentTest, CutsTheLastComment)
{
    const struct {
        const char* name;
        const char* stripped;
        bool found;
    } cases[] = {
        {"Word ;comment", "Word", true},
        {"   ;x", "", true},
        {"A;b;c", "A;b", true},
        {"Two words ;; note", "Two words", true},
        {"Plain", "Plain", false},
        {";", "", true},
        {"", "", false},
    };
    for (const auto& c : cases) {
        uint8_t name[256];
        name[0] = static_cast<uint8_t>(std::strlen(c.name));
        std::memcpy(name + 1, c.name, name[0]);
        EXPECT_EQ(StripNameComment(name), c.found) << c.name;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), c.stripped) << c.name;
    }
}

TEST_F(UniverseLoadingTest, APlugInReplacesABaseRecord)
{
    ResourceWriter base, plugIn;
    AddRecord(&base, 128, RecordBytes(kStellarLayout).Set("techLevel", 1), "Base");
    AddRecord(&base, 129, RecordBytes(kStellarLayout).Set("techLevel", 2), "Other ; base only");
    AddRecord(&base, 128, SystemOfStellars(), "Home");
    AddRecord(&plugIn, 128, RecordBytes(kStellarLayout).Set("techLevel", 9), "Plug-in");
    OpenFile("base.rez", base);
    OpenFile("plug.rez", plugIn);
    LoadStellars();
    LoadSystems();
    EXPECT_EQ(StellarAt(0).techLevel, 9);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(StellarAt(0).name + 1), StellarAt(0).name[0]), "Plug-in");
    EXPECT_EQ(StellarAt(1).techLevel, 2) << "the shadowed resource is counted, the next one still loaded";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(StellarAt(1).name + 1), StellarAt(1).name[0]), "Other");
}

// Stellars 128 and 130: 129 is missing, and 131 on keep InitObjects' state.
TEST_F(UniverseLoadingTest, RecordsPastTheLastResourceKeepTheirEmptyState)
{
    ResourceWriter writer;
    AddRecord(&writer, 128, RecordBytes(kStellarLayout), "A");
    AddRecord(&writer, 130, RecordBytes(kStellarLayout), "C");
    AddRecord(&writer, 128, SystemOfStellars(), "Home");
    OpenResources(writer);
    // InitObjects already left this at 0. Setting it shows that the loader itself clears the gap
    // at 129.
    StellarAt(1).exists = 1;
    LoadStellars();
    EXPECT_TRUE(StellarAt(0).exists);
    EXPECT_FALSE(StellarAt(1).exists) << "a missing record inside the counted range";
    EXPECT_TRUE(StellarAt(2).exists);
    const Stellar& untouched = StellarAt(3);
    EXPECT_FALSE(untouched.exists);
    EXPECT_EQ(untouched.index, 3);
    EXPECT_EQ(untouched.government, -1);
    EXPECT_EQ(untouched.strength, 1000);
    EXPECT_EQ(untouched.gateLinks[7], -1);
    // Only stellars are loaded here, so the values from this point on are the ones InitObjects
    // gives.
    EXPECT_EQ(SystemAt(1).government, -1);
    EXPECT_EQ(SystemAt(1).links[15], -1);
    EXPECT_EQ(ShipClasses[700].techLevel, -9999);
    EXPECT_EQ(ShipClasses[700].spriteSourceClass, 700);
    EXPECT_EQ(ShipClasses[700].shipyardRoll, 50);
    EXPECT_EQ(Outfits[511].techLevel, 0x7FFF);
    EXPECT_EQ(Outfits[511].listedAs, 511);
    EXPECT_EQ(Weapons[255].guidance, -9999);
    EXPECT_EQ(Ships[63].slot, 63);
    EXPECT_EQ(Ships[63].fuel, 100.0f);
    EXPECT_EQ(Ships[63].lastStellar, -2);
    EXPECT_EQ(Shots[0].life, -2.0f);
    EXPECT_EQ(Beams[0].owner, -2);
}

TEST_F(UniverseLoadingTest, AShortRecordIsReadZeroFilled)
{
    // Static because the lambda below captures nothing and could not otherwise reach it.
    static std::vector<uint8_t> seen;
    ResourceWriter writer;
    const ResType untemplated = MakeResType('b', 0x9A, 0x9A, 'm');
    Add(&writer, untemplated, 128, std::string("\x01\x02", 2));
    OpenResources(writer);
    // The resource holds two bytes but the callback reads six, so the four after them must be
    // zeros and not whatever lies behind the resource.
    LoadRecordsOfType({untemplated, 4, 6, true, nullptr,
                       [](int16_t, const uint8_t* data, const uint8_t*) { seen.assign(data, data + 6); }, nullptr});
    EXPECT_THAT(seen, ElementsAre(1, 2, 0, 0, 0, 0));
}

TEST_F(UniverseLoadingTest, DebugSwitch0LoadsNothing)
{
    ResourceWriter writer;
    std::string switches(64, '\0');
    switches[1] = 1;  // switch 0, big-endian
    Add(&writer, kResTypeBug, 128, switches);
    AddRecord(&writer, 128, RecordBytes(kStellarLayout), "A");
    Add(&writer, kResTypeLeet, 128, "x");
    OpenResources(writer);
    LoadObjectData();
    EXPECT_FALSE(StellarAt(0).exists);
    EXPECT_FALSE(LeetSpeakOn);
}

TEST_F(UniverseLoadingTest, AnyLeetResourceTurnsLeetTextOn)
{
    ResourceWriter base, plugIn;
    AddRecord(&base, 128, RecordBytes(kStellarLayout), "A");
    Add(&plugIn, kResTypeLeet, 4000, "x");
    OpenFile("base.rez", base);
    OpenFile("plug.rez", plugIn);
    LoadObjectData();
    EXPECT_TRUE(LeetSpeakOn);
    // The plug-in file is still open, so this shows that InitObjects clears the flag without
    // looking for the resource again.
    InitObjects();
    EXPECT_FALSE(LeetSpeakOn);
}

TEST_F(UniverseLoadingTest, CommodityValuesComeFromStringsOrTheList)
{
    ResourceWriter writer;
    for (int i = 0; i < 6; ++i) {
        // The string for the third commodity is left out, so its value comes from the third entry
        // of the list, 125. The other list entries are ignored because those commodities have
        // strings of their own.
        if (i != 2)
            Add(&writer, kResTypeStr, static_cast<int16_t>(9300 + i), std::string(1, '\x03') + std::to_string(100 + i));
    }
    Add(&writer, kResTypeStrList, 4004, StringList({"1", "2", "125", "4"}));
    OpenResources(writer);
    // The values are read by InitObjects, and the run in SetUp came before this file was open.
    // With no file open, the later run gives zeros.
    InitObjects();
    EXPECT_THAT(CommodityValues, ElementsAre(100, 101, 125, 103, 104, 105));
    CloseAllResFiles();
    InitObjects();
    EXPECT_THAT(CommodityValues, ElementsAre(0, 0, 0, 0, 0, 0));
}

// The repairs above all ran with the log closed; with it open the same lines
// are written to it.
TEST_F(UniverseLoadingTest, WarningsGoToTheOpenDebugLog)
{
    const auto previous = std::filesystem::current_path();
    // The log name is relative, so the working folder is changed to keep the file in the fixture's
    // folder. It is put back before the checks so that later tests start where they expect to.
    std::filesystem::current_path(folder_);
    std::ofstream("debuglog.txt").put('x');
    OpenDebugLog("debuglog.txt");
    ResourceWriter writer;
    AddRecord(&writer, 128, RecordBytes(kStellarLayout).Set("government", 999), "Alpha");
    OpenResources(writer);
    LoadStellars();
    LoadSystems();
    // Closed before reading, so that all lines written are in the file.
    CloseDebugLog();
    std::stringstream log;
    log << std::ifstream("debuglog.txt").rdbuf();
    std::filesystem::current_path(previous);
    EXPECT_NE(log.str().find("warning: Alpha (128) refers to government ID 999 past its table\n"
                             "warning: no s\xD8st resources found\n"
                             "warning: stellar Alpha (128) does not exist in any system\n"),
              std::string::npos)
        << log.str();
    // The observer still gets the same three lines while the log is open.
    EXPECT_EQ(Warnings().size(), 3u);
}

}  // namespace
