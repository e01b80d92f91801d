// The builder's drawing means for its pictures: a deterministic generator, a
// 16-bit canvas and shading of 0x00RRGGBB colours to 5:5:5 pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/shared/PictWriter.h"

namespace rezart {

// The builder's own generator, so that a seed always draws the same picture.
struct ArtRandom {
    uint32_t state;
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    double Unit() { return (Next() & 0xFFFF) / 65536.0; }
};

struct Canvas {
    PictImage image;
    uint16_t& At(int32_t x, int32_t y) { return image.pixels16[static_cast<size_t>(y) * image.width + x]; }
    // At, for shapes that may reach past the edges: what lies outside is not drawn.
    void Plot(int32_t x, int32_t y, uint16_t pixel)
    {
        if (x >= 0 && y >= 0 && x < image.width && y < image.height) At(x, y) = pixel;
    }
};

// 0x00RRGGBB scaled by brightness (clamped) as a 5:5:5 pixel.
uint16_t Shade(uint32_t rgb, double brightness);
// 0x00RRGGBB part way (0 to 1) towards another.
uint32_t Mix(uint32_t from, uint32_t to, double amount);
// White stars of random brightness over the rows above bottom.
void Stars(Canvas* c, ArtRandom* random, int32_t bottom);

// Our block letters (capitals and space), 5 x 7 cells with one cell between
// letters: the text's width in cells, and whether a cell is lit.
constexpr int32_t kBlockTextHeight = 7;
int32_t BlockTextWidth(std::string_view text);
bool BlockTextCell(std::string_view text, int32_t column, int32_t row);

// The main screen's pictures (MainScreenArt.cpp), 16 bits per pixel. The
// design: colors frame, glow. The logo and the slides are a column of frames
// frameHeight high.
void MainScreen(Canvas* c, ArtRandom* random, uint32_t frame, uint32_t glow);
void Logo(Canvas* c, ArtRandom* random, uint32_t letters, uint32_t glint, int32_t frameHeight);
void Slide(Canvas* c, uint32_t shutter, uint32_t edge, int32_t frameHeight);

// The screen kit's pictures (ScreenKitArt.cpp): a slice shaded from top
// to bottom, and its mask (black where the slice shows, white elsewhere).
enum class ButtonPart { Left, Middle, Right };
void ButtonSlice(Canvas* c, ButtonPart part, uint32_t top, uint32_t bottom);
void ButtonMask(Canvas* c, ButtonPart part);
// A text dialog's frame, black inside a rim shaded from glow at the edge to
// rim: a top, middle or bottom piece, or the whole frame.
enum class FramePart { Top, Middle, Bottom, Whole };
void TextFrame(Canvas* c, FramePart part, uint32_t rim, uint32_t glow);

// The start-up pictures (TitleArt.cpp). Title: colors planet, name. Splash:
// colors nebula, name.
void Title(Canvas* c, ArtRandom* random, uint32_t planet, uint32_t name);
void Splash(Canvas* c, ArtRandom* random, uint32_t nebula, uint32_t name);
// A nebula of the star map, brightest in the middle and black at its rim.
void NebulaCloud(Canvas* c, ArtRandom* random, uint32_t core, uint32_t edge);

}  // namespace rezart
