// Text from outside through detection, conversion to Windows-1252, the Unicode
// transformations and web escaping: nothing may read or write out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Encodings.h"
#include "platform/PlatformHandle.h"
#include "platform/Utf16.h"

// Runs the same input through three independent passes: a handle detected and then converted in
// place, zero-terminated copies given to the string converters, and a new handle for each
// web-escaping mode. No result is compared, so a run fails only by crashing or by a sanitizer's
// report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16) return 0;
    Encodings_Init();
    const auto n = static_cast<uint32_t>(size);

    PlatformHandle text = Platform_NewHandleFromBytes(data, n);
    if (text == nullptr) return 0;
    char name[256];
    int32_t confidence = 0;
    uint32_t signature = 0;
    DetectEncoding(text, name, &confidence, &signature);
    ConvertToCP1252InPlace(text, nullptr);
    StripUTF16Signature(text);
    Platform_DisposeHandle(text);

    // The bytes as UTF-8, and as UTF-16 units, both zero-terminated.
    std::vector<char> utf8(data, data + size);
    utf8.push_back('\0');
    // Rounding down drops an odd last byte and the extra unit stays zero as the terminator: 5
    // bytes give 3 units, two of them filled.
    std::vector<char16_t> wide(size / 2 + 1, 0);
    std::memcpy(wide.data(), data, size / 2 * 2);

    // The added element leaves room for the terminator beyond the measured length.
    std::vector<char16_t> converted(static_cast<size_t>(UTF8ToUTF16Length(utf8.data())) + 1);
    UTF8ToUTF16String(converted.data(), utf8.data(), static_cast<int32_t>(converted.size()), -1, true);
    std::vector<char> back(static_cast<size_t>(UTF16ToUTF8Length(wide.data())) + 1);
    UTF16ToUTF8String(back.data(), wide.data(), static_cast<int32_t>(back.size()), -1, true);
    std::vector<char16_t> upper(wide.size());
    // The capacity here is in bytes, two per unit, whereas the two converters above take a count
    // of elements.
    WStrToUpper(upper.data(), wide.data(), static_cast<int32_t>(upper.size() * 2), -1);
    WStrCharCount(wide.data());

    // Bit 0 selects UTF-16 input and bit 1 the next flag, so 0 to 3 cover each pairing.
    for (int mode = 0; mode < 4; ++mode) {
        const bool wideText = (mode & 1) != 0;
        PlatformHandle web =
            wideText ? Platform_NewHandleFromBytes(wide.data(), n / 2 * 2) : Platform_NewHandleFromBytes(data, n);
        if (web == nullptr) return 0;
        EncodeTextForWeb(web, wideText, (mode & 2) != 0, true, true);
        Platform_DisposeHandle(web);
    }
    return 0;
}
