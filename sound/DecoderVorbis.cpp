// Ogg Vorbis through libogg and libvorbis in their decoding order: pages from
// the sync buffer into the logical stream, three header packets to start the
// decoder, then each audio packet synthesised and its PCM read out as 16-bit
// samples interleaved by channel.
#include <vorbis/codec.h>

#include <cstring>
#include <new>

#include "sound/DecoderHandlers.h"

#include "platform/Forbidden.h"

namespace {

constexpr int32_t kSyncBytes = 8192;

struct VorbisState {
    ogg_sync_state sync;
    ogg_stream_state stream;
    ogg_page page;
    ogg_packet packet;
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    bool streamStarted;
    int32_t headers;  // header packets taken, 3 once the decoder runs
    bool ended;       // the source ended or the stream is unusable
};

VorbisState* StateOf(DecoderStream* stream) { return static_cast<VorbisState*>(stream->handlerState); }

void Start(VorbisState* s)
{
    ogg_sync_init(&s->sync);
    vorbis_info_init(&s->info);
    vorbis_comment_init(&s->comment);
}

void Clear(VorbisState* s)
{
    if (s->headers == 3) {
        vorbis_block_clear(&s->block);
        vorbis_dsp_clear(&s->dsp);
    }
    if (s->streamStarted) ogg_stream_clear(&s->stream);
    vorbis_comment_clear(&s->comment);
    vorbis_info_clear(&s->info);
    ogg_sync_clear(&s->sync);
    *s = VorbisState{};
}

int16_t ToSample(float value)
{
    const float scaled = value * 32767.0f;
    if (!(scaled == scaled)) return 0;
    if (scaled >= 32767.0f) return 32767;
    if (scaled <= -32768.0f) return -32768;
    return static_cast<int16_t>(scaled);
}

// Takes one header packet; the decoder starts after the third. Only one or
// two channels can be described by the stream's format.
void TakeHeader(VorbisState* s)
{
    if (vorbis_synthesis_headerin(&s->info, &s->comment, &s->packet) != 0) {
        s->ended = true;
        return;
    }
    if (++s->headers < 3) return;
    if (s->info.channels < 1 || s->info.channels > 2 || vorbis_synthesis_init(&s->dsp, &s->info) != 0) {
        s->headers = 0;  // nothing to clear for the decoder
        s->ended = true;
        return;
    }
    vorbis_block_init(&s->dsp, &s->block);
}

// One step towards more PCM: a packet decoded, a page taken or source bytes
// read. False when nothing more can be had now.
bool Advance(DecoderStream* stream, VorbisState* s)
{
    if (s->streamStarted) {
        const int got = ogg_stream_packetout(&s->stream, &s->packet);
        if (got < 0) return true;  // a gap in the data: go on with what follows
        if (got > 0) {
            if (s->headers < 3)
                TakeHeader(s);
            else if (vorbis_synthesis(&s->block, &s->packet) == 0)
                vorbis_synthesis_blockin(&s->dsp, &s->block);
            return !s->ended;
        }
    }
    const int page = ogg_sync_pageout(&s->sync, &s->page);
    if (page < 0) return true;
    if (page > 0) {
        if (!s->streamStarted) {
            ogg_stream_init(&s->stream, ogg_page_serialno(&s->page));
            s->streamStarted = true;
        }
        ogg_stream_pagein(&s->stream, &s->page);
        return true;
    }
    char* buffer = ogg_sync_buffer(&s->sync, kSyncBytes);
    const int32_t read = buffer ? stream->read(stream->userData, reinterpret_cast<uint8_t*>(buffer), kSyncBytes) : -1;
    if (read > 0) {
        ogg_sync_wrote(&s->sync, read);
        return true;
    }
    if (read < 0) s->ended = true;
    return false;
}

int32_t Read(DecoderStream* stream, uint8_t* buffer, int32_t count)
{
    VorbisState* s = StateOf(stream);
    uint32_t produced = 0;
    uint32_t want = static_cast<uint32_t>(count < 0 ? 0 : count);
    // A length taken from the file's last page bounds the output too.
    if (stream->total != kSoundFileUnknownLength) {
        if (DecoderRemaining(stream) == 0) return -1;
        if (want > DecoderRemaining(stream)) want = DecoderRemaining(stream);
    }
    while (produced < want) {
        if (s->headers == 3) {
            float** pcm = nullptr;
            const int available = vorbis_synthesis_pcmout(&s->dsp, &pcm);
            if (available > 0) {
                const uint32_t channels = static_cast<uint32_t>(s->info.channels);
                uint32_t frames = (want - produced) / (2 * channels);
                if (frames == 0) break;
                if (frames > static_cast<uint32_t>(available)) frames = static_cast<uint32_t>(available);
                for (uint32_t i = 0; i < frames; ++i)
                    for (uint32_t ch = 0; ch < channels; ++ch) {
                        const int16_t sample = ToSample(pcm[ch][i]);
                        std::memcpy(buffer + produced, &sample, 2);
                        produced += 2;
                    }
                vorbis_synthesis_read(&s->dsp, static_cast<int>(frames));
                continue;
            }
        }
        if (s->ended || !Advance(stream, s)) break;
    }
    stream->delivered += produced;
    if (produced == 0 && s->ended) return -1;
    return static_cast<int32_t>(produced);
}

}  // namespace

int32_t DecodeVorbis(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count)
{
    switch (operation) {
        case kDecoderOpen: {
            auto* s = new (std::nothrow) VorbisState{};
            if (s == nullptr) return -1;
            Start(s);
            stream->handlerState = s;
            return kDecoderOutput16;
        }
        case kDecoderClose:
            Clear(StateOf(stream));
            delete StateOf(stream);
            stream->handlerState = nullptr;
            return 0;
        case kDecoderRead: return Read(stream, buffer, count);
        case kDecoderRewind:
            Clear(StateOf(stream));
            Start(StateOf(stream));
            return 0;
        default: return 0;
    }
}
