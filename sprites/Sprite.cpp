/*
 * Manages sprite records and their arrays of frames, which several sprites may draw from. A sprite
 * either owns its array and holds one reference per frame, or borrows a master's array with
 * framesShared set and counts nothing. Run-length frames share one block, and LockSpriteFrames
 * must run before a frame's rleStream and rleRuns can be used. Changes to the position, current
 * frame or visibility set needsDraw.
 */
#include "sprites/Sprite.h"

#include <cstring>

#include "sprites/Assertions.h"
#include "sprites/EngineErrors.h"
#include "sprites/RunLength.h"
#include "sprites/RunTable.h"
#include "sprites/SpriteFrame.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Ports.h"
#include "toolbox/RLEByteOrder.h"

#include "platform/Forbidden.h"

namespace {

void Require(bool condition, int32_t line)
{
    if (!condition) FailAssertion("Sprite", line);
}

// Null means either that no slots were asked for or that memory ran out; callers test the capacity
// to tell the two apart.
SpriteFrame** NewFrameArray(int32_t capacity)
{
    if (capacity <= 0) return nullptr;
    return reinterpret_cast<SpriteFrame**>(NewPtrClear(static_cast<size_t>(capacity) * sizeof(SpriteFrame*)));
}

Sprite* NewSpriteRecord()
{
    auto* sprite = reinterpret_cast<Sprite*>(NewPtrClear(sizeof(Sprite)));
    if (sprite == nullptr) return nullptr;
    sprite->visible = 1;
    sprite->needsDraw = 1;
    sprite->drawProc = DrawSpriteFramePlain;
    sprite->frameInterval = -1;
    sprite->frameStep = 1;
    // SelectSpriteFrame uses only positive forced sizes, so -1 leaves the frame's own size in
    // force.
    sprite->forcedWidth = -1;
    sprite->forcedHeight = -1;
    return sprite;
}

// The block the sprite's frames draw from: the frames name it, so a clone made
// before the master was recompiled still finds the current one.
Handle FramesBlock(const Sprite* sprite)
{
    if (sprite->frameCount > 0 && sprite->frames[0] != nullptr) return sprite->frames[0]->rleHandle;
    return sprite->rleBlock;
}

// The shift is 0, 1 or 2 for depths 8, 16 and 32: 10 pixels at depth 32 take 40 bytes.
int32_t FrameWidthBytes(const SpriteFrame* frame) { return RectWidth(frame->frameRect) << (frame->depth >> 4); }

void IgnoreRun(const RLERun&, void*) {}

}  // namespace

void DrawSpriteFramePlain(SpriteFrame* source, SpriteFrame* destination, const Rect* sourceRect,
                          const Rect* destinationRect)
{
    Require(source != nullptr && destination != nullptr, __LINE__);
    CopyBits(source->pixMap, destination->pixMap, sourceRect, destinationRect, kModeCopy);
}

int16_t NewSprite(Sprite** sprite, int32_t frameCapacity)
{
    Require(sprite != nullptr, __LINE__);
    *sprite = nullptr;
    Sprite* made = NewSpriteRecord();
    if (made == nullptr) return kSpriteOutOfMemory;
    made->frames = NewFrameArray(frameCapacity);
    if (frameCapacity > 0 && made->frames == nullptr) {
        DisposePtr(reinterpret_cast<Ptr>(made));
        return kSpriteOutOfMemory;
    }
    made->frameCapacity = frameCapacity > 0 ? frameCapacity : 0;
    *sprite = made;
    return kSpriteNoError;
}

// Makes an empty sprite that ShareSpriteFrames can fill: framesShared keeps DisposeSprite from
// releasing frames it holds no references to.
int16_t CreateSprite(Sprite** sprite)
{
    Require(sprite != nullptr, __LINE__);
    *sprite = NewSpriteRecord();
    if (*sprite == nullptr) return kSpriteOutOfMemory;
    (*sprite)->framesShared = 1;
    return kSpriteNoError;
}

// Takes one reference on the frame for its slot. The current frame is not changed, so a caller
// still has to select one.
int16_t AddSpriteFrame(Sprite* sprite, SpriteFrame* frame)
{
    Require(sprite != nullptr && frame != nullptr, __LINE__);
    if (sprite->frames == nullptr || sprite->frameCount >= sprite->frameCapacity) return kSpriteFrameArrayFull;
    sprite->frames[sprite->frameCount++] = frame;
    ++frame->refCount;
    return kSpriteNoError;
}

int16_t CloneSprite(Sprite* source, Sprite** sprite)
{
    Require(sprite != nullptr, __LINE__);
    *sprite = nullptr;
    if (source == nullptr) return kSpriteNoSourceSprite;
    auto* made = reinterpret_cast<Sprite*>(NewPtr(sizeof(Sprite)));
    if (made == nullptr) return kSpriteOutOfMemory;
    std::memcpy(made, source, sizeof(Sprite));
    made->frames = NewFrameArray(source->frameCapacity);
    if (source->frameCapacity > 0 && made->frames == nullptr) {
        DisposePtr(reinterpret_cast<Ptr>(made));
        return kSpriteOutOfMemory;
    }
    made->layer = nullptr;
    made->next = nullptr;
    made->prev = nullptr;
    made->nextChanged = nullptr;
    made->moveProc = nullptr;
    // The flag decides ownership when a sprite has no frames to count, so only one record may
    // carry it for a block.
    made->ownsRleBlock = 0;
    // The clone counts its own references, so it owns its array even when the
    // source is a pool sprite that borrows one.
    made->framesShared = 0;
    for (int32_t i = 0; i < source->frameCount; ++i) {
        made->frames[i] = source->frames[i];
        if (made->frames[i] != nullptr) ++made->frames[i]->refCount;
    }
    *sprite = made;
    return kSpriteNoError;
}

// Points sprite at the master's own array without taking references, so the master must keep its
// frames for as long as sprite borrows them. A sprite that owns a run-length block is refused.
int16_t ShareSpriteFrames(Sprite* sprite, Sprite* master)
{
    if (sprite == nullptr || master == nullptr || master->frames == nullptr || sprite->ownsRleBlock) return -1;
    if (master->frameCount > 0 && !master->frames[0]->locked) LockSpriteFrames(master);
    if (!sprite->framesShared) {
        DisposeSpriteFrames(sprite);
        sprite->framesShared = 1;
    }
    sprite->frames = master->frames;
    sprite->frameCount = master->frameCount;
    sprite->frameCapacity = master->frameCapacity;
    sprite->sheet = master->sheet;
    sprite->maskSheet = master->maskSheet;
    sprite->rleBlock = master->rleBlock;
    // An index past the new count restarts at 0 here rather than wrapping: with 4 frames, index 5
    // gives 0, not 1.
    SelectSpriteFrame(sprite, sprite->frameIndex < sprite->frameCount ? sprite->frameIndex : 0);
    if (sprite->currentFrame != nullptr && !sprite->currentFrame->locked) LockSpriteFrames(sprite);
    sprite->tintAmount = 0;
    return kSpriteNoError;
}

void DisposeSprite(Sprite** sprite)
{
    if (sprite == nullptr || *sprite == nullptr) return;
    if (!(*sprite)->framesShared) DisposeSpriteFrames(*sprite);
    DisposePtr(reinterpret_cast<Ptr>(*sprite));
    *sprite = nullptr;
}

void DisposeSpriteFrames(Sprite* sprite)
{
    Require(sprite != nullptr, __LINE__);
    // Clones draw from the same frames and block: whoever frees the last
    // frame frees the block, so the block outlives every sprite drawing from it.
    Handle block = FramesBlock(sprite);
    bool lastFreed = false;
    // block was fetched first because FramesBlock reads frames[0], which this loop may free.
    for (int32_t i = 0; i < sprite->frameCount; ++i) {
        lastFreed = DisposeSpriteFrame(&sprite->frames[i]);
    }
    if (lastFreed) {
        DisposeFramePort(sprite->sheet);
        DisposeFramePort(sprite->maskSheet);
    }
    // Without frames there is no reference count to go by, so the ownership flag decides instead.
    const bool blockUnused = sprite->frameCount > 0 ? lastFreed : sprite->ownsRleBlock != 0;
    if (block != nullptr && blockUnused) DisposeHandle(block);
    sprite->sheet = nullptr;
    sprite->maskSheet = nullptr;
    sprite->rleBlock = nullptr;
    sprite->ownsRleBlock = 0;
    DisposePtr(reinterpret_cast<Ptr>(sprite->frames));
    sprite->frames = nullptr;
    sprite->frameCount = 0;
    sprite->frameCapacity = 0;
    sprite->currentFrame = nullptr;
}

// Locks the frames and their block, then finds each stream by walking: the length of one stream
// gives the start of the next. The frames must therefore stand in the array in the same order as
// their streams in the block.
void LockSpriteFrames(Sprite* sprite)
{
    Require(sprite != nullptr, __LINE__);
    for (int32_t i = 0; i < sprite->frameCount; ++i) LockFrame(sprite->frames[i]);
    Handle block = FramesBlock(sprite);
    if (block == nullptr) return;
    const size_t size = GetHandleSize(block);
    Require(size > kRLEHeaderSize, __LINE__);
    auto* base = reinterpret_cast<uint8_t*>(HLock(block));
    // Blocks are checked when they are made (compiled, or read and validated),
    // so a walk that fails here is a broken engine, not bad data.
    size_t offset = kRLEHeaderSize;
    for (int32_t i = 0; i < sprite->frameCount; ++i) {
        SpriteFrame* frame = sprite->frames[i];
        Require(frame->rleHandle == block, __LINE__);
        const size_t length = WalkRLEFrame(base + offset, size - offset, FrameWidthBytes(frame),
                                           RectHeight(frame->frameRect), IgnoreRun, nullptr);
        Require(length != 0, __LINE__);
        // Clones lock the frames they share again: the table of an unmoved
        // stream stays.
        if (frame->rleRuns == nullptr || frame->rleStream != base + offset) {
            DisposePtr(frame->rleRuns);
            frame->rleRuns =
                BuildRLERunTable(base + offset, length, FrameWidthBytes(frame), RectHeight(frame->frameRect));
        }
        // Set only after the test above, which needs the previous address.
        frame->rleStream = base + offset;
        offset += length;
    }
}

void UnlockSpriteFrames(Sprite* sprite)
{
    Require(sprite != nullptr, __LINE__);
    // Stream addresses and tables go before the block is unlocked, since it may move afterwards.
    for (int32_t i = 0; i < sprite->frameCount; ++i) {
        UnlockFrame(sprite->frames[i]);
        sprite->frames[i]->rleStream = nullptr;
        DisposePtr(sprite->frames[i]->rleRuns);
        sprite->frames[i]->rleRuns = nullptr;
    }
    Handle block = FramesBlock(sprite);
    if (block != nullptr) HUnlock(block);
}

// Negative indexes become 0 and large ones wrap: with 4 frames, 6 selects frame 2. The rectangle
// keeps its top left corner and takes its size from the frame or, for each dimension separately,
// from a positive forced size.
void SelectSpriteFrame(Sprite* sprite, int32_t index)
{
    Require(sprite != nullptr, __LINE__);
    // A sprite without frames (a zero frame count from data) has nothing to show.
    if (sprite->frameCount <= 0 || sprite->frames == nullptr) return;
    if (index < 0) index = 0;
    index %= sprite->frameCount;
    SpriteFrame* frame = sprite->frames[index];
    Require(frame != nullptr, __LINE__);
    int32_t width = RectWidth(frame->frameRect);
    int32_t height = RectHeight(frame->frameRect);
    if (sprite->forcedWidth > 0) width = sprite->forcedWidth;
    if (sprite->forcedHeight > 0) height = sprite->forcedHeight;
    sprite->destRect.right = Wrap16(sprite->destRect.left + width);
    sprite->destRect.bottom = Wrap16(sprite->destRect.top + height);
    sprite->currentFrame = frame;
    sprite->frameIndex = index;
    sprite->needsDraw = 1;
}

void SetSpriteFrameRange(Sprite* sprite, int32_t first, int32_t last)
{
    Require(sprite != nullptr, __LINE__);
    if ((first & 0x8000) != 0) first = 0;
    if (last > sprite->frameCapacity - 1) last = sprite->frameCapacity - 1;
    sprite->firstIndex = first;
    sprite->lastIndex = last;
    // Only an index outside the range is moved: with 3 to 5, index 1 goes to 3, 7 goes to 5, and 4
    // stays without asking for a redraw.
    if (sprite->frameIndex < first) {
        SelectSpriteFrame(sprite, first);
    } else if (sprite->frameIndex > last) {
        SelectSpriteFrame(sprite, last);
    }
}

void PlaceSpriteAt(Sprite* sprite, int16_t h, int16_t v)
{
    Require(sprite != nullptr, __LINE__);
    Rect& r = sprite->destRect;
    // The far edges come first because they need the old left and top: left 10, right 42 and h 100
    // give right 132.
    r.right = Wrap16(r.right - r.left + h);
    r.bottom = Wrap16(r.bottom - r.top + v);
    r.left = h;
    r.top = v;
    sprite->needsDraw = 1;
}

int16_t SetSpriteShown(Sprite* sprite, bool shown)
{
    if (sprite == nullptr || (sprite->visible != 0) == shown) return kSpriteNoError;
    // This test must precede the assignments below, which overwrite needsDraw and beingHidden.
    // Hiding and showing again with no draw between leaves firstDraw alone, as needsDraw is still
    // set.
    if (shown && !sprite->needsDraw && !sprite->beingHidden) sprite->firstDraw = 1;
    sprite->visible = shown ? 1 : 0;
    sprite->needsDraw = 1;
    sprite->beingHidden = shown ? 0 : 1;
    return kSpriteNoError;
}

void SetSpriteCollisionProc(Sprite* sprite, CollisionProcPtr procedure)
{
    Require(sprite != nullptr, __LINE__);
    sprite->collisionProc = procedure;
}

// Installs the blitter only if the first frame, standing for all, has what it needs; otherwise the
// previous one stays. Blitters not named here are accepted unchecked.
int16_t SetSpriteBlitter(Sprite* sprite, SpriteBlitter blitter)
{
    Require(sprite != nullptr, __LINE__);
    const SpriteFrame* frame = sprite->frameCount > 0 ? sprite->frames[0] : nullptr;
    const bool masked = blitter == BlitMaskedOr || blitter == BlitMaskedSelect;
    const bool needsPixels = masked || blitter == BlitRect;
    int16_t result = kSpriteNoError;
    if ((needsPixels || blitter == BlitRLESprite) && frame != nullptr && frame->depth < 8) {
        result = kSpriteDepthTooLow;
    }
    // Later checks replace an earlier result, so missing pixels outrank a low depth: a 1-bit frame
    // without a port gives kSpriteFrameLacksData for BlitRect.
    if (needsPixels && (frame == nullptr || frame->port == nullptr)) result = kSpriteFrameLacksData;
    if (masked && (frame == nullptr || frame->maskPort == nullptr)) result = kSpriteFrameLacksData;
    if (blitter == BlitRLESprite && (frame == nullptr || frame->rleHandle == nullptr)) {
        result = kSpriteNoRunLengthStream;
    }
    if (result == kSpriteNoError) sprite->drawProc = blitter;
    return result;
}
