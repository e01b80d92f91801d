#include "toolbox/Strings.h"
#include "platform/ByteOrder.h"

#include <algorithm>
#include <cstring>

#include "platform/Text.h"
#include "toolbox/Fonts.h"
#include "toolbox/GameRandom.h"
#include "toolbox/Resources.h"
#include "platform/Forbidden.h"

char PilotFolderPath[kStringSize + 4];
char AppDataPath[4];
bool NoPilotSaving = false;
bool NoPilotWriting = false;

namespace {

constexpr int16_t kDebugSwitchesID = 128;
constexpr int32_t kDebugSwitchCount = 32;
constexpr int16_t kFolderNamesList = 130;
constexpr int16_t kPilotFolderEntry = 3;

void (*gForgetStatusBar)() = nullptr;

// The list's string count, 0 when it is too short to hold one.
uint16_t ListCount(Handle list)
{
    const auto* data = reinterpret_cast<const uint8_t*>(*list);
    return GetHandleSize(list) < 2 ? 0 : Big16(data);
}

// Entry index of the list into out; the strings are read only within the
// resource, so a count that promises more than the data hold gives empty
// strings, and a string cut by the end comes out shortened.
void CopyListEntry(uint8_t* out, Handle list, int16_t index)
{
    out[0] = 0;
    if (index < 1 || ListCount(list) < index) return;
    const auto* data = reinterpret_cast<const uint8_t*>(*list);
    const size_t size = GetHandleSize(list);
    size_t at = 2;
    for (int16_t i = 1; i < index; ++i) {
        if (at >= size) return;
        at += 1 + static_cast<size_t>(data[at]);
    }
    if (at >= size) return;
    const size_t length = std::min<size_t>(data[at], size - at - 1);
    out[0] = static_cast<uint8_t>(length);
    std::memcpy(out + 1, data + at + 1, length);
}

}  // namespace

void GetIndString(uint8_t* out, int16_t listID, int16_t index)
{
    char text[kStringSize];
    if (GetStringOverride(text, listID, index)) {
        CToPascalString(out, text);
        return;
    }
    out[0] = 0;
    Handle list = GetResource(kResTypeStrList, listID);
    if (list == nullptr) return;
    CopyListEntry(out, list, index);
    ReleaseResource(list);
}

int16_t CountIndStrings(int16_t listID)
{
    Handle list = GetResource(kResTypeStrList, listID);
    if (list == nullptr) return 0;
    const uint16_t count = ListCount(list);
    ReleaseResource(list);
    return static_cast<int16_t>(std::min<uint16_t>(count, INT16_MAX));
}

void GetRandomIndString(uint8_t* out, int16_t listID)
{
    out[0] = 0;
    const int32_t count = CountIndStrings(listID);
    if (count >= 1 && count <= 32767) {
        GetIndString(out, listID, static_cast<int16_t>(GameRandomInt(static_cast<int16_t>(count)) + 1));
    }
}

void AppendIndString(char* buffer, int32_t capacity, int16_t listID, int16_t index)
{
    uint8_t entry[kStringSize];
    GetIndString(entry, listID, index);
    char text[kStringSize];
    PascalToCString(text, entry);
    Platform_StrNCat(buffer, text, capacity);
}

void DrawIndString(int16_t listID, int16_t index)
{
    uint8_t entry[kStringSize];
    GetIndString(entry, listID, index);
    DrawString(entry);
}

void NumToString(int32_t value, uint8_t* out)
{
    // Signed: the game's number formats print negative values with their sign.
    char digits[12];
    char* end = digits;
    if (value < 0) *end++ = '-';
    const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    end = NumToDecimalText(end, magnitude, kNumTextNoTerminator);
    *end = 0;
    CToPascalString(out, digits);
}

int32_t ReplaceInHandle(Handle h, int32_t offset, const void* pattern, int32_t patternLength, const void* replacement,
                        int32_t replacementLength)
{
    // An empty pattern would match everywhere, and a replace-all loop over it
    // would never end.
    if (h == nullptr || *h == nullptr || offset < 0 || patternLength <= 0 || replacementLength < 0) return -1;
    const size_t size = GetHandleSize(h);
    const size_t patternSize = static_cast<size_t>(patternLength);
    const size_t replacementSize = static_cast<size_t>(replacementLength);
    if (patternSize > size) return -1;
    // Only the places that hold the pattern's first byte are compared whole:
    // a mission text is searched once for each of its tokens.
    const auto first = *static_cast<const unsigned char*>(pattern);
    const char* const text = *h;
    size_t match = static_cast<size_t>(offset);
    for (; match + patternSize <= size; ++match) {
        const void* candidate = std::memchr(text + match, first, size - patternSize + 1 - match);
        if (candidate == nullptr) return -1;
        match = static_cast<size_t>(static_cast<const char*>(candidate) - text);
        if (std::memcmp(text + match, pattern, patternSize) == 0) break;
    }
    if (match + patternSize > size) return -1;
    const size_t newSize = size - patternSize + replacementSize;
    // Resizing to nothing would dispose the caller's handle.
    if (newSize == 0) return -1;
    if (newSize > size && SetHandleSize(h, newSize) == nullptr) return -1;
    std::memmove(*h + match + replacementSize, *h + match + patternSize, size - match - patternSize);
    std::memcpy(*h + match, replacement, replacementSize);
    if (newSize < size) SetHandleSize(h, newSize);
    return static_cast<int32_t>(match + replacementSize);
}

bool GetDebugSwitch(int32_t n)
{
    if (n < 0 || n >= kDebugSwitchCount) return false;
    Handle switches = GetResource(kResTypeBug, kDebugSwitchesID);
    if (switches == nullptr) return false;
    // Converted to native order and grown to all 32 switches when read.
    int16_t value = 0;
    std::memcpy(&value, *switches + 2 * n, 2);
    ReleaseResource(switches);
    return value != 0;
}

bool SetHandleSizeZeroFill(Handle h, size_t size)
{
    if (h == nullptr) return true;
    const size_t old = GetHandleSize(h);
    if (SetHandleSize(h, size) == nullptr) return false;
    if (size > old) std::memset(*h + old, 0, size - old);
    return true;
}

void SetStatusBarResetProc(void (*proc)()) { gForgetStatusBar = proc; }

void InitFolderPaths()
{
    NoPilotSaving = GetDebugSwitch(12);
    NoPilotWriting = GetDebugSwitch(13);
    // The pilot folder's name comes from the override file alone.
    char name[kStringSize];
    GetStringOverride(name, kFolderNamesList, kPilotFolderEntry);
    Platform_SNPrintf(PilotFolderPath, sizeof PilotFolderPath, "9:%s:", name);
    Platform_StrCopy(AppDataPath, "@:");
    if (gForgetStatusBar != nullptr) gForgetStatusBar();
}
