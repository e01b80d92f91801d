// Opening a movie with pictures: our own file, an allow-list of containers
// and codecs, sizes checked before anything is decoded.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/HostVideo.h"
#include "host/HostVideoInternal.h"

namespace {

constexpr int kIoBufferBytes = 32768;
// Limits on what the library may examine to recognise the container and its streams: 1 MiB of data
// here, two seconds of media in the next constant.
constexpr int64_t kProbeBytes = 1 << 20;
constexpr int64_t kAnalyseMicroseconds = 2'000'000;
constexpr int kMinSoundRate = 4000;
constexpr int kMaxSoundRate = 96000;
constexpr int kMaxSoundChannels = 2;
constexpr uint32_t kRingSeconds = 2;
// The QuickTime family shares one demuxer, named by all its members.
constexpr const char* kContainers = "avi,mov,mp4,m4a,3gp,3g2,mj2";
constexpr const char* kCodecs = "mjpeg,pcm_s16le,pcm_s16be,pcm_u8,pcm_s8";

// The library's read callback. A short read is passed on as it is, the end of the file is reported
// as AVERROR_EOF rather than as zero bytes, and a read interrupted by a signal is tried again.
int ReadFile(void* opaque, uint8_t* buffer, int size)
{
    auto* video = static_cast<HostVideo*>(opaque);
    for (;;) {
        const ssize_t got = read(video->fd, buffer, static_cast<size_t>(size));
        if (got > 0) return static_cast<int>(got);
        if (got == 0) return AVERROR_EOF;
        if (errno != EINTR) return AVERROR(EIO);
    }
}

int64_t SeekFile(void* opaque, int64_t offset, int whence)
{
    auto* video = static_cast<HostVideo*>(opaque);
    // A size query moves nothing; it is answered with the size recorded when the file was opened.
    if ((whence & AVSEEK_SIZE) != 0) return video->fileSize;
    // AVSEEK_FORCE is a flag of the library that lseek does not know, so it is masked off and
    // leaves the plain origin.
    const off_t at = lseek(video->fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(EIO) : static_cast<int64_t>(at);
}

// A container may name other files or addresses (references, playlists):
// none is ever opened.
int RefuseOtherFiles(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

AVCodecContext* OpenDecoder(const HostAvLibrary& av, const AVStream* stream)
{
    const AVCodec* codec = av.avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr) return nullptr;
    AVCodecContext* context = av.avcodec_alloc_context3(codec);
    if (context == nullptr) return nullptr;
    // One thread keeps the decoding on the caller's thread.
    context->thread_count = 1;
    if (av.avcodec_parameters_to_context(context, stream->codecpar) < 0 ||
        av.av_opt_set(context, "codec_whitelist", kCodecs, 0) < 0 || av.avcodec_open2(context, codec, nullptr) < 0) {
        // This also sets context to null, so the return below reports the failure.
        av.avcodec_free_context(&context);
    }
    return context;
}

// Whatever is stored in video before a failure is left for HostVideo_Close to release; only what
// has not reached it yet is freed here.
bool OpenContainer(HostVideo& video)
{
    const HostAvLibrary& av = *video.av;
    auto* buffer = static_cast<uint8_t*>(av.av_malloc(kIoBufferBytes));
    if (buffer == nullptr) return false;
    video.io = av.avio_alloc_context(buffer, kIoBufferBytes, 0, &video, ReadFile, nullptr, SeekFile);
    if (video.io == nullptr) {
        // The buffer belongs to the I/O context only once that exists, so here it must be freed by
        // hand.
        av.av_free(buffer);
        return false;
    }
    AVFormatContext* format = av.avformat_alloc_context();
    if (format == nullptr) return false;
    format->pb = video.io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->io_open = RefuseOtherFiles;
    format->probesize = kProbeBytes;
    format->max_analyze_duration = kAnalyseMicroseconds;
    format->format_whitelist = av.av_strdup(kContainers);
    format->codec_whitelist = av.av_strdup(kCodecs);
    // On failure the context is freed and set to null; our I/O stays ours.
    if (av.avformat_open_input(&format, "", nullptr, nullptr) < 0) return false;
    // Stored before the streams are examined, so that HostVideo_Close also frees the context when
    // that step fails.
    video.format = format;
    return av.avformat_find_stream_info(format, nullptr) >= 0;
}

bool OpenPictures(HostVideo& video)
{
    const HostAvLibrary& av = *video.av;
    video.pictureStream = av.av_find_best_stream(video.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video.pictureStream < 0) return false;
    const AVCodecParameters* parameters = video.format->streams[video.pictureStream]->codecpar;
    // These are the sizes the container claims. HostVideo_NextFrame checks each decoded picture
    // again, since a stream may differ from its header.
    if (parameters->codec_id != AV_CODEC_ID_MJPEG || parameters->width <= 0 || parameters->height <= 0 ||
        parameters->width > kHostVideoMaxSide || parameters->height > kHostVideoMaxSide)
        return false;
    video.width = parameters->width;
    video.height = parameters->height;
    video.pictures = OpenDecoder(av, video.format->streams[video.pictureStream]);
    return video.pictures != nullptr;
}

// A movie whose sound cannot be converted plays silent.
void OpenSound(HostVideo& video)
{
    const HostAvLibrary& av = *video.av;
    // Naming the picture stream as the related one makes the library prefer sound that belongs to
    // the same programme.
    const int stream = av.av_find_best_stream(video.format, AVMEDIA_TYPE_AUDIO, -1, video.pictureStream, nullptr, 0);
    if (stream < 0) return;
    const AVCodecParameters* parameters = video.format->streams[stream]->codecpar;
    const int channels = parameters->ch_layout.nb_channels;
    if (parameters->sample_rate < kMinSoundRate || parameters->sample_rate > kMaxSoundRate || channels < 1 ||
        channels > kMaxSoundChannels)
        return;
    video.sound = OpenDecoder(av, video.format->streams[stream]);
    if (video.sound == nullptr) return;
    AVChannelLayout in{};
    // The input layout comes from the channel count alone: 1 gives mono, 2 gives stereo.
    av.av_channel_layout_default(&in, channels);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    const int rate = parameters->sample_rate;
    // Both sides use the same rate, so only the sample format and the channels change: 8-bit mono
    // at 22050 Hz becomes 16-bit stereo at 22050 Hz.
    if (av.swr_alloc_set_opts2(&video.resampler, &stereo, AV_SAMPLE_FMT_S16, rate, &in, video.sound->sample_fmt, rate,
                               0, nullptr) < 0 ||
        av.swr_init(video.resampler) < 0) {
        av.swr_free(&video.resampler);
        av.avcodec_free_context(&video.sound);
        return;
    }
    // Set only once the converter works. Until then the stream stays -1 and the rate 0, so the
    // decoding skips sound packets and callers see a silent movie.
    video.soundStream = stream;
    video.soundRate = static_cast<uint32_t>(rate);
    // Counted in frames: 44100 Hz gives 88200 frames, and the ring then holds 176400 values, two
    // for each frame.
    video.capacity = video.soundRate * kRingSeconds;
    video.ring = std::make_unique_for_overwrite<int16_t[]>(static_cast<size_t>(video.capacity) * 2);
}

}  // namespace

HostVideo* HostVideo_Open(const char* path)
{
    if (path == nullptr) return nullptr;
    // Without the codec libraries every movie is unplayable.
    const HostAvLibrary* av = HostAv_Library();
    if (av == nullptr) return nullptr;
    // Not blocking, so that a pipe cannot hold the open; anything but a
    // regular file is refused before a byte is read.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // The record must stay at this address, because the I/O callbacks keep a pointer to it.
    auto* video = new HostVideo;
    video->av = av;
    video->fd = fd;
    struct stat info {};
    // The check is made on the open descriptor, not on the path, so it concerns the very file that
    // will be read.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        HostVideo_Close(video);
        return nullptr;
    }
    video->fileSize = info.st_size;
    // This level holds for the whole process, not just for this movie.
    av->av_log_set_level(AV_LOG_QUIET);
    video->packet = av->av_packet_alloc();
    video->frame = av->av_frame_alloc();
    video->soundFrame = av->av_frame_alloc();
    // The order matters: the pictures can be looked for only in an opened container, and the first
    // failure stops the chain.
    if (video->packet == nullptr || video->frame == nullptr || video->soundFrame == nullptr || !OpenContainer(*video) ||
        !OpenPictures(*video)) {
        HostVideo_Close(video);
        return nullptr;
    }
    OpenSound(*video);
    return video;
}

// Also cleans up after an open that failed halfway: members not reached are still null, which the
// library's free functions accept.
void HostVideo_Close(HostVideo* video)
{
    if (video == nullptr) return;
    const HostAvLibrary& av = *video->av;
    av.sws_freeContext(video->scaler);
    av.swr_free(&video->resampler);
    av.avcodec_free_context(&video->pictures);
    av.avcodec_free_context(&video->sound);
    av.av_frame_free(&video->frame);
    av.av_frame_free(&video->soundFrame);
    av.av_packet_free(&video->packet);
    // Closed before the I/O context it reads through; with custom I/O the library leaves that
    // context to us.
    av.avformat_close_input(&video->format);
    if (video->io != nullptr) {
        // The library may have replaced the buffer given at the open, so the context's current
        // pointer is the one to free.
        av.av_freep(&video->io->buffer);
        av.avio_context_free(&video->io);
    }
    if (video->fd >= 0) close(video->fd);
    delete video;
}

void HostVideo_Size(const HostVideo* video, int32_t* width, int32_t* height)
{
    *width = video->width;
    *height = video->height;
}
