/*
 * Works out a memory budget from what sysconf reports and maps large blocks directly from the
 * kernel, outside the C++ heap.
 */
#include "host/HostMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace {
constexpr uint64_t kMinimumBudget = 134217728;   // 128 MiB
constexpr uint64_t kMaximumBudget = 1073741824;  // 1 GiB
}  // namespace

uint64_t HostMemory_Physical()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for a value it cannot tell; the 0 returned then becomes the minimum budget.
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

size_t HostMemory_BudgetForPhysicalMemory(uint64_t physicalBytes)
{
    // 512 MiB gives 256 MiB, while 4 GiB would give 2 GiB and is cut to 1 GiB.
    const uint64_t half = physicalBytes / 2;
    return static_cast<size_t>(std::clamp(half, kMinimumBudget, kMaximumBudget));
}

size_t HostMemory_Budget() { return HostMemory_BudgetForPhysicalMemory(HostMemory_Physical()); }

void* HostMemory_AllocateFixed(size_t bytes)
{
    // mmap fails for a length of zero.
    if (bytes == 0) return nullptr;
    // Reserve lazily: a large budget costs nothing until the heap really uses it.
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void HostMemory_FreeFixed(void* block, size_t bytes)
{
    if (block != nullptr) munmap(block, bytes);
}
