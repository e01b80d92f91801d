// The program-wide fatal check: broken internal preconditions (never bad data)
// end the program through FailAssertion, which names the source file (without
// its extension) and the line in an alert and quits.
#pragma once

#include <cstdint>

[[noreturn]] void FailAssertion(const char* sourceName, int32_t line);
