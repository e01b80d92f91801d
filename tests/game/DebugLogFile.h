// The debug log a test opened in its folder, read back whole.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadDebugLog(const std::filesystem::path& folder)
{
    std::ifstream in(folder / "debuglog.txt", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}
