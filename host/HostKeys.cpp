// SDL scan codes -> PC set-1 scan codes (with the 0xE0 extended flag) and the
// Windows virtual-key numbers, by key position (a US layout's names).
#include "host/HostWindow.h"

#include <SDL.h>

#include <array>

namespace {

// One key in its three numberings. Neither PC number identifies a key alone: both Shift keys share
// virtual key 0x10 and differ in scan code (0x2A and 0x36), while Return and keypad Enter share
// scan code 0x1C and virtual key 0x0D and differ only in the extended flag.
struct KeyRow {
    SDL_Scancode sdl;
    uint8_t scanCode;
    // Stands for the 0xE0 prefix, which scanCode leaves out. It also parts the two keys on 0x45:
    // Num Lock has it set, Pause has it clear.
    bool extended;
    // Letters and digits use their upper-case ASCII character. Keypad digits give 0x60 to 0x69
    // whatever the Num Lock state, which the table does not know.
    uint8_t virtualKey;
};

// Print Screen gives the Print virtual key (42): Windows delivers no key-down
// for its own Print Screen key, and the game only knows the Print key.
constexpr KeyRow kKeyRows[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, false, 0x1B},
    {SDL_SCANCODE_1, 0x02, false, '1'},
    {SDL_SCANCODE_2, 0x03, false, '2'},
    {SDL_SCANCODE_3, 0x04, false, '3'},
    {SDL_SCANCODE_4, 0x05, false, '4'},
    {SDL_SCANCODE_5, 0x06, false, '5'},
    {SDL_SCANCODE_6, 0x07, false, '6'},
    {SDL_SCANCODE_7, 0x08, false, '7'},
    {SDL_SCANCODE_8, 0x09, false, '8'},
    {SDL_SCANCODE_9, 0x0A, false, '9'},
    {SDL_SCANCODE_0, 0x0B, false, '0'},
    {SDL_SCANCODE_MINUS, 0x0C, false, 0xBD},
    {SDL_SCANCODE_EQUALS, 0x0D, false, 0xBB},
    {SDL_SCANCODE_BACKSPACE, 0x0E, false, 0x08},
    {SDL_SCANCODE_TAB, 0x0F, false, 0x09},
    {SDL_SCANCODE_Q, 0x10, false, 'Q'},
    {SDL_SCANCODE_W, 0x11, false, 'W'},
    {SDL_SCANCODE_E, 0x12, false, 'E'},
    {SDL_SCANCODE_R, 0x13, false, 'R'},
    {SDL_SCANCODE_T, 0x14, false, 'T'},
    {SDL_SCANCODE_Y, 0x15, false, 'Y'},
    {SDL_SCANCODE_U, 0x16, false, 'U'},
    {SDL_SCANCODE_I, 0x17, false, 'I'},
    {SDL_SCANCODE_O, 0x18, false, 'O'},
    {SDL_SCANCODE_P, 0x19, false, 'P'},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, false, 0xDB},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, false, 0xDD},
    {SDL_SCANCODE_RETURN, 0x1C, false, 0x0D},
    {SDL_SCANCODE_LCTRL, 0x1D, false, 0x11},
    {SDL_SCANCODE_A, 0x1E, false, 'A'},
    {SDL_SCANCODE_S, 0x1F, false, 'S'},
    {SDL_SCANCODE_D, 0x20, false, 'D'},
    {SDL_SCANCODE_F, 0x21, false, 'F'},
    {SDL_SCANCODE_G, 0x22, false, 'G'},
    {SDL_SCANCODE_H, 0x23, false, 'H'},
    {SDL_SCANCODE_J, 0x24, false, 'J'},
    {SDL_SCANCODE_K, 0x25, false, 'K'},
    {SDL_SCANCODE_L, 0x26, false, 'L'},
    {SDL_SCANCODE_SEMICOLON, 0x27, false, 0xBA},
    {SDL_SCANCODE_APOSTROPHE, 0x28, false, 0xDE},
    {SDL_SCANCODE_GRAVE, 0x29, false, 0xC0},
    {SDL_SCANCODE_LSHIFT, 0x2A, false, 0x10},
    {SDL_SCANCODE_BACKSLASH, 0x2B, false, 0xDC},
    {SDL_SCANCODE_Z, 0x2C, false, 'Z'},
    {SDL_SCANCODE_X, 0x2D, false, 'X'},
    {SDL_SCANCODE_C, 0x2E, false, 'C'},
    {SDL_SCANCODE_V, 0x2F, false, 'V'},
    {SDL_SCANCODE_B, 0x30, false, 'B'},
    {SDL_SCANCODE_N, 0x31, false, 'N'},
    {SDL_SCANCODE_M, 0x32, false, 'M'},
    {SDL_SCANCODE_COMMA, 0x33, false, 0xBC},
    {SDL_SCANCODE_PERIOD, 0x34, false, 0xBE},
    {SDL_SCANCODE_SLASH, 0x35, false, 0xBF},
    {SDL_SCANCODE_RSHIFT, 0x36, false, 0x10},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, false, 0x6A},
    {SDL_SCANCODE_LALT, 0x38, false, 0x12},
    {SDL_SCANCODE_SPACE, 0x39, false, 0x20},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, false, 0x14},
    {SDL_SCANCODE_F1, 0x3B, false, 0x70},
    {SDL_SCANCODE_F2, 0x3C, false, 0x71},
    {SDL_SCANCODE_F3, 0x3D, false, 0x72},
    {SDL_SCANCODE_F4, 0x3E, false, 0x73},
    {SDL_SCANCODE_F5, 0x3F, false, 0x74},
    {SDL_SCANCODE_F6, 0x40, false, 0x75},
    {SDL_SCANCODE_F7, 0x41, false, 0x76},
    {SDL_SCANCODE_F8, 0x42, false, 0x77},
    {SDL_SCANCODE_F9, 0x43, false, 0x78},
    {SDL_SCANCODE_F10, 0x44, false, 0x79},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, true, 0x90},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, false, 0x91},
    {SDL_SCANCODE_KP_7, 0x47, false, 0x67},
    {SDL_SCANCODE_KP_8, 0x48, false, 0x68},
    {SDL_SCANCODE_KP_9, 0x49, false, 0x69},
    {SDL_SCANCODE_KP_MINUS, 0x4A, false, 0x6D},
    {SDL_SCANCODE_KP_4, 0x4B, false, 0x64},
    {SDL_SCANCODE_KP_5, 0x4C, false, 0x65},
    {SDL_SCANCODE_KP_6, 0x4D, false, 0x66},
    {SDL_SCANCODE_KP_PLUS, 0x4E, false, 0x6B},
    {SDL_SCANCODE_KP_1, 0x4F, false, 0x61},
    {SDL_SCANCODE_KP_2, 0x50, false, 0x62},
    {SDL_SCANCODE_KP_3, 0x51, false, 0x63},
    {SDL_SCANCODE_KP_0, 0x52, false, 0x60},
    {SDL_SCANCODE_KP_PERIOD, 0x53, false, 0x6E},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, false, 0xE2},
    {SDL_SCANCODE_F11, 0x57, false, 0x7A},
    {SDL_SCANCODE_F12, 0x58, false, 0x7B},
    {SDL_SCANCODE_PAUSE, 0x45, false, 0x13},
    {SDL_SCANCODE_KP_ENTER, 0x1C, true, 0x0D},
    {SDL_SCANCODE_RCTRL, 0x1D, true, 0x11},
    {SDL_SCANCODE_KP_DIVIDE, 0x35, true, 0x6F},
    {SDL_SCANCODE_PRINTSCREEN, 0x37, true, 0x2A},
    {SDL_SCANCODE_RALT, 0x38, true, 0x12},
    {SDL_SCANCODE_HOME, 0x47, true, 0x24},
    {SDL_SCANCODE_UP, 0x48, true, 0x26},
    {SDL_SCANCODE_PAGEUP, 0x49, true, 0x21},
    {SDL_SCANCODE_LEFT, 0x4B, true, 0x25},
    {SDL_SCANCODE_RIGHT, 0x4D, true, 0x27},
    {SDL_SCANCODE_END, 0x4F, true, 0x23},
    {SDL_SCANCODE_DOWN, 0x50, true, 0x28},
    {SDL_SCANCODE_PAGEDOWN, 0x51, true, 0x22},
    {SDL_SCANCODE_INSERT, 0x52, true, 0x2D},
    {SDL_SCANCODE_DELETE, 0x53, true, 0x2E},
    {SDL_SCANCODE_LGUI, 0x5B, true, 0x5B},
    {SDL_SCANCODE_RGUI, 0x5C, true, 0x5C},
    {SDL_SCANCODE_APPLICATION, 0x5D, true, 0x5D},
};

// CP1252 bytes 0x80-0x9F and the characters they stand for (0 = unused byte).
constexpr std::array<uint16_t, 32> kCp1252High = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// 0 when the character has no CP1252 byte a typed character may carry.
uint8_t Cp1252Byte(uint32_t c)
{
    // Control characters and 0x7F are left out here and match nothing below, so a tab or a line
    // break yields 0.
    if (c >= 0x20 && c < 0x7F) return static_cast<uint8_t>(c);
    // In this range CP1252 and Unicode agree, so U+00E9 is simply byte 0xE9.
    if (c >= 0xA0 && c <= 0xFF) return static_cast<uint8_t>(c);
    for (size_t i = 0; i < kCp1252High.size(); ++i) {
        // The index gives the byte: U+2122 stands at index 25, hence 0x80 + 25 = 0x99. Without the
        // test for 0, character 0 would match the first unused slot and come out as 0x81.
        if (kCp1252High[i] != 0 && kCp1252High[i] == c) return static_cast<uint8_t>(0x80 + i);
    }
    // Also the result for the 0xFFFFFFFF of a malformed sequence, so the caller needs no separate
    // check for it.
    return 0;
}

// Decodes one UTF-8 character at text[i], advancing i; a malformed sequence
// gives 0xFFFFFFFF and skips one byte.
uint32_t NextCodePoint(const unsigned char* text, size_t& i)
{
    // The lead byte is consumed whatever follows, which guarantees that the caller's loop moves
    // on. It must not be the terminator, or i would step past the end of the text.
    const uint32_t lead = text[i++];
    if (lead < 0x80) return lead;
    size_t more;
    uint32_t c;
    // The high bits of the lead tell how many continuation bytes follow, and its remaining low
    // bits begin the value.
    if ((lead & 0xE0) == 0xC0) {
        more = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        c = lead & 0x07;
    } else {
        // A stray continuation byte (0x80 to 0xBF) or a lead of 0xF8 and above; only that byte is
        // skipped.
        return 0xFFFFFFFF;
    }
    for (size_t k = 0; k < more; ++k) {
        // The byte that breaks the sequence is not consumed and is read next as a lead of its own:
        // C3 41 gives one malformed result and then 'A'. Continuation bytes already taken stay
        // consumed.
        if ((text[i] & 0xC0) != 0x80) return 0xFFFFFFFF;  // also stops at the terminator
        // Six bits come from each continuation byte. For E2 82 AC the value goes from 0x02 to 0x82
        // and then to 0x20AC, the euro sign.
        c = (c << 6) | (text[i++] & 0x3F);
    }
    return c;
}

}  // namespace

// Looks the key up by position alone; layout and modifiers play no part. The Up arrow gives 0x48,
// extended, 0x26, while keypad 8 gives 0x48, not extended, 0x68. For a key outside the table the
// result is false and the three outputs keep their old values.
bool HostWindow_TranslateKey(int32_t sdlScancode, uint8_t& scanCode, bool& extended, uint8_t& virtualKey)
{
    for (const KeyRow& row : kKeyRows) {
        if (row.sdl == sdlScancode) {
            scanCode = row.scanCode;
            extended = row.extended;
            virtualKey = row.virtualKey;
            return true;
        }
    }
    return false;
}

// Returns the number of bytes written and adds no terminator, so the caller must go by the count.
// A character gives at most one byte, so a capacity equal to the text's length in bytes is always
// enough.
size_t HostWindow_Utf8ToCp1252(const char* text, uint8_t* out, size_t capacity)
{
    if (text == nullptr) return 0;
    // Read as unsigned, because a plain char may be signed and a lead such as 0xE2 would then
    // widen to a huge number and fail the range tests.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t written = 0;
    size_t i = 0;
    // Once out is full the rest of the text is dropped without notice; a capacity of 0 writes
    // nothing.
    while (bytes[i] != 0 && written < capacity) {
        const uint8_t b = Cp1252Byte(NextCodePoint(bytes, i));
        // Characters without a byte are left out, not replaced: "a", U+017C and the euro sign come
        // out as the two bytes 0x61 0x80.
        if (b != 0) out[written++] = b;
    }
    return written;
}
