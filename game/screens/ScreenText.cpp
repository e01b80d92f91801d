#include "game/screens/ScreenText.h"

#include <algorithm>

#include "toolbox/Fonts.h"

#include "platform/Forbidden.h"

Rect DialogItemRect(DialogRecord* dialog, int16_t item)
{
    Rect rect{};
    GetDialogItem(dialog, item, nullptr, nullptr, &rect);
    return rect;
}

void DrawTextAt(std::string_view text, int32_t h, int32_t v)
{
    MoveTo(Wrap16(h), Wrap16(v));
    DrawText(text.data(), 0, static_cast<int16_t>(std::min<size_t>(text.size(), 255)));
}
