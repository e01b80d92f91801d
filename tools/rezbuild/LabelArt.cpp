// Pictures of labels: short texts in block capitals of our own, 5 x 7
// pixels, one pixel between letters. The labels fill equal rows down the
// first column, then the next, so that a dialog can lay its own boxes beside
// them on the same grid.
#include <cctype>
#include <string>

#include "tools/rezbuild/ArtCanvas.h"
#include "tools/rezbuild/RezBuild.h"
#include "tools/shared/PictWriter.h"
#include "platform/Forbidden.h"

namespace {

using rezart::Canvas;
using rezart::Shade;

constexpr int32_t kGlyphWidth = 5;
constexpr int32_t kGlyphHeight = 7;
// One blank column follows each glyph, so letters start 6 pixels apart.
constexpr int32_t kAdvance = kGlyphWidth + 1;
constexpr int32_t kLeftMargin = 6;
constexpr int32_t kMaxColumns = 16;

// Each row is a string of kGlyphWidth characters, and an X marks a lit pixel. DrawLabel reads
// exactly that many, so a shorter row would be read past its end.
struct Glyph {
    char letter;
    const char* rows[kGlyphHeight];
};

// Only capitals are listed, because FindGlyph raises letters before it searches. The order does
// not matter, as the table is scanned from the front.
constexpr Glyph kGlyphs[] = {
    {'A', {".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"}},
    {'B', {"XXXX.", "X...X", "X...X", "XXXX.", "X...X", "X...X", "XXXX."}},
    {'C', {".XXXX", "X....", "X....", "X....", "X....", "X....", ".XXXX"}},
    {'D', {"XXXX.", "X...X", "X...X", "X...X", "X...X", "X...X", "XXXX."}},
    {'E', {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"}},
    {'F', {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "X...."}},
    {'G', {".XXXX", "X....", "X....", "X..XX", "X...X", "X...X", ".XXX."}},
    {'H', {"X...X", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"}},
    {'I', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "XXXXX"}},
    {'J', {"..XXX", "...X.", "...X.", "...X.", "...X.", "X..X.", ".XX.."}},
    {'K', {"X...X", "X..X.", "X.X..", "XX...", "X.X..", "X..X.", "X...X"}},
    {'L', {"X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"}},
    {'M', {"X...X", "XX.XX", "X.X.X", "X.X.X", "X...X", "X...X", "X...X"}},
    {'N', {"X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"}},
    {'O', {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."}},
    {'P', {"XXXX.", "X...X", "X...X", "XXXX.", "X....", "X....", "X...."}},
    {'Q', {".XXX.", "X...X", "X...X", "X...X", "X.X.X", "X..X.", ".XX.X"}},
    {'R', {"XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"}},
    {'S', {".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."}},
    {'T', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."}},
    {'U', {"X...X", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."}},
    {'V', {"X...X", "X...X", "X...X", "X...X", "X...X", ".X.X.", "..X.."}},
    {'W', {"X...X", "X...X", "X...X", "X.X.X", "X.X.X", "XX.XX", "X...X"}},
    {'X', {"X...X", "X...X", ".X.X.", "..X..", ".X.X.", "X...X", "X...X"}},
    {'Y', {"X...X", "X...X", ".X.X.", "..X..", "..X..", "..X..", "..X.."}},
    {'Z', {"XXXXX", "....X", "...X.", "..X..", ".X...", "X....", "XXXXX"}},
    {'0', {".XXX.", "X...X", "X..XX", "X.X.X", "XX..X", "X...X", ".XXX."}},
    {'1', {"..X..", ".XX..", "..X..", "..X..", "..X..", "..X..", ".XXX."}},
    {'2', {".XXX.", "X...X", "....X", "...X.", "..X..", ".X...", "XXXXX"}},
    {'3', {"XXXX.", "....X", "....X", ".XXX.", "....X", "....X", "XXXX."}},
    {'4', {"...X.", "..XX.", ".X.X.", "X..X.", "XXXXX", "...X.", "...X."}},
    {'5', {"XXXXX", "X....", "XXXX.", "....X", "....X", "X...X", ".XXX."}},
    {'6', {".XXX.", "X....", "X....", "XXXX.", "X...X", "X...X", ".XXX."}},
    {'7', {"XXXXX", "....X", "...X.", "..X..", ".X...", ".X...", ".X..."}},
    {'8', {".XXX.", "X...X", "X...X", ".XXX.", "X...X", "X...X", ".XXX."}},
    {'9', {".XXX.", "X...X", "X...X", ".XXXX", "....X", "....X", ".XXX."}},
    {'-', {".....", ".....", ".....", "XXXXX", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".XX..", ".XX.."}},
    {':', {".....", ".XX..", ".XX..", ".....", ".XX..", ".XX..", "....."}},
    {'/', {"....X", "....X", "...X.", "..X..", ".X...", "X....", "X...."}},
};

// Unknown characters (and the blank) leave a gap.
const Glyph* FindGlyph(char letter)
{
    // toupper is undefined for negative values other than EOF, which a plain char above 127 can
    // be, so the letter goes through unsigned char first.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.letter == upper) return &glyph;
    }
    return nullptr;
}

// Draws only the lit pixels, leaving the paper colour between them. Plot drops whatever falls
// outside the picture, so a long label is cut at the right edge.
void DrawLabel(Canvas* c, const std::string& label, int32_t left, int32_t top, uint16_t pixel)
{
    int32_t x = left;
    for (const char letter : label) {
        if (const Glyph* glyph = FindGlyph(letter)) {
            for (int32_t row = 0; row < kGlyphHeight; ++row) {
                for (int32_t column = 0; column < kGlyphWidth; ++column) {
                    if (glyph->rows[row][column] == 'X') c->Plot(x + column, top + row, pixel);
                }
            }
        }
        // Advances even when no glyph was found, which is how a blank gets its width. With left at
        // 6, the letters of "A B" start at 6, 12 and 18.
        x += kAdvance;
    }
}

}  // namespace

// Lays the labels out on a grid of equal cells and returns the encoded picture, or an empty vector
// when the size, the column count or the label list is out of range.
std::vector<uint8_t> DrawLabelPicture(int32_t width, int32_t height, int32_t columns,
                                      const std::vector<uint32_t>& colors, const std::vector<std::string>& labels)
{
    if (width <= 0 || height <= 0 || width > 2048 || height > 2048) return {};
    // With at least one column and one label, rows below is at least 1, so none of the divisions
    // by rows or columns can be by zero.
    if (columns < 1 || columns > kMaxColumns || labels.empty()) return {};
    Canvas canvas;
    canvas.image.width = width;
    canvas.image.height = height;
    canvas.image.pixelSize = 16;
    // The first colour is the ink and the second the paper; a missing one falls back to white ink
    // or black paper.
    const uint16_t ink = Shade(colors.size() > 0 ? colors[0] : 0xFFFFFF, 1.0);
    const uint16_t paper = Shade(colors.size() > 1 ? colors[1] : 0x000000, 1.0);
    // The pixels must be allocated before any label is drawn, because Plot checks the picture's
    // width and height but not the size of this vector.
    canvas.image.pixels16.assign(static_cast<size_t>(width) * height, paper);
    const auto count = static_cast<int32_t>(labels.size());
    // Rounded up so that every label gets a cell: 5 labels in 2 columns need 3 rows, and the last
    // column is left partly empty.
    const int32_t rows = (count + columns - 1) / columns;
    // Whole pixels only: a height of 100 with 3 rows gives 33 each and leaves one spare line at
    // the bottom. A dialog placing boxes beside the labels has to round the same way.
    const int32_t rowHeight = height / rows;
    const int32_t columnWidth = width / columns;
    for (int32_t i = 0; i < count; ++i) {
        // The index runs down a column before moving right. In a 200 x 100 picture with 5 labels
        // in 2 columns, label 4 is in column 4 / 3 = 1 and row 4 % 3 = 1, so left is 100 + 6 = 106
        // and top is 33 + (33 - 7) / 2 = 46.
        const int32_t left = (i / rows) * columnWidth + kLeftMargin;
        const int32_t top = (i % rows) * rowHeight + (rowHeight - kGlyphHeight) / 2;
        DrawLabel(&canvas, labels[static_cast<size_t>(i)], left, top, ink);
    }
    return EncodePict(canvas.image);
}
