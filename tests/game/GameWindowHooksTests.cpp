// The system's request to end, as the game takes it.
#include <gtest/gtest.h>

#include "game/flow/GameFlags.h"
#include "game/flow/GameWindowHooks.h"

#include "platform/Forbidden.h"

namespace {

TEST(QuitAtSystemRequest, ConfirmsTheQuitWithoutAQuestionOnceTheGameCanQuit)
{
    const struct {
        const char* name;
        bool ready;
        bool faded;
        bool taken;
    } cases[] = {
        {"during start-up it waits", false, false, false},
        {"during a fade it waits", true, true, false},
        {"a ready game quits", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameReady = c.ready;
        ScreenFaded = c.faded;
        // The window's close came first: its question must not follow.
        QuitRequested = true;
        QuitConfirmed = false;
        EXPECT_EQ(QuitAtSystemRequest(), c.taken);
        EXPECT_EQ(QuitConfirmed, c.taken);
        EXPECT_EQ(QuitRequested, !c.taken);
    }
    GameReady = ScreenFaded = QuitRequested = QuitConfirmed = false;
}

}  // namespace
