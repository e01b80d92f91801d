// The media layer: started before the first resource file, stopped when the
// game is over. The start-up asks it for its version and components.
#pragma once

#include <cstdint>

// 0, or the media layer's failure code (the game reports it as fatal).
int32_t Platform_StartMedia();
void Platform_StopMedia();
// 0x05000000 (5.0) once started, 0 before.
uint32_t Platform_MediaVersion();
// Whether the component for streamed files is there.
bool Platform_MediaHasInternetExtras();

// --- Movies -------------------------------------------------------------------
//
// The movie calls: a file is opened at a host path, a movie is made from it
// (the file can then be closed), started, given a volume (0..256, 256 is
// full), given time, asked whether it has finished, stopped and disposed. A
// title movie is an MPEG audio file; a picture movie (Platform_OpenPictureFile)
// also shows frames. A started movie is heard through the movie output that
// the sound layer installs. A title movie with no output, or one that cannot
// take it (no mixer open), has finished at once; a picture movie plays on
// silent and has finished after its last frame. Game thread, but for the
// output's reads.
struct PlatformMovieFile;
struct PlatformMovie;

// Null when the file is missing, is not a regular file, or is not MPEG audio.
PlatformMovieFile* Platform_OpenMovieFile(const char* hostPath);
// Null unless the file is a picture movie the host can play (see
// host/HostVideo.h: AVI or QuickTime, MJPEG pictures, PCM sound).
PlatformMovieFile* Platform_OpenPictureFile(const char* hostPath);
// The movie made from an open file, which keeps it; null when the file has
// already given its movie.
PlatformMovie* Platform_NewMovieFromFile(PlatformMovieFile* file);
void Platform_CloseMovieFile(PlatformMovieFile* file);
void Platform_StartMovie(PlatformMovie* movie);
void Platform_StopMovie(PlatformMovie* movie);
// Cut to 0..256.
void Platform_SetMovieVolume(PlatformMovie* movie, int16_t volume);
int16_t Platform_GetMovieVolume(const PlatformMovie* movie);
// Gives the movie time; the decoding has a thread of its own, so nothing
// waits on this call.
void Platform_MoviesTask(PlatformMovie* movie);
// True when a started movie has been heard to its end, or could not be heard.
// On the test clock a title movie's answer waits for its decoder, as the
// output's reads do, so that it does not depend on the decoder's pace.
bool Platform_IsMovieDone(const PlatformMovie* movie);
// Stops it first when it plays; null is ignored.
void Platform_DisposeMovie(PlatformMovie* movie);

// Picture movies. The natural size of the frames (0 x 0 for a title movie).
void Platform_GetMovieNaturalSize(const PlatformMovie* movie, int32_t* width, int32_t* height);
// The frame due at timeMs from the start (the last one whose time has come)
// scaled into width x height 5:5:5 pixels, rows rowBytes apart; true when a
// frame not drawn before was. After the last frame the movie has finished.
bool Platform_DrawMovieFrame(PlatformMovie* movie, uint32_t timeMs, uint16_t* pixels, int32_t width, int32_t height,
                             int32_t rowBytes);
// Back to the first frame, for looping; a movie that cannot go back has
// finished.
void Platform_GoToMovieStart(PlatformMovie* movie);

// For the movie output: the decoded frames (left, right) at the movie's rate.
// A read takes what has been decoded, without waiting; on the test clock it
// waits until the decoder has made the frames asked for, or has ended.
uint32_t Platform_MovieRate(const PlatformMovie* movie);
uint32_t Platform_ReadMovie(PlatformMovie* movie, int16_t* frames, uint32_t maxFrames);
// Decoded frames not yet read (at most the ring's two seconds and more).
uint32_t Platform_MovieFramesReady(const PlatformMovie* movie);

// The hook through which started movies are heard. attach gives false when
// the movie cannot be heard; after detach returns, the output no longer reads
// the movie.
struct PlatformMovieOutput {
    bool (*attach)(PlatformMovie* movie);
    void (*detach)(PlatformMovie* movie);
};
// Copied; null removes it.
void Platform_SetMovieOutput(const PlatformMovieOutput* output);
