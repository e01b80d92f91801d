// The canonical container: little-endian, entries 1..N in the order added, so
// one run {kind 1, first 1, count N}; names in index order after the run; the
// data in index order right behind the directory.
#include <cstring>

#include "platform/Files.h"
#include "platform/RezFileInternal.h"
#include "platform/Forbidden.h"

namespace {

// The reader takes a little-endian directory size for big-endian when it is
// not below its own byte reversal, which happens below 16 MB only for sizes
// whose low byte is 0. One more zero byte at the end of the names area gives
// such a directory a size that reads back as little-endian.
constexpr uint64_t kDirectorySizeLimit = uint64_t{1} << 24;

void AppendWord(std::vector<uint8_t>* image, uint32_t value)
{
    const size_t at = image->size();
    image->resize(at + 4);
    Rez_WriteWord(image->data() + at, value, false);
}

}  // namespace

uint32_t RezWriter_AddEntry(RezWriter* writer, const char* name, const void* data, uint32_t size)
{
    RezWriterEntry entry;
    entry.named = name != nullptr;
    if (name != nullptr) entry.name = name;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (size != 0) entry.data.assign(bytes, bytes + size);
    writer->entries.push_back(std::move(entry));
    return static_cast<uint32_t>(writer->entries.size());
}

int32_t RezWriter_Build(const RezWriter* writer, std::vector<uint8_t>* image)
{
    image->clear();
    const uint64_t count = writer->entries.size();
    if (count == 0) return 1;  // a container has at least one run
    const uint64_t tableBytes = kRezRunHeadSize + count * kRezEntrySize;
    uint64_t namesBytes = 0;
    for (const RezWriterEntry& entry : writer->entries) {
        if (entry.named) namesBytes += entry.name.size() + 1;
    }
    uint64_t directorySize = tableBytes + namesBytes;
    if (directorySize >= kDirectorySizeLimit) return 1;
    uint32_t padding = 0;
    if (directorySize >= Rez_SwapWord(static_cast<uint32_t>(directorySize))) padding = 1;
    directorySize += padding;

    // Checks every limit before anything is written: data positions fit in 29
    // bits, and the reader's in-memory name positions in 19 (one run of
    // 20-byte entries in place of 12-byte entries and a 12-byte head).
    const uint64_t nameWidening = 8 * count - 4;
    uint64_t dataPosition = kRezHeaderSize + directorySize;
    uint64_t namePosition = tableBytes;
    for (const RezWriterEntry& entry : writer->entries) {
        if (dataPosition >= kRezDataPositionLimit) return 1;
        dataPosition += entry.data.size();
        if (entry.named) {
            if (namePosition + nameWidening >= kRezNamePositionLimit) return 1;
            namePosition += entry.name.size() + 1;
        }
    }

    image->reserve(dataPosition);
    image->insert(image->end(), kRezMagic, kRezMagic + sizeof kRezMagic);
    AppendWord(image, 1);
    AppendWord(image, static_cast<uint32_t>(directorySize));
    AppendWord(image, kRezRunKindPlain);
    AppendWord(image, 1);
    AppendWord(image, static_cast<uint32_t>(count));
    dataPosition = kRezHeaderSize + directorySize;
    namePosition = tableBytes;
    for (const RezWriterEntry& entry : writer->entries) {
        AppendWord(image, static_cast<uint32_t>(dataPosition));
        AppendWord(image, static_cast<uint32_t>(entry.data.size()));
        AppendWord(image, entry.named ? static_cast<uint32_t>(namePosition) : 0);
        dataPosition += entry.data.size();
        if (entry.named) namePosition += entry.name.size() + 1;
    }
    for (const RezWriterEntry& entry : writer->entries) {
        if (entry.named) image->insert(image->end(), entry.name.c_str(), entry.name.c_str() + entry.name.size() + 1);
    }
    image->resize(image->size() + padding, 0);
    for (const RezWriterEntry& entry : writer->entries) {
        image->insert(image->end(), entry.data.begin(), entry.data.end());
    }
    return 0;
}

int32_t RezWriter_Save(const RezWriter* writer, const char* path)
{
    std::vector<uint8_t> image;
    if (RezWriter_Build(writer, &image) != 0 || image.size() > INT32_MAX) return 1;
    return SaveFile(path, image.data(), static_cast<int32_t>(image.size())) == 1 ? 0 : 1;
}
