#include <cstdio>

#include "tools/rezconvert/Convert.h"
#include "platform/Forbidden.h"

namespace {

// Flushed at once, so that the dots and dashes show progress as it happens.
void PrintToStandardOutput(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) { return ConverterMain(argc, argv, PrintToStandardOutput); }
