/*
 * Paints the panes, text boxes and lines that several dialogs share, and turns a press on their
 * button bar into an item number. The drawing helpers work in the current port, so the dialog's
 * port must be set before they are called, and they leave their last colour behind.
 */
#include "game/screens/HailDrawing.h"
#include "game/screens/ScreenText.h"

#include <algorithm>
#include <cstring>

#include "game/missions/MissionText.h"
#include "game/player/FlightText.h"
#include "game/screens/ButtonBars.h"
#include "platform/Text.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

Rect BlackPane(DialogRecord* dialog, int16_t item)
{
    const Rect rect = DialogItemRect(dialog, item);
    RGBForeColor(&kHailBlack);
    PaintRect(&rect);
    UseInterfaceFont();
    return rect;
}

void DrawCommBox(DialogRecord* dialog, int16_t item, const uint8_t* text, bool tokens)
{
    Rect box = DialogItemRect(dialog, item);
    InsetRect(&box, 1, 1);
    RGBForeColor(&kHailWhite);
    PaintRect(&box);
    UseInterfaceFont();
    // The text is copied to the shared work buffer and terminated because the tokens are expanded
    // there; its length is measured only afterwards, since expansion can change it.
    std::memcpy(TextWorkBuffer, text + 1, text[0]);
    TextWorkBuffer[text[0]] = 0;
    if (tokens) ExpandMissionText(false, -1);
    Rect inner = box;
    InsetRect(&inner, 4, 2);
    RGBForeColor(&kHailBlack);
    TETextBox(TextWorkBuffer, static_cast<int32_t>(std::strlen(TextWorkBuffer)), &inner);
    // Inverts exactly the box painted white above, so the one-pixel rim of the item keeps what was
    // drawn there.
    InvertRect(&box);
}

void DrawLine(int16_t h, int16_t v, const std::string& text, const RGBColor& colour)
{
    RGBForeColor(&colour);
    DrawTextAt(text, h, v);
}

void DrawGameText(int16_t h, int16_t v, int16_t index, const RGBColor& colour)
{
    DrawLine(h, v, GameTextString(index), colour);
}

bool BarPressOrUpdate(DialogRecord* dialog, const EventRecord& event, const ButtonBarRow& row, ButtonBarState state,
                      int16_t* itemHit)
{
    if (event.what == kUpdateEvent) {
        RedrawDialogs(false);
        return true;
    }
    if (event.what != kMouseDownEvent) return false;
    // A press beside the buttons still counts as handled, with item -1, so that it matches no
    // dialog item.
    const int16_t button = TrackButtonBar(dialog, row, state, event.where);
    *itemHit = button >= 0 ? static_cast<int16_t>(button + 1) : int16_t{-1};
    return true;
}
