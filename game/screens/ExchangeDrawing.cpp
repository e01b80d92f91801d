// The exchange's draw routine: the header, the eight rows, the hold summary,
// the buttons and the disaster report, over the exchange's picture.
#include <algorithm>
#include <string>

#include "game/data/InterfaceColors.h"
#include "game/data/RecordTables.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Cargo.h"
#include "game/player/FlightText.h"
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
    kTon = 1,
    kTons = 2,
    kPricesOf = 181,
    kIsDriving = 192,
    kUp = 193,
    kDown = 194,
    kCommodityLabel = 197,
    kFleetHoldLabel = 198,
    kHoldLabel = 199,
    kPriceLabel = 200,
    kCarrying = 363,
    kFreeHold = 364,
    kOwnShip = 365,
    kFleet = 366,
    kMissionCargo = 367,
    kSpecialGoods = 368,
    kOf = 391,
    kAnd = 392,
};

// The list's colours among the interface colours.
constexpr int kListTextColour = 13;
constexpr int kListBackgroundColour = 12;
constexpr int kListHighlightColour = 6;

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kDarkGrey{0x4000, 0x4000, 0x4000};
constexpr RGBColor kLightGrey{0xC000, 0xC000, 0xC000};

DecodedImage* ExchangePictureShown = nullptr;

Rect ItemRect(int16_t item)
{
    Rect rect{};
    GetDialogItem(ExchangeDialog, item, nullptr, nullptr, &rect);
    return rect;
}

void DrawTextAt(const std::string& text, int32_t h, int32_t v)
{
    MoveTo(Wrap16(h), Wrap16(v));
    DrawText(text.data(), 0, static_cast<int16_t>(std::min<size_t>(text.size(), 255)));
}

void DrawRightAligned(const std::string& text, int32_t right, int32_t v)
{
    const int16_t width = MeasureText(text.data(), static_cast<int16_t>(std::min<size_t>(text.size(), 255)));
    DrawTextAt(text, right - width, v);
}

std::string TonWord(int32_t tons) { return GameTextString(tons == 1 ? kTon : kTons); }

bool EscortsAddSpace() { return GetFleetCargoSpace() > GetPlayerCargoSpace(); }

void DrawHeader()
{
    const Rect rect = ItemRect(kExchangeHeaderItem);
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
    if (row < kCommodityCount) {
        *name = PascalText(CommodityNames[row]);
        *held = ShipSlotInTable(0) ? Ships[0].cargo[row] : 0;
        return;
    }
    const int16_t good = ExchangeJunk[row - kDearGoodRow];
    const bool known = JunkTypes != nullptr && good >= 0 && good < kJunkCount;
    *name = known ? std::string(PascalField(JunkTypes[good].name, sizeof JunkTypes[good].name)) : std::string();
    *held = known ? JunkTypes[good].held : 0;
}

void DrawRow(int16_t row)
{
    Rect rect = ItemRect(static_cast<int16_t>(kExchangeFirstRowItem + row));
    InsetRect(&rect, 1, 1);
    const RGBColor fill = InterfaceColor(row == ExchangeRow ? kListHighlightColour : kListBackgroundColour);
    FillRectRGB(&rect, &fill);
    RGBForeColor(&kDarkGrey);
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
    if (!RowPriced(row)) return;
    std::string name;
    int32_t held = 0;
    RowGoods(row, &name, &held);
    const RGBColor text = InterfaceColor(kListTextColour);
    RGBForeColor(&text);
    const int32_t baseline = rect.top + 10;
    DrawTextAt(name, rect.left + (row < kCommodityCount ? 7 : 6), baseline);
    if (held > 0) DrawRightAligned(std::to_string(held), rect.right - 110, baseline);
    const int16_t level = ExchangeLevelText(row);
    if (level > 0) DrawTextAt(GameTextString(level), rect.right - 70, baseline);
    DrawRightAligned(std::to_string(ExchangePrice[row]), rect.right - 10, baseline);
}

// Mission cargo aboard, and special goods other than the two rows' goods.
struct OtherCargo {
    int32_t missionTons = 0;
    int32_t goodsTons = 0;
    bool mission = false;
    bool goods = false;
};

OtherCargo CountOtherCargo()
{
    OtherCargo other;
    for (int16_t m = 0; ActiveMissions != nullptr && m < kActiveMissionCount; ++m) {
        if (!MissionCargoHeld(m, false)) continue;
        other.mission = true;
        other.missionTons += ActiveMissions[m].get(Mission::cargoQuantity);
    }
    for (int16_t j = 0; JunkTypes != nullptr && j < kJunkCount; ++j) {
        if (JunkTypes[j].held <= 0 || j == ExchangeJunk[0] || j == ExchangeJunk[1]) continue;
        other.goods = true;
        other.goodsTons += JunkTypes[j].held;
    }
    return other;
}

std::string HoldSummary()
{
    const OtherCargo other = CountOtherCargo();
    std::string text;
    if (other.mission || other.goods) {
        text = GameTextString(kCarrying) + " ";
        const int32_t tons = other.missionTons + other.goodsTons;
        if (tons != 0) text += std::to_string(tons) + " " + TonWord(tons) + " " + GameTextString(kOf) + " ";
        if (other.mission) text += GameTextString(kMissionCargo);
        if (other.mission && other.goods) text += " " + GameTextString(kAnd) + " ";
        if (other.goods) text += GameTextString(kSpecialGoods);
        text += "\r\r";
    }
    const int32_t own = GetPlayerCargoSpace();
    const int32_t fleet = GetFleetCargoSpace();
    const int32_t used = GetCargoUsed(0);
    const bool escorts = fleet > own;
    text += GameTextString(kFreeHold);
    if (escorts) text += " " + GameTextString(kOwnShip);
    int32_t ownFree = own - used;
    if (escorts) {
        const int32_t commonCargo = std::max(used - other.missionTons - (fleet - own), 0);
        ownFree = std::max(own - (other.missionTons + commonCargo), 0);
    }
    text += ": " + std::to_string(ownFree) + " " + TonWord(ownFree);
    if (escorts) {
        const int32_t fleetFree = std::max(fleet - used, 0);
        text += "\r" + GameTextString(kFreeHold) + " " + GameTextString(kFleet) + ": " + std::to_string(fleetFree) +
                " " + TonWord(fleetFree);
    }
    return text;
}

// Wrapped light on black: the box is drawn black on white and inverted.
void DrawInvertedText(const std::string& text, Rect rect)
{
    RGBForeColor(&kBlack);
    TETextBox(text.data(), static_cast<int32_t>(text.size()), &rect);
    InvertRect(&rect);
}

void DrawHoldSummary()
{
    const Rect item = ItemRect(kExchangeHoldItem);
    Rect rect = item;
    InsetRect(&rect, 5, 3);
    DrawInvertedText(HoldSummary(), rect);
    RGBForeColor(&kDarkGrey);
    FrameRect(&item);
}

void DrawDisasterReport()
{
    const Disaster* d = FirstDisasterAt(ExchangeStellar);
    if (d == nullptr) return;
    const bool commodityKnown = d->commodity >= 0 && d->commodity < kCommodityCount;
    const std::string text = PascalText(d->name) + " " + GameTextString(kIsDriving) + " " +
                             GameTextString(d->priceDelta > 0 ? kUp : kDown) + " " + GameTextString(kPricesOf) + " " +
                             (commodityKnown ? PascalText(CargoNames[d->commodity]) : std::string()) + ".";
    DrawInvertedText(text, ItemRect(kExchangeReportItem));
}

}  // namespace

ButtonBarState ExchangeBarState()
{
    uint16_t enabled = 0x1;
    if (CanBuyAtExchange()) enabled |= 0x2;
    if (CanSellAtExchange()) enabled |= 0x4;
    return ButtonBarState{enabled, 0};
}

void LoadExchangePicture() { ExchangePictureShown = GetPicture(kExchangePicture); }

void ReleaseExchangePicture()
{
    KillPicture(ExchangePictureShown);
    ExchangePictureShown = nullptr;
}

void DrawCommodityExchange()
{
    DialogRecord* dialog = ExchangeDialog;
    if (dialog == nullptr) return;
    SetPortDialogPort(dialog);
    const Rect whole = dialog->localRect;
    FillRectRGB(&whole, &kBlack);
    if (ExchangePictureShown != nullptr) DrawPicture(ExchangePictureShown, &whole);
    TextFont(InterfaceColors.fontA);
    TextSize(InterfaceColors.fontSizeA);
    PenSize(1, 1);
    DrawHeader();
    for (int16_t row = 0; row < kExchangeRows; ++row) DrawRow(row);
    DrawHoldSummary();
    DrawButtonBar(dialog, kExchangeButtonBar, ExchangeBarState(), -1);
    SetPortDialogPort(dialog);
    DrawDisasterReport();
}
