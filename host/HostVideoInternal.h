// What the opening and the decoding of a movie with pictures share.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "host/HostAvLibrary.h"

struct HostVideo {
    const HostAvLibrary* av = nullptr;
    int fd = -1;
    int64_t fileSize = 0;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    int pictureStream = -1;
    int soundStream = -1;
    AVCodecContext* pictures = nullptr;
    AVCodecContext* sound = nullptr;
    SwrContext* resampler = nullptr;
    SwsContext* scaler = nullptr;
    // What the scaler was made for: the picture's size and format, the size
    // it scales to.
    int scalerFromWidth = 0;
    int scalerFromHeight = 0;
    int scalerFromFormat = AV_PIX_FMT_NONE;
    int32_t scalerToWidth = 0;
    int32_t scalerToHeight = 0;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;  // the last decoded picture
    AVFrame* soundFrame = nullptr;
    std::vector<uint16_t> scaled;  // the scaler's output rows
    bool haveFrame = false;
    bool readEnded = false;  // the demuxer is done; the decoder has been drained
    bool ended = false;
    int64_t firstPts = AV_NOPTS_VALUE;
    int64_t lastMs = -1;
    int32_t width = 0;
    int32_t height = 0;
    // The sound ring: frames of left, right at soundRate.
    uint32_t soundRate = 0;
    std::unique_ptr<int16_t[]> ring;
    uint32_t capacity = 0;
    uint32_t ringStart = 0;
    uint32_t ringCount = 0;
    mutable std::mutex ringLock;
};

// The decoded sound frame converted and added to the ring (what does not fit
// is dropped: the pictures never wait for the sound output).
void HostVideo_StoreSound(HostVideo& video, const AVFrame& frame);
