// MACE 3:1 and 6:1: groups of 2 (3:1) or 1 (6:1) source bytes per channel,
// each giving six 8-bit frames, decoded by the host's codec.
#include <cstring>
#include <new>

#include "host/HostMace.h"
#include "sound/DecoderHandlers.h"

#include "platform/Forbidden.h"

namespace {

// For one or two channels a group takes 1, 2 or 4 source bytes, each of which divides this size,
// so a full buffer holds no partial group.
constexpr uint32_t kSourceBytes = 4096;

// Source bytes gather in source and are decoded either straight into the caller's buffer or, when
// less than a group is wanted, into spill, which later reads empty first.
struct MaceState {
    HostMaceDecoder* decoder;
    uint8_t source[kSourceBytes];  // source bytes not yet decoded
    uint32_t sourceFill;
    // Sized for two channels, the widest group it can take.
    uint8_t spill[kMaceGroupFrames * 2];  // one decoded group, partly served
    uint32_t spillSize;
    // The spill is empty when this equals spillSize.
    uint32_t spillServed;
    // Set when the source reports its end and also when the codec fails; FillSource then reads no
    // more.
    bool sourceEnded;
};

bool IsMace6(const DecoderStream* stream) { return SoundFileCode(stream->format) == kSoundFileMace6; }
uint32_t GroupSourceBytes(const DecoderStream* stream)
{
    return (IsMace6(stream) ? 1 : 2) * SoundFileChannels(stream->format);
}
uint32_t GroupOutputBytes(const DecoderStream* stream) { return kMaceGroupFrames * SoundFileChannels(stream->format); }
MaceState* StateOf(DecoderStream* stream) { return static_cast<MaceState*>(stream->handlerState); }

// Reads until the source buffer holds at least need bytes, the buffer is full
// or nothing more is available now.
void FillSource(DecoderStream* stream, MaceState* state, uint32_t need)
{
    // Without this cap a large request would read past the end of source. The loop in Read comes
    // back for the rest.
    if (need > kSourceBytes) need = kSourceBytes;
    while (state->sourceFill < need && !state->sourceEnded) {
        const int32_t got = stream->read(stream->userData, state->source + state->sourceFill,
                                         static_cast<int32_t>(need - state->sourceFill));
        // Nothing available now is not the end: the bytes gathered so far stay for the next call.
        if (got == 0) return;
        if (got < 0)
            state->sourceEnded = true;
        else
            state->sourceFill += static_cast<uint32_t>(got);
    }
}

// Decodes up to groups whole groups from the front of the source buffer into
// out; the groups decoded.
uint32_t DecodeGroups(DecoderStream* stream, MaceState* state, uint32_t groups, uint8_t* out)
{
    // Rounds down, so a partial group at the end stays in the buffer until its other bytes arrive.
    const uint32_t available = state->sourceFill / GroupSourceBytes(stream);
    if (groups > available) groups = available;
    if (groups == 0) return 0;
    if (HostMace_Decode(state->decoder, state->source, groups, out) < 0) {
        // A codec failure ends the stream: with the source bytes dropped too, Read returns -1 once
        // it has nothing left to serve.
        state->sourceEnded = true;
        state->sourceFill = 0;
        return 0;
    }
    const uint32_t used = groups * GroupSourceBytes(stream);
    // Moves the undecoded rest to the front, where DecodeGroups expects the next group to start
    // and behind which FillSource appends. The ranges can overlap, hence memmove.
    std::memmove(state->source, state->source + used, state->sourceFill - used);
    state->sourceFill -= used;
    return groups;
}

int32_t Read(DecoderStream* stream, uint8_t* buffer, int32_t count)
{
    MaceState* state = StateOf(stream);
    // The state is null after a rewind that could not open a new decoder.
    if (state == nullptr) return -1;
    uint32_t want = static_cast<uint32_t>(count < 0 ? 0 : count);
    if (want > DecoderRemaining(stream)) want = DecoderRemaining(stream);
    if (want == 0 && DecoderRemaining(stream) == 0) return -1;
    const uint32_t groupOut = GroupOutputBytes(stream);
    uint32_t produced = 0;
    while (produced < want) {
        // Spilled bytes come before anything still to be decoded, so they go out first. With 6
        // output bytes to a group and 20 wanted, three groups go directly to buffer, a fourth is
        // spilled, 2 of its bytes are served and 4 wait for the next read.
        if (state->spillServed < state->spillSize) {
            uint32_t take = state->spillSize - state->spillServed;
            if (take > want - produced) take = want - produced;
            std::memcpy(buffer + produced, state->spill + state->spillServed, take);
            state->spillServed += take;
            produced += take;
            continue;
        }
        const uint32_t wholeGroups = (want - produced) / groupOut;
        // Asks for at least one group, since even a single wanted byte needs a whole group
        // decoded.
        FillSource(stream, state, (wholeGroups ? wholeGroups : 1) * GroupSourceBytes(stream));
        if (wholeGroups > 0) {
            // May decode fewer groups than asked, as the source buffer is limited; the loop then
            // goes round again.
            const uint32_t done = DecodeGroups(stream, state, wholeGroups, buffer + produced);
            if (done == 0) break;
            produced += done * groupOut;
        } else {
            if (DecodeGroups(stream, state, 1, state->spill) == 0) break;
            state->spillSize = groupOut;
            state->spillServed = 0;
        }
    }
    stream->delivered += produced;
    // The end is reported only by a read that produced nothing, so bytes served in the same call
    // as the end are not lost.
    if (produced == 0 && state->sourceEnded && state->sourceFill < GroupSourceBytes(stream)) return -1;
    return static_cast<int32_t>(produced);
}

void CloseState(DecoderStream* stream)
{
    MaceState* state = StateOf(stream);
    if (state == nullptr) return;
    HostMace_Close(state->decoder);
    delete state;
    stream->handlerState = nullptr;
}

int32_t Open(DecoderStream* stream)
{
    auto* state = new (std::nothrow) MaceState{};
    if (state == nullptr) return -1;
    // Stored before the decoder is opened so that the failure path can release the state through
    // CloseState.
    stream->handlerState = state;
    state->decoder = HostMace_Open(IsMace6(stream), SoundFileChannels(stream->format));
    if (state->decoder == nullptr) {
        CloseState(stream);
        return -1;
    }
    return kDecoderOutput8;
}

}  // namespace

int32_t DecodeMace(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count)
{
    switch (operation) {
        case kDecoderOpen: return Open(stream);
        case kDecoderClose: CloseState(stream); return 0;
        case kDecoderRead: return Read(stream, buffer, count);
        case kDecoderRewind:
            // The codec's predictors start afresh only in a new decoder.
            CloseState(stream);
            // Open returns the output kind on success, while a rewind reports 0. The new state
            // also drops source and spilled bytes of the old position.
            return Open(stream) < 0 ? -1 : 0;
        default: return 0;
    }
}
