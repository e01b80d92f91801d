// Movies with pictures: the landing and story movies and the shipyard's
// preview. A movie is a local regular file in an AVI or QuickTime container
// with MJPEG pictures and, optionally, PCM sound; anything else is refused at
// the open. The file is read through our own callbacks, so no protocol, other
// file or address is ever opened on its behalf.
//
// The pictures are decoded one at a time on the caller's thread, each with its
// time from the start. Sound met on the way is converted to 16-bit stereo at
// the movie's own rate and kept in a ring of two seconds that one other thread
// (the sound output) empties. A damaged stream ends at its first undecodable
// point, as if the movie had ended there.
#pragma once

#include <cstdint>

struct HostVideo;

// Pictures wider or higher than this are refused as absurd.
constexpr int32_t kHostVideoMaxSide = 4096;

// Null unless path names a readable regular file of an allowed container
// whose picture stream is MJPEG of a sensible size.
HostVideo* HostVideo_Open(const char* path);
// Null is ignored.
void HostVideo_Close(HostVideo* video);
// The natural size of the pictures.
void HostVideo_Size(const HostVideo* video, int32_t* width, int32_t* height);
// Decodes the next picture and gives its time in milliseconds from the first
// one (never less than the previous picture's), or -1 at the end.
int64_t HostVideo_NextFrame(HostVideo* video);
// The last decoded picture scaled to width x height into 5:5:5 pixels, rows
// rowBytes apart. False when there is no picture or the size is refused.
bool HostVideo_CopyFrame(HostVideo* video, uint16_t* pixels, int32_t width, int32_t height, int32_t rowBytes);
// Back to the first picture, the sound ring emptied; false when the file
// cannot be read from its start again (treat the movie as ended).
bool HostVideo_Rewind(HostVideo* video);

// The sound's frames per second, 0 for a movie without sound.
uint32_t HostVideo_SoundRate(const HostVideo* video);
// Takes up to maxFrames converted frames (left, right) without waiting.
uint32_t HostVideo_ReadSound(HostVideo* video, int16_t* frames, uint32_t maxFrames);
// Converted frames waiting in the ring.
uint32_t HostVideo_SoundReady(const HostVideo* video);
