// Reading a text one line at a time.
#pragma once

#include <cstdint>

constexpr uint32_t kLineEndsLine = 0x1;  // LF (and CR, CRLF) end the line
constexpr uint32_t kLineKeepsCR = 0x2;   // CR is an ordinary character

// Reads one line from text (remaining bytes long) into buf: at most size - 1
// characters, always terminated when size > 0; the rest of a longer line is
// skipped. A zero byte also ends the line. remaining is set to the bytes
// consumed, line end included.
void ReadTextLine(const char* text, int32_t* remaining, uint32_t flags, char* buf, int32_t size);
