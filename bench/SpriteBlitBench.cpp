// The sprite engine's headline figure: a frame's worth of sprites (64 ships
// of 48 x 48 and 128 shots of 8 x 8, 16-bit, some partly off the edges) drawn
// into a 640 x 480 work frame by BlitRLESprite, and the very same pixels and
// masks drawn by SDL's run-length accelerated colour-key blit onto an RGB555
// surface. Goal: ours at least 1.5 x SDL's sprites per second. The tinted path
// (a half-translucent blend) is measured against SDL's alpha-modulated blit.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/MMMemoryManager.h"
#include "sprites/Blitters.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "toolbox/Ports.h"

namespace {

constexpr int16_t kScreenWidth = 640;
constexpr int16_t kScreenHeight = 480;
constexpr uint16_t kColorKey = 0x7C1F;  // never an opaque pixel below

struct Shape {
    int16_t size;
    std::vector<uint16_t> pixels;
    std::vector<uint16_t> mask;  // non-zero: transparent
};

// A ship-like blob: an ellipse with a notch and a few holes, textured pixels.
Shape MakeShape(int16_t size, uint32_t seed)
{
    std::mt19937 rng(seed);
    Shape shape{size, {}, {}};
    const float c = (size - 1) / 2.0f;
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            const float dx = (x - c) / (c + 0.5f);
            const float dy = (y - c) / (c * 0.8f + 0.5f);
            const bool inside = dx * dx + dy * dy <= 1.0f &&
                                !(y > size * 3 / 4 && x > size * 2 / 5 && x < size * 3 / 5) && rng() % 29 != 0;
            auto pixel = static_cast<uint16_t>(rng() & 0x7FFF);
            if (pixel == kColorKey) pixel ^= 1;
            shape.pixels.push_back(pixel);
            shape.mask.push_back(inside ? 0 : 0x7FFF);
        }
    }
    return shape;
}

struct Placement {
    int16_t h;
    int16_t v;
    bool ship;
};

// 64 ships and 128 shots; about one in eight placed across an edge.
std::vector<Placement> MakePlacements()
{
    std::mt19937 rng(4242);
    std::vector<Placement> out;
    for (int32_t i = 0; i < 192; ++i) {
        const bool ship = i < 64;
        const int32_t size = ship ? 48 : 8;
        int32_t h = static_cast<int32_t>(rng() % (kScreenWidth - size));
        int32_t v = static_cast<int32_t>(rng() % (kScreenHeight - size));
        if (i % 8 == 0) h = -size / 2;
        if (i % 8 == 4) v = kScreenHeight - size / 2;
        out.push_back({static_cast<int16_t>(h), static_cast<int16_t>(v), ship});
    }
    return out;
}

struct Scene {
    std::vector<Shape> shapes;  // 0 ship, 1 shot
    std::vector<Placement> placements;
    Scene() : shapes{MakeShape(48, 1), MakeShape(8, 2)}, placements(MakePlacements()) {}
};

const Scene& TheScene()
{
    static const Scene scene;
    return scene;
}

// Ours: a compiled sprite per shape and a locked 640 x 480 work frame.
struct EngineSide {
    Sprite* sprites[2] = {};
    SpriteFrame* work = nullptr;

    EngineSide()
    {
        static const bool started = [] {
            MM_SetBudget(256u << 20);
            MM_Start();
            return true;
        }();
        (void)started;
        const Rect screen{0, 0, kScreenHeight, kScreenWidth};
        CreateSpriteFrame(nullptr, &work, &screen, 16, true);
        LockFrame(work);
        for (int i = 0; i < 2; ++i) {
            const Shape& s = TheScene().shapes[static_cast<size_t>(i)];
            const Rect rect{0, 0, s.size, s.size};
            SpriteFrame* frame = nullptr;
            CreateSpriteFrame(nullptr, &frame, &rect, 16, true);
            GrafPort* mask = nullptr;
            NewGWorld(&mask, 16, &rect);
            frame->maskPort = mask;
            frame->maskPixMap = GetGWorldPixMap(mask);
            for (int32_t y = 0; y < s.size; ++y) {
                std::memcpy(frame->pixMap->baseAddr + y * frame->pixMap->rowBytes,
                            &s.pixels[static_cast<size_t>(y * s.size)], static_cast<size_t>(s.size) * 2);
                std::memcpy(frame->maskPixMap->baseAddr + y * frame->maskPixMap->rowBytes,
                            &s.mask[static_cast<size_t>(y * s.size)], static_cast<size_t>(s.size) * 2);
            }
            NewSprite(&sprites[i], 1);
            AddSpriteFrame(sprites[i], frame);
            CompileSpriteFrame(sprites[i], 16);
            SelectSpriteFrame(sprites[i], 0);
            LockSpriteFrames(sprites[i]);
        }
    }
    ~EngineSide()
    {
        for (Sprite*& s : sprites) {
            UnlockSpriteFrames(s);
            DisposeSprite(&s);
        }
        DisposeSpriteFrame(&work);
    }

    void DrawAll(SpriteBlitter blitter)
    {
        for (const Placement& p : TheScene().placements) {
            Sprite* sprite = sprites[p.ship ? 0 : 1];
            const Rect& f = sprite->currentFrame->frameRect;
            const Rect dest{p.v, p.h, static_cast<int16_t>(p.v + RectHeight(f)),
                            static_cast<int16_t>(p.h + RectWidth(f))};
            CurrentSprite = sprite;
            blitter(sprite->currentFrame, work, &f, &dest);
        }
        CurrentSprite = nullptr;
    }
};

// SDL: the same pixels with the colour key where the mask is transparent.
struct SdlSide {
    SDL_Surface* sprites[2] = {};
    SDL_Surface* work = nullptr;

    explicit SdlSide(bool translucent)
    {
        work = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 16, SDL_PIXELFORMAT_RGB555);
        for (int i = 0; i < 2; ++i) {
            const Shape& s = TheScene().shapes[static_cast<size_t>(i)];
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, s.size, s.size, 16, SDL_PIXELFORMAT_RGB555);
            for (int32_t y = 0; y < s.size; ++y) {
                auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
                for (int32_t x = 0; x < s.size; ++x) {
                    const size_t at = static_cast<size_t>(y * s.size + x);
                    row[x] = s.mask[at] != 0 ? kColorKey : s.pixels[at];
                }
            }
            SDL_SetColorKey(surface, SDL_TRUE, kColorKey);
            if (translucent) {
                SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
                SDL_SetSurfaceAlphaMod(surface, 128);
            }
            SDL_SetSurfaceRLE(surface, 1);
            sprites[i] = surface;
        }
        DrawAll();  // the first blit encodes the run-length form
    }
    ~SdlSide()
    {
        for (SDL_Surface* s : sprites) SDL_FreeSurface(s);
        SDL_FreeSurface(work);
    }

    void DrawAll()
    {
        for (const Placement& p : TheScene().placements) {
            SDL_Surface* sprite = sprites[p.ship ? 0 : 1];
            SDL_Rect dest{p.h, p.v, sprite->w, sprite->h};
            SDL_BlitSurface(sprite, nullptr, work, &dest);
        }
    }
};

void Report(benchmark::State& state)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(TheScene().placements.size()));
}

// Ours plain, or tinted at half translucency (half the destination, half the
// source).
void BM_Ours(benchmark::State& state, bool tinted)
{
    EngineSide engine;
    for (Sprite* s : engine.sprites) s->blendLevel = tinted ? 16 : 0;
    const SpriteBlitter blitter = tinted ? BlitRLESpriteTinted : BlitRLESprite;
    for (auto _ : state) {
        engine.DrawAll(blitter);
        benchmark::ClobberMemory();
    }
    Report(state);
}
BENCHMARK_CAPTURE(BM_Ours, RLE, false);
BENCHMARK_CAPTURE(BM_Ours, TintedHalf, true);

// SDL's colour-key run-length blit, plain or alpha-modulated by one half.
void BM_Sdl(benchmark::State& state, bool translucent)
{
    SdlSide sdl(translucent);
    for (auto _ : state) {
        sdl.DrawAll();
        benchmark::ClobberMemory();
    }
    Report(state);
}
BENCHMARK_CAPTURE(BM_Sdl, RLEColorKey, false);
BENCHMARK_CAPTURE(BM_Sdl, RLEAlphaMod, true);

}  // namespace

BENCHMARK_MAIN();
