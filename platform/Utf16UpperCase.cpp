/*
 * Upper-cases one code point at a time by arithmetic and a sorted table of ranges instead of the C
 * library. CharToUpper settles ASCII, the Deseret small letters and the excluded blocks first, and
 * binary-searches the table for what remains. A hit adds the range's delta in 16 bits; a miss
 * returns the input. The search looks at a single range, so entries must stay sorted by first code
 * point and must not interleave. Everything here is constant data, with no state kept between
 * calls.
 */
#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/Utf16.h"
#include "platform/Forbidden.h"

namespace {

// Code points first, first + step, ... (count of them) map to code point + delta,
// the sum taken modulo 0x10000 (some deltas only fit a 16-bit word that way).
struct UpperCaseRange {
    uint16_t first;
    uint8_t count;
    // Must not be 0, because the lookup divides by it. A step of 2 suits blocks where capitals and
    // small letters alternate, so that the capitals in between are not matched.
    uint8_t step;
    // A distance above 32767 is stored as its negative 16-bit equivalent: 0x025C maps to 0xA7AB,
    // 42319 higher, which is held as -23217.
    int16_t delta;
};

// Generated from the simple upper-case mappings (field 12) of Unicode 15.0's
// UnicodeData.txt (Debian unicode-data), for the code points 128-0xFFFF that
// CharToUpper looks up, as maximal runs of equal delta with step 1 or 2.
constexpr std::array<UpperCaseRange, 145> kUpperCaseTable = {{
    {0x00B5, 1, 1, 743},    {0x00E0, 23, 1, -32},   {0x00F8, 7, 1, -32},    {0x00FF, 1, 1, 121},
    {0x0101, 24, 2, -1},    {0x0131, 1, 1, -232},   {0x0133, 3, 2, -1},     {0x013A, 8, 2, -1},
    {0x014B, 23, 2, -1},    {0x017A, 3, 2, -1},     {0x017F, 1, 1, -300},   {0x0180, 1, 1, 195},
    {0x0183, 2, 2, -1},     {0x0188, 1, 1, -1},     {0x018C, 1, 1, -1},     {0x0192, 1, 1, -1},
    {0x0195, 1, 1, 97},     {0x0199, 1, 1, -1},     {0x019A, 1, 1, 163},    {0x019E, 1, 1, 130},
    {0x01A1, 3, 2, -1},     {0x01A8, 1, 1, -1},     {0x01AD, 1, 1, -1},     {0x01B0, 1, 1, -1},
    {0x01B4, 2, 2, -1},     {0x01B9, 1, 1, -1},     {0x01BD, 1, 1, -1},     {0x01BF, 1, 1, 56},
    {0x01C5, 1, 1, -1},     {0x01C6, 1, 1, -2},     {0x01C8, 1, 1, -1},     {0x01C9, 1, 1, -2},
    {0x01CB, 1, 1, -1},     {0x01CC, 1, 1, -2},     {0x01CE, 8, 2, -1},     {0x01DD, 1, 1, -79},
    {0x01DF, 9, 2, -1},     {0x01F2, 1, 1, -1},     {0x01F3, 1, 1, -2},     {0x01F5, 1, 1, -1},
    {0x01F9, 20, 2, -1},    {0x0223, 9, 2, -1},     {0x023C, 1, 1, -1},     {0x023F, 2, 1, 10815},
    {0x0242, 1, 1, -1},     {0x0247, 5, 2, -1},     {0x0250, 1, 1, 10783},  {0x0251, 1, 1, 10780},
    {0x0252, 1, 1, 10782},  {0x0253, 1, 1, -210},   {0x0254, 1, 1, -206},   {0x0256, 2, 1, -205},
    {0x0259, 1, 1, -202},   {0x025B, 1, 1, -203},   {0x025C, 1, 1, -23217}, {0x0260, 1, 1, -205},
    {0x0261, 1, 1, -23221}, {0x0263, 1, 1, -207},   {0x0265, 1, 1, -23256}, {0x0266, 1, 1, -23228},
    {0x0268, 1, 1, -209},   {0x0269, 1, 1, -211},   {0x026A, 1, 1, -23228}, {0x026B, 1, 1, 10743},
    {0x026C, 1, 1, -23231}, {0x026F, 1, 1, -211},   {0x0271, 1, 1, 10749},  {0x0272, 1, 1, -213},
    {0x0275, 1, 1, -214},   {0x027D, 1, 1, 10727},  {0x0280, 1, 1, -218},   {0x0282, 1, 1, -23229},
    {0x0283, 1, 1, -218},   {0x0287, 1, 1, -23254}, {0x0288, 1, 1, -218},   {0x0289, 1, 1, -69},
    {0x028A, 2, 1, -217},   {0x028C, 1, 1, -71},    {0x0292, 1, 1, -219},   {0x029D, 1, 1, -23275},
    {0x029E, 1, 1, -23278}, {0x0345, 1, 1, 84},     {0x0371, 2, 2, -1},     {0x0377, 1, 1, -1},
    {0x037B, 3, 1, 130},    {0x03AC, 1, 1, -38},    {0x03AD, 3, 1, -37},    {0x03B1, 17, 1, -32},
    {0x03C2, 1, 1, -31},    {0x03C3, 9, 1, -32},    {0x03CC, 1, 1, -64},    {0x03CD, 2, 1, -63},
    {0x03D0, 1, 1, -62},    {0x03D1, 1, 1, -57},    {0x03D5, 1, 1, -47},    {0x03D6, 1, 1, -54},
    {0x03D7, 1, 1, -8},     {0x03D9, 12, 2, -1},    {0x03F0, 1, 1, -86},    {0x03F1, 1, 1, -80},
    {0x03F2, 1, 1, 7},      {0x03F3, 1, 1, -116},   {0x03F5, 1, 1, -96},    {0x03F8, 1, 1, -1},
    {0x03FB, 1, 1, -1},     {0x0430, 32, 1, -32},   {0x0450, 16, 1, -80},   {0x0461, 17, 2, -1},
    {0x048B, 27, 2, -1},    {0x04C2, 7, 2, -1},     {0x04CF, 1, 1, -15},    {0x04D1, 48, 2, -1},
    {0x0561, 38, 1, -48},   {0x1E01, 75, 2, -1},    {0x1E9B, 1, 1, -59},    {0x1EA1, 48, 2, -1},
    {0x1F00, 8, 1, 8},      {0x1F10, 6, 1, 8},      {0x1F20, 8, 1, 8},      {0x1F30, 8, 1, 8},
    {0x1F40, 6, 1, 8},      {0x1F51, 4, 2, 8},      {0x1F60, 8, 1, 8},      {0x1F70, 2, 1, 74},
    {0x1F72, 4, 1, 86},     {0x1F76, 2, 1, 100},    {0x1F78, 2, 1, 128},    {0x1F7A, 2, 1, 112},
    {0x1F7C, 2, 1, 126},    {0x1F80, 8, 1, 8},      {0x1F90, 8, 1, 8},      {0x1FA0, 8, 1, 8},
    {0x1FB0, 2, 1, 8},      {0x1FB3, 1, 1, 9},      {0x1FBE, 1, 1, -7205},  {0x1FC3, 1, 1, 9},
    {0x1FD0, 2, 1, 8},      {0x1FE0, 2, 1, 8},      {0x1FE5, 1, 1, 7},      {0x1FF3, 1, 1, 9},
    {0x214E, 1, 1, -28},    {0x2170, 16, 1, -16},   {0x2184, 1, 1, -1},     {0x24D0, 26, 1, -26},
    {0xFF41, 26, 1, -32},
}};

constexpr uint16_t AddWrap16(uint32_t value, int16_t delta)
{
    // Converting the delta to unsigned first makes the sum wrap: 0x025C + 42319 gives 0xA7AB, and
    // 0x00E0 + 65504 loses its carry to give 0x00C0.
    return static_cast<uint16_t>(value + static_cast<uint16_t>(delta));
}

// Blocks the table leaves out: their characters come back unchanged, unsearched.
constexpr bool IsLeftUnchanged(uint32_t c)
{
    // This test runs before the search, so a table entry added inside one of these blocks has no
    // effect until the block is narrowed. The gaps at 0x2100 and 0x2400 keep entries such as
    // 0x2170 and 0x24D0 reachable. Surrogate values fall in the first block and pass through.
    return (c >= 0x2500 && c <= 0xFEFF) || (c >= 0x0600 && c <= 0x1DFF) || (c >= 0x2000 && c <= 0x20FF) ||
           (c >= 0x2200 && c <= 0x23FF);
}

// These letters lie above 0xFFFF, beyond the table's 16-bit fields, so they are mapped by a fixed
// distance: 0x10428 becomes 0x10400.
constexpr uint32_t kDeseretSmallFirst = 0x10428;
constexpr uint32_t kDeseretSmallLast = 0x1044F;
constexpr uint32_t kDeseretCaseDistance = 40;

}  // namespace

uint32_t CharToUpper(uint32_t c)
{
    if (c <= 127) return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
    if (c >= kDeseretSmallFirst && c <= kDeseretSmallLast) return c - kDeseretCaseDistance;
    // Must follow the Deseret test, which handles the only code points above 0xFFFF that change.
    if (c > 0xFFFF || IsLeftUnchanged(c)) return c;
    // The last range starting at or before c.
    const auto next = std::upper_bound(kUpperCaseTable.begin(), kUpperCaseTable.end(), c,
                                       [](uint32_t code, const UpperCaseRange& range) { return code < range.first; });
    // Code points from 128 to 0xB4 precede the first range, so there is no earlier entry to step
    // back to.
    if (next == kUpperCaseTable.begin()) return c;
    const UpperCaseRange& r = *(next - 1);
    const uint32_t offset = c - r.first;
    // For the range at 0x0101 (count 24, step 2), 0x0103 has offset 2 and maps to 0x0102, while
    // 0x0102 has offset 1 and stays. The count check rejects gaps between ranges: 0x00DF is 42
    // past 0x00B5, whose count is 1.
    if (offset % r.step != 0 || offset / r.step >= r.count) return c;
    return AddWrap16(c, r.delta);
}
