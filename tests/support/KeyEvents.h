// A key held or let go by the game's key code (set-1 codes, the extended keys
// from 96), sent through the pump's own message handling as the window would
// send it.
#pragma once

#include <cstdint>

#include "host/HostWindow.h"
#include "platform/Events.h"

// False when no scan code gives the key code: nothing is sent.
inline bool SendKeyEvent(int16_t code, bool down)
{
    for (bool extended : {false, true}) {
        for (int scan = 1; scan < 128; ++scan) {
            if (KeyCodeFromScanCode(static_cast<uint8_t>(scan), extended) != code) continue;
            HostEvent event;
            event.message = down ? HostMessage::KeyDown : HostMessage::KeyUp;
            event.scanCode = static_cast<uint8_t>(scan);
            event.extended = extended;
            HandleInputMessage(event);
            return true;
        }
    }
    return false;
}
