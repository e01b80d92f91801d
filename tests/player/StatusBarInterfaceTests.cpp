// The status bar's layout: which ïntf the player's ship asks for, what a
// missing, replaced, short or forgotten one leaves, and the sample's own.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "game/data/Setup.h"
#include "game/player/StatusBarInterface.h"
#include "tests/game/UniverseFixture.h"
#include "tools/shared/PictWriter.h"
#include "toolbox/Fonts.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"
#include "toolbox/RecordFieldsOther.h"

#include "platform/Forbidden.h"

namespace {

// Top, left, bottom, right, as in the other rectangles here. This is the radar position expected
// when no record supplies one, and again after InitObjects.
constexpr Rect kStandardRadar{8, 30, 142, 163};
constexpr uint16_t kMarker = 0x7C00;        // red, painted before a load
constexpr uint16_t kPicturePixel = 0x03E0;  // green

bool operator==(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Gives the loader a real offscreen panel to draw into and the tests a way to read it back. A test
// paints the marker, loads, and then tells from single pixels whether the picture was drawn,
// cleared around or left alone.
class StatusBarInterfaceTest : public UniverseTest {
protected:
    void SetUp() override
    {
        UniverseTest::SetUp();
        // 16 bits a pixel, which is why the helpers below step two bytes for each x.
        const Rect panel{0, 0, 768, kStatusPanelWidth};
        ASSERT_EQ(NewOffscreen(&PanelBuffer, 0, 16, &panel), 0);
    }
    void TearDown() override
    {
        DisposeOffscreen(&PanelBuffer);
        UniverseTest::TearDown();
    }

    static uint16_t PanelPixel(int x, int y)
    {
        // Rows may be padded, so a pixel is found from the row bytes and not from the width.
        // memcpy reads the two bytes without relying on alignment.
        const PixMap* pixels = GetOffscreenPixMap(&PanelBuffer);
        uint16_t value;
        std::memcpy(&value, GetPixBaseAddr(pixels) + GetPixRowBytes(pixels) * y + 2 * x, 2);
        return value;
    }
    static void PaintMarker()
    {
        const PixMap* pixels = GetOffscreenPixMap(&PanelBuffer);
        for (int y = 0; y < 768; ++y) {
            for (int x = 0; x < kStatusPanelWidth; ++x) {
                std::memcpy(GetPixBaseAddr(pixels) + GetPixRowBytes(pixels) * y + 2 * x, &kMarker, 2);
            }
        }
    }

    // A 10 x 10 green picture.
    static std::string GreenPicture()
    {
        PictImage image;
        image.width = image.height = 10;
        image.pixelSize = 16;
        // 100 entries for the 10 by 10 pixels. The picture is far smaller than the panel, so a
        // load leaves a region outside it that can be checked for clearing.
        image.pixels16.assign(100, kPicturePixel);
        const std::vector<uint8_t> data = EncodePict(image);
        return std::string(data.begin(), data.end());
    }

    // The player flies class 0 whose first and second governments are given
    // (-1 none); government g names interface 130 + g.
    static void FlyGovernments(int16_t first, int16_t second)
    {
        // Sets the player's class and the existence and interface of governments 0 to 2 (130, 131,
        // 132). A test that wants other values has to write them after this call, or they are
        // overwritten.
        Ships[0].shipClass = 0;
        ShipClasses[0].government = first;
        ShipClasses[0].commGovernment = second;
        for (int16_t g = 0; g < 3; ++g) {
            Governments[g].exists = 1;
            Governments[g].interfaceId = static_cast<int16_t>(130 + g);
        }
    }
};

// Builds an ïntf whose radar rectangle is (radarTop, 5, 100, 150). The last argument of Set picks
// the edge within the rectangle. Tests give each record a different top, so that single number
// tells which record was loaded.
RecordBytes Interface(int16_t radarTop, int16_t picture)
{
    RecordBytes r(kInterfaceLayout);
    r.Set("radarRectangle", radarTop, 0).Set("radarRectangle", 5, 1);
    r.Set("radarRectangle", 100, 2).Set("radarRectangle", 150, 3);
    r.Set("color1", 0xFF8000).Set("fontSize", 12).Set("secondSize", 14);
    r.Set("backgroundPictureId", picture);
    return r;
}

TEST_F(StatusBarInterfaceTest, TheShipsGovernmentsChooseTheInterface)
{
    struct Case {
        const char* what;
        int16_t shipClass, first, second;
        int16_t interfaceOfSecond;  // overrides government 1's interface
        bool secondExists;
        int16_t expected;
    };
    // The second government decides if there is one, otherwise the first. If the chosen one does
    // not exist, lies past its table or names an interface below 128, the answer is 128. It does
    // not go back to the first government: with interface 0 on the second, the first's 130 is not
    // used.
    const Case cases[] = {
        {"both governments none", 0, -1, -1, 131, true, 128},
        {"the second wins", 0, 0, 1, 131, true, 131},
        {"the first when the second is none", 0, 0, -1, 131, true, 130},
        {"interface 0 is none", 0, 0, 1, 0, true, 128},
        {"interface -1 is none", 0, 0, 1, -1, true, 128},
        {"interface 127 is none", 0, 0, 1, 127, true, 128},
        {"a government that does not exist", 0, 0, 1, 131, false, 128},
        {"government past its table", 0, -1, 256, 131, true, 128},
        {"no class", -1, 0, 1, 131, true, 128},
        {"class past its table", 768, 0, 1, 131, true, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRow();
        FlyGovernments(c.first, c.second);
        // These three overrides follow FlyGovernments because it writes the same fields.
        Governments[1].interfaceId = c.interfaceOfSecond;
        Governments[1].exists = c.secondExists;
        Ships[0].shipClass = c.shipClass;
        EXPECT_EQ(PlayerInterfaceId(), c.expected);
    }
}

TEST_F(StatusBarInterfaceTest, LoadsWhatItFindsAndKeepsTheLayoutWithout)
{
    struct Case {
        const char* what;
        bool base, plugIn, picture;
        size_t cut;  // bytes of the plug-in's ïntf kept, 0 all
        int16_t pictureId;
        Rect radar;
        int16_t fontSize;
        bool painted;
    };
    // The two differ in the top edge alone, 20 against 40, which shows whose record was read.
    const Rect base{20, 5, 100, 150}, plugIn{40, 5, 100, 150};
    const Case cases[] = {
        {"no ïntf: the standard layout over PICT 128", false, false, true, 0, 128, kStandardRadar, 11, true},
        {"no ïntf and no picture: nothing drawn", false, false, false, 0, 128, kStandardRadar, 11, false},
        {"the base ïntf", true, false, true, 0, 128, base, 12, true},
        {"a plug-in's ïntf replaces the base one", true, true, true, 0, 128, plugIn, 12, true},
        {"picture 0 draws PICT 128", false, true, true, 0, 0, plugIn, 12, true},
        {"a picture that is missing draws nothing", false, true, true, 0, 140, plugIn, 12, false},
        {"a short ïntf reads as zero-filled", false, true, false, 10, 128, {40, 0, 0, 0}, 0, false},
        {"a one-byte ïntf reads as zeros", false, true, false, 1, 128, {0, 0, 0, 0}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRow();
        ResourceWriter baseFile;
        if (c.base) AddRecord(&baseFile, 128, Interface(20, 128), "Base");
        if (c.picture) Add(&baseFile, kResTypePict, 128, GreenPicture());
        OpenResources(baseFile);
        if (c.plugIn) {
            // The plug-in file is opened after the base file, and the most recently opened file is
            // searched first. That is how its ïntf 128 takes the place of the base one.
            ResourceWriter plugInFile;
            std::string record = Interface(40, c.pictureId).FileOrder();
            // Cuts the record's tail off. The 10 bytes kept still include the radar's top, 40,
            // while its other edges and the font size read as 0. With 1 byte even the top is lost.
            if (c.cut != 0) record.resize(c.cut);
            Add(&plugInFile, kResTypeIntf, 128, record, "Plug-in");
            OpenResources(plugInFile);
        }
        // The marker has to be in place before the load, since an untouched marker is the proof
        // that nothing was drawn.
        PaintMarker();
        LoadStatusBarInterface();
        EXPECT_EQ(StatusInterface.loadedId, 128);
        EXPECT_TRUE(StatusInterface.radarRectangle == c.radar);
        EXPECT_EQ(StatusInterface.fontSize, c.fontSize);
        // (3, 3) lies inside the 10 by 10 picture and (20, 20) outside it. When the picture is
        // found the first is green and the second black. When it is missing neither is touched, so
        // the panel is not cleared either.
        EXPECT_EQ(PanelPixel(3, 3), c.painted ? kPicturePixel : kMarker);
        EXPECT_EQ(PanelPixel(20, 20), c.painted ? 0 : kMarker) << "cleared to black around the picture";
    }
}

TEST_F(StatusBarInterfaceTest, ColoursAndFontComeFromTheRecord)
{
    ResourceWriter file;
    AddRecord(&file, 128, Interface(20, 128).Text("fontName", "Panel Sans"), "Colours");
    OpenResources(file);
    LoadStatusBarInterface();
    // The record packs a colour as 0xRRGGBB, and each byte becomes the high byte of a 16-bit
    // component: 0xFF gives 0xFF00 and 0x80 gives 0x8000.
    EXPECT_EQ(StatusInterface.color1.red, 0xFF00);
    EXPECT_EQ(StatusInterface.color1.green, 0x8000);
    EXPECT_EQ(StatusInterface.color1.blue, 0);
    EXPECT_EQ(StatusInterface.color2.red, 0) << "a colour left out is black";
    int16_t font = -1;
    // \012 is octal for 10, the length byte of the Pascal string "Panel Sans". The name is
    // resolved here the same way, so the test does not depend on which number the font has.
    GetFNum(reinterpret_cast<const uint8_t*>("\012Panel Sans"), &font);
    EXPECT_EQ(StatusInterface.fontNumber, font);
    EXPECT_EQ(StatusInterface.secondSize, 14);
}

TEST_F(StatusBarInterfaceTest, ReadsAgainOnlyWhenTheIdChangesOrIsForgotten)
{
    ResourceWriter first;
    AddRecord(&first, 128, Interface(20, 128), "First");
    // Three records take part in this test, with radar tops 20, 60 and later 40. The top read
    // after each step tells which of them is in use.
    AddRecord(&first, 131, Interface(60, 128), "Second government's");
    Add(&first, kResTypePict, 128, GreenPicture());
    OpenResources(first);
    LoadStatusBarInterface();
    EXPECT_EQ(StatusInterface.radarRectangle.top, 20);

    // A plug-in opened later changes nothing until the layout is forgotten.
    ResourceWriter later;
    AddRecord(&later, 128, Interface(40, 128), "Later");
    OpenResources(later);
    PaintMarker();
    LoadStatusBarInterface();
    EXPECT_EQ(StatusInterface.radarRectangle.top, 20);
    EXPECT_EQ(PanelPixel(3, 3), kMarker) << "the same ID does no work";

    // The pilot folder's set-up makes the game forget through the hook.
    SetStatusBarResetProc(ForgetStatusBarInterface);
    // Setting up the folders calls the hook, which resets loadedId to -1 so that the next load
    // reads the resources again. The hook is then removed so that it does not stay set for other
    // tests.
    InitFolderPaths();
    SetStatusBarResetProc(nullptr);
    EXPECT_EQ(StatusInterface.loadedId, -1);
    LoadStatusBarInterface();
    EXPECT_EQ(StatusInterface.radarRectangle.top, 40);
    EXPECT_EQ(PanelPixel(3, 3), kPicturePixel);

    // A ship whose government names another interface reads that one.
    FlyGovernments(-1, 1);
    LoadStatusBarInterface();
    EXPECT_EQ(StatusInterface.loadedId, 131);
    EXPECT_EQ(StatusInterface.radarRectangle.top, 60);

    // InitObjects brings the standard layout back and forgets the ID.
    InitObjects();
    EXPECT_TRUE(StatusInterface.radarRectangle == kStandardRadar);
    EXPECT_EQ(StatusInterface.loadedId, -1);
}

TEST_F(StatusBarInterfaceTest, TheSampleInterfaceLoadsItsPanel)
{
    char* mac =
        WindowsPathToMac((std::filesystem::path(HALCYRA_BINARY_DIR) / "Halcyra Files" / "Universe.rez").c_str());
    ASSERT_NE(mac, nullptr);
    ASSERT_EQ(OpenResFile(mac), 0);
    // The converted path is a pointer block owned by the caller. It is needed until the file is
    // open and released right after.
    DisposePtr(mac);
    PaintMarker();
    LoadStatusBarInterface();
    const Rect expected[] = {{10, 28, 144, 166},  {156, 96, 162, 176}, {170, 96, 176, 176}, {184, 96, 190, 176},
                             {204, 10, 240, 184}, {252, 10, 270, 184}, {282, 10, 398, 184}, {410, 10, 500, 184}};
    // Must be listed in the same order as the expected rectangles, since the two are compared by
    // position.
    const Rect got[] = {StatusInterface.radarRectangle,      StatusInterface.shieldBarRectangle,
                        StatusInterface.armourBarRectangle,  StatusInterface.thirdBarRectangle,
                        StatusInterface.navigationRectangle, StatusInterface.weaponRectangle,
                        StatusInterface.targetRectangle,     StatusInterface.cargoRectangle};
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(got[i] == expected[i]) << "rectangle " << i + 1;
    EXPECT_EQ(StatusInterface.fontSize, 9);
    // The picture covers the whole panel, with its recesses under the rectangles.
    EXPECT_NE(PanelPixel(0, 0), kMarker);
    // Row 767 is the last one of the buffer, so together with the first corner this shows that the
    // picture reaches from one end to the other.
    EXPECT_NE(PanelPixel(193, 767), kMarker);
    // Row 300 is inside the target rectangle, which spans 282 to 398. Row 275 falls in the gap
    // between it and the weapon rectangle, which ends at 270.
    EXPECT_NE(PanelPixel(90, 300), PanelPixel(90, 275)) << "a recess inside the target panel";
}

}  // namespace
