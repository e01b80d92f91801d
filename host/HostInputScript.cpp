// Scripted input: timed key, text and mouse events pushed into SDL's queue as
// if a person had typed them, and the test facility's own requests (a state
// digest, a named frame) made at their times. One event a line; see
// docs/testing.md.
#include "host/HostProcess.h"
#include "host/HostSdl.h"
#include "host/HostStateDigest.h"
#include "host/HostTestFacility.h"
#include "host/HostWindow.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

std::vector<HostScriptEvent> gScript;
size_t gNext = 0;
size_t gFramesAhead = 0;
uint64_t gStartMs = 0;
uint64_t (*gScriptClock)() = nullptr;

// The script keeps the program's time, so that a run on a virtual clock
// takes its input at the same moments whatever the machine's speed.
uint64_t NowMs() { return gScriptClock != nullptr ? gScriptClock() : SDL_GetTicks64(); }

uint8_t ButtonNumber(const std::string& name)
{
    if (name == "left") return SDL_BUTTON_LEFT;
    if (name == "right") return SDL_BUTTON_RIGHT;
    if (name == "middle") return SDL_BUTTON_MIDDLE;
    return 0;
}

// The modifiers the script holds down, carried by every later key event as a
// keyboard would.
uint16_t ModifierOf(SDL_Scancode scancode)
{
    switch (scancode) {
        case SDL_SCANCODE_LSHIFT: return KMOD_LSHIFT;
        case SDL_SCANCODE_RSHIFT: return KMOD_RSHIFT;
        case SDL_SCANCODE_LCTRL: return KMOD_LCTRL;
        case SDL_SCANCODE_RCTRL: return KMOD_RCTRL;
        case SDL_SCANCODE_LALT: return KMOD_LALT;
        case SDL_SCANCODE_RALT: return KMOD_RALT;
        default: return 0;
    }
}

// The signals that ask the program to end.
int SignalNumber(const std::string& name)
{
    if (name == "TERM") return SIGTERM;
    if (name == "INT") return SIGINT;
    if (name == "HUP") return SIGHUP;
    return 0;
}

bool ParseLine(const std::string& line, uint16_t& modifiers, HostScriptEvent& out)
{
    std::istringstream in(line);
    std::string verb;
    if (!(in >> out.atMs >> verb)) return false;
    std::string rest;
    std::getline(in >> std::ws, rest);
    SDL_Event& e = out.event;
    if (verb == "down" || verb == "up") {
        const SDL_Scancode scancode = SDL_GetScancodeFromName(rest.c_str());
        if (scancode == SDL_SCANCODE_UNKNOWN) return false;
        if (verb == "down")
            modifiers |= ModifierOf(scancode);
        else
            modifiers &= static_cast<uint16_t>(~ModifierOf(scancode));
        e.type = verb == "down" ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = verb == "down" ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        e.key.keysym.mod = modifiers;
        return true;
    }
    if (verb == "text") {
        if (rest.empty() || rest.size() >= sizeof e.text.text) return false;
        e.type = SDL_TEXTINPUT;
        std::memcpy(e.text.text, rest.c_str(), rest.size() + 1);
        return true;
    }
    if (verb == "close") {
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        return true;
    }
    if (verb == "signal") {
        out.signal = SignalNumber(rest);
        return out.signal != 0;
    }
    if (verb == "digest") {
        out.request = HostScriptRequest::Digest;
        out.name = rest;
        return !rest.empty();
    }
    // The name becomes a file of the dump folder, and stays there.
    if (verb == "frame") {
        out.request = HostScriptRequest::Frame;
        out.name = rest;
        return !rest.empty() && rest[0] != '.' && rest.find('/') == std::string::npos;
    }
    std::istringstream args(rest);
    if (verb == "move") {
        e.type = SDL_MOUSEMOTION;
        return static_cast<bool>(args >> e.motion.x >> e.motion.y);
    }
    if (verb == "press" || verb == "release") {
        std::string button;
        if (!(args >> button >> e.button.x >> e.button.y)) return false;
        e.type = verb == "press" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = ButtonNumber(button);
        e.button.clicks = 1;
        return e.button.button != 0;
    }
    return false;
}

// The system's pointer goes where the script puts the mouse: while a button is
// held the mouse is captured, and a captured mouse is reported from the
// system's pointer, which would otherwise drag the press away from the place
// the script chose.
void MovePointer(const SDL_Event& event)
{
    SDL_Window* window = HostSdl_Window();
    if (window == nullptr) return;
    if (event.type == SDL_MOUSEMOTION) {
        SDL_WarpMouseInWindow(window, event.motion.x, event.motion.y);
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        SDL_WarpMouseInWindow(window, event.button.x, event.button.y);
    }
}

}  // namespace

void HostWindow_SetScriptClock(uint64_t (*nowMs)()) { gScriptClock = nowMs; }

std::vector<HostScriptEvent> HostTestFacility_ParseInputScript(const std::string& text,
                                                               std::vector<std::string>& errors)
{
    std::vector<HostScriptEvent> script;
    std::istringstream lines(text);
    std::string line;
    uint16_t modifiers = 0;
    for (int number = 1; std::getline(lines, line); ++number) {
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        HostScriptEvent event;
        if (ParseLine(line, modifiers, event)) {
            script.push_back(event);
        } else {
            errors.push_back("input script line " + std::to_string(number) + ": " + line);
        }
    }
    return script;
}

bool HostTestFacility_ScriptNamed()
{
    const char* path = HostProcess_GetEnvironment("HALCYRA_INPUT_SCRIPT");
    return path != nullptr && *path != '\0';
}

bool HostTestFacility_FramesAhead() { return gFramesAhead > 0; }

void HostTestFacility_LoadInputScript()
{
    gScript.clear();
    gNext = 0;
    gFramesAhead = 0;
    HostStateDigest_Forget();
    gStartMs = NowMs();
    const char* path = HostProcess_GetEnvironment("HALCYRA_INPUT_SCRIPT");
    if (path == nullptr || *path == '\0') return;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "input script %s cannot be read\n", path);
        return;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::vector<std::string> errors;
    gScript = HostTestFacility_ParseInputScript(text.str(), errors);
    for (const std::string& error : errors) std::fprintf(stderr, "%s\n", error.c_str());
    for (const HostScriptEvent& line : gScript) gFramesAhead += line.request == HostScriptRequest::Frame ? 1 : 0;
}

void HostTestFacility_FeedInputScript()
{
    const uint64_t now = NowMs() - gStartMs;
    while (gNext < gScript.size() && gScript[gNext].atMs <= now) {
        const HostScriptEvent& next = gScript[gNext++];
        if (next.signal != 0) {
            kill(getpid(), next.signal);
            continue;
        }
        if (next.request == HostScriptRequest::Digest) {
            HostStateDigest_Request(next.name);
            continue;
        }
        if (next.request == HostScriptRequest::Frame) {
            HostTestFacility_WriteNamedFrame(next.name);
            --gFramesAhead;
            continue;
        }
        SDL_Event event = next.event;
        MovePointer(event);
        SDL_PushEvent(&event);
    }
}
