// Opening a web address in the user's browser, and the cursor setter it uses to
// show the wait cursor meanwhile.
#pragma once
#include <cstdint>

// Cursor identifiers (the system's numbering).
enum : int16_t {
    kCursorArrow = 32512,
    kCursorWait = 32514,
    kCursorHand = 32649,
};

// Failure values of OpenWebAddress besides -7004, all between 1 and 32.
enum : int32_t {
    kWebOpenNoOpener = 2,  // the opener program is missing
    kWebOpenRefused = 5,   // not an http or https address
    kWebOpenFailed = 31,   // the opener could not be started
};
inline constexpr const char kWebOpenerProgram[] = "xdg-open";

extern int16_t CurrentCursorID;  // -1 until a cursor is set

// Percent-encodes the address and hands it to the opener as its one argument;
// only http:// and https:// addresses are opened. 0, -7004, or a value above.
int32_t OpenWebAddress(const char* address);
// 0, -7004 (the hand cursor could not be made) or -7005 (no such cursor).
int32_t SetCursorByID(int16_t identifier);
