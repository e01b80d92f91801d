// Ini_Parse over arbitrary bytes: every line kind, any line ends, zero bytes,
// over-long lines. The ring must stay well formed and every look-up bounded.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/Ini.h"
#include "platform/MMMemoryManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (MM_Start(), true);
    (void)started;
    if (size > (1u << 20)) return 0;

    IniNode* ini = Ini_Parse(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
    if (ini == nullptr) return 0;
    char value[16];
    for (IniNode* p = ini->next; p != ini; p = p->next) {
        if (p->next->previous != p || std::strlen(p->text) > kIniLineLimit) __builtin_trap();
        if (p->kind == kIniSection) {
            if (Ini_FindSection(ini, p->text) == nullptr) __builtin_trap();
            Ini_GetValue(p, "S1", "default", value, sizeof value);
        } else if (p->kind == kIniPair) {
            if (p->text[0] == 0) __builtin_trap();  // empty keys are dropped
            Ini_GetValue(ini, p->text, nullptr, value, sizeof value);
        }
    }
    Ini_Free(ini);
    return 0;
}
