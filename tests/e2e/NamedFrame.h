// A frame a run's script named ("<ms> frame <name>"), read back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"

namespace gamerun {

// The named frame; an empty one (every pixel out of range), and a failure,
// when the run wrote none under that name.
inline Frame NamedFrame(const Result& run, const std::string& name)
{
    const auto found = run.namedFrames.find(name);
    if (found != run.namedFrames.end()) return ReadFrame(found->second);
    ADD_FAILURE() << "no frame named \"" << name << "\" among " << run.namedFrames.size();
    return {};
}

}  // namespace gamerun
