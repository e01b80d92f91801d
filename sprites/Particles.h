// Particles: single pixels with a place, a speed, a colour and a life in
// ticks - the sparks of hits and explosions. They live in one fixed pool and
// bypass the sprites: each render the world's post-erase hook restores the
// background under last frame's particles (EraseParticles), the post-draw
// hook plots the live ones (DrawParticles), and after the render the game
// copies the touched pixels to the window and advances them
// (UpdateParticlesOnScreen).
#pragma once

#include <cstdint>

struct SpriteWorld;

struct Particle {
    int16_t life;  // remaining ticks; 0 or less = free slot
    int32_t x;     // 8 fraction bits
    int32_t y;
    int32_t vx;  // per tick, 8 fraction bits
    int32_t vy;
    int32_t drawnH;  // where it was last shown on the window; -1 = nowhere
    int32_t drawnV;
    int32_t fadeMode;  // 32 or another value (the same at depth 16)
    int32_t color;     // 5:5:5 in the low half
};

// -108 when the pool cannot be had; the pool is ready only on success.
int16_t CreateParticlePool(int32_t capacity, int32_t gravity);
void DisposeParticlePool();
// Without keepFading every slot is freed at once. With it, every particle
// lives one more tick: it is still erased and advanced, and frees its slot at
// the next advance.
void ClearParticles(bool keepFading);
void SetParticleViewOffset(int32_t dh, int32_t dv);
// Ignored when the pool is not ready or full.
void EmitParticle(int32_t color, int32_t x, int32_t y, int32_t vx, int32_t vy, int32_t fadeMode, int16_t life);
void EraseParticles(SpriteWorld* world);
void DrawParticles(SpriteWorld* world);
void UpdateParticlesOnScreen(SpriteWorld* world);
void AdvanceParticles();

// What the pool holds, for its owners' checks.
int32_t LiveParticleCount();
int32_t HighestParticleSlot();
const Particle* ParticleSlot(int32_t index);
