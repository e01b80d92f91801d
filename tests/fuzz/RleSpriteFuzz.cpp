// rlëD resources come from plug-ins: any bytes, stored as one, must either be
// refused by CreateSpriteFromRLE with a code or make a sprite whose every
// frame draws - plainly, tinted, whole and cut by every edge - without
// touching a pixel outside the destination frame.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/MMMemoryManager.h"
#include "sprites/Blitters.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "toolbox/Ports.h"
#include "toolbox/ResType.h"
#include "toolbox/ResourceWriter.h"
#include "toolbox/Resources.h"
#include "tests/fuzz/ScratchFile.h"

#include "platform/Forbidden.h"

namespace {

// Both bytes are equal, so the pattern reads the same in either byte order.
constexpr uint16_t kOutside = 0x5A5A;
constexpr int16_t kPortWidth = 72;
constexpr int16_t kPortHeight = 56;

bool Started()
{
    MM_SetBudget(64u << 20);
    MM_Start();
    return true;
}

// A 16-bit destination frame inset by 4 pixels in its port; the border
// must keep its pattern.
SpriteFrame* MakeCanvas()
{
    SpriteFrame* frame = nullptr;
    const Rect rect{4, 4, kPortHeight - 4, kPortWidth - 4};
    // On failure the caller gets null and skips the drawing, but still disposes of the sprite and
    // closes the file.
    if (CreateSpriteFrame(nullptr, &frame, &rect, 16, true) != 0) return nullptr;
    // Locked before baseAddr is read, and left locked through the drawing and the border check.
    LockFrame(frame);
    const PixMap* pm = frame->pixMap;
    for (int32_t y = 0; y < pm->height; ++y) {
        // rowBytes counts bytes, so the row offset is added before the cast to 16-bit pixels.
        auto* row = reinterpret_cast<uint16_t*>(pm->baseAddr + y * pm->rowBytes);
        for (int32_t x = 0; x < pm->width; ++x) row[x] = kOutside;
    }
    return frame;
}

void CheckBorder(const SpriteFrame* canvas)
{
    const PixMap* pm = canvas->pixMap;
    const Rect& inside = canvas->frameRect;
    for (int32_t y = 0; y < pm->height; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(pm->baseAddr + y * pm->rowBytes);
        for (int32_t x = 0; x < pm->width; ++x) {
            // Bottom and right are exclusive: with a frame from 4 to 52, row 51 is inside and row
            // 52 is already border.
            const bool within = y >= inside.top && y < inside.bottom && x >= inside.left && x < inside.right;
            if (!within && row[x] != kOutside) __builtin_trap();
        }
    }
}

// One input byte sets several levels at once: 0xA5 gives blend 37, red 41 and tint amount 5.
void DrawEveryFrame(Sprite* sprite, SpriteFrame* canvas, uint8_t tint)
{
    sprite->blendLevel = static_cast<int16_t>(tint & 0x3F);
    sprite->redLevel = static_cast<int16_t>(tint >> 2);
    sprite->greenLevel = 32;
    sprite->blueLevel = 32;
    sprite->tintAmount = static_cast<int16_t>(tint & 7);
    sprite->tintColor = 0x7C1F;
    // Each pair is x, then y, so the rectangle below takes at[1] as its top. On a canvas frame
    // spanning 4 to 68 across and 4 to 52 down, the first placement holds a sprite of up to 58 by
    // 42 whole, the second and third start beyond the left and top edges, the fourth crosses the
    // right edge once wider than 8 and the bottom once taller than 7, and the last starts outside
    // the top left corner.
    const int16_t placements[][2] = {{10, 10}, {-20, 5}, {40, -30}, {60, 45}, {-3, -3}};
    // Enough frames to reach every stream, few enough to stay quick.
    const int32_t frames = sprite->frameCount < 64 ? sprite->frameCount : 64;
    for (int32_t i = 0; i < frames; ++i) {
        SelectSpriteFrame(sprite, i);
        const Rect& f = sprite->currentFrame->frameRect;
        for (const auto& at : placements) {
            // The destination keeps the frame's own size, so the blits clip but never scale.
            const Rect dest{at[1], at[0], static_cast<int16_t>(at[1] + RectHeight(f)),
                            static_cast<int16_t>(at[0] + RectWidth(f))};
            BlitRLESprite(sprite->currentFrame, canvas, &f, &dest);
            // The tinted blit takes no sprite argument; CurrentSprite is set around it to supply
            // the levels chosen above, and cleared so that it never outlasts the sprite.
            CurrentSprite = sprite;
            BlitRLESpriteTinted(sprite->currentFrame, canvas, &f, &dest);
            CurrentSprite = nullptr;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = Started();
    (void)started;
    // The first byte holds options and the rest is the resource, so a single byte stores an empty
    // one.
    if (size < 1) return 0;
    static const ScratchFile scratch = MakeScratchFile("rle-fuzz-");
    ResourceWriter writer;
    ResourceWriter_Add(&writer, kResTypeRleD, 128, nullptr, data + 1, static_cast<uint32_t>(size - 1));
    std::vector<uint8_t> image;
    if (ResourceWriter_Build(&writer, &image) != 0) return 0;
    WriteScratchFile(scratch, image.data(), image.size());
    const bool opened = OpenResFile(scratch.colonPath.c_str()) == 0;
    std::filesystem::remove(scratch.host);
    if (!opened) return 0;

    Sprite* sprite = nullptr;
    // ID 128 is the one stored above. The low two bits of the option byte are passed here, and the
    // same byte later sets the tint.
    if (CreateSpriteFromRLE(&sprite, 128, data[0] & 3, 0) == 0) {
        SpriteFrame* canvas = MakeCanvas();
        if (canvas != nullptr) {
            LockSpriteFrames(sprite);
            DrawEveryFrame(sprite, canvas, data[0]);
            UnlockSpriteFrames(sprite);
            // The border is filled once and never refreshed, so one check after all the draws
            // covers every frame and placement.
            CheckBorder(canvas);
            DisposeSpriteFrame(&canvas);
        }
        DisposeSprite(&sprite);
    }
    // Also reached when the sprite is refused; otherwise the next run could find this run's
    // resource 128.
    CloseAllResFiles();
    return 0;
}
