// Input scripts made of steps far apart: each step's lines at its own time,
// "+n" lines n milliseconds after it (docs/testing.md has the line forms).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scriptsteps {

// The script's clock starts when the window opens; the first dialog is up
// long before the lead-in ends.
constexpr int32_t kLeadInMs = 1500;
// Steps far apart, so that each dialog is up before its input comes even on a
// loaded machine: every dialog drops what was typed before it opened.
constexpr int32_t kStepMs = 1800;

inline std::string Press(const char* key) { return std::string("down ") + key + "\n+30 up " + key + "\n"; }
inline std::string Click(int32_t h, int32_t v)
{
    const std::string at = std::to_string(h) + " " + std::to_string(v);
    return "move " + at + "\n+50 press left " + at + "\n+100 release left " + at + "\n";
}

inline std::string Script(const std::vector<std::string>& steps, int32_t leadInMs = kLeadInMs)
{
    std::string script;
    for (size_t i = 0; i < steps.size(); ++i) {
        const int32_t at = leadInMs + static_cast<int32_t>(i) * kStepMs;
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

}  // namespace scriptsteps
