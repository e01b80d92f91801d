/*
 * Stores entries that can be found by key or walked in order. Dict_New settles the key kind and
 * picks a matching hash and compare function, which insertion, look-up and removal then call
 * through the dictionary. KeyUnits checks and measures a caller's key before a bucket is chosen.
 * An entry is one allocation, linked into both a bucket chain and the order list, so the two must
 * change together. The mutex covers the live list only, not the entries.
 */
#include "platform/Dictionary.h"

#include <cstring>
#include <mutex>

#include "platform/Utf16.h"
#include "platform/Utf16Surrogates.h"
#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kSmallBuckets = 23;
constexpr uint32_t kLargeBuckets = 997;
constexpr uint32_t kKeyKinds = kDictWideKeys | kDictBinaryKeys;

// Dictionaries are made and freed by network workers as well as the game thread.
std::mutex gLiveMutex;
Dictionary* gLiveDictionaries = nullptr;

// 0 here means C-string keys, the same value as kDictKeyCString, so the result compares directly
// with a caller's key kind.
uint32_t KeyKind(const Dictionary* dict) { return dict->flags & kKeyKinds; }

uint8_t UpperAscii(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 'a' + 'A') : c; }

// The bits that the shift pushes out at the top are fed back in at the bottom, so early characters
// of a long key still count. For "ab" without case folding: 0x61, then 0x184 ^ 0x62 = 0x1E6 = 486,
// which lands in bucket 3 of 23.
uint32_t Mix(uint32_t h, uint32_t c) { return (h >> 29) ^ (h << 2) ^ c; }

// Decodes within [p, end): a high surrogate in the last unit stands alone.
const char16_t* NextCodePoint(const char16_t* p, const char16_t* end, uint32_t* codePoint)
{
    // A key given with a length need not have a terminator, so the decoder must not look for a
    // second unit beyond the end.
    if (p + 1 < end || !IsHighSurrogate(*p)) return WDecodeChar(p, codePoint);
    *codePoint = *p;
    return p + 1;
}

uint32_t HashBytes(const void* key, uint32_t length)
{
    const auto* p = static_cast<const uint8_t*>(key);
    uint32_t h = 0;
    for (uint32_t i = 0; i < length; ++i) h = Mix(h, p[i]);
    return h;
}

// Folds case exactly as CompareUpper does. Keys that compare equal must hash alike, or a look-up
// would search the wrong bucket.
uint32_t HashUpper(const void* key, uint32_t length)
{
    const auto* p = static_cast<const uint8_t*>(key);
    uint32_t h = 0;
    for (uint32_t i = 0; i < length; ++i) h = Mix(h, UpperAscii(p[i]));
    return h;
}

// Hashes code points rather than units, because upper-casing works on whole code points. Folding
// here also makes the stored upper-cased key and the caller's original spelling reach the same
// bucket.
template <bool kUpper>
uint32_t HashWide(const void* key, uint32_t length)
{
    const auto* p = static_cast<const char16_t*>(key);
    const char16_t* end = p + length;
    uint32_t h = 0;
    while (p < end) {
        uint32_t c;
        p = NextCodePoint(p, end, &c);
        h = Mix(h, kUpper ? CharToUpper(c) : c);
    }
    return h;
}

// Case-sensitive C strings, binary keys and case-sensitive UTF-16 keys: a code
// point sequence decodes from exactly one unit sequence, so units compare alike.
bool CompareBytes(const DictEntry* entry, const void* key, uint32_t length)
{
    return entry->keyLength == length && std::memcmp(entry->key, key, length) == 0;
}

bool CompareWide(const DictEntry* entry, const void* key, uint32_t length)
{
    return entry->keyLength == length && std::memcmp(entry->key, key, size_t(length) * 2) == 0;
}

// The stored key is already upper case.
bool CompareUpper(const DictEntry* entry, const void* key, uint32_t length)
{
    if (entry->keyLength != length) return false;
    const auto* p = static_cast<const uint8_t*>(key);
    for (uint32_t i = 0; i < length; ++i)
        if (entry->key[i] != UpperAscii(p[i])) return false;
    return true;
}

// Folds both sides, since UpperCaseWide may have left a stored character as it was. The lengths
// are not compared first; instead both keys must run out together, so "AB" against "abc" fails at
// the final test.
bool CompareWideUpper(const DictEntry* entry, const void* key, uint32_t length)
{
    const auto* a = reinterpret_cast<const char16_t*>(entry->key);
    const auto* b = static_cast<const char16_t*>(key);
    const char16_t* aEnd = a + entry->keyLength;
    const char16_t* bEnd = b + length;
    while (a < aEnd && b < bEnd) {
        uint32_t ca, cb;
        a = NextCodePoint(a, aEnd, &ca);
        b = NextCodePoint(b, bEnd, &cb);
        if (CharToUpper(ca) != CharToUpper(cb)) return false;
    }
    return a == aEnd && b == bEnd;
}

// Upper-cases in place; a character whose upper case would need another number
// of units stays as it is (the simple mapping never does that).
void UpperCaseWide(char16_t* p, uint32_t units)
{
    char16_t* end = p + units;
    while (p < end) {
        uint32_t c;
        const char16_t* next = NextCodePoint(p, end, &c);
        const uint32_t upper = CharToUpper(c);
        if (next - p == UTF16Units(upper)) {
            if (upper > 0xFFFF) {
                p[0] = HighSurrogateOf(upper);
                p[1] = LowSurrogateOf(upper);
            } else {
                p[0] = char16_t(upper);
            }
        }
        // Advances by the distance because next points to const units while p must stay writable.
        // The step is the same whether or not the character was replaced.
        p += next - p;
    }
}

uint32_t WideUnits(const char16_t* s)
{
    uint32_t n = 0;
    while (s[n]) ++n;
    return n;
}

// The key as the dictionary holds it: length in units of the dictionary's kind
// (bytes, or UTF-16 units). A binary dictionary takes any key as bytes; other
// dictionaries only keys of their own kind.
bool KeyUnits(const Dictionary* dict, const void* key, int32_t keyLength, uint32_t keyKind, uint32_t* units)
{
    if (!dict || !key) return false;
    const bool wideKey = keyKind == kDictKeyWide;
    uint32_t n = keyLength >= 0 ? uint32_t(keyLength)
                 : wideKey      ? WideUnits(static_cast<const char16_t*>(key))
                                : uint32_t(std::strlen(static_cast<const char*>(key)));
    if (KeyKind(dict) == kDictBinaryKeys) {
        // Counts bytes from here on: a UTF-16 key of 3 units becomes a binary key of 6 bytes.
        if (wideKey) n *= 2;
    } else if (keyKind != KeyKind(dict)) {
        return false;
    }
    *units = n;
    return true;
}

DictEntry** Bucket(const Dictionary* dict, const void* key, uint32_t units)
{
    return &dict->buckets[dict->hash(key, units) % dict->bucketCount];
}

// With previous, the walk first finds the entry owning that value pointer and resumes behind it.
// Only the bucket of the given key is searched, so a value pointer from an entry in another bucket
// ends the search with null.
DictEntry* FindEntry(const Dictionary* dict, const void* key, uint32_t units, const void* previous)
{
    DictEntry* entry = *Bucket(dict, key, units);
    if (previous) {
        while (entry && DictEntryValue(entry) != previous) entry = entry->bucketNext;
        if (!entry) return nullptr;
        entry = entry->bucketNext;
    }
    while (entry && !dict->compare(entry, key, units)) entry = entry->bucketNext;
    return entry;
}

// Rounds up to a multiple of four so that the key behind the value starts at an address fit for
// UTF-16 units. A 5-byte value and its single zero byte need 6 bytes and take 8.
uint32_t Pad4(uint64_t n) { return uint32_t((n + 3) & ~uint64_t(3)); }

// Links a new entry without checks; keys of a case-insensitive dictionary are
// stored upper-cased.
int32_t AddEntry(Dictionary* dict, const void* key, uint32_t units, const void* value, uint32_t valueLength,
                 uint8_t separator, bool atFront)
{
    const bool wide = KeyKind(dict) == kDictWideKeys;
    const uint32_t unitSize = wide ? 2 : 1;
    const uint64_t valueBlock = Pad4(uint64_t(valueLength) + unitSize);
    const uint64_t total = sizeof(DictEntry) + valueBlock + (uint64_t(units) + 1) * unitSize;
    if (total > UINT32_MAX) return kPlatformErrNoMemory;
    auto* entry = static_cast<DictEntry*>(Platform_NewPtrClear(uint32_t(total)));
    if (!entry) return kPlatformErrNoMemory;
    // The terminators are not written anywhere below: the block comes cleared, and its size leaves
    // room for one unit after the value and one after the key. Links not set below rely on the
    // same clearing to be null.
    auto* valueBytes = reinterpret_cast<uint8_t*>(entry + 1);
    auto* keyBytes = valueBytes + valueBlock;
    Platform_CopyBytes(valueBytes, value, valueLength);
    Platform_CopyBytes(keyBytes, key, units * unitSize);
    if (dict->flags & kDictCaseInsensitive) {
        if (wide)
            UpperCaseWide(reinterpret_cast<char16_t*>(keyBytes), units);
        else
            for (uint32_t i = 0; i < units; ++i) keyBytes[i] = UpperAscii(keyBytes[i]);
    }
    entry->key = keyBytes;
    entry->keyLength = units;
    entry->valueLength = valueLength;
    entry->separator = separator;

    // Hashes the stored copy, after any upper-casing. Look-ups hash the caller's spelling, so the
    // dictionary's hash has to give the same result for both.
    DictEntry** bucket = Bucket(dict, keyBytes, units);
    if (atFront) {
        entry->bucketNext = *bucket;
        *bucket = entry;
        entry->orderNext = dict->head;
        if (dict->head) dict->head->orderPrev = entry;
        dict->head = entry;
        if (!dict->tail) dict->tail = entry;
        // An entry at the front moves every index up by one, so the remembered position no longer
        // fits. Appending leaves existing indexes alone and keeps the cursor.
        dict->cursor = nullptr;
    } else {
        while (*bucket) bucket = &(*bucket)->bucketNext;
        *bucket = entry;
        entry->orderPrev = dict->tail;
        if (dict->tail) dict->tail->orderNext = entry;
        dict->tail = entry;
        if (!dict->head) dict->head = entry;
    }
    return 0;
}

bool KeyCharactersAllowed(const Dictionary* dict, const void* key, uint32_t units)
{
    const auto* p = static_cast<const uint8_t*>(key);
    for (uint32_t i = 0; i < units && p[i]; ++i)
        if (!(CharClassTable[p[i]] & dict->keyClasses)) return false;
    return true;
}

void FreeEntries(Dictionary* dict)
{
    // The order list alone reaches every entry, so the buckets need no walk. The link is read
    // before its entry is freed.
    for (DictEntry* entry = dict->head; entry;) {
        DictEntry* next = entry->orderNext;
        Platform_DisposePtr(entry);
        entry = next;
    }
}

}  // namespace

const uint8_t* DictEntryValue(const DictEntry* entry) { return reinterpret_cast<const uint8_t*>(entry + 1); }

Dictionary* Dict_New(uint32_t flags)
{
    // Must come before the binary test below. Dollar and binary keys together thus lose the binary
    // flag and give a case-insensitive dictionary.
    if (flags & kDictDollarKeys) flags |= kDictCaseInsensitive;
    if (flags & kDictBinaryKeys) {
        // Binary keys have no case; they rule out UTF-16 keys.
        if (flags & kDictCaseInsensitive)
            flags &= ~kDictBinaryKeys;
        else
            flags &= ~kDictWideKeys;
    }
    const uint32_t buckets = (flags & kDictLarge) ? kLargeBuckets : kSmallBuckets;
    auto* dict =
        static_cast<Dictionary*>(Platform_NewPtrClear(uint32_t(sizeof(Dictionary) + buckets * sizeof(DictEntry*))));
    if (!dict) return nullptr;
    dict->bucketCount = buckets;
    dict->flags = flags;
    // The bucket array lies directly behind the header in the same block, so Dict_Free releases
    // both with one call.
    dict->buckets = reinterpret_cast<DictEntry**>(dict + 1);
    dict->keyClasses = (flags & kDictDollarKeys) ? kCharKey | kCharDollar : kCharKey;
    const bool upper = flags & kDictCaseInsensitive;
    switch (KeyKind(dict)) {
        case kDictWideKeys:
            dict->hash = upper ? HashWide<true> : HashWide<false>;
            dict->compare = upper ? CompareWideUpper : CompareWide;
            break;
        case kDictBinaryKeys:
            dict->hash = HashBytes;
            dict->compare = CompareBytes;
            break;
        default: dict->hash = upper ? HashUpper : HashBytes; dict->compare = upper ? CompareUpper : CompareBytes;
    }
    // The dictionary enters the live list only when it is fully set up, and the lock is held just
    // for the linking.
    std::lock_guard<std::mutex> lock(gLiveMutex);
    dict->next = gLiveDictionaries;
    gLiveDictionaries = dict;
    return dict;
}

void Dict_Free(Dictionary* dict)
{
    {
        std::lock_guard<std::mutex> lock(gLiveMutex);
        Dictionary** link = &gLiveDictionaries;
        while (*link && *link != dict) link = &(*link)->next;
        // The pointer has only been compared so far, not followed, so one that is not in the list
        // is left untouched. Unlinking happens under the lock, so of two calls with the same
        // dictionary only one goes on to free it.
        if (!dict || !*link) return;
        *link = dict->next;
    }
    FreeEntries(dict);
    Platform_DisposePtr(dict);
}

// Appending in insertion order also rebuilds the bucket order, because front and back insertions
// place an entry at the same end of both lists. An entry that shadows an older one of the same key
// therefore still does so in the copy.
Dictionary* Dict_Copy(const Dictionary* dict)
{
    if (!dict) return nullptr;
    Dictionary* copy = Dict_New(dict->flags);
    if (!copy) return nullptr;
    for (const DictEntry* e = dict->head; e; e = e->orderNext)
        if (AddEntry(copy, e->key, e->keyLength, DictEntryValue(e), e->valueLength, e->separator, false)) {
            Dict_Free(copy);
            return nullptr;
        }
    return copy;
}

bool Dict_IsEmpty(const Dictionary* dict) { return !dict || !dict->head; }

uint32_t Dict_GetFlags(const Dictionary* dict) { return dict ? dict->flags : 0; }

// Compares addresses without reading through dict, so the argument may point to a dictionary that
// is already gone.
bool Dict_IsLive(const Dictionary* dict)
{
    std::lock_guard<std::mutex> lock(gLiveMutex);
    for (const Dictionary* d = gLiveDictionaries; d; d = d->next)
        if (d == dict) return true;
    return false;
}

int32_t Dict_Insert(Dictionary* dict, const void* key, int32_t keyLength, const void* value, uint32_t valueLength,
                    uint8_t separator, bool atFront, uint32_t keyKind)
{
    uint32_t units;
    // Comes first because it also rejects a null dictionary or key, which the following lines
    // read. A null value is accepted only with length 0.
    if (!KeyUnits(dict, key, keyLength, keyKind, &units) || (valueLength && !value)) return kPlatformErrBadData;
    // Depends on the dictionary's kind, not the caller's: a C string given to a binary dictionary
    // is stored without a character check.
    if (KeyKind(dict) == kDictKeyCString && !KeyCharactersAllowed(dict, key, units)) return kDictErrBadKey;
    if ((dict->flags & kDictUnique) && FindEntry(dict, key, units, nullptr)) return kDictErrKeyPresent;
    return AddEntry(dict, key, units, value, valueLength, separator, atFront);
}

namespace {

// Null text counts as empty, so it stores a key with an empty value and no separator.
uint32_t TextLength(const char* text) { return text ? uint32_t(std::strlen(text)) : 0; }

int32_t InsertValue(Dictionary* dict, const void* key, uint32_t keyKind, const void* bytes, uint32_t n, bool atFront)
{
    return Dict_Insert(dict, key, -1, bytes, n, n ? '=' : 0, atFront, keyKind);
}

}  // namespace

int32_t Dict_SetString(Dictionary* dict, const char* key, const char* text)
{
    return InsertValue(dict, key, kDictKeyCString, text, TextLength(text), true);
}

int32_t Dict_AppendString(Dictionary* dict, const char* key, const char* text)
{
    return InsertValue(dict, key, kDictKeyCString, text, TextLength(text), false);
}

int32_t Dict_SetBytes(Dictionary* dict, const char* key, const void* bytes, uint32_t n)
{
    return InsertValue(dict, key, kDictKeyCString, bytes, n, true);
}

int32_t Dict_AppendBytes(Dictionary* dict, const char* key, const void* bytes, uint32_t n)
{
    return InsertValue(dict, key, kDictKeyCString, bytes, n, false);
}

int32_t Dict_AppendWide(Dictionary* dict, const char16_t* key, const void* bytes, uint32_t n)
{
    return InsertValue(dict, key, kDictKeyWide, bytes, n, false);
}

const DictEntry* Dict_Find(const Dictionary* dict, const void* key, int32_t keyLength, const void* previous,
                           uint32_t keyKind)
{
    uint32_t units;
    if (!KeyUnits(dict, key, keyLength, keyKind, &units)) return nullptr;
    return FindEntry(dict, key, units, previous);
}

// The result points into the entry itself and lasts until that entry is removed or the dictionary
// freed. Passing it back as previous fetches the next value of the same key.
const char* Dict_GetValue(const Dictionary* dict, const char* key, const void* previous)
{
    const DictEntry* entry = Dict_Find(dict, key, -1, previous, kDictKeyCString);
    return entry ? reinterpret_cast<const char*>(DictEntryValue(entry)) : nullptr;
}

const char16_t* Dict_GetWideValue(const Dictionary* dict, const char16_t* key, const void* previous)
{
    const DictEntry* entry = Dict_Find(dict, key, -1, previous, kDictKeyWide);
    return entry ? reinterpret_cast<const char16_t*>(DictEntryValue(entry)) : nullptr;
}

// Only one entry goes per call, so an older entry of the same key that was shadowed becomes
// visible again. A dictionary with UTF-16 keys always gives 0, as KeyUnits refuses the C-string
// key.
int32_t Dict_Remove(Dictionary* dict, const char* key)
{
    uint32_t units;
    if (!KeyUnits(dict, key, -1, kDictKeyCString, &units)) return 0;
    // link addresses the pointer that leads to the entry, be it the bucket head or a neighbour's
    // bucketNext, so unlinking needs no special case for the first one.
    DictEntry** link = Bucket(dict, key, units);
    while (*link && !dict->compare(*link, key, units)) link = &(*link)->bucketNext;
    DictEntry* entry = *link;
    if (!entry) return 0;
    *link = entry->bucketNext;
    (entry->orderPrev ? entry->orderPrev->orderNext : dict->head) = entry->orderNext;
    (entry->orderNext ? entry->orderNext->orderPrev : dict->tail) = entry->orderPrev;
    // The cursor may be the entry about to be freed, and the indexes behind it shift down.
    dict->cursor = nullptr;
    Platform_DisposePtr(entry);
    return 1;
}

namespace {

// Remembers the last entry reached, so reading entries 0, 1, 2 and so on takes one step each
// instead of a walk from the head. This is why reading by index needs a dictionary that is not
// const.
const DictEntry* EntryAt(Dictionary* dict, uint32_t n)
{
    if (!dict) return nullptr;
    DictEntry* entry = dict->head;
    uint32_t index = 0;
    // The list is followed forwards only. With the cursor at 5, entry 7 is two steps away, while
    // entry 3 is sought from the head.
    if (dict->cursor && n >= dict->cursorIndex) {
        entry = dict->cursor;
        index = dict->cursorIndex;
    }
    while (entry && index < n) {
        entry = entry->orderNext;
        ++index;
    }
    // An index past the end leaves the cursor at its old, still valid place.
    if (entry) {
        dict->cursor = entry;
        dict->cursorIndex = index;
    }
    return entry;
}

}  // namespace

const char* Dict_GetEntry(Dictionary* dict, uint32_t n, const char** key, const char** value)
{
    const DictEntry* entry = EntryAt(dict, n);
    const char* v = entry ? reinterpret_cast<const char*>(DictEntryValue(entry)) : nullptr;
    if (key) *key = entry ? reinterpret_cast<const char*>(entry->key) : nullptr;
    if (value) *value = v;
    return v;
}

const char16_t* Dict_GetWideEntry(Dictionary* dict, uint32_t n, const char16_t** key, const char16_t** value)
{
    const DictEntry* entry = EntryAt(dict, n);
    const char16_t* v = entry ? reinterpret_cast<const char16_t*>(DictEntryValue(entry)) : nullptr;
    if (key) *key = entry ? reinterpret_cast<const char16_t*>(entry->key) : nullptr;
    if (value) *value = v;
    return v;
}
