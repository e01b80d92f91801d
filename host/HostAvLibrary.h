// The codec libraries behind movies and MACE sounds, loaded the first time
// either is opened instead of when the program starts: with their hundred
// dependencies they cost the game megabytes of written library pages that a
// player who never lands nor hears a compressed sound would carry for nothing.
//
// The headers stay the source of every structure and constant; only the
// functions come from the loaded libraries, each typed from its declaration
// so that a change of signature fails to compile. The names of the libraries
// carry the headers' major versions, so the code never meets a library whose
// structures differ from the ones it was compiled against.
#pragma once

#include <array>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// The libraries, in the order they are loaded (each after the ones it needs).
enum HostAvPart { kAvUtil, kAvCodec, kAvFormat, kAvResample, kAvScale, kAvParts };
// The file of each, named after the major version of its headers.
using HostAvNames = std::array<const char*, kAvParts>;
extern const HostAvNames kHostAvNames;

// Every function the game calls, with the library that holds it.
#define HOST_AV_FUNCTIONS(X)                   \
    X(kAvUtil, av_channel_layout_default)      \
    X(kAvUtil, av_frame_alloc)                 \
    X(kAvUtil, av_frame_free)                  \
    X(kAvUtil, av_frame_unref)                 \
    X(kAvUtil, av_free)                        \
    X(kAvUtil, av_freep)                       \
    X(kAvUtil, av_log_set_level)               \
    X(kAvUtil, av_malloc)                      \
    X(kAvUtil, av_opt_set)                     \
    X(kAvUtil, av_rescale_q)                   \
    X(kAvUtil, av_strdup)                      \
    X(kAvCodec, av_packet_alloc)               \
    X(kAvCodec, av_packet_free)                \
    X(kAvCodec, av_packet_unref)               \
    X(kAvCodec, avcodec_alloc_context3)        \
    X(kAvCodec, avcodec_find_decoder)          \
    X(kAvCodec, avcodec_flush_buffers)         \
    X(kAvCodec, avcodec_free_context)          \
    X(kAvCodec, avcodec_open2)                 \
    X(kAvCodec, avcodec_parameters_to_context) \
    X(kAvCodec, avcodec_receive_frame)         \
    X(kAvCodec, avcodec_send_packet)           \
    X(kAvFormat, av_find_best_stream)          \
    X(kAvFormat, av_read_frame)                \
    X(kAvFormat, av_seek_frame)                \
    X(kAvFormat, avformat_alloc_context)       \
    X(kAvFormat, avformat_close_input)         \
    X(kAvFormat, avformat_find_stream_info)    \
    X(kAvFormat, avformat_open_input)          \
    X(kAvFormat, avio_alloc_context)           \
    X(kAvFormat, avio_context_free)            \
    X(kAvResample, swr_alloc_set_opts2)        \
    X(kAvResample, swr_convert)                \
    X(kAvResample, swr_free)                   \
    X(kAvResample, swr_get_out_samples)        \
    X(kAvResample, swr_init)                   \
    X(kAvScale, sws_freeContext)               \
    X(kAvScale, sws_getContext)                \
    X(kAvScale, sws_scale)

struct HostAvLibrary {
#define HOST_AV_MEMBER(library, name) decltype(&::name) name;
    HOST_AV_FUNCTIONS(HOST_AV_MEMBER)
#undef HOST_AV_MEMBER
};

// Loads the named libraries and fills the table from them; false, with one
// line on standard error naming the library or the function missing, when
// one cannot be had. What was loaded stays loaded.
bool HostAv_Load(const HostAvNames& names, HostAvLibrary& table);

// The functions, loaded on the first call from any thread and kept for the
// rest of the run; null when HostAv_Load failed.
const HostAvLibrary* HostAv_Library();
