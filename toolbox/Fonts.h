// Fonts and text drawing: Mac font numbers (positions in a list of Mac font
// names), the table that turns a Mac name into the Windows face the game was
// laid out with, MacRoman text drawn into the current port at the pen or
// word-wrapped in a rectangle, and text measuring. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/QuickDraw.h"

// A face made by the host's font service; opaque above the toolbox.
struct HostFont;

// One row of the Mac-to-Windows table.
struct FontMapEntry {
    const char* macName;
    const char* windowsFace;
    uint8_t charset;
    int16_t boldWeight;
    int16_t normalWeight;
    uint8_t pitchAndFamily;
    bool scaleByResolution;
};

// The row for a Mac name, compared without case; null when none.
const FontMapEntry* FindFontMapEntry(const char* macName);

// A font made for one size and face of a family; kept for the rest of the run.
struct CreatedFont {
    int16_t size;
    int16_t face;  // bit 0 bold, bit 1 italic
    HostFont* font;
};

struct FontFamily {
    char name[256];  // the Mac name, zero-terminated
    std::vector<CreatedFont> fonts;
};

// Font numbers of "Chicago" and "Times" as InitFonts registers them.
extern int16_t ChicagoFontNumber;
extern int16_t TimesFontNumber;

// Empties the font list and registers "Chicago", "Times", "NewYork" and
// "Geneva" as numbers 0 to 3.
void InitFonts();
// The number of the family with exactly this (length-prefixed) name; an
// unknown name is appended as a new family.
void GetFNum(const uint8_t* name, int16_t* number);
// The family of a number, null when there is none.
FontFamily* GetFontFamily(int16_t number);
// The font of that family, size and face, made on first use; null for an
// unknown number or when no face can be loaded.
HostFont* GetFontHandle(int16_t number, int16_t size, int16_t face);
CreatedFont* CreateMacFont(FontFamily* family, int16_t size, int16_t face);
// The Windows face name a family's fonts are asked for: the table's face, else
// the Mac name itself.
const char* MacFontFaceName(const FontFamily* family);

// One line of word-wrapped text: its bytes in the text (without the break).
struct TextLine {
    int32_t start;
    int32_t length;
};
// Breaks MacRoman text into lines no wider than width where it can: at
// carriage returns and line feeds (CR LF is one break), else after the last
// blank that fits. A word wider than the width stands alone on its line. The
// blanks at a wrap point belong to no line.
std::vector<TextLine> WrapText(HostFont* font, const uint8_t* text, int32_t length, int32_t width);
// Width of MacRoman text drawn as one line: the sum of the advances.
int32_t MeasureLine(HostFont* font, const uint8_t* text, int32_t length);

// The one drawing routine; see TextDrawing.cpp.
void DrawTextInPort(const uint8_t* text, int32_t length, const Rect* rect, bool wrap, int32_t scrollOffset);
// At the pen, as one line; the pen moves right by the drawn width.
void DrawString(const uint8_t* text);
void DrawText(const void* buffer, int16_t offset, int16_t count);
void DrawCString(const char* text);

// Widths of one line in the current port's font; 0 without a current port or
// for empty text.
int16_t StringWidth(const uint8_t* text);
int16_t CStringWidth(const char* text);
int16_t MeasureText(const void* text, int16_t count);
// Height of the text word-wrapped to width; 0 without a port or for empty text.
int32_t TextHeightInWidth(const void* text, int32_t count, int32_t width);
// Erases rect and draws the text wrapped in it.
void TETextBox(const void* text, int32_t count, const Rect* rect);

// A scrolling pane of wrapped text. The destination rect is where the whole
// text lies (its top moves when scrolling), the view rect the visible part.
struct TextBox {
    char* text;  // owned by the box
    int32_t length;
    Rect destRect;
    Rect viewRect;
    int32_t height;  // of the text wrapped to the view's width
    GrafPort* port;  // set by the box's user; null: scrolling does not redraw
};

// A box with no text; null when memory is short.
TextBox* TENew(const Rect* destRect, const Rect* viewRect);
// Replaces the text with a copy (none when memory is short) and TECalText.
void TESetText(const void* text, int32_t count, TextBox* box);
void TECalText(TextBox* box);
// Erases rect, draws the text wrapped in it at the scroll position, presents.
void TEUpdate(const Rect* rect, TextBox* box);
// Scrolls by dv without scrolling a text past its ends; redraws through the
// box's port when it has one.
void TEScroll(int16_t dh, int16_t dv, TextBox* box);
void TEDispose(TextBox* box);
