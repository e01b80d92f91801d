/*
 * Copies the current system's background colour into the drawing state, with a fallback when the
 * player's system index is outside the table: system 0 for the flight view, black for text.
 */
#include "game/player/BackColors.h"

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/player/ShipState.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

bool InSystemTable(int16_t systemIndex) { return Systems != nullptr && systemIndex >= 0 && systemIndex < kSystemCount; }

RGBColor SystemColor(int16_t systemIndex)
{
    const RecordColor& c = SystemAt(systemIndex).backColor;
    return RGBColor{c.red, c.green, c.blue};
}

}  // namespace

void SetSystemBackColor()
{
    int16_t systemIndex = GetCurrentSystem();
    if (!InSystemTable(systemIndex)) systemIndex = 0;
    // Index 0 fails only when the Systems table is null; the colours then stay as they were.
    if (!InSystemTable(systemIndex)) return;
    const RGBColor colour = SystemColor(systemIndex);
    RGBForeColor(&colour);
    if (GameWorld != nullptr) SetWorldBackColor(GameWorld, &colour);
}

void SetSystemTextBackColor()
{
    const int16_t systemIndex = GetCurrentSystem();
    const RGBColor colour = InSystemTable(systemIndex) ? SystemColor(systemIndex) : Black;
    RGBBackColor(&colour);
}
