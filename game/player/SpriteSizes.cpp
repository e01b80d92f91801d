#include "game/player/SpriteSizes.h"

#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kNoFrameSize = 32;

}  // namespace

int16_t GetSpriteWidth(const Sprite* sprite)
{
    if (sprite == nullptr || sprite->frames == nullptr || sprite->frameIndex < 0 ||
        sprite->frameIndex >= sprite->frameCount || sprite->frames[sprite->frameIndex] == nullptr) {
        return kNoFrameSize;
    }
    return RectWidth(sprite->frames[sprite->frameIndex]->frameRect);
}
