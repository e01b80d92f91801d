// Small drawing steps the screens share. Game thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolbox/Dialogs.h"
#include "toolbox/QuickDraw.h"

// The item's rectangle in the dialog's coordinates; empty without the item.
Rect DialogItemRect(DialogRecord* dialog, int16_t item);
// The item's top moved by dv and its bottom by bottomDv.
void MoveDialogItem(DialogRecord* dialog, int16_t item, int16_t dv, int16_t bottomDv);

// The text (at most 255 characters) drawn in the current port, font and
// colour with its baseline's left end at (h, v).
void DrawTextAt(std::string_view text, int32_t h, int32_t v);

// The interface font and size of the screens into the current port.
void UseInterfaceFont();

// The text word-wrapped in the rectangle, light on black: drawn black on
// white and inverted.
void DrawInvertedText(std::string_view text, Rect rect);
