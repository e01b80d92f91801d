// Process memory for the handle memory manager: how much of it the game may
// take, and large blocks that stay where they are until given back.
#pragma once

#include <cstddef>
#include <cstdint>

// Total physical memory in bytes, 0 when the system does not say.
uint64_t HostMemory_Physical();

// Half of the given physical memory, at least 128 MiB, and at most 1 GiB so
// that every block size stays well inside the manager's size arithmetic.
size_t HostMemory_BudgetForPhysicalMemory(uint64_t physicalBytes);

// The budget for this machine: HostMemory_BudgetForPhysicalMemory(HostMemory_Physical()).
size_t HostMemory_Budget();

// A zero-filled, page-aligned block of at least `bytes` that never moves;
// null when the system refuses. Give it back with HostMemory_FreeFixed and the same size.
void* HostMemory_AllocateFixed(size_t bytes);
void HostMemory_FreeFixed(void* block, size_t bytes);
