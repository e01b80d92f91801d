/*
 * Drives the section profiler with a manual clock and compares its whole text report, so the
 * figures in the expected strings can be worked out from the calls before them. A test resets the
 * profiler, names sections, begins and ends them while advancing the clock, and then reads the
 * report back from a temporary folder. Names, totals and nesting live in the profiler, not in the
 * fixture, so ProfileReset has to come before the first name or section. Nesting is never
 * declared: a section first begun while another runs becomes its child. The last test lets a
 * sprite world run the sections through the installed hooks instead.
 */
#include "game/flow/Profiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/flow/GameHooks.h"
#include "sprites/SpriteWorld.h"
#include "tests/sprites/SpriteScene.h"
#include "tests/support/TestClock.h"
#include "tests/support/UniqueTag.h"
#include "toolbox/GameRandom.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

// Brackets a stretch of the manual clock's milliseconds in a section.
void Timed(int16_t section, uint64_t milliseconds)
{
    ProfileBegin(section);
    PlatformClock_Advance(milliseconds);
    ProfileEnd(section);
}

// Gives each test an empty folder of its own as the current directory, because the tests pass
// ProfileReport a bare file name.
class ProfilerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { scene::StartMemory(); }
    void SetUp() override
    {
        // The tag keeps runs that share the temporary directory from meeting in one folder.
        folder_ = fs::temp_directory_path() / ("profiler-test-" + UniqueTag());
        fs::create_directories(folder_);
        // Read before the directory changes, since TearDown has to return there.
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    void TearDown() override
    {
        // Leave the folder before deleting it: some platforms refuse to remove a current
        // directory.
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }
    // The report written over a file the user made.
    std::string Report()
    {
        // ProfileReport writes only into a file that already exists, so one is made first. The
        // temporary stream closes at the end of this statement, before the report opens the file.
        // The old text must be gone afterwards, as the expected reports do not contain it.
        std::ofstream(folder_ / "profile.txt") << "made by the user";
        ProfileReport("profile.txt");
        // Binary mode compares the line ends as they were written, with no translation.
        std::ifstream in(folder_ / "profile.txt", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // Lives as long as the fixture, so time moves only where a test advances it; the exact
    // milliseconds expected below depend on that.
    ManualClock clock_;
    fs::path folder_;
    fs::path previous_;
};

// Calls ProfileReport directly, because Report would create the very file whose absence is tested.
// The timed section makes sure there is something to report.
TEST_F(ProfilerTest, WithoutTheFileNothingIsWrittenOrCreated)
{
    ProfileReset();
    Timed(0, 1);
    ProfileReport("profile.txt");
    EXPECT_FALSE(fs::exists(folder_ / "profile.txt"));
}

// Two frames of nested sections check totals, averages, shares and indents together. Frame 0 lasts
// 2 + 1 + 4 + 1 + 0 = 8 ms and frame 1 lasts 9 ms, so the loop shows 17 ms and 8.5 ms on average.
// A share is taken of the direct parent, not of the whole loop: drawing is 12 of 17 ms (70.6%),
// AnimateSpriteWorld 10 of drawing's 12 ms (83.3%).
TEST_F(ProfilerTest, GameLoopFramesMakeTheGoldenReport)
{
    ProfileReset();
    const std::vector<std::pair<int16_t, const char*>> names = {
        {0, "game loop"},           {1, "pre draw tasks"}, {2, "drawing"}, {3, "post draw tasks"},
        {14, "AnimateSpriteWorld"}, {17, "erase"},         {18, "draw"}};
    // Names follow the reset, which would have emptied them.
    for (const auto& [section, name] : names) ProfileNameSection(section, name);
    for (uint64_t frame = 0; frame < 2; ++frame) {
        ProfileBegin(0);
        Timed(1, 2);
        ProfileBegin(2);
        ProfileBegin(14);
        Timed(17, 1);
        Timed(18, 4);
        ProfileEnd(14);
        // One millisecond in drawing but outside its child, so the parent's 6 ms a frame differ
        // from the child's 5 ms.
        PlatformClock_Advance(1);
        ProfileEnd(2);
        Timed(3, frame);  // 0 ms, then 1 ms: an average of half a millisecond
        ProfileEnd(0);
    }
    EXPECT_EQ(Report(),
              "Profile report:\n\n"
              "game loop:                               2 iterations        17 ms       8.5 ms average\n"
              "  pre draw tasks:                        2 iterations         4 ms       2.0 ms average    (23.5%)\n"
              "  drawing:                               2 iterations        12 ms       6.0 ms average    (70.6%)\n"
              "    AnimateSpriteWorld:                  2 iterations        10 ms       5.0 ms average      (83.3%)\n"
              "      erase:                             2 iterations         2 ms       1.0 ms average        (20.0%)\n"
              "      draw:                              2 iterations         8 ms       4.0 ms average        (80.0%)\n"
              "  post draw tasks:                       2 iterations         1 ms       0.5 ms average    (5.9%)\n");
}

// Each case starts from ProfileReset, so a name or a figure left over from the
// case before shows in the report.
struct ReportCase {
    const char* what;
    std::function<void()> run;
    const char* lines;  // after the heading
};

// Runs the cases in order against the one shared profiler. The report is passed in as a function
// because Report is a member of the fixture and must be called after each case has run. A mismatch
// is labelled with the case's text and does not stop the cases after it.
void ExpectReports(const std::vector<ReportCase>& cases, const std::function<std::string()>& report)
{
    for (const ReportCase& c : cases) {
        // Also drops sections that the previous case left running; otherwise the first section of
        // this case would be nested under them.
        ProfileReset();
        c.run();
        EXPECT_EQ(report(), std::string("Profile report:\n\n") + c.lines) << c.what;
    }
}

// Covers averages over no passes and shares of a parent with no time. A section that was begun but
// never ended gets no line at the top level, yet does get one as the child of a listed parent.
TEST_F(ProfilerTest, DivisionsByZeroAreWrittenAsZero)
{
    ExpectReports(
        {
            {"nothing ended", [] { ProfileBegin(0); }, ""},
            {"a child begun but never ended has no passes",
             [] {
                 ProfileNameSection(4, "HandleShip");
                 ProfileNameSection(6, "AI routines");
                 ProfileBegin(4);
                 ProfileBegin(6);
                 PlatformClock_Advance(3);
                 // Ends the parent while its child is still running: the parent's 3 ms count, the
                 // child keeps zero passes.
                 ProfileEnd(4);
             },
             "HandleShip:                              1 iterations         3 ms       3.0 ms average\n"
             "  AI routines:                           0 iterations         0 ms       0.0 ms average    (0.0%)\n"},
            {"a parent of passes under a millisecond",
             [] {
                 ProfileNameSection(6, "AI routines");
                 ProfileNameSection(20, "calc AI odds");
                 ProfileBegin(6);
                 // Three passes of 0 ms in a parent of 0 ms: the passes are counted, and the share
                 // is 0 of 0, written as 0.0%.
                 for (int pass = 0; pass < 3; ++pass) Timed(20, 0);
                 ProfileEnd(6);
             },
             "AI routines:                             1 iterations         0 ms       0.0 ms average\n"
             "  calc AI odds:                          3 iterations         0 ms       0.0 ms average    (0.0%)\n"},
            {"a parent begun but never ended leaves its child at the top",
             [] {
                 ProfileNameSection(7, "HandleShot");
                 // Section 5 never ends, so it has no line. Section 7 is then written without
                 // indent but keeps a share, 0.0%, because its parent has no time recorded.
                 ProfileBegin(5);
                 Timed(7, 2);
             },
             "HandleShot:                              1 iterations         2 ms       2.0 ms average  (0.0%)\n"},
        },
        [this] { return Report(); });
}

// Covers the limits on names and section numbers, and how begin and end calls that do not pair up
// neatly are nested.
TEST_F(ProfilerTest, SectionRules)
{
    ExpectReports(
        {
            {"names are cut to 31 characters; a long name leaves no padding",
             [] {
                 ProfileNameSection(1, "a name of more than thirty-one characters");
                 // Both sections get the same name, whose first 31 characters end in the space
                 // after "thirty-one". Indented by two, the child's label overruns its column, so
                 // its figures stand one place further right than the parent's.
                 ProfileNameSection(2, "a name of more than thirty-one characters");
                 ProfileBegin(1);
                 Timed(2, 1);
                 ProfileEnd(1);
             },
             "a name of more than thirty-one :         1 iterations         1 ms       1.0 ms average\n"
             "  a name of more than thirty-one :        1 iterations         1 ms       1.0 ms average    (100.0%)\n"},
            {"nesting is learned once",
             [] {
                 ProfileNameSection(1, "first parent");
                 ProfileNameSection(2, "child");
                 ProfileNameSection(3, "later host");
                 ProfileBegin(1);
                 Timed(2, 0);
                 ProfileEnd(1);
                 ProfileBegin(3);
                 // The child already belongs to section 1, so these 2 ms are added to its line
                 // there. Its share stays 0.0% because section 1 itself took 0 ms, and "later
                 // host" shows no child although it ran one.
                 Timed(2, 2);
                 ProfileEnd(3);
             },
             "first parent:                            1 iterations         0 ms       0.0 ms average\n"
             "  child:                                 2 iterations         2 ms       1.0 ms average    (0.0%)\n"
             "later host:                              1 iterations         2 ms       2.0 ms average\n"},
            {"ending a section that is not running keeps the running one",
             [] {
                 ProfileNameSection(3, "outer");
                 ProfileNameSection(4, "inner");
                 ProfileNameSection(5, "begun after outer ended");
                 ProfileBegin(3);
                 ProfileBegin(4);
                 // Records outer's pass at 0 ms but leaves inner running, so section 5 becomes
                 // inner's child and takes 100% of its 1 ms.
                 ProfileEnd(3);
                 Timed(5, 1);
                 ProfileEnd(4);
             },
             "outer:                                   1 iterations         0 ms       0.0 ms average\n"
             "  inner:                                 1 iterations         1 ms       1.0 ms average    (0.0%)\n"
             "    begun after outer ended:             1 iterations         1 ms       1.0 ms average      (100.0%)\n"},
            {"sections outside 0..63 are ignored; a reset empties the names",
             [] {
                 ProfileNameSection(-1, "below");
                 ProfileNameSection(kProfileSectionCount, "above");
                 ProfileBegin(1);
                 // The values lie just below the range, just above it and at the top of int16_t.
                 // Section 1 must stay the running one throughout, so it collects all 3 ms and no
                 // other line appears.
                 for (const int16_t outside : {int16_t{-1}, kProfileSectionCount, int16_t{32767}}) {
                     ProfileBegin(outside);
                     PlatformClock_Advance(1);
                     ProfileEnd(outside);
                 }
                 ProfileEnd(1);
             },
             ":                                        1 iterations         3 ms       3.0 ms average\n"},
        },
        [this] { return Report(); });
}

// The clock is never advanced, so the times are all zero and only the pass counts and the nesting
// are tested.
TEST_F(ProfilerTest, TheGameHooksTimeTheWorldsPasses)
{
    GrafPort* window = scene::NewPort(32, 32);
    SpriteWorld* world = nullptr;
    ASSERT_EQ(CreateSpriteWorld(&world, window, nullptr, nullptr, 16), kSpriteNoError);
    LockSpriteWorld(world);
    SetWorldFrameRate(world, 0);
    InstallGameHooks();
    ProfileReset();
    ProfileNameSection(14, "AnimateSpriteWorld");
    ProfileNameSection(kProfileErase, "erase");
    ProfileNameSection(kProfileDraw, "draw");
    ProfileNameSection(kProfileUpdate, "update");
    // Runs before section 14 begins; a pass timed here would change the counts or the nesting in
    // the report.
    ProcessSpriteWorld(world);
    ProfileBegin(14);
    AnimateSpriteWorld(world);
    ProfileEnd(14);
    // The hooks and the random procedure are set through global calls, so they are cleared before
    // the world goes and before later tests run.
    SetWorldProfileHooks(nullptr, nullptr);
    SetRandomIntProc(nullptr);
    DisposeSpriteWorld(&world);
    DisposeGWorld(window);
    EXPECT_EQ(Report(),
              "Profile report:\n\n"
              "AnimateSpriteWorld:                      1 iterations         0 ms       0.0 ms average\n"
              "  erase:                                 1 iterations         0 ms       0.0 ms average    (0.0%)\n"
              "  draw:                                  1 iterations         0 ms       0.0 ms average    (0.0%)\n"
              "  update:                                1 iterations         0 ms       0.0 ms average    (0.0%)\n");
}

}  // namespace
