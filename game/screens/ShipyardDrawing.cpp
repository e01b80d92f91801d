// The shipyard's draw routine: the grid of classes, the selected class's
// picture, its figures and description, and the button bar.
#include <algorithm>
#include <string>

#include "game/data/RecordTables.h"
#include "game/data/RecordTexts.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/FlightText.h"
#include "game/player/Offers.h"
#include "game/player/Util.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/ScreenText.h"
#include "game/screens/Movies.h"
#include "game/screens/Shipyard.h"
#include "game/screens/TradeGrid.h"
#include "platform/Truncate.h"
#include "toolbox/Fonts.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

// Entries of the game texts.
enum : int16_t {
    kCreditsWord = 34,
    kNoPictureLine1 = 213,
    kNoPictureLine2 = 214,
    kCashLabel = 217,
    kPriceLabel = 225,
    kTradeInLabel = 226,
    kCostLabel = 227,
    kHireFeeLabel = 228,
};

// Distance in pixels from a label's left edge to its amount, shared by the figures so that the
// amounts line up in one column.
constexpr int16_t kValueIndent = 70;
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

// Passed to DrawTradeGrid to describe one entry of the list. A class outside the table gives
// picture -1 and no label, so ShipClasses and ShipyardLabels are not indexed out of range.
TradeGridEntry GridEntry(int16_t listIndex)
{
    const int16_t c = ShipyardList[listIndex];
    if (!ShipClassInTable(c)) return TradeGridEntry{-1, 0, nullptr};
    return TradeGridEntry{ShipClasses[c].shipyardPicture, 0, ShipyardLabels[c]};
}

// The decoded picture stays in Shipyard.largePicture between redraws and is replaced only when the
// selected class's picture ID differs. When there is no picture, two centred lines of text take
// its place. The class must be in the table; DrawShipyard checks that.
void DrawLargePicture(int16_t shipClass)
{
    const Rect rect = DialogItemRect(Shipyard.dialog, kShipyardPictureItem);
    const int16_t id = ShipClasses[shipClass].shipyardPicture;
    if (id != Shipyard.largePictureID) {
        KillPicture(Shipyard.largePicture);
        Shipyard.largePicture = GetPicture(id);
        // The ID is recorded even when GetPicture gave nothing, so a missing picture is looked up
        // once and not again at each redraw.
        Shipyard.largePictureID = id;
    }
    if (Shipyard.largePicture != nullptr) {
        DrawPicture(Shipyard.largePicture, &rect);
        return;
    }
    RGBForeColor(&kWhite);
    const int16_t middle = static_cast<int16_t>((rect.top + rect.bottom) / 2);
    for (const auto& [text, v] : {std::pair{kNoPictureLine1, middle - 6}, std::pair{kNoPictureLine2, middle + 6}}) {
        const std::string line = GameTextString(text);
        const int16_t width = MeasureText(line.data(), static_cast<int16_t>(std::min<size_t>(line.size(), 255)));
        DrawTextAt(line, (rect.left + rect.right - width) / 2, v);
    }
}

// The baseline counts down from the top of the figures item, so the callers set the line spacing:
// steps of 12 are adjacent lines and 24 leaves a gap.
void DrawFigure(const Rect& rect, int16_t baseline, int16_t label, int32_t value)
{
    char number[32] = {};
    AppendNumber(value, number, sizeof number);
    DrawTextAt(GameTextString(label), rect.left, rect.top + baseline);
    DrawTextAt(std::string(number) + " " + GameTextString(kCreditsWord), rect.left + kValueIndent, rect.top + baseline);
}

void DrawFigures(int16_t shipClass)
{
    const Rect rect = DialogItemRect(Shipyard.dialog, kShipyardFiguresItem);
    RGBForeColor(&kWhite);
    const int32_t credits = Ships[0].credits;
    if (ShipyardMode == kShipyardHireMode) {
        DrawFigure(rect, 12, kHireFeeLabel, ShipyardHireFee(shipClass));
        DrawFigure(rect, 36, kCashLabel, credits);
        return;
    }
    // Trading a ship for its own class is not offered, so there are no figures to show;
    // ShipyardCanBuy refuses the same case.
    if (shipClass == Ships[0].shipClass) return;
    DrawFigure(rect, 12, kPriceLabel, ShipyardPrice(shipClass));
    DrawFigure(rect, 24, kTradeInLabel, ShipyardTradeIn());
    DrawFigure(rect, 48, kCostLabel, ShipyardCost(shipClass));
    DrawFigure(rect, 72, kCashLabel, credits);
}

// Wrapped light on black: the box is drawn black on white and inverted.
void DrawDescription()
{
    DrawInvertedText(Shipyard.description, DialogItemRect(Shipyard.dialog, kShipyardDescriptionItem));
}

}  // namespace

// Each bit lights one button: 0x1 is always set, 0x2 follows canBuy, 0x4 needs a selection, and
// 0x8 and 0x10 are for scrolling. Both the drawing and the click tracking take their state from
// here, so a button reacts just as it looks.
ButtonBarState ShipyardBarState()
{
    uint16_t enabled = 0x1;
    if (Shipyard.canBuy) enabled |= 0x2;
    if (Shipyard.selection >= 0) enabled |= 0x4;
    if (Shipyard.scroll > 3) enabled |= 0x8;
    // Lit while entries remain past the last cell. With 20 cells and 23 classes, scroll 0 leaves
    // 23 and lights it; scroll 4 leaves 19 and does not.
    if (ShipyardListCount() - Shipyard.scroll > kTradeGridCellCount) enabled |= 0x10;
    return ButtonBarState{enabled, 0};
}

// Paints back to front into the dialog's port and shows the result once at the end. It needs the
// player's slot because the figures read Ships[0]. It reads canBuy without recomputing it, so
// ShipyardCanBuy must have run since the last change.
void DrawShipyard()
{
    DialogRecord* dialog = Shipyard.dialog;
    if (dialog == nullptr || !ShipSlotInTable(0)) return;
    SetPortDialogPort(dialog);
    const Rect whole = dialog->localRect;
    FillRectRGB(&whole, &kBlack);
    if (Shipyard.background != nullptr) DrawPicture(Shipyard.background, &whole);
    UseInterfaceFont();
    PenSize(1, 1);
    DrawTradeGrid(dialog, kShipyardGridItem, ShipyardListCount(), Shipyard.scroll, Shipyard.cell, GridEntry);
    // The port is set again so that the rest lands in this dialog whatever port the grid's drawing
    // left behind.
    SetPortDialogPort(dialog);
    const int16_t c = Shipyard.selection;
    if (ShipClassInTable(c)) {
        // A playing preview keeps its frame: the class's picture would
        // flash between two of the movie's frames.
        if (!ShowShipMovieFrame()) DrawLargePicture(c);
        DrawFigures(c);
    }
    DrawDescription();
    DrawButtonBar(dialog, ShipyardButtonBar(ShipyardMode == kShipyardHireMode), ShipyardBarState(), -1);
    ShowDialogBuffer(dialog);
}
