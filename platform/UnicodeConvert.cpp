// The transformations between UTF-8, UTF-16 and UTF-32 as the Unicode Standard
// defines them: well-formed UTF-8 is 1 to 4 bytes with the lead and continuation
// ranges of the standard's table of well-formed sequences (so no overlong forms,
// no surrogates, nothing above U+10FFFF); a surrogate is only valid as half of a
// UTF-16 pair. Strict mode stops at anything else; lenient mode writes U+FFFD for
// it and goes on.
#include "platform/Utf16.h"

#include "platform/Utf16Surrogates.h"
#include "platform/Forbidden.h"

namespace {

// Written by the whole-string forms in place of each unit they cannot convert.
constexpr uint32_t kIllegalUnitMark = 19;

enum class Step { kOk, kExhausted, kIllegal };
struct Decoded {
    Step step;
    uint32_t codePoint;
    int32_t length;  // units read; for an illegal sequence the units to skip
};

Decoded DecodeUTF32(const char32_t* s, const char32_t*)
{
    const uint32_t c = s[0];
    if (IsSurrogate(c) || c > kMaxCodePoint) return {Step::kIllegal, 0, 1};
    return {Step::kOk, c, 1};
}

Decoded DecodeUTF16(const char16_t* s, const char16_t* end)
{
    const uint32_t u = s[0];
    if (IsHighSurrogate(u)) {
        if (end - s < 2) return {Step::kExhausted, 0, 0};
        if (!IsLowSurrogate(s[1])) return {Step::kIllegal, 0, 1};
        return {Step::kOk, CombineSurrogates(u, s[1]), 2};
    }
    if (IsLowSurrogate(u)) return {Step::kIllegal, 0, 1};
    return {Step::kOk, u, 1};
}

Decoded DecodeUTF8(const char* s, const char* end)
{
    const auto lead = static_cast<uint8_t>(s[0]);
    if (lead < 0x80) return {Step::kOk, lead, 1};
    int32_t length = 0;
    uint32_t c = 0;
    uint8_t secondLow = 0x80;  // the second byte's range narrows after some leads
    uint8_t secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0Fu;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07u;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return {Step::kIllegal, 0, 1};
    }
    for (int32_t i = 1; i < length; ++i) {
        if (end - s <= i) return {Step::kExhausted, 0, 0};
        const auto b = static_cast<uint8_t>(s[i]);
        const uint8_t low = i == 1 ? secondLow : 0x80;
        const uint8_t high = i == 1 ? secondHigh : 0xBF;
        // The well-formed part so far is skipped as one unit of damage.
        if (b < low || b > high) return {Step::kIllegal, 0, i};
        c = (c << 6) | (b & 0x3Fu);
    }
    return {Step::kOk, c, length};
}

// Writes (or, without a target, only counts) the units of each code point.
struct OutUTF16 {
    char16_t* p;
    char16_t* end;
    bool counting;
    int32_t units = 0;
    bool Put(uint32_t c)
    {
        const int32_t n = UTF16Units(c);
        if (!counting) {
            if (end - p < n) return false;
            if (n == 2) {
                *p++ = HighSurrogateOf(c);
                *p++ = LowSurrogateOf(c);
            } else {
                *p++ = static_cast<char16_t>(c);
            }
        }
        units += n;
        return true;
    }
};

struct OutUTF8 {
    char* p;
    char* end;
    bool counting;
    int32_t units = 0;
    bool Put(uint32_t c)
    {
        const int32_t n = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (!counting) {
            if (end - p < n) return false;
            if (n == 1) {
                *p++ = static_cast<char>(c);
            } else {
                static constexpr uint8_t kLeadMarks[5] = {0, 0, 0xC0, 0xE0, 0xF0};
                *p++ = static_cast<char>(kLeadMarks[n] | (c >> (6 * (n - 1))));
                for (int32_t shift = 6 * (n - 2); shift >= 0; shift -= 6) {
                    *p++ = static_cast<char>(0x80 | ((c >> shift) & 0x3F));
                }
            }
        }
        units += n;
        return true;
    }
};

// Converts until the source ends, a 0 stops it, charsLeft (negative: no limit)
// runs out, the target is full or (strict) a sequence is illegal.
template <typename In, typename Out, typename Decode>
int32_t Convert(const In*& s, const In* end, Out& out, int32_t& charsLeft, uint32_t flags, Decode decode)
{
    for (;;) {
        if (s >= end) return kConvertComplete;
        if (charsLeft == 0) return kConvertCountReached;
        if (*s == 0 && (flags & kConvertZeros) == 0) return kConvertStoppedAtZero;
        Decoded d = decode(s, end);
        if (d.step == Step::kExhausted) return kConvertSourceExhausted;
        if (d.step == Step::kIllegal) {
            if ((flags & kConvertStrict) != 0) return kConvertIllegal;
            d.codePoint = kReplacementChar;
        }
        if (!out.Put(d.codePoint)) return kConvertTargetFull;
        s += d.length;
        if (charsLeft > 0) --charsLeft;
    }
}

template <typename In, typename OutUnit, typename Out, typename Decode>
int32_t ConvertCursors(const In** source, const In* sourceEnd, OutUnit** target, OutUnit* targetEnd, int32_t charCount,
                       uint32_t flags, int32_t* units, Decode decode)
{
    const bool counting = target == nullptr || *target == nullptr;
    Out out{counting ? nullptr : *target, targetEnd, counting};
    int32_t charsLeft = charCount < 0 ? -1 : charCount;
    const int32_t result = Convert(*source, sourceEnd, out, charsLeft, flags, decode);
    if (!counting) *target = out.p;
    if (units != nullptr) *units = out.units;
    return result;
}

template <typename Unit>
const Unit* EndOfString(const Unit* s)
{
    while (*s != 0) ++s;
    return s;
}

// A whole zero-terminated string in strict mode; each unit that cannot be
// converted is skipped and marked.
template <typename In, typename OutUnit, typename Out, typename Decode>
int32_t ConvertString(OutUnit* target, const In* source, int32_t targetUnits, int32_t charCount, bool terminate,
                      Decode decode)
{
    const bool counting = target == nullptr;
    const int32_t room = targetUnits - (terminate ? 1 : 0);
    if (!counting && room < 0) return 0;
    Out out{target, counting ? nullptr : target + room, counting};
    const In* s = source;
    const In* end = EndOfString(source);
    int32_t charsLeft = charCount < 0 ? -1 : charCount;
    for (;;) {
        const int32_t result = Convert(s, end, out, charsLeft, kConvertStrict, decode);
        if (result != kConvertIllegal && result != kConvertSourceExhausted) break;
        if (!out.Put(kIllegalUnitMark)) break;
        ++s;
        if (charsLeft > 0) --charsLeft;
    }
    if (terminate && !counting) *out.p = 0;
    return out.units;
}

}  // namespace

int32_t UTF32ToUTF16(const char32_t** source, const char32_t* sourceEnd, char16_t** target, char16_t* targetEnd,
                     int32_t charCount, uint32_t flags, int32_t* units)
{
    return ConvertCursors<char32_t, char16_t, OutUTF16>(source, sourceEnd, target, targetEnd, charCount, flags, units,
                                                        DecodeUTF32);
}

int32_t UTF16ToUTF8(const char16_t** source, const char16_t* sourceEnd, char** target, char* targetEnd,
                    int32_t charCount, uint32_t flags, int32_t* units)
{
    return ConvertCursors<char16_t, char, OutUTF8>(source, sourceEnd, target, targetEnd, charCount, flags, units,
                                                   DecodeUTF16);
}

int32_t UTF8ToUTF16(const char** source, const char* sourceEnd, char16_t** target, char16_t* targetEnd,
                    int32_t charCount, uint32_t flags, int32_t* units)
{
    return ConvertCursors<char, char16_t, OutUTF16>(source, sourceEnd, target, targetEnd, charCount, flags, units,
                                                    DecodeUTF8);
}

int32_t UTF8ToUTF16String(char16_t* target, const char* source, int32_t targetUnits, int32_t charCount, bool terminate)
{
    return ConvertString<char, char16_t, OutUTF16>(target, source, targetUnits, charCount, terminate, DecodeUTF8);
}

int32_t UTF16ToUTF8String(char* target, const char16_t* source, int32_t targetUnits, int32_t charCount, bool terminate)
{
    return ConvertString<char16_t, char, OutUTF8>(target, source, targetUnits, charCount, terminate, DecodeUTF16);
}

int32_t UTF32ToUTF16String(char16_t* target, const char32_t* source, int32_t targetUnits, int32_t charCount,
                           bool terminate)
{
    return ConvertString<char32_t, char16_t, OutUTF16>(target, source, targetUnits, charCount, terminate, DecodeUTF32);
}

int32_t UTF8ToUTF16Length(const char* source) { return UTF8ToUTF16String(nullptr, source, 0, -1, false); }

int32_t UTF16ToUTF8Length(const char16_t* source) { return UTF16ToUTF8String(nullptr, source, 0, -1, false); }
