// The outfitter's draw routine: the grid of outfits on offer, the selected
// outfit's large picture, its figures and description, and the buttons.
#include <algorithm>
#include <string>

#include "game/data/RecordTables.h"
#include "game/data/RecordTexts.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/player/FlightText.h"
#include "game/player/Offers.h"
#include "game/player/OutfitRules.h"
#include "game/player/Util.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/ScreenText.h"
#include "game/screens/Outfitter.h"
#include "game/screens/TradeGrid.h"
#include "game/ships/PlayerWeapons.h"
#include "game/ships/ShipEquipment.h"
#include "toolbox/Fonts.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

// Paints the outfitter from the shared selection state. DrawOutfitter lays down black, the
// background and the grid, then the selected outfit's picture and figures, the description and the
// buttons, so each layer covers the one before. Two pictures are held between draws:
// LoadOutfitterPicture fetches the background, DrawLargePicture fetches the selected outfit's on
// demand, and ReleaseOutfitterPictures gives up both. OutfitterBarState is shared with the filter,
// so the buttons drawn enabled are the ones that answer presses.
enum : int16_t {
    kTonText = 1,
    kTonsText = 2,
    kCreditsText = 34,
    kNoPictureUpper = 213,
    kNoPictureLower = 214,
    kPriceLabel = 215,
    kMassLabel = 216,
    kCashLabel = 217,
    kFreeMassLabel = 218,
    kAtMaximumOwned = 219,
    kAtMaximumNone = 220,
    kTooHeavyOwned = 221,
    kTooHeavyNone = 222,
};

constexpr int16_t kValueIndent = 70;

DecodedImage* Background = nullptr;
DecodedImage* LargePicture = nullptr;
// The id last asked for, kept even when GetPicture gave null, so a missing picture is not looked
// up again at each redraw. -1 means none was asked for.
int16_t LargePictureID = -1;

// Half of what the text leaves free goes to its left: 40 wide in a rect from 100 to 200, it starts
// at 130.
void DrawCentred(const std::string& text, const Rect& rect, int32_t v)
{
    const int16_t width = MeasureText(text.data(), static_cast<int16_t>(std::min<size_t>(text.size(), 255)));
    DrawTextAt(text, (rect.left + rect.right - width) / 2, v);
}

// Handed to DrawTradeGrid to turn a list position into a cell. The position is not checked here,
// so it must lie within the list.
TradeGridEntry OutfitCell(int16_t listIndex)
{
    const int16_t o = OutfitterList[listIndex];
    return TradeGridEntry{static_cast<int16_t>(kFirstOutfitPicture + o), PlayerOutfitCounts[o], OutfitLabels[o]};
}

void DrawLargePicture()
{
    const auto id = static_cast<int16_t>(kFirstOutfitPicture + OutfitSelection);
    if (id != LargePictureID) {
        KillPicture(LargePicture);
        LargePicture = GetPicture(id);
        LargePictureID = id;
    }
    const Rect rect = DialogItemRect(OutfitterDialog, kOutfitterPictureItem);
    if (LargePicture != nullptr) {
        DrawPicture(LargePicture, &rect);
        return;
    }
    // Without a picture two lines of text stand in, 6 above and 6 below the middle: at 144 and 156
    // in a rect from 100 to 200.
    RGBForeColor(&White);
    const int32_t middle = (rect.top + rect.bottom) / 2;
    DrawCentred(GameTextString(kNoPictureUpper), rect, middle - 6);
    DrawCentred(GameTextString(kNoPictureLower), rect, middle + 6);
}

std::string Amount(int32_t value, const std::string& unit)
{
    char text[64] = {};
    AppendNumber(value, text, sizeof text);
    return text + (" " + unit);
}

// Only exactly 1 takes the singular; 0 takes the plural.
std::string Tons(int32_t value) { return Amount(value, GameTextString(value == 1 ? kTonText : kTonsText)); }

void DrawFigure(const Rect& rect, int32_t below, int16_t label, const std::string& value)
{
    DrawTextAt(GameTextString(label), rect.left, rect.top + below);
    DrawTextAt(value, rect.left + kValueIndent, rect.top + below);
}

// Gives a text number, or 0 for no notice. The maximum is tested first, so an outfit that is both
// at its maximum and too heavy shows only the maximum notice. A mass of 0 or less is never too
// heavy.
int16_t LimitNotice(int16_t outfit, int32_t mass, int32_t freeMass)
{
    const bool owned = PlayerOutfitCounts[outfit] > 0;
    int16_t held = 0;
    int16_t most = 0;
    if (OutfitAtMaximum(outfit, &held, &most)) return owned ? kAtMaximumOwned : kAtMaximumNone;
    if (mass > 0 && mass > freeMass) return owned ? kTooHeavyOwned : kTooHeavyNone;
    return 0;
}

void DrawFigures()
{
    const int16_t o = OutfitSelection;
    const Rect rect = DialogItemRect(OutfitterDialog, kOutfitterInfoItem);
    const int16_t shipClass = Ships[0].shipClass;
    const std::string credits = GameTextString(kCreditsText);
    RGBForeColor(&White);
    DrawFigure(rect, 12, kPriceLabel, Amount(GetOutfitPrice(o, shipClass), credits));
    DrawFigure(rect, 24, kCashLabel, Amount(Ships[0].credits, credits));
    const int32_t mass = GetOutfitMass(o, shipClass);
    // A ship over its limit shows 0 free rather than a negative figure.
    const int32_t freeMass = std::max(GetFreeMass(), int32_t{0});
    // The record's own mass decides whether the two mass lines appear; the figure printed is the
    // one worked out for the ship's class.
    if (Outfits[o].mass > 0) {
        DrawFigure(rect, 48, kMassLabel, Tons(mass));
        DrawFigure(rect, 60, kFreeMassLabel, Tons(freeMass));
    }
    const int16_t notice = LimitNotice(o, mass, freeMass);
    if (notice != 0) DrawTextAt(GameTextString(notice), rect.left, rect.top + 93);
}

void DrawDescription()
{
    DrawInvertedText(OutfitDescription, DialogItemRect(OutfitterDialog, kOutfitterDescriptionItem));
}

}  // namespace

// Bit n stands for button n of kOutfitterButtonBar, the numbering the filter tests with. Bit 0 is
// always on. Scrolling up needs a full row above the view, scrolling down more outfits from the
// scroll position on than the grid has cells.
ButtonBarState OutfitterBarState()
{
    uint16_t enabled = 0x1;
    if (CanBuyOutfit) enabled |= 0x2;
    if (CanSellOutfit) enabled |= 0x4;
    if (GridScroll >= kTradeGridColumns) enabled |= 0x8;
    if (ListedOutfits() - GridScroll > kTradeGridCellCount) enabled |= 0x10;
    return ButtonBarState{enabled, static_cast<uint16_t>(OutfitterNoTech ? 0x2 : 0)};
}

void LoadOutfitterPicture()
{
    // Releasing first keeps a second load from losing hold of pictures still held.
    ReleaseOutfitterPictures();
    Background = GetPicture(kOutfitterPicture);
}

void ReleaseOutfitterPictures()
{
    KillPicture(Background);
    KillPicture(LargePicture);
    Background = LargePicture = nullptr;
    // Resetting the id makes the next draw fetch the picture again even when the same outfit is
    // selected.
    LargePictureID = -1;
}

void DrawOutfitter()
{
    DialogRecord* dialog = OutfitterDialog;
    if (dialog == nullptr || !ShipSlotInTable(0)) return;
    SetPortDialogPort(dialog);
    const Rect whole = dialog->localRect;
    FillRectRGB(&whole, &Black);
    if (Background != nullptr) DrawPicture(Background, &whole);
    DrawTradeGrid(dialog, kOutfitterGridItem, ListedOutfits(), GridScroll, GridCell, OutfitCell);
    // Port and font are set again so that the text below does not depend on what the grid's
    // drawing left behind.
    SetPortDialogPort(dialog);
    UseInterfaceFont();
    if (OutfitSelection >= 0 && OutfitSelection < kOutfitCount) {
        DrawLargePicture();
        DrawFigures();
    }
    // Drawn without a selection too; the text is then empty, since clearing the selection empties
    // it.
    DrawDescription();
    DrawButtonBar(dialog, kOutfitterButtonBar, OutfitterBarState(), -1);
    ShowDialogBuffer(dialog);
}
