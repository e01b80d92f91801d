// Numbers, counts and dates as the screens write them, with the texts of
// STR# 137 (month names, ordinal suffixes, number words).
#include <algorithm>
#include <cstring>

#include "game/player/GameDate.h"
#include "game/player/Util.h"
#include "platform/Text.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"
#include "toolbox/Strings.h"
#include "platform/Forbidden.h"

// WriteDate puts these two texts around every date it writes.
char DatePrefix[kDateAffixSize];
char DateSuffix[kDateAffixSize];

namespace {

constexpr int16_t kWordsList = 137;
// The list holds a second set of month names after the first: month 3 is entry 3, or entry 15 in
// the alternative form.
constexpr int16_t kAltMonthOffset = 12;
constexpr int16_t kFirstOrdinal = 25;  // st, nd, rd; 28 th
constexpr int16_t kFirstCountWord = 29;

// value < 1000 plain; up to 999,999 with a thousands comma; from a million on
// in millions with two decimals, the other digits dropped.
void FormatNumber(int32_t value, char* out, size_t size)
{
    // Negative values also end here, so -5000 is written without a comma.
    if (value < 1000) {
        Platform_SNPrintf(out, size, "%i", value);
    } else if (value <= 999999) {
        // The padding keeps inner zeros: 12005 becomes 12,005.
        Platform_SNPrintf(out, size, "%i,%03i", value / 1000, value % 1000);
    } else {
        // Truncates instead of rounding: 1999999 gives 1.99M.
        Platform_SNPrintf(out, size, "%i.%02iM", value / 1000000, value % 1000000 / 10000);
    }
}

int16_t OrdinalEntry(int16_t day)
{
    // 11, 12 and 13 take "th" although they end in 1, 2 and 3; 22 goes on to its last digit and
    // gets entry 26, "nd".
    if (day >= 11 && day <= 13) return kFirstOrdinal + 3;
    const int16_t last = static_cast<int16_t>(day % 10);
    return last >= 1 && last <= 3 ? static_cast<int16_t>(kFirstOrdinal + last - 1) : kFirstOrdinal + 3;
}

void WriteDate(GameDate date, int16_t monthEntry, char* dest, int32_t capacity)
{
    // Everything after this appends, so the buffer has to start empty. The order is prefix, month,
    // day with its suffix, comma and year, then the closing text.
    dest[0] = 0;
    Platform_StrNCat(dest, DatePrefix, capacity);
    AppendIndString(dest, capacity, kWordsList, monthEntry);
    char number[16];
    Platform_SNPrintf(number, sizeof number, " %i", date.day);
    Platform_StrNCat(dest, number, capacity);
    AppendIndString(dest, capacity, kWordsList, OrdinalEntry(date.day));
    Platform_SNPrintf(number, sizeof number, ", %i", date.year);
    Platform_StrNCat(dest, number, capacity);
    Platform_StrNCat(dest, DateSuffix, capacity);
}

}  // namespace

// Adds to the text already in dest, which must therefore be terminated.
void AppendNumber(int32_t value, char* dest, int32_t capacity)
{
    char text[24];
    FormatNumber(value, text, sizeof text);
    Platform_StrNCat(dest, text, capacity);
}

void DrawNumber(int32_t value)
{
    char text[24];
    FormatNumber(value, text, sizeof text);
    // DrawString takes a length-prefixed text, so the C string is converted first.
    uint8_t p[24];
    CToPascalString(p, text);
    DrawString(p);
}

void DrawCenteredString(const uint8_t* text, int16_t left, int16_t right, int16_t y)
{
    // For edges 10 and 110 and a width of 31 the text starts at 60 - 15 = 45.
    MoveTo(static_cast<int16_t>((left + right) / 2 - StringWidth(text) / 2), y);
    DrawString(text);
}

// Keeps a following column clear of the text by at least one space. Text at 10 that is 50 wide
// with a space of 4 ends at 64, so column 60 moves to 64 and column 80 stays.
int16_t ColumnAfter(int16_t textLeft, const uint8_t* text, int16_t column)
{
    static const uint8_t kSpace[] = {1, ' '};
    const int32_t after = textLeft + StringWidth(text) + StringWidth(kSpace);
    return static_cast<int16_t>(std::max<int32_t>(column, after));
}

void AppendCountWord(int32_t count, char* dest, int32_t capacity, bool capitalise)
{
    char word[kStringSize];
    // Counts 1 to 10 use entries 29 to 38, so 3 reads entry 31; other counts, 0 and negatives
    // included, are written as plain digits.
    if (count >= 1 && count <= 10) {
        uint8_t p[kStringSize];
        GetIndString(p, kWordsList, static_cast<int16_t>(kFirstCountWord + count - 1));
        PascalToCString(word, p);
    } else {
        Platform_SNPrintf(word, sizeof word, "%i", count);
    }
    // The cast to unsigned keeps a character above 127 from reaching the call as a negative
    // number.
    if (capitalise) word[0] = static_cast<char>(Platform_ToUpper(static_cast<uint8_t>(word[0])));
    Platform_StrNCat(dest, word, capacity);
}

void FormatDate(GameDate date, char* dest, int32_t capacity) { WriteDate(date, date.month, dest, capacity); }

void FormatDateAlt(GameDate date, char* dest, int32_t capacity)
{
    WriteDate(date, static_cast<int16_t>(date.month + kAltMonthOffset), dest, capacity);
}
