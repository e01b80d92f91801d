// The screen buttons: what each look puts where, the glyph labels, and the
// press tracking of a bar over scripted mouse paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/screens/ButtonArt.h"
#include "game/screens/ButtonBars.h"
#include "platform/Events.h"
#include "platform/PlatformClock.h"
#include "platform/Ticks.h"
#include "tests/screens/ScreenFixture.h"
#include "toolbox/Pictures.h"

#include "platform/Forbidden.h"

namespace {

// Draws buttons into memory and reads the pixels back, so that a colour tells which slice, label
// or background reached a spot. The first fixture calls DrawButton on a plain offscreen port. The
// second makes a real dialog, feeds mouse events through the message pump and reads from each
// button's middle which look it was left in. In both, the art's resources must be open before
// LoadButtonArt runs. Cases in a loop share the port and the pump script, so the tracking test
// repaints before each case and empties the script after it.
constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr RGBColor kGrey{32768, 32768, 32768};
// A marker for pixels nobody drew. The checks work only while it differs from the colours of the
// slices and of the background.
constexpr uint16_t kUnpainted = 0x7C00;
constexpr uint16_t kFlightPixel = 0x0111;

class DrawButtonTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // 320 wide and 120 high, which leaves room around the 300 x 80 button of a later test to
        // see what was not drawn.
        const Rect bounds{0, 0, 120, 320};
        ASSERT_EQ(NewOffscreen(&destination_, 0, 0, &bounds), 0);
        PaintPort(destination_.port, kUnpainted);
        // The flight view must never show through a screen's buttons.
        PaintPort(FlightBuffer.port, kFlightPixel);
    }
    void TearDown() override
    {
        DisposeOffscreen(&destination_);
        ScreenTest::TearDown();
    }
    // The resources are opened before the art is loaded from them. A test that builds more than
    // once closes the files in between.
    void Build(int withoutMask = -1)
    {
        ResourceWriter writer;
        AddButtonArt(&writer, withoutMask);
        OpenResources(writer);
        LoadButtonArt();
    }
    // Takes h before v, the reverse of Point and Rect, which list the vertical value first.
    uint16_t At(int32_t h, int32_t v) { return PortPixel(destination_.port, h, v); }
    // What the screen drew behind the button before the button is drawn.
    void PaintBehind(const Rect& r)
    {
        // Rows are rowBytes apart and pixels two bytes wide, so pixel (20, 10) lies at 10 *
        // rowBytes + 40. Nothing is clipped here: the rectangle must lie inside a 16-bit port.
        const PixMap& map = destination_.port->pixMap;
        for (int32_t v = r.top; v < r.bottom; ++v) {
            for (int32_t h = r.left; h < r.right; ++h) {
                std::memcpy(map.baseAddr + v * map.rowBytes + h * 2, &kBackground, 2);
            }
        }
    }

    OffscreenBuffer destination_{};
};

TEST_F(DrawButtonTest, EachLookPlacesItsSlicesOverTheBackground)
{
    constexpr int kNone = -1;
    const struct {
        const char* name;
        int16_t state;
        bool highlighted;
        int look;         // kNone: the background everywhere
        int withoutMask;  // the mask left out of the data
        bool edgeShowsSlice;
    } cases[] = {
        {"enabled", kButtonEnabled, false, 0, -1, false},
        {"enabled and highlighted", kButtonEnabled, true, 1, -1, false},
        {"disabled ignores the highlight", kButtonDisabled, true, 2, -1, false},
        {"hidden", kButtonHidden, false, kNone, -1, false},
        {"any other state is hidden", 7, true, kNone, -1, false},
        {"a missing mask leaves its cap whole", kButtonEnabled, false, 0, 0, true},
    };
    // 50 x 20 at (20, 10): left cap 20-25, middle 26-63, right cap 64-69.
    const Rect rect{10, 20, 30, 70};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.withoutMask);
        PaintPort(destination_.port, kUnpainted);
        PaintBehind(rect);
        DrawButton(destination_.port, &rect, nullptr, c.state, c.highlighted, nullptr);
        // The first row, one in the middle and the last, as the bottom edge of 30 is exclusive.
        for (int32_t v : {10, 20, 29}) {
            if (c.look == kNone) {
                for (int32_t h : {20, 22, 40, 69}) EXPECT_EQ(At(h, v), kBackground) << h << "," << v;
                continue;
            }
            // The left mask cuts away the outermost column, so the background shows there. Without
            // the mask the slice itself does.
            EXPECT_EQ(At(20, v), c.edgeShowsSlice ? Slice(c.look, 0) : kBackground) << "outer edge of the left cap";
            EXPECT_EQ(At(25, v), Slice(c.look, 0));
            EXPECT_EQ(At(26, v), Slice(c.look, 1));
            EXPECT_EQ(At(63, v), Slice(c.look, 1));
            EXPECT_EQ(At(64, v), Slice(c.look, 2));
            EXPECT_EQ(At(69, v), Slice(c.look, 2)) << "the right mask shows all of its cap";
        }
        // One pixel past the left, right and bottom edges, to show that drawing stays inside the
        // rectangle.
        EXPECT_EQ(At(19, 20), kUnpainted);
        EXPECT_EQ(At(70, 20), kUnpainted);
        EXPECT_EQ(At(40, 30), kUnpainted);
        // Without this, the case that lacks a mask could still find it in the file opened by an
        // earlier case.
        CloseAllResFiles();
    }
}

TEST_F(DrawButtonTest, PictureButtonsAndOversizedButtons)
{
    Build();
    ResourceWriter writer;
    // A 2 x 2 picture of one colour. Drawn into 40 x 30, it must be stretched to reach both
    // corners checked below.
    Add(&writer, kResTypePict, 900, PictOf(2, 2, std::vector<uint16_t>(4, 0x0300)));
    OpenResources(writer);
    DecodedImage* picture = GetPicture(900);
    ASSERT_NE(picture, nullptr);
    const Rect pictureRect{10, 10, 40, 50};
    DrawButton(destination_.port, &pictureRect, nullptr, kButtonPicture, false, picture);
    EXPECT_EQ(At(10, 10), 0x0300);
    EXPECT_EQ(At(49, 39), 0x0300);
    EXPECT_EQ(PortPixel(FlightBuffer.port, 30, 20), kFlightPixel) << "straight on the screen, not the flight view";
    // The test got the picture from GetPicture and releases it itself once DrawButton is done with
    // it.
    KillPicture(picture);

    // 300 x 80: only the top-left 200 x 50 are composed and drawn.
    const Rect big{0, 0, 80, 300};
    PaintPort(destination_.port, kUnpainted);
    DrawButton(destination_.port, &big, nullptr, kButtonEnabled, false, nullptr);
    // The cut size is treated as the whole button: the right cap ends at column 199 instead of
    // 299, and row 49 is the last one drawn.
    EXPECT_EQ(At(100, 49), Slice(0, 1));
    EXPECT_EQ(At(199, 10), Slice(0, 2));
    EXPECT_EQ(At(100, 50), kUnpainted);
    EXPECT_EQ(At(200, 10), kUnpainted);
}

TEST_F(DrawButtonTest, GlyphLabelsAreDrawnToTheButtonsHeight)
{
    Build();
    // 60 x 30 at the origin: centre (30, 15); chevrons w = 3, plus f = 3, minus f = 3.
    const Rect rect{0, 0, 30, 60};
    const uint16_t white = RGBToPixel(&kWhite);
    const uint16_t grey = RGBToPixel(&kGrey);
    // For "^" the tip is at row 12 and the arms reach row 17 five columns to either side. The
    // clear point straight below the tip shows that the shape is an outline and not filled. "&" is
    // the same figure upside down, with its tip at row 18.
    const struct {
        const char* label;
        int16_t state;
        uint16_t ink;
        Point drawn[3];  // (v, h)
        Point clear[2];
    } cases[] = {
        {"^", kButtonEnabled, white, {{12, 30}, {17, 25}, {17, 35}}, {{17, 30}, {22, 30}}},
        {"&", kButtonEnabled, white, {{18, 30}, {13, 25}, {13, 35}}, {{13, 30}, {8, 30}}},
        {"^", kButtonDisabled, grey, {{12, 30}, {17, 25}, {17, 35}}, {{17, 30}, {22, 30}}},
        {"+", kButtonEnabled, white, {{15, 27}, {12, 30}, {17, 30}}, {{12, 27}, {18, 33}}},
        {"-", kButtonEnabled, white, {{15, 27}, {15, 28}, {15, 32}}, {{12, 30}, {18, 30}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " state " + std::to_string(c.state));
        // A string with its length first: one character, then the glyph's own code.
        const uint8_t label[2] = {1, static_cast<uint8_t>(c.label[0])};
        DrawButton(destination_.port, &rect, label, c.state, false, nullptr);
        // The clear points must show the face of the look in use, 2 for disabled and 0 for
        // enabled. All of them lie between the caps, hence slice 1.
        const int look = c.state == kButtonDisabled ? 2 : 0;
        for (const Point& p : c.drawn) EXPECT_EQ(At(p.h, p.v), c.ink) << p.h << "," << p.v;
        for (const Point& p : c.clear) EXPECT_EQ(At(p.h, p.v), Slice(look, 1)) << p.h << "," << p.v;
    }
}

TEST_F(DrawButtonTest, TextLabelsAreCentredAndMissingLabelsDrawNothing)
{
    Build();
    const Rect rect{0, 0, 30, 120};
    const uint16_t white = RGBToPixel(&kWhite);
    DrawButton(destination_.port, &rect, ButtonLabel(26), kButtonEnabled, false, nullptr);
    // The bounds start crossed, so if no white pixel is found right stays below left and the
    // assertion fails.
    int32_t left = 120;
    int32_t right = -1;
    for (int32_t v = 0; v < 30; ++v) {
        for (int32_t h = 0; h < 120; ++h) {
            if (At(h, v) != white) continue;
            left = std::min(left, h);
            right = std::max(right, h);
        }
    }
    ASSERT_GE(right, left) << "the label was drawn";
    // The sum of both ends is twice the centre, so a tolerance of 4 lets the label sit about 2
    // pixels off.
    EXPECT_NEAR(left + right, 120, 4) << "centred on the button";

    // Label 40 lies beyond the list: an empty text, nothing but the art.
    DrawButton(destination_.port, &rect, ButtonLabel(40), kButtonEnabled, false, nullptr);
    // Columns 6 to 113 lie between the two 6-wide caps. Ink left over from the label drawn before
    // would fail here too, as the art has to cover it.
    for (int32_t h = 6; h < 114; ++h) ASSERT_EQ(At(h, 15), Slice(0, 1)) << h;
}

// Relative luminance of a 16-bit pixel (5 bits a channel, sRGB).
double Luminance(uint16_t pixel)
{
    // Scales a 5-bit level to 0..1 and undoes the sRGB curve. Level 1 is about 0.032 and falls on
    // the straight part, level 2 at about 0.065 on the power part.
    const auto linear = [](uint16_t level) {
        const double c = level / 31.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Red is in bits 10 to 14, green in 5 to 9 and blue in 0 to 4. The weights add up to 1, so
    // white gives 1 and black 0.
    return 0.2126 * linear((pixel >> 10) & 0x1F) + 0.7152 * linear((pixel >> 5) & 0x1F) + 0.0722 * linear(pixel & 0x1F);
}

// The sample's button art with its labels: in the normal and the highlighted
// look (a pressed button, the page the player information shows) the label
// stands out from the button's face at least 3 to 1 in luminance.
TEST_F(DrawButtonTest, TheSampleButtonsLabelsReadInEveryLiveLook)
{
    // This data comes from the build directory, so it has to be built before the test runs. Build
    // is not called here, because its made-up art would say nothing about real contrast.
    const std::filesystem::path sample = std::filesystem::path(HALCYRA_BINARY_DIR) / "Halcyra Files" / "Universe.rez";
    std::filesystem::copy_file(sample, folder_ / "Universe.rez");
    ASSERT_EQ(OpenResFile("9:Universe.rez"), 0);
    LoadButtonArt();
    const Rect rect{10, 10, 34, 110};
    for (const bool highlighted : {false, true}) {
        SCOPED_TRACE(highlighted ? "highlighted" : "normal");
        const RGBColor& colour = ButtonArt.labelColors[highlighted ? 1 : 0];
        DrawButton(destination_.port, &rect, ButtonLabel(35), kButtonEnabled, highlighted, nullptr);
        // The face: the pixels of the label's rows between its glyphs.
        const uint16_t label = RGBToPixel(&colour);
        double face = 0;
        int32_t faceCount = 0;
        int32_t labelCount = 0;
        // The margins keep the caps and the top and bottom edges out of the average: of the 100 x
        // 24 button, columns 22 to 97 and rows 16 to 27 are counted.
        for (int32_t v = rect.top + 6; v < rect.bottom - 6; ++v) {
            for (int32_t h = rect.left + 12; h < rect.right - 12; ++h) {
                // Only pixels of exactly the label's colour count as text, and all others go into
                // the face.
                if (At(h, v) == label) {
                    ++labelCount;
                } else {
                    face += Luminance(At(h, v));
                    ++faceCount;
                }
            }
        }
        ASSERT_GT(labelCount, 0) << "the label was drawn";
        face /= faceCount;
        const double text = Luminance(label);
        // The usual contrast ratio, the brighter over the darker with 0.05 added to each, so it
        // works for light text on dark and the reverse. White text at 1.0 passes on a face of up
        // to 0.30, since 1.05 / 0.35 is 3.
        EXPECT_GE((std::max(text, face) + 0.05) / (std::min(text, face) + 0.05), 3.0);
    }
}

// A bar of three buttons over a dialog: items 1, 5 and 6, 60 x 20 each.
constexpr int16_t kBarDialog = 500;
// Indexed by place in the bar, not by dialog item. The buttons are stacked with 10 rows between
// them, so a point can fall in a gap.
const Rect kButtons[3] = {{10, 10, 30, 70}, {40, 10, 60, 70}, {70, 10, 90, 70}};

// Gives each test a real dialog, since the bar finds its buttons through the dialog's items. The
// empty items 2 to 4 only fill places, so that the last two buttons become 5 and 6.
class TrackBarTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ResourceWriter writer;
        AddButtonArt(&writer);
        const Rect none{0, 0, 0, 0};
        AddDialog(&writer, kBarDialog, Rect{100, 100, 200, 200},
                  {{kUserItem, kButtons[0], ""},
                   {kUserItem, none, ""},
                   {kUserItem, none, ""},
                   {kUserItem, none, ""},
                   {kUserItem, kButtons[1], ""},
                   {kUserItem, kButtons[2], ""}});
        OpenResources(writer);
        LoadButtonArt();
        dialog_ = GetNewDialog(kBarDialog, nullptr, nullptr);
        ASSERT_NE(dialog_, nullptr);
    }
    // The look each button shows now (its middle's colour), -1 when untouched.
    int LookOf(int button)
    {
        const Rect& r = kButtons[button];
        // Two rows below the top edge, to read the art of the middle slice and not the label's ink
        // at mid-height.
        const uint16_t pixel = PortPixel(dialog_->buffer.port, (r.left + r.right) / 2, r.top + 2);
        for (int look = 0; look < 3; ++look) {
            if (pixel == Slice(look, 1)) return look;
        }
        return -1;
    }
    // Mouse events carry screen positions, so the window's corner is added to a point given within
    // the dialog.
    HostEvent MouseAt(int32_t h, int32_t v)
    {
        return MouseMove(dialog_->windowRect.left + h, dialog_->windowRect.top + v);
    }

    DialogRecord* dialog_ = nullptr;
};

TEST_F(TrackBarTest, MousePathsGiveTheButtonReleasedOver)
{
    const ButtonBarRow respecting{3, {1, 5, 6}, {27, 19, 20}, DisabledLook::Greyed, PressTest::RespectsEnabled};
    // The dialog has six items, so item 9 does not exist. The press at the origin is where a
    // zeroed rectangle for it would lie.
    const ButtonBarRow lacking{2, {1, 9}, {27, 19}, DisabledLook::Greyed, PressTest::IgnoresEnabled};
    const Point onOK{20, 40};
    const Point onUp{50, 40};
    const Point onDown{80, 40};
    const Point outside{50, 90};
    const Point origin{0, 0};
    constexpr int kUntouched = -1;
    // The result is the button's place in the bar, or -1, and bit i of enabled belongs to button
    // i. Pressing the third button with only bit 0 set returns 2 on a bar that ignores enabled,
    // yet its look stays 2, greyed. With 0b101 on the respecting bar it returns 2 and shows look
    // 1. Looks of -1 mean that the bar was not redrawn at all.
    const struct {
        const char* name;
        const ButtonBarRow* row;
        uint16_t enabled;
        Point press;
        std::vector<Point> path;  // mouse moves while held, then the release
        int16_t result;
        int looks[3];  // after the call
    } cases[] = {
        {"outside every button", &kMessageButtonBar, 0b111, outside, {onOK}, -1, {kUntouched, kUntouched, kUntouched}},
        {"pressed and released", &kMessageButtonBar, 0b111, onOK, {}, 0, {1, 0, 0}},
        {"slid onto another button", &kMessageButtonBar, 0b111, onOK, {onUp}, -1, {0, 0, 0}},
        {"slid off and back", &kMessageButtonBar, 0b111, onOK, {outside, onOK}, 0, {1, 0, 0}},
        {"slid back then off", &kMessageButtonBar, 0b111, onUp, {outside, onUp, onDown}, -1, {0, 0, 0}},
        {"a disabled arrow still tracks", &kMessageButtonBar, 0b001, onDown, {}, 2, {0, 2, 2}},
        {"a disabled button is not pressed", &respecting, 0b001, onDown, {}, -1, {kUntouched, kUntouched, kUntouched}},
        {"an enabled one is", &respecting, 0b101, onDown, {}, 2, {0, 2, 1}},
        {"an item the dialog lacks is never hit", &lacking, 0b11, origin, {}, -1, {kUntouched, kUntouched, kUntouched}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaintPort(dialog_->buffer.port, kUnpainted);
        HandleInputMessage(MouseAt(c.press.h, c.press.v));
        HandleInputMessage(MouseButton(true));
        // The press above is handled at once, but the path and the release wait in the script and
        // arrive while TrackButtonBar waits on the held button.
        for (const Point& p : c.path) PumpScript().push_back(MouseAt(p.h, p.v));
        PumpScript().push_back(MouseButton(false));
        EXPECT_EQ(TrackButtonBar(dialog_, *c.row, ButtonBarState{c.enabled, 0}, c.press), c.result);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(LookOf(i), c.looks[i]) << "button " << i;
        while (!PumpScript().empty()) FeedPumpScript(nullptr);
        // A press that hits nothing returns without using the script. This makes sure the mouse is
        // up before the next case.
        HandleInputMessage(MouseButton(false));
    }
}

TEST_F(TrackBarTest, HiddenButtonsLeaveTheScreenAndOnlyEnabledOnesHighlight)
{
    PaintPort(dialog_->buffer.port, kUnpainted);
    // Buttons 0 and 1 are enabled, button 2 is hidden by its bit, and the last argument highlights
    // button 1.
    DrawButtonBar(dialog_, kMessageButtonBar, ButtonBarState{0b011, 0b100}, 1);
    EXPECT_EQ(LookOf(0), 0);
    EXPECT_EQ(LookOf(1), 1);
    EXPECT_EQ(PortPixel(dialog_->buffer.port, 40, 75), kUnpainted) << "a hidden button leaves the screen as drawn";

    DrawButtonBar(dialog_, kMessageButtonBar, ButtonBarState{0b001, 0}, 1);
    EXPECT_EQ(LookOf(1), 2) << "a disabled button never shows highlighted";
    const ButtonBarRow hiding{3, {1, 5, 6}, {27, 19, 20}, DisabledLook::Hidden, PressTest::RespectsEnabled};
    // Earlier draws left art on the buttons. Without a fresh coat, a hidden button would still
    // show its old look.
    PaintPort(dialog_->buffer.port, kUnpainted);
    DrawButtonBar(dialog_, hiding, ButtonBarState{0b001, 0}, -1);
    EXPECT_EQ(PortPixel(dialog_->buffer.port, 40, 45), kUnpainted);
    EXPECT_EQ(PortPixel(dialog_->buffer.port, 40, 75), kUnpainted);

    // A lit button shows highlighted beside the pressed one, unless disabled.
    DrawButtonBar(dialog_, kMessageButtonBar, ButtonBarState{0b011, 0, 0b111}, 0);
    EXPECT_EQ(LookOf(0), 1);
    EXPECT_EQ(LookOf(1), 1);
    EXPECT_EQ(LookOf(2), 2);
}


// The mouse comes up once the clock reaches gReleaseAt (0: already done).
uint32_t gReleaseAt = 0;
// Runs as a pump callback, so the release can only arrive if the tracking loop keeps pumping
// messages while it waits.
void ReleaseWhenDue(void*)
{
    // The signed difference stays right when the 32-bit counter wraps: with the release due at 5
    // and the clock at 0xFFFFFFFE it is -7, so the wait goes on.
    if (gReleaseAt == 0 || static_cast<int32_t>(GetMilliseconds() - gReleaseAt) < 0) return;
    // Cleared first, so later calls return at once and the release is sent only once.
    gReleaseAt = 0;
    HandleInputMessage(MouseButton(false));
}

// On the test clock, where only waits move time on: a held press sleeps a
// tick at a time until the mouse comes up, never spinning on the clock.
TEST_F(TrackBarTest, AHeldPressSleepsUntilTheMouseComesUp)
{
    constexpr int64_t kClockDate = 1151150400;  // 2006-06-24T12:00:00
    HoldClock();
    PlatformClock_UseTestClock(kClockDate);
    const Point onOK{20, 40};
    HandleInputMessage(MouseAt(onOK.h, onOK.v));
    HandleInputMessage(MouseButton(true));
    MouseClickBits = 0;  // the click taken, as the dialog's pass takes it
    // 100 ms is about six ticks of a sixtieth of a second, so the press has to outlast several
    // waits.
    const uint32_t releaseAt = GetMilliseconds() + 100;
    gReleaseAt = releaseAt;
    AddPumpCallback(ReleaseWhenDue, nullptr);
    // Taken before the press and compared after it: any time spent spinning on the clock would
    // raise the count.
    const uint64_t spun = PlatformClock_SpunMilliseconds();
    EXPECT_EQ(TrackButtonBar(dialog_, kMessageButtonBar, ButtonBarState{0b111, 0}, onOK), 0);
    // Taken off again so that the callback does not run in the pump of later tests.
    RemovePumpCallback(ReleaseWhenDue, nullptr);
    EXPECT_EQ(PlatformClock_SpunMilliseconds(), spun);
    EXPECT_GE(static_cast<int32_t>(GetMilliseconds() - releaseAt), 0) << "the press lasted until the mouse came up";
}
}  // namespace
