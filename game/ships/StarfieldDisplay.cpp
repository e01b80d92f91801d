/*
 * Shows the starfield round the player: each visible star gets its frame, a tint level, a wrap
 * from one side of the view to the other and a place on screen. The level is worked out once per
 * call from the current system's haze and shared by the stars. The wrap must come before the
 * placement, as it judges a star by the rectangle its sprite still holds and moves the world
 * position that the placement then uses.
 */
#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/player/ShipState.h"
#include "game/player/SpriteSizes.h"
#include "game/player/Util.h"
#include "game/ships/FlightBackground.h"
#include "game/ships/ViewPlacement.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteWorld.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kFullLevel = 32;
constexpr float kHazeScale = 0.9f;
constexpr int16_t kLowestHazeLevel = 2;
constexpr int16_t kHighestHazeLevel = 29;

// When no system can be read the haze counts as 0, which gives the stars level 32.
int16_t CurrentHaze()
{
    const int16_t systemIndex = GetCurrentSystem();
    if (Systems == nullptr || systemIndex < 0 || systemIndex >= kSystemCount) return 0;
    return SystemAt(systemIndex).obscurity;
}

void Tint(Sprite* sprite, int16_t level)
{
    if (sprite->drawProc != BlitRLESpriteTinted) SetSpriteBlitter(sprite, BlitRLESpriteTinted);
    sprite->blendLevel = kFullLevel;
    sprite->tintAmount = 0;
    sprite->redLevel = sprite->greenLevel = sprite->blueLevel = level;
}

// Centres the random range on the player: for a span of 800, a draw of 0 lands 400 before the
// player and a draw of 799 lands 399 past. A span below 1 is drawn as 1.
float NewCrossPosition(float player, int32_t span)
{
    return player + static_cast<float>(RandomInt(static_cast<int16_t>(std::max<int32_t>(span, 1)))) -
           static_cast<float>(span / 2);
}

// A star more than twice its size off one side of the view comes back in on
// the other, at a new place along that side.
void Wrap(StarfieldTable& star, int32_t worldWidth, int32_t worldHeight)
{
    const Sprite* sprite = star.sprite;
    const int32_t w = GetSpriteWidth(sprite);
    const int32_t h = GetSpriteHeight(sprite);
    const int32_t centreH = sprite->destRect.left + w / 2;
    // The shift is the view plus two sprite sizes, so the star lands just inside the far side. A
    // star 10 wide in a view 800 wide, with its centre at -21, moves 820 right to 799.
    if (centreH < -2 * w) {
        star.x += static_cast<float>(2 * w + worldWidth);
        star.y = NewCrossPosition(Ships[0].y, worldHeight);
    } else if (centreH > 2 * w + worldWidth) {
        star.x -= static_cast<float>(2 * w + worldWidth);
        star.y = NewCrossPosition(Ships[0].y, worldHeight);
    }
    const int32_t centreV = sprite->destRect.top + h / 2;
    if (centreV < -2 * h) {
        star.y += static_cast<float>(2 * h + worldHeight);
        star.x = NewCrossPosition(Ships[0].x, worldWidth);
    } else if (centreV > 2 * h + worldHeight) {
        star.y -= static_cast<float>(2 * h + worldHeight);
        star.x = NewCrossPosition(Ships[0].x, worldWidth);
    }
}

// Stars dim with the system's haze: 32 without haze, else 2..29.
int16_t StarLevelForHaze(int16_t haze)
{
    if (haze == 0) return kFullLevel;
    // The product is cut to a whole number, then held in range: haze 15 gives 13, haze 1 gives 0
    // and is raised to 2, haze 40 is held at 29.
    const auto level = static_cast<int16_t>(haze * kHazeScale);
    return std::clamp(level, kLowestHazeLevel, kHighestHazeLevel);
}

}  // namespace

void DrawStarfield()
{
    if (Starfield == nullptr || GameWorld == nullptr) return;
    const int32_t worldWidth = RectWidth(GameWorld->screenRect);
    const int32_t worldHeight = RectHeight(GameWorld->screenRect);
    const int16_t level = StarLevelForHaze(CurrentHaze());
    for (int i = 0; i < kStarfieldCount; ++i) {
        StarfieldTable& star = Starfield[i];
        Sprite* sprite = star.sprite;
        if (sprite == nullptr) continue;
        // A hidden star is neither wrapped nor placed, so its world position stays as it was.
        if (star.visible == 0) {
            SetSpriteShown(sprite, false);
            continue;
        }
        SetSpriteShown(sprite, true);
        SelectSpriteFrame(sprite, star.frame);
        Tint(sprite, level);
        Wrap(star, worldWidth, worldHeight);
        PlaceSpriteAtWorld(sprite, star.x, star.y, GetSpriteWidth(sprite), GetSpriteHeight(sprite));
    }
}
