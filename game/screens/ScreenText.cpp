/*
 * Reads and shifts the rectangles of dialog items and draws text with QuickDraw calls. The text
 * goes to whatever port is current, so callers set the port, and for DrawTextAt the font and
 * colour too, beforehand.
 */
#include "game/screens/ScreenText.h"

#include <algorithm>

#include "game/data/InterfaceColors.h"
#include "game/data/Records.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

Rect DialogItemRect(DialogRecord* dialog, int16_t item)
{
    Rect rect{};
    GetDialogItem(dialog, item, nullptr, nullptr, &rect);
    return rect;
}

void MoveDialogItem(DialogRecord* dialog, int16_t item, int16_t dv, int16_t bottomDv)
{
    Rect rect = DialogItemRect(dialog, item);
    rect.top = Wrap16(rect.top + dv);
    // Separate offsets allow a resize as well as a move: dv 0 with bottomDv 10 makes the item 10
    // taller.
    rect.bottom = Wrap16(rect.bottom + bottomDv);
    SetDialogItem(dialog, item, 0, nullptr, &rect);
}

void DrawTextAt(std::string_view text, int32_t h, int32_t v)
{
    MoveTo(Wrap16(h), Wrap16(v));
    DrawText(text.data(), 0, static_cast<int16_t>(std::min<size_t>(text.size(), 255)));
}

void UseInterfaceFont()
{
    TextFont(InterfaceColors.fontA);
    TextSize(InterfaceColors.fontSizeA);
}

void DrawInvertedText(std::string_view text, Rect rect)
{
    constexpr RGBColor kBlack{0, 0, 0};
    RGBForeColor(&kBlack);
    TETextBox(text.data(), static_cast<int32_t>(text.size()), &rect);
    InvertRect(&rect);
}
