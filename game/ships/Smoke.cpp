/*
 * Keeps smoke puffs in a fixed table of entries: one function claims a free entry and lends its
 * sprite the frames of a smoke graphic, the other ages, shows and places the entries on each call.
 * A negative framePosition marks a free entry for both, so ending a puff is enough to make its
 * slot usable again.
 */
#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/SpriteTables.h"
#include "game/flow/GameLoop.h"
#include "game/flow/Preferences.h"
#include "game/ships/DistanceFog.h"
#include "game/ships/EffectPlacement.h"
#include "game/ships/Effects.h"
#include "platform/Truncate.h"
#include "sprites/Particles.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

// Frames per unit of FrameStep. With a step of 1, a puff of kind 0 reaches position 8 and ends on
// its 32nd draw; one of kind 2 needs position 16 and ends on its 64th.
constexpr float kSmokeAdvance = 0.25f;

// The frame a puff of this kind shows at position p; -1 once its sequence
// has ended. Kinds 1 and 3 rise and fall over three frames (0, 1, 2, 2, 1, 0),
// the others run through eight; kinds 2 and 3 at half speed.
int32_t SmokeFrame(int16_t kind, int32_t p)
{
    if (kind == 1 || kind == 3) {
        const int32_t f = kind == 3 ? p / 2 : p;
        if (f < 3) return f;
        if (f < 6) return 5 - f;
        return -1;
    }
    const int32_t f = kind == 2 ? p / 2 : p;
    return f < 8 ? f : -1;
}

}  // namespace

void AddSmokeEffect(float x, float y, int16_t kind, int16_t graphic)
{
    if (Prefs.effectsOff != 0) return;
    if (graphic < 0 || graphic >= kSmokeGraphicCount || SmokeGraphics[graphic] == nullptr) return;
    for (int i = 0; i < kSmokeEntries; ++i) {
        EffectEntry& e = SmokeEntries[i];
        if (e.framePosition >= 0.0f) continue;
        // A failure here gives up the puff instead of trying the next entry. framePosition is
        // still negative, so the entry stays free.
        if (e.sprite == nullptr || ShareSpriteFrames(e.sprite, SmokeGraphics[graphic]) != 0) return;
        LockSpriteFrames(e.sprite);
        e.kind = kind;
        e.framePosition = 0.0f;
        e.delay = 0.0f;
        e.x = x;
        e.y = y;
        return;
    }
}

void DrawSparks()
{
    const bool hold = HoldFlags[kSparksHoldFlag];
    for (int i = 0; i < kSmokeEntries; ++i) {
        EffectEntry& e = SmokeEntries[i];
        Sprite* sprite = e.sprite;
        // A hold drops the running puffs, it does not pause them: their positions go back to -1,
        // so none of them reappears when the hold ends.
        if (e.framePosition < 0.0f || hold || sprite == nullptr) {
            if (sprite != nullptr) SetSpriteShown(sprite, false);
            e.framePosition = -1.0f;
            continue;
        }
        SetSpriteShown(sprite, true);
        FadeSpriteByDistance(TruncToInt32(e.x), TruncToInt32(e.y), sprite);
        sprite->redLevel = sprite->greenLevel = sprite->blueLevel = 32;
        sprite->blendLevel = 32;
        // A display-only pass redraws the puff at its present age.
        if (!DisplayOnlyPass) e.framePosition = static_cast<float>(e.framePosition + kSmokeAdvance * FrameStep);
        const int32_t frame = SmokeFrame(e.kind, TruncToInt32(e.framePosition));
        if (frame < 0) {
            SetSpriteShown(sprite, false);
            e.framePosition = -1.0f;
        } else {
            SelectSpriteFrame(sprite, frame);
        }
        PlaceEffectSprite(sprite, e.x, e.y);
    }
    if (hold) {
        ClearParticles(true);
        UpdateParticlesOnScreen(GameWorld);
        ClearParticles(false);
    }
}
