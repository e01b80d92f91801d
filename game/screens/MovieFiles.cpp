// Finding a movie by name: the plug-ins folder first, then the data folder,
// always through the path layer, which keeps the name inside its folder.
#include <cstring>
#include <string>

#include "game/screens/MovieParts.h"
#include "platform/Files.h"

#include "platform/Forbidden.h"

namespace {

const char* const kMovieFolders[] = {"9:Halcyra Plug-ins:", "9:Halcyra Files:"};

PlatformMovieFile* (*gOpenFile)(const char*) = Platform_OpenPictureFile;

// A name from the data is looked up only inside the movie folders: an
// absolute name (a host root, a drive or a numbered prefix) and one that
// steps up a folder in the colon form (a leading colon or "::" after the
// folder's own) are refused. The path layer refuses "." and ".." parts.
bool StaysInMovieFolder(const std::string& name)
{
    if (name.find('\0') != std::string::npos || name.find("::") != std::string::npos) return false;
    if (name[0] == ':' || name[0] == '/' || name[0] == '\\') return false;
    size_t k = name[0] == '.' && (name[1] == 'D' || name[1] == 'd') ? 2 : 0;
    const size_t digits = k;
    while (k < name.size() && name[k] >= '0' && name[k] <= '9') ++k;
    return k == digits || k >= name.size() || name[k] != ':';
}

}  // namespace

void SetMovieFileOpener(PlatformMovieFile* (*open)(const char* hostPath))
{
    gOpenFile = open != nullptr ? open : Platform_OpenPictureFile;
}

PlatformMovie* OpenNamedMovie(const uint8_t* name)
{
    if (name == nullptr || name[0] == 0) return nullptr;
    const std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
    if (!StaysInMovieFolder(text)) return nullptr;
    for (const char* folder : kMovieFolders) {
        char hostPath[kPathBufferSize];
        if (MacPathToWindows(hostPath, (folder + text).c_str()) == kPathUnusable) return nullptr;
        PlatformMovieFile* file = gOpenFile(hostPath);
        if (file == nullptr) continue;
        PlatformMovie* movie = Platform_NewMovieFromFile(file);
        Platform_CloseMovieFile(file);
        if (movie != nullptr) return movie;
    }
    return nullptr;
}
