/*
 * Measures sprites and supplies a fixed size where there is nothing to measure. The width and
 * height calls take a sprite and use its current frame, while the stellar and ship class calls
 * first look the sprite up in the tables and then use its height. Those lookups also write a
 * warning to the debug log when they fall back. Each table and index is checked before it is used,
 * so the calls also work before the records are loaded.
 */
#include "game/player/SpriteSizes.h"

#include <algorithm>
#include <string>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/SpriteTables.h"
#include "game/flow/DebugLog.h"
#include "game/player/ShipState.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kNoFrameSize = 32;
constexpr int16_t kNoStellarSize = 150;
constexpr int16_t kNoShipClassSize = 75;

const SpriteFrame* CurrentFrame(const Sprite* sprite)
{
    if (sprite == nullptr || sprite->frames == nullptr || sprite->frameIndex < 0 ||
        sprite->frameIndex >= sprite->frameCount) {
        return nullptr;
    }
    return sprite->frames[sprite->frameIndex];
}

// Weaker than CurrentFrame, as it ignores the frame index. A sprite that passes here with an index
// out of range is measured as 32, not as the caller's own fallback, and without a warning.
bool HasFrames(const Sprite* sprite)
{
    return sprite != nullptr && sprite->frames != nullptr && sprite->frameCount > 0;
}

bool StellarInSystem(int16_t stellar, int16_t systemIndex)
{
    if (Systems == nullptr || systemIndex < 0 || systemIndex >= kSystemCount) return false;
    const int16_t* stellars = SystemAt(systemIndex).stellars;
    // Searches all 16 entries; reaching the end pointer means the stellar is not in the system.
    return std::find(stellars, stellars + 16, stellar) != stellars + 16;
}

void WarnNoSprite(const char* what, int16_t index)
{
    // The log shows the index plus 128, so index 0 is reported as 128.
    const std::string line = std::string("warning: tried to get size of nonexistent sprite for ") + what +
                             std::to_string(index + 128) + "\n";
    DebugLogString(line.c_str());
}

}  // namespace

int16_t GetSpriteWidth(const Sprite* sprite)
{
    const SpriteFrame* frame = CurrentFrame(sprite);
    return frame != nullptr ? static_cast<int16_t>(RectWidth(frame->frameRect)) : kNoFrameSize;
}

int16_t GetSpriteHeight(const Sprite* sprite)
{
    const SpriteFrame* frame = CurrentFrame(sprite);
    return frame != nullptr ? static_cast<int16_t>(RectHeight(frame->frameRect)) : kNoFrameSize;
}

int16_t GetSpriteSize(const Sprite* sprite)
{
    if (sprite == nullptr) return kNoFrameSize;
    // Uses the rectangle the sprite is placed in, not its current frame, so the result can differ
    // from the width and height calls.
    return static_cast<int16_t>(std::max(RectWidth(sprite->destRect), RectHeight(sprite->destRect)));
}

int16_t GetStellarSpriteSize(int16_t stellar)
{
    if (stellar >= 0 && stellar < kStellarCount && Stellars != nullptr &&
        StellarInSystem(stellar, GetCurrentSystem())) {
        const int16_t graphic = StellarAt(stellar).graphic;
        if (graphic >= 0 && graphic < kStellarGraphicCount && HasFrames(StellarGraphics[graphic]))
            return GetSpriteHeight(StellarGraphics[graphic]);
    }
    // Reached from a bad index, a stellar in another system and a graphic without frames alike.
    WarnNoSprite("stellar ", stellar);
    return kNoStellarSize;
}

int16_t GetShipClassSpriteSize(int16_t shipClass)
{
    if (shipClass >= 0 && shipClass < kShipClassCount && ShipClasses != nullptr) {
        // A class may take its sprite from another class, so the source index is checked
        // separately from the class itself.
        const int16_t source = ShipClasses[shipClass].spriteSourceClass;
        if (source >= 0 && source < kShipClassCount && HasFrames(ShipMasterSprites[kShipBaseSprite][source]))
            return GetSpriteHeight(ShipMasterSprites[kShipBaseSprite][source]);
    }
    WarnNoSprite("ship class ", shipClass);
    return kNoShipClassSize;
}
