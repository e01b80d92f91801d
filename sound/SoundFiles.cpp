#include "sound/SoundFiles.h"
#include "platform/ByteOrder.h"

#include <cstring>

#include "platform/Errors.h"
#include "platform/Forbidden.h"

namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Le64(const uint8_t* p) { return Le32(p) | (static_cast<uint64_t>(Le32(p + 4)) << 32); }
bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

constexpr int32_t kIsSound = 0;
constexpr int32_t kNotASound = 1;

// What the parsers share: the image and the file it starts.
struct Image {
    const uint8_t* bytes;
    uint32_t size;      // bytes present
    uint32_t fileSize;  // bytes in the whole file, at least size
};

// The data start at offset and claim declared bytes; the data must start in
// the file, and a claim past the file's end is cut to what the file holds.
// False when the start lies beyond the file.
bool PlaceData(SoundFileInfo* info, const Image& image, uint64_t offset, uint64_t declared, uint32_t* length)
{
    if (offset > image.fileSize || offset > image.size) return false;
    const uint64_t available = image.fileSize - offset;
    info->data = image.bytes + offset;
    *length = static_cast<uint32_t>(declared < available ? declared : available);
    return true;
}

bool ChannelsOk(uint32_t channels) { return channels == 1 || channels == 2; }
void MarkChannels(SoundFileInfo* info, uint32_t channels)
{
    if (channels == 2) info->format |= kSoundFileStereo;
}

// An MS ADPCM block holds a 7-byte header per channel (predictor index,
// delta, two samples) giving two samples, then one 4-bit code per sample.
bool AdpcmGeometryOk(uint32_t blockAlign, uint32_t samplesPerBlock, uint32_t channels)
{
    if (blockAlign < 7 * channels) return false;
    return samplesPerBlock == 2 + (blockAlign - 7 * channels) * 2 / channels;
}

// Output bytes of size bytes of MS ADPCM: whole blocks, then the last partial
// block for whatever whole samples it holds beyond its header.
uint64_t AdpcmOutputBytes(uint32_t size, uint32_t blockAlign, uint32_t samplesPerBlock, uint32_t channels)
{
    const uint64_t blocks = size / blockAlign;
    const uint32_t rest = size % blockAlign;
    uint64_t samples = blocks * samplesPerBlock * channels;
    if (rest >= 7 * channels) samples += (2 + (rest - 7 * channels) * 2 / channels) * channels;
    return 2 * samples;
}

// Chunks of a RIFF or FORM file from offset 12: the first whose header lies in
// the image and whose id is tag; its offset, or -1.
int64_t FindChunk(const Image& image, const char* tag, bool bigEndian)
{
    uint64_t at = 12;
    while (at + 8 <= image.size) {
        const uint8_t* chunk = image.bytes + at;
        if (Tag(chunk, tag)) return static_cast<int64_t>(at);
        const uint64_t size = bigEndian ? Big32(chunk + 4) : Le32(chunk + 4);
        at += 8 + size + (size & 1);
    }
    return -1;
}

int32_t ParseWave(SoundFileInfo* info, const Image& image)
{
    const int64_t fmt = FindChunk(image, "fmt ", false);
    if (fmt < 0) return kNotASound;
    const uint8_t* f = image.bytes + fmt;
    const uint32_t fmtSize = Le32(f + 4);
    if (fmtSize < 16 || static_cast<uint64_t>(fmt) + 8 + fmtSize > image.size) return kNotASound;
    const uint8_t* body = f + 8;
    const uint16_t tag = Le16(body);
    const uint32_t channels = Le16(body + 2);
    const uint16_t bits = Le16(body + 14);
    info->rate = Le32(body + 4);
    MarkChannels(info, channels);
    if (!ChannelsOk(channels)) return kNotASound;

    const int64_t dataChunk = FindChunk(image, "data", false);
    if (dataChunk < 0) return kNotASound;
    uint32_t size = 0;
    if (!PlaceData(info, image, static_cast<uint64_t>(dataChunk) + 8, Le32(image.bytes + dataChunk + 4), &size))
        return kNotASound;
    info->length = size;

    switch (tag) {
        case 2: {
            if (bits != 4 || fmtSize < 20) return kNotASound;
            const uint16_t blockAlign = Le16(body + 12);
            const uint16_t samplesPerBlock = Le16(body + 18);
            if (!AdpcmGeometryOk(blockAlign, samplesPerBlock, channels)) return kNotASound;
            const uint64_t output = AdpcmOutputBytes(size, blockAlign, samplesPerBlock, channels);
            if (output >= kSoundFileUnknownLength) return kNotASound;
            info->format |= kSoundFileMsAdpcm;
            info->sourceLength = size;
            info->samplesPerBlock = samplesPerBlock;
            info->blockAlign = blockAlign;
            info->length = static_cast<uint32_t>(output);
            return kIsSound;
        }
        case 6:
        case 7:
            if (bits != 8 || size >= 0x80000000u) return kNotASound;
            info->format |= tag == 6 ? kSoundFileALaw : kSoundFileMuLaw;
            info->sourceLength = size;
            info->length = 2 * size;
            return kIsSound;
        default:
            if (bits != 8 && bits != 16) return kNotASound;
            info->format |= bits == 8 ? kSoundFileU8 : kSoundFileS16LE;
            return kIsSound;
    }
}

// An 80-bit IEEE extended number truncated to whole units; 0 when it is not
// a positive value that fits 32 bits.
uint32_t ExtendedToUint32(const uint8_t* p)
{
    const uint32_t exponent = Big16(p) & 0x7FFF;
    const uint64_t mantissa = (static_cast<uint64_t>(Big32(p + 2)) << 32) | Big32(p + 6);
    if ((p[0] & 0x80) || mantissa == 0 || exponent < 16383 || exponent > 16383 + 31) return 0;
    return static_cast<uint32_t>(mantissa >> (63 - (exponent - 16383)));
}

int32_t ParseAiff(SoundFileInfo* info, const Image& image)
{
    const bool compressed = Tag(image.bytes + 8, "AIFC");
    const int64_t comm = FindChunk(image, "COMM", true);
    if (comm < 0) {
        ReportError("IFF Chunk %s was not found\n", "COMM");
        return kNotASound;
    }
    const uint8_t* c = image.bytes + comm;
    const uint64_t commEnd = static_cast<uint64_t>(comm) + (compressed ? 30 : 26);
    if (commEnd > image.size || Big32(c + 4) + 8ull < commEnd - comm) return kNotASound;
    const uint32_t channels = Big16(c + 8);
    const uint16_t sampleSize = Big16(c + 14);
    info->rate = ExtendedToUint32(c + 16);
    MarkChannels(info, channels);
    if (!ChannelsOk(channels)) return kNotASound;

    const int64_t ssnd = FindChunk(image, "SSND", true);
    if (ssnd < 0) {
        ReportError("IFF Chunk %s was not found\n", "SSND");
        return kNotASound;
    }
    const uint32_t ssndSize = Big32(image.bytes + ssnd + 4);
    if (ssndSize < 8) return kNotASound;
    uint32_t size = 0;
    if (!PlaceData(info, image, static_cast<uint64_t>(ssnd) + 16, ssndSize - 8, &size)) return kNotASound;
    info->length = size;

    if (!compressed) {
        if (sampleSize != 8 && sampleSize != 16) return kNotASound;
        info->format |= sampleSize == 8 ? kSoundFileS8 : kSoundFileS16BE;
        return kIsSound;
    }
    // AIFF-C is read only for its MACE data ("NONE" included is refused).
    const uint32_t expansion = Tag(c + 26, "MAC6") ? 6 : Tag(c + 26, "MAC3") ? 3 : 0;
    if (expansion == 0 || static_cast<uint64_t>(size) * expansion >= kSoundFileUnknownLength) return kNotASound;
    info->format |= expansion == 6 ? kSoundFileMace6 : kSoundFileMace3;
    info->sourceLength = size;
    info->length = size * expansion;
    return kIsSound;
}

constexpr uint8_t kVocMagic[20] = {'C', 'r', 'e', 'a', 't', 'i', 'v', 'e', ' ', 'V',
                                   'o', 'i', 'c', 'e', ' ', 'F', 'i', 'l', 'e', 0x1A};

int32_t ParseVoc(SoundFileInfo* info, const Image& image)
{
    const uint32_t block = Le16(image.bytes + 20);
    if (block + 16ull > image.size || image.bytes[block] != 9) return kNotASound;
    const uint8_t* b = image.bytes + block;
    const uint32_t blockSize = b[1] | (b[2] << 8) | (b[3] << 16);
    const uint8_t bits = b[8];
    const uint32_t channels = b[9];
    info->rate = Le32(b + 4);
    MarkChannels(info, channels);
    if (blockSize < 12 || !ChannelsOk(channels) || (bits != 8 && bits != 16)) return kNotASound;
    if (!PlaceData(info, image, block + 16ull, blockSize - 12, &info->length)) return kNotASound;
    info->format |= bits == 8 ? kSoundFileU8 : kSoundFileS16LE;
    return kIsSound;
}

// The sample frames of a whole Ogg file: the granule position of its last
// page. 0 when there is no sane one.
uint64_t OggFrames(const Image& image)
{
    for (uint32_t at = image.size - 27;; --at) {
        if (Tag(image.bytes + at, "OggS")) {
            const uint64_t granule = Le64(image.bytes + at + 6);
            return granule == ~0ull ? 0 : granule;
        }
        if (at == 0) return 0;
    }
}

int32_t ParseOgg(SoundFileInfo* info, const Image& image)
{
    static const uint8_t kVorbisId[7] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    const uint8_t* p = image.bytes;
    if (p[26] != 1 || std::memcmp(p + 28, kVorbisId, 7) != 0) return kNotASound;
    const uint32_t channels = p[39];
    info->format = kSoundFileVorbis;
    info->rate = Le32(p + 40);
    info->data = p;
    info->length = kSoundFileUnknownLength;
    MarkChannels(info, channels);
    if (!ChannelsOk(channels)) return kNotASound;
    if (image.fileSize > image.size) return kIsSound;  // the end is not here to look at
    const uint64_t frames = OggFrames(image);
    const uint64_t bytes = frames * 2 * channels;
    if (frames == 0 || bytes >= kSoundFileUnknownLength) return kNotASound;
    info->length = static_cast<uint32_t>(bytes);
    return kIsSound;
}

int32_t Recognise(SoundFileInfo* info, const Image& image)
{
    const uint8_t* p = image.bytes;
    if (image.size > 43 && Tag(p, "RIFF") && Tag(p + 8, "WAVE")) return ParseWave(info, image);
    if (image.size > 11 && Tag(p, "FORM") && (Tag(p + 8, "AIFF") || Tag(p + 8, "AIFC"))) return ParseAiff(info, image);
    if (image.size > 45 && std::memcmp(p, kVocMagic, sizeof kVocMagic) == 0 &&
        Le16(p + 24) == static_cast<uint16_t>(~Le16(p + 22) + 0x1234))
        return ParseVoc(info, image);
    if (image.size > 43 && Tag(p, "OggS")) return ParseOgg(info, image);
    return kNotASound;
}

uint32_t OutputBytesPerFrame(uint16_t format)
{
    switch (SoundFileCode(format)) {
        case kSoundFileS16LE:
        case kSoundFileS16BE:
        case kSoundFileMsAdpcm:
        case kSoundFileMuLaw:
        case kSoundFileALaw:
        case kSoundFileVorbis: return 2 * SoundFileChannels(format);
        default: return SoundFileChannels(format);
    }
}

}  // namespace

int32_t ParseSoundFile(SoundFileInfo* info, const uint8_t* image, uint32_t imageSize, uint32_t fileSize)
{
    *info = SoundFileInfo{};
    if (image == nullptr) return kNotASound;
    const Image whole{image, imageSize, fileSize < imageSize ? imageSize : fileSize};
    if (Recognise(info, whole) != kIsSound) return kNotASound;
    // A rate of 0 would end in a division by its callers.
    if (info->rate == 0) return kNotASound;
    if (info->length != kSoundFileUnknownLength) {
        info->frames = info->length / OutputBytesPerFrame(info->format);
        info->seconds = static_cast<float>(info->frames) / static_cast<float>(info->rate);
    }
    return kIsSound;
}

int32_t ParseSoundFile(SoundFileInfo* info, const uint8_t* image, uint32_t imageSize)
{
    return ParseSoundFile(info, image, imageSize, imageSize);
}
