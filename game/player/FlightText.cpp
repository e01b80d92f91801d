/*
 * Converts between the game's length-prefixed texts and C++ strings: reading drops the first byte,
 * and ShowFlightText puts one back before posting the line. The two field readers return views
 * into the field, so it must outlive what they return.
 */
#include "game/player/FlightText.h"

#include <algorithm>
#include <cstring>

#include "game/data/Setup.h"
#include "game/player/Util.h"
#include "game/screens/StatusMessage.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kGameTexts = 2002;
constexpr int16_t kMessageFont = 0;
constexpr int16_t kMessageSize = 12;
constexpr int32_t kNumberTextSize = 32;

}  // namespace

std::string GameTextString(int16_t index)
{
    uint8_t text[kStringSize] = {};
    GetIndString(text, kGameTexts, index);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string PascalText(const uint8_t* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

std::string_view PascalField(const uint8_t* field, size_t fieldSize)
{
    // A length byte of 40 in a field of 16 gives 15 characters. The field size must be at least 1,
    // or the subtraction wraps.
    const size_t length = std::min<size_t>(field[0], fieldSize - 1);
    return {reinterpret_cast<const char*>(field + 1), length};
}

std::string_view ZeroTerminatedField(const char* field, size_t fieldSize)
{
    const void* zero = std::memchr(field, 0, fieldSize);
    return {field, zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - field) : fieldSize};
}

std::string NumberText(int32_t value)
{
    char digits[kNumberTextSize] = {};
    AppendNumber(value, digits, kNumberTextSize);
    return digits;
}

void ShowFlightText(const std::string& text, int16_t frames)
{
    uint8_t line[kStringSize] = {};
    const size_t n = std::min<size_t>(text.size(), kStringSize - 1);
    line[0] = static_cast<uint8_t>(n);
    std::memcpy(line + 1, text.data(), n);
    ShowStatusMessage(line, frames, kMessageFont, kMessageSize, White, false, false);
}

bool MessageLineShows(int16_t index)
{
    uint8_t text[kStringSize] = {};
    GetIndString(text, kGameTexts, index);
    // The extra byte takes in the length byte, so a text that is only the beginning of the shown
    // line does not match.
    return std::memcmp(text, StatusMessageLine.text, static_cast<size_t>(text[0]) + 1) == 0;
}
