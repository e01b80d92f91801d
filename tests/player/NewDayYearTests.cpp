// A year of days over the sample universe as the game's loader reads it: the
// debug log, day by day, and the end state against a golden file, and the same seed
// giving the same year. When the file differs, the run's own text is written
// beside the test program ("NewDayYear.actual.log") to compare or adopt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/data/DataFiles.h"
#include "game/data/UniverseLoading.h"
#include "game/player/Calendar.h"
#include "tests/player/DailyWorldFixture.h"
#include "tests/support/SampleUniverseFiles.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

class NewDayYearTest : public DailyWorldTest {
protected:
    static void SetUpTestSuite()
    {
        MM_SetBudget(256u << 20);
        MM_Start();
    }
    void SetUp() override
    {
        DailyWorldTest::SetUp();
        OpenSampleUniverseFiles();
        if (HasFatalFailure()) return;
    }
    void TearDown() override
    {
        char* own = WindowsPathToMac(folder_.c_str());
        SetPathPrefix(9, own);
        SetPathPrefix(8, own);
        DisposePtr(own);
        DailyWorldTest::TearDown();
    }

    // Loads the universe afresh and passes a year from 1 January 2300.
    std::string RunYear()
    {
        DisposeArrays();
        InitArrays();
        InitObjects();
        LoadScreenSize = {1024, 16};
        LoadObjectData();
        CurrentGameDate = GameDate{2300, 1, 1};
        RandomSeed = 20260101;
        Ships[0].credits = 5000;
        // Each day's lines under its date, so that a day early or late shows.
        std::ostringstream year;
        size_t seen = Log().size();
        for (int d = 0; d < 365; ++d) {
            NewDay();
            const std::string day = Log().substr(seen);
            seen += day.size();
            if (!day.empty())
                year << CurrentGameDate.year << "-" << CurrentGameDate.month << "-" << CurrentGameDate.day << "\n"
                     << day;
        }
        year << "end " << CurrentGameDate.year << "-" << CurrentGameDate.month << "-" << CurrentGameDate.day << " cash "
             << Ships[0].credits << " seed " << RandomSeed << "\n";
        return year.str();
    }
};

TEST_F(NewDayYearTest, AYearOfDaysMatchesTheGoldenLogAndRepeats)
{
    const std::string first = RunYear();
    const std::string second = RunYear();
    EXPECT_EQ(first, second);

    const fs::path golden = fs::path(HALCYRA_SOURCE_DIR) / "tests/fixtures/game/NewDayYear.log";
    std::ifstream in(golden, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() != first) {
        std::ofstream(fs::current_path() / "NewDayYear.actual.log", std::ios::binary) << first;
        ADD_FAILURE() << "the year differs from " << golden << "; this run's text is in "
                      << fs::current_path() / "NewDayYear.actual.log";
    }
}

}  // namespace
