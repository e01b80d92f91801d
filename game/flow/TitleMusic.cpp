/*
 * Holds at most one open movie, and the pointer gMovie is the whole state: while it is null,
 * idling, stopping, pausing and resuming do nothing. Starting leads from the string list's name
 * through the name check and the candidate paths to an open file and then a movie. Idling keeps
 * that movie running and lets go of it at its end; stopping does so early. All movie calls go
 * through gCalls, so change the table only while no movie is open, or one table's movie reaches
 * the other's functions.
 */
#include "game/flow/TitleMusic.h"

#include <algorithm>
#include <string>

#include "game/flow/Preferences.h"
#include "platform/Files.h"
#include "platform/Media.h"
#include "platform/Ticks.h"
#include "toolbox/EventServices.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kProgramStrings = 130;
constexpr int16_t kMusicNameIndex = 2;
constexpr uint32_t kServiceTicks = 40;
constexpr int32_t kMaxMovieVolume = 256;
constexpr int32_t kFadeStep = 8;

// Filled by position, in the order of the struct's fields. Start, stop, task and dispose share one
// signature, so swapping them would still compile.
constexpr TitleMovieCalls kMediaCalls{Platform_OpenMovieFile, Platform_NewMovieFromFile, Platform_CloseMovieFile,
                                      Platform_StartMovie,    Platform_StopMovie,        Platform_SetMovieVolume,
                                      Platform_MoviesTask,    Platform_IsMovieDone,      Platform_DisposeMovie};

const char* const kFolders[] = {"9:Halcyra Plug-ins:", "9:Halcyra Files:"};
const char* const kExtensions[] = {"", ".mov", ".mp3"};

TitleMovieCalls gCalls = kMediaCalls;
PlatformMovie* gMovie = nullptr;
uint32_t gLastService = 0;

// Capped before the narrowing to 16 bits. A volume of 4 gives 192 with factor 48 and 128 with
// factor 32; a volume of 6 with factor 48 would be 288 and becomes 256.
int16_t VolumeTimes(int32_t factor) { return static_cast<int16_t>(std::min(Prefs.volume * factor, kMaxMovieVolume)); }

// The first candidate our decoder opens, or null.
PlatformMovieFile* OpenMusicFile(const std::string& name)
{
    // The folder is the outer loop, so any of the three spellings in the first folder wins over
    // all of those in the second.
    for (const char* folder : kFolders) {
        for (const char* extension : kExtensions) {
            char hostPath[kPathBufferSize];
            const std::string path = folder + name + extension;
            if (MacPathToWindows(hostPath, path.c_str()) == kPathUnusable) continue;
            PlatformMovieFile* file = gCalls.openFile(hostPath);
            if (file != nullptr) return file;
        }
    }
    return nullptr;
}

}  // namespace

void SetTitleMovieCalls(const TitleMovieCalls* calls) { gCalls = calls != nullptr ? *calls : kMediaCalls; }

bool IsMusicNameAllowed(const uint8_t* name)
{
    // A Pascal string: the first byte is the length, and no closing zero is relied on.
    const char* text = reinterpret_cast<const char*>(name + 1);
    const char* end = text + name[0];
    const char* component = text;
    for (const char* p = text;; ++p) {
        // The end is tested first, so the byte after the name is not read. The last component is
        // checked too: "Music:.." is refused, while "a..b" passes because it is one component of
        // four characters.
        if (p == end || *p == ':' || *p == '/') {
            if (p - component == 2 && component[0] == '.' && component[1] == '.') return false;
            if (p == end) return true;
            component = p + 1;
        }
    }
}

void StartTitleMusic()
{
    if (!Prefs.musicOn || gMovie != nullptr) return;
    uint8_t name[256];
    GetIndString(name, kProgramStrings, kMusicNameIndex);
    if (!IsMusicNameAllowed(name)) return;
    PlatformMovieFile* file = OpenMusicFile(std::string(reinterpret_cast<const char*>(name + 1), name[0]));
    if (file == nullptr) return;
    gMovie = gCalls.newMovie(file);
    // Closed before the null test, so the file does not stay open when no movie could be made from
    // it.
    gCalls.closeFile(file);
    if (gMovie == nullptr) return;
    gCalls.setVolume(gMovie, VolumeTimes(48));
    gCalls.start(gMovie);
    // With zero here the next idle call is not held back, once the tick count has reached 40.
    gLastService = 0;
}

void IdleTitleMusic(bool force)
{
    if (gMovie == nullptr) return;
    const uint32_t now = TickCount();
    // The unsigned difference stays right when the tick count wraps: from 4294967290 to 34 is 40
    // ticks.
    if (!force && now - gLastService < kServiceTicks) return;
    if (gCalls.isDone(gMovie)) {
        gCalls.dispose(gMovie);
        gMovie = nullptr;
        return;
    }
    gCalls.setVolume(gMovie, VolumeTimes(32));
    gCalls.task(gMovie);
    gLastService = now;
}

void StopTitleMusic(bool fade)
{
    if (gMovie == nullptr) return;
    if (fade && !gCalls.isDone(gMovie)) {
        // From 128 the loop sets 128, 120 and so on down to 8, sixteen steps of one tick each. At
        // volume 0 it does not run.
        for (int32_t level = VolumeTimes(32); level > 0; level = std::max(level - kFadeStep, 0)) {
            gCalls.setVolume(gMovie, static_cast<int16_t>(level));
            // Until the tick count changes, pumping meanwhile.
            Delay(1, nullptr);
        }
    }
    gCalls.stop(gMovie);
    gCalls.dispose(gMovie);
    gMovie = nullptr;
}

void PauseTitleMusic()
{
    if (gMovie != nullptr) gCalls.stop(gMovie);
}

void ResumeTitleMusic()
{
    if (gMovie != nullptr) gCalls.start(gMovie);
}

// Also true while the movie is paused, since pausing keeps it open.
bool TitleMusicPlaying() { return gMovie != nullptr; }

void ExitMovies() { StopTitleMusic(false); }
