// The audio device on SDL2. SDL runs the callback on its own thread with
// exactly one block; SDL_CloseAudioDevice returns only once the callback has
// finished, which is what lets the mixer free its state afterwards.
#include "host/HostAudio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace {

SDL_AudioDeviceID device = 0;
HostAudioProc deviceProc = nullptr;
std::atomic<uint32_t> volume{kHostAudioMaxVolume | kHostAudioMaxVolume << 16};  // left | right << 16

// The pushed device's blocks on their way to its thread.
struct PushedBlocks {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::vector<int16_t>> blocks;
    size_t used = 0;  // samples of the front block already played
    bool closing = false;
};
PushedBlocks pushed;
bool pushedOpen = false;

// How long closing a pushed device waits for it to play what it was given:
// enough for a driver that writes a file, no hang for one that plays slower
// than the blocks came.
constexpr auto kPushedDrainLimit = std::chrono::seconds(2);

void ScaleFrames(int16_t* frames, uint32_t count)
{
    const uint32_t both = volume.load(std::memory_order_relaxed);
    const int32_t left = static_cast<int32_t>(both & 0xFFFF);
    const int32_t right = static_cast<int32_t>(both >> 16);
    if (left == kHostAudioMaxVolume && right == kHostAudioMaxVolume) return;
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
    ScaleFrames(frames, count);
}

// Plays the pushed samples in order, waiting for the next block rather than
// filling a gap; silence only once the device closes.
void PushedCallback(void*, Uint8* stream, int len)
{
    auto* out = reinterpret_cast<int16_t*>(stream);
    size_t wanted = static_cast<size_t>(len) / sizeof(int16_t);
    std::unique_lock<std::mutex> hold(pushed.lock);
    while (wanted != 0) {
        pushed.changed.wait(hold, [] { return !pushed.blocks.empty() || pushed.closing; });
        if (pushed.blocks.empty()) {
            std::fill(out, out + wanted, int16_t{0});
            break;
        }
        const std::vector<int16_t>& front = pushed.blocks.front();
        const size_t n = std::min(wanted, front.size() - pushed.used);
        std::memcpy(out, front.data() + pushed.used, n * sizeof(int16_t));
        out += n;
        wanted -= n;
        pushed.used += n;
        if (pushed.used == front.size()) {
            pushed.blocks.pop_front();
            pushed.used = 0;
        }
    }
    pushed.changed.notify_all();
}

bool OpenDevice(uint32_t rate, uint32_t blockFrames, SDL_AudioCallback callback)
{
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(rate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(blockFrames);
    want.callback = callback;
    // No changes allowed: SDL converts our blocks to whatever the hardware plays.
    SDL_AudioSpec have{};
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) return false;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

bool Refused(uint32_t rate, uint32_t blockFrames)
{
    return device != 0 || pushedOpen || rate == 0 || rate > INT32_MAX || blockFrames == 0 || blockFrames > 0xFFFF;
}

// Lets the pushed device play what it holds (for a while), then frees its
// thread from waiting for more.
void ReleasePushed()
{
    std::unique_lock<std::mutex> hold(pushed.lock);
    if (device != 0) pushed.changed.wait_for(hold, kPushedDrainLimit, [] { return pushed.blocks.empty(); });
    pushed.closing = true;
    pushed.blocks.clear();
    pushed.used = 0;
    pushed.changed.notify_all();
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
    if (Refused(rate, blockFrames) || proc == nullptr) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    deviceProc = proc;
    if (!OpenDevice(rate, blockFrames, AudioCallback)) {
        deviceProc = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool HostAudio_OpenPushed(uint32_t rate, uint32_t blockFrames)
{
    if (Refused(rate, blockFrames)) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    {
        std::lock_guard<std::mutex> hold(pushed.lock);
        pushed.closing = false;
    }
    // The dummy driver plays to nowhere, at its own pace: it gets no thread
    // to wait for blocks it would throw away.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver != nullptr && std::strcmp(driver, "dummy") == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else if (!OpenDevice(rate, blockFrames, PushedCallback)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    pushedOpen = true;
    return true;
}

void HostAudio_Push(const int16_t* frames, uint32_t count)
{
    if (!pushedOpen || device == 0) return;
    std::vector<int16_t> block(frames, frames + static_cast<size_t>(count) * 2);
    ScaleFrames(block.data(), count);
    {
        std::lock_guard<std::mutex> hold(pushed.lock);
        pushed.blocks.push_back(std::move(block));
    }
    pushed.changed.notify_all();
}

void HostAudio_Close()
{
    if (pushedOpen) ReleasePushed();
    pushedOpen = false;
    if (device == 0) return;
    SDL_PauseAudioDevice(device, 1);
    SDL_CloseAudioDevice(device);
    device = 0;
    deviceProc = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool HostAudio_IsOpen() { return device != 0 || pushedOpen; }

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
