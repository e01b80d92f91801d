// The table of numbered path prefixes and the expansion of prefixed paths.
#include <cstdlib>
#include <cstring>

#include "host/HostFiles.h"
#include "host/HostProcess.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Forbidden.h"

namespace {

Handle gPrefixes[kPathPrefixCount];
bool gExitStepRegistered = false;

void DisposePrefixes()
{
    for (Handle& h : gPrefixes) {
        DisposeHandle(h);
        h = nullptr;
    }
}

const char* PrefixText(int slot)
{
    Handle h = gPrefixes[slot];
    return h != nullptr && *h != nullptr ? *h : "";
}

// Step one of the expansion: such a path is taken as it is.
bool IsAbsolute(const char* path) { return path[0] == ':' || (path[0] == '.' && (path[1] == 'D' || path[1] == 'd')); }

// Length of the part of an expanded path that no ".." may remove: ".Dn:" or
// ":volume:"; 0 for a relative path.
size_t RootLength(const char* text)
{
    const char* end = nullptr;
    if (text[0] == ':')
        end = std::strchr(text + 1, ':');
    else if (text[0] == '.' && (text[1] == 'D' || text[1] == 'd'))
        end = std::strchr(text, ':');
    return end != nullptr ? static_cast<size_t>(end - text) + 1 : 0;
}

// Cuts the last component (and its ':') off the prefix text; the root stays.
size_t RemoveLastComponent(const char* text, size_t length)
{
    size_t root = RootLength(text);
    if (length <= root) return length;
    size_t end = length;
    if (text[end - 1] == ':') --end;
    while (end > root && text[end - 1] != ':') --end;
    return end;
}

// Sets slot n to the colon form of a host path; an unusable path empties it.
void SetPrefixFromHostPath(int n, const char* hostPath)
{
    char* mac = WindowsPathToMac(hostPath);
    SetPathPrefix(n, mac);
    DisposePtr(mac);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void InitPathPrefixes()
{
    char host[kPathBufferSize];
    SetPrefixFromHostPath(kPrefixCurrentFolder, "");

    if (HostProcess_GetProgramPath(host, sizeof host)) {
        SetPrefixFromHostPath(kPrefixProgramFolder, host);
        SetPathPrefixToParent(kPrefixProgramFolder);
    }

    char systemFolder[kPathBufferSize] = "";
    HostFiles_GetSystemFolder(systemFolder, sizeof systemFolder);
    SetPrefixFromHostPath(kPrefixSystemFolder, systemFolder);

    // The root of the system folder's drive: its ".Dn" part.
    char root[kPathBufferSize];
    std::strcpy(root, PrefixText(kPrefixSystemFolder));
    if (char* colon = std::strchr(root, ':')) *colon = 0;
    SetPathPrefix(kPrefixSystemRoot, root);

    SetPrefixFromHostPath(kPrefixApplicationData, HostFiles_GetDataFolder(host, sizeof host) ? host : systemFolder);
}

int SetPathPrefix(int n, const char* path)
{
    if (n < 0 || n >= kPathPrefixCount) {
        ReportError("Invalid prefix number\n");
        return -1;
    }
    if (!gExitStepRegistered) {
        gExitStepRegistered = true;
        std::atexit(DisposePrefixes);
    }
    char expanded[kPathBufferSize];
    if (ExpandPathPrefix(expanded, path) != 0) return -1;
    Handle h = nullptr;
    if (expanded[0] != 0) {
        size_t size = std::strlen(expanded) + 1;
        h = NewHandle(size, 0);
        if (h == nullptr) return -1;
        std::memcpy(*h, expanded, size);
    }
    DisposeHandle(gPrefixes[n]);
    gPrefixes[n] = h;
    return 0;
}

int SetPathPrefixToParent(int n)
{
    if (n < 0 || n >= kPathPrefixCount) {
        ReportError("Invalid prefix number\n");
        return -1;
    }
    char parent[kPathBufferSize];
    std::strcpy(parent, PrefixText(n));
    size_t length = std::strlen(parent);
    if (length < 3) {
        parent[0] = 0;
    } else {
        // The last ':' before the final character; none (a drive root): empty.
        size_t cut = length - 1;
        while (cut > 0 && parent[cut - 1] != ':') --cut;
        parent[cut > 0 ? cut - 1 : 0] = 0;
    }
    return SetPathPrefix(n, parent);
}

int ExpandPathPrefix(char* dst, const char* path)
{
    if (path == nullptr) path = "";
    const char* prefix = "";
    size_t prefixLength = 0;
    const char* rest = path;

    if (!IsAbsolute(path)) {
        int slot = kPrefixCurrentFolder;
        bool consumed = true;
        if (path[0] == '$') {
            slot = kPrefixSystemFolder, rest = path + 1;
        } else if (path[0] == '*') {
            slot = kPrefixSystemRoot, rest = path + 1;
        } else if (path[0] == '@') {
            slot = kPrefixApplicationData, rest = path + 1;
        } else if (IsDigit(path[0])) {
            // A number ended by ':', '.' or the end of the text names a slot
            // below 35; anything else is an ordinary relative name.
            int number = 0;
            const char* p = path;
            for (; IsDigit(*p); ++p) {
                if (number < kPathPrefixCount) number = number * 10 + (*p - '0');
            }
            if ((*p == ':' || *p == '.' || *p == 0) && number < kPathPrefixCount)
                slot = number, rest = p;
            else
                consumed = false;
        } else {
            consumed = false;
        }
        if (consumed && *rest == ':') ++rest;
        prefix = PrefixText(slot);
        prefixLength = std::strlen(prefix);

        // A leading '.' is the prefix folder itself; each further '.' its parent.
        if (*rest == '.') {
            for (++rest; *rest == '.'; ++rest) prefixLength = RemoveLastComponent(prefix, prefixLength);
            if (*rest == ':') ++rest;
        }
    }

    size_t restLength = std::strlen(rest);
    size_t length = prefixLength + restLength;
    bool addColon = length > 0 && (restLength > 0 ? rest[restLength - 1] : prefix[prefixLength - 1]) != ':';
    if (length + (addColon ? 1 : 0) >= static_cast<size_t>(kPathBufferSize)) {
        dst[0] = 0;
        return -1;
    }
    std::memcpy(dst, prefix, prefixLength);
    std::memcpy(dst + prefixLength, rest, restLength);
    if (addColon) dst[length++] = ':';
    dst[length] = 0;
    return 0;
}
