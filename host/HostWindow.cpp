// The SDL window and its events, turned into the host's messages (HostEvent)
// that the platform's event and window code reads.
#include "host/HostWindow.h"

#include "host/HostDisplay.h"
#include "host/HostSdl.h"
#include "host/HostTestFacility.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace {

SDL_Window* gWindow = nullptr;
SDL_Cursor* gArrow = nullptr;
char gError[256] = "";

// The tick thread posts from its own thread: the event type and the open flag
// are read there, under the lock that closing takes.
std::mutex gPostLock;
std::atomic<bool> gOpen{false};
std::atomic<bool> gFocus{false};
uint32_t gUserEvent = 0;  // our two user events: +0 wake, +1 paint

// Messages made from one SDL event beyond the first wait here.
std::deque<HostEvent> gPending;
// The key whose typed text arrives next: a typed character carries the key
// of the key-down that made it.
uint8_t gLastScan = 0;
bool gLastExtended = false;
// The last mouse position handed out, in game pixels.
int32_t gMouseX = -1;
int32_t gMouseY = -1;

HostEvent KeyEvent(HostMessage message, uint8_t scan, bool extended, uint8_t vk)
{
    HostEvent e;
    e.message = message;
    e.scanCode = scan;
    e.extended = extended;
    e.virtualKey = vk;
    return e;
}

// The control characters a key-down types; SDL sends no text for them.
uint8_t ControlCharacter(const SDL_Keysym& key)
{
    switch (key.scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return 0x0D;
        case SDL_SCANCODE_ESCAPE: return 0x1B;
        case SDL_SCANCODE_BACKSPACE: return 0x08;
        case SDL_SCANCODE_TAB: return 0x09;
        default: break;
    }
    if ((key.mod & KMOD_CTRL) != 0 && key.sym >= SDLK_a && key.sym <= SDLK_z) {
        return static_cast<uint8_t>(key.sym - SDLK_a + 1);
    }
    return 0;
}

void TranslateKey(const SDL_KeyboardEvent& key)
{
    uint8_t scan = 0;
    bool extended = false;
    uint8_t vk = 0;
    if (!HostWindow_TranslateKey(key.keysym.scancode, scan, extended, vk)) return;
    // Keys held with Alt, and Alt and F10 themselves, are system keys: the
    // platform keeps them from opening the window's menu.
    const bool system = (key.keysym.mod & KMOD_ALT) != 0 || vk == 0x12 || vk == 0x79;
    if (key.type == SDL_KEYUP) {
        gPending.push_back(KeyEvent(system ? HostMessage::SysKeyUp : HostMessage::KeyUp, scan, extended, vk));
        return;
    }
    gLastScan = scan;
    gLastExtended = extended;
    gPending.push_back(KeyEvent(system ? HostMessage::SysKeyDown : HostMessage::KeyDown, scan, extended, vk));
    if (const uint8_t c = ControlCharacter(key.keysym); c != 0) {
        HostEvent e = KeyEvent(HostMessage::Char, scan, extended, vk);
        e.character = c;
        gPending.push_back(e);
    }
}

void TranslateText(const char* text)
{
    uint8_t bytes[SDL_TEXTINPUTEVENT_TEXT_SIZE];
    const size_t n = HostWindow_Utf8ToCp1252(text, bytes, sizeof bytes);
    for (size_t i = 0; i < n; ++i) {
        HostEvent e = KeyEvent(HostMessage::Char, gLastScan, gLastExtended, 0);
        e.character = bytes[i];
        gPending.push_back(e);
    }
}

void QueueMouseMove(int32_t windowX, int32_t windowY)
{
    int32_t x = 0;
    int32_t y = 0;
    HostDisplay_WindowToGame(windowX, windowY, x, y);
    if (x == gMouseX && y == gMouseY) return;
    gMouseX = x;
    gMouseY = y;
    HostEvent e;
    e.message = HostMessage::MouseMove;
    e.x = x;
    e.y = y;
    gPending.push_back(e);
}

uint8_t ButtonBit(uint8_t sdlButton)
{
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
}

void TranslateButton(const SDL_MouseButtonEvent& button)
{
    const uint8_t bit = ButtonBit(button.button);
    if (bit == 0) return;
    // A click carries its own position: a move to it goes first, so that the
    // game sees the pointer where the button acts.
    QueueMouseMove(button.x, button.y);
    HostEvent e;
    e.message = button.type == SDL_MOUSEBUTTONDOWN ? HostMessage::ButtonDown : HostMessage::ButtonUp;
    e.button = bit;
    e.doubleClick = button.clicks >= 2;
    e.x = gMouseX;
    e.y = gMouseY;
    gPending.push_back(e);
}

void QueueSimple(HostMessage message, int32_t value = 0)
{
    HostEvent e;
    e.message = message;
    e.value = value;
    gPending.push_back(e);
}

void TranslateWindowEvent(const SDL_WindowEvent& window)
{
    switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            gFocus = true;
            QueueSimple(HostMessage::ActivateApp, 1);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            gFocus = false;
            QueueSimple(HostMessage::ActivateApp, 0);
            break;
        case SDL_WINDOWEVENT_MINIMIZED: QueueSimple(HostMessage::Minimised); break;
        case SDL_WINDOWEVENT_RESTORED: QueueSimple(HostMessage::Restored); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: QueueSimple(HostMessage::Paint); break;
        case SDL_WINDOWEVENT_CLOSE: QueueSimple(HostMessage::Close); break;
        default: break;
    }
}

void Translate(const SDL_Event& event)
{
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: TranslateKey(event.key); break;
        case SDL_TEXTINPUT: TranslateText(event.text.text); break;
        case SDL_MOUSEMOTION: QueueMouseMove(event.motion.x, event.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: TranslateButton(event.button); break;
        case SDL_MOUSEWHEEL: {
            const int32_t steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            QueueSimple(HostMessage::Wheel, steps);
            break;
        }
        case SDL_WINDOWEVENT: TranslateWindowEvent(event.window); break;
        // With the signal handlers left to the program, SDL_QUIT comes only from
        // the window manager closing the last window.
        case SDL_QUIT: QueueSimple(HostMessage::Close); break;
        default:
            if (gUserEvent != 0 && event.type == gUserEvent) {
                QueueSimple(HostMessage::Wake, event.user.code);
            } else if (gUserEvent != 0 && event.type == gUserEvent + 1) {
                QueueSimple(HostMessage::Paint);
            }
            break;
    }
}

void PushUserEvent(uint32_t offset, int32_t code)
{
    std::lock_guard<std::mutex> hold(gPostLock);
    if (!gOpen) return;
    SDL_Event event{};
    event.type = gUserEvent + offset;
    event.user.code = code;
    SDL_PushEvent(&event);
}

}  // namespace

SDL_Window* HostSdl_Window() { return gWindow; }

int32_t HostSdl_Fail(const char* what, int32_t code)
{
    std::snprintf(gError, sizeof gError, "%s: %s", what, SDL_GetError());
    return code;
}

const char* HostWindow_Error() { return gError; }

int32_t HostWindow_Open(const char* title, int32_t width, int32_t height)
{
    if (gWindow != nullptr) return 0;
    // Interrupts and terminations are the program's business, not window events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return HostSdl_Fail("SDL video", 1);
    gWindow = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
    if (gWindow == nullptr) {
        HostSdl_Fail("SDL window", 2);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 2;
    }
    const uint32_t userEvents = SDL_RegisterEvents(2);
    gUserEvent = userEvents == static_cast<uint32_t>(-1) ? 0 : userEvents;
    SDL_StartTextInput();
    gFocus = (SDL_GetWindowFlags(gWindow) & SDL_WINDOW_INPUT_FOCUS) != 0;
    gMouseX = gMouseY = -1;
    gPending.clear();
    HostTestFacility_LoadInputScript();
    HostTestFacility_StartFrameDump();
    {
        std::lock_guard<std::mutex> hold(gPostLock);
        gOpen = gUserEvent != 0;
    }
    return 0;
}

void HostWindow_Close()
{
    if (gWindow == nullptr) return;
    {
        std::lock_guard<std::mutex> hold(gPostLock);
        gOpen = false;
    }
    HostDisplay_Close();
    if (gArrow != nullptr) {
        SDL_FreeCursor(gArrow);
        gArrow = nullptr;
    }
    SDL_StopTextInput();
    SDL_DestroyWindow(gWindow);
    gWindow = nullptr;
    gFocus = false;
    gPending.clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool HostWindow_Exists() { return gWindow != nullptr; }

bool HostWindow_PollEvent(HostEvent& event)
{
    if (gWindow != nullptr) HostTestFacility_FeedInputScript();
    while (gPending.empty()) {
        if (gWindow == nullptr) return false;
        SDL_Event sdl;
        if (SDL_PollEvent(&sdl) == 0) return false;
        Translate(sdl);
    }
    event = gPending.front();
    gPending.pop_front();
    return true;
}

bool HostWindow_WaitEvent(uint32_t timeoutMs)
{
    if (!gPending.empty()) return true;
    if (gWindow == nullptr) {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return false;
    }
    return SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs)) != 0;
}

void HostWindow_PostWake(uint32_t tick) { PushUserEvent(0, static_cast<int32_t>(tick)); }

void HostWindow_Invalidate() { PushUserEvent(1, 0); }

bool HostWindow_HasFocus() { return gFocus; }

bool HostWindow_CapsLockOn() { return (SDL_GetModState() & KMOD_CAPS) != 0; }

void HostWindow_CaptureMouse(bool capture)
{
    if (gWindow != nullptr) SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);  // unsupported drivers refuse: harmless
}

void HostWindow_ConfineMouse(bool confine)
{
    if (gWindow != nullptr) SDL_SetWindowMouseGrab(gWindow, confine ? SDL_TRUE : SDL_FALSE);
}

bool HostWindow_SetArrowCursor()
{
    if (gWindow == nullptr) return false;
    if (gArrow == nullptr) gArrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (gArrow == nullptr) return false;
    SDL_SetCursor(gArrow);
    return true;
}

void HostWindow_ShowCursor(bool show)
{
    if (gWindow != nullptr) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}
