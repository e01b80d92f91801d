/*
 * Pushes SDL events into the queue, runs PumpMessages and checks what comes out: hook calls,
 * AppActive, key words and mouse bits. The fixture's hooks each append a word to gCalls, so one
 * string comparison covers both which hooks ran and in what order. The suite shares one window, so
 * state left by one test has to be cleared before the next.
 */
#include "platform/GameWindow.h"

#include "host/HostWindow.h"
#include "platform/Events.h"
#include "tests/platform/SdlTestWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string gCalls;

class GameWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OpenTestWindow(); }
    void SetUp() override
    {
        // The hooks come off before the drain and gCalls is cleared last, so leftover events
        // cannot add to a test's record.
        SetGameWindowHooks({});
        DrainEvents();
        GameWindowHooks hooks;
        hooks.paint = [] { gCalls += "paint "; };
        hooks.close = [] { gCalls += "close "; };
        hooks.activate = [](bool active) { gCalls += active ? "resume " : "suspend "; };
        hooks.idle = [] { gCalls += "idle "; };
        SetGameWindowHooks(hooks);
        gCalls.clear();
    }
    void TearDown() override { SetGameWindowHooks({}); }
};

SDL_Event WindowEvent(Uint8 which)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

TEST_F(GameWindowTest, WindowEventsReachTheGameAsTheProcedureHandlesThem)
{
    struct Case {
        const char* what;
        SDL_Event event;
        const char* calls;
        bool appActive;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The rows depend on their order, because AppActive carries over between them. Restoring
    // leaves it false after the minimise; the focus gain that follows makes it true again.
    const Case cases[] = {
        {"focus gained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), "resume idle ", true},
        {"exposed", WindowEvent(SDL_WINDOWEVENT_EXPOSED), "paint ", true},
        {"close", WindowEvent(SDL_WINDOWEVENT_CLOSE), "close ", true},
        {"quit from the window manager", quit, "close ", true},
        {"minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), "idle ", false},
        {"restored", WindowEvent(SDL_WINDOWEVENT_RESTORED), "idle ", false},
        {"focus gained again", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), "resume idle ", true},
        {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), "suspend idle ", false},
    };
    for (const Case& c : cases) {
        gCalls.clear();
        // SDL_PushEvent takes a non-const pointer, so the const row is copied first.
        SDL_Event e = c.event;
        SDL_PushEvent(&e);
        PumpMessages();
        EXPECT_EQ(gCalls, c.calls) << c.what;
        EXPECT_EQ(AppActive, c.appActive) << c.what;
    }
    EXPECT_TRUE(HostWindow_Exists()) << "closing is the game's decision";
}

TEST_F(GameWindowTest, ActivationFlushesTheKeys)
{
    // A key and a click are left pending, so the zeros below show that losing focus discarded
    // both.
    QueueKeyEvent(0x1E41);
    MouseClickBits = kMouseLeft;
    SDL_Event e = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_PushEvent(&e);
    PumpMessages();
    EXPECT_EQ(PeekKeyDown(), 0);
    EXPECT_EQ(MouseClickBits, 0);
}

TEST_F(GameWindowTest, TheSystemKeysAreDroppedByThePump)
{
    // Each system key, down and up, between two letters that do arrive.
    const SDL_Scancode keys[] = {SDL_SCANCODE_A, SDL_SCANCODE_LGUI, SDL_SCANCODE_RGUI, SDL_SCANCODE_B};
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        for (const SDL_Scancode key : keys) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.scancode = key;
            SDL_PushEvent(&e);
        }
    }
    // Suppression starts only after all eight events are queued, so the system keys have to be
    // dropped while pumping, not while pushing.
    StartSystemKeySuppression();
    PumpMessages();
    StopSystemKeySuppression();
    std::vector<uint16_t> words;
    for (uint16_t word = GetKeyEvent(); word != 0; word = GetKeyEvent()) words.push_back(word);
    // A key-up word has 0x8000 added: for A, 0x1E41 becomes 0x9E41.
    EXPECT_EQ(words, (std::vector<uint16_t>{0x9E41, 0xB042})) << "only the letters' key-ups are words";
    // Two letters, each pressed and released, make four idle calls.
    EXPECT_EQ(gCalls, "idle idle idle idle ") << "only the letters reach the procedure";
}

TEST_F(GameWindowTest, AltNeverReachesTheSystemMenu)
{
    SDL_Event alt{};
    alt.type = SDL_KEYDOWN;
    alt.key.keysym.scancode = SDL_SCANCODE_LALT;
    alt.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&alt);
    PumpMessages();
    EXPECT_EQ(gCalls, "") << "swallowed by the pump";
    alt.type = SDL_KEYUP;
    SDL_PushEvent(&alt);
    PumpMessages();
    EXPECT_EQ(gCalls, "") << "Alt's key-up is answered by the procedure itself";
    // No hook ran, yet both Alt words are queued: 0x3800 for the press, and 0x3800 + 0x8000 =
    // 0xB800 for the release.
    EXPECT_EQ(GetKeyEvent(), 0x3800);
    EXPECT_EQ(GetKeyEvent(), 0xB800);
}

TEST_F(GameWindowTest, WakeUpsAndPaletteChangesArriveAsMessages)
{
    HostWindow_PostWake(42);
    PumpMessages();
    EXPECT_EQ(gCalls, "idle ");
    gCalls.clear();
    HostWindow_Invalidate();
    PumpMessages();
    EXPECT_EQ(gCalls, "paint ");
}

}  // namespace
