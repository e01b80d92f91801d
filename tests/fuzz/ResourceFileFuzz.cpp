// Opens the input as a resource file and gets, converts and releases every
// resource of every type it names, by index, ID and name.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/Resources.h"
#include "toolbox/ResourcesInternal.h"

#include "platform/Forbidden.h"

namespace {

// The return value exists only to initialise a static in the entry point, which makes the budget
// and heap setup run once per process, before the first resource call.
bool Started()
{
    MM_SetBudget(64u << 20);
    MM_Start();
    return true;
}

void GetEveryResource(const ResFile* file)
{
    for (uint32_t t = 0; t < file->typeCount; ++t) {
        const ResType type = file->types[t].type;
        const int32_t count = CountResources(type);
        // GetIndResource counts from 1, not 0. The cap of 4096 here and in the loop below bounds
        // the time one input can take.
        for (int32_t i = 1; i <= count && i <= 4096; ++i) ReleaseResource(GetIndResource(type, i));
        for (uint32_t r = 0; r < file->types[t].count && r < 4096; ++r) {
            const ResourceRef& ref = file->types[t].refs[r];
            Handle h = GetResource(type, ref.id);
            int16_t id = 0;
            ResType infoType = 0;
            uint8_t name[kResourceNameSize];
            GetResInfo(h, &id, &infoType, name);
            ReleaseResource(GetNamedResource(type, name));
            ReleaseResource(h);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = Started();
    (void)started;
    // The variable's own address goes into the name, so processes that load it at different
    // addresses write different files.
    static const std::string path = "8:fuzz-" + std::to_string(reinterpret_cast<uintptr_t>(&path)) + ".rez";
    std::FILE* stream = OpenPrefixedFile(path.c_str(), "wb");
    if (stream == nullptr) return 0;
    std::fwrite(data, 1, size, stream);
    std::fclose(stream);
    // Every run that opens a file ends in CloseAllResFiles, so the head of the list can only be
    // the file opened here.
    if (OpenResFile(path.c_str()) == 0) GetEveryResource(static_cast<const ResFile*>(OpenResFiles->head->item));
    CloseAllResFiles();
    DeletePrefixedFile(path.c_str());
    return 0;
}
