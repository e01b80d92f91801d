// A file the fuzz targets rewrite on every run, for readers that take a path.
// It lives in memory (tmpfs) where there is one: a file on a disk would cost
// far more than the run itself. Each run writes it, opens it and removes it
// again; the open stream keeps the data, and nothing is left behind when the
// fuzzer stops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "tests/support/UniqueTag.h"

struct ScratchFile {
    std::filesystem::path host;
    std::string colonPath;  // for the game's own file calls
};

// Call after MM_Start.
inline ScratchFile MakeScratchFile(const char* stem)
{
    const std::filesystem::path shm = "/dev/shm";
    ScratchFile file;
    file.host = (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
                (stem + UniqueTag() + ".rez");
    {
        std::ofstream(file.host, std::ios::binary);
    }  // the conversion wants it to exist
    char* colon = WindowsPathToMac(file.host.c_str());
    if (colon == nullptr) __builtin_trap();
    file.colonPath = colon;
    DisposePtr(colon);
    std::filesystem::remove(file.host);
    return file;
}

inline void WriteScratchFile(const ScratchFile& file, const void* data, size_t size)
{
    std::ofstream out(file.host, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}
