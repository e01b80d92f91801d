// Finding out which encoding a text is in, and rewriting 8-bit text as
// Windows-1252.
#include <cstring>

#include "platform/EncodingTables.h"
#include "platform/Encodings.h"
#include "platform/Forbidden.h"

namespace {

// Each signature holds the bytes of the mark in text order from the top byte down, with FF filling
// the unused ones. That keeps UTF-16 FF FE (0xFFFEFFFF) apart from UTF-32 FF FE 00 00
// (0xFFFE0000).
constexpr uint32_t kSignatureUTF8 = 0xEFBBBFFF;
constexpr uint32_t kSignatureUTF16BE = 0xFEFFFFFF;
constexpr uint32_t kSignatureUTF16LE = 0xFFFEFFFF;

// Only the first length bytes are compared; the rest are padding. Rows found by "<" carry the
// signature of the mark with the same width and byte order.
struct SignaturePattern {
    uint8_t bytes[4];
    uint8_t length;
    const char* name;
    int32_t code;
    uint32_t signature;
};

// Tried in order, so that the four-byte forms win over the two-byte forms they
// begin with (FF FE 00 00 is UTF-32, not UTF-16). Without a byte-order mark, the
// "<" that starts an XML text shows the width and order.
constexpr SignaturePattern kSignatures[] = {
    {{0xEF, 0xBB, 0xBF, 0}, 3, "UTF-8", kEncodingUTF8, kSignatureUTF8},
    {{0x00, 0x00, 0xFE, 0xFF}, 4, "UTF-32", kEncodingUTF32, 0x0000FEFF},
    {{0xFF, 0xFE, 0x00, 0x00}, 4, "UTF-32", kEncodingUTF32, 0xFFFE0000},
    {{0x00, 0x00, 0xFF, 0xFE}, 4, "UTF-32", kEncodingUTF32, 0x0000FFFE},
    {{0xFE, 0xFF, 0x00, 0x00}, 4, "UTF-32", kEncodingUTF32, 0xFEFF0000},
    {{0x00, 0x00, 0x00, 0x3C}, 4, "UTF-32", kEncodingUTF32, 0x0000FEFF},
    {{0x3C, 0x00, 0x00, 0x00}, 4, "UTF-32", kEncodingUTF32, 0xFFFE0000},
    {{0x00, 0x00, 0x3C, 0x00}, 4, "UTF-32", kEncodingUTF32, 0x0000FFFE},
    {{0x00, 0x3C, 0x00, 0x00}, 4, "UTF-32", kEncodingUTF32, 0xFEFF0000},
    {{0xFE, 0xFF, 0, 0}, 2, "UTF-16", kEncodingUTF16, kSignatureUTF16BE},
    {{0xFF, 0xFE, 0, 0}, 2, "UTF-16", kEncodingUTF16, kSignatureUTF16LE},
    {{0x00, 0x3C, 0, 0}, 2, "UTF-16", kEncodingUTF16, kSignatureUTF16BE},
    {{0x3C, 0x00, 0, 0}, 2, "UTF-16", kEncodingUTF16, kSignatureUTF16LE},
};

// Names are cut to 255 characters plus the terminator, so a buffer passed in should have room for
// 256 bytes.
constexpr size_t kNameSize = 256;  // the callers' name buffers

struct Text {
    const uint8_t* bytes;
    uint32_t size;
};

Text TextOf(PlatformHandle handle)
{
    // A null handle becomes a text of size 0, which DetectEncoding reports as US-ASCII.
    if (handle == nullptr) return {nullptr, 0};
    return {handle->data, handle->size};
}

const SignaturePattern* FindSignature(Text text)
{
    for (const SignaturePattern& p : kSignatures) {
        // The size is compared first, so a short or null text is not read past its end.
        if (text.size >= p.length && std::memcmp(text.bytes, p.bytes, p.length) == 0) return &p;
    }
    return nullptr;
}

// Takes a length because a declared name lies in the middle of a line and has no terminator of its
// own.
void CopyName(char* out, const char* name, size_t length)
{
    if (out == nullptr) return;
    if (length >= kNameSize) length = kNameSize - 1;
    std::memcpy(out, name, length);
    out[length] = '\0';
}
void CopyName(char* out, const char* name) { CopyName(out, name, std::strlen(name)); }

bool IsBlank(uint8_t c) { return c == ' ' || c == '\t'; }
bool IsNameChar(uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}
// The word must be given in capitals, as only the letters of the line are folded.
bool MatchesWordAt(Text line, uint32_t at, const char* upperWord)
{
    for (uint32_t i = 0; upperWord[i] != '\0'; ++i) {
        if (at + i >= line.size) return false;
        uint8_t c = line.bytes[at + i];
        if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 32);
        if (c != static_cast<uint8_t>(upperWord[i])) return false;
    }
    return true;
}

// The name of an `encoding = "name"` declaration on the first line; false when
// there is none.
bool FindDeclaredName(Text text, char* name)
{
    uint32_t lineEnd = 0;
    while (lineEnd < text.size && text.bytes[lineEnd] != '\r' && text.bytes[lineEnd] != '\n') {
        ++lineEnd;
    }
    const Text line{text.bytes, lineEnd};
    static constexpr char kWord[] = "ENCODING";
    for (uint32_t at = 0; at < line.size; ++at) {
        if (!MatchesWordAt(line, at, kWord)) continue;
        // sizeof counts the terminator as well, so 1 is taken off to step over the 8 letters.
        uint32_t i = at + sizeof kWord - 1;
        while (i < line.size && IsBlank(line.bytes[i])) ++i;
        // A word without '=' after it is no declaration, and the search goes on along the same
        // line.
        if (i >= line.size || line.bytes[i] != '=') continue;
        ++i;
        while (i < line.size && IsBlank(line.bytes[i])) ++i;
        // The opening quote is optional and the closing one is not checked: the name ends at the
        // first character that IsNameChar refuses. Both encoding="utf-8" and encoding=utf-8 give
        // utf-8.
        if (i < line.size && (line.bytes[i] == '"' || line.bytes[i] == '\'')) ++i;
        const uint32_t start = i;
        while (i < line.size && i - start < kNameSize - 1 && IsNameChar(line.bytes[i])) ++i;
        if (i == start) continue;
        CopyName(name, reinterpret_cast<const char*>(line.bytes + start), i - start);
        return true;
    }
    return false;
}

// Confidence runs from 0 for plain ASCII, over 1 and 2 for a judgement from the bytes, to 3 for a
// Unicode signature or declared UTF-8.
struct Detection {
    char name[kNameSize] = "";
    int32_t code = kEncodingUnknown;
    int32_t confidence = -1;  // none reached yet
    bool named = false;       // a signature or declaration named the encoding
};

void ApplyDeclaration(Detection& d, const char* declared)
{
    d.named = true;
    const EncodingRecord* record = FindEncoding(declared);
    if (record == nullptr) {
        // A name the records do not know is still reported as declared, while the code stays
        // kEncodingUnknown.
        CopyName(d.name, declared);
        return;
    }
    d.code = record->code;
    CopyName(d.name, d.code == kEncodingASCII ? "US-ASCII" : record->displayName);
    // Other encodings keep the confidence of -1, which lets DetectEncoding go on to ScanBytes.
    if (d.code == kEncodingASCII) d.confidence = 0;
    if (d.code == kEncodingUTF8) d.confidence = 3;
}

// Narrows the candidate encodings by every byte of 128 or more.
void ScanBytes(Detection& d, Text text)
{
    // Starts with all bits set; each high byte clears the encodings it does not fit, so a bit
    // survives only if all the high bytes seen carry it.
    uint8_t candidates = 0xFF;
    bool allAscii = true;
    for (uint32_t i = 0; i < text.size; ++i) {
        const uint8_t b = text.bytes[i];
        if (b == 0) {  // not text at all
            candidates = 0;
            allAscii = false;
            break;
        }
        if (b >= 128) {
            candidates &= kByteClassFlags[b];
            allAscii = false;
        }
    }
    // A declared name and code are kept even when the bytes are all ASCII; just the confidence
    // becomes 0.
    if (allAscii) {
        d.confidence = 0;
        if (!d.named) {
            d.named = true;
            d.code = kEncodingASCII;
            CopyName(d.name, "US-ASCII");
        }
        return;
    }
    // Confidence is 1 when each high byte carries the kByteWindowsAlsoInMacRoman flag, so that the
    // bytes do not tell the two encodings apart; one byte without it gives 2.
    d.confidence = (candidates & kByteWindowsAlsoInMacRoman) != 0 ? 1 : 2;
    if (d.named) return;
    d.named = true;
    // The shared flag is masked out so that the cases compare just the encoding bits. A text that
    // fits both Windows-1252 and ISO-8859-1 is called ISO-8859-1; a combination not listed, or
    // none left, is Unknown.
    switch (candidates & ~kByteWindowsAlsoInMacRoman) {
        case kByteIsWindows1252 | kByteIsISO8859_1:
            d.code = kEncodingISO8859_1;
            CopyName(d.name, "ISO-8859-1");
            break;
        case kByteIsWindows1252:
            d.code = kEncodingWindows1252;
            CopyName(d.name, "Windows-1252");
            break;
        case kByteIsMacRoman:
            d.code = kEncodingMacRoman;
            CopyName(d.name, "MacRoman");
            break;
        default:
            d.code = kEncodingUnknown;
            CopyName(d.name, "Unknown");
            break;
    }
}

}  // namespace

// Both outputs may be null and are otherwise set even when nothing is found. The returned name is
// a constant of the table and must not be freed.
const char* DetectUnicodeSignature(PlatformHandle handle, int32_t* code, uint32_t* signature)
{
    const SignaturePattern* p = FindSignature(TextOf(handle));
    if (code != nullptr) *code = p != nullptr ? p->code : kEncodingUnknown;
    if (signature != nullptr) *signature = p != nullptr ? p->signature : 0;
    return p != nullptr ? p->name : nullptr;
}

// Tries the surest evidence first: a signature, then a declaration, then the bytes themselves.
int32_t DetectEncoding(PlatformHandle handle, char* name, int32_t* confidence, uint32_t* signature)
{
    const Text text = TextOf(handle);
    Detection d;
    uint32_t foundSignature = 0;
    if (text.size == 0) {
        d.code = kEncodingASCII;
        d.confidence = 0;
        d.named = true;
        CopyName(d.name, "US-ASCII");
    } else if (const char* unicode = DetectUnicodeSignature(handle, &d.code, &foundSignature)) {
        d.confidence = 3;
        d.named = true;
        CopyName(d.name, unicode);
    } else {
        char declared[kNameSize];
        if (text.size > 3 && FindDeclaredName(text, declared)) ApplyDeclaration(d, declared);
        // The bytes are scanned only when the caller asks for the confidence. Passing null there
        // therefore changes the result too: undeclared 8-bit text comes back as kEncodingUnknown.
        if (d.confidence < 0 && confidence != nullptr) ScanBytes(d, text);
    }
    if (!d.named) CopyName(d.name, "Unknown");
    if (name != nullptr) CopyName(name, d.name);
    if (confidence != nullptr) *confidence = d.confidence;
    if (signature != nullptr) *signature = foundSignature;
    return d.code;
}

bool GetUnicodeSignatureName(PlatformHandle handle, char* name)
{
    const char* found = DetectUnicodeSignature(handle, nullptr, nullptr);
    if (name != nullptr) CopyName(name, found != nullptr ? found : "");
    return found != nullptr;
}

bool IsUTF16LE(PlatformHandle handle)
{
    uint32_t signature = 0;
    DetectUnicodeSignature(handle, nullptr, &signature);
    // Also true for a text without a mark that starts with 3C 00, since that row has the same
    // signature.
    return signature == kSignatureUTF16LE;
}

bool IsLatin1Compatible(PlatformHandle handle)
{
    int32_t confidence = 0;
    uint32_t signature = 0;
    // The confidence is not used afterwards, but it must be passed for the bytes to be scanned.
    const int32_t code = DetectEncoding(handle, nullptr, &confidence, &signature);
    return code == kEncodingASCII || code == kEncodingWindows1252 || code == kEncodingISO8859_1 ||
           signature == kSignatureUTF16LE;
}

int32_t StripUTF16Signature(PlatformHandle handle)
{
    int32_t code = kEncodingUnknown;
    DetectUnicodeSignature(handle, &code, nullptr);
    // This also catches a null handle, whose code is unknown, before its data is read.
    if (code != kEncodingUTF16) return kErrNotConvertible;
    // A text recognised by its leading "<" has no mark: its first character stays.
    const uint8_t first = handle->data[0];
    if (first != 0xFE && first != 0xFF) return 0;
    // Puts nothing in place of the first two bytes: FF FE 41 00 becomes 41 00.
    return Platform_ReplaceBytes(handle, 0, 2, handle->data, 0);
}

// Each byte maps to exactly one byte, so the text keeps its size. All the error returns come
// before the first byte is changed.
int32_t ConvertToCP1252InPlace(PlatformHandle handle, const char* encodingName)
{
    if (handle == nullptr) return kPlatformErrLocked;
    // The tables must be built before a record or table is looked up below.
    const int32_t built = Encodings_Init();
    if (built != 0) return built;
    EncodingTable table = nullptr;
    if (encodingName != nullptr) {
        const EncodingRecord* record = FindEncoding(encodingName);
        if (record == nullptr || record->code == kEncodingUTF8) return kErrNotConvertible;
        table = record->table;
    } else {
        int32_t confidence = 0;
        const int32_t code = DetectEncoding(handle, nullptr, &confidence, nullptr);
        // Characters of the Unicode encodings can take several bytes, which a table indexed by one
        // byte cannot map.
        if (code == kEncodingUnknown || code == kEncodingUTF8 || code == kEncodingUTF16 || code == kEncodingUTF32) {
            return kErrNotConvertible;
        }
        table = EncodingTableForCode(code);
    }
    // Without a table, or with the ISO-8859-1 one, the text is left as it is and this counts as
    // success.
    if (table == nullptr || table == kISO8859_1Table.data()) return 0;
    for (uint32_t i = 0; i < handle->size; ++i) {
        const uint8_t b = handle->data[i];
        const uint8_t win = table[b].winByte;
        // A character Windows-1252 lacks must not become a 0 that ends the text early.
        handle->data[i] = (win != 0 || b == 0) ? win : kSubstitutionChar;
    }
    return 0;
}
