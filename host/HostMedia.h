// The media layer the program starts before its resources and stops at the
// end: the MPEG audio decoder library. It answers the start-up's questions
// about the media layer's version and components.
#pragma once

#include <cstdint>

// 0, or a non-zero code when the decoder library cannot start.
int32_t HostMedia_Start();
void HostMedia_Stop();
// The version the game checks for, as major, minor, bug-fix, stage bytes.
uint32_t HostMedia_Version();
// Whether the component for streamed files is present.
bool HostMedia_HasInternetExtras();

// --- Title movies: MPEG audio files ---------------------------------------------
//
// A movie is one MPEG audio file decoded on a worker thread of its own into a
// ring of decoded frames (signed 16-bit, left and right, at the file's rate)
// that holds at least two seconds. The decoding starts when the movie is
// opened and waits while the ring is full; one reader (the sound output's
// thread) takes frames out.
struct HostMovie;

// Null unless path names a regular file (no folder, device or pipe) whose
// start the decoder reads as MPEG audio.
HostMovie* HostMedia_OpenMovie(const char* path);
// The same movie with no worker thread: each read (or wait) decodes on the
// caller's thread until the frames it asks for are waiting, as far as the ring
// holds them, or the file has ended. What a read gives then never depends on a
// thread's pace, and opening starts no thread: for a reader that decodes many
// short files, such as a test.
HostMovie* HostMedia_OpenMovieDecodedByReader(const char* path);
// Ends the decoding and frees the movie; null is ignored.
void HostMedia_DisposeMovie(HostMovie* movie);
// Frames per second of the decoded frames.
uint32_t HostMedia_MovieRate(const HostMovie* movie);
// Takes up to maxFrames decoded frames out of the ring without waiting; gives
// how many it took (fewer when the decoder is behind or done).
uint32_t HostMedia_ReadMovie(HostMovie* movie, int16_t* frames, uint32_t maxFrames);
// Waits until frames decoded frames (at most the ring's size) are waiting or
// the decoder has reached its end, so that what a read takes or whether the
// movie is drained does not depend on the decoder's pace.
void HostMedia_AwaitMovieFrames(HostMovie* movie, uint32_t frames);
// Decoded frames waiting in the ring.
uint32_t HostMedia_MovieFramesReady(const HostMovie* movie);
// True once the decoder has reached the file's end (or a part it cannot
// decode) and every decoded frame has been taken.
bool HostMedia_MovieDrained(const HostMovie* movie);
