#include "host/HostAvLibrary.h"

#include <dlfcn.h>

#include <cstdio>

#define HOST_AV_FILE(library, major) "lib" #library ".so." AV_STRINGIFY(major)

const HostAvNames kHostAvNames = {
    HOST_AV_FILE(avutil, LIBAVUTIL_VERSION_MAJOR),     HOST_AV_FILE(avcodec, LIBAVCODEC_VERSION_MAJOR),
    HOST_AV_FILE(avformat, LIBAVFORMAT_VERSION_MAJOR), HOST_AV_FILE(swresample, LIBSWRESAMPLE_VERSION_MAJOR),
    HOST_AV_FILE(swscale, LIBSWSCALE_VERSION_MAJOR),
};

#undef HOST_AV_FILE

namespace {

// A function is looked up in its own library (and the ones that library
// loaded), never in whatever else the process holds under the same name.
template <typename Function>
bool Resolve(void* library, const char* file, const char* name, Function*& function)
{
    function = reinterpret_cast<Function*>(dlsym(library, name));
    if (function == nullptr) std::fprintf(stderr, "codec library %s has no function %s\n", file, name);
    return function != nullptr;
}

}  // namespace

bool HostAv_Load(const HostAvNames& names, HostAvLibrary& table)
{
    std::array<void*, kAvParts> libraries{};
    for (size_t part = 0; part < libraries.size(); ++part) {
        libraries[part] = dlopen(names[part], RTLD_NOW | RTLD_LOCAL);
        if (libraries[part] == nullptr) {
            std::fprintf(stderr, "codec library %s cannot be loaded: %s\n", names[part], dlerror());
            return false;
        }
    }
    bool found = true;
#define HOST_AV_RESOLVE(part, name) found = found && Resolve(libraries[part], names[part], #name, table.name);
    HOST_AV_FUNCTIONS(HOST_AV_RESOLVE)
#undef HOST_AV_RESOLVE
    return found;
}

const HostAvLibrary* HostAv_Library()
{
    // Made once, by whichever thread comes first; the others wait for it.
    static const HostAvLibrary* const library = [] {
        static HostAvLibrary table;
        return HostAv_Load(kHostAvNames, table) ? &table : nullptr;
    }();
    return library;
}
