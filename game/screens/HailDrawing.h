// What the hail, payment, boarding and escort dialogs draw alike. Game
// thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/screens/ButtonBars.h"
#include "toolbox/Dialogs.h"
#include "toolbox/QuickDraw.h"

constexpr RGBColor kHailWhite{65535, 65535, 65535};
constexpr RGBColor kHailMidGrey{32768, 32768, 32768};
constexpr RGBColor kHailLightGrey{49152, 49152, 49152};
constexpr RGBColor kHailGreen{0, 65535, 0};
constexpr RGBColor kHailRed{65535, 0, 0};
constexpr RGBColor kHailOrange{65535, 26214, 0};
constexpr RGBColor kHailBlack{0, 0, 0};

// The item painted black and the interface font chosen: a pane of lines.
Rect BlackPane(DialogRecord* dialog, int16_t item);
// The text (length-prefixed) in the item as light text on dark: the item
// inset by 1 painted white, the text in black inset 4 and 2 more, the box
// inverted. With tokens the game's text tokens are filled in first.
void DrawCommBox(DialogRecord* dialog, int16_t item, const uint8_t* text, bool tokens = false);
// A line of text at the point in the colour.
void DrawLine(int16_t h, int16_t v, const std::string& text, const RGBColor& colour);
// A game text (STR# 2002) at the point in the colour.
void DrawGameText(int16_t h, int16_t v, int16_t index, const RGBColor& colour);

// The press and update events these dialogs share: a press on button n of
// the bar gives item n + 1 (-1 beside every button), an update redraws the
// dialog. False for any other event.
bool BarPressOrUpdate(DialogRecord* dialog, const EventRecord& event, const ButtonBarRow& row, ButtonBarState state,
                      int16_t* itemHit);
