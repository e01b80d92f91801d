// One movie's frames stepped to the output rate. Each movie frame adds the
// stream's step to a phase, and every whole output frame the phase passes is
// emitted, ramping from the last emitted value, exactly as a voice's samples
// are; the frames come out of the movie's ring a stash at a time.
#include "platform/Media.h"
#include "sound/SoundMixer.h"
#include "sound/SoundRamp.h"

#include "platform/Forbidden.h"

void Sound_MixMovieStream(SoundMovieStream* stream, int16_t* out, uint32_t frames)
{
    const int32_t volume = Platform_GetMovieVolume(stream->movie);
    uint64_t phase = 0;
    uint64_t lastPhase = 0;
    uint32_t framesLeft = frames;
    while (framesLeft != 0) {
        if (stream->used == stream->stashed) {
            stream->used = 0;
            stream->stashed = Platform_ReadMovie(stream->movie, stream->stash, kSoundMovieStashFrames);
            if (stream->stashed == 0) break;
        }
        const int16_t* frame = stream->stash + stream->used * kSoundChannels;
        ++stream->used;
        phase += stream->step12;
        const uint64_t due = (phase >> 12) - (lastPhase >> 12);
        if (due == 0) continue;
        lastPhase = phase;
        const int32_t left = (frame[0] * volume) >> 8;
        const int32_t right = (frame[1] * volume) >> 8;
        framesLeft -= AddRamp(out, due, framesLeft, stream->lastLeft, stream->lastRight, left, right);
        // The block is full: the rest of this frame's output is not heard.
        if (framesLeft == 0) break;
        stream->lastLeft = left;
        stream->lastRight = right;
    }
}
