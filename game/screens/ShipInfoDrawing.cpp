// The sheet's draw routine: title, the two columns of figures, the armament
// (a list, or running text beside the picture) and the Done button.
#include <algorithm>
#include <string>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/data/RecordTexts.h"
#include "game/data/Records.h"
#include "game/player/FlightText.h"
#include "game/screens/ScreenText.h"
#include "game/screens/ButtonArt.h"
#include "game/screens/ShipInfo.h"
#include "platform/Truncate.h"
#include "toolbox/Fonts.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

// Entries of the game texts.
enum : int16_t {
    kTonWord = 1,
    kTonsWord = 2,
    kFuelLabel = 7,
    kShieldLabel = 11,
    kArmourLabel = 16,
    kCargoLabel = 110,
    kSpeedLabel = 229,
    kAccelerationLabel = 230,
    kTurnLabel = 231,
    kGunsLabel = 232,
    kTurretsLabel = 233,
    kFreeMassLabel = 234,
    kSizeLabel = 235,
    kMassLabel = 236,
    kCrewLabel = 237,
    kUpToWord = 238,
    kArmamentLabel = 241,
    kNoArmamentLabel = 242,
    kSizeUnit = 244,
    kNoneWord = 335,
};

constexpr int16_t kDoneLabel = 4;  // STR# 150 #5
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
// Labels are drawn in grey and their values in white.
constexpr RGBColor kGrey{0x8000, 0x8000, 0x8000};
constexpr int16_t kTitleSize = 18;

std::string Text(int16_t entry) { return GameTextString(entry); }

// Only exactly 1 takes the singular word; 0 takes the plural, as 2 does.
std::string Tons(int32_t value) { return std::to_string(value) + " " + Text(value == 1 ? kTonWord : kTonsWord); }

// Zero and negative values read as the none word. The caller builds the shown text in either case.
std::string AtLeastOne(int32_t value, const std::string& shown) { return value < 1 ? Text(kNoneWord) : shown; }

struct Row {
    // A game text entry, looked up only when the row is drawn; the value is finished text already.
    int16_t label;
    std::string value;
};

// The two offsets count from the item's left edge. Baselines start 12 below its top and lie 12
// apart, so the left column's seven rows run from top + 12 to top + 84.
void DrawColumn(const Rect& item, int16_t labelAt, int16_t valueAt, const std::vector<Row>& rows)
{
    int32_t baseline = item.top + 12;
    for (const Row& row : rows) {
        RGBForeColor(&kGrey);
        DrawTextAt(Text(row.label), item.left + labelAt, baseline);
        RGBForeColor(&kWhite);
        DrawTextAt(row.value, item.left + valueAt, baseline);
        baseline += 12;
    }
}

// Leaves Times at size 18 in the port, so DrawShipInfo sets the interface font again before it
// draws the figures.
void DrawTitle(const ShipClass& c, bool pictureLayout)
{
    const Rect item = DialogItemRect(ShipInfo.dialog, kShipInfoTitleItem);
    // The picture layout takes the name from the long names' table, the plain one from the class
    // record.
    const std::string title = pictureLayout ? PascalText(ShipLongNames[ShipInfo.shipClass]) : PascalText(c.name);
    // GetFNum takes a Pascal string, so the first byte is the length, 5.
    uint8_t times[] = "\x05Times";
    int16_t font = 0;
    GetFNum(times, &font);
    TextFont(font);
    TextSize(kTitleSize);
    RGBForeColor(&kWhite);
    // Measured over the same 255 characters that DrawTextAt draws; with another limit a very long
    // title would be off centre.
    const int16_t width = MeasureText(title.data(), static_cast<int16_t>(std::min<size_t>(title.size(), 255)));
    // Centres the title: in an item from 20 to 220, a title 100 wide starts at (240 - 100) / 2 =
    // 70, with 50 free on either side.
    DrawTextAt(title, (item.left + item.right - width) / 2, item.top + 18);
}

void DrawFigures(const ShipClass& c)
{
    Rect item = DialogItemRect(ShipInfo.dialog, kShipInfoFiguresItem);
    // Blanks the item over the background picture. In the plain layout the armament list lies in
    // this same item, so the figures must be drawn before it.
    FillRectRGB(&item, &kBlack);
    const std::string upTo = Text(kUpToWord) + " ";
    // The speed is a hundred times the record's value, cut to a whole number: 3.25 shows as 325.
    DrawColumn(item, 0, 45,
               {
                   {kSpeedLabel, std::to_string(TruncToInt32(static_cast<double>(c.topSpeed) * 100.0))},
                   {kAccelerationLabel, Text(AccelerationWord(c.acceleration))},
                   {kTurnLabel, Text(TurnWord(c.turnRate))},
                   {kShieldLabel, AtLeastOne(c.maxShield, std::to_string(c.maxShield))},
                   {kArmourLabel, AtLeastOne(c.maxArmour, std::to_string(c.maxArmour))},
                   {kGunsLabel, AtLeastOne(c.slotLimit1, upTo + std::to_string(c.slotLimit1))},
                   {kTurretsLabel, AtLeastOne(c.slotLimit2, upTo + std::to_string(c.slotLimit2))},
               });
    std::vector<Row> right{
        {kFreeMassLabel, Tons(ShipInfoFreeMass(ShipInfo.shipClass))},
        {kCargoLabel, Tons(c.cargoSpace)},
        {kFuelLabel, ShipInfoFuelText(ShipInfo.shipClass)},
        {kSizeLabel, std::to_string(c.displayedSize) + " " + Text(kSizeUnit)},
        {kMassLabel, Tons(c.mass)},
    };
    // The crew row appears only for a crew above 0, so this column has five or six rows.
    if (c.crew > 0) right.push_back({kCrewLabel, std::to_string(c.crew)});
    DrawColumn(item, 130, 175, right);
}

void DrawArmament(bool pictureLayout)
{
    const std::vector<std::string> entries = ShipInfoArmament(ShipInfo.shipClass);
    const std::string heading = Text(entries.empty() ? kNoArmamentLabel : kArmamentLabel);
    RGBForeColor(&kWhite);
    if (!pictureLayout) {
        const Rect item = DialogItemRect(ShipInfo.dialog, kShipInfoFiguresItem);
        // The heading stays clear of the figures, whose last baseline is at top + 84; the weapons
        // follow from top + 120.
        DrawTextAt(heading, item.left, item.top + 108);
        int32_t baseline = item.top + 120;
        for (const std::string& entry : entries) {
            DrawTextAt(entry, item.left + 8, baseline);
            baseline += 12;
        }
        return;
    }
    const Rect item = DialogItemRect(ShipInfo.dialog, kShipInfoArmamentItem);
    DrawTextAt(heading, item.left, item.top + 12);
    std::string text;
    // The separator goes before each entry but the first, so two entries A and B become "A, B".
    for (const std::string& entry : entries) text += (text.empty() ? "" : ", ") + entry;
    Rect box = item;
    // The inverted box covers its whole rectangle, so it starts 4 below the heading's baseline to
    // leave the heading readable.
    box.top = static_cast<int16_t>(item.top + 16);
    DrawInvertedText(text, box);
}

}  // namespace

void DrawShipInfo()
{
    DialogRecord* dialog = ShipInfo.dialog;
    // An update can ask for drawing while no sheet is open, and the class indexes the tables
    // below, so both are checked first.
    if (dialog == nullptr || !ShipClassInTable(ShipInfo.shipClass)) return;
    const ShipClass& c = ShipClasses[ShipInfo.shipClass];
    // The same test by which ChooseShipInfoLayout picks the dialog, so the picture and armament
    // items are asked for only in the dialog made for them.
    const bool pictureLayout = ShipInfo.picture != nullptr;
    SetPortDialogPort(dialog);
    const Rect whole = dialog->localRect;
    FillRectRGB(&whole, &kBlack);
    if (ShipInfo.background != nullptr) DrawPicture(ShipInfo.background, &whole);
    DrawTitle(c, pictureLayout);
    UseInterfaceFont();
    DrawFigures(c);
    DrawArmament(pictureLayout);
    const Rect done = DialogItemRect(ShipInfo.dialog, kShipInfoDoneItem);
    DrawButton(GetDialogPort(dialog), &done, ButtonLabel(kDoneLabel), kButtonEnabled, false, nullptr);
    if (pictureLayout) {
        const Rect picture = DialogItemRect(ShipInfo.dialog, kShipInfoPictureItem);
        DrawPicture(ShipInfo.picture, &picture);
    }
    // Comes last, once the button and the picture are in the dialog's port.
    ShowDialogBuffer(dialog);
}
