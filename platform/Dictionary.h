// Key/value tables: hashed buckets for look-up plus a list that keeps the entries
// in insertion order, and their one-line text form
//     WORD KEY=VALUE KEY='quoted value' KEY="percent%20coded"
// (the tracker's request and reply lines; the encodings registry keeps its names
// in dictionaries). Keys are C strings (optionally case-insensitive), UTF-16
// strings or binary byte strings; values are byte strings, always followed by a
// zero byte (two in UTF-16 dictionaries) so that text values read as C strings.
//
// Live dictionaries are kept in one process-wide list, guarded by its own mutex:
// Dict_Free ignores anything that is not in it, so a double free is harmless.
// A single dictionary is not guarded: one thread uses it at a time.
#pragma once
#include <array>
#include <cstdint>

#include "platform/PlatformHandle.h"

constexpr int32_t kDictErrBadKey = -7002;      // a key character outside the allowed classes
constexpr int32_t kDictErrKeyPresent = -7006;  // unique dictionary, key already present

// Dictionary flags.
constexpr uint32_t kDictCaseInsensitive = 0x1;  // a-z matched as A-Z; keys stored upper-cased
constexpr uint32_t kDictLarge = 0x2;            // 997 buckets instead of 23
constexpr uint32_t kDictUnique = 0x4;           // inserting a present key fails
constexpr uint32_t kDictDollarKeys = 0x8;       // '$' in keys, any class-0x08 separator; implies 0x1
constexpr uint32_t kDictWideKeys = 0x1000000;
constexpr uint32_t kDictBinaryKeys = 0x2000000;  // only when neither 0x1 nor 0x8 is set

// Key kinds given to Dict_Insert and Dict_Find.
constexpr uint32_t kDictKeyCString = 0;
constexpr uint32_t kDictKeyWide = kDictWideKeys;
constexpr uint32_t kDictKeyBinary = kDictBinaryKeys;

// Character classes of the text form and of the percent coding.
enum : uint8_t {
    kCharDollar = 0x01,
    kCharKey = 0x02,        // 0-9, A-Z, _, a-z
    kCharWhite = 0x04,      // tab, LF, CR, blank
    kCharSeparator = 0x08,  // ! : < = > ~
    kCharOther = 0x10,      // neither a key character nor tab, LF or CR
    kCharPercent = 0x20,    // replaced by percent-encoding
    kCharBracket = 0x40,    // [ \ ] ^ ` { | }
};
extern const std::array<uint8_t, 256> CharClassTable;

struct DictEntry {
    DictEntry* bucketNext;
    DictEntry* orderPrev;
    DictEntry* orderNext;
    const uint8_t* key;    // zero-terminated (two zero bytes for UTF-16 keys)
    uint32_t keyLength;    // bytes, or UTF-16 units for UTF-16 keys
    uint32_t valueLength;  // bytes
    uint8_t separator;     // what stood between key and value; 0 without a value
    // The value's bytes and its terminator follow the record, then the key.
};
// The value stored after an entry's record.
const uint8_t* DictEntryValue(const DictEntry* entry);

struct Dictionary;
using DictHash = uint32_t (*)(const void* key, uint32_t length);
using DictCompare = bool (*)(const DictEntry* entry, const void* key, uint32_t length);

struct Dictionary {
    Dictionary* next;  // in the live list
    uint32_t bucketCount;
    uint32_t flags;
    DictHash hash;
    DictCompare compare;
    uint8_t keyClasses;  // allowed classes of C-string key characters
    DictEntry* cursor;   // last entry reached by Dict_GetEntry, and its index
    uint32_t cursorIndex;
    DictEntry* head;  // insertion order
    DictEntry* tail;
    DictEntry** buckets;  // bucketCount chains, allocated with the header
};

// A new empty dictionary in the live list, or null.
Dictionary* Dict_New(uint32_t flags);
void Dict_Free(Dictionary* dict);
// The same kind of dictionary with a copy of every entry, or null.
Dictionary* Dict_Copy(const Dictionary* dict);
bool Dict_IsEmpty(const Dictionary* dict);
uint32_t Dict_GetFlags(const Dictionary* dict);
bool Dict_IsLive(const Dictionary* dict);

// keyLength -1 means up to the terminator. keyKind must match the dictionary's
// kind (kPlatformErrBadData otherwise), except that a binary dictionary takes any
// key as bytes. atFront puts the entry first in its bucket and in insertion order,
// so that it shadows older entries of its key. Results: 0, kDictErrBadKey,
// kPlatformErrNoMemory, kDictErrKeyPresent.
int32_t Dict_Insert(Dictionary* dict, const void* key, int32_t keyLength, const void* value, uint32_t valueLength,
                    uint8_t separator, bool atFront, uint32_t keyKind);

// Separator '=' when the value is not empty, else 0.
int32_t Dict_SetString(Dictionary* dict, const char* key, const char* text);     // at front
int32_t Dict_AppendString(Dictionary* dict, const char* key, const char* text);  // at end
int32_t Dict_SetBytes(Dictionary* dict, const char* key, const void* bytes, uint32_t n);
int32_t Dict_AppendBytes(Dictionary* dict, const char* key, const void* bytes, uint32_t n);
int32_t Dict_AppendWide(Dictionary* dict, const char16_t* key, const void* bytes, uint32_t n);

// The first entry in bucket order whose key matches; with previous (a value
// pointer returned earlier) the search goes on after that entry.
const DictEntry* Dict_Find(const Dictionary* dict, const void* key, int32_t keyLength, const void* previous,
                           uint32_t keyKind);
const char* Dict_GetValue(const Dictionary* dict, const char* key, const void* previous);
const char16_t* Dict_GetWideValue(const Dictionary* dict, const char16_t* key, const void* previous);
// 1 when the first matching entry in bucket order was removed, else 0.
int32_t Dict_Remove(Dictionary* dict, const char* key);

// The n-th entry in insertion order (0-based): returns its value and sets key and
// value (either may be null); past the end all are null.
const char* Dict_GetEntry(Dictionary* dict, uint32_t n, const char** key, const char** value);
const char16_t* Dict_GetWideEntry(Dictionary* dict, uint32_t n, const char16_t** key, const char16_t** value);

// Builds a dictionary from the text form; null on failure. Dict_ParseText refuses
// kDictWideKeys, Dict_ParseWideText kDictBinaryKeys. The tokens of the handle
// (UTF-16 text with kDictWideKeys) end at its size or at a 0 character.
Dictionary* Dict_ParseText(uint32_t flags, const char* text);
Dictionary* Dict_ParseWideText(uint32_t flags, const char16_t* text);
Dictionary* Dict_ParseTokens(uint32_t flags, PlatformHandle text);

// The text form in a new handle (UTF-16 for UTF-16 dictionaries; no terminator),
// or null. Entries whose key is empty or holds characters outside the allowed
// classes are left out.
PlatformHandle Dict_ToText(const Dictionary* dict);

// In place; 0 or a platform-handle result code.
int32_t PercentEncode(PlatformHandle handle);
int32_t PercentDecode(PlatformHandle handle);
// The same on UTF-16 text, coded through UTF-8.
int32_t PercentCodeWide(PlatformHandle handle, bool encode);
