/*
 * Keeps a layer's sprites in a doubly linked list threaded through the sprites themselves, so
 * adding and removing allocate nothing and take constant time. The layer pointer in each sprite
 * decides whether an add or a remove is allowed. The order built here is the order in which the
 * world's erase, draw and lock walks visit the sprites.
 */
#include "sprites/SpriteLayer.h"

#include "platform/MMMemoryManager.h"
#include "sprites/Assertions.h"
#include "sprites/EngineErrors.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

void Require(bool condition, int32_t line)
{
    if (!condition) FailAssertion("SpriteLayer", line);
}

}  // namespace

int16_t CreateSpriteLayer(SpriteLayer** layer)
{
    Require(layer != nullptr, __LINE__);
    *layer = reinterpret_cast<SpriteLayer*>(NewPtrClear(sizeof(SpriteLayer)));
    return *layer == nullptr ? kSpriteOutOfMemory : kSpriteNoError;
}

// Sprites still in the list would keep a layer pointer to the freed record, so they must be taken
// out first.
void DisposeSpriteLayer(SpriteLayer** layer)
{
    if (layer == nullptr || *layer == nullptr) return;
    DisposePtr(reinterpret_cast<Ptr>(*layer));
    *layer = nullptr;
}

int16_t AddSpriteToLayer(SpriteLayer* layer, Sprite* sprite)
{
    Require(layer != nullptr && sprite != nullptr, __LINE__);
    // One pair of links cannot serve two lists, so a second add, even to the same layer, is
    // refused with nothing changed.
    if (sprite->layer != nullptr) return kSpriteAlreadyInLayer;
    sprite->prev = layer->lastSprite;
    sprite->next = nullptr;
    if (layer->lastSprite != nullptr) {
        layer->lastSprite->next = sprite;
    } else {
        layer->firstSprite = sprite;
    }
    layer->lastSprite = sprite;
    sprite->layer = layer;
    // Makes the next erase pass collect the sprite, provided it is visible and its frame is
    // locked.
    sprite->needsDraw = 1;
    return kSpriteNoError;
}

int16_t RemoveSpriteFromLayer(Sprite* sprite)
{
    Require(sprite != nullptr, __LINE__);
    SpriteLayer* layer = sprite->layer;
    if (layer == nullptr) return kSpriteNotInLayer;
    // Taking B out of A, B, C joins A to C; taking out a lone sprite sets both ends of the layer
    // to null.
    if (sprite->prev != nullptr) {
        sprite->prev->next = sprite->next;
    } else {
        layer->firstSprite = sprite->next;
    }
    if (sprite->next != nullptr) {
        sprite->next->prev = sprite->prev;
    } else {
        layer->lastSprite = sprite->prev;
    }
    // Cleared so that a walk holding this sprite cannot follow stale links
    // into a layer it no longer belongs to.
    sprite->next = nullptr;
    sprite->prev = nullptr;
    sprite->layer = nullptr;
    return kSpriteNoError;
}

void SetLayerUserData(SpriteLayer* layer, WorldHookPtr hook)
{
    Require(layer != nullptr, __LINE__);
    layer->drawProc = hook;
}

void LockLayerSprites(SpriteLayer* layer)
{
    Require(layer != nullptr, __LINE__);
    for (Sprite* sprite = layer->firstSprite; sprite != nullptr; sprite = sprite->next) LockSpriteFrames(sprite);
}

void UnlockLayerSprites(SpriteLayer* layer)
{
    Require(layer != nullptr, __LINE__);
    for (Sprite* sprite = layer->firstSprite; sprite != nullptr; sprite = sprite->next) UnlockSpriteFrames(sprite);
}
