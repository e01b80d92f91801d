// `snd ` resources over arbitrary bytes, read both as resources and as raw
// sound headers. A sample that comes out must be whole: its header as the
// mixer expects it and every code readable by the mixing step.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/PlatformHandle.h"
#include "sound/SoundMixer.h"
#include "sound/SoundResources.h"

namespace {

void Check(SoundSample* sample)
{
    if (sample == nullptr) return;
    if (std::memcmp(sample->header.signature, "asnd", 4) != 0 || sample->header.sampleCount % 8 != 0) __builtin_trap();
    // Decode the whole sample at a step that reads every code.
    SoundDecoderState state{};
    state.length = sample->header.sampleCount;
    std::vector<int16_t> block(2 * 256);
    while (Sound_MixVoiceIMA(SoundSampleData(sample), block.data(), 256, 0x1000, &state, 128, 128) == 0) {}
    Platform_DisposePtr(sample);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    for (uint8_t raw = 0; raw < 2; ++raw) {
        PlatformHandle h =
            size != 0 ? Platform_NewHandleFromBytes(data, static_cast<uint32_t>(size)) : Platform_NewHandle(0);
        if (h == nullptr) return 0;
        Sound_FindSndHeader(h);
        Check(LoadSndResource(h, raw));
        Platform_DisposeHandle(h);
    }
    return 0;
}
