// The movie calls over the host's MPEG audio decoder (title movies) and its
// movie reader (picture movies), and the output hook that lets the sound layer
// hear started movies.
#include <algorithm>
#include <atomic>

#include "host/HostMedia.h"
#include "host/HostVideo.h"
#include "platform/Media.h"
#include "platform/PlatformClock.h"

#include "platform/Forbidden.h"

// Exactly one of decoder and video is set while the file holds a movie.
struct PlatformMovieFile {
    HostMovie* decoder;
    HostVideo* video;
};

struct PlatformMovie {
    HostMovie* decoder;
    HostVideo* video;
    std::atomic<int16_t> volume;  // read by the output's thread
    bool started;
    bool heard;  // taken by the output
    // Picture movies: the time of the next frame (-1 after the last), the
    // step between the last two frames, the time the frame shown is left
    // until, and whether the end has come.
    int64_t nextMs;
    int64_t stepMs;
    int64_t endMs;
    bool finished;
};

namespace {

constexpr int16_t kFullVolume = 256;
// How long the last frame stays when the frames before give no step.
constexpr int64_t kLastFrameMs = 1000 / 15;

PlatformMovieOutput gOutput{};

// A title movie's decoder runs at its thread's real pace. On the test clock
// the sound is mixed at the game's pace, and what a read takes must not
// depend on how far the decoder has come: the read waits for it. (A picture
// movie's sound is made on the game thread as its pictures are decoded.)
void AwaitDecoderOnTestClock(const PlatformMovie* movie, uint32_t frames)
{
    if (PlatformClock_IsTest()) HostMedia_AwaitMovieFrames(movie->decoder, frames);
}

}  // namespace

PlatformMovieFile* Platform_OpenMovieFile(const char* hostPath)
{
    HostMovie* decoder = HostMedia_OpenMovie(hostPath);
    return decoder != nullptr ? new PlatformMovieFile{decoder, nullptr} : nullptr;
}

PlatformMovieFile* Platform_OpenPictureFile(const char* hostPath)
{
    HostVideo* video = HostVideo_Open(hostPath);
    return video != nullptr ? new PlatformMovieFile{nullptr, video} : nullptr;
}

PlatformMovie* Platform_NewMovieFromFile(PlatformMovieFile* file)
{
    if (file == nullptr || (file->decoder == nullptr && file->video == nullptr)) return nullptr;
    auto* movie = new PlatformMovie{file->decoder, file->video, kFullVolume, false, false, -1, kLastFrameMs, 0, false};
    file->decoder = nullptr;
    file->video = nullptr;
    if (movie->video != nullptr) {
        movie->nextMs = HostVideo_NextFrame(movie->video);
        movie->finished = movie->nextMs < 0;
    }
    return movie;
}

void Platform_CloseMovieFile(PlatformMovieFile* file)
{
    if (file == nullptr) return;
    HostMedia_DisposeMovie(file->decoder);
    HostVideo_Close(file->video);
    delete file;
}

void Platform_StartMovie(PlatformMovie* movie)
{
    if (movie == nullptr || movie->started) return;
    movie->started = true;
    const bool hasSound = movie->video == nullptr || HostVideo_SoundRate(movie->video) != 0;
    movie->heard = hasSound && gOutput.attach != nullptr && gOutput.attach(movie);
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
    if (movie->video != nullptr) return movie->finished;
    if (movie->started && !movie->heard) return true;
    AwaitDecoderOnTestClock(movie, 1);
    return HostMedia_MovieDrained(movie->decoder);
}

void Platform_DisposeMovie(PlatformMovie* movie)
{
    if (movie == nullptr) return;
    Platform_StopMovie(movie);
    HostMedia_DisposeMovie(movie->decoder);
    HostVideo_Close(movie->video);
    delete movie;
}

void Platform_GetMovieNaturalSize(const PlatformMovie* movie, int32_t* width, int32_t* height)
{
    *width = 0;
    *height = 0;
    if (movie != nullptr && movie->video != nullptr) HostVideo_Size(movie->video, width, height);
}

bool Platform_DrawMovieFrame(PlatformMovie* movie, uint32_t timeMs, uint16_t* pixels, int32_t width, int32_t height,
                             int32_t rowBytes)
{
    if (movie == nullptr || movie->video == nullptr || movie->finished) return false;
    bool drawn = false;
    while (movie->nextMs >= 0 && movie->nextMs <= timeMs) {
        drawn = HostVideo_CopyFrame(movie->video, pixels, width, height, rowBytes) || drawn;
        const int64_t shown = movie->nextMs;
        movie->nextMs = HostVideo_NextFrame(movie->video);
        // The last frame stays as long as the step that led to it.
        if (movie->nextMs > shown) movie->stepMs = movie->nextMs - shown;
        movie->endMs = shown + movie->stepMs;
    }
    movie->finished = movie->nextMs < 0 && timeMs >= movie->endMs;
    return drawn;
}

void Platform_GoToMovieStart(PlatformMovie* movie)
{
    if (movie == nullptr || movie->video == nullptr) return;
    movie->nextMs = HostVideo_Rewind(movie->video) ? HostVideo_NextFrame(movie->video) : -1;
    movie->endMs = 0;
    movie->finished = movie->nextMs < 0;
}

uint32_t Platform_MovieRate(const PlatformMovie* movie)
{
    return movie->video != nullptr ? HostVideo_SoundRate(movie->video) : HostMedia_MovieRate(movie->decoder);
}

uint32_t Platform_ReadMovie(PlatformMovie* movie, int16_t* frames, uint32_t maxFrames)
{
    if (movie->video != nullptr) return HostVideo_ReadSound(movie->video, frames, maxFrames);
    AwaitDecoderOnTestClock(movie, maxFrames);
    return HostMedia_ReadMovie(movie->decoder, frames, maxFrames);
}

void Platform_SetMovieOutput(const PlatformMovieOutput* output)
{
    gOutput = output != nullptr ? *output : PlatformMovieOutput{};
}

uint32_t Platform_MovieFramesReady(const PlatformMovie* movie)
{
    return movie->video != nullptr ? HostVideo_SoundReady(movie->video) : HostMedia_MovieFramesReady(movie->decoder);
}
