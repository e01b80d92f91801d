// The preferences reader over arbitrary bytes: any length, any version, any
// word. Whatever a file holds, the settings it leaves must save as a file that
// reads back to the same bytes, and no gamma above the range survives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/flow/Preferences.h"
#include "game/flow/PrefsFile.h"

#include "platform/Forbidden.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096) return 0;
    const PrefsReadResult result = ReadPrefsBytes(size > 0 ? data : nullptr, static_cast<int32_t>(size));
    if (result == PrefsReadResult::Read && size < static_cast<size_t>(kPrefsFileSize)) __builtin_trap();
    if (Prefs.gamma > 6) __builtin_trap();

    uint8_t saved[kPrefsFileSize];
    WritePrefsBytes(saved);
    if (ReadPrefsBytes(saved, kPrefsFileSize) != PrefsReadResult::Read) __builtin_trap();
    uint8_t again[kPrefsFileSize];
    WritePrefsBytes(again);
    // The percentage word may lose one hundredth to truncation toward zero;
    // every other word is saved exactly as read.
    constexpr int kPercentageByte = 80;
    constexpr int kRest = kPercentageByte + 2;
    if (std::memcmp(saved, again, kPercentageByte) != 0) __builtin_trap();
    if (std::memcmp(saved + kRest, again + kRest, kPrefsFileSize - kRest) != 0) __builtin_trap();
    const int first = static_cast<int16_t>(saved[kPercentageByte] | (saved[kPercentageByte + 1] << 8));
    const int second = static_cast<int16_t>(again[kPercentageByte] | (again[kPercentageByte + 1] << 8));
    if (std::abs(second - first) > 1 || std::abs(second) > std::abs(first)) __builtin_trap();
    return 0;
}
