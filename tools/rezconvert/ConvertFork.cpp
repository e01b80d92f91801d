// Reading a Mac resource fork and building the container entries and the
// resource map from it.
//
// The fork (all numbers big-endian):
//   header, 16 bytes:  data area offset, map offset, data area length, map length
//   map:               +24 type list offset, +26 name list offset,
//                      +28 number of types - 1
//   type entry, 8 bytes, the first at type list + 2:
//                      type, number of references - 1, reference list offset
//                      (from the type list)
//   reference, 12 bytes: ID (signed), name offset (0xFFFF: none; from the name
//                      list), attributes (8 bits) and data offset (24 bits, from
//                      the data area), 4 reserved bytes
//   resource data:     32-bit length, then the bytes
//   name:              a length byte, then the bytes
// Every offset and length is checked against the area that must hold it
// before anything there is read.
#include <cstring>
#include <vector>

#include "platform/MMMemoryManager.h"
#include "platform/MacRomanNames.h"
#include "platform/Text.h"
#include "platform/ByteOrder.h"
#include "tools/rezconvert/Convert.h"
#include "platform/Forbidden.h"

namespace {

// Mac system and Finder resources, which mean nothing to the game.
constexpr uint32_t kSkippedTypes[] = {
    BigCode('B', 'N', 'D', 'L'), BigCode('C', 'O', 'D', 'E'), BigCode('F', 'R', 'E', 'F'), BigCode('I', 'C', 'N', '#'),
    BigCode('L', 'D', 'E', 'F'), BigCode('M', 'B', 'A', 'R'), BigCode('S', 'I', 'Z', 'E'), BigCode('c', 'a', 'r', 'b'),
    BigCode('c', 'f', 'r', 'g'), BigCode('h', 'f', 'd', 'r'), BigCode('i', 'c', 'l', '4'), BigCode('i', 'c', 'l', '8'),
    BigCode('i', 'c', 'n', 's'), BigCode('i', 'c', 's', '#'), BigCode('i', 'c', 's', '4'), BigCode('i', 'c', 's', '8'),
    BigCode('p', 'l', 's', 't'), BigCode('v', 'e', 'r', 's'),
};

constexpr uint32_t kForkHeaderSize = 16;
constexpr uint32_t kMapTypeListField = 24;
constexpr uint32_t kMapNameListField = 26;
constexpr uint32_t kMapTypeCountField = 28;
constexpr uint32_t kMapMinimumSize = 30;
constexpr uint32_t kForkTypeEntrySize = 8;
constexpr uint32_t kForkReferenceSize = 12;
constexpr uint16_t kNoName = 0xFFFF;

// The resource map the game reads.
constexpr uint32_t kMapHeaderSize = 8;
constexpr uint32_t kMapTypeRecordSize = 12;
constexpr uint32_t kMapReferenceSize = 266;
constexpr uint32_t kMapNameSize = 256;

// Container data positions stay below 2^29.
constexpr uint64_t kContainerDataLimit = uint64_t{1} << 29;

// With one run of 12-byte entries and "resource.map" the only stored name,
// the entry limit keeps the directory and the names area far inside the
// 512 KB each of them may take.
static_assert(12 + 12 * uint64_t{kConvertEntryLimit} <= 512 * 1024);

// The fork stores counts less one in 16 bits, so 0xFFFF stands for none.
uint32_t CountFromField(uint16_t field) { return static_cast<uint16_t>(field + 1); }

// True when size bytes from offset lie within an area of areaSize bytes.
bool Inside(uint64_t offset, uint64_t size, uint64_t areaSize)
{
    return offset <= areaSize && size <= areaSize - offset;
}

bool IsSkipped(uint32_t type)
{
    for (uint32_t skipped : kSkippedTypes) {
        if (skipped == type) return true;
    }
    return false;
}

struct MapReference {
    uint32_t entry;
    int16_t id;
    char name[kMapNameSize];  // zero-padded
};

struct MapType {
    uint32_t type;
    std::vector<MapReference> references;
};

struct Fork {
    const uint8_t* data;  // the data area
    uint32_t dataSize;
    const uint8_t* map;
    uint32_t mapSize;
    uint32_t nameList;
};

// The state of one conversion: the resources added so far and the map being built.
struct Conversion {
    RezWriter* out;
    ConvertPrint print;
    uint64_t dataBytes;
    std::vector<MapType> types;
    const char* problem;
};

ForkResult Damaged(Conversion* conversion, const char* problem)
{
    conversion->problem = problem;
    return ForkResult::Damaged;
}

void AddRezEntry(Conversion* conversion, const char* name, const void* data, uint32_t size)
{
    RezWriter_AddEntry(conversion->out, name, data, size);
    conversion->dataBytes += size;
    conversion->print(".");
}

// The type's four MacRoman characters as the console shows them.
void TypeText(uint32_t type, char* out, size_t cap)
{
    char mac[5];
    for (int i = 0; i < 4; ++i) {
        const uint8_t c = static_cast<uint8_t>(type >> (24 - 8 * i));
        mac[i] = c < 0x20 ? '?' : static_cast<char>(c);
    }
    mac[4] = 0;
    if (!MacRomanToUtf8(mac, out, cap)) Platform_StrNCopy(out, "????", static_cast<int32_t>(cap));
}

void PrintResourceLine(const Conversion* conversion, uint32_t type, int16_t id, uint32_t size)
{
    char typeText[16];
    TypeText(type, typeText, sizeof typeText);
    char line[80];
    Platform_SNPrintf(line, sizeof line, "# Resource %s:%d has size %d%s\n", typeText, id, static_cast<int>(size),
                      size == 0 ? " ** WARNING **" : "");
    conversion->print(line);
}

// The reference's name, zero-padded; false when it lies outside the map.
bool ReadName(const Fork& fork, uint16_t offset, char* name)
{
    std::memset(name, 0, kMapNameSize);
    if (offset == kNoName) return true;
    const uint64_t at = uint64_t{fork.nameList} + offset;
    if (!Inside(at, 1, fork.mapSize)) return false;
    const uint32_t length = fork.map[at];
    if (!Inside(at + 1, length, fork.mapSize)) return false;
    // A zero byte ends the name, as it does everywhere the game reads it.
    const uint8_t* text = fork.map + at + 1;
    for (uint32_t i = 0; i < length && text[i] != 0; ++i) name[i] = static_cast<char>(text[i]);
    return true;
}

ForkResult ConvertReference(Conversion* conversion, const Fork& fork, MapType* mapType, const uint8_t* reference)
{
    MapReference ref{};
    ref.id = static_cast<int16_t>(Big16(reference));
    if (!ReadName(fork, Big16(reference + 2), ref.name)) return Damaged(conversion, "a name lies outside the map");
    const uint32_t dataOffset = Big32(reference + 4) & 0xFFFFFF;
    if (!Inside(dataOffset, 4, fork.dataSize)) return Damaged(conversion, "resource data lie outside the fork");
    const uint32_t size = Big32(fork.data + dataOffset);
    if (!Inside(uint64_t{dataOffset} + 4, size, fork.dataSize))
        return Damaged(conversion, "resource data lie outside the fork");
    if (size != 0) {
        // One entry stays free for the map.
        if (conversion->out->entries.size() + 1 >= kConvertEntryLimit)
            return Damaged(conversion, "more resources than a .rez file can hold");
        if (conversion->dataBytes + size >= kContainerDataLimit)
            return Damaged(conversion, "more resource data than a .rez file can hold");
        AddRezEntry(conversion, nullptr, fork.data + dataOffset + 4, size);
        ref.entry = static_cast<uint32_t>(conversion->out->entries.size());
        mapType->references.push_back(ref);
    }
    PrintResourceLine(conversion, mapType->type, ref.id, size);
    return ForkResult::Converted;
}

ForkResult ConvertTypes(Conversion* conversion, const Fork& fork)
{
    const uint32_t typeList = Big16(fork.map + kMapTypeListField);
    const uint32_t typeCount = CountFromField(Big16(fork.map + kMapTypeCountField));
    if (!Inside(uint64_t{typeList} + 2, uint64_t{typeCount} * kForkTypeEntrySize, fork.mapSize))
        return Damaged(conversion, "the type list lies outside the map");
    for (uint32_t t = 0; t < typeCount; ++t) {
        const uint8_t* entry = fork.map + typeList + 2 + t * kForkTypeEntrySize;
        const uint32_t type = Big32(entry);
        if (IsSkipped(type)) continue;
        const uint32_t referenceCount = CountFromField(Big16(entry + 4));
        const uint64_t referenceList = uint64_t{typeList} + Big16(entry + 6);
        if (!Inside(referenceList, uint64_t{referenceCount} * kForkReferenceSize, fork.mapSize))
            return Damaged(conversion, "a reference list lies outside the map");
        conversion->types.push_back(MapType{type, {}});
        for (uint32_t r = 0; r < referenceCount; ++r) {
            const uint8_t* reference = fork.map + referenceList + r * kForkReferenceSize;
            const ForkResult result = ConvertReference(conversion, fork, &conversion->types.back(), reference);
            if (result != ForkResult::Converted) return result;
        }
    }
    return ForkResult::Converted;
}

uint8_t* PutWord(uint8_t* at, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) *at++ = static_cast<uint8_t>(value >> shift);
    return at;
}

// The resource map as the game reads it: header, type records, then the
// references of each type in turn. Its size is known before a byte is
// written, so it is made in one block: growing it as it is written would copy
// a map of thousands of references over and over.
ForkResult AddResourceMap(Conversion* conversion)
{
    const uint32_t typeCount = static_cast<uint32_t>(conversion->types.size());
    uint64_t referenceCount = 0;
    for (const MapType& type : conversion->types) referenceCount += type.references.size();
    const uint64_t length =
        kMapHeaderSize + uint64_t{kMapTypeRecordSize} * typeCount + uint64_t{kMapReferenceSize} * referenceCount;
    // Entries' lengths are 32-bit words in the container.
    if (length > INT32_MAX) return ForkResult::NoMemory;
    Handle map = NewHandle(static_cast<size_t>(length), 0);
    if (map == nullptr) return ForkResult::NoMemory;
    uint8_t* at = reinterpret_cast<uint8_t*>(*map);
    at = PutWord(at, kMapHeaderSize);
    at = PutWord(at, typeCount);
    uint32_t referencePosition = kMapHeaderSize + kMapTypeRecordSize * typeCount;
    for (const MapType& type : conversion->types) {
        const uint32_t count = static_cast<uint32_t>(type.references.size());
        at = PutWord(at, type.type);
        at = PutWord(at, referencePosition);
        at = PutWord(at, count);
        referencePosition += kMapReferenceSize * count;
    }
    for (const MapType& type : conversion->types) {
        for (const MapReference& ref : type.references) {
            at = PutWord(at, ref.entry);
            at = PutWord(at, type.type);
            *at++ = static_cast<uint8_t>(static_cast<uint16_t>(ref.id) >> 8);
            *at++ = static_cast<uint8_t>(ref.id);
            std::memcpy(at, ref.name, kMapNameSize);
            at += kMapNameSize;
        }
    }
    AddRezEntry(conversion, "resource.map", *map, static_cast<uint32_t>(length));
    DisposeHandle(map);
    return ForkResult::Converted;
}

}  // namespace

ForkResult ConvertResourceFork(const uint8_t* fork, uint32_t size, RezWriter* out, ConvertPrint print,
                               const char** problem)
{
    Conversion conversion{out, print, 0, {}, nullptr};
    ForkResult result = ForkResult::Converted;
    if (size < kForkHeaderSize) {
        result = Damaged(&conversion, "the fork is shorter than its header");
    } else {
        const uint32_t dataOffset = Big32(fork), mapOffset = Big32(fork + 4);
        const uint32_t dataSize = Big32(fork + 8), mapSize = Big32(fork + 12);
        if (!Inside(dataOffset, dataSize, size)) {
            result = Damaged(&conversion, "the data area lies outside the fork");
        } else if (!Inside(mapOffset, mapSize, size)) {
            result = Damaged(&conversion, "the map lies outside the fork");
        } else if (mapSize < kMapMinimumSize) {
            result = Damaged(&conversion, "the map is shorter than its header");
        } else {
            const Fork parts{fork + dataOffset, dataSize, fork + mapOffset, mapSize,
                             Big16(fork + mapOffset + kMapNameListField)};
            result = ConvertTypes(&conversion, parts);
        }
    }
    if (result == ForkResult::Converted) result = AddResourceMap(&conversion);
    if (result != ForkResult::Converted) out->entries.clear();
    *problem = conversion.problem;
    return result;
}
