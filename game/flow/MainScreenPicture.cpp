/*
 * Composes the main screen in layers. DrawMainBackground paints the picture into FlightBuffer and
 * fixes the layout; DrawMainScreen copies from there into the work frame, adds the pilot summary,
 * the buttons and the highlight, and in mode 1 copies the result to the window. The text and
 * sprite helpers assume that the work frame's port, font and size are already set, which
 * DrawMainScreen does before calling them. Summary positions are offsets from the picture's
 * centre.
 */
#include "game/flow/MainScreenPicture.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "game/data/InterfaceColors.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/flow/GameFlags.h"
#include "game/flow/MainScreenAnimation.h"
#include "game/flow/MainScreenCopy.h"
#include "game/flow/MainScreenLayout.h"
#include "game/flow/PilotFile.h"
#include "game/player/GameDate.h"
#include "game/player/LegalStatus.h"
#include "game/player/ShipState.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"
#include "platform/Text.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Fonts.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"
#include "toolbox/Present.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

// While set, the next DrawMainScreen repaints the picture and its animation frames before
// composing, then clears it.
bool MainTextDialogShown = false;
bool IntroRunning = false;

namespace {

constexpr int16_t kMainPictureID = 8000;
constexpr int16_t kGameTexts = 2002;
constexpr int16_t kPlayerSlot = 0;
constexpr int16_t kStatusStripWidth = 194;

// Summary texts of STR# 2002.
constexpr int16_t kPilotLabel = 251;
constexpr int16_t kDateLabel = 252;
constexpr int16_t kRatingLabel = 254;
constexpr int16_t kShipLabel = 255;
constexpr int16_t kClassLabel = 256;
constexpr int16_t kCreatingPilotText = 275;
constexpr int16_t kNoPilotText = 276;
constexpr int16_t kShipLostText = 277;
constexpr int16_t kStatusHeading = 278;
constexpr int16_t kLegalLabel = 279;
constexpr int16_t kNoPlanetText = 396;

// The interface colours that the summary's labels and values take.
constexpr int kLabelColour = 1;
constexpr int kValueColour = 2;
// The right column's labels and values, right of the picture's centre, and
// the room its values keep from the flight view's right edge.
constexpr int16_t kRightLabels = 120;
constexpr int16_t kRightValues = 125;
constexpr int16_t kViewMargin = 2;

// The sprite world's frame on the window: the flight view, beside the strip.
Rect ScreenFrameRect() { return GameWorld != nullptr ? GameWorld->screenRect : Rect{}; }

// Draws at (dx, dy) from the picture's centre, in the work frame.
void MoveFromCentre(int16_t dx, int16_t dy)
{
    // Point takes v before h, the reverse of this function's arguments and of MoveTo.
    const Point at = WindowToWork(Point{Wrap16(MainScreenCenter.v + dy), Wrap16(MainScreenCenter.h + dx)});
    MoveTo(at.h, at.v);
}

void DrawText2002(int16_t index, int16_t dx, int16_t dy)
{
    // Room for the longest Pascal string: a length byte and 255 characters.
    uint8_t text[256];
    GetIndString(text, kGameTexts, index);
    MoveFromCentre(dx, dy);
    DrawString(text);
}

void DrawValue(const uint8_t* text, int16_t dx, int16_t dy)
{
    MoveFromCentre(dx, dy);
    DrawString(text);
}

// A line centred between 150 left and 150 right of the centre, 310 down.
void DrawSummaryLine(const uint8_t* text)
{
    const Point left = WindowToWork(Point{Wrap16(MainScreenCenter.v + 310), Wrap16(MainScreenCenter.h - 150)});
    DrawCenteredString(text, left.h, Wrap16(left.h + 300), left.v);
}

void DrawSummaryText2002(int16_t index)
{
    uint8_t text[256];
    GetIndString(text, kGameTexts, index);
    DrawSummaryLine(text);
}

void DrawShipLost()
{
    uint8_t lost[256];
    GetIndString(lost, kGameTexts, kShipLostText);
    uint8_t line[256];
    ComposeShipLostLine(PilotName, lost, line);
    DrawSummaryLine(line);
}

// Null while the tables are not loaded or when the ship's class is out of range; the summary then
// leaves out the class lines and the target picture.
const ShipClass* PlayerShipClass()
{
    if (Ships == nullptr || ShipClasses == nullptr) return nullptr;
    const int16_t index = Ships[kPlayerSlot].shipClass;
    return index >= 0 && index < kShipClassCount ? &ShipClasses[index] : nullptr;
}

// The class's target picture, centred on the picture's centre with its top
// 280 down, through the background frame into the work frame.
void DrawTargetPicture(const ShipClass& shipClass)
{
    // The class names whose picture it uses, so several classes can share one.
    const int16_t index = shipClass.targetPictureClass;
    if (index < 0 || index >= kShipClassCount || TargetPictures[index] == nullptr) return;
    if (GameWorld == nullptr || GameWorld->backFrame == nullptr || GameWorld->backFrame->port == nullptr) return;
    const DecodedImage* picture = TargetPictures[index];
    // A picture 100 wide with the centre at 400 runs from 350 to 450.
    const int32_t left = MainScreenCenter.h - picture->width / 2;
    const int32_t top = MainScreenCenter.v + 280;
    const Rect onWindow{Wrap16(top), Wrap16(left), Wrap16(top + picture->height), Wrap16(left + picture->width)};
    const Rect inWorld = WindowToWork(onWindow);
    GrafPort* previous = nullptr;
    GetPort(&previous);
    // Drawing goes to the background frame for this one call. The old port has to be restored,
    // since the caller goes on drawing into the work frame.
    SetPort(GameWorld->backFrame->port);
    DrawPicture(picture, &inWorld);
    SetPort(previous);
    SpriteFrame* work = MainWorkFrame();
    if (work == nullptr || work->port == nullptr) return;
    // The add mode sums the picture with what the work frame holds, so black parts leave the
    // screen behind them visible.
    CopyBits(GetPortBitMapForCopyBits(GameWorld->backFrame->port), GetPortBitMapForCopyBits(work->port), &inWorld,
             &inWorld, kModeAddWrap);
}

// How far the right column moves left for its widest value to end inside the
// flight view: the strip beside the view does not show the summary, and an
// 800 x 600 window leaves the values only 81 pixels.
int16_t RightColumnShift(const uint8_t* const* values, size_t count)
{
    // StringWidth measures in the current font, so the font and size must be set before this is
    // called.
    int32_t widest = 0;
    for (size_t i = 0; i < count; ++i) widest = std::max<int32_t>(widest, StringWidth(values[i]));
    const int32_t end = MainScreenCenter.h + kRightValues + widest;
    // With the centre at 400, the view ending at 606 and a widest value of 100, the end is 625
    // against a limit of 604, so the column moves 21 left. Values that fit give 0, and the column
    // never moves right.
    return static_cast<int16_t>(std::max<int32_t>(0, end - (ScreenFrameRect().right - kViewMargin)));
}

// Gathers all the right-hand texts before drawing any, because their widths decide where both
// labels and values go. Lines are 12 apart, each value below its label.
void DrawPilotColumns()
{
    const RGBColor label = InterfaceColor(kLabelColour);
    const RGBColor value = InterfaceColor(kValueColour);
    const ShipClass* shipClass = PlayerShipClass();
    uint8_t status[256];
    const int16_t current = GetCurrentSystem();
    // Legal status is shown for a system with a planet; elsewhere a fixed text takes its place in
    // the same row.
    if (SystemHasPlanet(current)) {
        GetLegalStatusText(current, status);
    } else {
        GetIndString(status, kGameTexts, kNoPlanetText);
    }
    uint8_t rating[256];
    GetCombatRatingText(rating);
    char dateText[256];
    FormatDateAlt(CurrentGameDate, dateText, sizeof dateText);
    uint8_t date[256];
    CToPascalString(date, dateText);
    const uint8_t* const rightValues[] = {status, rating, date};
    const int16_t shift = RightColumnShift(rightValues, std::size(rightValues));
    // Labels and values move by the same shift, which keeps the values 5 to the right of their
    // labels.
    const auto labels = static_cast<int16_t>(kRightLabels - shift);
    const auto values = static_cast<int16_t>(kRightValues - shift);

    RGBForeColor(&label);
    DrawText2002(kPilotLabel, -190, 250);
    DrawText2002(kShipLabel, -190, 286);
    DrawText2002(kClassLabel, -190, 322);
    DrawText2002(kStatusHeading, labels, 250);
    DrawText2002(kLegalLabel, values, 262);
    DrawText2002(kRatingLabel, labels, 298);
    DrawText2002(kDateLabel, labels, 334);
    RGBForeColor(&value);
    DrawValue(PilotName, -185, 262);
    DrawValue(ShipName, -185, 298);
    // PStrEqual returns 0 for equal strings, so the test below passes when they differ.
    if (shipClass != nullptr) {
        DrawValue(shipClass->name, -185, 334);
        // A subtitle that only repeats the class's name is left out.
        if (PStrEqual(shipClass->subtitle, shipClass->name) != 0) DrawValue(shipClass->subtitle, -185, 346);
    }
    DrawValue(status, values, 274);
    DrawValue(rating, values, 310);
    DrawValue(date, values, 346);
    if (shipClass != nullptr) DrawTargetPicture(*shipClass);
}

void DrawPilotSummary()
{
    // Sets the colour for the one-line summaries; DrawPilotColumns chooses its own colours.
    const RGBColor value = InterfaceColor(kValueColour);
    RGBForeColor(&value);
    switch (ChoosePilotSummary()) {
        case PilotSummary::kBlank: break;
        case PilotSummary::kCreatingPilot: DrawSummaryText2002(kCreatingPilotText); break;
        case PilotSummary::kNoPilot: DrawSummaryText2002(kNoPilotText); break;
        case PilotSummary::kShipLost: DrawShipLost(); break;
        case PilotSummary::kPilot: DrawPilotColumns(); break;
    }
}

// Button i shows once slide i mod 3 has finished.
void DrawButtons()
{
    for (int16_t i = 0; i < kMainScreenButtonCount; ++i) {
        Sprite* button = MainScreenButtonSprites[i];
        // Buttons 1 and 4, for example, both wait for slide 1. A button without a sprite is
        // skipped.
        if (button == nullptr || !SlideComplete(static_cast<int16_t>(i % kMainSlideCount))) continue;
        SelectSpriteFrame(button, 0);
        const Rect at = WindowToWork(MainScreenRect(kMainButtonPlaces[i], 0, 0));
        PlaceSpriteAt(button, at.left, at.top);
        DrawMainSprite(button, BlitRLESprite);
    }
}

}  // namespace

// Builds a Pascal string in line, which needs 256 bytes and must not be one of the inputs, as its
// length byte is cleared before they are read.
void ComposeShipLostLine(const uint8_t* pilotName, const uint8_t* lostText, uint8_t* line)
{
    const auto append = [line](const uint8_t* text, size_t length) {
        // Cuts each piece to the room left. After a name of 250 and the space, 251 bytes are used
        // and only 4 of the lost text fit.
        const size_t n = std::min<size_t>(length, 255u - line[0]);
        std::memcpy(line + 1 + line[0], text, n);
        line[0] = static_cast<uint8_t>(line[0] + n);
    };
    constexpr char kName[] = "Jebbit";
    constexpr char kLament[] = "Oh my God! They killed Jebbit!";
    line[0] = 0;
    // Compares the six leading bytes, case included, so a longer name that begins with them also
    // gets the fixed line. The length test comes first to keep leftover bytes beyond a short name
    // out of the comparison.
    if (pilotName[0] >= sizeof kName - 1 && std::memcmp(pilotName + 1, kName, sizeof kName - 1) == 0) {
        append(reinterpret_cast<const uint8_t*>(kLament), sizeof kLament - 1);
        return;
    }
    append(pilotName + 1, pilotName[0]);
    append(reinterpret_cast<const uint8_t*>(" "), 1);
    append(lostText + 1, lostText[0]);
}

// The order decides: creating a pilot wins over a loaded one, and the ship is examined only when a
// pilot is loaded. Without a pilot the text stays blank until the last slide completes.
PilotSummary ChoosePilotSummary()
{
    if (CreatingPilot) return PilotSummary::kCreatingPilot;
    if (!PilotLoaded) return SlideComplete(kMainSlideCount - 1) ? PilotSummary::kNoPilot : PilotSummary::kBlank;
    return IsShipDestroyed(kPlayerSlot) ? PilotSummary::kShipLost : PilotSummary::kPilot;
}

// Repainting wipes the logo and slide frames out of the picture, so DrawMainAnimations has to
// follow to put the current ones back. If the picture cannot be loaded, the old pixels and layout
// stay.
void DrawMainBackground()
{
    if (FlightBuffer.port == nullptr) return;
    BeginOffscreenDrawing(&FlightBuffer);
    RGBForeColor(&Black);
    DecodedImage* picture = GetPicture(kMainPictureID);
    if (picture != nullptr) {
        const Rect bounds = GetPortBounds(FlightBuffer.port);
        const Rect where = PlaceMainPicture(picture, bounds);
        SetMainScreenOrigin(where);
        // Black fills the margins that the picture does not reach in a larger window.
        FillRectRGB(&bounds, &Black);
        DrawPicture(picture, &where);
        KillPicture(picture);
    }
    EndOffscreenDrawing();
    if (GameWorld != nullptr && GameWorld->screenFrame != nullptr && GameWorld->screenFrame->locked) {
        DrawIntoScreenFrame(GameWorld);
    }
}

// Clears both the picture buffer and the window, so a later copy from the buffer brings nothing
// old back. It leaves the previous port unrestored, unlike DrawMainScreen.
void BlackOutMainScreen()
{
    if (FlightBuffer.port != nullptr) {
        SetPort(FlightBuffer.port);
        FillRectRGB(&FlightBuffer.rect, &Black);
    }
    SetPort(&GameWindowPort);
    const Rect window = GetPortBounds(&GameWindowPort);
    FillRectRGB(&window, &Black);
    PresentScreen();
}

// Mode 1 composes the whole view and copies it to the window. Mode 2 restores only the animated
// areas and leaves the window copies to AnimateMainScreen. Other modes compose the whole view in
// the work frame alone.
void DrawMainScreen(int16_t mode)
{
    // Done before the placement test below, as repainting the background may itself place the
    // picture.
    if (MainTextDialogShown) {
        DrawMainBackground();
        DrawMainAnimations();
        MainTextDialogShown = false;
    }
    // Before the main screen first drew its picture there is nothing to compose
    // (start-up dialogs redraw behind them over the splash screen).
    SpriteFrame* work = MainWorkFrame();
    if (!MainPicturePlaced() || FlightBuffer.port == nullptr || work == nullptr || work->port == nullptr) return;
    GrafPort* previous = nullptr;
    GetPort(&previous);
    SetPort(work->port);
    RGBForeColor(&Black);
    if (mode == 2) {
        // Restoring this area from the picture removes the previous glow before buttons and
        // highlight are drawn anew. It also covers the panels of completed slides, so only
        // unfinished ones need their own copy.
        CopyPictureToWork(HighlightRect);
        for (int16_t i = 0; i < kMainSlideCount; ++i) {
            if (!SlideComplete(i)) CopyPictureToWork(MainSlides[i].strip.rect);
        }
    } else {
        CopyPictureToWork(ScreenFrameRect());
    }
    // Set before the summary, which measures its values in this font.
    TextFont(InterfaceColors.fontA);
    TextSize(InterfaceColors.fontSizeA);
    DrawPilotSummary();
    DrawButtons();
    // Drawn after the buttons so that the glow lies over them.
    DrawButtonHighlight();
    if (mode == 1) {
        CopyWorkToWindow(ScreenFrameRect());
        const Rect bounds = GetPortBounds(FlightBuffer.port);
        // The strip beside the view is taken straight from the picture, as the summary and sprites
        // are composed only in the work frame. In a window 800 wide it runs from 606 to 800.
        const Rect strip{bounds.top, Wrap16(bounds.right - kStatusStripWidth), bounds.bottom, bounds.right};
        CopyPictureToWindow(strip);
    }
    SetPort(previous);
}
