/*
 * Sets the memory budget before the memory manager starts, prepares the path prefixes, then lets
 * RezBuildMain do the work and give the exit code.
 */
#include <cstdio>

#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "tools/rezbuild/RezBuild.h"
#include "platform/Forbidden.h"

namespace {

constexpr size_t kBuilderMemoryBudget = 0x10000000;

// Adds the newline itself, so a line comes without one.
void PrintToStandardError(const char* line)
{
    std::fputs(line, stderr);
    std::fputc('\n', stderr);
}

}  // namespace

int main(int argc, char** argv)
{
    MM_SetBudget(kBuilderMemoryBudget);
    MM_Start();
    InitPathPrefixes();
    return RezBuildMain(argc, argv, PrintToStandardError);
}
