// Dict_ParseText and Dict_ParseWideText on any text. The first byte picks the
// flags and whether the rest is read as UTF-16. Whatever was read must write out
// and read back to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Dictionary.h"

namespace {

using Entry = std::tuple<std::string, std::string, uint8_t>;

std::vector<Entry> Entries(const Dictionary* dict)
{
    std::vector<Entry> entries;
    const uint32_t keyUnit = (Dict_GetFlags(dict) & kDictWideKeys) ? 2 : 1;
    for (const DictEntry* e = dict->head; e; e = e->orderNext) {
        // An empty value is written without its '=', so it reads back with none.
        const uint8_t separator = e->valueLength == 0 && e->separator == '=' ? 0 : e->separator;
        entries.emplace_back(std::string(reinterpret_cast<const char*>(e->key), e->keyLength * keyUnit),
                             std::string(reinterpret_cast<const char*>(DictEntryValue(e)), e->valueLength), separator);
    }
    return entries;
}

Dictionary* Parse(uint32_t flags, bool wide, const uint8_t* text, size_t size)
{
    if (!wide) return Dict_ParseText(flags, std::string(reinterpret_cast<const char*>(text), size).c_str());
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), text, units.size() * 2);
    return Dict_ParseWideText(flags, units.c_str());
}

constexpr uint32_t kFlags[] = {
    0,
    kDictCaseInsensitive,
    kDictUnique,
    kDictDollarKeys,
    kDictDollarKeys | kDictUnique | kDictLarge,
    kDictBinaryKeys,
    kDictUnique | kDictCaseInsensitive,
    kDictLarge,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const uint32_t flags = kFlags[data[0] % (sizeof kFlags / sizeof kFlags[0])];
    const bool wide = (data[0] & 0x80) && !(flags & kDictBinaryKeys);
    Dictionary* dict = Parse(flags, wide, data + 1, size - 1);
    if (!dict) return 0;
    PlatformHandle text = Dict_ToText(dict);
    if (text) {
        Dictionary* back = Parse(flags, wide, text->data, text->size);
        if (!back || Entries(back) != Entries(dict)) __builtin_trap();
        Dict_Free(back);
        Platform_DisposeHandle(text);
    }
    Dict_Free(dict);
    return 0;
}
