/*
 * Produces a short landing scene: a run of RGB pictures and the stereo sound to go with them. Each
 * picture is painted from back to front, sky, pad, then ship, by helpers that depend only on the
 * picture's number. The sound takes its touch-down and beep times from the same constants as the
 * pictures, so changing those keeps both in step. Nothing is truly random: stars, flame and noise
 * come from fixed seeds, so every run gives the same result.
 */
#include "tools/moviebuild/LandingScene.h"

#include <algorithm>
#include <cmath>

#include "platform/Forbidden.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kPadTop = 196;
constexpr int32_t kTouchDownPicture = 36;  // the ship rests from here on
constexpr int32_t kBlinkPictures = 6;      // the pad lights change this often

struct Colour {
    uint8_t r, g, b;
};

struct Picture {
    uint8_t* rgb;

    // Drops pixels outside the picture, so shapes may overhang its edges without being clipped by
    // their callers.
    void Put(int32_t x, int32_t y, Colour c) const
    {
        if (x < 0 || y < 0 || x >= kSceneWidth || y >= kSceneHeight) return;
        uint8_t* p = rgb + (static_cast<size_t>(y) * kSceneWidth + x) * 3;
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    // The right and bottom edges are exclusive; a rectangle without extent paints nothing.
    void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, Colour c) const
    {
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x) Put(x, y, c);
    }
};

// Scatters neighbouring numbers over 32 bits. The unsigned products are meant to wrap.
uint32_t Hash(uint32_t n)
{
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27D4EB2Du;
    return n ^ (n >> 15);
}

// The ship's height above the pad: fast at first, easing into the touch-down.
int32_t ShipBottom(int32_t picture)
{
    const double t = std::min(1.0, static_cast<double>(picture) / kTouchDownPicture);
    // The result is the y of the hull's lower edge, which grows downwards. At picture 18, t is 0.5
    // and eased 0.75, giving 40 + 0.75 * 156 = 157; from picture 36 on it stays at 196.
    const double eased = 1.0 - (1.0 - t) * (1.0 - t);
    return static_cast<int32_t>(40 + eased * (kPadTop - 40));
}

void DrawSky(const Picture& p)
{
    for (int32_t y = 0; y < kSceneHeight; ++y) {
        const auto shade = static_cast<uint8_t>(10 + y * 50 / kSceneHeight);
        p.Fill(0, y, kSceneWidth, y + 1,
               Colour{static_cast<uint8_t>(shade / 3), static_cast<uint8_t>(shade / 2), shade});
    }
    for (uint32_t i = 0; i < 90; ++i) {
        // Only the star's index is hashed, so the stars stand still from picture to picture. The
        // modulus keeps them in rows 0 to 175, above the pad, and the brightness runs from 140 to
        // 255, which is why blue needs the cap.
        const uint32_t h = Hash(i + 1);
        const auto bright = static_cast<uint8_t>(140 + (h >> 24) % 116);
        p.Put(static_cast<int32_t>(h % kSceneWidth), static_cast<int32_t>((h >> 9) % (kPadTop - 20)),
              Colour{bright, bright, static_cast<uint8_t>(std::min(255, bright + 20))});
    }
}

void DrawPad(const Picture& p, int32_t picture)
{
    p.Fill(0, kPadTop, kSceneWidth, kSceneHeight, Colour{40, 44, 52});
    p.Fill(70, kPadTop, 250, kPadTop + 8, Colour{110, 116, 124});
    p.Fill(150, kPadTop + 2, 170, kPadTop + 6, Colour{230, 200, 60});
    // In pictures 0 to 5 lights 0, 2 and 4 are lit, in 6 to 11 lights 1 and 3, and so on; from the
    // touch-down all five stay lit.
    const bool phase = (picture / kBlinkPictures) % 2 == 0;
    for (int32_t k = 0; k < 5; ++k) {
        const bool lit = picture >= kTouchDownPicture || ((k % 2 == 0) == phase);
        const Colour c = lit ? Colour{90, 255, 120} : Colour{20, 60, 30};
        p.Fill(78 + k * 40, kPadTop - 3, 84 + k * 40, kPadTop, c);
    }
}

void DrawShip(const Picture& p, int32_t picture)
{
    const int32_t bottom = ShipBottom(picture);
    const int32_t top = bottom - 34;
    // A swept hull: narrow at the nose, wide at the engines.
    for (int32_t y = top; y < bottom; ++y) {
        // The half width grows by one pixel a row, from 6 at the nose to 39 in the last row. The
        // shade ends at 216, so the added 10 for blue still fits a byte.
        const int32_t half = 6 + (y - top) * 34 / 34;
        const auto shade = static_cast<uint8_t>(150 + (y - top) * 2);
        p.Fill(160 - half, y, 160 + half, y + 1, Colour{shade, shade, static_cast<uint8_t>(shade + 10)});
    }
    p.Fill(154, top + 6, 166, top + 12, Colour{70, 170, 230});
    // Landing legs, out for the last part of the descent.
    if (picture > kTouchDownPicture / 2) {
        p.Fill(128, bottom, 132, bottom + 6, Colour{90, 90, 100});
        p.Fill(188, bottom, 192, bottom + 6, Colour{90, 90, 100});
    }
    if (picture >= kTouchDownPicture) return;
    // The engine glow flickers and shrinks as the ship slows.
    const int32_t flame =
        4 + static_cast<int32_t>(Hash(static_cast<uint32_t>(picture) + 500) % 5) + (kTouchDownPicture - picture) / 3;
    for (int32_t y = 0; y < flame; ++y) {
        const int32_t half = std::max(1, 14 - y * 14 / flame);
        const auto g = static_cast<uint8_t>(220 - y * 160 / flame);
        p.Fill(160 - half, bottom + y, 160 + half, bottom + y + 1, Colour{255, g, 40});
    }
}

}  // namespace

std::vector<uint8_t> DrawLandingPictures()
{
    // The pictures lie back to back in one buffer, three bytes a pixel, top row first. The buffer
    // gets its full size at once because each Picture points into it.
    const size_t pictureBytes = static_cast<size_t>(kSceneWidth) * kSceneHeight * 3;
    std::vector<uint8_t> pictures(pictureBytes * kScenePictureCount);
    for (int32_t i = 0; i < kScenePictureCount; ++i) {
        const Picture p{pictures.data() + pictureBytes * i};
        DrawSky(p);
        DrawPad(p, i);
        DrawShip(p, i);
    }
    return pictures;
}

std::vector<int16_t> SynthesiseLandingSound()
{
    const uint32_t frames = kSceneSoundRate * kScenePictureCount / kScenePicturesPerSecond;
    const uint32_t touchDown = kSceneSoundRate * kTouchDownPicture / kScenePicturesPerSecond;
    const uint32_t blink = kSceneSoundRate * kBlinkPictures / kScenePicturesPerSecond;
    std::vector<int16_t> sound(static_cast<size_t>(frames) * 2);
    uint32_t noise = 12345;
    for (uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSceneSoundRate;
        // The engines: two low tones and a breath of noise, dying at touch-down.
        const double engine = i < touchDown ? 1.0 - 0.5 * static_cast<double>(i) / touchDown
                                            : std::exp(-static_cast<double>(i - touchDown) / 3000.0) * 0.5;
        // The product wraps at 32 bits. Only the upper 16 bits are used below, shifted to lie
        // around zero.
        noise = noise * 1664525u + 1013904223u;
        const double hum = (std::sin(2 * kPi * 55 * t) * 0.5 + std::sin(2 * kPi * 110 * t) * 0.3 +
                            (static_cast<double>(noise >> 16) / 65536.0 - 0.5) * 0.2) *
                           engine;
        // The pad's beep at each change of its lights, until the ship is down.
        const uint32_t sinceBlink = i % blink;
        const double beep = i < touchDown && sinceBlink < 1500 ? std::sin(2 * kPi * 880 * t) * 0.2 : 0.0;
        // The touch-down: a short, falling thud.
        const double thud =
            i >= touchDown ? std::sin(2 * kPi * 70 * t) * std::exp(-static_cast<double>(i - touchDown) / 2500.0) : 0.0;
        // At these levels the sum stays below 1, at most about 0.71 before the touch-down and 0.93
        // after. The clamp keeps the 16-bit conversion in range should a level be raised.
        const double mixed = std::clamp(hum * 0.5 + beep + thud * 0.7, -1.0, 1.0);
        const auto left = static_cast<int16_t>(mixed * 20000);
        // The beep sits a little to the right, where the lights are brighter.
        const auto right = static_cast<int16_t>(std::clamp(hum * 0.5 + beep * 1.3 + thud * 0.7, -1.0, 1.0) * 20000);
        // Samples are interleaved, left before right, two for each frame.
        sound[i * 2] = left;
        sound[i * 2 + 1] = right;
    }
    return sound;
}
