// The sample universe built with the project loads without a warning, and the
// universe check reports what a damaged universe makes the loader say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "tests/game/UniverseFixture.h"
#include "tools/checkuniverse/CheckUniverse.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/RecordFieldsPeople.h"
#include "tests/support/UniqueTag.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

class SampleUniverseTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MM_SetBudget(256u << 20);
        MM_Start();
        InitPathPrefixes();
    }
};

// Returns -1 for a type the check did not list, which keeps that case apart from a type listed
// with 0 records.
int32_t Loaded(const UniverseCheck& check, const std::string& type)
{
    for (const RecordTypeCount& c : check.counts) {
        if (c.type == type) return c.loaded;
    }
    return -1;
}

TEST_F(SampleUniverseTest, LoadsWithoutWarnings)
{
    UniverseCheck check;
    std::string problem;
    // On failure, the text left in problem becomes part of the test's message.
    ASSERT_TRUE(CheckUniverseFolder(HALCYRA_BINARY_DIR, {}, &check, &problem)) << problem;
    std::string all;
    // The warnings are joined so that a failure prints all of them at once.
    for (const std::string& w : check.warnings) all += w;
    EXPECT_TRUE(check.warnings.empty()) << all;
    // The golden log: the opened files and no warning line.
    std::istringstream log(check.debugLog);
    // rfind with position 0 can match only at the start of the line, so this is a prefix test. A
    // line with the word further along still passes.
    for (std::string line; std::getline(log, line);) EXPECT_NE(line.rfind("warning: ", 0), 0u) << line;
    EXPECT_NE(check.debugLog.find("  Universe.rez\n"), std::string::npos) << check.debugLog;
    // The records the sample universe holds.
    EXPECT_EQ(Loaded(check, "gövt"), 5);
    EXPECT_EQ(Loaded(check, "sÿst"), 32);
    EXPECT_EQ(Loaded(check, "spöb"), 49);
    EXPECT_EQ(Loaded(check, "shïp"), 16);
    EXPECT_EQ(Loaded(check, "wëap"), 19);
    EXPECT_EQ(Loaded(check, "oütf"), 37);
    EXPECT_EQ(Loaded(check, "përs"), 8);
    EXPECT_EQ(Loaded(check, "flët"), 9);
    EXPECT_EQ(Loaded(check, "crön"), 7);
    EXPECT_EQ(Loaded(check, "mïsn"), 26);
}

// The print callbacks below capture nothing, so they reach their output through this static list.
// It outlives each run, and a test must clear it before calling the check.
std::vector<std::string>& Printed()
{
    static std::vector<std::string> lines;
    return lines;
}

// A universe folder with a bad person and a bad mission in a plug-in: the
// check exits with 1 and prints the warnings, the mission's random
// destination tried among no stellars included, and the counts.
TEST_F(SampleUniverseTest, CheckReportsWarningsOfAPlugIn)
{
    const fs::path folder = fs::temp_directory_path() / ("check-test-" + UniqueTag());
    fs::create_directories(folder / "Halcyra Files");
    fs::create_directories(folder / "Halcyra Plug-Ins");
    ResourceWriter base;
    ResourceWriter plugIn;
    Add(&plugIn, kResTypePers, 130, RecordBytes(kPersonLayout).Set("government", 600).FileOrder(), "Drifter");
    // The two bad values lead to separate warnings: 700 names a dude that does not exist, and -2
    // asks for a random stellar in a folder that has none.
    Add(&plugIn, kResTypeMisn, 128,
        RecordBytes(kMissionLayout)
            .Set("specialShipCount", 1)
            .Set("specialShipDudeId", 700)
            .Set("destinationStellarCode", -2)
            .FileOrder(),
        "Lost");
    std::vector<uint8_t> image;
    ASSERT_EQ(ResourceWriter_Build(&plugIn, &image), 0);
    // The stream is a temporary, so it is closed at the end of this statement and the file is
    // complete before the check reads it.
    std::ofstream(folder / "Halcyra Plug-Ins" / "Bad.rez", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));

    Printed().clear();
    // argv needs writable characters, hence a named string and a char array. Both must live until
    // the call returns.
    std::string folderArg = folder.string();
    char program[] = "checkuniverse";
    char* argv[] = {program, folderArg.data()};
    EXPECT_EQ(CheckUniverseMain(2, argv, [](const char* line) { Printed().push_back(line); }), 1);
    // The folder goes before the output is examined, so a failed expectation leaves nothing
    // behind.
    fs::remove_all(folder);

    std::string out;
    for (const std::string& line : Printed()) out += line + "\n";
    EXPECT_NE(out.find("warning: Drifter (130) refers to government ID 600 past its table"), std::string::npos) << out;
    // The second byte is written in octal because the next letter, b, is a hex digit and would be
    // swallowed by a \x escape. The same holds for the d after \274 below.
    EXPECT_NE(out.find("warning: no sp\xC3\266b resources found"), std::string::npos) << out;
    EXPECT_NE(out.find("warning: mission 128 makes reference to nonexistent d\xC3\274de resource 700\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("warning: mission 128 failed to find a valid nontransient random stellar\n"), std::string::npos)
        << out;
    // The spaces are part of the match, so a change to the column widths has to be made here too.
    EXPECT_NE(out.find("p\xC3\253rs           1       1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("m\xC3\257sn           1       1\n"), std::string::npos) << out;
    // The total covers more than the four warnings matched above.
    EXPECT_NE(out.find("7 warnings\n"), std::string::npos) << out;
}

// A folder that holds the sample universe and one plug-in: a plug-in that is
// refused, or a record of it shorter than its type's size, is a warning that
// names the file, in the debug log as in the count, and the check exits 1.
TEST_F(SampleUniverseTest, CheckCountsRefusedPlugInsAndShortRecords)
{
    ResourceWriter good, shortShip;
    // The explicit length is needed because a string built from a plain literal would end at the
    // first zero byte. The two zeros are a string list's count of 0.
    Add(&good, kResTypeStrList, 5000, std::string("\0\0", 2));
    // This ship record holds 2 bytes where its type calls for 1860.
    Add(&shortShip, kResTypeShip, 128, "sh");
    std::vector<uint8_t> goodImage, shortImage;
    ASSERT_EQ(ResourceWriter_Build(&good, &goodImage), 0);
    ASSERT_EQ(ResourceWriter_Build(&shortShip, &shortImage), 0);
    // The first 40 bytes of a good image stand for a file that was cut off.
    const std::vector<uint8_t> cutImage(goodImage.begin(), goodImage.begin() + 40);
    const struct {
        const char* what;
        std::vector<uint8_t> image;  // none: no plug-in
        int32_t exitCode;
        const char* warning;  // null: none
    } cases[] = {
        {"no plug-in", {}, 0, nullptr},
        {"a good plug-in", goodImage, 0, nullptr},
        {"a cut plug-in", cutImage, 1, "warning: PlugIn.rez could not be opened as a resource file and is skipped\n"},
        {"a short ship class", shortImage, 1,
         "warning: sh\xC3\xAFp 128 of PlugIn.rez is shorter than its type's 1860 bytes and is grown with zeros\n"},
    };
    const fs::path built(HALCYRA_BINARY_DIR);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = fs::temp_directory_path() / ("check-test-" + UniqueTag());
        fs::create_directories(folder / "Halcyra Plug-Ins");
        // The built data is linked, not copied. Only the plug-in folder is real, so each case can
        // place its own file there without touching the build.
        fs::create_directory_symlink(built / "Halcyra Files", folder / "Halcyra Files");
        fs::create_symlink(built / "Halcyra.rez", folder / "Halcyra.rez");
        if (!c.image.empty()) WriteImage(folder / "Halcyra Plug-Ins" / "PlugIn.rez", c.image);

        Printed().clear();
        std::string folderArg = folder.string();
        char program[] = "checkuniverse";
        char* argv[] = {program, folderArg.data()};
        EXPECT_EQ(CheckUniverseMain(2, argv, [](const char* line) { Printed().push_back(line); }), c.exitCode);
        // remove_all deletes the links themselves and does not follow them, so the built universe
        // stays.
        fs::remove_all(folder);

        std::string out;
        for (const std::string& line : Printed()) out += line + "\n";
        // The leading newline ties the number to the start of its line, so "10 warnings" cannot
        // pass for "0 warnings".
        EXPECT_NE(out.find(c.warning != nullptr ? "\n1 warning\n" : "\n0 warnings\n"), std::string::npos) << out;
        if (c.warning != nullptr) EXPECT_NE(out.find(c.warning), std::string::npos) << out;
        const size_t ships = out.find("\nsh\xC3\xAFp ");
        ASSERT_NE(ships, std::string::npos) << out;
        // From the newline that ends the ship line, this steps back three characters and takes
        // four. A line ending in "  16" gives " 16" and the newline, while 116 would give "116"
        // and fail.
        EXPECT_EQ(out.substr(out.find('\n', ships + 1) - 3, 4), " 16\n") << "every class loaded\n" << out;
    }
}

}  // namespace
