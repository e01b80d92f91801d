// Wide text: zero-terminated UTF-16 strings in native order, the conversions
// between UTF-8, UTF-16, UTF-32 and Windows-1252, simple upper-casing, and the
// escaping of text for a web address or for HTML.
//
// A code point above 0xFFFF is a surrogate pair. Lengths are in bytes (units x 2)
// or in characters (a pair counts once), as each call says; a negative character
// limit means "no limit".
#pragma once
#include <cstdint>

#include "platform/PlatformHandle.h"

// --- String operations -------------------------------------------------------

int32_t WStrByteLength(const char16_t* s);
// Pairs count once; an unpaired surrogate counts as one character.
int32_t WStrCharCount(const char16_t* s);
// Byte offset of character n, or of the terminator when s is shorter.
int32_t WStrByteOffsetOfChar(const char16_t* s, int32_t n);
// How many whole characters the first `bytes` bytes hold (stopping at the terminator).
int32_t WStrCharsInBytes(const char16_t* s, int32_t bytes);
// Code point of character n, 0 past the end.
uint32_t WStrCharAt(const char16_t* s, int32_t n);

// A copy in a new platform pointer block (Platform_DisposePtr frees it), null when
// memory runs out.
char16_t* WStrDup(const char16_t* s);
char16_t* WStrCopy(char16_t* dst, const char16_t* src);
// Copies at most maxChars characters and never more than dstBytes - 2 bytes (the
// size is first made even), never splitting a pair; always terminates when there is
// room for the terminator.
char16_t* WStrCopyBounded(char16_t* dst, const char16_t* src, int32_t dstBytes, int32_t maxChars);

// Code point order (a supplementary character sorts after the whole BMP). Lengths
// are in units, -1 meaning up to the terminator; a shorter equal prefix sorts first.
int32_t WStrCompare(const char16_t* a, int32_t aUnits, const char16_t* b, int32_t bUnits);
int32_t WStrCompareAll(const char16_t* a, const char16_t* b);
// Compares at most maxChars characters of each.
int32_t WStrCompareBounded(const char16_t* a, const char16_t* b, int32_t maxChars);

// First character of s that is in set (pairs compared whole), or null.
const char16_t* WStrFindFirstOf(const char16_t* s, const char16_t* set);

// Decodes one character at p; returns the position after it.
const char16_t* WDecodeChar(const char16_t* p, uint32_t* codePoint);
// Decodes the character at the cursor and moves past it; false (cursor left on the
// terminator) when the character is 0.
bool WNextChar(const char16_t** cursor, uint32_t* codePoint);
// Position of character n, or of the terminator when s is shorter.
const char16_t* WCharPtr(const char16_t* s, int32_t n);

// Copies with every code point upper-cased, within the bounds of WStrCopyBounded.
char16_t* WStrToUpper(char16_t* dst, const char16_t* src, int32_t dstBytes, int32_t maxChars);
// Simple upper-case mapping (locale-free).
uint32_t CharToUpper(uint32_t codePoint);

// --- Windows-1252 --------------------------------------------------------------

// At most bufferSize - 1 bytes, always terminated when bufferSize > 0.
char* UTF16ToCP1252(char* buffer, const char16_t* wide, int32_t bufferSize, int32_t maxChars);
// Stops at the text's 0; always terminated when wideBytes >= 2.
char16_t* CP1252ToUTF16(char16_t* wide, const char* text, int32_t wideBytes, int32_t maxChars);

// --- Unicode transformations ---------------------------------------------------

enum ConvertResult : int32_t {
    kConvertStoppedAtZero = 0,
    kConvertComplete = 1,
    kConvertSourceExhausted = 2,  // the source ends inside a multi-unit sequence
    kConvertTargetFull = 3,
    kConvertCountReached = 4,
    kConvertIllegal = 5,  // strict mode only
};
enum ConvertFlags : uint32_t {
    kConvertStrict = 1,
    kConvertZeros = 2,  // convert 0 characters instead of stopping at them
};

// Cursor-based converters; charCount < 0 means no limit. Both cursors are left
// after the last unit handled; on an error the source cursor points at the
// offending sequence. A null target (target or *target null) only counts: units
// (optional) gets the units written or counted.
int32_t UTF32ToUTF16(const char32_t** source, const char32_t* sourceEnd, char16_t** target, char16_t* targetEnd,
                     int32_t charCount, uint32_t flags, int32_t* units = nullptr);
int32_t UTF16ToUTF8(const char16_t** source, const char16_t* sourceEnd, char** target, char* targetEnd,
                    int32_t charCount, uint32_t flags, int32_t* units = nullptr);
int32_t UTF8ToUTF16(const char** source, const char* sourceEnd, char16_t** target, char16_t* targetEnd,
                    int32_t charCount, uint32_t flags, int32_t* units = nullptr);

// Whole zero-terminated strings, strict, with every illegal unit skipped and
// replaced by the character 19. targetUnits is the target's size in units; with
// terminate set one unit is kept for the terminator. Return the units written
// (without the terminator). A null target only measures.
int32_t UTF8ToUTF16String(char16_t* target, const char* source, int32_t targetUnits, int32_t charCount, bool terminate);
int32_t UTF16ToUTF8String(char* target, const char16_t* source, int32_t targetUnits, int32_t charCount, bool terminate);
int32_t UTF32ToUTF16String(char16_t* target, const char32_t* source, int32_t targetUnits, int32_t charCount,
                           bool terminate);
// Units the conversion of a whole string needs, without terminator.
int32_t UTF8ToUTF16Length(const char* source);
int32_t UTF16ToUTF8Length(const char16_t* source);

// --- Web and HTML text ---------------------------------------------------------

// Byte length of the character at text. With codePoint the text is wide: the
// character is decoded and *byte gets its Windows-1252 byte; without, the text is
// 8-bit and *byte is the byte itself.
int32_t GetTextChar(const void* text, uint8_t* byte, uint32_t* codePoint);
// Escapes the handle's text in place, for a web address (percent escapes) or for
// HTML text (entities). Returns 0 or a platform-handle result code.
int32_t EncodeTextForWeb(PlatformHandle handle, bool wide, bool forWebAddress, bool encodeWhiteSpace,
                         bool encodeQuotes);
