// Container files come from anyone: opening one and loading every entry must
// never crash, read outside the file or damage the heap.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "platform/RezFile.h"
#include "platform/RezFileInternal.h"
#include "tests/fuzz/ScratchFile.h"

#include "platform/Forbidden.h"

namespace {

// A plain copy, so that the codec path is exercised as well.
int32_t CopyCodec(void* data, const void* chunk, uint32_t decodedSize, uint32_t chunkSize)
{
    static uint32_t size = 0, written = 0;
    if (data == nullptr) return written == size ? 0 : 1;
    if (decodedSize != 0) size = decodedSize, written = 0;
    if (chunkSize > size - written) return 1;
    std::memcpy(static_cast<uint8_t*>(data) + written, chunk, chunkSize);
    written += chunkSize;
    return 0;
}

struct Input {
    ScratchFile file;
    size_t freeBytes;  // of the empty heap
};

const Input& TheInput()
{
    static const Input input = [] {
        MM_SetBudget(64u << 20);
        MM_Start();
        Input made;
        made.freeBytes = FreeMemWithPurging();
        made.file = MakeScratchFile("rez-fuzz-");
        return made;
    }();
    return input;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Input& input = TheInput();
    WriteScratchFile(input.file, data, size);
    RezFile rez;
    const int32_t opened = Rez_Open(&rez, input.file.colonPath.c_str(), 0);
    std::filesystem::remove(input.file.host);
    if (opened != 0) return 0;
    // Names would otherwise reach whatever lies in the fuzzer's current folder.
    rez.flags &= ~kRezDiskOverride;
    rez.codecs[0] = CopyCodec;

    RezRun* run = Rez_FirstRun(&rez);
    for (uint32_t r = 0; r < rez.runCount; ++r, run = Rez_NextRun(run)) {
        for (uint32_t e = 0; e < run->count; ++e) {
            Rez_LoadEntry(&rez, run->firstIndex + e);
            Rez_ReleaseEntry(&rez, run->firstIndex + e);
        }
    }
    Rez_PurgeUnheld(&rez);
    Rez_LoadEntryByName(&rez, "9:resource.map");
    Rez_LoadEntryByName(&rez, "added by the fuzzer");
    Rez_Close(&rez);
    // Closing gives back every block the container took.
    if (MM_CheckHeap() != nullptr || FreeMemWithPurging() != input.freeBytes) __builtin_trap();
    return 0;
}
