// The test facility of the host, used by the SDL files only. Both halves are
// off unless their environment variable names a file or folder:
//   HALCYRA_INPUT_SCRIPT  a script of timed input events, fed as if typed
//   HALCYRA_FRAME_DUMP    a folder that receives every presented frame as PNG
// The script's format is described in docs/testing.md.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

struct HostScriptEvent {
    uint64_t atMs = 0;  // after the window opened
    SDL_Event event{};
    // Not 0: the signal sent to the program itself instead of the event, as a
    // terminal or the desktop would send it.
    int signal = 0;
};

// Parses a script; a line it cannot read is reported in errors and skipped.
std::vector<HostScriptEvent> HostTestFacility_ParseInputScript(const std::string& text,
                                                               std::vector<std::string>& errors);
// Reads the script named by the environment, if any (at window opening).
void HostTestFacility_LoadInputScript();
// Pushes every scripted event that is due into SDL's queue.
void HostTestFacility_FeedInputScript();
// Whether the environment names an input script: no person is there to
// answer a message box.
bool HostTestFacility_ScriptNamed();

// Writes one frame of 0x00RRGGBB pixels when frame dumping is on.
void HostTestFacility_DumpFrame(const uint32_t* xrgb, int32_t width, int32_t height);
// The PNG file of an image of 0x00RRGGBB pixels, deflated at the fastest level.
std::vector<uint8_t> HostTestFacility_EncodePng(const uint32_t* xrgb, int32_t width, int32_t height);
