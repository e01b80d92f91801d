// The one-line text form of a dictionary:  WORD KEY=VALUE KEY='quoted value'
//
// Reading never fails on syntax: an unexpected character is read as a blank and
// the parse goes on. Values are percent-decoded; writing chooses the plainest form
// that reads back to the same value: bare, "double quoted", 'single quoted', or
// percent-encoded in double quotes.
#include <cstring>

#include "platform/ByteBuffer.h"
#include "platform/Dictionary.h"
#include "platform/Utf16.h"
#include "platform/Utf16Surrogates.h"
#include "platform/Forbidden.h"

namespace {

// The text being read: bytes, or UTF-16 units read as code points.
struct TextCursor {
    // Both pointers are set to the same data by Dict_ParseTokens; wide decides which one At reads,
    // and count is in units of that kind.
    const uint8_t* bytes;
    const char16_t* units;
    uint32_t count;  // units
    bool wide;

    // The character at pos and its width in units; 0 at the end.
    uint32_t At(uint32_t pos, uint32_t* width) const
    {
        *width = 1;
        if (pos >= count) return 0;
        if (!wide) return bytes[pos];
        uint32_t c = units[pos];
        // A high surrogate in the last unit has nothing to pair with, so it is returned as it
        // stands with width 1 and nothing past count is read.
        if (IsHighSurrogate(c) && pos + 1 < count) {
            const char16_t* after = WDecodeChar(units + pos, &c);
            *width = uint32_t(after - (units + pos));
        }
        return c;
    }
};

// AfterKey means blanks may still be followed by a separator, as in "A = 5". AfterSeparator
// differs from BeforeValue in that it still swallows the rest of a separator such as "<=".
enum class State { Between, InKey, AfterKey, AfterSeparator, BeforeValue, Bare, Quoted };

bool IsQuote(uint32_t c) { return c == '"' || c == '\'' || c == '`'; }

// A state machine over one text. It keeps the positions of the pending key and value rather than
// copies, so the text must stay in place until Run returns.
class Parser {
public:
    Parser(Dictionary* dict, const TextCursor& text) : dict_(dict), text_(text) {}

    bool Run();

private:
    uint32_t Class(uint32_t c) const { return c < 256 ? CharClassTable[c] : 0; }
    // In wide text each code point above 0x7F is a key character; in byte text none is. Below 0x80
    // the dictionary's own keyClasses decide, so the same text can split differently under other
    // flags.
    bool IsKey(uint32_t c) const { return (text_.wide && c > 0x7F) || (c < 0x80 && (Class(c) & dict_->keyClasses)); }
    bool IsWhite(uint32_t c) const { return c < 0x80 && (Class(c) & kCharWhite); }
    bool IsSeparator(uint32_t c) const
    {
        return c == '=' || ((dict_->flags & kDictDollarKeys) && c < 0x80 && (Class(c) & kCharSeparator));
    }

    bool InsertKey() { return Insert(nullptr, 0, 0); }
    bool InsertValue(uint32_t end) { return Insert(Units(valueStart_), end - valueStart_, separator_); }
    // Stores the key between keyStart_ and keyEnd_ with the given value. Both positions must be
    // set first, and the key goes in as written, without percent-decoding.
    bool Insert(const void* value, uint32_t valueUnits, uint8_t separator);
    const uint8_t* Units(uint32_t pos) const
    {
        return text_.wide ? reinterpret_cast<const uint8_t*>(text_.units + pos) : text_.bytes + pos;
    }

    Dictionary* dict_;
    TextCursor text_;
    uint32_t keyStart_ = 0;
    uint32_t keyEnd_ = 0;
    uint32_t valueStart_ = 0;
    uint8_t separator_ = 0;
    uint32_t quote_ = 0;
};

bool Parser::Insert(const void* value, uint32_t valueUnits, uint8_t separator)
{
    const uint32_t unitSize = text_.wide ? 2 : 1;
    // Decoding works in place and can change the length, so it is done on a copy and the size is
    // read back from the handle afterwards.
    PlatformHandle work = Platform_NewHandleFromBytes(value, valueUnits * unitSize);
    if (!work) return false;
    // Any nonzero result skips the insertion and makes Insert fail, which ends the whole parse.
    int32_t result = text_.wide ? PercentCodeWide(work, false) : PercentDecode(work);
    if (result == 0)
        result = Dict_Insert(dict_, Units(keyStart_), int32_t(keyEnd_ - keyStart_), work->data, work->size, separator,
                             false, dict_->flags & (kDictWideKeys | kDictBinaryKeys));
    Platform_DisposeHandle(work);
    return result == 0 || result == kDictErrKeyPresent;  // the first value of a key wins
}

bool Parser::Run()
{
    State state = State::Between;
    uint32_t pos = 0;
    for (;;) {
        uint32_t width;
        const uint32_t c = text_.At(pos, &width);
        // A zero character inside the text looks the same as the end of it, so nothing after it is
        // read.
        const bool end = c == 0;
        // An unexpected character is read as a blank in the same state.
        const bool blank = IsWhite(c);
        switch (state) {
            case State::Between:
                if (IsKey(c)) {
                    keyStart_ = pos;
                    state = State::InKey;
                }
                break;
            case State::InKey:
                if (IsKey(c)) break;
                keyEnd_ = pos;
                // On the end of the text neither branch is taken: the state stays InKey, with
                // keyEnd_ already set, and the check after the loop inserts the key.
                if (IsSeparator(c)) {
                    separator_ = uint8_t(c);
                    state = State::AfterSeparator;
                } else if (!end) {
                    separator_ = 0;
                    state = State::AfterKey;
                }
                break;
            case State::AfterKey:
                if (IsSeparator(c)) {
                    separator_ = uint8_t(c);
                    state = State::AfterSeparator;
                } else if (IsKey(c) || end) {
                    // Insert reads keyStart_, so the finished key must go in before keyStart_
                    // moves on. In "A B=1" the B triggers the insertion of A without a value.
                    if (!InsertKey()) return false;
                    keyStart_ = pos;
                    // At the end the key has just been inserted; going back to Between keeps the
                    // check after the loop from inserting it again.
                    state = end ? State::Between : State::InKey;
                }
                break;
            case State::AfterSeparator:
            case State::BeforeValue:
                // An '=' directly after the separator belongs to it: "A<=5" with '<' as separator
                // gives the value 5. After a blank it no longer does, so "A= =5" gives the value
                // "=5".
                if (end || (state == State::AfterSeparator && c == '=')) break;
                // A second separator character is skipped here whatever kDictDollarKeys says, and
                // the separator_ already recorded stays.
                if (blank || (state == State::AfterSeparator && c < 0x80 && (Class(c) & kCharSeparator))) {
                    state = State::BeforeValue;
                } else if (IsQuote(c)) {
                    quote_ = c;
                    valueStart_ = pos + width;
                    state = State::Quoted;
                } else {
                    // The value starts with this character and runs to the next blank, so '=' and
                    // quotes inside it are kept: "A=b=c" gives "b=c".
                    valueStart_ = pos;
                    state = State::Bare;
                }
                break;
            case State::Bare:
                if (blank || end) {
                    if (!InsertValue(pos)) return false;
                    state = State::Between;
                }
                break;
            case State::Quoted:
                // A quoted value ends at the same kind of quote that opened it, so the other kinds
                // can stand inside. A quote that is not closed takes everything to the end of the
                // text.
                if (c == quote_ || end) {
                    if (!InsertValue(pos)) return false;
                    state = State::Between;
                }
                break;
        }
        if (end) break;
        pos += width;
    }
    // A key still pending, with or without a separator, has no value.
    if (state == State::InKey || state == State::AfterSeparator || state == State::BeforeValue) return InsertKey();
    return true;
}

}  // namespace

// Builds a new dictionary that the caller must free with Dict_Free, or returns null. The text
// handle stays the caller's.
Dictionary* Dict_ParseTokens(uint32_t flags, PlatformHandle text)
{
    if (!text) return nullptr;
    Dictionary* dict = Dict_New(flags);
    if (!dict) return nullptr;
    TextCursor cursor{};
    cursor.wide = (dict->flags & kDictWideKeys) != 0;
    cursor.bytes = text->data;
    cursor.units = reinterpret_cast<const char16_t*>(text->data);
    // An odd last byte of wide text is dropped by the division: 7 bytes are read as 3 units.
    cursor.count = cursor.wide ? text->size / 2 : text->size;
    // The cursor holds plain pointers into the handle's data while Run creates other handles, so
    // the handle is locked for the whole parse.
    Platform_SetHandleLock(text, 1);
    const bool parsed = Parser(dict, cursor).Run();
    Platform_SetHandleLock(text, 0);
    if (parsed) return dict;
    // A failure halfway discards the entries already inserted; no partly filled dictionary is
    // returned.
    Dict_Free(dict);
    return nullptr;
}

namespace {

Dictionary* ParseCopy(uint32_t flags, const void* text, uint32_t bytes)
{
    PlatformHandle handle = Platform_NewHandleFromBytes(text, bytes);
    if (!handle) return nullptr;
    Dictionary* dict = Dict_ParseTokens(flags, handle);
    Platform_DisposeHandle(handle);
    return dict;
}

}  // namespace

Dictionary* Dict_ParseText(uint32_t flags, const char* text)
{
    // Byte text cannot feed a dictionary with wide keys, since Dict_ParseTokens would take each
    // pair of bytes for one unit.
    if ((flags & kDictWideKeys) || !text) return nullptr;
    return ParseCopy(flags, text, uint32_t(std::strlen(text)));
}

Dictionary* Dict_ParseWideText(uint32_t flags, const char16_t* text)
{
    if ((flags & kDictBinaryKeys) || !text) return nullptr;
    uint32_t units = 0;
    while (text[units]) ++units;
    // The wide flag is added here so that callers need not pass it, and the length becomes bytes:
    // 3 units are passed as 6, which the parser halves again.
    return ParseCopy(flags | kDictWideKeys, text, units * 2);
}

namespace {

// Writes characters of the text form as bytes or UTF-16 units.
class TextWriter {
public:
    explicit TextWriter(bool wide) : wide_(wide) {}

    bool Put(uint32_t c)
    {
        if (!wide_) return out_.AppendByte(uint8_t(c));
        const char16_t unit = char16_t(c);
        return out_.Append(&unit, 2);
    }
    // The length is in units, not bytes, so callers holding a byte size must halve it for wide
    // text.
    bool PutUnits(const uint8_t* p, uint32_t units) { return out_.Append(p, units * (wide_ ? 2 : 1)); }
    PlatformHandle Finish() const { return Platform_NewHandleFromBytes(out_.data, out_.size); }

private:
    bool wide_;
    ByteBuffer out_;
};

// A value read as characters: bytes, or UTF-16 units.
struct ValueText {
    const uint8_t* bytes;
    uint32_t units;
    bool wide;

    uint32_t At(uint32_t i) const
    {
        if (!wide) return bytes[i];
        char16_t unit;
        // Copied rather than read through a char16_t pointer, because the bytes of a value need
        // not be aligned for one.
        std::memcpy(&unit, bytes + 2 * i, 2);
        return unit;
    }
};

uint8_t ClassOf(uint32_t c) { return c < 256 ? CharClassTable[c] : kCharOther | kCharPercent; }

// Keys are written without quotes or encoding, so one holding a character outside the dictionary's
// key classes could not be read back. Dict_ToText leaves such entries out without failing.
bool KeyWritable(const Dictionary* dict, const DictEntry* entry)
{
    if (entry->keyLength == 0) return false;
    const bool wide = (dict->flags & kDictWideKeys) != 0;
    const ValueText key{entry->key, entry->keyLength, wide};
    for (uint32_t i = 0; i < key.units; ++i) {
        const uint32_t c = key.At(i);
        if (!(wide && c > 0x7F) && !(ClassOf(c) & dict->keyClasses)) return false;
    }
    return true;
}

// Key characters only, or digits with one '%' at the end ("50%").
bool FitsBare(const ValueText& v)
{
    uint32_t keyChars = 0;
    while (keyChars < v.units && (ClassOf(v.At(keyChars)) & kCharKey) && v.At(keyChars) < 0x80) ++keyChars;
    // An empty value is refused here, so that WriteValue gives it quotes.
    if (keyChars == v.units) return v.units > 0;
    // For "50%" keyChars is 2 and the '%' at index 2 is the last of 3 units, so it passes on to
    // the digit check. "5%0" stops here, as 1 + 1 is not 3.
    if (keyChars == 0 || keyChars + 1 != v.units || v.At(keyChars) != '%') return false;
    for (uint32_t i = 0; i < keyChars; ++i)
        if (v.At(i) < '0' || v.At(i) > '9') return false;
    return true;
}

// No quote of the given kind and nothing that needs percent-encoding but the
// other quote; in UTF-16 text nothing above 126.
bool FitsQuoted(const ValueText& v, uint32_t quote)
{
    const uint32_t other = quote == '"' ? '\'' : '"';
    for (uint32_t i = 0; i < v.units; ++i) {
        const uint32_t c = v.At(i);
        // The other quote may pass even though its class asks for encoding, since it does not end
        // the value: a'b goes into double quotes and a"b into single ones.
        if (c == quote || c > 126 || ((ClassOf(c) & kCharPercent) && c != other)) return false;
    }
    return true;
}

bool WriteEncoded(TextWriter& out, const ValueText& v)
{
    // The encoding is done on a copy, so the dictionary's own value stays as it is.
    PlatformHandle work = Platform_NewHandleFromBytes(v.bytes, v.units * (v.wide ? 2 : 1));
    if (!work) return false;
    bool ok = (v.wide ? PercentCodeWide(work, true) : PercentEncode(work)) == 0 && out.Put('"') &&
              out.PutUnits(work->data, work->size / (v.wide ? 2 : 1)) && out.Put('"');
    Platform_DisposeHandle(work);
    return ok;
}

bool WriteValue(TextWriter& out, const ValueText& v)
{
    if (!out.Put('=')) return false;
    if (FitsBare(v)) return out.PutUnits(v.bytes, v.units);
    // Double quotes are tried first. A value holding both kinds fails both tests and is
    // percent-encoded.
    for (uint32_t quote : {uint32_t('"'), uint32_t('\'')})
        if (FitsQuoted(v, quote)) return out.Put(quote) && out.PutUnits(v.bytes, v.units) && out.Put(quote);
    return WriteEncoded(out, v);
}

bool WriteEntry(TextWriter& out, const Dictionary* dict, const DictEntry* entry)
{
    const bool wide = (dict->flags & kDictWideKeys) != 0;
    // valueLength counts bytes while keyLength counts units, so just the value's length is halved
    // for wide text.
    const ValueText value{DictEntryValue(entry), wide ? entry->valueLength / 2 : entry->valueLength, wide};
    const uint8_t sep = entry->separator;
    if (!out.PutUnits(entry->key, entry->keyLength)) return false;
    // WriteValue adds the '=' itself, so a separator '<' with the value 5 comes out as "A<=5". An
    // entry with separator 0 but a value is written with '=' alone, and reads back with '=' as its
    // separator.
    if (sep != 0 && sep != '=' && !out.Put(sep)) return false;
    // An empty value after another separator is written quoted ("A<=\"\""), as
    // a bare nothing would make the next key read as the value.
    if (value.units == 0 && (sep == 0 || sep == '=')) return out.Put(' ');
    return WriteValue(out, value) && out.Put(' ');
}

}  // namespace

PlatformHandle Dict_ToText(const Dictionary* dict)
{
    if (!dict) return nullptr;
    TextWriter out((dict->flags & kDictWideKeys) != 0);
    // Entries come out in the order of the orderNext chain, each followed by a blank, the last one
    // too. A failed write gives up the whole text.
    for (const DictEntry* entry = dict->head; entry; entry = entry->orderNext)
        if (KeyWritable(dict, entry) && !WriteEntry(out, dict, entry)) return nullptr;
    return out.Finish();
}
