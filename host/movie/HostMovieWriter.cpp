// The movie encoder over libavformat and libavcodec. Everything is written
// bit-exact (no encoder version strings), so a build gives the same file.
#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "host/movie/HostMovieWriter.h"

namespace {

constexpr int kPictureQuality = 3;  // MJPEG quantiser: small, sharp pictures
constexpr int kBytesPerSoundFrame = 4;

// Owns the libav objects of one movie. The pointers start out null, so the destructor can run
// after a failure at any step and frees just what was made. The two streams belong to format and
// go with it.
struct Writer {
    AVFormatContext* format = nullptr;
    AVCodecContext* encoder = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    AVStream* pictures = nullptr;
    AVStream* sound = nullptr;

    ~Writer()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&encoder);
        if (format != nullptr) {
            // avformat_free_context does not close the output, so it is closed first. After a
            // successful write pb is already null, since avio_closep clears it, and this step is
            // skipped.
            if (format->pb != nullptr) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

bool OpenPictures(Writer& w, const MovieSource& source)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (codec == nullptr) return false;
    w.encoder = avcodec_alloc_context3(codec);
    w.pictures = avformat_new_stream(w.format, nullptr);
    if (w.encoder == nullptr || w.pictures == nullptr) return false;
    w.encoder->width = source.width;
    w.encoder->height = source.height;
    w.encoder->pix_fmt = AV_PIX_FMT_YUVJ420P;
    w.encoder->time_base = AVRational{1, source.picturesPerSecond};
    w.encoder->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
    w.encoder->global_quality = FF_QP2LAMBDA * kPictureQuality;
    w.encoder->thread_count = 1;
    if (avcodec_open2(w.encoder, codec, nullptr) < 0) return false;
    if (avcodec_parameters_from_context(w.pictures->codecpar, w.encoder) < 0) return false;
    // Only a wish: avformat_write_header may pick another time base, which is why WritePacket
    // rescales the timestamps.
    w.pictures->time_base = w.encoder->time_base;
    w.frame = av_frame_alloc();
    w.packet = av_packet_alloc();
    if (w.frame == nullptr || w.packet == nullptr) return false;
    w.frame->width = source.width;
    w.frame->height = source.height;
    w.frame->format = AV_PIX_FMT_YUVJ420P;
    if (av_frame_get_buffer(w.frame, 0) < 0) return false;
    w.scaler =
        sws_getContext(source.width, source.height, AV_PIX_FMT_RGB24, source.width, source.height, AV_PIX_FMT_YUVJ420P,
                       SWS_BICUBIC | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
    return w.scaler != nullptr;
}

// No encoder is opened for the sound: PCM samples go into packets as they are, so the stream's
// parameters are filled in by hand. At 22050 Hz the bit rate is 22050 * 4 * 8 = 705600.
bool OpenSound(Writer& w, const MovieSource& source)
{
    w.sound = avformat_new_stream(w.format, nullptr);
    if (w.sound == nullptr) return false;
    AVCodecParameters* p = w.sound->codecpar;
    p->codec_type = AVMEDIA_TYPE_AUDIO;
    p->codec_id = AV_CODEC_ID_PCM_S16LE;
    p->sample_rate = static_cast<int>(source.soundRate);
    p->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    p->format = AV_SAMPLE_FMT_S16;
    p->bits_per_coded_sample = 16;
    p->block_align = kBytesPerSoundFrame;
    p->bit_rate = static_cast<int64_t>(source.soundRate) * kBytesPerSoundFrame * 8;
    w.sound->time_base = AVRational{1, static_cast<int>(source.soundRate)};
    return true;
}

bool WritePacket(Writer& w, AVStream* stream, AVRational from)
{
    w.packet->stream_index = stream->index;
    av_packet_rescale_ts(w.packet, from, stream->time_base);
    // The muxer takes over the packet's data and leaves the packet blank, so the one packet in
    // Writer can be filled again.
    return av_interleaved_write_frame(w.format, w.packet) >= 0;
}

bool DrainEncoder(Writer& w)
{
    for (;;) {
        const int result = avcodec_receive_packet(w.encoder, w.packet);
        // EAGAIN means the encoder wants another picture, and EOF that it is empty after the final
        // flush; neither is a failure.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
        if (result < 0 || !WritePacket(w, w.pictures, w.encoder->time_base)) return false;
    }
}

bool WritePicture(Writer& w, const MovieSource& source, int32_t index)
{
    // The encoder may still hold a reference to the last picture's buffer; this gives the frame
    // its own copy when it does.
    if (av_frame_make_writable(w.frame) < 0) return false;
    const uint8_t* rgb = source.pictures + static_cast<size_t>(index) * source.width * source.height * 3;
    const int stride = source.width * 3;
    if (sws_scale(w.scaler, &rgb, &stride, 0, source.height, w.frame->data, w.frame->linesize) != source.height)
        return false;
    w.frame->pts = index;
    return avcodec_send_frame(w.encoder, w.frame) >= 0 && DrainEncoder(w);
}

// The sound that belongs with picture index, as one packet.
bool WriteSound(Writer& w, const MovieSource& source, int32_t index)
{
    // Sound frame at which picture i begins, capped at the sound's length. Multiplying before
    // dividing keeps rounding from adding up: at 44100 Hz and 24 pictures per second, pictures 0,
    // 1 and 2 begin at 0, 1837 and 3675, so the first packet has 1837 frames and the second 1838.
    const auto perPicture = [&](int64_t i) {
        return std::min<int64_t>(i * source.soundRate / source.picturesPerSecond, source.soundFrames);
    };
    const bool last = index == source.pictureCount - 1;
    const int64_t first = perPicture(index);
    // The last picture also takes the sound that runs on past the pictures.
    const int64_t end = last ? source.soundFrames : perPicture(index + 1);
    // When the sound ends before the pictures, the later ones get no packet.
    if (end <= first) return true;
    if (av_new_packet(w.packet, static_cast<int>((end - first) * kBytesPerSoundFrame)) < 0) return false;
    const int16_t* from = source.sound + first * 2;
    for (int64_t i = 0; i < (end - first) * 2; ++i) {
        const auto sample = static_cast<uint16_t>(from[i]);
        // Low byte first whatever the host's byte order, as S16LE demands: -2 is stored as FE FF.
        w.packet->data[i * 2] = static_cast<uint8_t>(sample & 0xFF);
        w.packet->data[i * 2 + 1] = static_cast<uint8_t>(sample >> 8);
    }
    w.packet->pts = first;
    w.packet->dts = first;
    w.packet->duration = end - first;
    return WritePacket(w, w.sound, w.sound->time_base);
}

}  // namespace

bool HostMovieWriter_Write(const char* path, const MovieSource& source)
{
    if (source.width <= 0 || source.height <= 0 || source.picturesPerSecond <= 0 || source.pictureCount <= 0)
        return false;
    av_log_set_level(AV_LOG_ERROR);
    Writer w;
    if (avformat_alloc_output_context2(&w.format, nullptr, "avi", path) < 0 || w.format == nullptr) return false;
    w.format->flags |= AVFMT_FLAG_BITEXACT;
    const bool withSound = source.soundRate != 0 && source.sound != nullptr;
    if (!OpenPictures(w, source) || (withSound && !OpenSound(w, source))) return false;
    if (avio_open(&w.format->pb, path, AVIO_FLAG_WRITE) < 0) return false;
    if (avformat_write_header(w.format, nullptr) < 0) return false;
    for (int32_t i = 0; i < source.pictureCount; ++i) {
        if (!WritePicture(w, source, i)) return false;
        if (withSound && !WriteSound(w, source, i)) return false;
    }
    // A null frame tells the encoder that no more follow; what it still holds must be written
    // before the trailer.
    if (avcodec_send_frame(w.encoder, nullptr) < 0 || !DrainEncoder(w)) return false;
    if (av_write_trailer(w.format) < 0) return false;
    // Closed here and not left to the destructor, because buffered bytes go out now and a failed
    // write must make the result false.
    return avio_closep(&w.format->pb) >= 0;
}
