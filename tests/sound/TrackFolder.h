// A temporary folder for the streamed-music tests, known to the game as a
// numbered path prefix, and files written into it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "tests/support/UniqueTag.h"

struct TrackFolder {
    std::filesystem::path root;

    // A fresh folder for the test, set as prefix slot.
    TrackFolder(const std::string& name, int slot)
    {
        root = std::filesystem::temp_directory_path() / ("halcyra-" + name + "-" + UniqueTag());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        char* mac = WindowsPathToMac(root.c_str());
        if (mac != nullptr) SetPathPrefix(slot, mac);
        DisposePtr(mac);
    }
    ~TrackFolder() { std::filesystem::remove_all(root); }

    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const
    {
        const std::filesystem::path path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

// Bytes without a short period, so that a block out of place shows.
inline std::vector<uint8_t> Noise(size_t count, uint32_t seed)
{
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}
