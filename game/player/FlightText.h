// Messages of the flight rules composed from several game texts (STR# 2002)
// and posted to the message line in the flight messages' font. Game thread
// only.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>

// The game text as a string without its length byte.
std::string GameTextString(int16_t index);
// A length-prefixed text (a name, a label) as a string.
std::string PascalText(const uint8_t* text);
// Texts kept in fields of fieldSize bytes, read within the field whatever it
// holds: a length byte that promises more gives what the field has, and a
// zero-terminated text without its zero ends with the field.
std::string_view PascalField(const uint8_t* field, size_t fieldSize);
std::string_view ZeroTerminatedField(const char* field, size_t fieldSize);
// The number in the game's number format (AppendNumber).
std::string NumberText(int32_t value);
// Posts the text (cut to 255 characters) for the given frames.
void ShowFlightText(const std::string& text, int16_t frames);
// Whether the message line shows the game text now.
bool MessageLineShows(int16_t index);
