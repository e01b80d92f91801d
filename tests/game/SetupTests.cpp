// The flight view's set-up and the clean-up: what set-up makes, in what
// order, and that clean-up gives all of it back, whatever part of start-up
// ran.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/data/ResourceErrors.h"
#include "game/data/Setup.h"
#include "game/flow/ScreenBounds.h"
#include "game/flow/DebugLog.h"
#include "platform/Display.h"
#include "platform/MMMemoryManager.h"
#include "platform/Files.h"
#include "platform/PlatformCore.h"
#include "sprites/Particles.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteWorld.h"
#include "tests/platform/SdlTestWindow.h"
#include "tests/support/UniqueTag.h"
#include "toolbox/Alerts.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

// Each test runs with a temporary folder as the current directory and a display of 1024 by 768.
// The objects under test are globals, so whatever a test sets up must be gone before the next one
// starts.
class SetupTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MM_SetBudget(256u << 20);
        MM_Start();
        OpenTestWindow();
    }
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("setup-test-" + UniqueTag());
        fs::create_directories(folder_);
        // The old directory is saved before the switch, since TearDown has to go back to it.
        previous_ = fs::current_path();
        fs::current_path(folder_);
        // The log file is created in advance with a single newline. Tests open it by its bare
        // name, which resolves here because this folder is now the current directory.
        std::ofstream(folder_ / "debuglog.txt").put('\n');
        UseWindow(1024, 768);
    }
    void TearDown() override
    {
        // This runs even when the test has already cleaned up, so the fixture relies on DoCleanup
        // being repeatable.
        DoCleanup();
        CloseDisplay();
        // The process leaves the folder before it is deleted, because some systems refuse to
        // remove a current directory.
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }
    static void UseWindow(int16_t width, int16_t height)
    {
        ASSERT_EQ(SetDisplayMode(width, height, 16, kDisplayNotStored), 0);
        // A Rect lists top, left, bottom, right, so height comes before width: 1024 by 768 becomes
        // {0, 0, 768, 1024}.
        MainWindowRect = Rect{0, 0, height, width};
    }
    // Runs the whole set-up in one fixed order. It checks nothing itself; callers look at the
    // globals it fills.
    static void SetUpFlightView()
    {
        InitArrays();
        CreateMainWindow();
        InitSpriteWorld();
        CreateOffscreenBuffers();
        InitColorConstants();
    }
    // The file is read afresh in binary mode, so line ends reach the exact comparisons below
    // unchanged.
    std::string Log()
    {
        std::ifstream in(folder_ / "debuglog.txt", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    fs::path folder_;
    fs::path previous_;
};

// The order here is the order the clean-up must log. Adding, renaming or moving a step there means
// changing this list as well.
const std::vector<std::string> kCleanupLines = {"doing cleanup",
                                                "disposing sounds",
                                                "disposing buttons",
                                                "disposing sprites",
                                                "disposing particles",
                                                "disposing patterns & picts",
                                                "disposing sprite layers",
                                                "disposing sprite world",
                                                "disposing offscreen buffers",
                                                "disposing array pointers",
                                                "disposing dialog buffer",
                                                "disposing window",
                                                "closing QuickTime",
                                                "carbon cleanup",
                                                "closing MT",
                                                "closing other tools",
                                                "showing control strip",
                                                "clean exit"};

// Each line after the one before it.
void ExpectInOrder(const std::string& log, const std::vector<std::string>& lines)
{
    // The search resumes just after the previous match, and other lines may lie between. If "doing
    // cleanup", 13 characters, is found at 100, the next search starts at 114.
    size_t at = 0;
    for (const std::string& line : lines) {
        // The added newline stops a short line from matching the beginning of a longer one.
        const size_t found = log.find(line + "\n", at);
        // ASSERT leaves at the first miss, since no position would remain to search from.
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << log;
        at = found + line.size() + 1;
    }
}

// Uses EXPECT throughout, so one run names every global that was not given back.
void ExpectNothingLeft()
{
    EXPECT_EQ(GameWorld, nullptr);
    for (SpriteLayer* layer : FlightLayers) EXPECT_EQ(layer, nullptr);
    EXPECT_EQ(MapPanelFrame, nullptr);
    EXPECT_EQ(EscortPanelFrame, nullptr);
    EXPECT_EQ(FlightBuffer.port, nullptr);
    EXPECT_EQ(PanelBuffer.port, nullptr);
    EXPECT_EQ(Ships, nullptr);
    EXPECT_EQ(ControlBits, nullptr);
    EXPECT_EQ(MainWindow, nullptr);
    EXPECT_EQ(HighestParticleSlot(), 0);
    EXPECT_EQ(ParticleSlot(0), nullptr);
    // The clean-up must close the log too, and tests read the file only after that.
    EXPECT_FALSE(IsDebugLogOpen());
}

TEST_F(SetupTest, CleanUpGivesBackEverythingSetUpMadeAndReturns)
{
    // Memory is compacted before both measurements so that the two figures can be compared. They
    // must be equal to the byte, so even one small block left behind fails the test.
    CompactMem();
    const size_t freeBefore = FreeMemWithPurging();
    ASSERT_EQ(OpenDebugLog("debuglog.txt"), 0);
    SetUpFlightView();
    // These checks show that set-up really made something. Without them the null checks after the
    // clean-up could pass on objects that never existed.
    ASSERT_NE(GameWorld, nullptr);
    ASSERT_NE(FlightBuffer.port, nullptr);
    ASSERT_NE(PanelBuffer.port, nullptr);
    // The last slot is tested because it shows that the particle pool reaches its full capacity.
    ASSERT_NE(ParticleSlot(kParticleCapacity - 1), nullptr);

    DoCleanup();
    // Reached: the clean-up returns, and the program's entry ends the process.
    ExpectNothingLeft();
    CompactMem();
    EXPECT_EQ(FreeMemWithPurging(), freeBefore);
    EXPECT_EQ(MM_CheckHeap(), nullptr);

    const std::string log = Log();
    // The log writes the width before the height, the other way round from the Rect's own fields.
    ExpectInOrder(log, {"main window rect: (0, 0, 1024, 768)", "creating scratch frames"});
    ExpectInOrder(log, kCleanupLines);
    const std::string end = "clean exit\n\n\n- end of log -";
    // Guards the subtraction below, which is unsigned and would wrap around on a log shorter than
    // the ending.
    ASSERT_GE(log.size(), end.size());
    EXPECT_EQ(log.substr(log.size() - end.size()), end);
}

TEST_F(SetupTest, CleanUpAfterAPartialStartUpAndASecondCleanUpAreSafe)
{
    // Only the arrays and the window are made, so the clean-up meets a sprite world, layers and
    // buffers that were never created.
    InitArrays();
    CreateMainWindow();
    DoCleanup();
    ExpectNothingLeft();
    // This time there is nothing at all to dispose of.
    DoCleanup();
    ExpectNothingLeft();

    // A later start-up in the same process finds everything to make again.
    ASSERT_EQ(Platform_Open(), 0);
    SetUpFlightView();
    DoCleanup();
    DoCleanup();
    ExpectNothingLeft();
}

TEST_F(SetupTest, LayersAreAddedInDrawingOrderWithTheBeamHooks)
{
    SetUpFlightView();
    const SpriteLayer* layer = GameWorld->firstLayer;
    for (int i = 0; i < kFlightLayerCount; ++i) {
        // ASSERT is needed because the layer is dereferenced just below. A list in the wrong order
        // stops here at its first wrong entry.
        ASSERT_EQ(layer, FlightLayers[i]) << "layer " << i;
        const bool hooked = i == kStellarLayer || i == kOverlayLayer;
        // The comparison works both ways: the two named layers must have a draw hook and the
        // others must have none.
        EXPECT_EQ(layer->drawProc != nullptr, hooked) << "layer " << i;
        layer = layer->nextLayer;
    }
    // After the expected number of steps the list must end, which rules out an extra layer.
    EXPECT_EQ(layer, nullptr);
    EXPECT_EQ(GameWorld->lastLayer, FlightLayers[kOverlayLayer]);
    EXPECT_NE(GameWorld->postEraseProc, nullptr);
    EXPECT_NE(GameWorld->postDrawProc, nullptr);
}

TEST_F(SetupTest, GeometryFollowsTheWindowSize)
{
    // At 640 wide a quarter is 160, so the side becomes 200 and the left edge 640 - 210 - 200 =
    // 230. At 1024 the side is 256 and the left edge 558. Point lists v before h: v is half the
    // height, and h is half the width less 97, so 640 gives 223.
    struct Case {
        int16_t width, height;
        int16_t mapSide, mapLeft;
        Point centre;
    };
    // The map panel is a quarter of the window's width, never under 200, and
    // ends 210 pixels from the window's right edge.
    const Case cases[] = {
        {640, 480, 200, 230, Point{240, 223}},
        {800, 600, 200, 390, Point{300, 303}},
        {1024, 768, 256, 558, Point{384, 415}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The window must have its new size before set-up runs, as the geometry is worked out from
        // it.
        UseWindow(c.width, c.height);
        SetUpFlightView();
        EXPECT_EQ(MapPanelRect.top, 150);
        EXPECT_EQ(MapPanelRect.left, c.mapLeft);
        EXPECT_EQ(MapPanelRect.right - MapPanelRect.left, c.mapSide);
        EXPECT_EQ(MapPanelRect.bottom - MapPanelRect.top, c.mapSide);
        // The frame has its own coordinates starting at 0, so its right and bottom equal the side
        // of the panel.
        EXPECT_EQ(MapPanelFrame->frameRect.right, c.mapSide);
        EXPECT_EQ(MapPanelFrame->frameRect.bottom, c.mapSide);
        EXPECT_EQ(EscortPanelRect.left, 15);
        EXPECT_EQ(EscortPanelRect.top, 150);
        EXPECT_EQ(EscortPanelFrame->frameRect.right, 160);
        EXPECT_EQ(EscortPanelFrame->frameRect.bottom, 120);
        EXPECT_EQ(ViewCenter.h, c.centre.h);
        EXPECT_EQ(ViewCenter.v, c.centre.v);
        EXPECT_EQ(GameWorld->screenRect.right, c.width - kStatusPanelWidth);
        // The extended view reaches 75 pixels beyond the top and left edges, while its right edge
        // stays level with the sprite view's.
        EXPECT_EQ(ExtendedViewRect.top, -75);
        EXPECT_EQ(ExtendedViewRect.left, -75);
        EXPECT_EQ(ExtendedViewRect.right, c.width - kStatusPanelWidth);
        // The flight buffer covers the whole window, status panel included, while the panel buffer
        // is only as wide as the panel.
        EXPECT_EQ(FlightBuffer.rect.right, c.width);
        EXPECT_EQ(FlightBuffer.rect.bottom, c.height);
        EXPECT_EQ(PanelBuffer.rect.right, kStatusPanelWidth);
        EXPECT_EQ(PanelBuffer.rect.bottom, c.height);
        // Each size starts from nothing: the view is torn down and the platform opened again
        // before the next case.
        DoCleanup();
        ASSERT_EQ(Platform_Open(), 0);
    }
}

TEST_F(SetupTest, TheTwelveColours)
{
    // The colours are globals that need neither window nor sprite world, so this call is the only
    // set-up.
    InitColorConstants();
    // Decimal 4000 is 0x0FA0, far darker than DarkestGreen's neighbour value 0x4000, which is
    // 16384. Decimal 20000 is 0x4E20.
    struct Case {
        const RGBColor* colour;
        uint16_t red, green, blue;
    };
    // Near black and charcoal are decimal channel values.
    const Case cases[] = {
        {&DarkestGreen, 0, 0x2200, 0},        {&Green, 0, 0x9900, 0},           {&DimGreen, 0, 0x6666, 0},
        {&BrightGreen, 0, 0xFFFF, 0},         {&White, 0xFFFF, 0xFFFF, 0xFFFF}, {&DarkGrey, 0x4000, 0x4000, 0x4000},
        {&NearBlack, 4000, 4000, 4000},       {&Grey, 0x8000, 0x8000, 0x8000},  {&Charcoal, 20000, 20000, 20000},
        {&LightGrey, 0xC000, 0xC000, 0xC000}, {&DarkBlue, 0, 0, 0x428F},        {&Black, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.colour->red, c.red);
        EXPECT_EQ(c.colour->green, c.green);
        EXPECT_EQ(c.colour->blue, c.blue);
    }
}

// With the program's own texts: the resource ID and the code's meaning land
// where the resource alert's layout shows them.
TEST_F(SetupTest, ResourceErrorAlertNamesTheIdTheCodeAndWhatFailed)
{
    // The alert's wording comes from Halcyra.rez, so the file has to be open before the first
    // alert.
    InitPathPrefixes();
    char* colon = WindowsPathToMac((fs::path(HALCYRA_BINARY_DIR) / "Halcyra.rez").c_str());
    ASSERT_NE(colon, nullptr);
    ASSERT_EQ(OpenResFile(colon), 0);
    DisposePtr(colon);

    // The kind selects the sentence on what failed and the code selects its meaning. A code
    // without a text of its own, such as -50, appears as its number.
    struct Case {
        int16_t kind, id, code;
        const char* codeText;
        const char* what;
    };
    const Case cases[] = {
        {1, 500, -192, "The resource was not found.",
         "A resource is missing, or a copy of its sprite could not be made."},
        {3, 3010, -108, "There is not enough memory.", "A sprite could not be read from its picture."},
        {4, 128, -50, "-50", "A sprite could not be turned into a run-length image."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ResourceErrorAlert(c.kind, c.id, c.code), 1);
        EXPECT_EQ(std::string(GetParamText(0)), std::to_string(c.id));
        EXPECT_EQ(std::string(GetParamText(1)), c.codeText);
        EXPECT_EQ(std::string(GetParamText(2)), c.what);
    }
    // The texts are cleared first, so the empty text checked below shows that a code of 0 left
    // them alone.
    ParamText(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(ResourceErrorAlert(2, 700, 0), 0);  // no error, no alert
    EXPECT_EQ(std::string(GetParamText(0)), "");
    CloseAllResFiles();
}

TEST_F(SetupTest, FatalResourceErrorShowsItsTextAndEnds)
{
    InitPathPrefixes();
    char* colon = WindowsPathToMac((fs::path(HALCYRA_BINARY_DIR) / "Halcyra.rez").c_str());
    ASSERT_NE(colon, nullptr);
    ASSERT_EQ(OpenResFile(colon), 0);
    DisposePtr(colon);
    // EXPECT_EXIT runs the call in a child process, so this test survives the exit. The child must
    // end with status 0 and have written the quoted text to its error output.
    EXPECT_EXIT(FatalResourceError(22), testing::ExitedWithCode(0), "platform services");
    CloseAllResFiles();
}

}  // namespace
