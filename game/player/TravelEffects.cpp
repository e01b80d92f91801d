/*
 * Renews what the player sees on reaching a system: a white flash, the background stars, the
 * effect sprites, the plotted route and the arrival text. The functions do not call one another,
 * and the arrival code picks those it needs. The stars and the route read the current system, so
 * the player must already have been moved when they are called; the text takes its system as an
 * argument.
 */
#include "game/player/TravelEffects.h"

#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/flow/GameLoop.h"
#include "game/player/FlightText.h"
#include "game/player/GameDate.h"
#include "game/player/GameScreenRedraw.h"
#include "game/screens/StarMapRoute.h"
#include "game/player/ShipState.h"
#include "game/player/Starfield.h"
#include "game/player/Util.h"
#include "game/ships/EffectPlacement.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Ports.h"
#include "toolbox/Present.h"
#include "toolbox/QuickDraw.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kDateJoin = 48;
constexpr int16_t kNoStellarsNote = 49;

bool SystemHasStellar(const StarSystem& place)
{
    // Unused entries hold values outside the table, so one index in range is enough.
    return std::any_of(std::begin(place.stellars), std::end(place.stellars),
                       [](int16_t s) { return s >= 0 && s < kStellarCount; });
}

}  // namespace

void FlashScreenWhite()
{
    if (!GameWorldMayDraw()) return;
    // The white goes into the screen frame alone. The work frame keeps the world, which is why the
    // copy at the end can bring it back.
    DrawIntoScreenFrame(GameWorld);
    RGBForeColor(&White);
    PaintRect(&GameWorld->screenRect);
    // The drawing colour outlasts this call, so black is restored for later drawing.
    RGBForeColor(&Black);
    PresentScreen();
    CopyFrameRect(GameWorld->workFrame, GameWorld->screenFrame, &GameWorld->originRect, &GameWorld->screenRect);
}

void ResetBackgroundStars()
{
    const int16_t here = GetCurrentSystem();
    if (SystemInTable(here) && SystemAt(here).obscurity < 0) {
        ClearStarfield();
    } else {
        InitStarfield();
    }
    ScrollStarfield(0.0f, 0.0f);
}

void HoldEffectPools()
{
    for (int flag : {kCargoBoxesHoldFlag, kExplosionsHoldFlag, kAsteroidsHoldFlag, kSparksHoldFlag})
        HoldFlags[flag] = true;
}

void ClearPlottedRoute()
{
    std::fill(std::begin(PlottedRoute), std::end(PlottedRoute), int16_t{-1});
    // The first entry is the starting point, not a hop: in system 12 the route reads 12, -1, -1
    // and so on.
    PlottedRoute[0] = GetCurrentSystem();
}

std::string SystemArrivalText(int16_t opening, int16_t systemIndex)
{
    // A system outside the table gives an empty text.
    if (!SystemInTable(systemIndex)) return {};
    const StarSystem& place = SystemAt(systemIndex);
    char date[kStringSize] = {};
    FormatDate(CurrentGameDate, date, kStringSize);
    std::string text = GameTextString(opening) + " " +
                       std::string(reinterpret_cast<const char*>(place.name + 1), place.name[0]) + " " +
                       GameTextString(kDateJoin) + " " + date + ".";
    if (!SystemHasStellar(place)) text += " " + GameTextString(kNoStellarsNote);
    return text;
}
