// Sprites: movable images. A sprite has an array of frames, the current frame
// and where it is drawn on the work frame, the flags that drive the world's
// dirty-rectangle render, frame-animation and move timing with their
// callbacks, a draw procedure (a blitter), a collision procedure and tint
// settings.
//
// Ownership: a sprite that does not share frames owns its frame array and
// counts one reference on each frame; clones count too. Pool sprites made by
// ShareSpriteFrames point at another sprite's array without counting, so the
// array's owner must outlive them. A run-length block lives until the last
// frame that draws from it is released, whichever holder lets go last.
#pragma once

#include <cstdint>

#include "platform/MMMemoryManager.h"
#include "sprites/Blitters.h"
#include "toolbox/QuickDraw.h"

struct Sprite;
struct SpriteFrame;
struct SpriteLayer;
struct SpriteWorld;
struct GrafPort;

// May change the index of the frame about to be shown.
using FrameProcPtr = void (*)(Sprite* sprite, SpriteFrame* frame, int32_t* index);
using MoveProcPtr = void (*)(Sprite* sprite);
using CollisionProcPtr = void (*)(Sprite* sprite, Sprite* other, Rect* overlap);

struct Sprite {
    SpriteLayer* layer;  // null when in none
    Sprite* next;
    Sprite* prev;
    Sprite* nextChanged;  // the world's changed list during a render
    uint8_t visible;
    uint8_t needsDraw;
    uint8_t beingHidden;
    uint8_t skipErase;
    uint8_t firstDraw;
    Rect destRect;
    Rect oldRect;
    Rect unionRect;
    SpriteBlitter drawProc;
    SpriteFrame** frames;
    SpriteFrame* currentFrame;
    int32_t frameCount;
    int32_t frameCapacity;
    int32_t frameInterval;  // ms between animation steps; -1 none
    uint32_t lastFrameTime;
    int32_t frameStep;
    int32_t frameIndex;
    int32_t firstIndex;
    int32_t lastIndex;
    FrameProcPtr frameProc;
    int32_t moveInterval;  // ms between move steps; 0 every tick, -1 never
    uint32_t lastMoveTime;
    MoveProcPtr moveProc;
    CollisionProcPtr collisionProc;
    GrafPort* sheet;
    GrafPort* maskSheet;
    int16_t blendLevel;  // 0 opaque, 1..31 translucent, 32 additive, to 63 brighter
    int16_t redLevel;
    int16_t greenLevel;
    int16_t blueLevel;
    int16_t tintAmount;
    uint32_t tintColor;  // 5:5:5
    int16_t forcedWidth;
    int16_t forcedHeight;
    int32_t userData;
    Handle rleBlock;
    uint8_t collisionExempt;
    uint8_t ownsRleBlock;
    uint8_t framesShared;
    uint8_t separateCopy;
};

// Flags of the creators.
constexpr int32_t kSpriteWithMask = 1;  // pictures and icons: cut a mask too

// The default draw procedure: a plain copy of the frame's rectangle.
void DrawSpriteFramePlain(SpriteFrame* source, SpriteFrame* destination, const Rect* sourceRect,
                          const Rect* destinationRect);

// Creation. Codes: -108 memory, -192 resource missing, -50 damaged data,
// 101 array full, 104 no source, 107 sheet too small. On failure *sprite is
// null and nothing is left allocated.
int16_t NewSprite(Sprite** sprite, int32_t frameCapacity);
int16_t CreateSprite(Sprite** sprite);
int16_t AddSpriteFrame(Sprite* sprite, SpriteFrame* frame);
// rlëD (rlë8 on an 8-bit device) with that ID; frameLimit above 0 caps the
// frame count. The block is checked whole before any sprite is made.
int16_t CreateSpriteFromRLE(Sprite** sprite, int16_t resourceId, int32_t frameLimit, int32_t flags);
int16_t CreateSpriteFromPictures(SpriteWorld* world, Sprite** sprite, int16_t pictureId, int16_t maskId,
                                 int16_t frameWidth, int16_t frameHeight, int16_t horizontalGap, int16_t verticalGap,
                                 int32_t frameCount, int32_t flags);
int16_t CreateSpriteFromPictureFrames(SpriteWorld* world, Sprite** sprite, int16_t firstIconId, int32_t frameCount,
                                      int32_t flags);
int16_t CloneSprite(Sprite* source, Sprite** sprite);
// 0, or -1 when refused (null sprite or master, master without frames, or a
// sprite that owns a run-length block).
int16_t ShareSpriteFrames(Sprite* sprite, Sprite* master);

// Release. DisposeSprite does not unlink the sprite from its layer.
void DisposeSprite(Sprite** sprite);
void DisposeSpriteFrames(Sprite* sprite);

// Frames.
void LockSpriteFrames(Sprite* sprite);
void UnlockSpriteFrames(Sprite* sprite);
void SelectSpriteFrame(Sprite* sprite, int32_t index);
void SetSpriteFrameRange(Sprite* sprite, int32_t first, int32_t last);

// Placing and showing.
void PlaceSpriteAt(Sprite* sprite, int16_t h, int16_t v);
int16_t SetSpriteShown(Sprite* sprite, bool shown);

// Procedures.
void SetSpriteCollisionProc(Sprite* sprite, CollisionProcPtr procedure);
// 105, 106 or 113 when the first frame cannot feed the blitter (the draw
// procedure is then kept).
int16_t SetSpriteBlitter(Sprite* sprite, SpriteBlitter blitter);

// Encodes every frame's pixels and mask into one new run-length block, which
// becomes the sprite's. depth <= 0: the first frame's. 105 for a depth other
// than 8, 16 or 32, 106 for a frame without a mask, -108 for memory; the old
// block stays on failure.
int16_t CompileSpriteFrame(Sprite* sprite, int16_t depth);
