// Drawing the trading grid's cells into a dialog's buffer.
#include <cctype>
#include <string>
#include <string_view>

#include "game/data/InterfaceColors.h"
#include "game/data/Setup.h"
#include "game/screens/ScreenText.h"
#include "game/screens/PictureCache.h"
#include "game/screens/TradeGrid.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

// The grid's colours among the interface colours.
constexpr int kGridFrameColour = 5;
constexpr int kGridHighlightColour = 7;

constexpr int kMostPictureReads = 3;

constexpr int16_t kOwnedInset = 3;
constexpr int16_t kOwnedBaseline = 12;
constexpr int16_t kUpperLineAboveBottom = 14;
constexpr int16_t kLowerLineAboveBottom = 3;
constexpr int16_t kSingleLineAboveBottom = 6;

// v is the baseline; a text 40 wide in a cell from 0 to 84 starts at 22.
void DrawCentred(std::string_view text, const Rect& cell, int32_t v)
{
    const int16_t width = MeasureText(text.data(), static_cast<int16_t>(text.size()));
    DrawTextAt(text, (cell.left + cell.right - width) / 2, v);
}

// A line that opens with a letter or digit is white, any other grey: a
// leading mark dims a label.
void DrawLabelLine(std::string_view line, const Rect& cell, int32_t v)
{
    // The cast keeps bytes above 127 from reaching isalnum as negative values where char is
    // signed.
    const bool plain = !line.empty() && std::isalnum(static_cast<unsigned char>(line.front())) != 0;
    RGBForeColor(plain ? &White : &Charcoal);
    DrawCentred(line, cell, v);
}

void DrawLabel(const uint8_t* label, const Rect& cell)
{
    if (label == nullptr) return;
    const std::string_view text(reinterpret_cast<const char*>(label + 1), label[0]);
    // Only a label with a line break can be dimmed by a leading mark; a single line is white
    // whatever it opens with. The break itself belongs to neither part.
    const size_t split = text.find_first_of("\r\n");
    if (split == std::string_view::npos) {
        RGBForeColor(&White);
        DrawCentred(text, cell, cell.bottom - kSingleLineAboveBottom);
        return;
    }
    DrawLabelLine(text.substr(0, split), cell, cell.bottom - kUpperLineAboveBottom);
    DrawLabelLine(text.substr(split + 1), cell, cell.bottom - kLowerLineAboveBottom);
}

void DrawOwned(int32_t owned, const Rect& cell)
{
    if (owned <= 0) return;
    const std::string text = std::to_string(owned);
    const int16_t width = MeasureText(text.data(), static_cast<int16_t>(text.size()));
    RGBForeColor(&White);
    // Right-aligned: a count 12 wide in a cell ending at 84 starts at 69.
    DrawTextAt(text, cell.right - kOwnedInset - width, cell.top + kOwnedBaseline);
}

void FrameCell(int16_t cell, int colour)
{
    const RGBColor frame = InterfaceColor(colour);
    RGBForeColor(&frame);
    FrameRect(&TradeGridCells[cell]);
}

}  // namespace

bool DrawTradeGrid(DialogRecord* dialog, int16_t gridItem, int16_t listed, int16_t scroll, int16_t selectedCell,
                   TradeGridEntryProc entry)
{
    if (dialog == nullptr || entry == nullptr) return true;
    UseInterfaceFont();
    PenSize(1, 1);
    int reads = 0;
    for (int16_t cell = 0; cell < kTradeGridCellCount && scroll + cell < listed; ++cell) {
        // Tested before each cell, so the cell of the third read is still completed. The next pass
        // starts again at the first cell, where cached pictures cost no read: eight new pictures
        // take three passes, as long as the cache keeps them.
        if (reads >= kMostPictureReads) {
            InvalDialogItem(dialog, gridItem);
            return false;
        }
        const TradeGridEntry shown = entry(static_cast<int16_t>(scroll + cell));
        if (!DrawCachedPicture(shown.pictureID, &dialog->buffer, &TradeGridIcons[cell])) ++reads;
        // The picture is given the buffer directly, while the count, label and frame draw into the
        // current port, so the dialog's port is set in between.
        SetPortDialogPort(dialog);
        DrawOwned(shown.owned, TradeGridCells[cell]);
        DrawLabel(shown.label, TradeGridCells[cell]);
        FrameCell(cell, kGridFrameColour);
    }
    // Framed last, because neighbouring cells share their border lines and a later cell's frame
    // would draw over the highlight. A pass cut short returns before this.
    if (selectedCell >= 0 && selectedCell < kTradeGridCellCount) FrameCell(selectedCell, kGridHighlightColour);
    return true;
}
