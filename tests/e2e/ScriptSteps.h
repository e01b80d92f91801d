// Input scripts made of steps: each step's lines at its own time, "+n" lines
// n milliseconds after it (docs/testing.md has the line forms). And the game
// window such a script is fed to inside a test's own process, on the test
// clock as the whole program runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/HostWindow.h"
#include "platform/Display.h"
#include "platform/GameWindow.h"
#include "platform/PlatformCore.h"
#include "platform/PlatformClock.h"
#include "tests/support/WindowActivation.h"
#include "toolbox/Ports.h"

namespace scriptsteps {

// When the first step comes (after the window opened) and how far apart the
// steps are, in the game's time.
struct Pace {
    int32_t leadInMs;
    int32_t stepMs;
};

// In a test's own process. On the test clock only the game's own waits move
// time on, so opening the window, the display and a dialog take none of it;
// but an event due at once is pumped before the first dialog opens, and every
// dialog drops what came before it, so the first step comes a few frames in.
// A step lasts at most 150 ms (a click's button comes up 100 ms after the
// move); the dialog that takes it ends within a frame or two and the next one
// opens at once, so a step every 300 ms leaves each dialog twice what it needs.
constexpr Pace kInProcess{100, 300};

inline std::string Press(const char* key) { return std::string("down ") + key + "\n+30 up " + key + "\n"; }
inline std::string Click(int32_t h, int32_t v)
{
    const std::string at = std::to_string(h) + " " + std::to_string(v);
    return "move " + at + "\n+50 press left " + at + "\n+100 release left " + at + "\n";
}

inline std::string Script(const std::vector<std::string>& steps, Pace pace)
{
    std::string script;
    for (size_t i = 0; i < steps.size(); ++i) {
        const int32_t at = pace.leadInMs + static_cast<int32_t>(i) * pace.stepMs;
        const std::string step = steps[i].back() == '\n' ? steps[i] : steps[i] + "\n";
        size_t start = 0;
        while (start < step.size()) {
            const size_t end = step.find('\n', start);
            std::string line = step.substr(start, end - start);
            start = end + 1;
            int32_t ms = at;
            if (line[0] == '+') {
                const size_t space = line.find(' ');
                ms += std::stoi(line.substr(1, space - 1));
                line = line.substr(space + 1);
            }
            script += std::to_string(ms) + " " + line + "\n";
        }
    }
    return script;
}

// How much of the screen start-up is made when the script's dialogs come.
enum class Made { Window, Display, WindowPort };

// The test clock's date: the whole-program runs' own.
constexpr int64_t kClockDate = 1151150400;

// The clock's reading when the script's time began.
inline uint64_t gScriptStartMs = 0;

// Opens the game window on the test clock, with the steps at the in-process
// pace written into the folder as its input script.
inline void OpenScriptedWindow(const std::filesystem::path& folder, const std::vector<std::string>& steps,
                               Made made = Made::WindowPort)
{
    std::ofstream(folder / "input.txt") << Script(steps, kInProcess);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("HALCYRA_INPUT_SCRIPT", (folder / "input.txt").c_str(), 1);
    PlatformClock_UseTestClock(kClockDate);
    HostWindow_Close();
    // The script's time begins when the window opens.
    gScriptStartMs = Platform_Milliseconds();
    CreateGameWindow();
    ASSERT_TRUE(HostWindow_Exists()) << HostWindow_Error();
    if (made != Made::Window) {
        ASSERT_EQ(SetDisplayMode(640, 480, 16, kDisplayNotStored), 0);
    }
    if (made == Made::WindowPort) {
        const Rect window{0, 0, 480, 640};
        NewCWindow(&window);
    }
    ASSERT_TRUE(AwaitWindowActivation()) << "the display never activated the window";
}

// Where the script's time stands now.
inline uint64_t ScriptTimeMs() { return Platform_Milliseconds() - gScriptStartMs; }

// Undoes OpenScriptedWindow, so that the next test in the process starts
// anew on the real clock.
inline void CloseScriptedWindow()
{
    SetPort(nullptr);
    GameWindowPort = GrafPort{};
    CloseDisplay();
    HostWindow_Close();
    unsetenv("HALCYRA_INPUT_SCRIPT");
    PlatformClock_UseReal();
}

}  // namespace scriptsteps
