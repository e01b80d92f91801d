// Frame dumps into the folder named by HALCYRA_FRAME_DUMP: the frames the
// input script names, each as "<name>.png". Writing every frame made most of a
// whole-program run's time, so the sequence of every presented frame that
// differs from the one before ("frame-00001.png", ...; a screen that only
// presents again what it showed is written once) is kept for the runs that
// ask for it with HALCYRA_FRAME_DUMP_ALL=1. The PNG data are deflated at the
// fastest level: stored rows made gigabytes of mostly black pixels.
#include "host/HostProcess.h"
#include "host/HostTestFacility.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

uint32_t gFrameNumber = 0;
// The frame last presented, while a named frame or the sequence needs it.
std::vector<uint32_t> gLastFrame;
int32_t gLastWidth = 0;
int32_t gLastHeight = 0;

const std::array<uint32_t, 256>& CrcTable()
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char type[5], const std::vector<uint8_t>& data)
{
    Put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = start; i < out.size(); ++i) crc = CrcTable()[(crc ^ out[i]) & 0xFF] ^ (crc >> 8);
    Put32(out, crc ^ 0xFFFFFFFFu);
}

const char* DumpFolder()
{
    const char* folder = HostProcess_GetEnvironment("HALCYRA_FRAME_DUMP");
    return folder != nullptr && *folder != '\0' ? folder : nullptr;
}

bool DumpingAll()
{
    const char* all = HostProcess_GetEnvironment("HALCYRA_FRAME_DUMP_ALL");
    return all != nullptr && *all != '\0' && std::strcmp(all, "0") != 0;
}

void WritePng(const std::string& path, const uint32_t* xrgb, int32_t width, int32_t height)
{
    const std::vector<uint8_t> png = HostTestFacility_EncodePng(xrgb, width, height);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "frame dump %s cannot be written\n", path.c_str());
        return;
    }
    std::fwrite(png.data(), 1, png.size(), file);
    std::fclose(file);
}

}  // namespace

std::vector<uint8_t> HostTestFacility_EncodePng(const uint32_t* xrgb, int32_t width, int32_t height)
{
    // Rows of filter byte 0 and red, green, blue, written through a pointer:
    // a run dumps thousands of frames, and a push per byte made this loop
    // the slowest part of every whole-program test.
    const size_t rowBytes = 1 + 3 * static_cast<size_t>(width);
    std::vector<uint8_t> raw(static_cast<size_t>(height) * rowBytes);
    uint8_t* out = raw.data();
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* row = xrgb + static_cast<size_t>(y) * static_cast<size_t>(width);
        *out++ = 0;
        for (int32_t x = 0; x < width; ++x, out += 3) {
            const uint32_t p = row[x];
            out[0] = static_cast<uint8_t>(p >> 16);
            out[1] = static_cast<uint8_t>(p >> 8);
            out[2] = static_cast<uint8_t>(p);
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> zlib(packedSize);
    if (compress2(zlib.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK)
        return {};
    zlib.resize(packedSize);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", {});
    return png;
}

void HostTestFacility_StartFrameDump()
{
    gFrameNumber = 0;
    gLastFrame.clear();
    gLastWidth = gLastHeight = 0;
}

void HostTestFacility_DumpFrame(const uint32_t* xrgb, int32_t width, int32_t height)
{
    const char* folder = DumpFolder();
    if (folder == nullptr) return;
    const bool all = DumpingAll();
    if (!all && !HostTestFacility_FramesAhead()) return;
    const size_t count = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
    if (all && width == gLastWidth && gLastFrame.size() == count && std::equal(xrgb, xrgb + count, gLastFrame.begin()))
        return;
    gLastFrame.assign(xrgb, xrgb + count);
    gLastWidth = width;
    gLastHeight = height;
    if (!all) return;
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%05u.png", static_cast<unsigned>(++gFrameNumber));
    WritePng(std::string(folder) + name, xrgb, width, height);
}

void HostTestFacility_WriteNamedFrame(const std::string& name)
{
    const char* folder = DumpFolder();
    if (folder == nullptr) return;
    if (gLastFrame.empty()) {
        std::fprintf(stderr, "frame %s: no frame has been presented yet\n", name.c_str());
        return;
    }
    WritePng(std::string(folder) + "/" + name + ".png", gLastFrame.data(), gLastWidth, gLastHeight);
}
