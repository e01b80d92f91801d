// Scalable fonts: a face found by family name through fontconfig and rendered
// with FreeType at a pixel size, as one-bit glyphs. Game thread only.
//
// A font is made for one (family, pixel size, bold, italic) and lives for the
// rest of the run. Metrics follow the Windows rules the game's layout expects:
// the ascent and descent are the face's winAscent and winDescent scaled to
// the size, a line is their sum, and text is measured as the sum of the
// hinted advances with no kerning.
#pragma once
#include <cstdint>

struct HostFont;

// Null when no face can be found or loaded; fontconfig falls back to its
// nearest match for an unknown family, so null means no fonts at all.
HostFont* HostFont_Open(const char* family, int32_t pixelSize, bool bold, bool italic);

// The file of the face that was chosen (for logging and tests).
const char* HostFont_FileName(const HostFont* font);
int32_t HostFont_Ascent(const HostFont* font);
int32_t HostFont_Descent(const HostFont* font);
// The advance of one character in whole pixels; a character the face lacks
// is measured (and drawn) as '?'.
int32_t HostFont_Advance(HostFont* font, uint32_t codePoint);

// Calls plot(context, x, y) for every pixel the character covers, with its
// origin at x and its baseline at y. Plot decides what lies inside.
using HostGlyphPlot = void (*)(void* context, int32_t x, int32_t y);
void HostFont_DrawGlyph(HostFont* font, uint32_t codePoint, int32_t x, int32_t baseline, HostGlyphPlot plot,
                        void* context);
