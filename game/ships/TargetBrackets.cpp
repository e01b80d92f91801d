/*
 * Frames the player's navigation and weapon targets with four corner sprites each. Both draw
 * functions follow the same path: without a valid target they zero their zoom and hide the
 * corners, otherwise they shrink the zoom, choose a frame group and place the corners around the
 * target's view point. The zoom is added to half the target's size, so the brackets start wide and
 * settle at its edge.
 */
#include "game/ships/TargetBrackets.h"

#include <algorithm>
#include <cstdint>

#include "game/ai/AIRelations.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/flow/GameLoop.h"
#include "game/player/ShipState.h"
#include "game/player/SpriteSizes.h"
#include "game/ships/ViewPlacement.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

float NavBracketSize = 0.0f;
float TargetBracketSize = 0.0f;

namespace {

constexpr int16_t kLandingApproach = 2;
constexpr float kZoomFall = 60.0f;
// Stands in for half the sprite's size when the stellar has no visible sprite to measure.
constexpr int16_t kUnshownHalfSize = 64;
constexpr int16_t kCornerSize = 16;
// Frame groups of four corners each.
constexpr int16_t kHostileFrames = 0;
constexpr int16_t kNeutralFrames = 4;
constexpr int16_t kDominatedFrames = 4;
constexpr int16_t kFriendlyFrames = 8;
constexpr int16_t kDisabledFrames = 12;

// Entries may be null, here and in Show, and are passed over.
void Hide(Sprite* const (&brackets)[kBracketCount])
{
    for (Sprite* bracket : brackets) {
        if (bracket != nullptr) SetSpriteShown(bracket, false);
    }
}

// Stops at exactly 0: with a frame step of 1, a zoom of 100 goes to 40 and then 0.
void CloseIn(float& zoom)
{
    if (zoom > 0.0f) zoom = std::max(zoom - kZoomFall * static_cast<float>(FrameStep), 0.0f);
}

// Takes the longer side so the brackets form a square: a 50 by 30 sprite gives 25.
int16_t HalfSize(const Sprite* sprite)
{
    return static_cast<int16_t>(std::max(GetSpriteWidth(sprite), GetSpriteHeight(sprite)) / 2);
}

// Corners in the order top-left, top-right, bottom-right, bottom-left, each
// bracket standing s beyond the centre on its two sides.
void Show(Sprite* const (&brackets)[kBracketCount], int16_t frameBase, Point centre, int32_t s)
{
    // Sprites are placed by their top-left corner, so the near side also steps back by the
    // corner's own size. With the centre at 200 and s at 30, the near corner spans 154 to 170 and
    // the far one starts at 230.
    const auto nearH = static_cast<int16_t>(centre.h - s - kCornerSize);
    const auto farH = static_cast<int16_t>(centre.h + s);
    const auto nearV = static_cast<int16_t>(centre.v - s - kCornerSize);
    const auto farV = static_cast<int16_t>(centre.v + s);
    const Point corners[kBracketCount] = {{nearV, nearH}, {nearV, farH}, {farV, farH}, {farV, nearH}};
    for (int k = 0; k < kBracketCount; ++k) {
        Sprite* bracket = brackets[k];
        if (bracket == nullptr) continue;
        SetSpriteShown(bracket, true);
        // The frames of a group must follow the corner order above, since k picks both.
        SelectSpriteFrame(bracket, frameBase + k);
        PlaceSpriteAt(bracket, corners[k].h, corners[k].v);
    }
}

bool IsShipIndex(int16_t slot) { return slot >= 0 && slot < kShipSlots; }

int16_t ShipFrameBase(int16_t target)
{
    // Comes first, so a disabled ship shows as disabled whatever its allegiance.
    if (IsShipDisabled(target)) return kDisabledFrames;
    const ShipObject& ship = Ships[target];
    // A ship of the player's escorts' escorts flies with the player.
    if (ship.leader > 0 && ship.leader < kShipSlots && Ships[ship.leader].leader == 0) return kFriendlyFrames;
    // A ship led by the player but assigned to defend a stellar is not counted as an escort here;
    // it is judged by hostility below.
    if (ship.leader == 0 && ship.defendedStellar == -1) return kFriendlyFrames;
    return AIIsAttackingPlayerSide(target) ? kHostileFrames : kNeutralFrames;
}

}  // namespace

void DrawStellarTargetBracket()
{
    const ShipObject& player = Ships[0];
    const int16_t target = player.navTarget;
    // A stellar that is selected without a landing approach gets no brackets.
    if (target < 0 || target >= kStellarCount || player.navMode != kLandingApproach) {
        NavBracketSize = 0.0f;
        Hide(NavBrackets);
        return;
    }
    CloseIn(NavBracketSize);
    const Stellar& stellar = StellarAt(target);
    // The player's position is truncated before the subtraction, unlike in ViewPointOf: a stellar
    // at 50 and a player at 10.7 give 40 here, 39 there.
    const Point centre{static_cast<int16_t>(stellar.y - static_cast<int32_t>(player.y) + ViewCenter.v),
                       static_cast<int16_t>(stellar.x - static_cast<int32_t>(player.x) + ViewCenter.h)};
    const Sprite* sprite = stellar.sprite;
    const int16_t half = sprite != nullptr && sprite->visible != 0 ? HalfSize(sprite) : kUnshownHalfSize;
    // An undominated stellar uses the group from frame 0, the same one hostile ships get.
    Show(NavBrackets, stellar.dominated != 0 ? kDominatedFrames : 0, centre,
         half + static_cast<int32_t>(NavBracketSize));
}

void DrawShipTargetBracket()
{
    const int16_t target = Ships[0].target;
    if (!IsShipIndex(target)) {
        TargetBracketSize = 0.0f;
        Hide(WeaponBrackets);
        return;
    }
    CloseIn(TargetBracketSize);
    const ShipObject& ship = Ships[target];
    Show(WeaponBrackets, ShipFrameBase(target), ViewPointOf(ship.x, ship.y),
         HalfSize(ship.baseSprite) + static_cast<int32_t>(TargetBracketSize));
}
