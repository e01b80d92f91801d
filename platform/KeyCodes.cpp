// Key codes from set-1 scan codes, the words of the special keys, and the
// names of the keys.
#include "platform/Events.h"
#include "platform/KeyCodes.h"

#include <algorithm>
#include <iterator>
#include <cstring>

#include "platform/Forbidden.h"

namespace {

// Gives the key code for a scan code that arrives with the extended flag. Scan codes without the
// flag do not use this table.
struct ExtendedKey {
    uint8_t scanCode;
    uint8_t keyCode;
};

// The flag separates keys that share a scan code: 0x48 is key code 72 (KPad8) without it and 97
// (Up) with it. Codes 112 and 113 have no row in kKeyNames, so IsKnownKeyCode refuses them.
constexpr ExtendedKey kExtendedKeys[] = {
    {0x47, 96},  {0x48, 97},  {0x49, 98},  {0x4B, 99},  {0x4D, 100}, {0x4F, 101}, {0x50, 102}, {0x51, 103}, {0x52, 104},
    {0x53, 105}, {0x1C, 106}, {0x1D, 107}, {0x35, 108}, {0x38, 111}, {0x45, 69},  {0x5B, 113}, {0x5C, 112},
};

constexpr uint8_t kScanPause = 0x45;
// The key beside the left Shift of 102-key keyboards: the keyboard gives it
// and the key dialog binds it, though it has no name.
constexpr uint8_t kUnnamedKey = 0x56;

// Windows virtual-key numbers of the special keys.
enum : uint8_t {
    kVkShift = 0x10,
    kVkControl = 0x11,
    kVkMenu = 0x12,
    kVkPause = 0x13,
    kVkPrior = 0x21,
    kVkNext = 0x22,
    kVkEnd = 0x23,
    kVkHome = 0x24,
    kVkLeft = 0x25,
    kVkUp = 0x26,
    kVkRight = 0x27,
    kVkDown = 0x28,
    kVkPrint = 0x2A,
    kVkInsert = 0x2D,
    kVkDelete = 0x2E,
    kVkF1 = 0x70,
    kVkF10 = 0x79,
    kVkF11 = 0x7A,
    kVkF12 = 0x7B,
    kVkScroll = 0x91,
};

struct SpecialKey {
    uint8_t virtualKey;
    // The high byte is the key's code as in kKeyNames: Pause has code 110, which is 0x6E, and its
    // word is 0x6E80.
    uint16_t word;
};

constexpr SpecialKey kSpecialKeys[] = {
    {kVkPause, 0x6E80},  {kVkPrior, 0x6292},  {kVkNext, 0x6794},  {kVkEnd, 0x6593},  {kVkHome, 0x6091},
    {kVkLeft, 0x6396},   {kVkUp, 0x610B},     {kVkRight, 0x6415}, {kVkDown, 0x660A}, {kVkPrint, 0x6D8F},
    {kVkInsert, 0x6895}, {kVkDelete, 0x6997}, {kVkF11, 0x578B},   {kVkF12, 0x588C},  {kVkScroll, 0x468D},
};

// A code may have several names. Code 106 has three, and GetKeyName gives "KPdEnt" because that
// row comes first.
struct KeyName {
    const char* name;
    uint8_t code;
};

// Searched from the top: the first row of a code gives its name.
constexpr KeyName kKeyNames[] = {
    {"Escape", 1},   {"Esc", 1},       {"1", 2},           {"2", 3},       {"3", 4},        {"4", 5},
    {"5", 6},        {"6", 7},         {"7", 8},           {"8", 9},       {"9", 10},       {"0", 11},
    {"-", 12},       {"=", 13},        {"BakSpc", 14},     {"Tab", 15},    {"Q", 16},       {"W", 17},
    {"E", 18},       {"R", 19},        {"T", 20},          {"Y", 21},      {"U", 22},       {"I", 23},
    {"O", 24},       {"P", 25},        {"[", 26},          {"]", 27},      {"Enter", 28},   {"LCtrl", 29},
    {"A", 30},       {"S", 31},        {"D", 32},          {"F", 33},      {"G", 34},       {"H", 35},
    {"J", 36},       {"K", 37},        {"L", 38},          {";", 39},      {"'", 40},       {"`", 41},
    {"LShift", 42},  {"\\", 43},       {"Z", 44},          {"X", 45},      {"C", 46},       {"V", 47},
    {"B", 48},       {"N", 49},        {"M", 50},          {",", 51},      {".", 52},       {"/", 53},
    {"RShift", 54},  {"KPad*", 55},    {"LAlt", 56},       {"Space", 57},  {"CapLck", 58},  {"F1", 59},
    {"F2", 60},      {"F3", 61},       {"F4", 62},         {"F5", 63},     {"F6", 64},      {"F7", 65},
    {"F8", 66},      {"F9", 67},       {"F10", 68},        {"NumLck", 69}, {"ScrLck", 70},  {"KPad7", 71},
    {"KPad8", 72},   {"KPad9", 73},    {"KPad-", 74},      {"KPad4", 75},  {"KPad5", 76},   {"KPad6", 77},
    {"KPad+", 78},   {"KPad1", 79},    {"KPad2", 80},      {"KPad3", 81},  {"KPad0", 82},   {"KPad.", 83},
    {"F11", 87},     {"F12", 88},      {"Home", 96},       {"Up", 97},     {"PgUp", 98},    {"Left", 99},
    {"Right", 100},  {"End", 101},     {"Down", 102},      {"PgDn", 103},  {"Insert", 104}, {"Delete", 105},
    {"KPdEnt", 106}, {"KPadEnt", 106}, {"KPadEnter", 106}, {"RCtrl", 107}, {"KPad/", 108},  {"PrtScn", 109},
    {"Pause", 110},  {"RAlt", 111},
};
// Adding or dropping a row stops the build until this count is changed with it.
static_assert(sizeof kKeyNames / sizeof kKeyNames[0] == 104);

}  // namespace

// Scan codes without the extended flag serve directly as key codes, apart from 0x45. The others
// are looked up in kExtendedKeys. The result 0 means no key, and no row of kKeyNames uses it.
uint8_t KeyCodeFromScanCode(uint8_t scanCode, bool extended)
{
    if (!extended) {
        // Without the flag 0x45 is Pause. NumLck, key code 69, is the same scan code with the
        // flag, which is why kExtendedKeys has a row for it.
        if (scanCode == kScanPause) return 110;
        return scanCode < 128 ? scanCode : 0;
    }
    for (const ExtendedKey& key : kExtendedKeys) {
        if (key.scanCode == scanCode) return key.keyCode;
    }
    return 0;
}

// Builds a word with the key code in its high byte. Modifiers are settled first because one
// virtual key covers both sides, F1 to F10 are computed, and the rest come from kSpecialKeys. Any
// other key gives 0.
uint16_t SpecialKeyWord(uint8_t virtualKey, uint8_t scanCode, bool extended)
{
    switch (virtualKey) {
        // The two Shift keys differ in scan code, so the flag is not needed: 0x36 is RShift (54),
        // and anything else counts as LShift (42, or 0x2A).
        case kVkShift: return scanCode == 0x36 ? 0x3600 : 0x2A00;
        // Both Control keys send 0x1D, so the flag decides: LCtrl is 29 (0x1D) and RCtrl is 107
        // (0x6B). Alt below works the same way with 56 and 111.
        case kVkControl: return scanCode == 0x1D && !extended ? 0x1D00 : 0x6B00;
        case kVkMenu: return scanCode == 0x38 && !extended ? 0x3800 : 0x6F00;
        default: break;
    }
    if (virtualKey >= kVkF1 && virtualKey <= kVkF10) {
        const uint16_t n = virtualKey - kVkF1;
        // F1 gives 0x3B81 and F10, with n = 9, gives 0x448A. F11 and F12 have table rows instead,
        // because their key codes 87 and 88 do not follow on from F10's 68.
        return static_cast<uint16_t>(((59 + n) << 8) | (0x81 + n));
    }
    for (const SpecialKey& key : kSpecialKeys) {
        if (key.virtualKey == virtualKey) return key.word;
    }
    return 0;
}

void GetKeyName(char* buf, size_t size, uint32_t code)
{
    if (buf == nullptr || size == 0) return;
    // Emptied before the search, so a code without a row leaves an empty text and not the buffer's
    // old content.
    buf[0] = '\0';
    for (const KeyName& row : kKeyNames) {
        if (row.code != code) continue;
        // A name too long for the buffer is cut to leave room for the zero: with size 4, "Escape"
        // becomes "Esc".
        const size_t n = std::min(std::strlen(row.name), size - 1);
        std::memcpy(buf, row.name, n);
        buf[n] = '\0';
        return;
    }
}

bool IsKnownKeyCode(uint32_t code)
{
    // This code, 86, has no row in kKeyNames, so the search below would refuse it. It is known all
    // the same, although GetKeyName leaves its text empty.
    if (code == kUnnamedKey) return true;
    return std::any_of(std::begin(kKeyNames), std::end(kKeyNames),
                       [code](const KeyName& row) { return row.code == code; });
}
