/*
 * Small helpers for map text that fetch entries of the map's string list, convert Pascal strings,
 * and draw or measure the result.
 */
#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/screens/ScreenText.h"
#include "game/screens/StarMapPanes.h"
#include "toolbox/Description.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

std::string MapText(int16_t entry)
{
    uint8_t text[kStringSize] = {};
    GetIndString(text, kMapTexts, entry);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The first byte gives the length, so the text needs no terminating zero and can hold at most 255
// characters.
std::string MapName(const uint8_t* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

void DrawMapText(const std::string& text, const RGBColor& colour, int32_t h, int32_t v)
{
    RGBForeColor(&colour);
    DrawTextAt(text, h, v);
}

int16_t MapTextWidth(const std::string& text)
{
    // The count is capped at 255, so a text of 300 bytes gives the width of its first 255.
    return MeasureText(text.data(), static_cast<int16_t>(std::min<size_t>(text.size(), 255)));
}

bool MapSystemExplored(int16_t sys) { return SystemInTable(sys) && SystemAt(sys).explored > 0; }
