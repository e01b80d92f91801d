// The printf family of the text utilities: our own rules (see Text.h), not the
// C run time's, and no floating point.
#include "platform/Text.h"

#include "platform/Forbidden.h"

namespace {

constexpr char kLowerHexDigits[] = "0123456789abcdef";
constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// Larger widths and precisions are held at this value: no output can use more.
constexpr int kFieldLimit = 0x7FFFFF;

// The output buffer: room counts the bytes still free before the terminator's
// place, so nothing is ever written past it.
struct Output {
    char* next;
    size_t room;
    size_t written;

    // Once room runs out, characters are dropped and written stands still, so it holds the stored
    // length, not the length the full text would have had.
    void Put(char c)
    {
        if (room == 0) return;
        *next++ = c;
        --room;
        ++written;
    }
    void Put(const char* text, size_t n)
    {
        for (size_t i = 0; i < n; ++i) Put(text[i]);
    }
    void Repeat(char c, int n)
    {
        for (int i = 0; i < n; ++i) Put(c);
    }
};

enum class ArgSize { Int, Long, LongLong };

// What stands between '%' and the conversion letter. The alternate flag matters to %s alone, where
// it selects a length-prefixed string.
struct Directive {
    bool left = false;
    bool plus = false;
    bool blank = false;
    bool zero = false;
    bool alternate = false;
    int width = 0;
    int precision = -1;  // none
    ArgSize size = ArgSize::Int;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int ReadCount(const char*& p)
{
    int n = 0;
    for (; IsDigit(*p); ++p) {
        // Digits beyond the limit are consumed but no longer added. The largest step is 8388606 *
        // 10 + 9 = 83886069, which fits an int.
        if (n < kFieldLimit) n = n * 10 + (*p - '0');
    }
    return n < kFieldLimit ? n : kFieldLimit;
}

// The limits are symmetric, so a clamped negative width can be negated without overflow, even if
// INT_MIN was passed.
int Clamp(int n) { return n < -kFieldLimit ? -kFieldLimit : (n > kFieldLimit ? kFieldLimit : n); }

int64_t ReadSigned(va_list* args, ArgSize size)
{
    // va_arg must name the type the caller passed; a wrong size could put the later arguments out
    // of step. Types shorter than int arrive promoted to int.
    switch (size) {
        case ArgSize::Long: return va_arg(*args, long);
        case ArgSize::LongLong: return va_arg(*args, long long);
        default: return va_arg(*args, int);
    }
}

uint64_t ReadUnsigned(va_list* args, ArgSize size)
{
    switch (size) {
        case ArgSize::Long: return va_arg(*args, unsigned long);
        case ArgSize::LongLong: return va_arg(*args, unsigned long long);
        default: return va_arg(*args, unsigned int);
    }
}

// takesPlus marks d, i and u, the conversions that take a '+'.
void WriteNumber(Output& out, const Directive& d, uint64_t magnitude, bool negative, bool takesPlus, uint32_t base,
                 const char* digitSet)
{
    // Zero gets no '+': %+d prints 5 as +5 but 0 as 0.
    bool plus = d.plus && takesPlus && magnitude != 0;
    // Octal needs the most digits, 22 for a 64-bit value. They are collected lowest first and put
    // out in reverse.
    char digits[24];
    int count = 0;
    int precision = d.precision < 0 ? 1 : d.precision;
    // With precision 0 and the blank flag, a zero prints as one blank. Without that flag it still
    // prints as 0, because the loop below runs at least once.
    if (magnitude == 0 && precision == 0 && d.blank) {
        digits[count++] = ' ';
    } else {
        do {
            digits[count++] = digitSet[magnitude % base];
            magnitude /= base;
        } while (magnitude != 0);
    }
    // For 42 under %8.5d, count is 2, zeros is 3 and fill is 3: three blanks, then 00042. A
    // negative fill makes Repeat write nothing.
    int zeros = precision > count ? precision - count : 0;
    int fill = d.width - zeros - count;

    if (negative)
        out.Put('-');
    else if (plus)
        out.Put('+');
    out.Repeat(d.zero ? '0' : ' ', fill);
    out.Repeat('0', zeros);
    while (count > 0) out.Put(digits[--count]);
}

// A C string's length, reading no more than limit bytes of it.
size_t BoundedLength(const char* s, int limit)
{
    // The limit is tested before the byte is read, so %.4s can print a 4-byte array that has no
    // terminator.
    size_t n = 0;
    while ((limit < 0 || n < static_cast<size_t>(limit)) && s[n] != 0) ++n;
    return n;
}

void WriteString(Output& out, const Directive& d, va_list* args)
{
    const char* text;
    size_t length;
    if (d.alternate) {
        // The first byte is the length, so the text starts one byte later and may contain zero
        // bytes. Precision can only shorten it: a length of 10 under %#.4s prints 4 bytes.
        const uint8_t* pascal = va_arg(*args, const uint8_t*);
        text = pascal ? reinterpret_cast<const char*>(pascal + 1) : "";
        length = pascal ? pascal[0] : 0;
        if (d.precision >= 0 && length > static_cast<size_t>(d.precision)) length = static_cast<size_t>(d.precision);
    } else {
        text = va_arg(*args, const char*);
        if (text == nullptr) text = "<NULL>";
        length = BoundedLength(text, d.precision);
    }
    int pad = d.width > static_cast<int>(length) ? d.width - static_cast<int>(length) : 0;
    if (!d.left) out.Repeat(' ', pad);
    out.Put(text, length);
    if (d.left) out.Repeat(' ', pad);
}

void WritePointer(Output& out, va_list* args)
{
    uintptr_t value = reinterpret_cast<uintptr_t>(va_arg(*args, void*));
    out.Put("0x", 2);
    // Starts at the top four bits, so leading zeros are kept: 16 digits for a 64-bit pointer, with
    // the shift going from 60 to 0.
    for (int shift = static_cast<int>(sizeof value) * 8 - 4; shift >= 0; shift -= 4) {
        out.Put(kUpperHexDigits[(value >> shift) & 0xF]);
    }
}

// Reads one directive after its '%' and writes its output; returns the
// position after the directive.
const char* WriteDirective(Output& out, const char* p, va_list* args)
{
    // Points at the '%' itself, so that an unknown or cut-off directive can be written out as it
    // stood.
    const char* start = p - 1;
    Directive d;
    // Flags may repeat and come in any order. In %010d the first 0 is taken here, and ReadCount
    // then gets 10.
    for (;; ++p) {
        if (*p == '-')
            d.left = true;
        else if (*p == '+')
            d.plus = true;
        else if (*p == ' ')
            d.blank = true;
        else if (*p == '0')
            d.zero = true;
        else if (*p == '#')
            d.alternate = true;
        else
            break;
    }
    if (*p == '*') {
        d.width = Clamp(va_arg(*args, int));
        // A negative width argument means left alignment: -6 acts like the flag '-' with width 6.
        if (d.width < 0) {
            d.left = true;
            d.width = -d.width;
        }
        ++p;
    } else {
        d.width = ReadCount(p);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            int precision = va_arg(*args, int);
            // A negative precision argument counts as none given, while a '.' without digits gives
            // 0 through ReadCount.
            d.precision = precision < 0 ? -1 : Clamp(precision);
            ++p;
        } else {
            d.precision = ReadCount(p);
        }
    }
    if (*p == 'h') {
        // Skipped without effect: the value is read and printed as an int.
        ++p;
    } else if (*p == 'l') {
        ++p;
        d.size = ArgSize::Long;
        if (*p == 'l') {
            ++p;
            d.size = ArgSize::LongLong;
        }
    } else if (*p == 'q' || *p == 'L') {
        ++p;
        d.size = ArgSize::LongLong;
    }

    switch (*p) {
        case 'd':
        case 'i': {
            int64_t value = ReadSigned(args, d.size);
            // Negating in unsigned arithmetic also works for the lowest int64_t, whose magnitude
            // 9223372036854775808 does not fit the signed type.
            uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
            WriteNumber(out, d, magnitude, value < 0, true, 10, kLowerHexDigits);
            break;
        }
        case 'u': WriteNumber(out, d, ReadUnsigned(args, d.size), false, true, 10, kLowerHexDigits); break;
        case 'o': WriteNumber(out, d, ReadUnsigned(args, d.size), false, false, 8, kLowerHexDigits); break;
        case 'x': WriteNumber(out, d, ReadUnsigned(args, d.size), false, false, 16, kLowerHexDigits); break;
        case 'X': WriteNumber(out, d, ReadUnsigned(args, d.size), false, false, 16, kUpperHexDigits); break;
        case 'c': out.Put(static_cast<char>(va_arg(*args, int) & 0xFF)); break;
        case 's': WriteString(out, d, args); break;
        case 'p': WritePointer(out, args); break;
        case 'n': {
            int32_t* count = va_arg(*args, int32_t*);
            // The target is an int32_t whatever the size prefix, and the count is held at
            // INT32_MAX.
            if (count != nullptr) *count = static_cast<int32_t>(out.written < INT32_MAX ? out.written : INT32_MAX);
            break;
        }
        case '%': out.Put('%'); break;
        case 0:  // the format ended inside the directive
            out.Put(start, static_cast<size_t>(p - start));
            // Returns the terminator's own position; one step further and Format would read past
            // the end of the format.
            return p;
        default: out.Put(start, static_cast<size_t>(p + 1 - start)); break;
    }
    return p + 1;
}

void Format(char* dst, size_t size, const char* format, va_list args)
{
    // Without this, size - 1 would wrap to a huge room; dst is left untouched.
    if (size == 0) return;
    Output out{dst, size - 1, 0};
    va_list copy;
    // The helpers advance one shared list through its address. Where va_list is an array type, the
    // parameter args is really a pointer and &args would have the wrong type; a local copy has the
    // right one.
    va_copy(copy, args);
    const char* p = format;
    // Stops as soon as the buffer is full, so directives after that point are not processed and a
    // later %n leaves its target unset.
    while (*p != 0 && out.room > 0) {
        if (*p == '%')
            p = WriteDirective(out, p + 1, &copy);
        else
            out.Put(*p++);
    }
    va_end(copy);
    *out.next = 0;
}

}  // namespace

char* Platform_VSNPrintf(char* dst, size_t size, const char* format, va_list args)
{
    Format(dst, size, format, args);
    return dst;
}

char* Platform_SNPrintf(char* dst, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Format(dst, size, format, args);
    va_end(args);
    return dst;
}

char* Platform_SPrintf(char* dst, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // With this size the room never limits the output: dst must hold the whole text and its
    // terminator.
    Format(dst, SIZE_MAX, format, args);
    va_end(args);
    return dst;
}
