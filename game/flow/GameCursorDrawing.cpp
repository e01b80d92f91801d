// The cursor sprite that stands for the mouse in flight: it lights up when
// the mouse moves, spins over something the player could pick, and fades
// away when the mouse rests.

#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/flow/GameLoop.h"
#include "game/flow/GameLoopState.h"
#include "game/player/Cloaking.h"
#include "game/player/GameCursor.h"
#include "game/player/ShipState.h"
#include "platform/Events.h"
#include "platform/GameWindow.h"
#include "platform/Ticks.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "toolbox/EventServices.h"

#include "platform/Forbidden.h"

// Runs from 0, where the sprite is hidden, to kFullBrightness. EnterFlight sets it to 0, so the
// cursor stays dark until the mouse moves or a button is down.
int16_t CursorBrightness = 0;

namespace {

constexpr int16_t kFullBrightness = 32;
// Target rectangles narrower than this are grown, so small ships can be hit.
constexpr int32_t kSmallTarget = 48;
constexpr int16_t kTargetGrowth = 16;
constexpr uint32_t kTicksPerCursorFrame = 3;
constexpr uint32_t kRestTicks = 60;
constexpr int16_t kCursorTranslucency = 28;
constexpr uint16_t kStealthClassFlag = 0x0004;

Point gLastMouse{};
uint32_t gLastMoveTick = 0;

bool Contains(const Sprite* sprite, Point mouse)
{
    if (sprite == nullptr) return false;
    // Works on a copy, so growing the rectangle leaves the sprite's own one alone.
    Rect r = sprite->destRect;
    // Only the width decides, but both directions grow: a target 20 wide becomes 52, one of 47
    // becomes 79, and one of 48 stays as it is.
    if (RectWidth(r) < kSmallTarget) InsetRect(&r, -kTargetGrowth, -kTargetGrowth);
    return PtInRect(mouse.h, mouse.v, &r);
}

bool IsPickableShip(int16_t slot, int16_t systemIndex)
{
    const ShipObject& ship = Ships[slot];
    if (ship.active == 0 || IsShipDestroyed(slot) || ship.systemIndex != systemIndex) return false;
    // The player's own ship can be picked only while it has a target.
    if (slot == 0 && Ships[0].target < 0) return false;
    // A cloaked ship still counts as seen if the player can see cloaked ships, if it follows the
    // player, or if it is the player's own.
    const bool seen = !IsShipCloaked(slot) || CanSeeCloaked(0) || ship.leader == 0 || slot == 0;
    const bool stealth = ship.shipClass >= 0 && ship.shipClass < kShipClassCount &&
                         (ShipClasses[ship.shipClass].flags2 & kStealthClassFlag) != 0;
    return seen && (!stealth || CanTargetStealthClass(0));
}

bool OverTarget(Point mouse)
{
    const int16_t systemIndex = Ships[0].systemIndex;
    for (int16_t slot = 0; slot < kShipSlots; ++slot) {
        if (IsPickableShip(slot, systemIndex) && Contains(Ships[slot].baseSprite, mouse)) return true;
    }
    // Stellars are not tested during a jump. The range check must come before SystemAt is given
    // the index.
    if (Ships[0].jumpTimer > 0.0f || systemIndex < 0 || systemIndex >= kSystemCount) return false;
    for (int i = 0; i < kStellarSpriteCount; ++i) {
        const Sprite* sprite = StellarSprites[i];
        // Sprite i belongs to entry i of the system's stellar list, and a negative entry is empty.
        if (SystemAt(systemIndex).stellars[i] < 0 || sprite == nullptr || sprite->visible == 0) continue;
        if (Contains(sprite, mouse)) return true;
    }
    return false;
}

// A cursor stream of no frames has nothing to step through.
void StepCursorFrame(Sprite* cursor, bool overTarget, uint32_t now)
{
    if (cursor->frameCount <= 0) return;
    if (!overTarget) {
        SelectSpriteFrame(cursor, 0);
        return;
    }
    // The unsigned difference stays right when the tick count wraps past its maximum.
    if (now - CursorFrameTick < kTicksPerCursorFrame) return;
    CursorFrameTick = now;
    // The modulo leads from the last frame back to 0: with 8 frames, 7 is followed by 0.
    SelectSpriteFrame(cursor, (cursor->frameIndex + 1) % cursor->frameCount);
}

void ShowCursorSprite(Sprite* cursor, Point mouse)
{
    const Rect& r = cursor->destRect;
    PlaceSpriteAt(cursor, static_cast<int16_t>(mouse.h - RectWidth(r) / 2),
                  static_cast<int16_t>(mouse.v - RectHeight(r) / 2));
    cursor->blendLevel = kCursorTranslucency;
    // Brightness starts at 32 but the tint is capped at 28, so the first four steps of a fade do
    // not show.
    cursor->redLevel = cursor->greenLevel = cursor->blueLevel = std::min(kCursorTranslucency, CursorBrightness);
    SetSpriteShown(cursor, true);
}

}  // namespace

void ResetGameCursorMotion(int32_t h, int32_t v, uint32_t tick)
{
    // Point holds v before h. Storing the position here keeps the next DrawGameCursor from taking
    // it for a movement.
    gLastMouse = Point{static_cast<int16_t>(v), static_cast<int16_t>(h)};
    gLastMoveTick = tick;
}

void DrawGameCursor()
{
    Point mouse{};
    GetMouse(&mouse);
    const bool inWindow = MainWindow != nullptr && PtInRect(mouse.h, mouse.v, &MainWindow->pixMap.bounds);
    if (inWindow) {
        HideGameCursor();
    } else {
        ShowGameCursor();
    }
    const uint32_t now = TickCount();
    // A pressed button counts as movement, so holding one keeps the cursor lit.
    if (mouse.h != gLastMouse.h || mouse.v != gLastMouse.v || GetMouseButtons() != 0) {
        gLastMouse = mouse;
        gLastMoveTick = now;
        CursorBrightness = kFullBrightness;
    }
    CursorBrightness = std::clamp<int16_t>(CursorBrightness, 0, kFullBrightness);

    Sprite* cursor = CursorSprite;
    if (cursor == nullptr) return;
    if (!AppActive || GameCursorHidden != 1 || CursorBrightness <= 0) {
        SetSpriteShown(cursor, false);
        return;
    }
    StepCursorFrame(cursor, OverTarget(mouse), now);
    ShowCursorSprite(cursor, mouse);
    // Fading takes one level per call, so 32 calls lead from full to hidden. It starts after 60
    // ticks of rest, or at once when a flight key was used, but a moving mouse restores full
    // brightness on the next call.
    if (now - gLastMoveTick > kRestTicks || FlightKeyUsed) --CursorBrightness;
}
