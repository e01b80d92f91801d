// Byte-string utilities used instead of the C run time's: every routine works
// on bytes (MacRoman text), with no locale.
//
// A C string ends with a zero byte; capacities given to the bounded routines
// count that terminator. A length-prefixed string is one length byte (0-255)
// followed by that many bytes and no terminator.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "platform/MMMemoryManager.h"

// C strings ------------------------------------------------------------------

size_t Platform_StrLen(const char* s);
char* Platform_StrCopy(char* dst, const char* src);

// Copies at most cap - 1 bytes and always terminates; cap <= 0 means no limit.
char* Platform_StrNCopy(char* dst, const char* src, int32_t cap);

// Appends so that the whole text keeps within cap bytes with its terminator;
// when dst already fills cap - 1 bytes or more (or cap <= 0) nothing changes.
char* Platform_StrNCat(char* dst, const char* src, int32_t cap);

// -1, 0 or 1, comparing bytes as unsigned. StrNCmp looks at no more than n
// bytes (n <= 0 compares nothing and gives 0).
int Platform_StrCmp(const char* a, const char* b);
int Platform_StrNCmp(const char* a, const char* b, int32_t n);

// The first place where part occurs in text; null when it does not, or when
// part is empty.
const char* Platform_StrStr(const char* text, const char* part);
inline char* Platform_StrStr(char* text, const char* part)
{
    return const_cast<char*>(Platform_StrStr(static_cast<const char*>(text), part));
}

// The first byte of text that occurs in set, or null.
const char* Platform_StrPBrk(const char* text, const char* set);
inline char* Platform_StrPBrk(char* text, const char* set)
{
    return const_cast<char*>(Platform_StrPBrk(static_cast<const char*>(text), set));
}

// The next token of text up to the separator byte sep, which is overwritten by
// a zero. *cursor starts null; while it is non-null the scan continues there
// instead of at text. After the last token *cursor rests on the text's
// terminator, and the next call gives null. Empty tokens between two
// separators are returned as empty texts.
char* Platform_StrTok(char* text, char sep, char** cursor);

// A copy on the platform heap (Platform_NewPtr), or null.
char* Platform_StrDup(const char* s);

// Bounded copies through the case tables (A-Z <-> a-z only), with the capacity
// rules of Platform_StrNCopy; the one-argument forms convert in place.
char* Platform_StrNCopyUpper(char* dst, const char* src, int32_t cap);
char* Platform_StrNCopyLower(char* dst, const char* src, int32_t cap);
char* Platform_StrUpper(char* s);
char* Platform_StrLower(char* s);

// -1, 0 or 1 for sorting without regard to case: bytes compare after mapping
// A-Z to a-z, as signed values, so bytes 0x80-0xFF sort before every ASCII byte
// and before the terminator; the terminator takes part, so a text sorts before
// its longer continuations unless these go on with a byte of 0x80 or above.
int CaseCompareStrings(const char* a, const char* b);

// The case tables themselves: a-z become A-Z (resp. A-Z become a-z); every
// other byte maps to itself.
uint8_t Platform_ToUpper(uint8_t c);
uint8_t Platform_ToLower(uint8_t c);

// Unsigned decimal without leading zeros ("0" for 0); dst needs 11 bytes.
char* Platform_UIntToStr(char* dst, uint32_t n);

// The value of the decimal digits at the start of s (no sign, no blanks); stops
// at the first non-digit. Wraps modulo 2^32 on overflow.
uint32_t Platform_StrToUInt(const char* s);

// Removes leading and trailing blanks and tabs in place.
void TrimBlanks(char* s);

// When p starts with '"': copies the text up to the closing '"' into dst (at
// most cap - 1 bytes, always terminated when cap > 0), a tab becoming a blank
// and a doubled '"' one '"'; the end of the text, CR or LF also end it.
// Returns the position after the closing quote (or at the ending character).
// Otherwise dst becomes empty and p is returned.
const char* ReadQuotedText(char* dst, int32_t cap, const char* p);

// The text after the last '.' of name, or its terminator when there is none.
const char* GetExtension(const char* name);
inline char* GetExtension(char* name) { return const_cast<char*>(GetExtension(static_cast<const char*>(name))); }

// Fills n bytes with value repeated in host order (an odd last byte gets the
// value's low byte); returns dst + n.
void* FillWords16(void* dst, uint16_t value, size_t n);

// Memory-manager copies: s with its terminator in a new pointer block (null s
// or no memory: null) or a new handle (null s or no memory: null).
char* NewPtrFromCString(const char* s);
Handle NewHandleFromCString(const char* s);

// Length-prefixed strings -----------------------------------------------------

// At most 255 bytes of src, with the length byte in front. dst may be src.
void CToPascalString(uint8_t* dst, const char* src);

// The length byte's count of bytes, then a terminator. dst may be src.
void PascalToCString(char* dst, const uint8_t* src);

// Numbers to text -------------------------------------------------------------

// Flags for NumToDecimalText and NumToHexText. The low byte is a digit count.
constexpr uint32_t kNumTextKeepZeros = 0x8000;  // exactly the digit count
constexpr uint32_t kNumTextNoTerminator = 0x4000;

// Decimal digits of value: a digit count n of 1-9 keeps value modulo 10^n,
// otherwise up to 10 digits. Returns the position after the last digit.
char* NumToDecimalText(char* dst, uint32_t value, uint32_t flags);

// Upper-case hex digits of value: a digit count n of 1-7 keeps the low n
// digits, otherwise up to 8. Returns the position after the last digit.
char* NumToHexText(char* dst, uint32_t value, uint32_t flags);

// Printing into a buffer --------------------------------------------------------
//
// A directive is '%', flags ('-' '+' ' ' '0' '#'), a width (digits or '*'), a
// precision ('.' then digits or '*'), a size and a conversion. What each
// conversion reads from the arguments:
//   d i          int; with 'l' long; with "ll", 'q' or 'L' long long
//   u o x X      unsigned int; with 'l' unsigned long; with "ll", 'q', 'L'
//                unsigned long long ('h' reads an int, as without a size)
//   c            int, written as its low byte
//   s            const char* (null prints "<NULL>"); with '#' a length-prefixed
//                const uint8_t* (null counts as empty)
//   p            a pointer: "0x" and as many upper-case hex digits as the host's
//                pointers have (16 here)
//   n            int32_t*: receives the number of bytes written so far
//   '*'          int (a negative width left-justifies, a negative precision
//                counts as none)
// "%%" gives '%'; any other conversion is copied unchanged and reads nothing
// (there is no floating point: "%f" stays "%f").
// Numbers: at least max(precision, 1) digits; the width is filled to the left
// of the digits with '0' (flag '0') or blanks; a sign ('-', or '+' with the '+'
// flag on a nonzero d, i or u) stands in front of that field and does not
// count in the width. Zero with precision 0 and the ' ' flag is one blank.
// Strings: the precision limits the bytes taken, the width pads with blanks on
// the left ('-': on the right).
//
// size counts the terminator: output stops when only its place is left, and the
// text is always terminated (size 0 writes nothing). All return dst.
//
// The compiler checks literal formats against their arguments as for printf,
// so a size mismatch on this 64-bit host is caught where the call is written.
// It flags '#' with 's' as well: a length-prefixed string is simplest passed
// through PascalToCString first.
char* Platform_VSNPrintf(char* dst, size_t size, const char* format, va_list args);
[[gnu::format(printf, 3, 4)]] char* Platform_SNPrintf(char* dst, size_t size, const char* format, ...);
// No size limit: only for formats whose longest output is known.
[[gnu::format(printf, 2, 3)]] char* Platform_SPrintf(char* dst, const char* format, ...);
