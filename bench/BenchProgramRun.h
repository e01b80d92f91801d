// Runs the built program on the sample universe to its end, for the
// benchmarks that measure the whole program. Each run gets a program folder
// of its own under the temporary folder, laid out as the whole-program tests
// lay it out (the built program and sample universe copied in, its own XDG
// folders), so the benchmarks run from any folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/Process.h"

inline std::string BenchRunFolderName()
{
    static std::random_device device;
    return "benchrun-" + std::to_string(device()) + "-" + std::to_string(device());
}

// The program's processor seconds for a run of the input script, on the test
// clock unless realTime; -1 when it did not end cleanly. With anonKilobytes,
// also the anonymous memory the program held for the longest part of the run.
inline double RunProgramToEnd(const std::string& script, bool realTime = false, int64_t* anonKilobytes = nullptr)
{
    namespace fs = std::filesystem;
    const fs::path built(HALCYRA_BINARY_DIR);
    const fs::path root = fs::temp_directory_path() / BenchRunFolderName();
    fs::create_directories(root);
    fs::copy_file(built / "Halcyra", root / "Halcyra");
    fs::copy_file(built / "Halcyra.rez", root / "Halcyra.rez");
    fs::copy_file(built / "Halcyra.ini", root / "Halcyra.ini");
    fs::copy(built / "Halcyra Files", root / "Halcyra Files", fs::copy_options::recursive);
    for (const char* folder : {"xdg-data", "xdg-config", "xdg-runtime"}) fs::create_directories(root / folder);
    std::ofstream(root / "input.txt") << script;
    std::vector<std::string> environment{
        "SDL_VIDEODRIVER=dummy",
        "SDL_AUDIODRIVER=dummy",
        "HOME=" + root.string(),
        "XDG_DATA_HOME=" + (root / "xdg-data").string(),
        "XDG_CONFIG_HOME=" + (root / "xdg-config").string(),
        "XDG_RUNTIME_DIR=" + (root / "xdg-runtime").string(),
        "HALCYRA_RANDOM_SEED=1",
        "HALCYRA_INPUT_SCRIPT=" + (root / "input.txt").string(),
    };
    if (!realTime) environment.push_back("HALCYRA_TEST_CLOCK=2006-06-24T12:00:00");
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (const char* value = Platform_GetEnvironment(name)) environment.push_back(std::string(name) + "=" + value);
    }
    double cpuSeconds = 0.0;
    const int32_t code = Platform_RunProgram((root / "Halcyra").c_str(), environment, root.c_str(), &cpuSeconds, anonKilobytes);
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return code == 0 ? cpuSeconds : -1.0;
}
