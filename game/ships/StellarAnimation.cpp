#include "game/player/Approach.h"
#include "game/ships/StellarAnimation.h"

#include <algorithm>
#include <cmath>

#include "game/ai/AIRelations.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteLoading.h"
#include "game/data/SpriteTables.h"
#include "game/flow/GameLoop.h"
#include "game/player/ShipState.h"
#include "game/player/SpriteSizes.h"
#include "game/player/StellarStatus.h"
#include "game/player/Util.h"
#include "game/ships/DistanceFog.h"
#include "game/ships/StellarSprites.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

constexpr float kOpenReach = 1.1f;  // an opening stellar holds open a little farther

// Whether a frame in first..count-1 differs from both a and b, so that a
// random draw of one ends.
bool CanDraw(int16_t first, int16_t count, int16_t a, int16_t b)
{
    for (int16_t f = first; f < count; ++f) {
        if (f != a && f != b) return true;
    }
    return false;
}

int16_t DrawFrame(int16_t first, int16_t count, int16_t a, int16_t b)
{
    int16_t f;
    do {
        f = static_cast<int16_t>(first + RandomInt(count - first));
    } while (f == a || f == b);
    return f;
}

bool Random(const Stellar& s) { return (s.flags2 & kStellarRandomFrames) != 0; }
bool Blinks(const Stellar& s) { return (s.flags2 & kStellarBlinks) != 0; }

// The delay of the frame shown, held longer on the biased frame.
float FrameDelay(const Stellar& s, int16_t biasedFrame)
{
    float delay = s.animDelay;
    if (s.currentFrame == biasedFrame && s.frame0Bias > 1) delay *= s.frame0Bias;
    return delay;
}

// Moves on to the next frame of a loop over first..count-1 (the whole sheet
// or an open stellar's loop); a blinking loop shows rest between its frames.
void NextInLoop(Stellar& s, int16_t count, int16_t first, int16_t rest)
{
    // A draw that no frame can meet would never end: the loop's order
    // picks then.
    const auto step = [&](int16_t below, int16_t raiseTo, int16_t avoid) {
        if (Random(s) && CanDraw(first, count, avoid, s.currentFrame)) {
            s.nextFrame = DrawFrame(first, count, avoid, s.currentFrame);
            return;
        }
        s.nextFrame = static_cast<int16_t>((s.nextFrame + 1) % count);
        if (s.nextFrame < below) s.nextFrame = raiseTo;
    };
    if (!Blinks(s)) {
        s.currentFrame = s.nextFrame;
        step(first, first, -1);
    } else if (s.currentFrame == rest) {
        s.currentFrame = s.nextFrame;
        // A loop of one frame has no frame after its rest frame to go to.
        const auto after = static_cast<int16_t>(rest + 1 < count ? rest + 1 : rest);
        step(std::max<int16_t>(first, 1), after, rest);
    } else {
        s.currentFrame = rest;
    }
}

bool ShipNear(const ShipObject& ship, const Stellar& s, float reach)
{
    return std::fabs(ship.x - s.x) <= reach && std::fabs(ship.y - s.y) <= reach;
}

bool StellarIsOpen(int16_t index, const Sprite* sprite, int16_t openFrame)
{
    if (ApproachStellar == index && ApproachCount > 0) return true;
    const Stellar& s = StellarAt(index);
    float reach = 2.0f * GetSpriteWidth(sprite);
    if (s.currentFrame >= openFrame) reach = std::trunc(reach * kOpenReach);
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        const ShipObject& ship = Ships[slot];
        if (ship.active == 0 || IsShipDisabled(slot)) continue;
        const bool coming = (AIIsEmerging(slot) && ship.navTarget == index) || AIIsGoingToStellar(slot, index);
        if (coming && ShipNear(ship, s, reach)) return true;
    }
    return false;
}

void ShowStellar(int16_t index, Sprite* sprite)
{
    Stellar& s = StellarAt(index);
    const bool destroyed = StellarIsDestroyed(index);
    const bool animates = destroyed == ((s.flags2 & kStellarAnimatesDestroyed) != 0);
    const int16_t type = StellarGraphicType(index);
    if (type >= 0) {
        LoadStellarSprite(type);
        Sprite* graphic = StellarGraphics[type];
        if (graphic != nullptr && sprite->frames != graphic->frames) ShareSpriteFrames(sprite, graphic);
    }
    // A destroyed stellar may show another graphic than the one it was bound with.
    s.frameCount = static_cast<int16_t>(sprite->frameCount);
    if (animates && s.frameCount > 1) {
        s.animTimer += static_cast<float>(FrameStep);
        if ((s.flags2 & kStellarOpens) == 0) {
            StepStellarFrames(s, s.frameCount);
        } else {
            const bool open = StellarIsOpen(index, sprite, StellarOpenFrame(s, s.frameCount));
            StepOpeningStellar(s, s.frameCount, open);
        }
        SelectSpriteFrame(sprite, s.currentFrame);
    } else {
        SelectSpriteFrame(sprite, 0);
    }
    sprite->blendLevel = sprite->redLevel = sprite->greenLevel = sprite->blueLevel = 0;
    FadeSpriteByDistance(s.x, s.y, sprite);
    PlaceStellarSprite(index, sprite);
}

}  // namespace

int16_t StellarOpenFrame(const Stellar& s, int16_t count)
{
    const int16_t h = s.landscapePicture;
    return h < 1 || h >= count - 1 ? static_cast<int16_t>(count / 2) : h;
}

void StepStellarFrames(Stellar& s, int16_t count)
{
    if (s.animTimer < FrameDelay(s, 0)) return;
    s.animTimer = 0.0f;
    NextInLoop(s, count, 0, 0);
}

void StepOpeningStellar(Stellar& s, int16_t count, bool open)
{
    const int16_t h = StellarOpenFrame(s, count);
    if (open) {
        if (s.animTimer < FrameDelay(s, h)) return;
        s.animTimer = 0.0f;
        if (s.currentFrame < h) {
            s.nextFrame = ++s.currentFrame;
        } else {
            NextInLoop(s, count, h, h);
        }
        return;
    }
    if (s.animTimer < s.animDelay) return;
    s.animTimer = 0.0f;
    if (s.currentFrame < h) {
        if (s.currentFrame > 0) --s.currentFrame;
    } else if (!Random(s) && s.currentFrame < count - 1) {
        ++s.currentFrame;
    } else {
        s.currentFrame = static_cast<int16_t>(h - 1);
    }
}

void DrawStellars()
{
    if (Stellars == nullptr || Ships == nullptr) return;
    for (Sprite* sprite : StellarSprites) {
        if (sprite == nullptr || sprite->visible == 0 || sprite->userData < 0 || sprite->userData >= kStellarCount)
            continue;
        ShowStellar(static_cast<int16_t>(sprite->userData), sprite);
    }
}
