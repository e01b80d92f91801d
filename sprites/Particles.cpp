/*
 * Runs a fixed pool of single-pixel particles held in the file-wide gPool. A slot's life decides
 * its treatment: above 1 it is drawn, at 1 it is only erased, at 0 it is free.
 * UpdateParticlesOnScreen records where each particle was drawn, and the next EraseParticles
 * restores the background there. It must therefore run after DrawParticles and before the view
 * offset changes.
 */
#include "sprites/Particles.h"

#include <algorithm>
#include <cstring>

#include "platform/MMMemoryManager.h"
#include "sprites/Assertions.h"
#include "sprites/EngineErrors.h"
#include "sprites/SpriteWorld.h"
#include "sprites/SpriteWorldUtils.h"

#include "platform/Forbidden.h"

namespace {

void Require(bool condition, int32_t line)
{
    if (!condition) FailAssertion("SWParticles", line);
}

struct ParticlePool {
    Particle* particles;
    int32_t capacity;
    int32_t gravity;
    int32_t firstFree;  // no free slot lies below it
    int32_t highest;    // scans stop here
    int32_t live;       // slots with life above 0
    int32_t viewH;
    int32_t viewV;
    bool ready;
};

ParticlePool gPool{};

// Positions and speeds are 24.8 fixed point; a particle flying long enough
// wraps around as the 32-bit arithmetic it was written for.
int32_t AddWrapped(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Strictly inside: a point on the left or top edge counts as outside.
bool StrictlyInside(int32_t h, int32_t v, const Rect& rect)
{
    return rect.left < h && h < rect.right && rect.top < v && v < rect.bottom;
}

// The shift rounds down, below zero too: x 2600 is pixel 10 and x -100 is pixel -1. The view
// offset, in whole pixels, comes off afterwards.
int32_t ScreenH(const Particle& p) { return (p.x >> 8) - gPool.viewH; }
int32_t ScreenV(const Particle& p) { return (p.y >> 8) - gPool.viewV; }

void RequireDrawable(const SpriteFrame* frame, int32_t line)
{
    Require(frame != nullptr && frame->locked && frame->baseAddr != nullptr && frame->depth >= 8, line);
}

void CopyPixel(const SpriteFrame* source, SpriteFrame* destination, int32_t h, int32_t v)
{
    std::memcpy(FramePixel(destination, h, v), FramePixel(source, h, v), size_t{1} << destination->depthShift);
}

}  // namespace

int16_t CreateParticlePool(int32_t capacity, int32_t gravity)
{
    // Resets the whole pool, view offset included, so SetParticleViewOffset has to follow the
    // creation.
    DisposeParticlePool();
    gPool.capacity = std::max(capacity, 0);
    gPool.gravity = gravity;
    gPool.particles = reinterpret_cast<Particle*>(NewPtr(static_cast<size_t>(gPool.capacity) * sizeof(Particle)));
    if (gPool.particles == nullptr) return kSpriteOutOfMemory;
    gPool.ready = true;
    // A slot is known to be free by its life, so the new memory must be cleared before the first
    // emission searches it.
    ClearParticles(false);
    return kSpriteNoError;
}

void DisposeParticlePool()
{
    DisposePtr(reinterpret_cast<Ptr>(gPool.particles));
    gPool = ParticlePool{};
}

void ClearParticles(bool keepFading)
{
    Require(gPool.particles != nullptr, __LINE__);
    for (int32_t i = 0; i < gPool.capacity; ++i) {
        Particle& p = gPool.particles[i];
        if (!keepFading) {
            p = Particle{};
        } else if (p.life > 1) {
            p.life = 1;
        }
    }
    // Fading particles must still be erased and advanced once more: the scan
    // limit and the live count stay until the next advance frees them.
    if (!keepFading) {
        gPool.firstFree = 0;
        gPool.highest = 0;
        gPool.live = 0;
    }
}

void SetParticleViewOffset(int32_t dh, int32_t dv)
{
    gPool.viewH = dh;
    gPool.viewV = dv;
}

void EmitParticle(int32_t color, int32_t x, int32_t y, int32_t vx, int32_t vy, int32_t fadeMode, int16_t life)
{
    // A particle born dead would hold its slot and the live count for ever.
    if (!gPool.ready || gPool.live >= gPool.capacity || life <= 0) return;
    int32_t index = gPool.firstFree;
    while (index < gPool.capacity && gPool.particles[index].life > 0) ++index;
    if (index >= gPool.capacity) return;
    // The drawn place -1, -1 says nothing was shown yet; in frames that start at 0 it fails the
    // inside test, so no pixel is erased or copied for it.
    gPool.particles[index] = Particle{life, x, y, vx, vy, -1, -1, fadeMode, color};
    gPool.highest = std::max(gPool.highest, index);
    ++gPool.live;
    // Every slot up to index is in use now, so the next search can start behind it.
    gPool.firstFree = index + 1;
}

void EraseParticles(SpriteWorld* world)
{
    Require(world != nullptr && gPool.ready, __LINE__);
    SpriteFrame* work = world->workFrame;
    RequireDrawable(work, __LINE__);
    RequireDrawable(world->backFrame, __LINE__);
    // The limit highest is 0 even without particles, so a pool of capacity 0 needs the second
    // test.
    for (int32_t i = 0; i <= gPool.highest && i < gPool.capacity; ++i) {
        const Particle& p = gPool.particles[i];
        if (p.life <= 0 || !StrictlyInside(p.drawnH, p.drawnV, work->frameRect)) continue;
        // The pixel is read from the back frame, so the place must lie inside that one as well.
        if (!StrictlyInside(p.drawnH, p.drawnV, world->backFrame->frameRect)) continue;
        CopyPixel(world->backFrame, work, p.drawnH, p.drawnV);
    }
}

void DrawParticles(SpriteWorld* world)
{
    Require(world != nullptr && gPool.ready, __LINE__);
    SpriteFrame* work = world->workFrame;
    RequireDrawable(work, __LINE__);
    for (int32_t i = 0; i <= gPool.highest && i < gPool.capacity; ++i) {
        const Particle& p = gPool.particles[i];
        // A particle emitted with life 3 is drawn at 3 and at 2. At 1 it is left out, so that its
        // last pixel can vanish from the window before the slot is freed.
        if (p.life <= 1) continue;
        const int32_t h = ScreenH(p);
        const int32_t v = ScreenV(p);
        if (!StrictlyInside(h, v, work->frameRect)) continue;
        uint8_t* at = FramePixel(work, h, v);
        const uint16_t color = static_cast<uint16_t>(p.color);
        if (work->depth != 16) {
            *at = static_cast<uint8_t>(p.color);
        } else if (p.life > 32) {
            StorePixel16(at, color);
        } else {
            // From 32 down to 2, the remaining life itself is the blend amount.
            StorePixel16(at, BlendPixel555(LoadPixel16(at), color, p.life));
        }
    }
}

void UpdateParticlesOnScreen(SpriteWorld* world)
{
    Require(world != nullptr && gPool.ready, __LINE__);
    SpriteFrame* screen = world->screenFrame;
    SpriteFrame* work = world->workFrame;
    RequireDrawable(screen, __LINE__);
    RequireDrawable(work, __LINE__);
    // The pixel is read from the work frame at the same place: it must lie in
    // both frames.
    const auto show = [&](int32_t h, int32_t v) {
        if (world->screenCopyEnabled && StrictlyInside(h, v, screen->frameRect) &&
            StrictlyInside(h, v, work->frameRect)) {
            CopyPixel(work, screen, h, v);
        }
    };
    for (int32_t i = 0; i <= gPool.highest && i < gPool.capacity; ++i) {
        Particle& p = gPool.particles[i];
        if (p.life <= 0) continue;
        // The old place, where EraseParticles has put the background back, must be copied before
        // drawnH and drawnV are overwritten.
        show(p.drawnH, p.drawnV);
        p.drawnH = ScreenH(p);
        p.drawnV = ScreenV(p);
        show(p.drawnH, p.drawnV);
    }
    // Comes last, because moved positions would no longer give the places DrawParticles used.
    AdvanceParticles();
}

void AdvanceParticles()
{
    if (!gPool.ready) return;
    for (int32_t i = 0; i <= gPool.highest; ++i) {
        Require(i < gPool.capacity, __LINE__);
        Particle& p = gPool.particles[i];
        if (p.life <= 0) continue;
        --p.life;
        if (p.life == 0) {
            --gPool.live;
            // Keeps the promise that no free slot lies below firstFree.
            gPool.firstFree = std::min(gPool.firstFree, i);
            continue;
        }
        // The position takes the old speed, and gravity counts from the next tick: with vy 0 and
        // gravity 16, y moves by 0, then 16, then 32.
        p.x = AddWrapped(p.x, p.vx);
        p.y = AddWrapped(p.y, p.vy);
        p.vy = AddWrapped(p.vy, gPool.gravity);
    }
    // With no live particle the limit drops to 0 at once; otherwise the loop at the end lowers it
    // past freed slots at the top.
    if (gPool.live == 0) {
        gPool.highest = 0;
        return;
    }
    while (gPool.highest > 0 && gPool.particles[gPool.highest].life == 0) --gPool.highest;
}

int32_t LiveParticleCount() { return gPool.live; }
int32_t HighestParticleSlot() { return gPool.highest; }

const Particle* ParticleSlot(int32_t index)
{
    if (gPool.particles == nullptr || index < 0 || index >= gPool.capacity) return nullptr;
    // Free slots are returned too. The pointer aims into the pool and lasts until the pool is
    // disposed or created anew.
    return &gPool.particles[index];
}
