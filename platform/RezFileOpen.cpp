// Opening and closing a container: the header decides the layout and byte
// order, the directory is read whole and converted, and the name index built.
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/Files.h"
#include "platform/RezFileInternal.h"
#include "platform/Forbidden.h"

namespace {

// The stream's length in bytes, or -1; the position is left at the start.
int64_t StreamLength(std::FILE* stream)
{
    if (std::fseek(stream, 0, SEEK_END) != 0) return -1;
    const long length = std::ftell(stream);
    if (std::fseek(stream, 0, SEEK_SET) != 0) return -1;
    return length;
}

struct Header {
    RezLayout layout;
    bool bigEndian;
    uint32_t runCount;
    uint32_t directorySize;
    uint32_t headerSize;
};

// False when the first 24 bytes are not a container header.
bool ReadHeader(const uint8_t* bytes, Header* header)
{
    if (std::memcmp(bytes, kRezMagic, sizeof kRezMagic) != 0) return false;
    header->runCount = Rez_ReadWord(bytes + 4, false);
    header->directorySize = Rez_ReadWord(bytes + 8, false);
    if (bytes[15] < kRezOldLayoutMark) {
        header->layout = RezLayout::Newer;
        header->headerSize = kRezHeaderSize;
        // A size that equals its own byte reversal counts as big-endian.
        header->bigEndian = header->directorySize >= Rez_SwapWord(header->directorySize);
        if (header->bigEndian) {
            header->runCount = Rez_SwapWord(header->runCount);
            header->directorySize = Rez_SwapWord(header->directorySize);
        }
    } else {
        header->layout = RezLayout::Older;
        header->headerSize = kRezOldHeaderSize;
        header->bigEndian = false;
    }
    return header->runCount != 0;
}

// The directory of the container at base, converted; null when it cannot be
// read or does not add up.
Handle ReadDirectory(RezFile* rez, std::FILE* stream, uint32_t base)
{
    const int64_t length = StreamLength(stream);
    if (length < 0 || static_cast<uint64_t>(length) < uint64_t{base} + kRezOldHeaderSize) return nullptr;
    // StreamLength leaves the stream at the start: a container there needs
    // no seek.
    uint8_t bytes[kRezOldHeaderSize];
    Header header;
    if ((base != 0 && std::fseek(stream, base, SEEK_SET) != 0) ||
        std::fread(bytes, 1, sizeof bytes, stream) != sizeof bytes || !ReadHeader(bytes, &header)) {
        return nullptr;
    }
    // The directory must lie inside the file before anything is allocated for it.
    const uint64_t directoryStart = uint64_t{base} + header.headerSize;
    if (header.directorySize == 0 || directoryStart + header.directorySize > static_cast<uint64_t>(length)) {
        return nullptr;
    }
    // The raw bytes live only while they are converted; a block of its own (not
    // carved from the heap) lets the sanitizers see every read of them.
    const std::unique_ptr<uint8_t[]> raw(new uint8_t[header.directorySize]);
    // The header bytes read past its end are the directory's first: the rest
    // follows where the stream stands, with no seek back.
    const uint32_t held = std::min(header.directorySize, kRezOldHeaderSize - header.headerSize);
    std::memcpy(raw.get(), bytes + header.headerSize, held);
    Handle directory = nullptr;
    if (std::fread(raw.get() + held, 1, header.directorySize - held, stream) == header.directorySize - held) {
        directory = Rez_ParseDirectory(raw.get(), header.directorySize, header.runCount, header.layout,
                                       header.bigEndian, base, &rez->entryCount);
    }
    if (directory != nullptr) {
        // Entries are used across allocations that may slide unlocked blocks.
        HLock(directory);
        rez->runCount = header.runCount;
        rez->fileLength = static_cast<uint64_t>(length);
    }
    return directory;
}

}  // namespace

int32_t Rez_Open(RezFile* rez, const char* path, uint32_t base)
{
    if (rez == nullptr) return 1;
    std::memset(rez, 0, sizeof *rez);
    if (path == nullptr) return 1;
    std::FILE* stream = OpenPrefixedFile(path, "rb");
    if (stream == nullptr) return 1;
    Rez_StartStream(rez, stream);
    rez->directory = ReadDirectory(rez, stream, base);
    if (rez->directory == nullptr || !Rez_BuildNameIndex(rez)) {
        Rez_Close(rez);
        return 1;
    }
    Rez_OpenWindow(rez);
    rez->flags = kRezDiskOverride;
    return 0;
}

void Rez_Close(RezFile* rez)
{
    if (rez == nullptr) return;
    Rez_CloseStream(rez);
    if (rez->directory != nullptr) {
        RezRun* run = Rez_FirstRun(rez);
        for (uint32_t r = 0; r < rez->runCount; ++r, run = Rez_NextRun(run)) {
            RezEntry* entries = Rez_RunEntries(run);
            for (uint32_t e = 0; e < run->count; ++e) DisposeHandle(entries[e].data);
        }
        DisposeHandle(rez->directory);
    }
    DisposeHandle(rez->nameIndex);
    rez->directory = nullptr;
    rez->nameIndex = nullptr;
    rez->runCount = 0;
    rez->nameCount = 0;
    rez->entryCount = 0;
    rez->released.count = 0;
}
