// The audio device on SDL2. SDL runs the callback on its own thread with
// exactly one block; SDL_CloseAudioDevice returns only once the callback has
// finished, which is what lets the mixer free its state afterwards.
#include "host/HostAudio.h"

#include <SDL.h>

#include <atomic>

namespace {

SDL_AudioDeviceID device = 0;
HostAudioProc deviceProc = nullptr;
std::atomic<uint32_t> volume{kHostAudioMaxVolume | kHostAudioMaxVolume << 16};  // left | right << 16

void ScaleFrames(int16_t* frames, uint32_t count, int32_t left, int32_t right)
{
    for (uint32_t i = 0; i < count; ++i) {
        frames[2 * i] = static_cast<int16_t>(frames[2 * i] * left / kHostAudioMaxVolume);
        frames[2 * i + 1] = static_cast<int16_t>(frames[2 * i + 1] * right / kHostAudioMaxVolume);
    }
}

void AudioCallback(void*, Uint8* stream, int len)
{
    auto* frames = reinterpret_cast<int16_t*>(stream);
    const uint32_t count = static_cast<uint32_t>(len) / 4;
    deviceProc(frames, count);
    const uint32_t both = volume.load(std::memory_order_relaxed);
    const int32_t left = static_cast<int32_t>(both & 0xFFFF);
    const int32_t right = static_cast<int32_t>(both >> 16);
    if (left != kHostAudioMaxVolume || right != kHostAudioMaxVolume) ScaleFrames(frames, count, left, right);
}

}  // namespace

bool HostAudio_Available()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return true;
}

bool HostAudio_Open(uint32_t rate, uint32_t blockFrames, HostAudioProc proc)
{
    if (device != 0 || proc == nullptr || rate == 0 || rate > INT32_MAX || blockFrames == 0 || blockFrames > 0xFFFF)
        return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(rate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(blockFrames);
    want.callback = AudioCallback;
    deviceProc = proc;
    // No changes allowed: SDL converts our blocks to whatever the hardware plays.
    SDL_AudioSpec have{};
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        deviceProc = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void HostAudio_Close()
{
    if (device == 0) return;
    SDL_PauseAudioDevice(device, 1);
    SDL_CloseAudioDevice(device);
    device = 0;
    deviceProc = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool HostAudio_IsOpen() { return device != 0; }

void HostAudio_GetVolume(uint16_t* left, uint16_t* right)
{
    const uint32_t both = volume.load(std::memory_order_relaxed);
    *left = static_cast<uint16_t>(both & 0xFFFF);
    *right = static_cast<uint16_t>(both >> 16);
}

void HostAudio_SetVolume(uint16_t left, uint16_t right)
{
    const uint32_t l = left > kHostAudioMaxVolume ? kHostAudioMaxVolume : left;
    const uint32_t r = right > kHostAudioMaxVolume ? kHostAudioMaxVolume : right;
    volume.store(l | r << 16, std::memory_order_relaxed);
}
