// Compiles the pixels and masks of a sprite's frames into one run-length block.
#include <algorithm>
#include <cstring>

#include "sprites/Assertions.h"
#include "sprites/EngineErrors.h"
#include "sprites/RunLength.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "toolbox/RLEByteOrder.h"

#include "platform/Forbidden.h"

namespace {

void Require(bool condition, int32_t line)
{
    if (!condition) FailAssertion("SpriteCompiler", line);
}

// Stores eight 16-bit words in the machine's own byte order: width, height, depth, a zero, the
// frame count, then three zeros. CreateSpriteFromRLE reads the count back from word 4, so the two
// must agree on this order.
void WriteHeader(uint8_t* block, int16_t width, int16_t height, int16_t depth, int16_t frameCount)
{
    const int16_t words[8] = {width, height, depth, 0, frameCount, 0, 0, 0};
    std::memcpy(block, words, sizeof words);
}

// Encodes one frame and appends its stream to the block.
int16_t AppendFrame(Handle block, SpriteFrame* frame, int16_t depth)
{
    // Locks do not nest: a single UnlockFrame undoes any number of LockFrame calls. Remembering
    // the state keeps a frame that was locked on entry locked on return.
    const bool wasLocked = frame->locked != 0;
    if (!wasLocked) LockFrame(frame);
    Require(frame->baseAddr != nullptr && frame->maskBaseAddr != nullptr, __LINE__);
    // Byte offset of the frame's top left pixel, used for both image and mask. With top 10, left
    // 4, 128 row bytes and depth 16 it is 10 * 128 + (4 << 1) = 1288.
    const int32_t offset = frame->rowTable[0] + (frame->frameRect.left << frame->depthShift);
    Handle stream = nullptr;
    int16_t result =
        EncodeRLE(frame->baseAddr + offset, frame->maskBaseAddr + offset, frame->rowBytes,
                  RectWidth(frame->frameRect) << frame->depthShift, RectHeight(frame->frameRect), depth, &stream);
    if (!wasLocked) UnlockFrame(frame);
    if (result != kSpriteNoError) return result;
    const size_t oldSize = GetHandleSize(block);
    const size_t length = GetHandleSize(stream);
    if (SetHandleSize(block, oldSize + length) == nullptr) {
        result = kSpriteOutOfMemory;
    } else {
        // The block is dereferenced only after the resize, which may have moved its bytes.
        std::memcpy(*block + oldSize, *stream, length);
    }
    DisposeHandle(stream);
    return result;
}

}  // namespace

int16_t CompileSpriteFrame(Sprite* sprite, int16_t depth)
{
    Require(sprite != nullptr, __LINE__);
    if (sprite->frameCount <= 0) return kSpriteFrameLacksData;
    if (depth <= 0) depth = sprite->frames[0]->depth;
    if (depth != 8 && depth != 16 && depth != 32) return kSpriteDepthTooLow;
    // Frame 0 speaks for the rest: the frames are taken to draw from one block, so one handle is
    // released below.
    Handle oldBlock = sprite->frames[0]->rleHandle;

    int32_t width = 0;
    int32_t height = 0;
    // The largest width and the largest height may come from different frames: 20 by 30 and 24 by
    // 10 give a header of 24 by 30.
    for (int32_t i = 0; i < sprite->frameCount; ++i) {
        width = std::max(width, RectWidth(sprite->frames[i]->frameRect));
        height = std::max(height, RectHeight(sprite->frames[i]->frameRect));
    }
    Handle block = NewHandle(kRLEHeaderSize, 0);
    if (block == nullptr) return kSpriteOutOfMemory;
    WriteHeader(reinterpret_cast<uint8_t*>(*block), static_cast<int16_t>(width), static_cast<int16_t>(height), depth,
                static_cast<int16_t>(sprite->frameCount));

    int16_t result = kSpriteNoError;
    for (int32_t i = 0; result == kSpriteNoError && i < sprite->frameCount; ++i) {
        SpriteFrame* frame = sprite->frames[i];
        // A missing mask becomes an error code here, because AppendFrame would assert on the null
        // mask address.
        result = frame->maskPort == nullptr ? kSpriteFrameLacksData : AppendFrame(block, frame, depth);
    }
    if (result != kSpriteNoError) {
        DisposeHandle(block);
        return result;
    }
    // The frames are pointed at the new block only once it is complete, so a
    // failure leaves them on the old one.
    const bool streamsBound = sprite->frames[0]->rleStream != nullptr;
    for (int32_t i = 0; i < sprite->frameCount; ++i) {
        sprite->frames[i]->rleHandle = block;
        sprite->frames[i]->rleStream = nullptr;
        // The run tables describe the old streams, so they are dropped with them.
        DisposePtr(sprite->frames[i]->rleRuns);
        sprite->frames[i]->rleRuns = nullptr;
    }
    if (oldBlock != nullptr) DisposeHandle(oldBlock);
    sprite->rleBlock = block;
    sprite->ownsRleBlock = 1;
    // Locked frames drew from the old block: give them their new streams.
    if (streamsBound) LockSpriteFrames(sprite);
    return kSpriteNoError;
}
