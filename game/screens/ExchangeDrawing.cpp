// The exchange's draw routine: the header, the eight rows, the hold summary,
// the buttons and the disaster report, over the exchange's picture.
#include <algorithm>
#include <string>

#include "game/data/InterfaceColors.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/Cargo.h"
#include "game/player/FlightText.h"
#include "game/screens/ScreenText.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/CommodityExchange.h"
#include "game/screens/ExchangePrices.h"
#include "game/screens/ExchangeTrade.h"
#include "toolbox/Description.h"
#include "toolbox/Fonts.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

// Entries of the game texts.
enum : int16_t {
    kCommodityLabel = 197,
    kFleetHoldLabel = 198,
    kHoldLabel = 199,
    kPriceLabel = 200,
};

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kDarkGrey{0x4000, 0x4000, 0x4000};
constexpr RGBColor kLightGrey{0xC000, 0xC000, 0xC000};

// Held between LoadExchangePicture and ReleaseExchangePicture; null means the screen is drawn
// without it.
DecodedImage* ExchangePictureShown = nullptr;

void DrawRightAligned(const std::string& text, int32_t right, int32_t v)
{
    // Text 30 wide with its right edge at 200 starts at 170. The measured length is capped at 255
    // characters.
    const int16_t width = MeasureText(text.data(), static_cast<int16_t>(std::min<size_t>(text.size(), 255)));
    DrawTextAt(text, right - width, v);
}

// True only when the fleet holds more than the player's ship alone; equal figures keep the plain
// hold label.
bool EscortsAddSpace() { return GetFleetCargoSpace() > GetPlayerCargoSpace(); }

void DrawHeader()
{
    const Rect rect = DialogItemRect(ExchangeDialog, kExchangeHeaderItem);
    RGBForeColor(&kDarkGrey);
    FrameRect(&rect);
    RGBForeColor(&kLightGrey);
    const int32_t baseline = rect.top + 12;
    DrawTextAt(GameTextString(kCommodityLabel), rect.left + 7, baseline);
    DrawTextAt(GameTextString(EscortsAddSpace() ? kFleetHoldLabel : kHoldLabel), rect.right - 123, baseline);
    DrawTextAt(GameTextString(kPriceLabel), rect.right - 70, baseline);
}

// The row's name and the player's tons of it.
void RowGoods(int16_t row, std::string* name, int32_t* held)
{
    // The first rows are the ordinary commodities, counted in the player's ship; the later ones
    // look up a junk type through ExchangeJunk.
    if (row < kCommodityCount) {
        *name = PascalText(CommodityNames[row]);
        *held = ShipSlotInTable(0) ? Ships[0].cargo[row] : 0;
        return;
    }
    const int16_t good = ExchangeJunk[row - kDearGoodRow];
    // A row whose junk number is out of range, or a table that is not loaded, yields an empty name
    // and 0 tons instead of a bad read.
    const bool known = JunkTypes != nullptr && good >= 0 && good < kJunkCount;
    *name = known ? std::string(PascalField(JunkTypes[good].name, sizeof JunkTypes[good].name)) : std::string();
    *held = known ? JunkTypes[good].held : 0;
}

void DrawRow(int16_t row)
{
    Rect rect = DialogItemRect(ExchangeDialog, static_cast<int16_t>(kExchangeFirstRowItem + row));
    // Fill and lines stay one pixel inside the item's rectangle.
    InsetRect(&rect, 1, 1);
    const RGBColor fill = InterfaceColor(row == ExchangeRow ? kListHighlightColour : kListBackgroundColour);
    FillRectRGB(&rect, &fill);
    RGBForeColor(&kDarkGrey);
    // Each row draws its two sides, while only the first adds a top line and only the last a
    // bottom one, so the eight rows share one outline with no rules between them. The -1 keeps the
    // right and bottom lines inside the filled area.
    MoveTo(rect.left, rect.top);
    LineTo(rect.left, Wrap16(rect.bottom - 1));
    MoveTo(Wrap16(rect.right - 1), rect.top);
    LineTo(Wrap16(rect.right - 1), Wrap16(rect.bottom - 1));
    if (row == 0) {
        MoveTo(rect.left, rect.top);
        LineTo(Wrap16(rect.right - 1), rect.top);
    }
    if (row == kExchangeRows - 1) {
        MoveTo(rect.left, Wrap16(rect.bottom - 1));
        LineTo(Wrap16(rect.right - 1), Wrap16(rect.bottom - 1));
    }
    // A row without a price keeps its background and sides but gets no text.
    if (!RowPriced(row)) return;
    std::string name;
    int32_t held = 0;
    RowGoods(row, &name, &held);
    const RGBColor text = InterfaceColor(kListTextColour);
    RGBForeColor(&text);
    const int32_t baseline = rect.top + 10;
    DrawTextAt(name, rect.left + (row < kCommodityCount ? 7 : 6), baseline);
    // Nothing is written for 0 tons, so the column shows only what the player has.
    if (held > 0) DrawRightAligned(std::to_string(held), rect.right - 110, baseline);
    const int16_t level = ExchangeLevelText(row);
    // A level of 0 or less means there is no text to show.
    if (level > 0) DrawTextAt(GameTextString(level), rect.right - 70, baseline);
    DrawRightAligned(std::to_string(ExchangePrice[row]), rect.right - 10, baseline);
}

void DrawHoldSummary()
{
    const Rect item = DialogItemRect(ExchangeDialog, kExchangeHoldItem);
    Rect rect = item;
    // Only the text is moved inwards; the border below follows the full item rectangle.
    InsetRect(&rect, 5, 3);
    DrawInvertedText(ExchangeHoldSummary(), rect);
    RGBForeColor(&kDarkGrey);
    FrameRect(&item);
}

void DrawDisasterReport()
{
    const std::string text = ExchangeDisasterReport();
    // With no disaster the text is empty and this area is left as already drawn.
    if (!text.empty()) DrawInvertedText(text, DialogItemRect(ExchangeDialog, kExchangeReportItem));
}

}  // namespace

ButtonBarState ExchangeBarState()
{
    // Done is always enabled; being able to sell but not buy gives 0x5. These bits settle only the
    // buttons' look, since kExchangeButtonBar ignores them for presses.
    uint16_t enabled = 0x1;
    if (CanBuyAtExchange()) enabled |= 0x2;
    if (CanSellAtExchange()) enabled |= 0x4;
    return ButtonBarState{enabled, 0};
}

void LoadExchangePicture() { ExchangePictureShown = GetPicture(kExchangePicture); }

void ReleaseExchangePicture()
{
    KillPicture(ExchangePictureShown);
    // Cleared so that a later draw skips the picture instead of using a freed one.
    ExchangePictureShown = nullptr;
}

void DrawCommodityExchange()
{
    DialogRecord* dialog = ExchangeDialog;
    // This routine is handed to GetNewDialog before ExchangeDialog is set, so a call that early
    // has nothing to draw.
    if (dialog == nullptr) return;
    SetPortDialogPort(dialog);
    const Rect whole = dialog->localRect;
    // The black fill gives the screen a background even when the picture did not load.
    FillRectRGB(&whole, &kBlack);
    if (ExchangePictureShown != nullptr) DrawPicture(ExchangePictureShown, &whole);
    // Font and pen are set once here; the header and rows rely on them, and right-aligned figures
    // are measured in this font.
    UseInterfaceFont();
    PenSize(1, 1);
    DrawHeader();
    for (int16_t row = 0; row < kExchangeRows; ++row) DrawRow(row);
    DrawHoldSummary();
    DrawButtonBar(dialog, kExchangeButtonBar, ExchangeBarState(), -1);
    // Sets the dialog's port again after the buttons, so the report goes there whatever port the
    // button drawing left current.
    SetPortDialogPort(dialog);
    DrawDisasterReport();
    // Comes last so that the screen receives the finished picture and not its separate steps.
    ShowDialogBuffer(dialog);
}
