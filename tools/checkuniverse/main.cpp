/*
 * Sets the memory budget, starts the memory manager and the path prefixes, then runs the check,
 * printing to standard output and returning its result as exit code.
 */
#include <cstdio>

#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "tools/checkuniverse/CheckUniverse.h"
#include "platform/Forbidden.h"

namespace {

constexpr size_t kCheckMemoryBudget = 0x20000000;

void PrintToStandardOutput(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    MM_SetBudget(kCheckMemoryBudget);
    MM_Start();
    InitPathPrefixes();
    return CheckUniverseMain(argc, argv, PrintToStandardOutput);
}
