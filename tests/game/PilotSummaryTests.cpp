// The pilot summary under the main screen's buttons, drawn in an 800 x 600
// window: the values of its right column end inside the flight view (the
// strip beside it does not show them), and the class's subtitle is left out
// when it only repeats the class's name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/data/InterfaceColors.h"
#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/flow/MainScreenLayout.h"
#include "game/flow/MainScreenPicture.h"
#include "game/flow/PilotFile.h"
#include "game/player/GameDate.h"
#include "game/player/Util.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteWorld.h"
#include "tests/game/UniverseFixture.h"
#include "toolbox/Fonts.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"
#include "toolbox/ResType.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kWindowWidth = 800;
constexpr int16_t kWindowHeight = 600;
// The flight view: the window less the status strip's 194 columns.
constexpr int16_t kViewWidth = kWindowWidth - 194;
constexpr RGBColor kValue{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kLabel{0x8000, 0x8000, 0x8000};
constexpr int16_t kFontSize = 10;

void SetPascal(uint8_t* out, const std::string& text)
{
    out[0] = static_cast<uint8_t>(text.size());
    std::memcpy(out + 1, text.data(), text.size());
}

class PilotSummaryDrawingTest : public UniverseTest {
protected:
    void SetUp() override
    {
        UniverseTest::SetUp();
        InitFonts();
        const Rect window{0, 0, kWindowHeight, kWindowWidth};
        ASSERT_EQ(NewOffscreen(&FlightBuffer, 0, 16, &window), 0);
        const Rect view{0, 0, kWindowHeight, kViewWidth};
        ASSERT_EQ(NewGWorld(&work_.port, 16, &view), kNoErr);
        world_.workFrame = &work_;
        world_.screenRect = view;
        world_.originRect = view;
        GameWorld = &world_;
        DecodedImage design{};
        design.width = kMainDesignWidth;
        design.height = kMainDesignHeight;
        SetMainScreenOrigin(PlaceMainPicture(&design, window));

        InterfaceColors.fontA = 0;
        InterfaceColors.fontSizeA = kFontSize;
        InterfaceColors.colors[0] = RecordColor{kLabel.red, kLabel.green, kLabel.blue};
        InterfaceColors.colors[1] = RecordColor{kValue.red, kValue.green, kValue.blue};
        PilotLoaded = true;
        CreatingPilot = false;
        MainTextDialogShown = false;
        Ships[0].active = 1;
        Ships[0].armour = 100;
        Ships[0].shipClass = 0;
        SetPascal(PilotName, "Vega");
        SetPascal(ShipName, "Second Chance");
        CurrentGameDate = GameDate{2251, 3, 12};
        std::vector<std::string> calendar(28);
        calendar[15 - 1] = "March";
        calendar[25 - 1] = "st";
        calendar[26 - 1] = "nd";
        calendar[27 - 1] = "rd";
        calendar[28 - 1] = "th";
        ResourceWriter writer;
        Add(&writer, kResTypeStrList, 137, StringList(calendar));
        OpenResources(writer);
    }
    void TearDown() override
    {
        GameWorld = nullptr;
        DisposeGWorld(work_.port);
        DisposeOffscreen(&FlightBuffer);
        PilotLoaded = false;
        std::strcpy(DatePrefix, "");
        std::strcpy(DateSuffix, "");
        UniverseTest::TearDown();
    }

    // The value-coloured pixels of the view on the line whose baseline lies
    // dy below the picture's centre, between x0 and x1 from it.
    int32_t ValueInk(int16_t dy, int16_t x0, int16_t x1) const
    {
        int32_t ink = 0;
        const int32_t baseline = MainScreenCenter.v + dy;
        for (int32_t v = baseline - kFontSize - 2; v <= baseline + 3; ++v) {
            for (int32_t h = MainScreenCenter.h + x0; h < MainScreenCenter.h + x1 && h < kViewWidth; ++h)
                ink += Pixel(h, v) == RGBToPixel(&kValue) ? 1 : 0;
        }
        return ink;
    }
    uint16_t Pixel(int32_t h, int32_t v) const
    {
        const PixMap& map = work_.port->pixMap;
        uint16_t value = 0;
        std::memcpy(&value, map.baseAddr + v * map.rowBytes + h * 2, 2);
        return value;
    }
    // The value-coloured pixels of the text drawn whole in the summary's font.
    static int32_t InkOf(const std::string& text)
    {
        GrafPort* port = nullptr;
        const Rect bounds{0, 0, 40, 600};
        EXPECT_EQ(NewGWorld(&port, 16, &bounds), kNoErr);
        GrafPort* previous = nullptr;
        GetPort(&previous);
        SetPort(port);
        TextFont(0);
        TextSize(kFontSize);
        RGBForeColor(&kValue);
        uint8_t pascal[256];
        SetPascal(pascal, text);
        MoveTo(10, 25);
        DrawString(pascal);
        int32_t ink = 0;
        const PixMap& map = port->pixMap;
        for (int32_t v = 0; v < map.height; ++v) {
            for (int32_t h = 0; h < map.width; ++h) {
                uint16_t value = 0;
                std::memcpy(&value, map.baseAddr + v * map.rowBytes + h * 2, 2);
                ink += value == RGBToPixel(&kValue) ? 1 : 0;
            }
        }
        SetPort(previous);
        DisposeGWorld(port);
        return ink;
    }

    SpriteFrame work_{};
    SpriteWorld world_{};
};

// The date of the right column, 125 right of the centre, has 81 pixels
// before the strip, too few for "March 12th, 2251" in the summary's font:
// the column moves left, and the date shows whole.
TEST_F(PilotSummaryDrawingTest, TheDateShowsWholeBesideTheStrip)
{
    struct Case {
        const char* prefix;
        const char* suffix;
    } const cases[] = {{"", ""}, {"", " CE"}, {"Guild year ", " CE"}};
    for (const Case& c : cases) {
        std::strcpy(DatePrefix, c.prefix);
        std::strcpy(DateSuffix, c.suffix);
        char date[256] = "";
        FormatDateAlt(CurrentGameDate, date, sizeof date);
        SCOPED_TRACE(date);
        DrawMainScreen(0);
        EXPECT_EQ(ValueInk(346, 0, 400), InkOf(date));
    }
}

TEST_F(PilotSummaryDrawingTest, TheSubtitleShowsOnlyWhenItIsNotTheName)
{
    struct Case {
        const char* subtitle;
        bool shown;
    } const cases[] = {{"Light courier", true}, {"Wren", false}, {"", false}};
    SetPascal(ShipClasses[0].name, "Wren");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtitle);
        SetPascal(ShipClasses[0].subtitle, c.subtitle);
        DrawMainScreen(0);
        EXPECT_EQ(ValueInk(346, -190, -20), c.shown ? InkOf(c.subtitle) : 0);
        EXPECT_EQ(ValueInk(334, -190, -20), InkOf("Wren"));
    }
}

}  // namespace
