// The game window on the host: one SDL window, its events turned into the
// messages the window procedure and the message pump expect, the tick thread's
// wake-up, the mouse capture and the cursor. Game thread only, except where a
// function says otherwise. No SDL type crosses this header.
#pragma once
#include <cstddef>
#include <cstdint>

// Messages in the order and shape the game's window code expects them.
enum class HostMessage : uint8_t {
    None,
    KeyDown,  // scanCode/extended/virtualKey of the key
    KeyUp,
    SysKeyDown,  // a key pressed while Alt is held, Alt itself or F10
    SysKeyUp,
    Char,        // character in `character` (CP1252), key in scanCode/extended
    MouseMove,   // x, y in the game's own pixels
    ButtonDown,  // button: 1 left, 2 right, 4 middle; doubleClick when repeated
    ButtonUp,
    Wheel,        // value: steps, positive away from the user
    ActivateApp,  // value: 1 active, 0 inactive (keyboard focus gained or lost)
    Minimised,
    Restored,
    Paint,  // the window must be drawn again
    Close,  // the user asked to close the window
    Wake,   // the tick thread's wake-up; value: its tick count
};

struct HostEvent {
    HostMessage message = HostMessage::None;
    uint8_t scanCode = 0;    // PC set-1 scan code
    bool extended = false;   // the scan code carried the 0xE0 prefix
    uint8_t virtualKey = 0;  // the virtual-key number of the key
    uint8_t character = 0;
    bool doubleClick = false;
    uint8_t button = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t value = 0;
};

// Opens the video subsystem and a shown, borderless window of width x height
// client pixels at 0,0. Returns 0, or 1 when video cannot start, 2 when the
// window cannot be made (the text of the failure is in HostWindow_Error()).
int32_t HostWindow_Open(const char* title, int32_t width, int32_t height);
// Destroys the window (and the display on it) and stops the video subsystem.
void HostWindow_Close();
bool HostWindow_Exists();
const char* HostWindow_Error();

// Takes the next message; false when none is waiting. Keys are translated
// through the scan-code and virtual-key tables, typed text is paired with the
// key that produced it, and mouse positions are mapped into the game's pixels.
bool HostWindow_PollEvent(HostEvent& event);
// Sleeps until a message is waiting or timeoutMs have passed; true when one is.
bool HostWindow_WaitEvent(uint32_t timeoutMs);
// Any thread: wakes a thread sleeping in HostWindow_WaitEvent with a Wake message.
void HostWindow_PostWake(uint32_t tick);
// Asks for a Paint message, as when the system finds the window's content stale.
void HostWindow_Invalidate();
// Any thread: true while the window has the keyboard focus.
bool HostWindow_HasFocus();
// True while Caps Lock is toggled on, as the keyboard's modifier state holds it.
bool HostWindow_CapsLockOn();

void HostWindow_CaptureMouse(bool capture);
// Confines the pointer to the window (full screen) or frees it.
void HostWindow_ConfineMouse(bool confine);
// Sets the system arrow cursor; false when there is none to set.
bool HostWindow_SetArrowCursor();
void HostWindow_ShowCursor(bool show);

// The clock of the input script's times (milliseconds, any origin): the
// program's own clock, so that a virtual clock also paces the script. Without
// one the script runs on the host's real time.
void HostWindow_SetScriptClock(uint64_t (*nowMs)());

// The key tables: an SDL scan code -> the PC set-1 scan code with its extended
// flag, and the virtual-key number. False for keys the tables lack.
bool HostWindow_TranslateKey(int32_t sdlScancode, uint8_t& scanCode, bool& extended, uint8_t& virtualKey);
// UTF-8 text -> the CP1252 bytes the game takes as typed characters;
// characters CP1252 cannot show are dropped. Returns the number of bytes written.
size_t HostWindow_Utf8ToCp1252(const char* text, uint8_t* out, size_t capacity);
