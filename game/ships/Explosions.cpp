/*
 * Starts explosions and plays them from a fixed pool. CreateExplosion turns a kind into a table
 * row, scatters extra blasts for a cluster, adds the main blast and plays its sound.
 * AddExplosionEffect claims a pool entry, and DrawExplosions runs down its delay, steps through
 * its frames and releases it. A negative framePosition marks an entry as free, and adding and
 * drawing both rely on that.
 */
#include <cstdint>

#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/flow/GameLoop.h"
#include "game/player/SoundPlay.h"
#include "game/player/Util.h"
#include "game/ships/DistanceFog.h"
#include "game/ships/EffectPlacement.h"
#include "game/ships/Effects.h"
#include "game/ships/Geometry.h"
#include "platform/Truncate.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kClusterBase = 1000;
constexpr uint16_t kExplosionSoundPriority = 6;
constexpr int16_t kInnerBlastRow = 1;
constexpr int16_t kOuterBlastRow = 0;

bool IsExplosionRow(int16_t row) { return row >= 0 && row < kExplosionTypeCount; }

// The master the row's frames come from; null when the row's graphic lies
// outside the table or was not loaded.
Sprite* ExplosionMaster(int16_t row)
{
    const int16_t graphic = ExplosionTypes[row].graphic;
    if (graphic < 0 || graphic >= kExplosionGraphicCount) return nullptr;
    return ExplosionGraphics[graphic];
}

// The random draws of one blast are taken in the order x, y, delay.
void AddBlast(float x, float y, int16_t row, int32_t range, float offset, int16_t delayBase, int16_t delayRange)
{
    // Subtracting the offset centres the scatter: a range of 50 with an offset of 25 gives -25 to
    // 24.
    const float bx = x + static_cast<float>(RandomInt(range)) - offset;
    const float by = y + static_cast<float>(RandomInt(range)) - offset;
    const int16_t delay = static_cast<int16_t>(delayBase + RandomInt(delayRange));
    AddExplosionEffect(bx, by, -1, row, delay);
}

// Size 100 gives 4 inner blasts within about 25 of the centre after delays of 4 to 11, and 16
// outer ones within about 50 after 8 to 23. A size below 7 gives none, so RandomInt is not handed
// a range of zero; negative sizes skip both loops.
void AddCluster(float x, float y, int16_t size)
{
    const double s = size;
    const int inner = TruncToInt32(s * 0.04);
    for (int i = 0; i < inner; ++i)
        AddBlast(x, y, kInnerBlastRow, TruncToInt32(s * 0.5), static_cast<float>(s * 0.25), 4, 8);
    const int outer = TruncToInt32(s * 0.16);
    for (int i = 0; i < outer; ++i) AddBlast(x, y, kOuterBlastRow, size, static_cast<float>(s * 0.5), 8, 16);
}

}  // namespace

void CreateExplosion(float x, float y, int16_t kind, int16_t size, bool sound)
{
    int16_t row = kind;
    if (kind >= kClusterBase) {
        row = static_cast<int16_t>(kind - kClusterBase);
        // Kind 1005 becomes row 5. The row is checked before anything is added, as it indexes
        // ExplosionTypes below. It sets the central blast and the sound, while the scattered
        // blasts use rows 1 and 0.
        if (!IsExplosionRow(row)) return;
        AddCluster(x, y, size);
    } else if (!IsExplosionRow(row)) {
        return;
    }
    AddExplosionEffect(x, y, -1, row, 0);
    const int16_t index = ExplosionTypes[row].sound;
    if (sound && index >= 0 && index < kExplosionSoundCount)
        PlaySoundAt(ExplosionSounds[index], kExplosionSoundPriority, FloatPoint{x, y},
                    FloatPoint{Ships[0].x, Ships[0].y});
}

void AddExplosionEffect(float x, float y, int16_t, int16_t kind, int16_t delay)
{
    if (!IsExplosionRow(kind)) return;
    Sprite* master = ExplosionMaster(kind);
    if (master == nullptr) return;
    for (int i = 0; i < kExplosionEntries; ++i) {
        EffectEntry& e = Explosions[i];
        if (e.framePosition >= 0.0f) continue;
        // A failure here drops the effect instead of trying the next entry. The entry stays free
        // because framePosition has not been touched yet.
        if (e.sprite == nullptr || ShareSpriteFrames(e.sprite, master) != 0) return;
        e.kind = kind;
        e.framePosition = 0.0f;
        e.delay = delay;
        e.x = x;
        e.y = y;
        return;
    }
}

void DrawExplosions()
{
    for (int i = 0; i < kExplosionEntries; ++i) {
        EffectEntry& e = Explosions[i];
        Sprite* sprite = e.sprite;
        if (sprite == nullptr) continue;
        // The hold flag empties the whole pool, and finished entries get their sprite hidden here.
        if (e.framePosition < 0.0f || HoldFlags[kExplosionsHoldFlag]) {
            SetSpriteShown(sprite, false);
            e.framePosition = -1.0f;
            continue;
        }
        const float advance = ExplosionTypes[e.kind].frameAdvance;
        if (e.delay > 0.0f) {
            SetSpriteShown(sprite, false);
            // The delay runs at the row's own frame rate: a delay of 8 with an advance of 0.5 and
            // a FrameStep of 1 lasts 16 passes.
            if (!DisplayOnlyPass) e.delay = static_cast<float>(e.delay - advance * FrameStep);
            continue;
        }
        SetSpriteShown(sprite, true);
        SelectSpriteFrame(sprite, TruncToInt32(e.framePosition));
        PlaceEffectSprite(sprite, e.x, e.y);
        FadeSpriteByDistance(TruncToInt32(e.x), TruncToInt32(e.y), sprite);
        sprite->redLevel = sprite->greenLevel = sprite->blueLevel = 32;
        sprite->blendLevel = 32;
        if (DisplayOnlyPass) continue;
        e.framePosition = static_cast<float>(e.framePosition + advance * FrameStep);
        // With 10 frames, frame 9 stays until the position reaches 10. The entry is then free, and
        // the next pass hides the sprite unless a new explosion has claimed it.
        if (TruncToInt32(e.framePosition) >= sprite->frameCount) e.framePosition = -1.0f;
    }
}
