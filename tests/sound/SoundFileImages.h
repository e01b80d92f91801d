// Sound file images written field by field for the sound file tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Copies exactly four characters and no terminator, so a shorter id has to be filled up with
// spaces, as in "fmt ".
inline void PutTag(Bytes& b, const char* tag)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}
inline void PutLe16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutLe32(Bytes& b, uint32_t v)
{
    PutLe16(b, v & 0xFFFF);
    PutLe16(b, v >> 16);
}
inline void PutBe16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
inline void PutBe32(Bytes& b, uint32_t v)
{
    PutBe16(b, v >> 16);
    PutBe16(b, v & 0xFFFF);
}
// The size field counts the body alone. An odd body is followed by a zero byte that is left out of
// the count, so 3 bytes of body take 4 + 4 + 3 + 1 = 12 bytes. bigEndian affects just the size;
// the body must already be in the file's byte order.
inline void PutChunk(Bytes& b, const char* tag, const Bytes& body, bool bigEndian)
{
    PutTag(b, tag);
    bigEndian ? PutBe32(b, static_cast<uint32_t>(body.size())) : PutLe32(b, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
}

struct WaveLayout {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    uint16_t blockAlign = 2;
    uint16_t samplesPerBlock = 0;            // written (with the extra size) when not 0
    uint32_t dataBytes = 0;                  // bytes of data present
    int64_t declaredData = -1;               // the data chunk's size field, when not dataBytes
    std::vector<std::string> chunksBetween;  // four-character ids of 4-byte chunks
};

// The data start at byte 44: 12 of RIFF header, 8 + 16 of fmt and 8 of data chunk header. A
// nonzero samplesPerBlock moves them by 4 and each entry of chunksBetween by 12.
inline Bytes WaveImage(const WaveLayout& s)
{
    Bytes fmt;
    PutLe16(fmt, s.tag);
    PutLe16(fmt, s.channels);
    PutLe32(fmt, s.rate);
    PutLe32(fmt, s.rate * s.blockAlign);
    PutLe16(fmt, s.blockAlign);
    PutLe16(fmt, s.bits);
    if (s.samplesPerBlock != 0) {
        PutLe16(fmt, 2);
        PutLe16(fmt, s.samplesPerBlock);
    }
    Bytes body;
    PutTag(body, "WAVE");
    PutChunk(body, "fmt ", fmt, false);
    for (const std::string& id : s.chunksBetween) PutChunk(body, id.c_str(), Bytes(4, 0), false);
    // Written without PutChunk so that the size field can differ from the bytes present; odd data
    // get no pad byte.
    PutTag(body, "data");
    PutLe32(body, s.declaredData >= 0 ? static_cast<uint32_t>(s.declaredData) : s.dataBytes);
    for (uint32_t i = 0; i < s.dataBytes; ++i) body.push_back(static_cast<uint8_t>(i * 7));
    Bytes file;
    PutTag(file, "RIFF");
    PutLe32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// An 80-bit IEEE extended number.
inline void PutExtended(Bytes& b, double value)
{
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);  // value = fraction x 2^exponent
    // frexp gives a fraction from 0.5 up to 1, but the format keeps its leading 1 bit before the
    // point, hence the - 1. 22050 has exponent 15, so this word is 14 + 16383 = 16397 and the
    // mantissa begins with 0xAC44. No sign is written, so value must not be negative.
    PutBe16(b, static_cast<uint32_t>(exponent - 1 + 16383));
    const uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
    PutBe32(b, static_cast<uint32_t>(mantissa >> 32));
    PutBe32(b, static_cast<uint32_t>(mantissa));
}

struct AiffLayout {
    bool aifc = false;
    const char* compression = "NONE";
    uint16_t channels = 1;
    uint16_t sampleSize = 16;
    double rate = 22050;
    uint32_t dataBytes = 0;
    int64_t declaredSsnd = -1;  // the SSND size field, when not dataBytes + 8
    bool withComm = true;
    bool withSsnd = true;
};

// The samples start at byte 54: 12 of FORM header, 8 + 18 of COMM and 8 + 8 of SSND. AIFC adds 4
// of compression, 1 of name and the pad byte PutChunk gives the odd COMM, which makes 60.
inline Bytes AiffImage(const AiffLayout& s)
{
    Bytes body;
    PutTag(body, s.aifc ? "AIFC" : "AIFF");
    if (s.withComm) {
        Bytes comm;
        PutBe16(comm, s.channels);
        PutBe32(comm, s.dataBytes);
        PutBe16(comm, s.sampleSize);
        PutExtended(comm, s.rate);
        if (s.aifc) {
            PutTag(comm, s.compression);
            comm.push_back(0);  // empty name
        }
        PutChunk(body, "COMM", comm, true);
    }
    if (s.withSsnd) {
        PutTag(body, "SSND");
        // The 8 covers the offset and block size words written next.
        PutBe32(body, s.declaredSsnd >= 0 ? static_cast<uint32_t>(s.declaredSsnd) : s.dataBytes + 8);
        PutBe32(body, 0);
        PutBe32(body, 0);
        for (uint32_t i = 0; i < s.dataBytes; ++i) body.push_back(static_cast<uint8_t>(i));
    }
    Bytes file;
    PutTag(file, "FORM");
    PutBe32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

struct VocLayout {
    uint8_t blockType = 9;
    uint32_t rate = 11025;
    uint8_t bits = 8;
    uint8_t channels = 1;
    uint32_t dataBytes = 100;
    uint16_t version = 0x0114;
};

// The samples start at byte 42: 26 of file header, 4 of block type and size, 12 of block header.
inline Bytes VocImage(const VocLayout& s)
{
    const char magic[] = "Creative Voice File\x1A";
    Bytes file(magic, magic + 20);
    PutLe16(file, 26);
    PutLe16(file, s.version);
    // The check word is derived from the version: 0x0114 inverts to 0xFEEB, and adding 0x1234
    // leaves 0x111F in 16 bits.
    PutLe16(file, static_cast<uint16_t>(~s.version + 0x1234));
    file.push_back(s.blockType);
    const uint32_t size = s.dataBytes + 12;
    file.push_back(static_cast<uint8_t>(size));
    file.push_back(static_cast<uint8_t>(size >> 8));
    file.push_back(static_cast<uint8_t>(size >> 16));
    PutLe32(file, s.rate);
    file.push_back(s.bits);
    file.push_back(s.channels);
    PutLe16(file, s.bits == 8 ? 0 : 4);  // codec
    PutLe32(file, 0);
    for (uint32_t i = 0; i < s.dataBytes; ++i) file.push_back(static_cast<uint8_t>(i));
    return file;
}
