#include "platform/Text.h"

#include "platform/Forbidden.h"

namespace {

constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// Writes the low `digits` digits of value in base (most significant first);
// without kNumTextKeepZeros the leading zeros are dropped, but never the last
// digit.
char* WriteDigits(char* dst, uint32_t value, uint32_t base, int digits, uint32_t flags)
{
    char reversed[10];
    for (int i = 0; i < digits; ++i) {
        reversed[i] = kUpperHexDigits[value % base];
        value /= base;
    }
    int count = digits;
    if ((flags & kNumTextKeepZeros) == 0) {
        while (count > 1 && reversed[count - 1] == '0') --count;
    }
    for (int i = count - 1; i >= 0; --i) *dst++ = reversed[i];
    if ((flags & kNumTextNoTerminator) == 0) *dst = 0;
    return dst;
}

}  // namespace

char* NumToDecimalText(char* dst, uint32_t value, uint32_t flags)
{
    int digits = static_cast<int>(flags & 0xFF);
    if (digits < 1 || digits > 9) digits = 10;
    // The digits above the count are never produced, which is the value modulo
    // 10^count.
    return WriteDigits(dst, value, 10, digits, flags);
}

char* NumToHexText(char* dst, uint32_t value, uint32_t flags)
{
    int digits = static_cast<int>(flags & 0xFF);
    if (digits < 1 || digits > 7) digits = 8;
    return WriteDigits(dst, value, 16, digits, flags);
}

char* Platform_UIntToStr(char* dst, uint32_t n)
{
    NumToDecimalText(dst, n, 0);
    return dst;
}

uint32_t Platform_StrToUInt(const char* s)
{
    uint32_t value = 0;
    for (; *s >= '0' && *s <= '9'; ++s) value = value * 10u + static_cast<uint32_t>(*s - '0');
    return value;
}
