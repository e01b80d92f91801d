// The test facility of the host, used by the SDL files only. Each part is
// off unless its environment variable names a file or folder:
//   HALCYRA_INPUT_SCRIPT  a script of timed input events, fed as if typed
//   HALCYRA_FRAME_DUMP    a folder that receives the frames the script names
//                         as PNG (with HALCYRA_FRAME_DUMP_ALL=1, every frame
//                         presented that differs from the one before)
//   HALCYRA_STATE_DIGEST  the file of the state digests (HostStateDigest.h)
// The script's format is described in docs/testing.md.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

// What a script line asks of the test facility itself instead of an event.
enum class HostScriptRequest : uint8_t {
    None,
    Digest,  // a record of the game's state under the name
    Frame,   // the frame on the screen, written as "<name>.png"
};

struct HostScriptEvent {
    uint64_t atMs = 0;  // after the window opened
    SDL_Event event{};
    // Not 0: the signal sent to the program itself instead of the event, as a
    // terminal or the desktop would send it.
    int signal = 0;
    HostScriptRequest request = HostScriptRequest::None;
    std::string name;  // of the request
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

// Whether a frame line of the script is still to come: until then every
// presented frame is kept for it.
bool HostTestFacility_FramesAhead();

// A new window's dump: its sequence starts again at 1, and nothing has been
// presented on it yet.
void HostTestFacility_StartFrameDump();
// Given every presented frame of 0x00RRGGBB pixels while frame dumping is on.
void HostTestFacility_DumpFrame(const uint32_t* xrgb, int32_t width, int32_t height);
// Writes the frame on the screen now, the last one presented, as
// "<name>.png" in the dump folder; nothing when none has been presented.
void HostTestFacility_WriteNamedFrame(const std::string& name);
// The PNG file of an image of 0x00RRGGBB pixels, deflated at the fastest level.
std::vector<uint8_t> HostTestFacility_EncodePng(const uint32_t* xrgb, int32_t width, int32_t height);
