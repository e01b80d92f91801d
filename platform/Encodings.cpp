/*
 * Answers look-ups of encodings by name and of characters by entity, byte or code point.
 * Encodings_Init fills two dictionaries under a lock, and until it succeeds, or after
 * FreeEncodings has run, name and entity look-ups find nothing. Both dictionaries store a one-byte
 * index instead of data: the registry's points into kEncodings, the entities' into kCharTable. The
 * byte and code point conversions read constant tables and need no initialisation.
 */
#include "platform/Encodings.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/Dictionary.h"
#include "platform/EncodingTables.h"
#include "platform/PlatformCore.h"
#include "platform/Forbidden.h"

namespace {

// The order matters: kEncodingNames refers to these records by position. Record 0 can borrow the
// ISO-8859-1 table because ASCII bytes mean the same there.
constexpr std::array<EncodingRecord, 5> kEncodings = {{
    {"Unknown", kEncodingASCII, kISO8859_1Table.data()},
    {"MacRoman", kEncodingMacRoman, kMacRomanTable.data()},
    {"Windows-1252", kEncodingWindows1252, kWindows1252Table.data()},
    {"ISO-8859-1", kEncodingISO8859_1, kISO8859_1Table.data()},
    {"UTF-8", kEncodingUTF8, nullptr},
}};

// Registry keys and the record (index into kEncodings) each names.
struct EncodingName {
    const char* key;
    uint8_t record;
};
// Keys are spelled with "_" because FindEncoding turns each "-" into "_" before searching; a key
// containing "-" could not be found.
constexpr EncodingName kEncodingNames[] = {
    {"US_ASCII", 0},   {"ASCII", 0},   {"MacRoman", 1}, {"Windows_1252", 2}, {"MS_ANSI", 2}, {"CP1252", 2},
    {"ISO_8859_1", 3}, {"Latin_1", 3}, {"Latin1", 3},   {"CP819", 3},        {"UTF_8", 4},
};

// Longest entity key: "&" + 7 characters + ";".
constexpr size_t kMaxEntityKey = 9;
constexpr size_t kMaxEncodingName = 255;

std::mutex gInitLock;  // guards building and freeing; look-ups read the pointers
std::atomic<Dictionary*> gRegistry{nullptr};
std::atomic<Dictionary*> gEntities{nullptr};

void FreeEncodings()
{
    std::lock_guard<std::mutex> guard(gInitLock);
    Dict_Free(gRegistry.exchange(nullptr));
    Dict_Free(gEntities.exchange(nullptr));
}

Dictionary* BuildRegistry()
{
    Dictionary* registry = Dict_New(kDictCaseInsensitive | kDictUnique);
    if (registry == nullptr) return nullptr;
    for (const EncodingName& name : kEncodingNames) {
        if (Dict_AppendBytes(registry, name.key, &name.record, 1) != 0) {
            Dict_Free(registry);
            return nullptr;
        }
    }
    return registry;
}

// Maps "&name;" to its row in kCharTable. Keys are binary so that case counts, as entities such as
// "&Eacute;" and "&eacute;" are different characters. The row is stored in one byte, which holds
// all 153 rows but would wrap beyond 256.
Dictionary* BuildEntities()
{
    Dictionary* entities = Dict_New(kDictBinaryKeys | kDictLarge | kDictUnique);
    if (entities == nullptr) return nullptr;
    for (int32_t row = 0; row < kCharTableRows; ++row) {
        if (kCharTable[row].entity[0] == '\0') continue;
        char key[kMaxEntityKey + 1];
        const int keyLength = std::snprintf(key, sizeof key, "&%s;", kCharTable[row].entity);
        const auto value = static_cast<uint8_t>(row);
        if (Dict_Insert(entities, key, keyLength, &value, 1, '=', false, kDictKeyBinary) != 0) {
            Dict_Free(entities);
            return nullptr;
        }
    }
    return entities;
}

// The character table row an entity names, or -1.
int32_t FindEntityRow(const char* key, size_t length)
{
    const Dictionary* entities = gEntities.load();
    if (entities == nullptr) return -1;
    const DictEntry* entry = Dict_Find(entities, key, static_cast<int32_t>(length), nullptr, kDictKeyBinary);
    if (entry == nullptr || entry->valueLength != 1) return -1;
    return DictEntryValue(entry)[0];
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Tries the exact spelling first, since case can distinguish two characters. If only "&amp;" is in
// the dictionary, "&AMP;" fails as given and in upper case, then matches in lower case.
int32_t EntityRow(const char* entity)
{
    if (entity == nullptr) return -1;
    const size_t length = std::strlen(entity);
    // The lower bound makes entity[1] a real character; the upper bound lets the copies below,
    // terminator included, fit in key.
    if (length < 2 || length > kMaxEntityKey) return -1;
    int32_t row = FindEntityRow(entity, length);
    char key[kMaxEntityKey + 1];
    if (row < 0 && entity[1] >= 'A' && entity[1] <= 'Z') {
        std::transform(entity, entity + length + 1, key, AsciiUpper);
        row = FindEntityRow(key, length);
    }
    if (row < 0) {
        std::transform(entity, entity + length + 1, key, AsciiLower);
        row = FindEntityRow(key, length);
    }
    return row;
}

}  // namespace

int32_t Encodings_Init()
{
    std::lock_guard<std::mutex> guard(gInitLock);
    if (gRegistry.load() != nullptr) return 0;
    Dictionary* registry = BuildRegistry();
    Dictionary* entities = registry != nullptr ? BuildEntities() : nullptr;
    if (entities == nullptr) {
        Dict_Free(registry);
        return kPlatformErrNoMemory;
    }
    // The registry goes last because the test at the top takes it as the sign that both
    // dictionaries exist. A failed build publishes neither, so a later call can try again.
    gEntities.store(entities);
    gRegistry.store(registry);
    // With the hook list full the dictionaries simply live until the process ends.
    Platform_AddShutdownHook(FreeEncodings);
    return 0;
}

// "iso-8859-1" becomes "ISO_8859_1", whose value 3 selects the ISO-8859-1 record. "Unknown" is a
// display name and not a key, so it gives null.
const EncodingRecord* FindEncoding(const char* name)
{
    const Dictionary* registry = gRegistry.load();
    if (registry == nullptr || name == nullptr) return nullptr;
    char key[kMaxEncodingName + 1];
    size_t n = 0;
    for (; name[n] != '\0'; ++n) {
        // Exactly 255 characters still fit with the terminator; a longer name is refused, not cut.
        if (n == kMaxEncodingName) return nullptr;
        key[n] = name[n] == '-' ? '_' : AsciiUpper(name[n]);
    }
    key[n] = '\0';
    const char* value = Dict_GetValue(registry, key, nullptr);
    if (value == nullptr) return nullptr;
    const auto index = static_cast<uint8_t>(value[0]);
    return index < kEncodings.size() ? &kEncodings[index] : nullptr;
}

// Windows-1252 also gets null although its record has a table, so null does not prove the code
// unknown.
EncodingTable EncodingTableForCode(int32_t code)
{
    if (code == kEncodingISO8859_1) return kISO8859_1Table.data();
    if (code == kEncodingMacRoman) return kMacRomanTable.data();
    return nullptr;
}

uint32_t CP1252ToUnicode(uint8_t byte) { return kWindows1252Table[byte].codePoint; }

uint8_t EntityToCP1252(const char* entity)
{
    const int32_t row = EntityRow(entity);
    if (row < 0) return 0;
    // An entity that exists but has no Windows-1252 byte gives 26, which keeps it distinct from
    // the 0 of an unknown entity.
    return kCharTable[row].winByte != 0 ? kCharTable[row].winByte : kSubstitutionChar;
}

uint32_t EntityToUnicode(const char* entity)
{
    const int32_t row = EntityRow(entity);
    return row < 0 ? 0 : kCharTable[row].codePoint;
}

uint8_t UnicodeToCP1252(uint32_t codePoint)
{
    if (codePoint < 128) return static_cast<uint8_t>(codePoint);
    // Finds the first pair not below codePoint, so the table must stay sorted. 8364, the euro
    // sign, gives byte 128; a value above 65535 runs to the end and gives the substitution
    // character.
    const auto found =
        std::lower_bound(kUnicodeToWindows.begin(), kUnicodeToWindows.end(), codePoint,
                         [](const UnicodeToWindows& pair, uint32_t code) { return pair.codePoint < code; });
    if (found != kUnicodeToWindows.end() && found->codePoint == codePoint) return found->winByte;
    return kSubstitutionChar;
}
