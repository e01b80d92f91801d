/*
 * Turns MACE data into 8-bit unsigned samples with the codec functions that HostAv_Library
 * supplies. Opening makes one context, packet and frame, which every decoding call reuses until
 * the decoder is closed. Each call sends its groups as a single packet, then drains the 16-bit
 * frames that come back, narrowing them into the caller's buffer.
 */
#include "host/HostMace.h"

#include "host/HostAvLibrary.h"

struct HostMaceDecoder {
    const HostAvLibrary& av;
    AVCodecContext* context;
    AVPacket* packet;
    AVFrame* frame;
    uint32_t channels;
};

HostMaceDecoder* HostMace_Open(bool mace6, uint32_t channels)
{
    if (channels != 1 && channels != 2) return nullptr;
    // Without the codec libraries the sound is not played, as for a codec
    // the library lacks.
    const HostAvLibrary* library = HostAv_Library();
    if (library == nullptr) return nullptr;
    const HostAvLibrary& av = *library;
    const AVCodec* codec = av.avcodec_find_decoder(mace6 ? AV_CODEC_ID_MACE6 : AV_CODEC_ID_MACE3);
    if (codec == nullptr) return nullptr;
    auto* decoder =
        new HostMaceDecoder{av, av.avcodec_alloc_context3(codec), av.av_packet_alloc(), av.av_frame_alloc(), channels};
    // The groups carry no channel count of their own, so the context must have it before
    // avcodec_open2 runs.
    if (decoder->context != nullptr) {
        av.av_channel_layout_default(&decoder->context->ch_layout, static_cast<int>(channels));
    }
    // Any of the three allocations may have failed; HostMace_Close still works, as the library's
    // free functions accept a pointer to null.
    if (decoder->context == nullptr || decoder->packet == nullptr || decoder->frame == nullptr ||
        av.avcodec_open2(decoder->context, codec, nullptr) < 0) {
        HostMace_Close(decoder);
        return nullptr;
    }
    return decoder;
}

void HostMace_Close(HostMaceDecoder* decoder)
{
    if (decoder == nullptr) return;
    const HostAvLibrary& av = decoder->av;
    av.av_frame_free(&decoder->frame);
    av.av_packet_free(&decoder->packet);
    av.avcodec_free_context(&decoder->context);
    delete decoder;
}

namespace {

// Keeps the high byte and moves zero to the middle: -32768 gives 0, 0 gives 128 and 32767 gives
// 255.
uint8_t ToUnsigned8(int16_t sample) { return static_cast<uint8_t>((sample >> 8) + 128); }

}  // namespace

int32_t HostMace_Decode(HostMaceDecoder* decoder, const uint8_t* source, uint32_t groups, uint8_t* out)
{
    // Ten stereo groups at 3:1 take 4 bytes each, so 40 bytes go in and at most 60 frames, 120
    // bytes, come out.
    const uint32_t groupBytes = (decoder->context->codec_id == AV_CODEC_ID_MACE6 ? 1 : 2) * decoder->channels;
    // The packet is only read: the codec copies nothing back into it.
    decoder->packet->data = const_cast<uint8_t*>(source);
    decoder->packet->size = static_cast<int>(groups * groupBytes);
    const HostAvLibrary& av = decoder->av;
    const int sent = av.avcodec_send_packet(decoder->context, decoder->packet);
    // The bytes belong to the caller, so the packet lets go of them before the result is looked
    // at, on failure too.
    decoder->packet->data = nullptr;
    decoder->packet->size = 0;
    if (sent < 0) return -1;
    uint32_t frames = 0;
    const uint32_t limit = groups * kMaceGroupFrames;
    while (av.avcodec_receive_frame(decoder->context, decoder->frame) == 0) {
        const AVFrame* f = decoder->frame;
        const bool planar = f->format == AV_SAMPLE_FMT_S16P;
        if (!planar && f->format != AV_SAMPLE_FMT_S16) {
            av.av_frame_unref(decoder->frame);
            return -1;
        }
        // The limit holds across all frames received, so out never gets more than groups x 6
        // frames; samples beyond it are dropped.
        for (int i = 0; i < f->nb_samples && frames < limit; ++i, ++frames)
            for (uint32_t ch = 0; ch < decoder->channels; ++ch) {
                // Planar data has a plane for each channel; otherwise plane 0 interleaves them, so
                // in stereo sample 3 of channel 1 is at index 7.
                const int16_t* plane = reinterpret_cast<const int16_t*>(f->data[planar ? ch : 0]);
                out[frames * decoder->channels + ch] =
                    ToUnsigned8(plane[planar ? i : i * static_cast<int>(decoder->channels) + static_cast<int>(ch)]);
            }
        av.av_frame_unref(decoder->frame);
    }
    return static_cast<int32_t>(frames);
}
