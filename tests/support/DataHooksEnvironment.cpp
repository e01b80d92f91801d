// A test program of the game starts as the game does: the data folder's steps
// reach the folders above through the hooks the game installs at start-up, so
// the tests that run them meet the debug log, the rules, the pilot's state and
// the random draws of the real program. A test of the hooks' defaults sets
// them back itself.
#include <gtest/gtest.h>

#include "game/flow/GameHooks.h"

#include "platform/Forbidden.h"

namespace {

class DataHooksEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallDataHooks(); }
};

[[maybe_unused]] const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new DataHooksEnvironment);

}  // namespace
