// Key and mouse input: the message pump, the ring of 16-bit key event words,
// the map of keys held down, the mouse, the cursor, the names of keys and the
// callbacks run on every pump. Game thread only.
//
// A key event word holds the key code in the high byte, a character in the low
// byte, and 0x8000 for a key-up. Key codes are PC set-1 scan codes, with the
// extended keys moved to 96-113.
#pragma once
#include <cstddef>
#include <cstdint>

struct HostEvent;

constexpr uint16_t kKeyUpFlag = 0x8000;
constexpr int32_t kEventRingSize = 128;

// Mouse-button bits.
constexpr uint8_t kMouseLeft = 1;
constexpr uint8_t kMouseRight = 2;
constexpr uint8_t kMouseMiddle = 4;
// The button bits set at every press and double-click; cleared only by their
// readers, InitEvents and FlushKeyQueue.
extern uint8_t MouseClickBits;

// Key codes.
uint8_t KeyCodeFromScanCode(uint8_t scanCode, bool extended);
// The word a special key queues at key-down (0 for keys that are not special).
uint16_t SpecialKeyWord(uint8_t virtualKey, uint8_t scanCode, bool extended);

// The event handler of the pump, one message at a time: true when the message
// is swallowed (neither translated nor given to the window procedure).
bool HandleInputMessage(const HostEvent& event);
// Takes every waiting message and runs the pump callbacks once; nothing while a
// pump is already running.
void PumpMessages();
// How many messages the pump has taken so far (wrapping): a message came
// when it differs from an earlier reading.
uint32_t MessagesTaken();
// Whether a key event word or a click waits to be read.
bool InputWaiting();
// Adds a word to the ring; with 127 words waiting the new one is lost.
// repeats marks a down word of a key that was already held.
void QueueKeyEvent(uint16_t word, bool repeats = false);

void InitEvents();
uint8_t PeekKeyDown();
uint16_t GetKeyEvent();
// Whether the down word GetKeyEvent gave last came from a key held down since
// an earlier down: the keyboard repeating it.
bool KeyEventRepeats();
uint8_t WaitKeyChar();
uint8_t GetKeyIfPending();
void FlushKeyQueue();
bool TestKeyMap(uint32_t code);
// Whether the key is held on the keyboard: its last message was a down. Unlike
// the key map, no flush forgets it (false for codes above 127).
bool KeyHeldOnKeyboard(uint32_t code);
void GetKeyName(char* buf, size_t size, uint32_t code);

// Pump callbacks: run on every pump, newest first. The result is the record's
// handle (an opaque token), null when memory is short.
using PumpCallback = void (*)(void* data);
void* AddPumpCallback(PumpCallback fn, void* data);
void RemovePumpCallback(PumpCallback fn, void* data);

void InitInput();
void EmptyExitStepA();
void EmptyExitStepB();

// True while Caps Lock is toggled on (not merely held).
bool CapsLockToggled();

uint8_t GetMouseButtons();
void GetRawMousePosition(int32_t* h, int32_t* v);
void InitCursor();
void ShowMouseCursor();
void HideMouseCursor();
bool IsCursorShown();
// Cursor shapes beyond the arrow. System gives the system's cursor for a
// Windows cursor identifier (32512 arrow, 32514 wait, 32649 hand, ...), made
// once and kept; FromPlanes makes a 32 x 32 cursor from AND and XOR planes
// (128 bytes each, rows of 4 bytes, most significant bit first). Both give
// null when there is none or no display is up.
struct HostCursor;
HostCursor* Platform_SystemCursor(int32_t identifier);
HostCursor* Platform_CursorFromPlanes(const uint8_t* andPlane, const uint8_t* xorPlane, int32_t hotX, int32_t hotY);
void Platform_SetCursor(HostCursor* cursor);
