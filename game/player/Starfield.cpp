/*
 * Scatters stars over a world-sized area centred on the player and shifts them as the view moves.
 * InitStarfield fills the front of the fixed table and hides the rest, and ScrollStarfield then
 * moves the entries that are visible and have depth. Star positions are in the same coordinates as
 * the ships, so the player's ship must already be in place when the stars are laid out.
 */
#include "game/player/Starfield.h"

#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/flow/Preferences.h"
#include "game/player/ShipState.h"
#include "game/player/Util.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteWorld.h"

#include "platform/Forbidden.h"

namespace {

constexpr double kStarsPer600Rows = 20.0;
constexpr int16_t kDepthSteps = 35;
constexpr float kDepthUnit = 0.01f;

bool SystemHasNoStars()
{
    const int16_t systemIndex = GetCurrentSystem();
    // An unknown system or an unloaded table gives false, so stars are still placed.
    return Systems != nullptr && systemIndex >= 0 && systemIndex < kSystemCount && SystemAt(systemIndex).obscurity < 0;
}

// The 768-pixel world of the largest mode would ask for 25 stars; the table
// holds 20.
int StarCount(int32_t height)
{
    if (StarGraphic == nullptr || StarGraphic->frameCount <= 0) return 0;
    // A height of 450 gives 15 stars. The cap also keeps the caller's loop within the table.
    return std::min(static_cast<int>(height / 600.0 * kStarsPer600Rows), kStarfieldCount);
}

void PlaceStar(StarfieldTable& star, int16_t width, int16_t height)
{
    star.visible = 1;
    star.frame = RandomInt(static_cast<int16_t>(StarGraphic->frameCount));
    // For a width of 800 the offset from the ship runs from -400 to 399.
    star.x = RandomInt(width) + Ships[0].x - static_cast<float>(width / 2);
    star.y = RandomInt(height) + Ships[0].y - static_cast<float>(height / 2);
    // Depths run from 0 to 0.34 in steps of 0.01. With the preference off every depth is 0, and
    // ScrollStarfield leaves those stars where they are.
    star.depthFactor = Prefs.starfieldOn != 0 ? RandomInt(kDepthSteps) * kDepthUnit : 0.0f;
}

}  // namespace

void InitStarfield()
{
    if (SystemHasNoStars()) {
        ClearStarfield();
        return;
    }
    // StarCount checks the star graphic itself, so without one the loop still runs and hides every
    // entry.
    if (GameWorld == nullptr || Starfield == nullptr || Ships == nullptr) return;
    const int16_t width = static_cast<int16_t>(RectWidth(GameWorld->originRect));
    const int16_t height = static_cast<int16_t>(RectHeight(GameWorld->originRect));
    const int count = StarCount(height);
    for (int i = 0; i < kStarfieldCount; ++i) {
        if (i < count) {
            PlaceStar(Starfield[i], width, height);
        } else {
            Starfield[i].visible = 0;
        }
    }
}

void ClearStarfield()
{
    if (Starfield == nullptr) return;
    for (int i = 0; i < kStarfieldCount; ++i) Starfield[i].visible = 0;
}

void ScrollStarfield(float dx, float dy)
{
    if (Starfield == nullptr) return;
    for (int i = 0; i < kStarfieldCount; ++i) {
        StarfieldTable& star = Starfield[i];
        // Besides hidden entries, this skips stars of depth 0, which stay fixed in world
        // coordinates.
        if (star.visible == 0 || star.depthFactor <= 0.0f) continue;
        star.x -= star.depthFactor * dx;
        star.y -= star.depthFactor * dy;
    }
}
