// Reading the container's stream through the read window. A seek would empty
// a stream buffer and each library read call locks the stream, so small
// entries are copied out of a window that one read fills, and the stream is
// only moved when it does not already stand where the next read starts.
#include <algorithm>
#include <cstring>

#include "platform/RezFileInternal.h"
#include "platform/Forbidden.h"

namespace {

constexpr uint64_t kStreamAtUnknown = UINT64_MAX;

bool ReadStream(RezFile* rez, uint64_t position, void* dst, uint32_t count)
{
    RezReadWindow& window = rez->window;
    const bool ok =
        (window.streamAt == position || std::fseek(rez->stream, static_cast<long>(position), SEEK_SET) == 0) &&
        std::fread(dst, 1, count, rez->stream) == count;
    window.streamAt = ok ? position + count : kStreamAtUnknown;
    return ok;
}

}  // namespace

void Rez_StartStream(RezFile* rez, std::FILE* stream)
{
    std::setvbuf(stream, nullptr, _IONBF, 0);
    rez->stream = stream;
    rez->window = {nullptr, 0, 0, 0, kStreamAtUnknown};
    rez->readAhead.count = 0;
}

void Rez_OpenWindow(RezFile* rez)
{
    const uint32_t size = static_cast<uint32_t>(std::min<uint64_t>(kRezWindowSize, rez->fileLength));
    rez->window.bytes = size != 0 ? NewPtr(size) : nullptr;
    rez->window.size = rez->window.bytes != nullptr ? size : 0;
}

void Rez_CloseStream(RezFile* rez)
{
    if (rez->stream != nullptr) std::fclose(rez->stream);
    rez->stream = nullptr;
    Rez_DropReadAhead(rez);
    DisposePtr(rez->window.bytes);
    rez->window = {nullptr, 0, 0, 0, kStreamAtUnknown};
}

bool Rez_WindowHolds(const RezFile* rez, uint64_t position, uint32_t count)
{
    const RezReadWindow& window = rez->window;
    return position >= window.start && position + count <= window.start + window.length;
}

bool Rez_ReadContainer(RezFile* rez, uint64_t position, void* dst, uint32_t count)
{
    RezReadWindow& window = rez->window;
    if (count >= kRezDirectReadSize || count >= window.size) return ReadStream(rez, position, dst, count);
    if (!Rez_WindowHolds(rez, position, count)) {
        // Refill from position on, as far as the window and the file allow.
        // Bytes of the window from position on move to its start, so that an
        // entry across the window's end costs no seek back.
        if (position >= rez->fileLength) return false;
        const uint32_t length = static_cast<uint32_t>(std::min<uint64_t>(window.size, rez->fileLength - position));
        const uint64_t windowEnd = window.start + window.length;
        uint32_t kept = 0;
        if (position >= window.start && position < windowEnd && window.streamAt == windowEnd) {
            kept = static_cast<uint32_t>(windowEnd - position);
            std::memmove(window.bytes, window.bytes + (position - window.start), kept);
        }
        window.length = 0;
        if (length < count || !ReadStream(rez, position + kept, window.bytes + kept, length - kept)) return false;
        window.start = position;
        window.length = length;
    }
    std::memcpy(dst, window.bytes + (position - window.start), count);
    return true;
}
