// The debug log a test opens in its folder, and read back whole.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/flow/DebugLog.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"

// The log is written only when the file exists already, so it is made first.
inline void OpenDebugLogIn(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "debuglog.txt").put('x');
    char* log = WindowsPathToMac((folder / "debuglog.txt").string().c_str());
    ASSERT_NE(log, nullptr);
    OpenDebugLog(log);
    DisposePtr(log);
    ASSERT_TRUE(IsDebugLogOpen());
}

inline std::string ReadDebugLog(const std::filesystem::path& folder)
{
    std::ifstream in(folder / "debuglog.txt", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}
