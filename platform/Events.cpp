// The message pump, the ring of key event words and the map of keys held down.
#include "platform/Events.h"

#include "host/HostWindow.h"
#include "platform/Display.h"
#include "platform/GameWindow.h"
#include "platform/PlatformClock.h"
#include "platform/StateDigestFile.h"

#include <algorithm>
#include <new>

#include "platform/Forbidden.h"

uint8_t MouseClickBits = 0;

namespace {

uint16_t gRing[kEventRingSize];
// Whether each word came from a key already held: the keyboard repeating.
bool gRingRepeats[kEventRingSize];
bool gLastTakenRepeats = false;
// Per key code: whether its latest down came while it was held, for the
// character the down is translated into.
bool gDownRepeats[128];
int32_t gRead = 0;
int32_t gWrite = 0;

// Bit 0: held down now; bit 1: pressed since the map was cleared.
uint8_t gKeyMap[128];
// Per key code: held on the keyboard, as its last down or up said. A flush
// clears the key map, not this: the keyboard's repeats of a key held through a
// flush bring it back into the map, and only this tells them from a new press.
bool gOnKeyboard[128];

uint8_t gButtons = 0;
int16_t gMouseX = 0;
int16_t gMouseY = 0;

bool gPumping = false;
bool gRunningCallbacks = false;
// Every message the pump has taken (wrapping): a wait for input compares two
// readings of it.
uint32_t gMessagesTaken = 0;

struct PumpCallbackRecord {
    PumpCallbackRecord* next;
    PumpCallback fn;  // null once removed while the callbacks run
    void* data;
};
PumpCallbackRecord* gCallbacks = nullptr;

void SetKeyHeld(uint8_t code)
{
    if (code >= 128) return;
    gKeyMap[code] |= 3;
    gOnKeyboard[code] = true;
}

void ClearKeyHeld(uint8_t code)
{
    if (code >= 128) return;
    gKeyMap[code] &= static_cast<uint8_t>(~1);
    gOnKeyboard[code] = false;
}

uint16_t TakeKeyEvent()
{
    if (gRead == gWrite) return 0;
    const uint16_t word = gRing[gRead];
    gLastTakenRepeats = gRingRepeats[gRead];
    gRead = (gRead + 1) % kEventRingSize;
    return word;
}

// Records removed while the callbacks ran are unlinked only afterwards, so that
// a callback may remove any record, itself included.
void ReapRemovedCallbacks()
{
    PumpCallbackRecord** link = &gCallbacks;
    while (*link != nullptr) {
        PumpCallbackRecord* record = *link;
        if (record->fn == nullptr) {
            *link = record->next;
            delete record;
        } else {
            link = &record->next;
        }
    }
}

void RunPumpCallbacks()
{
    if (gRunningCallbacks) return;
    gRunningCallbacks = true;
    for (PumpCallbackRecord* record = gCallbacks; record != nullptr; record = record->next) {
        if (record->fn != nullptr) record->fn(record->data);
    }
    gRunningCallbacks = false;
    ReapRemovedCallbacks();
}

}  // namespace

void QueueKeyEvent(uint16_t word, bool repeats)
{
    const int32_t next = (gWrite + 1) % kEventRingSize;
    if (next == gRead) return;  // 127 waiting: the newest is lost
    gRing[gWrite] = word;
    gRingRepeats[gWrite] = repeats;
    gWrite = next;
}

bool KeyEventRepeats() { return gLastTakenRepeats; }

bool HandleInputMessage(const HostEvent& event)
{
    switch (event.message) {
        case HostMessage::KeyDown:
        case HostMessage::SysKeyDown: {
            const uint8_t code = KeyCodeFromScanCode(event.scanCode, event.extended);
            // A down while the key is already held is the keyboard repeating.
            if (code < 128) gDownRepeats[code] = TestKeyMap(code);
            const uint16_t special = SpecialKeyWord(event.virtualKey, event.scanCode, event.extended);
            if (special != 0) QueueKeyEvent(special, TestKeyMap(code));
            SetKeyHeld(code);
            // Alt and F10 would open the window menu.
            return event.message == HostMessage::SysKeyDown && (event.virtualKey == 0x12 || event.virtualKey == 0x79);
        }
        case HostMessage::KeyUp:
        case HostMessage::SysKeyUp: {
            const uint8_t code = KeyCodeFromScanCode(event.scanCode, event.extended);
            const uint16_t special = SpecialKeyWord(event.virtualKey, event.scanCode, event.extended);
            const uint16_t word = special != 0 ? special : static_cast<uint16_t>((code << 8) | event.virtualKey);
            QueueKeyEvent(static_cast<uint16_t>(word | kKeyUpFlag));
            ClearKeyHeld(code);
            return false;
        }
        case HostMessage::Char: {
            const uint8_t code = KeyCodeFromScanCode(event.scanCode, event.extended);
            const uint16_t word = static_cast<uint16_t>((code << 8) | event.character);
            if (word != 0) QueueKeyEvent(word, code < 128 && gDownRepeats[code]);
            return false;
        }
        case HostMessage::MouseMove:
            gMouseX = static_cast<int16_t>(event.x);
            gMouseY = static_cast<int16_t>(event.y);
            return false;
        case HostMessage::ButtonDown:
            gButtons |= event.button;
            MouseClickBits |= event.button;
            HostWindow_CaptureMouse(true);
            return false;
        case HostMessage::ButtonUp:
            gButtons &= static_cast<uint8_t>(~event.button);
            HostWindow_CaptureMouse(false);
            return false;
        default: return false;
    }
}

void PumpMessages()
{
    // The back buffer's locked flag does not hold the pump off here: drawing
    // always goes to system memory, so no surface is ever locked, and holding
    // off would leave every screen after the first present without input.
    if (gPumping) return;
    gPumping = true;
    HostEvent event;
    while (HostWindow_PollEvent(event)) {
        ++gMessagesTaken;
        if (SystemKeyHook(event)) continue;
        if (!HandleInputMessage(event)) GameWindowProc(event);
    }
    OfferEndRequest();
    // On the game thread, between the game's own steps: the moment a record
    // of its state may be taken.
    WriteRequestedStateDigests();
    gPumping = false;
    RunPumpCallbacks();
}

void InitEvents()
{
    for (uint8_t& keys : gKeyMap) keys = 0;
    for (bool& held : gOnKeyboard) held = false;
    gRead = gWrite = 0;
    MouseClickBits = 0;
}

uint32_t MessagesTaken() { return gMessagesTaken; }

bool InputWaiting() { return gRead != gWrite || MouseClickBits != 0; }

uint8_t PeekKeyDown()
{
    PumpMessages();
    for (int32_t i = gRead; i != gWrite; i = (i + 1) % kEventRingSize) {
        const uint16_t word = gRing[i];
        if ((word & kKeyUpFlag) == 0 && (word & 0xFF) != 0) return static_cast<uint8_t>(word & 0xFF);
    }
    return 0;
}

uint16_t GetKeyEvent()
{
    PumpMessages();
    return TakeKeyEvent();
}

uint8_t WaitKeyChar()
{
    for (;;) {
        while (gRead != gWrite) {
            const uint16_t word = TakeKeyEvent();
            if ((word & kKeyUpFlag) == 0) return static_cast<uint8_t>(word & 0xFF);
        }
        while (PeekKeyDown() == 0) {
            if (!PlatformClock_SkipWait(10)) HostWindow_WaitEvent(10);
        }
    }
}

uint8_t GetKeyIfPending() { return PeekKeyDown() != 0 ? WaitKeyChar() : 0; }

void FlushKeyQueue()
{
    while (PeekKeyDown() != 0) WaitKeyChar();
    for (uint8_t& keys : gKeyMap) keys = 0;
    MouseClickBits = 0;
}

bool TestKeyMap(uint32_t code) { return code < 128 && (gKeyMap[code] & 1) != 0; }

bool KeyHeldOnKeyboard(uint32_t code) { return code < 128 && gOnKeyboard[code]; }

void* AddPumpCallback(PumpCallback fn, void* data)
{
    auto* record = new (std::nothrow) PumpCallbackRecord{gCallbacks, fn, data};
    if (record == nullptr) return nullptr;
    gCallbacks = record;
    return record;
}

void RemovePumpCallback(PumpCallback fn, void* data)
{
    for (PumpCallbackRecord* record = gCallbacks; record != nullptr; record = record->next) {
        if (record->fn == fn && record->data == data) {
            record->fn = nullptr;
            break;
        }
    }
    if (!gRunningCallbacks) ReapRemovedCallbacks();
}

// Input needs no start-up here: the window delivers it from the start, and
// nothing asks whether it is ready.
void InitInput() {}

// The exit routine's two steps of this layer have nothing to undo.
void EmptyExitStepA() {}
void EmptyExitStepB() {}

bool CapsLockToggled() { return HostWindow_CapsLockOn(); }

uint8_t GetMouseButtons() { return gButtons; }

void GetRawMousePosition(int32_t* h, int32_t* v)
{
    // Clamped to the current display mode; 0 while the display is closed.
    const auto clamp = [](int32_t value, int32_t size) {
        return value < 0 || size <= 0 ? 0 : std::min(value, size - 1);
    };
    if (h != nullptr) *h = clamp(gMouseX, gDisplay.width);
    if (v != nullptr) *v = clamp(gMouseY, gDisplay.height);
}
