// The sprite world: the compositing engine of the flight view. It owns three
// frames of one size - the background (the static backdrop), the work frame
// (where sprites are composed) and the screen frame (over the game window) -
// an ordered list of layers, two hooks and a millisecond clock.
//
// Once per game-loop pass the game calls ProcessSpriteWorld (the time step:
// frame animation and move procedures of every sprite) and then
// AnimateSpriteWorld (the render: restore the old places of changed sprites
// from the background, draw what changed, copy only the changed rectangles to
// the window). RefreshWorld redraws everything at once.
//
// Game thread only. A null world, or a frame that should be locked and is not,
// is a programming error that ends the program through FailAssertion.
#pragma once

#include <cstdint>

#include "sprites/Blitters.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteLayer.h"
#include "toolbox/QuickDraw.h"

// A rectangle noted by AddDirtyRect; allocated with NewPtr.
struct PendingRect {
    Rect rect;
    PendingRect* next;
};

struct SpriteWorld {
    SpriteLayer* firstLayer;  // drawn first (bottom)
    SpriteLayer* lastLayer;
    SpriteLayer* spareLayer;    // made and released with the world; never holds a sprite
    PendingRect* pendingRects;  // discarded by RefreshWorld
    SpriteFrame* backFrame;
    SpriteFrame* workFrame;        // same rectangle as the background
    SpriteFrame* screenFrame;      // over the window's port
    SpriteBlitter eraseProc;       // background to work frame
    SpriteBlitter screenCopyProc;  // work frame to screen in RefreshWorld
    WorldHookPtr postEraseProc;    // after the erase pass, before any sprite is drawn
    WorldHookPtr postDrawProc;     // after every layer is drawn, before the copy to the screen
    Rect screenRect;               // its top-left is added to work-frame places on the window
    Rect originRect;               // screenRect moved to 0,0
    void* device;
    int16_t depth;          // always 16
    int16_t frameInterval;  // minimum milliseconds between ticks; 0 = every call
    uint32_t worldMs;       // milliseconds
    uint64_t lastSample;    // fine-clock microseconds that last advanced worldMs
    uint32_t lastTickTime;
    uint8_t tickDue;  // the last ProcessSpriteWorld was a tick
    RGBColor backColor;
    uint32_t backPixel;         // backColor as a work-frame pixel in both halves
    uint8_t screenCopyEnabled;  // 0: AnimateSpriteWorld leaves the window alone
};

// The world's passes are profiler sections of the game loop, which lives
// above the engine: the game installs the bracketing calls (null: untimed).
constexpr int16_t kProfileErase = 17;
constexpr int16_t kProfileDraw = 18;
constexpr int16_t kProfileUpdate = 19;
using WorldProfileProc = void (*)(int16_t section);
void SetWorldProfileHooks(WorldProfileProc begin, WorldProfileProc end);

// Creates the window frame (bounds: the window's by default), then the
// background and work frames (the offscreen rectangle, by default the bounds,
// moved to 0,0; always depth 16 - the depth argument is ignored) and the
// record. On failure the frames already made are released and the code
// returned (-108 out of memory). The world made here becomes the one whose
// screen frame follows the window's pixels when they move.
int16_t CreateSpriteWorld(SpriteWorld** world, GrafPort* window, const Rect* bounds, const Rect* offscreenRect,
                          int16_t depth);
// The record over three existing frames, with its spare layer; -108 when
// either allocation fails.
int16_t AllocSpriteWorld(void* device, SpriteWorld** world, SpriteFrame* screenFrame, SpriteFrame* backFrame,
                         SpriteFrame* workFrame);
// Releases what the world owns - its three frames, the spare layer, the
// pending rectangles and the record - and clears *world. The layers in its
// list and their sprites are the caller's. Null is ignored.
void DisposeSpriteWorld(SpriteWorld** world);

void AddLayerToWorld(SpriteWorld* world, SpriteLayer* layer);
// Locks the three frames and every sprite's frames; before the first
// ProcessSpriteWorld.
void LockSpriteWorld(SpriteWorld* world);

void DrawIntoBackFrame(SpriteWorld* world);
void DrawIntoWorkFrame(SpriteWorld* world);
// Null does nothing: screens draw to the window before the world exists.
void DrawIntoScreenFrame(SpriteWorld* world);

void SetWorldPostEraseProc(SpriteWorld* world, WorldHookPtr hook);
void SetWorldPostDrawProc(SpriteWorld* world, WorldHookPtr hook);
// 0 or less, or above 1000: no limit.
void SetWorldFrameRate(SpriteWorld* world, int16_t framesPerSecond);
void SetWorldBackColor(SpriteWorld* world, const RGBColor* color);
// Re-reads the screen frame after the window's pixel buffer moved.
void RefreshScreenFrame(SpriteWorld* world);

void ProcessSpriteWorld(SpriteWorld* world);
void AnimateSpriteWorld(SpriteWorld* world);
void RefreshWorld(SpriteWorld* world, bool copyToScreen);

// Widens rect in place to whole 32-bit words of the work frame and notes a
// copy; 0 or the memory manager's error.
int16_t AddDirtyRect(SpriteWorld* world, Rect* rect);
void HideAllSprites(SpriteWorld* world);

bool AlwaysTrue();
bool AlwaysTrueForWorld(SpriteWorld* world);
void NoWorldHook();

// The default copy: clips the destination to its frame (moving the source
// with it) and copies plainly.
void CopyFrameRect(SpriteFrame* source, SpriteFrame* destination, const Rect* sourceRect, const Rect* destinationRect);
