// File names: extensions of colon paths and the output name that a MacBinary
// header, which comes from outside, is allowed to give.
#include <cstring>

#include "platform/Text.h"
#include "tools/rezconvert/Convert.h"
#include "platform/Forbidden.h"

namespace {

const char* LastComponent(const char* path)
{
    const char* colon = std::strrchr(path, ':');
    return colon != nullptr ? colon + 1 : path;
}

// The game's own resource file, which no plug-in may replace.
constexpr char kGameResourceFile[] = "Halcyra.rez";

}  // namespace

const char* FindExtension(const char* path)
{
    const char* name = LastComponent(path);
    const char* dot = std::strrchr(name, '.');
    return dot != nullptr ? dot + 1 : name + std::strlen(name);
}

bool ReplaceExtension(char* dst, size_t cap, const char* path, const char* ext)
{
    const char* name = LastComponent(path);
    const char* dot = std::strrchr(name, '.');
    const size_t keep = dot != nullptr && dot[1] != 0 ? static_cast<size_t>(dot - path) : std::strlen(path);
    const bool addDot = ext[0] != '.';
    const size_t length = keep + (addDot ? 1 : 0) + std::strlen(ext);
    if (length >= cap) {
        if (cap > 0) dst[0] = 0;
        return false;
    }
    std::memmove(dst, path, keep);
    dst[keep] = 0;
    if (addDot) Platform_StrNCat(dst, ".", static_cast<int32_t>(cap));
    Platform_StrNCat(dst, ext, static_cast<int32_t>(cap));
    return true;
}

void MacBinaryOutputPath(char (&dst)[kOutputPathSize], const MacBinaryHeader& header)
{
    // The name becomes one plain component of the current folder: no
    // separators (':' for the game's paths, '/' and '\' for the host's), no
    // control bytes, no leading prefix character, and no dot that could make
    // "." or ".." or hide the file.
    char name[kMacBinaryNameLimit + 1];
    const uint32_t length = header.nameLength;
    for (uint32_t i = 0; i < length; ++i) {
        const uint8_t c = header.name[i];
        const bool separator = c == ':' || c == '/' || c == '\\';
        const bool prefix = i == 0 && (c == '$' || c == '*' || c == '@');
        const bool dot =
            c == '.' && (i == 0 || i + 1 == length || header.name[i - 1] == '.' || header.name[i + 1] == '.');
        name[i] = c < 0x20 || c == 0x7F || separator || prefix || dot ? '_' : static_cast<char>(c);
    }
    name[length] = 0;

    // "8:" keeps a name that starts with digits from being read as a prefix number.
    char path[kOutputPathSize] = "8:";
    ReplaceExtension(path + 2, sizeof path - 2, name, "rez");
    if (CaseCompareStrings(path + 2, kGameResourceFile) == 0) {
        Platform_StrCopy(path + 2, "_");
        Platform_StrNCat(path, kGameResourceFile, sizeof path);
    }
    Platform_StrCopy(dst, path);
}
