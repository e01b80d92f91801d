// Loading an entry's data: from memory when still there, else from the disk
// file of its name, else from the container (plain, or through a codec).
#include <algorithm>

#include "platform/Files.h"
#include "platform/RezFileInternal.h"
#include "platform/Text.h"
#include "platform/Forbidden.h"

bool RezJustLoaded = false;

namespace {

constexpr uint32_t kCodecChunkSize = 65536;
constexpr uint32_t kCodecSizeBytes = 4;

// The disk-file override takes an entry's name as a file of the current folder
// only: a name that could select a prefix, a parent or another folder is never
// made into a path.
bool IsBareFileName(const char* name)
{
    const char first = name[0];
    if (first == 0 || first == '.' || first == '$' || first == '*' || first == '@') return false;
    return Platform_StrPBrk(name, ":/\\") == nullptr && Platform_StrStr(name, "..") == nullptr;
}

// The whole disk file named like the entry, in a new handle, or null.
Handle LoadDiskFile(const char* name, uint32_t handleFlags)
{
    if (!IsBareFileName(name)) return nullptr;
    // Prefix 8 spelled out, so that a name made of digits stays a file name.
    char path[kPathBufferSize] = "8:";
    if (Platform_StrLen(name) + 3 > sizeof path) return nullptr;
    Platform_StrNCat(path, name, sizeof path);
    // The open refuses anything but a regular file: no separate look first,
    // which would resolve the path a second time.
    std::FILE* stream = OpenPrefixedFile(path, "rb");
    if (stream == nullptr) return nullptr;
    Handle data = nullptr;
    if (std::fseek(stream, 0, SEEK_END) == 0) {
        const long length = std::ftell(stream);
        if (length > 0 && static_cast<uint64_t>(length) <= UINT32_MAX) {
            data = NewHandle(static_cast<size_t>(length), handleFlags);
            if (data != nullptr &&
                (std::fseek(stream, 0, SEEK_SET) != 0 ||
                 std::fread(*data, 1, static_cast<size_t>(length), stream) != static_cast<size_t>(length))) {
                DisposeHandle(data);
                data = nullptr;
            }
        }
    }
    std::fclose(stream);
    return data;
}

// True when count bytes from position lie inside the file.
bool InsideFile(const RezFile* rez, uint64_t position, uint64_t count) { return position + count <= rez->fileLength; }

Handle LoadPlain(RezFile* rez, uint32_t index, RezEntry* entry, uint32_t handleFlags)
{
    if (!InsideFile(rez, entry->position, entry->size)) return nullptr;
    if (Handle ahead = Rez_TakeReadAhead(rez, index)) return ahead;
    Handle data = NewHandle(entry->size, handleFlags);
    if (data != nullptr && !Rez_ReadEntry(rez, index, entry, data)) {
        DisposeHandle(data);
        data = nullptr;
    }
    return data;
}

// Feeds the stored bytes to the slot's routine in chunks of up to 64 KB.
bool Decode(RezFile* rez, RezEntry* entry, RezCodec codec, Handle data)
{
    const uint32_t chunkSize = std::min(entry->codedSize, kCodecChunkSize);
    Ptr chunk = nullptr;
    if (chunkSize != 0 && (chunk = NewPtr(chunkSize)) == nullptr) return false;
    Ptr address = HLock(data);
    bool ok = true;
    uint32_t decodedSize = entry->size;
    for (uint32_t done = 0; ok && done < entry->codedSize;) {
        const uint32_t count = std::min(chunkSize, entry->codedSize - done);
        ok = Rez_ReadContainer(rez, uint64_t{entry->position} + done, chunk, count) &&
             codec(address, chunk, decodedSize, count) == 0;
        decodedSize = 0;
        done += count;
    }
    ok = ok && codec(nullptr, nullptr, 0, 0) == 0;
    DisposePtr(chunk);
    return ok;
}

Handle LoadCoded(RezFile* rez, RezEntry* entry, uint32_t handleFlags)
{
    const RezCodec codec = rez->codecs[((entry->flags & kRezCodecMask) >> kRezCodecShift) - 1];
    if (codec == nullptr) return nullptr;
    if (entry->size == 0) {
        // The decoded size leads the stored bytes, little-endian in either byte order.
        uint8_t bytes[kCodecSizeBytes];
        if (entry->codedSize < kCodecSizeBytes || !InsideFile(rez, entry->position, kCodecSizeBytes) ||
            !Rez_ReadContainer(rez, entry->position, bytes, kCodecSizeBytes)) {
            return nullptr;
        }
        entry->size = Rez_ReadWord(bytes, false);
        entry->position += kCodecSizeBytes;
        entry->codedSize -= kCodecSizeBytes;
    }
    if (!InsideFile(rez, entry->position, entry->codedSize)) return nullptr;
    Handle data = NewHandle(entry->size, handleFlags);
    if (data != nullptr && !Decode(rez, entry, codec, data)) {
        DisposeHandle(data);
        data = nullptr;
    }
    return data;
}

Handle LoadFromContainer(RezFile* rez, uint32_t index, RezEntry* entry, uint32_t handleFlags)
{
    if (rez->stream == nullptr || entry->position == 0) return nullptr;
    if (entry->flags & kRezCodecMask) return LoadCoded(rez, entry, handleFlags);
    return LoadPlain(rez, index, entry, handleFlags);
}

}  // namespace

Handle Rez_LoadEntry(RezFile* rez, uint32_t index)
{
    RezJustLoaded = false;
    RezEntry* entry = Rez_FindEntry(rez, index);
    if (entry == nullptr) return nullptr;
    // A saturated count holds the data for good instead of wrapping to 0.
    if (Rez_Holds(entry) < kRezMaxHolds) Rez_SetHolds(entry, Rez_Holds(entry) + 1);

    if (entry->data != nullptr) {
        if (*entry->data != nullptr) {
            SetHandlePurgeable(entry->data, 0);
            return entry->data;
        }
        DisposeHandle(entry->data);
        entry->data = nullptr;
    }

    const uint32_t handleFlags = Rez_HandleFlags(index, entry);
    Handle data = nullptr;
    if (Rez_TriesDiskFile(rez, entry)) {
        data = LoadDiskFile(Rez_NameText(rez, entry->flags & kRezNameMask), handleFlags);
        entry->flags |= kRezDiskTried | kRezDiskFound;
        if (data == nullptr) entry->flags &= ~kRezDiskFound;
    }
    if (data == nullptr) data = LoadFromContainer(rez, index, entry, handleFlags);
    if (data == nullptr) {
        Rez_SetHolds(entry, 0);
        return nullptr;
    }
    HUnlock(data);
    RezJustLoaded = true;
    entry->data = data;
    return data;
}
