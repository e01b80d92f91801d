// One pass of the sprite world over a flight-like scene - 640 x 480 at 16
// bits, a starfield backdrop, 64 ships and 128 shots moving every tick, 200
// sparks - beside a memcpy of the whole screen. The pass is the game loop's
// drawing stage: ProcessSpriteWorld, AnimateSpriteWorld (with the particles
// erased and drawn by the world's hooks) and the particles' copy to the
// window. Goal: a pass under 10 x the full-screen copy; the counter
// "x_memcpy" gives the ratio. The same pass with a full redraw (RefreshWorld)
// in place of the dirty-rectangle render is measured for comparison.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/MMMemoryManager.h"
#include "sprites/Blitters.h"
#include "sprites/Particles.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Ports.h"

namespace {

constexpr int16_t kWidth = 640;
constexpr int16_t kHeight = 480;
constexpr size_t kScreenBytes = static_cast<size_t>(kWidth) * kHeight * 2;
constexpr int32_t kShips = 64;
constexpr int32_t kShots = 128;
constexpr int32_t kSparks = 200;

std::mt19937 gRandom(1234);

int32_t Pick(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(gRandom); }

// Per sprite velocity, kept in userData: h in the low half, v in the high half.
int32_t PackVelocity(int32_t dh, int32_t dv) { return static_cast<int32_t>((dv << 16) | (dh & 0xFFFF)); }

void Fly(Sprite* sprite)
{
    const auto dh = static_cast<int16_t>(sprite->userData & 0xFFFF);
    const auto dv = static_cast<int16_t>(sprite->userData >> 16);
    int32_t h = sprite->destRect.left + dh;
    int32_t v = sprite->destRect.top + dv;
    // Leaving the screen on one side, coming back on the other.
    if (h > kWidth) h = -RectWidth(sprite->destRect);
    if (h < -RectWidth(sprite->destRect)) h = kWidth;
    if (v > kHeight) v = -RectHeight(sprite->destRect);
    if (v < -RectHeight(sprite->destRect)) v = kHeight;
    PlaceSpriteAt(sprite, static_cast<int16_t>(h), static_cast<int16_t>(v));
}

void PutPixel(GrafPort* port, int32_t h, int32_t v, uint16_t value)
{
    std::memcpy(port->pixMap.baseAddr + v * port->pixMap.rowBytes + h * 2, &value, 2);
}

// A sprite of `frames` frames, discs of the given size shaded a little
// differently, compiled to a run-length block.
Sprite* MakeShip(int16_t size, int32_t frames, uint16_t hull)
{
    GrafPort* sheet = nullptr;
    GrafPort* mask = nullptr;
    const Rect area{0, 0, size, static_cast<int16_t>(size * frames)};
    NewGWorld(&sheet, 16, &area);
    NewGWorld(&mask, 16, &area);
    const int32_t r2 = size * size / 4;
    for (int32_t f = 0; f < frames; ++f) {
        for (int32_t y = 0; y < size; ++y) {
            for (int32_t x = 0; x < size; ++x) {
                const int32_t dx = x - size / 2;
                const int32_t dy = y - size / 2;
                // A hull with a window in the middle.
                const bool opaque = dx * dx + dy * dy < r2 && (dx * dx + dy * dy) * 16 >= r2;
                PutPixel(sheet, f * size + x, y, static_cast<uint16_t>(hull + ((x + y + f) & 15)));
                PutPixel(mask, f * size + x, y, opaque ? 0 : 0x7FFF);
            }
        }
    }
    Sprite* sprite = nullptr;
    NewSprite(&sprite, frames);
    for (int32_t f = 0; f < frames; ++f) {
        const Rect cut{0, static_cast<int16_t>(f * size), size, static_cast<int16_t>((f + 1) * size)};
        SpriteFrame* frame = nullptr;
        CreateSheetFrame(&frame, sheet, mask, &cut, kFrameHasMask);
        AddSpriteFrame(sprite, frame);
    }
    sprite->sheet = sheet;
    sprite->maskSheet = mask;
    CompileSpriteFrame(sprite, 16);
    SetSpriteBlitter(sprite, BlitRLESprite);
    SetSpriteFrameRange(sprite, 0, frames - 1);
    LockSpriteFrames(sprite);
    SelectSpriteFrame(sprite, 0);
    return sprite;
}

void EmitSpark()
{
    EmitParticle(0x7FE0, Pick(0, kWidth - 1) << 8, Pick(0, kHeight - 1) << 8, Pick(-512, 512), Pick(-512, 512), 32,
                 static_cast<int16_t>(Pick(10, 40)));
}

void EraseHook(SpriteWorld* world) { EraseParticles(world); }
void DrawHook(SpriteWorld* world) { DrawParticles(world); }

struct Scene {
    GrafPort* window = nullptr;
    SpriteWorld* world = nullptr;
    std::vector<SpriteLayer*> layers;
    std::vector<Sprite*> sprites;

    Scene()
    {
        static bool started = false;
        if (!started) {
            MM_SetBudget(256u << 20);
            MM_Start();
            started = true;
        }
        const Rect bounds{0, 0, kHeight, kWidth};
        NewGWorld(&window, 16, &bounds);
        CreateSpriteWorld(&world, window, nullptr, nullptr, 16);
        for (int32_t v = 0; v < kHeight; ++v) {
            for (int32_t h = 0; h < kWidth; ++h) PutPixel(world->backFrame->port, h, v, 0x0421);
        }
        for (int32_t i = 0; i < 400; ++i)
            PutPixel(world->backFrame->port, Pick(0, kWidth - 1), Pick(0, kHeight - 1), 0x7FFF);
        for (int32_t i = 0; i < 3; ++i) {
            SpriteLayer* layer = nullptr;
            CreateSpriteLayer(&layer);
            AddLayerToWorld(world, layer);
            layers.push_back(layer);
        }
        // The first of each kind is the master; the others are clones of it,
        // as the game's sprite pools are.
        const auto fleet = [&](Sprite* master, int32_t count, int32_t speed, int32_t layer) {
            for (int32_t i = 0; i < count; ++i) {
                Sprite* sprite = master;
                if (i > 0) CloneSprite(master, &sprite);
                PlaceSpriteAt(sprite, static_cast<int16_t>(Pick(0, kWidth)), static_cast<int16_t>(Pick(0, kHeight)));
                sprite->userData = PackVelocity(Pick(-speed, speed), Pick(-speed, speed));
                sprite->moveProc = Fly;
                sprite->frameInterval = 100;
                AddSpriteToLayer(layers[layer + i % 2], sprite);
                sprites.push_back(sprite);
            }
        };
        fleet(MakeShip(40, 8, 0x2108), kShips, 3, 0);
        fleet(MakeShip(6, 2, 0x7C00), kShots, 9, 1);
        SetWorldPostEraseProc(world, EraseHook);
        SetWorldPostDrawProc(world, DrawHook);
        LockSpriteWorld(world);
        CreateParticlePool(1024, 8);
        for (int32_t i = 0; i < kSparks; ++i) EmitSpark();
        RefreshWorld(world, true);
    }

    // With full, the same pass redraws and copies the whole world instead of
    // the changed places.
    void Pass(bool full)
    {
        ProcessSpriteWorld(world);
        if (full) {
            RefreshWorld(world, true);
        } else {
            AnimateSpriteWorld(world);
        }
        UpdateParticlesOnScreen(world);
        // Keep the sparks at their number, as a battle does.
        for (int32_t i = LiveParticleCount(); i < kSparks; ++i) EmitSpark();
    }

    ~Scene()
    {
        DisposeParticlePool();
        // Clones first: the masters own the frames they share.
        for (auto it = sprites.rbegin(); it != sprites.rend(); ++it) {
            RemoveSpriteFromLayer(*it);
            DisposeSprite(&*it);
        }
        for (SpriteLayer*& layer : layers) DisposeSpriteLayer(&layer);
        DisposeSpriteWorld(&world);
        DisposeGWorld(window);
    }
};

// Nanoseconds of one full-screen memcpy, the yardstick of the ratios.
double MemcpyNanoseconds()
{
    std::vector<uint8_t> source(kScreenBytes, 0x21);
    std::vector<uint8_t> destination(kScreenBytes);
    constexpr int32_t kRounds = 400;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < kRounds; ++i) {
        std::memcpy(destination.data(), source.data(), kScreenBytes);
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / kRounds;
}

template <typename Step>
void Measure(benchmark::State& state, Step step)
{
    const double yardstick = MemcpyNanoseconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        step();
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    state.counters["x_memcpy"] = spent.count() / static_cast<double>(state.iterations()) / yardstick;
}

void BM_WorldPass(benchmark::State& state)
{
    Scene scene;
    Measure(state, [&] { scene.Pass(false); });
}
BENCHMARK(BM_WorldPass);

void BM_FullRedraw(benchmark::State& state)
{
    Scene scene;
    Measure(state, [&] { scene.Pass(true); });
}
BENCHMARK(BM_FullRedraw);

void BM_Memcpy(benchmark::State& state)
{
    std::vector<uint8_t> source(kScreenBytes, 0x21);
    std::vector<uint8_t> destination(kScreenBytes);
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), kScreenBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScreenBytes));
}
BENCHMARK(BM_Memcpy);

}  // namespace

BENCHMARK_MAIN();
