// The movie calls over the host's MPEG audio decoder, and the output hook that
// lets the sound layer hear started movies.
#include <algorithm>
#include <atomic>

#include "host/HostMedia.h"
#include "platform/Media.h"

#include "platform/Forbidden.h"

struct PlatformMovieFile {
    HostMovie* decoder;
};

struct PlatformMovie {
    HostMovie* decoder;
    std::atomic<int16_t> volume;  // read by the output's thread
    bool started;
    bool heard;  // taken by the output
};

namespace {

constexpr int16_t kFullVolume = 256;

PlatformMovieOutput gOutput{};

}  // namespace

PlatformMovieFile* Platform_OpenMovieFile(const char* hostPath)
{
    HostMovie* decoder = HostMedia_OpenMovie(hostPath);
    return decoder != nullptr ? new PlatformMovieFile{decoder} : nullptr;
}

PlatformMovie* Platform_NewMovieFromFile(PlatformMovieFile* file)
{
    if (file == nullptr || file->decoder == nullptr) return nullptr;
    auto* movie = new PlatformMovie{file->decoder, kFullVolume, false, false};
    file->decoder = nullptr;
    return movie;
}

void Platform_CloseMovieFile(PlatformMovieFile* file)
{
    if (file == nullptr) return;
    HostMedia_DisposeMovie(file->decoder);
    delete file;
}

void Platform_StartMovie(PlatformMovie* movie)
{
    if (movie == nullptr || movie->started) return;
    movie->started = true;
    movie->heard = gOutput.attach != nullptr && gOutput.attach(movie);
}

void Platform_StopMovie(PlatformMovie* movie)
{
    if (movie == nullptr || !movie->started) return;
    if (movie->heard && gOutput.detach != nullptr) gOutput.detach(movie);
    movie->started = false;
    movie->heard = false;
}

void Platform_SetMovieVolume(PlatformMovie* movie, int16_t volume)
{
    if (movie != nullptr) movie->volume = std::clamp<int16_t>(volume, 0, kFullVolume);
}

int16_t Platform_GetMovieVolume(const PlatformMovie* movie) { return movie != nullptr ? movie->volume.load() : 0; }

void Platform_MoviesTask(PlatformMovie*) {}

bool Platform_IsMovieDone(const PlatformMovie* movie)
{
    if (movie == nullptr) return true;
    return HostMedia_MovieDrained(movie->decoder) || (movie->started && !movie->heard);
}

void Platform_DisposeMovie(PlatformMovie* movie)
{
    if (movie == nullptr) return;
    Platform_StopMovie(movie);
    HostMedia_DisposeMovie(movie->decoder);
    delete movie;
}

uint32_t Platform_MovieRate(const PlatformMovie* movie) { return HostMedia_MovieRate(movie->decoder); }

uint32_t Platform_ReadMovie(PlatformMovie* movie, int16_t* frames, uint32_t maxFrames)
{
    return HostMedia_ReadMovie(movie->decoder, frames, maxFrames);
}

void Platform_SetMovieOutput(const PlatformMovieOutput* output)
{
    gOutput = output != nullptr ? *output : PlatformMovieOutput{};
}

uint32_t Platform_MovieFramesReady(const PlatformMovie* movie) { return HostMedia_MovieFramesReady(movie->decoder); }
