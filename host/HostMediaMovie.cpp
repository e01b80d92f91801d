// Title movies: libmpg123 decoding an MPEG audio file on a worker thread into a
// ring that the sound output's thread empties, or, for a reader that asks, on
// the reader's thread as it reads.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include <mpg123.h>

#include "host/HostMedia.h"

namespace {

constexpr uint32_t kRingSeconds = 2;
constexpr uint32_t kRingSpareFrames = 8192;  // a decoded chunk beyond the two seconds
constexpr size_t kChunkBytes = 16384;
constexpr uint32_t kBytesPerFrame = 4;
constexpr uint64_t kChunkFrames = kChunkBytes / kBytesPerFrame;
// A reader that missed waking the decoder costs it no more than this.
constexpr auto kDecoderWait = std::chrono::milliseconds(20);

std::once_flag gLibraryStarted;

}  // namespace

struct HostMovie {
    std::FILE* file = nullptr;
    mpg123_handle* decoder = nullptr;
    uint32_t rate = 0;
    std::unique_ptr<int16_t[]> ring;  // capacity frames x 2, filled only as decoded
    uint64_t capacity = 0;            // frames
    std::atomic<uint64_t> written{0};
    std::atomic<uint64_t> taken{0};
    std::atomic<bool> ended{false};
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::condition_variable roomMade;
    std::condition_variable framesMade;
    std::thread worker;                // none when the reader decodes
    std::unique_ptr<int16_t[]> chunk;  // set only when the reader decodes
};

namespace {

// Waits until the ring has room for at least one frame; false when stopping.
uint64_t WaitForRoom(HostMovie& movie)
{
    std::unique_lock<std::mutex> hold(movie.mutex);
    for (;;) {
        if (movie.stopping) return 0;
        const uint64_t room = movie.capacity - (movie.written - movie.taken);
        if (room != 0) return room;
        movie.roomMade.wait_for(hold, kDecoderWait);
    }
}

// Copies decoded frames into the ring, waiting for room as it fills; false
// when the movie is being disposed.
bool Store(HostMovie& movie, const int16_t* frames, uint64_t count)
{
    while (count != 0) {
        const uint64_t room = WaitForRoom(movie);
        if (room == 0) return false;
        const uint64_t at = movie.written.load() % movie.capacity;
        const uint64_t n = std::min({count, room, movie.capacity - at});
        std::copy(frames, frames + n * 2, movie.ring.get() + at * 2);
        {
            std::lock_guard<std::mutex> hold(movie.mutex);
            movie.written += n;
        }
        movie.framesMade.notify_one();
        frames += n * 2;
        count -= n;
    }
    return true;
}

// Decodes the next chunk into frames; gives how many frames it made, and sets
// more to whether the file goes on after them.
uint64_t DecodeChunk(HostMovie& movie, int16_t* frames, bool* more)
{
    size_t done = 0;
    const int result = mpg123_read(movie.decoder, reinterpret_cast<unsigned char*>(frames), kChunkBytes, &done);
    *more = result == MPG123_OK && done != 0;
    if (result == MPG123_NEW_FORMAT) {
        // A stream that changes its rate half-way ends there: the ring holds
        // frames of one rate only.
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        *more = mpg123_getformat(movie.decoder, &rate, &channels, &encoding) == MPG123_OK &&
                static_cast<uint32_t>(rate) == movie.rate;
    }
    return done / kBytesPerFrame;
}

void MarkEnded(HostMovie& movie)
{
    {
        std::lock_guard<std::mutex> hold(movie.mutex);
        movie.ended = true;
    }
    movie.framesMade.notify_one();
}

void Decode(HostMovie* movie)
{
    const auto frames = std::make_unique_for_overwrite<int16_t[]>(kChunkFrames * 2);
    bool more = true;
    while (more) {
        const uint64_t count = DecodeChunk(*movie, frames.get(), &more);
        if (!Store(*movie, frames.get(), count)) break;
    }
    MarkEnded(*movie);
}

// A movie decoded by its reader: decodes until wanted frames wait in the ring
// (never more than leave room for a whole chunk) or the file has ended.
void DecodeHere(HostMovie& movie, uint64_t wanted)
{
    wanted = std::min(wanted, movie.capacity - kChunkFrames);
    while (!movie.ended && movie.written - movie.taken < wanted) {
        bool more = true;
        const uint64_t count = DecodeChunk(movie, movie.chunk.get(), &more);
        Store(movie, movie.chunk.get(), count);
        if (!more) MarkEnded(movie);
    }
}

// Every rate the library knows, each given as 16-bit stereo (mono files are
// doubled to both sides). The library's own flags stay: among them the one
// that trims the encoder's padding, so a file decodes to its exact length.
bool AskForStereo16(mpg123_handle* decoder)
{
    if (mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO, 0) != MPG123_OK) return false;
    if (mpg123_format_none(decoder) != MPG123_OK) return false;
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) mpg123_format(decoder, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16);
    return true;
}

// The library reads a stream it cannot make out a few bytes at a time as it
// looks for the next frame, and seeks back and forth over what it has just
// read: through a buffered stream these cost no system call each.
mpg123_ssize_t ReadStream(void* stream, void* buffer, size_t bytes)
{
    auto* file = static_cast<std::FILE*>(stream);
    const size_t n = std::fread(buffer, 1, bytes, file);
    return n == 0 && std::ferror(file) != 0 ? -1 : static_cast<mpg123_ssize_t>(n);
}

off_t SeekStream(void* stream, off_t offset, int whence)
{
    auto* file = static_cast<std::FILE*>(stream);
    return fseeko(file, offset, whence) == 0 ? ftello(file) : -1;
}

void Release(HostMovie* movie)
{
    if (movie->decoder != nullptr) {
        mpg123_close(movie->decoder);
        mpg123_delete(movie->decoder);
    }
    if (movie->file != nullptr) std::fclose(movie->file);
    delete movie;
}

// An open movie with its ring made, or null.
HostMovie* OpenMovie(const char* path)
{
    if (path == nullptr) return nullptr;
    std::call_once(gLibraryStarted, [] { mpg123_init(); });
    // Not blocking, so that a pipe cannot hold the open; anything but a
    // regular file is refused before a byte is read.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    std::FILE* file = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? fdopen(fd, "rb") : nullptr;
    if (file == nullptr) {
        close(fd);
        return nullptr;
    }
    auto* movie = new HostMovie;
    movie->file = file;
    int error = MPG123_OK;
    movie->decoder = mpg123_new(nullptr, &error);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (movie->decoder == nullptr || !AskForStereo16(movie->decoder) ||
        mpg123_replace_reader_handle(movie->decoder, ReadStream, SeekStream, nullptr) != MPG123_OK ||
        mpg123_open_handle(movie->decoder, file) != MPG123_OK ||
        mpg123_getformat(movie->decoder, &rate, &channels, &encoding) != MPG123_OK || rate <= 0) {
        Release(movie);
        return nullptr;
    }
    movie->rate = static_cast<uint32_t>(rate);
    movie->capacity = static_cast<uint64_t>(movie->rate) * kRingSeconds + kRingSpareFrames;
    movie->ring = std::make_unique_for_overwrite<int16_t[]>(movie->capacity * 2);
    return movie;
}

}  // namespace

HostMovie* HostMedia_OpenMovie(const char* path)
{
    HostMovie* movie = OpenMovie(path);
    if (movie != nullptr) movie->worker = std::thread(Decode, movie);
    return movie;
}

HostMovie* HostMedia_OpenMovieDecodedByReader(const char* path)
{
    HostMovie* movie = OpenMovie(path);
    if (movie != nullptr) movie->chunk = std::make_unique_for_overwrite<int16_t[]>(kChunkFrames * 2);
    return movie;
}

void HostMedia_DisposeMovie(HostMovie* movie)
{
    if (movie == nullptr) return;
    {
        std::lock_guard<std::mutex> hold(movie->mutex);
        movie->stopping = true;
    }
    movie->roomMade.notify_one();
    if (movie->worker.joinable()) movie->worker.join();
    Release(movie);
}

uint32_t HostMedia_MovieRate(const HostMovie* movie) { return movie->rate; }

uint32_t HostMedia_ReadMovie(HostMovie* movie, int16_t* frames, uint32_t maxFrames)
{
    if (movie->chunk != nullptr) DecodeHere(*movie, maxFrames);
    const uint64_t available = movie->written - movie->taken;
    const uint64_t n = std::min<uint64_t>(available, maxFrames);
    uint64_t at = movie->taken % movie->capacity;
    for (uint64_t left = n; left != 0;) {
        const uint64_t piece = std::min(left, movie->capacity - at);
        const int16_t* from = movie->ring.get() + at * 2;
        std::copy(from, from + piece * 2, frames);
        frames += piece * 2;
        left -= piece;
        at = 0;
    }
    movie->taken += n;
    if (n != 0) movie->roomMade.notify_one();
    return static_cast<uint32_t>(n);
}

void HostMedia_AwaitMovieFrames(HostMovie* movie, uint32_t frames)
{
    if (movie->chunk != nullptr) {
        DecodeHere(*movie, frames);
        return;
    }
    const uint64_t wanted = std::min<uint64_t>(frames, movie->capacity);
    std::unique_lock<std::mutex> hold(movie->mutex);
    movie->framesMade.wait(hold, [&] { return movie->ended || movie->written - movie->taken >= wanted; });
}

uint32_t HostMedia_MovieFramesReady(const HostMovie* movie)
{
    return static_cast<uint32_t>(movie->written - movie->taken);
}

bool HostMedia_MovieDrained(const HostMovie* movie) { return movie->ended && movie->written == movie->taken; }
