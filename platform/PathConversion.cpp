// Colon paths to host (POSIX) paths and back.
//
// This host has one drive, ".D2:", standing for "/", and no volume labels. A
// component's bytes are MacRoman; the host sees them as UTF-8. A '/' inside a
// component is shown to the host as ':' (and a host ':' comes back as '/'), so
// a name can never reach outside its folder.
#include <cstring>
#include <string>

#include "host/HostFiles.h"
#include "platform/Files.h"
#include "platform/MacRomanNames.h"
#include "platform/Forbidden.h"

namespace {

constexpr int kRootDrive = 2;
constexpr size_t kHostAbsoluteBuffer = 8192;

// Appends one component, converted for the host, to out. False when the
// component could leave its folder ("." or "..") or the result is too long.
bool AppendHostComponent(std::string& out, const char* begin, const char* end)
{
    std::string mac(begin, end);
    if (mac == "." || mac == "..") return false;
    for (char& c : mac) {
        if (c == '/') c = ':';
    }
    char utf8[kPathBufferSize];
    if (!MacRomanToUtf8(mac.c_str(), utf8, sizeof utf8)) return false;
    if (!out.empty() && out.back() != '/') out += '/';
    out += utf8;
    return out.size() < static_cast<size_t>(kPathBufferSize);
}

int Unusable(char* dst)
{
    dst[0] = 0;
    return kPathUnusable;
}

}  // namespace

int MacPathToWindows(char* dst, const char* path)
{
    char expanded[kPathBufferSize];
    if (ExpandPathPrefix(expanded, path) != 0) return Unusable(dst);

    const char* p = expanded;
    int drive = -1;
    std::string host;
    if (p[0] == ':') {
        // A labelled volume: none exists here, and the network form "//name"
        // would mean the root folder on this host.
        return Unusable(dst);
    }
    if (p[0] == '.' && (p[1] == 'D' || p[1] == 'd')) {
        const char* q = p + 2;
        int number = 0;
        for (; *q >= '0' && *q <= '9'; ++q) {
            if (number <= kRootDrive) number = number * 10 + (*q - '0');  // saturates above the root drive
        }
        if (q > p + 2 && *q == ':') {
            if (number != kRootDrive) return Unusable(dst);
            drive = kRootDrive;
            host.push_back('/');
            p = q + 1;
        }
    }
    while (*p != 0) {
        const char* end = std::strchr(p, ':');
        if (end == nullptr) end = p + std::strlen(p);
        if (end > p && !AppendHostComponent(host, p, end)) return Unusable(dst);
        p = *end == ':' ? end + 1 : end;
    }
    if (!HostFiles_ResolvePath(host.c_str(), dst, kPathBufferSize)) return Unusable(dst);
    return drive;
}

char* WindowsPathToMac(const char* path)
{
    char absolute[kHostAbsoluteBuffer];
    if (!HostFiles_MakeAbsolute(path != nullptr ? path : "", absolute, sizeof absolute)) return nullptr;

    std::string mac = ".D2:";
    const char* p = absolute + 1;  // past the leading '/'
    while (*p != 0) {
        const char* end = std::strchr(p, '/');
        if (end == nullptr) end = p + std::strlen(p);
        std::string name(p, end);
        for (char& c : name) {
            if (c == ':') c = '/';
        }
        char component[kPathBufferSize];
        if (!Utf8ToMacRoman(name.c_str(), component, sizeof component)) return nullptr;
        mac += component;
        mac += ':';
        p = *end == '/' ? end + 1 : end;
    }
    if (mac.size() >= static_cast<size_t>(kPathBufferSize)) return nullptr;
    char* block = NewPtr(mac.size() + 1);
    if (block != nullptr) std::memcpy(block, mac.c_str(), mac.size() + 1);
    return block;
}

char* GetVolumeName(int) { return nullptr; }

int FindVolumeDrive(const char*) { return -1; }
