// File operations on prefixed colon paths, and whole-file load and save.
#include <cstring>

#include "host/HostFiles.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Forbidden.h"

namespace {

bool ToHost(char* host, const char* path) { return MacPathToWindows(host, path) != kPathUnusable; }

bool IsFolder(const char* host) { return HostFiles_GetPathKind(host) == HostPathKind::Folder; }

// Opens the file for reading; reports a missing file. Sets length to its
// byte count, or to -1 when it is too long to load.
std::FILE* OpenForLoad(const char* path, int32_t* length)
{
    std::FILE* stream = OpenPrefixedFile(path, "rb");
    if (stream == nullptr) {
        ReportError("File %s was not found\n", path);
        return nullptr;
    }
    *length = GetStreamLength(stream);
    if (*length == 0) {
        ReportError("Empty file\n");
        std::fclose(stream);
        return nullptr;
    }
    if (*length < 0) {
        ReportError("Error in loading file\n");
        std::fclose(stream);
        return nullptr;
    }
    return stream;
}

}  // namespace

bool PrefixedFileExists(const char* path)
{
    char host[kPathBufferSize];
    return ToHost(host, path) && HostFiles_GetPathKind(host) == HostPathKind::File;
}

int CreatePrefixedFolder(const char* path)
{
    char host[kPathBufferSize];
    if (!ToHost(host, path) || host[0] == 0) return 1;
    if (!HostFiles_MakeFolder(host) && HostFiles_GetPathKind(host) == HostPathKind::Missing) {
        // Missing parents: create every folder from the top down.
        for (char* p = std::strchr(host + 1, '/'); p != nullptr; p = std::strchr(p + 1, '/')) {
            *p = 0;
            HostFiles_MakeFolder(host);
            *p = '/';
        }
        HostFiles_MakeFolder(host);
    }
    // Something of that name that is not a folder (a file, say) is a failure:
    // the caller means to put files into it.
    return IsFolder(host) ? 0 : 1;
}

int DeletePrefixedFile(const char* path)
{
    char host[kPathBufferSize];
    if (!ToHost(host, path) || host[0] == 0) return 1;
    return HostFiles_DeleteFile(host) || HostFiles_DeleteEmptyFolder(host) ? 0 : 1;
}

std::FILE* OpenPrefixedFile(const char* path, const char* mode)
{
    char host[kPathBufferSize];
    if (!ToHost(host, path) || host[0] == 0) return nullptr;
    return HostFiles_OpenFile(host, mode);
}

int SaveFile(const char* path, const void* data, int32_t size)
{
    char host[kPathBufferSize];
    char temp[kPathBufferSize + 16];  // the target's name and a unique ending
    std::FILE* stream = nullptr;
    // The application-data folder is the program's own: it is made when a
    // file is first written there.
    if (path != nullptr && path[0] == '@') CreatePrefixedFolder("@:");
    if (ToHost(host, path) && host[0] != 0 && !IsFolder(host))
        stream = HostFiles_CreateTempFileBeside(host, temp, sizeof temp);
    if (stream == nullptr) {
        ReportError("Can't open the file to save to\n");
        return 0;
    }
    bool written = size >= 0 && (size == 0 || (data != nullptr && std::fwrite(data, 1, static_cast<size_t>(size),
                                                                              stream) == static_cast<size_t>(size)));
    written = HostFiles_SyncFile(stream) && written;
    written = std::fclose(stream) == 0 && written;
    if (!written || !HostFiles_RenameFile(temp, host)) {
        HostFiles_DeleteFile(temp);
        ReportError("Error in saving file contents\n");
        return 0;
    }
    return 1;
}

void DeleteUnfinishedSaves(const char* path)
{
    char host[kPathBufferSize];
    if (ToHost(host, path) && host[0] != 0) HostFiles_DeleteTempFilesBeside(host);
}

char* LoadFileToPtr(const char* path, int32_t* size)
{
    *size = 0;
    int32_t length = 0;
    std::FILE* stream = OpenForLoad(path, &length);
    if (stream == nullptr) return nullptr;
    char* block = NewPtr(static_cast<size_t>(length));
    if (block != nullptr && std::fread(block, 1, static_cast<size_t>(length), stream) != static_cast<size_t>(length)) {
        ReportError("Error in loading file\n");
        DisposePtr(block);
        block = nullptr;
    }
    std::fclose(stream);
    if (block != nullptr) *size = length;
    return block;
}

Handle LoadFileToHandle(const char* path)
{
    int32_t length = 0;
    std::FILE* stream = OpenForLoad(path, &length);
    if (stream == nullptr) return nullptr;
    Handle h = NewHandle(static_cast<size_t>(length), 0);
    if (h != nullptr) {
        size_t read = std::fread(HLock(h), 1, static_cast<size_t>(length), stream);
        HUnlock(h);
        if (read != static_cast<size_t>(length)) {
            ReportError("Error in loading file\n");
            DisposeHandle(h);
            h = nullptr;
        }
    }
    std::fclose(stream);
    return h;
}
