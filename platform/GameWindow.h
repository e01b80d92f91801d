// The game window and its window procedure. The procedure's calls upward
// (painting the current screen, the close request, suspending and resuming the
// game, keeping the title music going) are hooks that the game installs at
// start-up; a hook left null does nothing. Game thread only.
#pragma once
#include <cstdint>

struct HostEvent;

struct GameWindowHooks {
    // Draws the current screen into the window and presents it.
    void (*paint)() = nullptr;
    // The user asked to close the window: the game decides what follows.
    void (*close)() = nullptr;
    // The application became active (true) or inactive (false).
    void (*activate)(bool active) = nullptr;
    // Default processing of any message: keeps the title music going.
    void (*idle)() = nullptr;
    // The system asks the program to end (SIGTERM, SIGINT, SIGHUP): the game
    // quits without asking. False while it cannot quit yet: the request is
    // then offered again at every pump until the game takes it.
    bool (*end)() = nullptr;
};
void SetGameWindowHooks(const GameWindowHooks& hooks);
// Called by the pump: hands the system's request to end, when there is one,
// to the game until it takes it.
void OfferEndRequest();

// True while the application is the active one.
extern bool AppActive;

void CreateGameWindow();
bool GameWindowExists();
// The window procedure; returns the message's result (1 handled here).
int32_t GameWindowProc(const HostEvent& event);
// The pump's key filter: while the suppression runs, true for a message of the
// left or right system key (virtual keys 0x5B and 0x5C), which the pump then
// drops. The program starts it after creating its window; the exit callback
// stops it, giving the keys back.
bool SystemKeyHook(const HostEvent& event);
void StartSystemKeySuppression();
void StopSystemKeySuppression();
