/*
 * Checks the sound file parser and the stream decoders against images built in memory, so no sound
 * files are needed. Header tests feed whole, cut and malformed images to ParseSoundFile and
 * compare the description it fills in. Decoder tests take such a description, parsed or made by
 * hand, open a stream on it with a read routine over memory and collect the output until the
 * stream ends. The read routine hands out small pieces and sometimes nothing, and the tests vary
 * the piece sizes, because the decoded bytes must not depend on how the data arrive. Expected
 * samples are worked out by hand, from formulas or, for Ogg, from the sine that was encoded.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "sound/DecoderHandlers.h"
#include "sound/SoundFiles.h"
#include "sound/StreamDecoders.h"
#include "tests/sound/SoundFileImages.h"

#include "platform/Forbidden.h"

namespace {

// --- Headers -------------------------------------------------------------------------

struct HeaderCase {
    const char* name;
    Bytes image;
    // 0 for an accepted file, 1 for a refused one. Refused rows still state the fields below,
    // since the test also pins what the parser leaves there.
    int32_t result;
    uint16_t format;
    uint32_t rate;
    // Bytes after decoding, not bytes in the file: 1000 bytes of mu-law give 2000.
    uint32_t length;
    uint32_t frames;
    // Compared in accepted rows only.
    uint32_t dataOffset;
};

WaveLayout Wave(uint16_t tag, uint16_t channels, uint16_t bits, uint32_t dataBytes)
{
    WaveLayout s;
    s.tag = tag;
    s.channels = channels;
    s.bits = bits;
    s.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    s.dataBytes = dataBytes;
    return s;
}

// Wave would work out a block align of 4 / 8 = 0 for mono, so the real one is set afterwards. A
// nonzero samplesPerBlock also makes WaveImage write the longer fmt chunk, which puts the data at
// byte 48.
WaveLayout Adpcm(uint16_t channels, uint16_t blockAlign, uint16_t samplesPerBlock, uint32_t dataBytes)
{
    WaveLayout s = Wave(2, channels, 4, dataBytes);
    s.blockAlign = blockAlign;
    s.samplesPerBlock = samplesPerBlock;
    return s;
}

// A size below the image's own drops its tail, as in a file cut short; a larger one would add zero
// bytes.
Bytes Cut(Bytes b, size_t size)
{
    b.resize(size);
    return b;
}

// Works on its own copy, so one base layout can serve many rows, each with a single change.
template <typename Layout, typename Change>
Layout With(Layout s, Change change)
{
    change(s);
    return s;
}

std::vector<HeaderCase> HeaderCases()
{
    const WaveLayout stereo16 = Wave(1, 2, 16, 4000);
    const AiffLayout aiff = With(AiffLayout{}, [](AiffLayout& s) { s.dataBytes = 600; });
    const AiffLayout aifc = With(aiff, [](AiffLayout& s) {
        s.aifc = true;
        s.sampleSize = 8;
    });
    // In format, 0x8000 marks stereo and the low bits hold the code. The partial ADPCM block has
    // 93 bytes of codes, so 186 samples plus the 2 in its header; 1500 + 188 = 1688 frames, or
    // 3376 bytes. MAC6 turns each byte into 6 samples: 600 bytes give 3600.
    return {
        {"wave 16-bit stereo", WaveImage(stereo16), 0, 0x8002, 22050, 4000, 1000, 44},
        {"wave 8-bit mono", WaveImage(Wave(1, 1, 8, 301)), 0, 0, 22050, 301, 301, 44},
        {"wave fact before data", WaveImage(With(stereo16, [](WaveLayout& s) { s.chunksBetween = {"fact"}; })), 0,
         0x8002, 22050, 4000, 1000, 56},
        {"wave list and fact before data",
         WaveImage(With(stereo16,
                        [](WaveLayout& s) {
                            // Two chunks of 8 + 4 bytes move the data from 44 to 68.
                            s.chunksBetween = {"LIST", "fact"};
                        })),
         0, 0x8002, 22050, 4000, 1000, 68},
        {"wave data claims more than the file",
         WaveImage(With(stereo16, [](WaveLayout& s) { s.declaredData = 1000000; })), 0, 0x8002, 22050, 4000, 1000, 44},
        {"wave mu-law frames are not doubled", WaveImage(Wave(7, 1, 8, 1000)), 0, 7, 22050, 2000, 1000, 44},
        {"wave a-law stereo", WaveImage(Wave(6, 2, 8, 1000)), 0, 0x8008, 22050, 2000, 500, 44},
        {"wave a-law with 16 bits", WaveImage(Wave(6, 1, 16, 1000)), 1, 0, 22050, 1000, 0, 0},
        // 3 whole blocks of 500 samples, then 100 bytes: 7 of header and 93 of codes.
        {"adpcm mono with a partial block", WaveImage(Adpcm(1, 256, 500, 868)), 0, 4, 22050, 3376, 1688, 48},
        {"adpcm stereo exact blocks", WaveImage(Adpcm(2, 512, 500, 1024)), 0, 0x8004, 22050, 4000, 1000, 48},
        {"adpcm block align 0", WaveImage(Adpcm(1, 0, 500, 868)), 1, 0, 22050, 868, 0, 0},
        {"adpcm samples per block 0", WaveImage(Adpcm(1, 256, 0, 868)), 1, 0, 22050, 868, 0, 0},
        {"adpcm too many samples per block", WaveImage(Adpcm(1, 256, 9000, 868)), 1, 0, 22050, 868, 0, 0},
        {"adpcm with 8 bits, stereo still marked",
         WaveImage(With(Adpcm(2, 512, 500, 1024), [](WaveLayout& s) { s.bits = 8; })), 1, 0x8000, 22050, 1024, 0, 0},
        {"wave rate 0", WaveImage(With(stereo16, [](WaveLayout& s) { s.rate = 0; })), 1, 0x8002, 0, 4000, 0, 44},
        {"wave with 3 channels", WaveImage(Wave(1, 3, 16, 600)), 1, 0, 22050, 0, 0, 0},
        {"40 bytes of riff", Cut(WaveImage(Wave(1, 1, 8, 0)), 40), 1, 0, 0, 0, 0, 0},
        {"aiff 16-bit", AiffImage(aiff), 0, 3, 22050, 600, 300, 54},
        {"aiff 8-bit stereo, rate truncated",
         AiffImage(With(aiff,
                        [](AiffLayout& s) {
                            s.channels = 2;
                            // 8-bit AIFF samples are signed, so the expected code is 1 and not the
                            // 0 of 8-bit wave; with the stereo bit that is 0x8001.
                            s.sampleSize = 8;
                            s.rate = 22254.545;
                        })),
         0, 0x8001, 22254, 600, 300, 54},
        {"aifc none", AiffImage(aifc), 1, 0, 22050, 600, 0, 60},
        {"aifc mac6", AiffImage(With(aifc, [](AiffLayout& s) { s.compression = "MAC6"; })), 0, 10, 22050, 3600, 3600,
         60},
        {"aifc mac3 stereo",
         AiffImage(With(aifc,
                        [](AiffLayout& s) {
                            // A stereo group takes 2 bytes per channel and gives 6 frames: 600 / 4
                            // = 150 groups, 900 frames, 1800 bytes.
                            s.compression = "MAC3";
                            s.channels = 2;
                        })),
         0, 0x8009, 22050, 1800, 900, 60},
        {"aiff without comm", AiffImage(With(aiff, [](AiffLayout& s) { s.withComm = false; })), 1, 0, 0, 0, 0, 0},
        {"aiff without ssnd", AiffImage(With(aiff, [](AiffLayout& s) { s.withSsnd = false; })), 1, 0, 22050, 0, 0, 0},
        {"aiff ssnd size below its header", AiffImage(With(aiff, [](AiffLayout& s) { s.declaredSsnd = 4; })), 1, 0,
         22050, 0, 0, 0},
        {"aiff rate 0", AiffImage(With(aiff, [](AiffLayout& s) { s.rate = 0; })), 1, 3, 0, 600, 0, 54},
        {"voc 8-bit", VocImage({}), 0, 0, 11025, 100, 100, 42},
        {"voc 16-bit stereo",
         VocImage(With(VocLayout{},
                       [](VocLayout& s) {
                           // With 2 channels a frame takes 4 bytes, so the default 100 bytes of
                           // data hold 25 frames.
                           s.bits = 16;
                           s.channels = 2;
                       })),
         0, 0x8002, 11025, 100, 25, 42},
        {"voc first block of type 1", VocImage(With(VocLayout{}, [](VocLayout& s) { s.blockType = 1; })), 1, 0, 0, 0, 0,
         0},
        {"voc with a bad check word",
         [] {
             Bytes b = VocImage({});
             // Byte 24 is the low byte of the check word, after 20 bytes of magic, the header size
             // and the version. One flipped bit must be enough for a refusal.
             b[24] ^= 1;
             return b;
         }(),
         1, 0, 0, 0, 0, 0},
        {"empty", Bytes{}, 1, 0, 0, 0, 0, 0},
    };
}

// Runs each row through ParseSoundFile and compares result, format, rate, length and frames,
// whether or not the file is accepted.
TEST(SoundFileHeaders, TableOfGoodAndMalformedHeaders)
{
    for (const HeaderCase& c : HeaderCases()) {
        SCOPED_TRACE(c.name);
        SoundFileInfo info;
        // Filled with junk so that a field the parser forgets to set shows up as 0xAB bytes; the
        // zeros expected in refused rows must really be written.
        std::memset(&info, 0xAB, sizeof info);
        // For the empty row this may be a null pointer, passed with size 0.
        const uint8_t* image = c.image.data();
        ASSERT_EQ(ParseSoundFile(&info, image, static_cast<uint32_t>(c.image.size())), c.result);
        EXPECT_EQ(info.format, c.format);
        EXPECT_EQ(info.rate, c.rate);
        EXPECT_EQ(info.length, c.length);
        EXPECT_EQ(info.frames, c.frames);
        // Refused rows stop here: their data pointer is not checked, and a rate of 0 would make
        // the division below meaningless.
        if (c.result == 0) {
            EXPECT_EQ(info.data - image, c.dataOffset);
            EXPECT_FLOAT_EQ(info.seconds, static_cast<float>(c.frames) / static_cast<float>(c.rate));
            // Codes 0 to 3 are stored as they are, so length also counts bytes in the file. For
            // higher codes length is the decoded size and may exceed the file, so sourceLength is
            // the one that has to fit.
            EXPECT_LE(info.data - image + (SoundFileCode(info.format) <= 3 ? info.length : info.sourceLength),
                      c.image.size());
        }
    }
}

TEST(SoundFileHeaders, SixteenBitStereoSecondsAndAdpcmGeometry)
{
    const Bytes image = WaveImage(Wave(1, 2, 16, 4000));
    SoundFileInfo info{};
    ASSERT_EQ(ParseSoundFile(&info, image.data(), static_cast<uint32_t>(image.size())), 0);
    // 4000 bytes at 4 per frame are 1000 frames, and 1000 / 22050 = 0.04535 s.
    EXPECT_NEAR(info.seconds, 0.04535, 0.00001);

    const Bytes adpcm = WaveImage(Adpcm(1, 256, 500, 868));
    ASSERT_EQ(ParseSoundFile(&info, adpcm.data(), static_cast<uint32_t>(adpcm.size())), 0);
    // sourceLength keeps the 868 bytes in the file, while length for this same image is 3376
    // decoded bytes.
    EXPECT_EQ(info.sourceLength, 868u);
    EXPECT_EQ(info.samplesPerBlock, 500u);
    EXPECT_EQ(info.blockAlign, 256u);
}

TEST(SoundFileHeaders, AStreamedHeaderBlockMayLeaveItsDataInTheFile)
{
    const Bytes image = WaveImage(Wave(1, 1, 16, 100000));
    SoundFileInfo info{};
    // On its own the first block is a cut file: only the data present count.
    ASSERT_EQ(ParseSoundFile(&info, image.data(), 4096), 0);
    // The chunk claims 100000 bytes, but the call was told of 4096 in all, 44 of them header.
    EXPECT_EQ(info.length, 4096u - 44u);
    // As the start of the whole file the data run on.
    ASSERT_EQ(ParseSoundFile(&info, image.data(), 4096, static_cast<uint32_t>(image.size())), 0);
    // The fourth argument gives the size of the whole file, so the claimed size is accepted though
    // most of the data lie beyond the block passed in.
    EXPECT_EQ(info.length, 100000u);
    EXPECT_EQ(info.frames, 50000u);
}

// --- Ogg Vorbis --------------------------------------------------------------------

// A sine of the given frames encoded with the Vorbis encoder into one Ogg
// stream; the source samples in sine.
Bytes EncodeOggSine(uint32_t channels, uint32_t rate, uint32_t frames, std::vector<float>* sine)
{
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Variable bit rate at quality 0.4. The tests compare levels and lengths, not exact samples,
    // because the coding is lossy.
    EXPECT_EQ(vorbis_encode_init_vbr(&vi, static_cast<long>(channels), static_cast<long>(rate), 0.4f), 0);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed serial number, since a single stream needs nothing unique.
    ogg_stream_init(&os, 1234);
    Bytes out;
    ogg_page og;
    // Moves finished pages from the Ogg stream to out, copying them because the page points into
    // the stream's own buffers. With flush a page comes out even when it is not full; without it,
    // packets wait for more data.
    auto takePages = [&](bool flush) {
        while (flush ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            out.insert(out.end(), og.header, og.header + og.header_len);
            out.insert(out.end(), og.body, og.body + og.body_len);
        }
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // The format wants audio to begin on a fresh page, so the header packets are flushed before
    // any audio packet goes in.
    takePages(true);
    sine->clear();
    for (uint32_t i = 0; i < frames; ++i) sine->push_back(0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / rate));
    // The buffer belongs to the encoder and has room for all frames at once; vorbis_analysis_wrote
    // then says how many were filled.
    float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(frames));
    for (uint32_t ch = 0; ch < channels; ++ch) std::memcpy(buffer[ch], sine->data(), frames * sizeof(float));
    vorbis_analysis_wrote(&vd, static_cast<int>(frames));
    // Writing 0 frames marks the end of the stream. Without it the encoder would hold back the
    // last blocks, and the final page would not carry the true frame count that the tests expect.
    vorbis_analysis_wrote(&vd, 0);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        // No packet is asked for here because the bitrate manager hands them out below, possibly
        // none for a block or several.
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &packet)) ogg_stream_packetin(&os, &packet);
    }
    takePages(true);
    // The order matters: the block and the encoder state refer to vi, so vi is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// A read routine over bytes in memory that hands out at most limit bytes per
// call, and now and then nothing at all.
struct MemorySource {
    // Borrowed; the vector behind it must outlive the stream.
    const uint8_t* bytes;
    size_t size;
    // Position of the next byte. Setting it back to 0 rewinds the source.
    size_t at;
    int32_t limit;
    int calls;
};

int32_t ReadMemory(void* userData, uint8_t* buffer, int32_t count)
{
    auto* source = static_cast<MemorySource*>(userData);
    // Every fifth call gives 0, meaning nothing yet, which a decoder must not take for the end.
    // The test comes before the end check, so even a source that has run out answers 0 now and
    // then instead of -1.
    if (++source->calls % 5 == 0) return 0;
    if (source->at >= source->size) return -1;
    size_t n = source->size - source->at;
    // The smallest of what is left, what was asked for and limit wins: with 10 bytes left, a count
    // of 8 and a limit of 3, the call gives 3.
    if (n > static_cast<size_t>(count)) n = static_cast<size_t>(count);
    if (n > static_cast<size_t>(source->limit)) n = static_cast<size_t>(source->limit);
    std::memcpy(buffer, source->bytes + source->at, n);
    source->at += n;
    return static_cast<int32_t>(n);
}

// Opens a stream over the data the description names and reads it to its end
// in pieces of at most chunk bytes (0 results are retried, as the owner would
// on its next pass).
Bytes DecodeAll(const SoundFileInfo& info, const Bytes& file, int32_t sourceLimit, int32_t chunk,
                int32_t* kind = nullptr)
{
    // info.data must point into file, as the parser leaves it; the source then starts at the first
    // data byte and runs to the end of the file, past the described length if there is more.
    const size_t offset = static_cast<size_t>(info.data - file.data());
    MemorySource source{file.data() + offset, file.size() - offset, 0, sourceLimit, 0};
    DecoderStream stream;
    const int32_t opened = OpenDecoderStream(&stream, &info, file.data(), 131072, ReadMemory, &source);
    // The result is passed on unchecked. If the open failed, the first read gives -1 and the
    // output stays empty.
    if (kind) *kind = opened;
    Bytes out;
    std::vector<uint8_t> piece(static_cast<size_t>(chunk));
    // Counts empty reads in a row and starts again after any data. A decoder that never reports
    // its end thus stops the loop after 100 of them instead of hanging the test.
    for (int idle = 0; idle < 100;) {
        const int32_t got = ReadDecoderStream(&stream, piece.data(), chunk);
        if (got < 0) break;
        idle = got == 0 ? idle + 1 : 0;
        out.insert(out.end(), piece.begin(), piece.begin() + got);
    }
    CloseDecoderStream(&stream);
    return out;
}

// An odd last byte is dropped. The bytes are taken in the host's order, and memcpy avoids reading
// int16_t through a byte pointer.
std::vector<int16_t> AsSamples(const Bytes& bytes)
{
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The vector must not be empty, or the division is 0 / 0.
double Rms(const std::vector<double>& v)
{
    double sum = 0;
    for (double x : v) sum += x * x;
    return std::sqrt(sum / static_cast<double>(v.size()));
}

// Encodes one second of sine in mono and in stereo, then checks both the parsed description and
// the level of the decoded sound.
TEST(SoundFileOgg, EncodedSineParsesAndDecodes)
{
    for (uint32_t channels : {1u, 2u}) {
        SCOPED_TRACE(channels);
        std::vector<float> sine;
        const Bytes ogg = EncodeOggSine(channels, 22050, 22050, &sine);
        SoundFileInfo info{};
        ASSERT_EQ(ParseSoundFile(&info, ogg.data(), static_cast<uint32_t>(ogg.size())), 0);
        EXPECT_EQ(SoundFileCode(info.format), kSoundFileVorbis);
        EXPECT_EQ(SoundFileChannels(info.format), channels);
        EXPECT_EQ(info.rate, 22050u);
        EXPECT_EQ(info.frames, 22050u);
        EXPECT_EQ(info.length, 22050u * 2 * channels);
        EXPECT_NEAR(info.seconds, 1.0f, 1e-6);

        // Only the first block of a longer file: the length is not known yet.
        SoundFileInfo head{};
        // An Ogg stream gives its total in the position of its last page, which this block does
        // not hold.
        ASSERT_EQ(ParseSoundFile(&head, ogg.data(), 4096, static_cast<uint32_t>(ogg.size())), 0);
        EXPECT_EQ(head.length, kSoundFileUnknownLength);
        EXPECT_EQ(head.frames, 0u);

        int32_t kind = -1;
        const std::vector<int16_t> pcm = AsSamples(DecodeAll(info, ogg, 1000, 3000, &kind));
        EXPECT_EQ(kind, kDecoderOutput16);
        ASSERT_EQ(pcm.size(), 22050u * channels);
        std::vector<double> decoded, source;
        // The ends are left out so that the start and stop of the encoded sound do not affect the
        // level.
        for (size_t i = 2000; i < 20000; ++i) {
            // Takes the last channel of each frame: in stereo, frame 2000 is read at index 4001. A
            // decoder that filled just the left channel would fail here.
            decoded.push_back(pcm[i * channels + channels - 1] / 32767.0);
            source.push_back(sine[i]);
        }
        // Compares loudness only: the two levels may differ by 1 dB, a factor of about 1.12.
        EXPECT_NEAR(20 * std::log10(Rms(decoded) / Rms(source)), 0.0, 1.0);
    }
}

TEST(SoundFileOgg, BrokenStreamEndsWithoutSound)
{
    std::vector<float> sine;
    // Parsed while still intact, then garbled in place, so info.data stays valid and the damage is
    // met by the decoder, not by the parser.
    Bytes ogg = EncodeOggSine(1, 22050, 4000, &sine);
    SoundFileInfo info{};
    ASSERT_EQ(ParseSoundFile(&info, ogg.data(), static_cast<uint32_t>(ogg.size())), 0);
    // Garble everything after the identification header.
    for (size_t i = 60; i < ogg.size(); ++i) ogg[i] = static_cast<uint8_t>(i * 13);
    EXPECT_TRUE(DecodeAll(info, ogg, 4096, 4096).empty());
}

// --- Plain and table decoders --------------------------------------------------------

SoundFileInfo Describe(uint16_t format, uint32_t length, const Bytes& data)
{
    // Fields not set below stay zero, block geometry included, which the plain and table formats
    // do without. AdpcmInfo adds the geometry.
    SoundFileInfo info{};
    // Points into the caller's vector, which must therefore outlive the description.
    info.data = data.data();
    info.format = format;
    info.length = length;
    info.rate = 22050;
    return info;
}

struct DecodeCase {
    const char* name;
    uint16_t format;
    Bytes source;
    // Decoded bytes wanted, as in SoundFileInfo: 4 bytes of mu-law need 8 here, and a smaller
    // value ends the stream early.
    uint32_t length;
    int32_t kind;
    Bytes expected;
};

Bytes Le16Bytes(std::initializer_list<int16_t> samples)
{
    Bytes b;
    for (int16_t s : samples) PutLe16(b, static_cast<uint16_t>(s));
    return b;
}

// Each case is decoded with three output sizes, and all must give the same bytes and the same
// kind.
TEST(StreamDecoders, PlainAndTableFormatsProduceTheExpectedSamples)
{
    const DecodeCase cases[] = {
        {"8-bit unsigned", 0, {0, 128, 255, 7}, 4, kDecoderOutput8, {0, 128, 255, 7}},
        {"8-bit signed flips the top bit", 1, {0, 0x80, 0x7F, 0xFF}, 4, kDecoderOutput8, {0x80, 0, 0xFF, 0x7F}},
        {"unused codes copy", 6, {1, 2, 3}, 3, kDecoderOutput8, {1, 2, 3}},
        {"16-bit little-endian drops the odd byte", 2, {1, 2, 3, 4, 5}, 5, kDecoderOutput16, {1, 2, 3, 4}},
        {"16-bit big-endian", 3, {0x12, 0x34, 0xFF, 0xFE}, 4, kDecoderOutput16, Le16Bytes({0x1234, -2})},
        {"stops at the described length", 0, {1, 2, 3, 4}, 2, kDecoderOutput8, {1, 2}},
        {"mu-law", 7, {0x00, 0xFF, 0x80, 0x7F}, 8, kDecoderOutput16, Le16Bytes({-32124, 0, 32124, 0})},
        {"a-law", 8, {0xD5, 0x55, 0x80, 0x2A}, 8, kDecoderOutput16, Le16Bytes({8, -8, 5504, -32256})},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundFileInfo info = Describe(c.format, c.length, c.source);
        // 2 holds one 16-bit sample, 3 does not divide into whole samples, and 4096 takes
        // everything at once. The source limit of 3 also splits 16-bit samples between reads.
        for (int32_t chunk : {2, 3, 4096}) {
            int32_t kind = -1;
            EXPECT_EQ(DecodeAll(info, c.source, 3, chunk, &kind), c.expected) << "chunk " << chunk;
            EXPECT_EQ(kind, c.kind);
        }
    }
}

// The G.711 expansion rules written out from the standard's segment tables.
TEST(StreamDecoders, G711TablesFollowTheStandard)
{
    for (int code = 0; code < 256; ++code) {
        // Mu-law codes are stored inverted. Code 0x00 becomes 0xFF: (15 x 8 + 132) << 7 = 32256,
        // less 132 is 32124, and the set top bit makes it negative.
        const int u = ~code & 0xFF;
        const int mu = ((((u & 0x0F) << 3) + 0x84) << ((u >> 4) & 7)) - 0x84;
        EXPECT_EQ(MuLawToLinear(static_cast<uint8_t>(code)), (u & 0x80) ? -mu : mu) << code;
        // A-law flips alternate bits. Code 0x80 becomes 0xD5: segment 5, low bits 5, so (80 + 264)
        // << 4 = 5504. Here a set top bit means positive, the reverse of the inverted mu-law code.
        const int a = code ^ 0x55;
        const int segment = (a >> 4) & 7;
        const int magnitude = segment == 0 ? ((a & 0x0F) << 4) + 8 : (((a & 0x0F) << 4) + 0x108) << (segment - 1);
        EXPECT_EQ(ALawToLinear(static_cast<uint8_t>(code)), (a & 0x80) ? magnitude : -magnitude) << code;
    }
}

TEST(StreamDecoders, SilenceAndStreamsWithoutAHandler)
{
    // Unsigned 8-bit sound rests at its middle value, signed 16-bit sound at zero.
    EXPECT_EQ(SilenceByte(kDecoderOutput8), 128);
    EXPECT_EQ(SilenceByte(kDecoderOutput16), 0);
    // A zeroed stream that was never opened must read as ended and still accept a close.
    DecoderStream stream{};
    uint8_t byte = 0;
    EXPECT_EQ(ReadDecoderStream(&stream, &byte, 1), -1);
    CloseDecoderStream(&stream);
}

// --- MS ADPCM ------------------------------------------------------------------------

// A mono block: predictor index, delta, newer and older samples, then codes.
Bytes AdpcmBlock(uint8_t index, int16_t delta, int16_t newer, int16_t older, const Bytes& codes)
{
    // The braces make a vector of one byte with the value index; parentheses would make index zero
    // bytes.
    Bytes b{index};
    PutLe16(b, static_cast<uint16_t>(delta));
    PutLe16(b, static_cast<uint16_t>(newer));
    PutLe16(b, static_cast<uint16_t>(older));
    b.insert(b.end(), codes.begin(), codes.end());
    return b;
}

// Works out the samples a block holds: 2 in the header and 2 per code byte, shared by the
// channels. Mono with 9 bytes gives 2 + 2 x 2 = 6, stereo with 15 gives 2 + 1 x 2 / 2 = 3.
// blockAlign must cover the 7 header bytes per channel.
SoundFileInfo AdpcmInfo(const Bytes& data, uint16_t channels, uint16_t blockAlign, uint32_t length)
{
    SoundFileInfo info = Describe(channels == 2 ? 0x8004 : 4, length, data);
    info.blockAlign = blockAlign;
    info.samplesPerBlock = static_cast<uint16_t>(2 + (blockAlign - 7 * channels) * 2 / channels);
    return info;
}

TEST(StreamDecoders, MsAdpcmBlocks)
{
    // Index 1 (coefficients 512, -256), delta 16, newer 100, older 50.
    // Code 1: 2 x 100 - 50 + 16 = 166, delta 230 x 16 / 256 = 14 -> 16.
    // Code 15 (-1): 2 x 166 - 100 - 16 = 216. Code 7: 2 x 216 - 166 + 7 x 16 = 378, delta 614 x 16 / 256 = 38.
    // Code 8 (-8): 2 x 378 - 216 - 8 x 38 = 236.
    const Bytes first = AdpcmBlock(1, 16, 100, 50, {0x1F, 0x78});
    // The format has seven standard predictors, 0 to 6. This block must give no samples, and
    // decoding must go on with the next one: in expected, 236 is followed directly by the 9 of the
    // last block.
    const Bytes predictorSeven = AdpcmBlock(7, 16, 1, 2, {0x11, 0x11});
    const Bytes partial = AdpcmBlock(0, 16, -5, 9, {0x10});  // the file's last 8 bytes
    Bytes data = first;
    data.insert(data.end(), predictorSeven.begin(), predictorSeven.end());
    data.insert(data.end(), partial.begin(), partial.end());
    // coefficients 256, 0: -5 + 16 = 11, then 11 + 0 = 11.
    const Bytes expected = Le16Bytes({50, 100, 166, 216, 378, 236, 9, -5, 11, 11});
    // The length allows 16 samples but the blocks yield 10, so here the stream ends because the
    // source runs out.
    const SoundFileInfo info = AdpcmInfo(data, 1, 9, 2 * 16);
    for (int32_t chunk : {2, 6, 4096}) EXPECT_EQ(DecodeAll(info, data, 3, chunk), expected) << chunk;

    // Stereo: headers interleaved, high nibble left.
    Bytes stereo{0, 0};
    // Two deltas, then the newer pair, then the older pair. The older samples are put out first,
    // so the output begins with 500, -500.
    for (int16_t v : {16, 16, 1000, -1000, 500, -500}) PutLe16(stereo, static_cast<uint16_t>(v));
    // Left code 1 gives 1000 + 16 = 1016, right code 15 (-1) gives -1000 - 16 = -1016.
    stereo.push_back(0x1F);
    const SoundFileInfo stereoInfo = AdpcmInfo(stereo, 2, 15, 12);
    EXPECT_EQ(DecodeAll(stereoInfo, stereo, 4096, 4096), Le16Bytes({500, -500, 1000, -1000, 1016, -1016}));
}

TEST(StreamDecoders, MsAdpcmGeometryFromTheFileIsChecked)
{
    const Bytes data(64, 0);
    SoundFileInfo info = AdpcmInfo(data, 1, 11, 100);
    // The geometry was valid until here, 10 samples in 11 bytes, so the zero alone must cause the
    // refusal.
    info.samplesPerBlock = 0;
    DecoderStream stream;
    // The source is null and ReadMemory would dereference it, so the open has to refuse the
    // geometry before it reads anything.
    EXPECT_EQ(OpenDecoderStream(&stream, &info, data.data(), 0, ReadMemory, nullptr), -1);
    uint8_t out[8];
    // After a failed open the stream must still be readable, giving the end at once.
    EXPECT_EQ(ReadDecoderStream(&stream, out, 8), -1);
    // Now the sample count is right again and the block align is the bad value.
    info.samplesPerBlock = 10;
    info.blockAlign = 0;
    EXPECT_EQ(OpenDecoderStream(&stream, &info, data.data(), 0, ReadMemory, nullptr), -1);
}

// --- MACE ---------------------------------------------------------------------------

TEST(StreamDecoders, MaceGroupsOfSixAndRewind)
{
    for (uint16_t format : {uint16_t{9}, uint16_t{10}, uint16_t{0x8009}, uint16_t{0x800A}}) {
        SCOPED_TRACE(format);
        const uint32_t channels = SoundFileChannels(format);
        // Code 9 packs 6 samples into 2 bytes per channel, code 10 into 1. Stereo with code 9 thus
        // takes 4 bytes per group.
        const uint32_t groupSource = (SoundFileCode(format) == 9 ? 2 : 1) * channels;
        Bytes data(groupSource * 50 + 1, 0);  // 50 groups and a stray byte
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37);
        const SoundFileInfo info = Describe(format, 50 * 6 * channels, data);
        int32_t kind = -1;
        const Bytes whole = DecodeAll(info, data, 4096, 4096, &kind);
        EXPECT_EQ(kind, kDecoderOutput8);
        // The stray last byte is no full group and must add nothing.
        EXPECT_EQ(whole.size(), 50u * 6 * channels);
        // Reads of any size give the same samples, spilling partial groups.
        EXPECT_EQ(DecodeAll(info, data, 3, 5, nullptr), whole);

        // Zero bytes should decode to near silence; a deviation of 2 from the midpoint 128 is
        // allowed.
        Bytes silence(groupSource * 10, 0);
        const Bytes quiet = DecodeAll(Describe(format, 60 * channels, silence), silence, 4096, 4096);
        ASSERT_EQ(quiet.size(), 60u * channels);
        for (uint8_t s : quiet) EXPECT_NEAR(s, 128, 2);
    }
}

// Plays each source twice through one stream with a rewind between; any decoder state that
// survived the rewind would make the second run differ.
TEST(StreamDecoders, RewindRestartsEveryHandlerIdentically)
{
    std::vector<float> sine;
    const Bytes ogg = EncodeOggSine(1, 11025, 3000, &sine);
    SoundFileInfo oggInfo{};
    ASSERT_EQ(ParseSoundFile(&oggInfo, ogg.data(), static_cast<uint32_t>(ogg.size())), 0);
    const Bytes mace(200, 0x5A);
    // One block of 11 bytes: 2 header samples and 8 codes, so 10 samples or 20 bytes, the length
    // given below.
    const Bytes adpcm = AdpcmBlock(1, 16, 100, 50, {0x1F, 0x78, 0x33, 0x44});
    struct Source {
        SoundFileInfo info;
        const Bytes* file;
    } sources[] = {{oggInfo, &ogg}, {Describe(10, 1200, mace), &mace}, {AdpcmInfo(adpcm, 1, 11, 20), &adpcm}};
    for (const Source& s : sources) {
        SCOPED_TRACE(SoundFileCode(s.info.format));
        const size_t offset = static_cast<size_t>(s.info.data - s.file->data());
        MemorySource memory{s.file->data() + offset, s.file->size() - offset, 0, 700, 0};
        DecoderStream stream;
        // A successful open returns the output kind, which is not negative.
        ASSERT_GE(OpenDecoderStream(&stream, &s.info, s.file->data(), 0, ReadMemory, &memory), 0);
        Bytes runs[2];
        for (Bytes& run : runs) {
            uint8_t piece[500];
            for (int idle = 0; idle < 50;) {
                const int32_t got = ReadDecoderStream(&stream, piece, sizeof piece);
                if (got < 0) break;
                idle = got == 0 ? idle + 1 : 0;
                run.insert(run.end(), piece, piece + got);
            }
            // The read routine has no way to seek, so the source's owner must move it back as well
            // as rewinding the stream. The call counter is left alone, so the empty reads may fall
            // elsewhere in the second run and the output must still match.
            memory.at = 0;
            RewindDecoderStream(&stream);
            EXPECT_EQ(stream.delivered, 0u);
        }
        // Without this, two runs that both gave nothing would pass as identical.
        EXPECT_FALSE(runs[0].empty());
        EXPECT_EQ(runs[0], runs[1]);
        CloseDecoderStream(&stream);
    }
}

}  // namespace
