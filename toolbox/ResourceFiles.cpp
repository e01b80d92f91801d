// Opening resource files: the map is read once into ResourceRef records.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "toolbox/Resources.h"
#include "platform/ByteOrder.h"
#include "platform/Text.h"
#include "toolbox/ResourcesInternal.h"
#include "platform/Forbidden.h"

LinkedList* OpenResFiles = nullptr;

namespace {

constexpr uint32_t kMapHeaderSize = 8;
constexpr uint32_t kTypeRecordSize = 12;
constexpr uint32_t kReferenceSize = 266;
constexpr uint32_t kReferenceNameOffset = 10;
constexpr const char* kMapEntryName = "resource.map";

// True when count records of recordSize bytes from position lie inside the map.
bool InsideMap(uint32_t position, uint32_t count, uint32_t recordSize, size_t mapSize)
{
    return static_cast<uint64_t>(position) + static_cast<uint64_t>(count) * recordSize <= mapSize;
}

void FreeTypes(ResFile* file)
{
    for (uint32_t t = 0; t < file->typeCount; ++t) {
        DisposePtr(reinterpret_cast<Ptr>(file->types[t].refs));
        DisposePtr(reinterpret_cast<Ptr>(file->types[t].byId));
    }
    DisposePtr(reinterpret_cast<Ptr>(file->types));
    DisposePtr(reinterpret_cast<Ptr>(file->byEntry));
    file->types = nullptr;
    file->typeCount = 0;
    file->byEntry = nullptr;
    file->refCount = 0;
    file->tableBytes = 0;
}

// The name stays where the map holds it. Its last byte, which no name may use,
// becomes its terminator, so that a name without one keeps 255 bytes.
void ReadReference(ResourceRef* ref, ResFile* file, uint8_t* record)
{
    ref->file = file;
    ref->entryIndex = Big32(record);
    ref->type = Big32(record + 4);
    ref->id = BigS16(record + 8);
    ref->passedOver = false;
    ref->toldShort = false;
    uint8_t* name = record + kReferenceNameOffset;
    name[kResourceNameSize - 1] = 0;
    ref->name = reinterpret_cast<const char*>(name);
}

// The records of one type with their keys by ID and by entry (next).
bool ReadType(ResFile* file, ResTypeList* list, uint8_t* records, ResEntryKey** next)
{
    list->refs = reinterpret_cast<ResourceRef*>(NewPtr(sizeof(ResourceRef) * list->count));
    list->byId = reinterpret_cast<ResIdKey*>(NewPtr(sizeof(ResIdKey) * list->count));
    if (list->refs == nullptr || list->byId == nullptr) return false;
    for (uint32_t r = 0; r < list->count; ++r) {
        ResourceRef* ref = &list->refs[r];
        ReadReference(ref, file, records + r * kReferenceSize);
        list->byId[r] = {ref->id, r};
        *(*next)++ = {ref->entryIndex, ref};
    }
    return true;
}

// The getters ask for IDs and handles thousands of times while a universe
// loads: both are found by binary search over small keys. Among equal keys the
// first record in map order wins, as a walk of the map would find it. Maps
// usually list them in order already.
void SortKeys(ResFile* file)
{
    const auto byId = [](const ResIdKey& a, const ResIdKey& b) { return a.id != b.id ? a.id < b.id : a.ref < b.ref; };
    for (uint32_t t = 0; t < file->typeCount; ++t) {
        ResIdKey* keys = file->types[t].byId;
        const uint32_t count = file->types[t].count;
        if (!std::is_sorted(keys, keys + count, byId)) std::sort(keys, keys + count, byId);
    }
    const auto byEntry = [](const ResEntryKey& a, const ResEntryKey& b) { return a.entryIndex < b.entryIndex; };
    ResEntryKey* keys = file->byEntry;
    if (!std::is_sorted(keys, keys + file->refCount, byEntry)) std::stable_sort(keys, keys + file->refCount, byEntry);
}

// True when no two types' reference lists share a byte: shared references
// would be records of every type that lists them, and a small map could then
// ask for tables many times its size.
bool ListsApart(const uint8_t* typeRecords, uint32_t typeCount)
{
    struct Span {
        uint64_t begin, end;
    };
    std::vector<Span> spans;
    spans.reserve(typeCount);
    for (uint32_t t = 0; t < typeCount; ++t) {
        const uint8_t* record = typeRecords + t * kTypeRecordSize;
        const uint64_t first = Big32(record + 4), count = Big32(record + 8);
        if (count != 0) spans.push_back({first, first + count * kReferenceSize});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    for (size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].begin < spans[i - 1].end) return false;
    }
    return true;
}

// True when every reference names a data entry of its own that the container
// holds. The entry keys are sorted, so a repeat lies next to its twin.
bool EntriesOwnTheirData(const ResFile* file, int32_t mapIndex)
{
    for (uint32_t i = 0; i < file->refCount; ++i) {
        const uint32_t entry = file->byEntry[i].entryIndex;
        if (i != 0 && entry == file->byEntry[i - 1].entryIndex) return false;
        if (static_cast<int64_t>(entry) == mapIndex || !Rez_HasEntry(&file->container, entry)) return false;
    }
    return true;
}

// Fills the file's types and keys from the map (the container's entry
// mapIndex), which the references' names then point into; false when a record
// lies outside the map, the map is refused or memory runs out.
bool ReadMap(ResFile* file, uint8_t* map, size_t mapSize, int32_t mapIndex)
{
    if (mapSize < kMapHeaderSize) return false;
    const uint32_t typeListPosition = Big32(map), typeCount = Big32(map + 4);
    if (typeCount == 0) return true;
    if (!InsideMap(typeListPosition, typeCount, kTypeRecordSize, mapSize)) return false;
    const uint8_t* typeRecords = map + typeListPosition;
    uint64_t total = 0;
    for (uint32_t t = 0; t < typeCount; ++t) {
        const uint8_t* record = typeRecords + t * kTypeRecordSize;
        const uint32_t first = Big32(record + 4), count = Big32(record + 8);
        if (count != 0 && !InsideMap(first, count, kReferenceSize, mapSize)) return false;
        total += count;
    }
    // Lists apart hold at most a map's worth of references, so the sum below
    // cannot overflow.
    if (!ListsApart(typeRecords, typeCount)) return false;
    const uint64_t tableBytes = uint64_t{typeCount} * sizeof(ResTypeList) +
                                total * (sizeof(ResourceRef) + sizeof(ResIdKey) + sizeof(ResEntryKey));
    if (tableBytes > uint64_t{kTableBytesPerMapByte} * mapSize) return false;
    file->tableBytes = tableBytes;
    file->types = reinterpret_cast<ResTypeList*>(NewPtrClear(sizeof(ResTypeList) * typeCount));
    if (file->types == nullptr) return false;
    file->typeCount = typeCount;
    if (total != 0) {
        file->byEntry = reinterpret_cast<ResEntryKey*>(NewPtr(sizeof(ResEntryKey) * total));
        if (file->byEntry == nullptr) return false;
        file->refCount = static_cast<uint32_t>(total);
    }
    ResEntryKey* next = file->byEntry;
    for (uint32_t t = 0; t < typeCount; ++t) {
        const uint8_t* record = typeRecords + t * kTypeRecordSize;
        ResTypeList* list = &file->types[t];
        list->type = Big32(record);
        list->count = Big32(record + 8);
        if (list->count != 0 && !ReadType(file, list, map + Big32(record + 4), &next)) return false;
    }
    SortKeys(file);
    return EntriesOwnTheirData(file, mapIndex);
}

// The last part of the path, for the warnings about the file's resources.
void NameFile(ResFile* file, const char* path)
{
    const char* colon = std::strrchr(path, ':');
    Platform_StrNCopy(file->fileName, colon != nullptr ? colon + 1 : path, kResourceNameSize);
}

}  // namespace

int32_t OpenResFile(const char* path)
{
    if (OpenResFiles == nullptr && (OpenResFiles = List_New()) == nullptr) return -1;
    Ptr block = NewPtrClear(sizeof(ResFile));
    if (block == nullptr) return -1;
    auto* file = new (block) ResFile{};
    NameFile(file, path);
    if (Rez_Open(&file->container, path, 0) != 0) {
        DisposePtr(block);
        return -1;
    }
    // The map stays locked and held for as long as the file is open: the
    // names are read from it. A container without the entry may still take
    // the map from a disk file of its name.
    const int32_t mapIndex = Rez_AddNamedEntry(&file->container, kMapEntryName);
    Handle map = mapIndex >= 0 ? Rez_LoadEntry(&file->container, static_cast<uint32_t>(mapIndex)) : nullptr;
    const bool read =
        map != nullptr && ReadMap(file, reinterpret_cast<uint8_t*>(HLock(map)), GetHandleSize(map), mapIndex);
    if (!read || List_Prepend(OpenResFiles, file) == nullptr) {
        FreeTypes(file);
        Rez_Close(&file->container);
        DisposePtr(block);
        return -1;
    }
    ForgetResourceIndex();
    return 0;
}

void CloseAllResFiles()
{
    if (OpenResFiles == nullptr) return;
    for (ListNode* node = OpenResFiles->head; node != nullptr;) {
        ListNode* next = node->next;
        auto* file = static_cast<ResFile*>(node->item);
        FreeTypes(file);
        Rez_Close(&file->container);
        DisposePtr(reinterpret_cast<Ptr>(file));
        DisposePtr(reinterpret_cast<Ptr>(node));
        node = next;
    }
    DisposePtr(reinterpret_cast<Ptr>(OpenResFiles));
    OpenResFiles = nullptr;
    ResourceReleaseCount = 0;
    ForgetResourceIndex();
    ForgetLastLoadedResource();
}
