// The shared rules module: the game's one random-number generator and the
// small string and number helpers every screen uses.
//
// Texts are length-prefixed strings (a length byte, then up to 255 MacRoman
// bytes) as the toolbox delivers and draws them; longer texts are composed as
// zero-terminated strings. Game thread only.
#pragma once

#include <cstdint>

#include "game/player/GameDate.h"

// The generator's state: never saved with the pilot. Tests set it directly.
extern uint32_t RandomSeed;

// n >= 1: a value 0..n-1 (the minimal standard generator, seed x 16807 mod
// 2^31 - 1, its low 16 bits scaled to n). n = 0: reseeds from the local date
// and time in seconds plus the tick count, result 0. Every random decision of
// the game draws here, so the order of the draws is part of its behaviour.
int16_t RandomInt(int16_t n);

// In place on a buffer of 256 bytes; both return the buffer.
char* PtoCstr(uint8_t* text);
uint8_t* CtoPstr(char* text);

// Copies the length byte and the text, then writes a 0 after the text, so the
// copy can also be read as a C string from byte 1: dst needs src[0] + 2 bytes
// (a 255-character text needs 257; see kPStrCopySize).
constexpr int kPStrCopySize = 257;
void PStrCopy(uint8_t* dst, const uint8_t* src);
// 0 when the lengths and every text byte match, -1 otherwise.
int16_t PStrEqual(const uint8_t* a, const uint8_t* b);

// Removes a leading "the " (any case) in place.
void StripLeadingThe(uint8_t* text);

// The number format: plain below 1,000; "12,045" up to 999,999; "1.05M" from
// a million on. AppendNumber appends to a zero-terminated text of capacity
// bytes; DrawNumber draws at the pen.
void AppendNumber(int32_t value, char* dest, int32_t capacity);
void DrawNumber(int32_t value);
// Draws a length-prefixed text centred between left and right on baseline y.
void DrawCenteredString(const uint8_t* text, int16_t left, int16_t right, int16_t y);
// Where a text set in a column at x = column goes when the text before it on
// the line starts at textLeft: the column, or a space's width after that text
// when it reaches so far. The layouts' columns were made for narrower fonts
// than ours; measured in the current port's font.
int16_t ColumnAfter(int16_t textLeft, const uint8_t* text, int16_t column);
// 1..10 as the words of STR# 137 (entries 29-38), other counts as digits;
// capitalise upper-cases the first character.
void AppendCountWord(int32_t count, char* dest, int32_t capacity, bool capitalise);

// The pilot's date prefix and suffix (at most 15 characters each), set from
// the starting character and stored with the pilot.
extern char DatePrefix[kDateAffixSize];
extern char DateSuffix[kDateAffixSize];

// Prefix, month name, " ", day, ordinal suffix, ", ", year, suffix. The
// alternative form takes the second set of month names (STR# 137 13-24).
void FormatDate(GameDate date, char* dest, int32_t capacity);
void FormatDateAlt(GameDate date, char* dest, int32_t capacity);
