// The 8-bit text encodings the platform tool knows (US-ASCII, MacRoman,
// Windows-1252, ISO-8859-1) and UTF-8: a registry of their names, per-encoding
// character tables, HTML character entities, detection of a text's encoding and
// conversion to Windows-1252.
#pragma once
#include <cstdint>

#include "platform/ByteOrder.h"
#include "platform/PlatformHandle.h"

constexpr int32_t EncodingCode(char a, char b, char c, char d)
{
    return static_cast<int32_t>(BigCode(uint8_t(a), uint8_t(b), uint8_t(c), uint8_t(d)));
}
constexpr int32_t kEncodingUnknown = -1;
constexpr int32_t kEncodingASCII = 0;
constexpr int32_t kEncodingMacRoman = EncodingCode('M', 'A', 'C', ' ');
constexpr int32_t kEncodingWindows1252 = EncodingCode('W', 'I', 'N', ' ');
constexpr int32_t kEncodingISO8859_1 = EncodingCode('I', 'S', 'O', ' ');
constexpr int32_t kEncodingUTF8 = EncodingCode('U', 'T', 'F', '8');
constexpr int32_t kEncodingUTF16 = EncodingCode('U', 'T', '1', '6');
constexpr int32_t kEncodingUTF32 = EncodingCode('U', 'T', '3', '2');

// The text is in an encoding the call cannot convert (or has no signature to strip).
constexpr int32_t kErrNotConvertible = -7009;

// Written for every character an encoding cannot represent (ASCII SUB).
constexpr uint8_t kSubstitutionChar = 26;

// One character: its code point and its byte in each 8-bit encoding (0 when the
// encoding lacks it), and its HTML entity name (empty when it has none).
struct CharTableRow {
    uint16_t codePoint;
    uint8_t isoByte;
    uint8_t winByte;
    uint8_t macByte;
    char entity[8];
};

// An encoding's 256 rows, indexed by its byte.
using EncodingTable = const CharTableRow*;

struct EncodingRecord {
    char displayName[256];
    int32_t code;
    EncodingTable table;  // null for UTF-8
};

// Builds the registry and the entity dictionary once (later calls do nothing until
// the shut-down hook it registers has freed them). 0 or -7004.
int32_t Encodings_Init();

// Case-insensitive; "-" and "_" are the same. Null for an unknown name or before
// Encodings_Init.
const EncodingRecord* FindEncoding(const char* name);
// The ISO-8859-1 table for 'ISO ', the MacRoman table for 'MAC ', null otherwise.
EncodingTable EncodingTableForCode(int32_t code);
// The code point of a Windows-1252 byte (the substitution character for the five
// bytes the code page leaves undefined).
uint32_t CP1252ToUnicode(uint8_t byte);

// entity is "&name;". As given, else fully upper-cased when its second character is
// an upper-case letter, else fully lower-cased. 0 for an unknown entity.
uint8_t EntityToCP1252(const char* entity);
uint32_t EntityToUnicode(const char* entity);
uint8_t UnicodeToCP1252(uint32_t codePoint);

// "UTF-8", "UTF-16", "UTF-32" or null (code -1, signature 0). code and signature may
// be null.
const char* DetectUnicodeSignature(PlatformHandle handle, int32_t* code, uint32_t* signature);
// Returns the code. name (256 bytes), confidence and signature may be null; the
// bytes are scanned only when confidence is asked for. Confidence: 0 plain ASCII,
// 1 or 2 guessed from the bytes, 3 certain.
int32_t DetectEncoding(PlatformHandle handle, char* name, int32_t* confidence, uint32_t* signature);
// name gets the signature's name or the empty string; name holds at least 8 bytes.
bool GetUnicodeSignatureName(PlatformHandle handle, char* name);
bool IsUTF16LE(PlatformHandle handle);
bool IsLatin1Compatible(PlatformHandle handle);
// Removes a UTF-16 byte-order mark. 0, kErrNotConvertible for a text that is not
// UTF-16, or a platform-handle result code.
int32_t StripUTF16Signature(PlatformHandle handle);
// Rewrites an 8-bit text as Windows-1252; encodingName null means "detect it".
// 0 or kErrNotConvertible (UTF-8, UTF-16, UTF-32 or unknown encodings).
int32_t ConvertToCP1252InPlace(PlatformHandle handle, const char* encodingName);
