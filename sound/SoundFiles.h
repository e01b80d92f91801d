// Sound file images: the headers of RIFF WAVE, AIFF / AIFF-C, Creative Voice
// and Ogg files read from memory into a SoundFileInfo.
//
// Layouts (offsets in bytes):
//   WAVE   little-endian. "RIFF" at 0, "WAVE" at 8, then chunks {id[4], size
//          u32, body padded to even}. "fmt " body: tag u16 at 0, channels u16
//          at 2, rate u32 at 4, block align u16 at 12, bits u16 at 14; for
//          MS ADPCM (tag 2) samples per block u16 at 18. "data": the samples.
//   AIFF   big-endian. "FORM" at 0, "AIFF" or "AIFC" at 8, then chunks as
//          above. COMM: channels u16 at +8, sample size u16 at +14, rate as
//          an 80-bit IEEE extended at +16, compression id at +26 (AIFF-C
//          only). SSND: offset and block size, samples from +16.
//   VOC    little-endian. "Creative Voice File" and 0x1A (20 bytes), header
//          size u16 at 20, version u16 at 22, check u16 at 24 = ~version +
//          0x1234. The first block: type at 0 (only 9 is read), size u24 at
//          +1, rate u32 at +4, bits at +8, channels at +9, samples from +16.
//   Ogg    "OggS" at 0; with one segment on the first page the Vorbis
//          identification packet starts at 28: channels at 39, rate u32 LE
//          at 40. Each page's granule position (u64 LE at +6) counts the
//          sample frames decoded up to the end of that page.
//
// Every field is read only where it lies inside the image, and the sample
// data must lie inside the file; anything else is "not a sound".
#pragma once
#include <cstdint>

// Format codes, shared with the decoder streams. The low byte holds the code;
// kSoundFileStereo marks two channels.
constexpr uint16_t kSoundFileU8 = 0;       // 8-bit unsigned PCM (WAVE)
constexpr uint16_t kSoundFileS8 = 1;       // 8-bit signed PCM (AIFF)
constexpr uint16_t kSoundFileS16LE = 2;    // WAVE, Creative Voice
constexpr uint16_t kSoundFileS16BE = 3;    // AIFF
constexpr uint16_t kSoundFileMsAdpcm = 4;  // WAVE format tag 2
constexpr uint16_t kSoundFileMuLaw = 7;    // WAVE format tag 7
constexpr uint16_t kSoundFileALaw = 8;     // WAVE format tag 6
constexpr uint16_t kSoundFileMace3 = 9;    // AIFF-C "MAC3"
constexpr uint16_t kSoundFileMace6 = 10;   // AIFF-C "MAC6"
constexpr uint16_t kSoundFileVorbis = 11;  // Ogg Vorbis
constexpr uint16_t kSoundFileStereo = 0x8000;
constexpr uint32_t kSoundFileUnknownLength = 0xFFFFFFFF;

inline uint16_t SoundFileCode(uint16_t format) { return format & 0xFF; }
inline uint32_t SoundFileChannels(uint16_t format) { return (format & kSoundFileStereo) ? 2 : 1; }

struct SoundFileInfo {
    const uint8_t* data;  // first byte of sample data in the image
    uint32_t length;      // bytes of decoded 8- or 16-bit output;
                          // kSoundFileUnknownLength for an Ogg stream whose end
                          // is not in the image
    uint32_t unused[4];
    uint16_t format;           // code | kSoundFileStereo
    uint32_t rate;             // whole hertz, never 0 on success
    uint32_t sourceLength;     // bytes of compressed data (ADPCM, G.711, MACE)
    uint16_t samplesPerBlock;  // MS ADPCM
    uint16_t blockAlign;       // MS ADPCM
    uint32_t frames;           // sample frames; 0 when not known
    float seconds;             // frames / rate
};

// Describes the image: 0 when it is a sound, 1 when it is not. The image is
// the whole file. A missing COMM or SSND chunk of an AIFF file is also
// reported as "IFF Chunk %s was not found\n".
int32_t ParseSoundFile(SoundFileInfo* info, const uint8_t* image, uint32_t imageSize);
// The same for an image that is only the first imageSize bytes of a file of
// fileSize bytes (a streamed track's header block): the headers must lie in
// the image, the sample data may run on to the file's end.
int32_t ParseSoundFile(SoundFileInfo* info, const uint8_t* image, uint32_t imageSize, uint32_t fileSize);
