// The outfitter's selection: which cell and outfit are chosen, whether they
// can be bought and sold, and scrolling the grid under them.
#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/player/Offers.h"
#include "game/screens/Outfitter.h"
#include "game/screens/TradeGrid.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

namespace {

// Keeps scroll, cell and outfit in step: the selected outfit is the list entry at GridScroll plus
// GridCell. Whatever changes one of them also brings the description and the Buy and Sell flags
// into line, so drawing and the filter can read them as they stand. Scrolling shifts the cell
// against the scroll to stay on the same outfit.
constexpr uint16_t kCannotBeSold = 0x8;

bool SelectionSellable()
{
    const int16_t o = OutfitSelection;
    return o >= 0 && o < kOutfitCount && PlayerOutfitCounts[o] > 0 && (Outfits[o].flags & kCannotBeSold) == 0;
}

void LoadSelectionDescription()
{
    // Emptied first, so that no earlier outfit's text remains when nothing is selected.
    OutfitDescription[0] = 0;
    if (OutfitSelection >= 0) {
        LoadDescription(OutfitDescription, kOutfitDescriptionSize,
                        static_cast<int16_t>(kFirstOutfitDescription + OutfitSelection));
    }
}

}  // namespace

void UpdateOutfitterFlags()
{
    CanBuyOutfit = OutfitCanBuy(OutfitSelection);
    CanSellOutfit = SelectionSellable();
}

void SelectGridOutfit()
{
    const int index = GridScroll + GridCell;
    // The bound here is the table's size, not the list's length; SelectCell has already turned a
    // cell past the list's end into -1.
    OutfitSelection = GridCell >= 0 && index < kOutfitCount ? OutfitterList[index] : int16_t{-1};
    LoadSelectionDescription();
    UpdateOutfitterFlags();
}

void ClearOutfitterSelection()
{
    OutfitSelection = GridCell = -1;
    GridScroll = 0;
    CanBuyOutfit = CanSellOutfit = false;
    OutfitDescription[0] = 0;
    if (OutfitterDialog != nullptr) InvalDialog(OutfitterDialog);
}

void ScrollOutfitter(bool down)
{
    if (down) {
        if (GridScroll >= ListedOutfits() - kTradeGridCellCount) return;
        GridScroll = static_cast<int16_t>(GridScroll + kTradeGridColumns);
        // Scroll up by one row and cell down by one keep the same index: scroll 4 with cell 5
        // becomes 8 with 1, both index 9. A cell in the top row leaves the view and is deselected.
        GridCell = GridCell >= kTradeGridColumns ? static_cast<int16_t>(GridCell - kTradeGridColumns) : int16_t{-1};
    } else {
        if (GridScroll < kTradeGridColumns) return;
        GridScroll = static_cast<int16_t>(GridScroll - kTradeGridColumns);
        GridCell = GridCell >= 0 && GridCell < kTradeGridCellCount - kTradeGridColumns
                       ? static_cast<int16_t>(GridCell + kTradeGridColumns)
                       : int16_t{-1};
    }
    // While the cell stays in view its outfit is unchanged, so only a lost cell touches the
    // selection.
    if (GridCell < 0) OutfitSelection = -1;
    LoadSelectionDescription();
    UpdateOutfitterFlags();
    if (OutfitterDialog == nullptr) return;
    InvalDialog(OutfitterDialog);
    RedrawDialogs(false);
}
