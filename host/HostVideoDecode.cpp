// Decoding a movie with pictures: the next picture and its time, the picture
// scaled into 5:5:5 pixels, going back to the start, and the sound ring.
#include <algorithm>
#include <vector>

#include "host/HostVideo.h"
#include "host/HostVideoInternal.h"

namespace {

// Times beyond this many units of their time base are absurd.
constexpr int64_t kMaxPts = int64_t{1} << 50;
// A picture due this long after the one before is taken as damage.
constexpr int64_t kMaxGapMs = 10'000;
// The step given to a picture without a time.
constexpr int64_t kUntimedStepMs = 1000 / 15;
constexpr AVRational kMilliseconds{1, 1000};
constexpr uint16_t kPixelBits = 0x7FFF;

int64_t End(HostVideo& video)
{
    video.ended = true;
    video.haveFrame = false;
    return -1;
}

void DecodeSound(HostVideo& video)
{
    const HostAvLibrary& av = *video.av;
    // A damaged sound packet is only a moment of silence.
    if (av.avcodec_send_packet(video.sound, video.packet) < 0) return;
    while (av.avcodec_receive_frame(video.sound, video.soundFrame) == 0) {
        HostVideo_StoreSound(video, *video.soundFrame);
        av.av_frame_unref(video.soundFrame);
    }
}

// Hands the next picture packet to the decoder, decoding the sound met on the
// way; false at the end of the file or where the pictures cannot be decoded.
bool FeedPictures(HostVideo& video)
{
    const HostAvLibrary& av = *video.av;
    for (;;) {
        if (av.av_read_frame(video.format, video.packet) < 0) return false;
        const int stream = video.packet->stream_index;
        if (stream == video.pictureStream) {
            const int result = av.avcodec_send_packet(video.pictures, video.packet);
            av.av_packet_unref(video.packet);
            return result >= 0;
        }
        if (stream == video.soundStream) DecodeSound(video);
        av.av_packet_unref(video.packet);
    }
}

int64_t FrameTime(HostVideo& video)
{
    const HostAvLibrary& av = *video.av;
    const AVRational base = video.format->streams[video.pictureStream]->time_base;
    const int64_t pts = video.frame->best_effort_timestamp;
    const int64_t floor = std::max<int64_t>(video.lastMs, 0);
    if (pts == AV_NOPTS_VALUE || pts > kMaxPts || pts < -kMaxPts || base.num <= 0 || base.den <= 0)
        return video.lastMs < 0 ? 0 : video.lastMs + kUntimedStepMs;
    if (video.firstPts == AV_NOPTS_VALUE) video.firstPts = pts;
    // av_rescale_q gives INT64_MIN on overflow, which the floor catches.
    return std::max(av.av_rescale_q(pts - video.firstPts, base, kMilliseconds), floor);
}

// Makes a scaler only when the picture or the target changes shape. The
// library's own cached context cannot do this for the full-range formats the
// JPEG decoder gives: it records them as their limited-range twins, so that
// every picture looked like a new format and cost a whole new scaler.
bool PrepareScaler(HostVideo& video, const AVFrame& frame, int32_t width, int32_t height)
{
    const HostAvLibrary& av = *video.av;
    if (video.scaler != nullptr && video.scalerFromWidth == frame.width && video.scalerFromHeight == frame.height &&
        video.scalerFromFormat == frame.format && video.scalerToWidth == width && video.scalerToHeight == height)
        return true;
    av.sws_freeContext(video.scaler);
    video.scaler = av.sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), width, height,
                                     AV_PIX_FMT_RGB555, SWS_BILINEAR, nullptr, nullptr, nullptr);
    video.scalerFromWidth = frame.width;
    video.scalerFromHeight = frame.height;
    video.scalerFromFormat = frame.format;
    video.scalerToWidth = width;
    video.scalerToHeight = height;
    return video.scaler != nullptr;
}

}  // namespace

int64_t HostVideo_NextFrame(HostVideo* video)
{
    const HostAvLibrary& av = *video->av;
    if (video->ended) return -1;
    for (;;) {
        const int result = av.avcodec_receive_frame(video->pictures, video->frame);
        if (result == 0) break;
        if (result != AVERROR(EAGAIN) || video->readEnded) return End(*video);
        if (!FeedPictures(*video)) {
            video->readEnded = true;
            av.avcodec_send_packet(video->pictures, nullptr);
        }
    }
    const AVFrame& frame = *video->frame;
    if (frame.width <= 0 || frame.height <= 0 || frame.width > kHostVideoMaxSide || frame.height > kHostVideoMaxSide)
        return End(*video);
    const int64_t ms = FrameTime(*video);
    if (video->lastMs >= 0 && ms - video->lastMs > kMaxGapMs) return End(*video);
    video->lastMs = ms;
    video->haveFrame = true;
    return ms;
}

bool HostVideo_CopyFrame(HostVideo* video, uint16_t* pixels, int32_t width, int32_t height, int32_t rowBytes)
{
    const HostAvLibrary& av = *video->av;
    if (!video->haveFrame || width <= 0 || height <= 0 || width > kHostVideoMaxSide || height > kHostVideoMaxSide ||
        rowBytes < width * 2)
        return false;
    const AVFrame& frame = *video->frame;
    if (!PrepareScaler(*video, frame, width, height)) return false;
    // The scaler may write past a row's last pixel, so it writes into our
    // own rows; the copy out clears the top bit it leaves undefined.
    const int32_t stride = (width * 2 + 63) / 64 * 64;
    video->scaled.resize(static_cast<size_t>(stride) * height / 2);
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(video->scaled.data()), nullptr, nullptr, nullptr};
    const int strides[4] = {stride, 0, 0, 0};
    if (av.sws_scale(video->scaler, frame.data, frame.linesize, 0, frame.height, planes, strides) != height)
        return false;
    for (int32_t y = 0; y < height; ++y) {
        const uint16_t* from = video->scaled.data() + static_cast<size_t>(y) * stride / 2;
        uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + y * rowBytes);
        for (int32_t x = 0; x < width; ++x) row[x] = from[x] & kPixelBits;
    }
    return true;
}

bool HostVideo_Rewind(HostVideo* video)
{
    const HostAvLibrary& av = *video->av;
    const AVStream* stream = video->format->streams[video->pictureStream];
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    if (av.av_seek_frame(video->format, video->pictureStream, start, AVSEEK_FLAG_BACKWARD) < 0) return false;
    av.avcodec_flush_buffers(video->pictures);
    if (video->sound != nullptr) av.avcodec_flush_buffers(video->sound);
    video->readEnded = false;
    video->ended = false;
    video->haveFrame = false;
    video->firstPts = AV_NOPTS_VALUE;
    video->lastMs = -1;
    std::lock_guard<std::mutex> hold(video->ringLock);
    video->ringStart = 0;
    video->ringCount = 0;
    return true;
}

void HostVideo_StoreSound(HostVideo& video, const AVFrame& frame)
{
    const HostAvLibrary& av = *video.av;
    const int room = av.swr_get_out_samples(video.resampler, frame.nb_samples);
    if (room <= 0) return;
    std::vector<int16_t> converted(static_cast<size_t>(room) * 2);
    auto* out = reinterpret_cast<uint8_t*>(converted.data());
    const int got =
        av.swr_convert(video.resampler, &out, room, const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
    if (got <= 0) return;
    std::lock_guard<std::mutex> hold(video.ringLock);
    const uint32_t count = std::min(static_cast<uint32_t>(got), video.capacity - video.ringCount);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = (video.ringStart + video.ringCount + i) % video.capacity;
        video.ring[at * 2] = converted[i * 2];
        video.ring[at * 2 + 1] = converted[i * 2 + 1];
    }
    video.ringCount += count;
}

uint32_t HostVideo_SoundRate(const HostVideo* video) { return video->soundRate; }

uint32_t HostVideo_ReadSound(HostVideo* video, int16_t* frames, uint32_t maxFrames)
{
    std::lock_guard<std::mutex> hold(video->ringLock);
    const uint32_t count = std::min(maxFrames, video->ringCount);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = (video->ringStart + i) % video->capacity;
        frames[i * 2] = video->ring[at * 2];
        frames[i * 2 + 1] = video->ring[at * 2 + 1];
    }
    if (video->capacity != 0) video->ringStart = (video->ringStart + count) % video->capacity;
    video->ringCount -= count;
    return count;
}

uint32_t HostVideo_SoundReady(const HostVideo* video)
{
    std::lock_guard<std::mutex> hold(video->ringLock);
    return video->ringCount;
}
