#include "host/HostFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <memory>

#include "host/HostProcess.h"

namespace {

bool Fail(char* out, size_t cap)
{
    if (cap > 0) out[0] = 0;
    return false;
}

// Copies text into out when it fits with its terminator.
bool CopyText(const std::string& text, char* out, size_t cap)
{
    if (text.size() >= cap) return Fail(out, cap);
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

bool AsciiEqualIgnoringCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(*a);
        unsigned char cb = static_cast<unsigned char>(*b);
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca + 32);
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb + 32);
        if (ca != cb) return false;
        if (ca == 0) return true;
    }
}

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The folder's entry equal to name ignoring ASCII case; the bytewise first of
// several, so that the choice does not depend on the order readdir gives.
bool FindIgnoringCase(const std::string& folder, const std::string& name, std::string& found)
{
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
    if (!dir) return false;
    bool any = false;
    while (dirent* e = readdir(dir.get())) {
        if (!AsciiEqualIgnoringCase(e->d_name, name.c_str())) continue;
        if (!any || std::strcmp(e->d_name, found.c_str()) < 0) found = e->d_name;
        any = true;
    }
    return any;
}

// The end of the longest leading part of path, cut at the end of a
// component, that exists as written: no component up to there needs looking
// up. The whole path is tried first and then each parent, so that a file that
// exists, or a missing one in a folder that does, costs one or two lstats
// instead of one for every folder from the top down.
const char* ExistingLeadEnd(const char* path)
{
    std::string lead(path);
    for (;;) {
        while (lead.size() > 1 && lead.back() == '/') lead.pop_back();
        if (lead.empty() || lead == "/") return path;
        if (Exists(lead)) return path + lead.size();
        const size_t slash = lead.rfind('/');
        if (slash == std::string::npos) return path;
        lead.resize(slash);
    }
}

HostDateTime ToLocal(time_t seconds)
{
    struct tm t {};
    localtime_r(&seconds, &t);
    return HostDateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace

bool HostFiles_GetCurrentFolder(char* out, size_t cap)
{
    if (cap == 0) return false;
    if (getcwd(out, cap) == nullptr) {
        out[0] = 0;
        return false;
    }
    return true;
}

bool HostFiles_SetCurrentFolder(const char* folder) { return chdir(folder) == 0; }

bool HostFiles_MakeAbsolute(const char* path, char* out, size_t cap)
{
    std::string whole;
    if (path[0] != '/') {
        char cwd[8192];
        if (!HostFiles_GetCurrentFolder(cwd, sizeof cwd)) return Fail(out, cap);
        whole = cwd;
        whole += '/';
    }
    whole += path;

    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= whole.size()) {
        size_t end = whole.find('/', start);
        if (end == std::string::npos) end = whole.size();
        std::string part = whole.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts) result += "/" + part;
    if (result.empty()) result = "/";
    return CopyText(result, out, cap);
}

bool HostFiles_GetDataFolder(char* out, size_t cap)
{
    // A Linux program keeps its files in a folder of its own inside the
    // per-user data folder.
    std::string folder;
    const char* xdg = HostProcess_GetEnvironment("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {  // relative values are to be ignored
        folder = xdg;
    } else {
        const char* home = HostProcess_GetEnvironment("HOME");
        if (home == nullptr || home[0] != '/') {
            const passwd* pw = getpwuid(getuid());
            home = pw != nullptr ? pw->pw_dir : nullptr;
        }
        if (home == nullptr || home[0] != '/') return Fail(out, cap);
        folder = home;
        if (folder.back() != '/') folder += '/';
        folder += ".local/share";
    }
    if (folder.back() != '/') folder += '/';
    return CopyText(folder + "Halcyra", out, cap);
}

bool HostFiles_GetSystemFolder(char* out, size_t cap) { return CopyText("/etc", out, cap); }

bool HostFiles_ResolvePath(const char* path, char* out, size_t cap)
{
    std::string result;
    const char* p = path;
    if (*p == '/') {
        result = "/";
        while (*p == '/') ++p;
    }
    const char* const exactEnd = ExistingLeadEnd(path);
    bool missing = false;  // once a component is missing, nothing below it exists
    while (*p != 0) {
        const char* end = std::strchr(p, '/');
        if (end == nullptr) end = p + std::strlen(p);
        std::string name(p, end);
        std::string folder = result;
        std::string candidate = result;
        if (!candidate.empty() && candidate.back() != '/') candidate += '/';
        candidate += name;
        if (end > exactEnd && !missing && !Exists(candidate) && name != "." && name != "..") {
            std::string found;
            if (FindIgnoringCase(folder, name, found)) {
                candidate.resize(candidate.size() - name.size());
                candidate += found;
            } else {
                missing = true;
            }
        }
        result = candidate;
        p = end;
        while (*p == '/') ++p;
        if (*p != 0) result += '/';
    }
    return CopyText(result, out, cap);
}

HostPathKind HostFiles_GetPathKind(const char* path)
{
    struct stat st;
    if (stat(path, &st) != 0) return HostPathKind::Missing;
    if (S_ISREG(st.st_mode)) return HostPathKind::File;
    if (S_ISDIR(st.st_mode)) return HostPathKind::Folder;
    return HostPathKind::Other;
}

bool HostFiles_MakeFolder(const char* path) { return mkdir(path, 0777) == 0; }

bool HostFiles_DeleteFile(const char* path) { return unlink(path) == 0; }

bool HostFiles_DeleteEmptyFolder(const char* path) { return rmdir(path) == 0; }

bool HostFiles_RenameFile(const char* from, const char* to) { return rename(from, to) == 0; }

std::FILE* HostFiles_OpenFile(const char* path, const char* mode)
{
    int flags = 0;
    switch (mode[0]) {
        case 'r': flags = O_RDONLY; break;
        case 'w': flags = O_WRONLY | O_CREAT | O_TRUNC; break;
        case 'a': flags = O_WRONLY | O_CREAT | O_APPEND; break;
        default: return nullptr;
    }
    if (std::strchr(mode, '+') != nullptr) flags = (flags & ~O_ACCMODE) | O_RDWR;
    // Not blocking, so that a pipe without a writer cannot hold the open;
    // anything but a regular file is refused on what was opened, so that
    // nothing can be put in its place between a check and the open. Of the
    // flags a file keeps, only O_APPEND was asked for: setting it alone
    // clears O_NONBLOCK without reading the flags back first.
    const int fd = open(path, flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, flags & O_APPEND) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* stream = fdopen(fd, mode);
    if (stream == nullptr) close(fd);
    return stream;
}

std::FILE* HostFiles_CreateTempFileBeside(const char* target, char* tempPath, size_t cap)
{
    std::string pattern = std::string(target) + ".XXXXXX";
    if (pattern.size() >= cap) return nullptr;
    std::memcpy(tempPath, pattern.c_str(), pattern.size() + 1);
    int fd = mkstemp(tempPath);
    if (fd < 0) return nullptr;
    struct stat st;
    fchmod(fd, stat(target, &st) == 0 ? (st.st_mode & 07777) : 0644);
    std::FILE* stream = fdopen(fd, "wb");
    if (stream == nullptr) {
        close(fd);
        unlink(tempPath);
    }
    return stream;
}

void HostFiles_DeleteTempFilesBeside(const char* target)
{
    const char* slash = std::strrchr(target, '/');
    const std::string folder = slash == nullptr ? "." : slash == target ? "/" : std::string(target, slash);
    const std::string prefix = std::string(slash == nullptr ? target : slash + 1) + ".";
    constexpr size_t kUniqueLength = 6;  // mkstemp's "XXXXXX"
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return;
    while (dirent* e = readdir(dir.get())) {
        const std::string name = e->d_name;
        if (name.size() != prefix.size() + kUniqueLength || name.compare(0, prefix.size(), prefix) != 0) continue;
        const bool unique = std::all_of(
            name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
            [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
        if (unique) unlinkat(dirfd(dir.get()), e->d_name, 0);
    }
}

size_t HostFiles_ReadSpansAt(std::FILE* stream, uint64_t position, const HostReadSpan* spans, size_t count)
{
    const int fd = fileno(stream);
    iovec vectors[IOV_MAX];
    size_t done = 0;
    size_t first = 0;  // the first span not read whole
    size_t into = 0;   // its bytes already read
    for (;;) {
        while (first < count && into == spans[first].count) {
            ++first;
            into = 0;
        }
        if (first == count) return done;
        int used = 0;
        for (size_t s = first; s < count && used < IOV_MAX; ++s) {
            const size_t skip = s == first ? into : 0;
            vectors[used++] = {static_cast<char*>(spans[s].dst) + skip, spans[s].count - skip};
        }
        const ssize_t got = preadv(fd, vectors, used, static_cast<off_t>(position + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return done;
        done += static_cast<size_t>(got);
        for (size_t left = static_cast<size_t>(got); left != 0;) {
            const size_t step = std::min(left, spans[first].count - into);
            left -= step;
            into += step;
            if (into == spans[first].count) {
                ++first;
                into = 0;
            }
        }
    }
}

bool HostFiles_SyncFile(std::FILE* stream) { return std::fflush(stream) == 0 && fsync(fileno(stream)) == 0; }

bool HostFiles_ListFolder(const char* path, std::vector<HostFolderEntry>& entries)
{
    entries.clear();
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(path), closedir);
    if (!dir) return false;
    int fd = dirfd(dir.get());
    while (dirent* e = readdir(dir.get())) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        struct statx sx;
        // Links are followed: a link to a folder is a folder. A dangling one names nothing.
        if (statx(fd, e->d_name, 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) continue;
        HostFolderEntry entry;
        entry.name = e->d_name;
        entry.size = sx.stx_size;
        entry.modified = ToLocal(sx.stx_mtime.tv_sec);
        entry.created = (sx.stx_mask & STATX_BTIME) ? ToLocal(sx.stx_btime.tv_sec) : entry.modified;
        entry.isFolder = S_ISDIR(sx.stx_mode);
        entry.isReadOnly = (sx.stx_mode & S_IWUSR) == 0;
        entries.push_back(std::move(entry));
    }
    return true;
}
