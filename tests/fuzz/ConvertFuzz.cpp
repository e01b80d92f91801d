// Plug-in files come from anyone: reading one as a MacBinary file and as a raw
// resource fork must never crash or read outside it, must give an output name
// that stays in the current folder, and a fork that converts must make a
// container whose last entry is the resource map.
//
// Resources may share their data in a fork, so a few kilobytes convert to
// thousands of copies: tens of megabytes in blocks of one size. The sanitizer's
// allocator keeps freed blocks for later ones of their size, so a long run
// would come to hold the largest conversion of every block size it met. Once
// the allocator holds more than a few such conversions, the target hands what
// is free back to the system.
#include <sanitizer/allocator_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/MMMemoryManager.h"
#include "platform/RezFile.h"
#include "platform/Text.h"
#include "tools/rezconvert/Convert.h"

#include "platform/Forbidden.h"

namespace {

void Discard(const char*) {}

size_t FreeBytes()
{
    static const size_t freeBytes = [] {
        MM_SetBudget(64u << 20);
        MM_Start();
        return FreeMemWithPurging();
    }();
    return freeBytes;
}

constexpr size_t kMostHeldBytes = size_t{256} << 20;

void ConvertFork(const uint8_t* fork, uint32_t size)
{
    RezWriter writer;
    const char* problem = nullptr;
    const ForkResult result = ConvertResourceFork(fork, size, &writer, Discard, &problem);
    if (result == ForkResult::Damaged && problem == nullptr) __builtin_trap();
    if (result != ForkResult::Converted) {
        if (!writer.entries.empty()) __builtin_trap();
        return;
    }
    if (writer.entries.empty() || writer.entries.size() > kConvertEntryLimit) __builtin_trap();
    if (!writer.entries.back().named || writer.entries.back().name != "resource.map") __builtin_trap();
    std::vector<uint8_t> image;
    if (RezWriter_Build(&writer, &image) != 0) __builtin_trap();
}

void CheckOutputName(const MacBinaryHeader& header)
{
    char path[kOutputPathSize];
    MacBinaryOutputPath(path, header);
    if (std::strncmp(path, "8:", 2) != 0) __builtin_trap();
    const char* name = path + 2;
    if (name[0] == '.' || name[0] == '$' || name[0] == '*' || name[0] == '@') __builtin_trap();
    if (std::strpbrk(name, ":/\\") != nullptr || std::strstr(name, "..") != nullptr) __builtin_trap();
    if (CaseCompareStrings(name, "Halcyra.rez") == 0) __builtin_trap();
    if (CaseCompareStrings(FindExtension(name), "rez") != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t freeBytes = FreeBytes();
    if (size > UINT32_MAX) return 0;
    const uint32_t length = static_cast<uint32_t>(size);
    MacBinaryHeader header;
    if (ReadMacBinaryHeader(data, length, &header)) {
        if (uint64_t{header.forkStart} + header.forkSize > size) __builtin_trap();
        CheckOutputName(header);
        ConvertFork(data + header.forkStart, header.forkSize);
    }
    ConvertFork(data, length);
    if (MM_CheckHeap() != nullptr || FreeMemWithPurging() != freeBytes) __builtin_trap();
    if (__sanitizer_get_heap_size() > kMostHeldBytes) __sanitizer_purge_allocator();
    return 0;
}
