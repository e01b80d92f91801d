// The once-per-press latches of the flight commands: a command acts when its
// key is down and its latch is clear, and sets the latch; the latch clears on
// a frame its key is up. After a screen opened from flight closes, every
// latch is set, so that keys still held then do not act again (the game
// loop's leave key too, while it is held). Game thread only.
#pragma once

#include <cstdint>

enum class FlightLatch : uint8_t {
    ClearTarget,     // Alt+N, N and H
    NextLink,        // backslash
    StellarKeys,     // 1-4, F1-F5, Alt+5
    TargetCycle,     // backquote and the mouse button
    NearestTarget,   // R
    StarMap,         // M
    Land,            // L
    Board,           // B
    Jump,            // J
    JumpNotice,      // the jump-ready notice
    NextSecondary,   // W
    ClearSecondary,  // S
    Enter,
    EscortPanel,   // E
    EscortGroup1,  // the digits 1 to 5 while the escort-orders panel is open
    EscortGroup2,
    EscortGroup3,
    EscortGroup4,
    EscortGroup5,
    OrderF,
    OrderD,
    OrderV,
    OrderC,
    FrameRate,  // F12
    ZoomOut,
    ZoomIn,
    PlayerInfo,   // P
    Hail,         // Y
    MissionInfo,  // I
    Cloak,        // U
    Count
};

// The latch of the frame update: cleared at the start of every frame.
extern bool KeyLatch;

// True when the command acts this frame: the key is down and the latch was
// clear. Clears the latch when the key is up.
bool LatchedPress(FlightLatch latch, bool down);
// The latch alone, for commands whose own rules set or clear it.
bool& KeyLatchState(FlightLatch latch);
void LatchAllKeys();

// The game loop's latch of the leave key. A flush forgets a key that is still
// held, and the keyboard's next repeat would read as a new press: only the
// key's coming up on the keyboard clears it.
bool& LeaveKeyLatch();
bool LeaveKeyOnKeyboard();
// The leave key still held from before (the press that closed a screen, or a
// key held into the flight) is latched: it must come up before a press ends
// the flight. The flight's start and every return from a screen call it.
void LatchHeldLeaveKey();
