/*
 * Feeds the samples to LAME in pieces, appends what it returns to the output, then flushes it and
 * writes the length tag over the start. The tag comes last because its contents are known only
 * once the whole stream is encoded. On failure the output may hold part of a stream.
 */
#include "host/mp3/HostMp3.h"

#include <lame/lame.h>

namespace {

constexpr int kBitRate = 160;
constexpr int kQuality = 2;  // 0 best .. 9 fastest
constexpr uint32_t kPieceFrames = 8192;

struct Encoder {
    lame_global_flags* flags = lame_init();
    ~Encoder()
    {
        if (flags != nullptr) lame_close(flags);
    }
};

}  // namespace

bool HostMp3_Encode(const int16_t* frames, uint32_t frameCount, uint32_t rate, std::vector<uint8_t>* out)
{
    out->clear();
    Encoder encoder;
    lame_global_flags* flags = encoder.flags;
    if (flags == nullptr) return false;
    lame_set_in_samplerate(flags, static_cast<int>(rate));
    lame_set_out_samplerate(flags, static_cast<int>(rate));
    lame_set_num_channels(flags, 2);
    lame_set_mode(flags, JOINT_STEREO);
    lame_set_brate(flags, kBitRate);
    lame_set_quality(flags, kQuality);
    lame_set_bWriteVbrTag(flags, 1);
    if (lame_init_params(flags) < 0) return false;

    // LAME's worst case for n frames is 1.25 * n + 7200 bytes: 8192 frames need 10240 + 7200 =
    // 17440.
    std::vector<uint8_t> piece(kPieceFrames * 5 / 4 + 7200);
    for (uint32_t done = 0; done < frameCount;) {
        // The last piece takes the rest: 20000 frames go in as 8192, 8192 and 3616.
        const uint32_t n = frameCount - done < kPieceFrames ? frameCount - done : kPieceFrames;
        // The encoder's input is not const in its interface; it is only read.
        const int written =
            lame_encode_buffer_interleaved(flags, const_cast<short*>(frames + done * 2), static_cast<int>(n),
                                           piece.data(), static_cast<int>(piece.size()));
        if (written < 0) return false;
        out->insert(out->end(), piece.begin(), piece.begin() + written);
        done += n;
    }
    // The encoder holds samples back between calls; without the flush the end of the music would
    // be missing.
    const int flushed = lame_encode_flush(flags, piece.data(), static_cast<int>(piece.size()));
    if (flushed < 0) return false;
    out->insert(out->end(), piece.begin(), piece.begin() + flushed);
    // The first frame was left for the tag that tells the exact length.
    const size_t tagSize = lame_get_lametag_frame(flags, piece.data(), piece.size());
    if (tagSize == 0 || tagSize > out->size()) return false;
    std::copy(piece.begin(), piece.begin() + static_cast<ptrdiff_t>(tagSize), out->begin());
    return true;
}
