/*
 * Collected resources are copied into the writer, then regrouped by type each time a container is
 * built. Build and Save both go through ContainerOf, which adds the data entries first and the map
 * last, because the map records the entry numbers the data received. BuildMap and ContainerOf walk
 * the same MapOrder, and that shared order is what ties each reference to its data. The writer is
 * only read while building, so it can be built or saved again after more resources are added.
 */
#include "toolbox/ResourceWriter.h"

#include <algorithm>

#include "platform/RezFile.h"
#include "platform/Forbidden.h"

namespace {

// Four bytes of entry index, four of type, two of ID and 256 of name; it must equal what
// BuildMap's second loop appends per resource, or the list positions drift.
constexpr uint32_t kReferenceSize = 266;
constexpr size_t kNameBytes = 256;

void PutBig32(std::vector<uint8_t>* out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

// The types in the order of their first resource.
std::vector<ResType> TypesInOrder(const ResourceWriter* writer)
{
    std::vector<ResType> types;
    for (const ResourceWriterItem& item : writer->resources) {
        if (std::find(types.begin(), types.end(), item.type) == types.end()) types.push_back(item.type);
    }
    return types;
}

// The resources in map order: type by type, each in the order added.
std::vector<const ResourceWriterItem*> MapOrder(const ResourceWriter* writer)
{
    std::vector<const ResourceWriterItem*> order;
    for (ResType type : TypesInOrder(writer)) {
        for (const ResourceWriterItem& item : writer->resources) {
            // These point into the writer's vector, so adding a resource would invalidate them.
            if (item.type == type) order.push_back(&item);
        }
    }
    return order;
}

}  // namespace

void ResourceWriter_Add(ResourceWriter* writer, ResType type, int16_t id, const char* name, const void* data,
                        uint32_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    writer->resources.push_back({type, id, name != nullptr ? name : "", std::vector<uint8_t>(bytes, bytes + size)});
}

std::vector<uint8_t> ResourceWriter_BuildMap(const ResourceWriter* writer, uint32_t firstEntry)
{
    const std::vector<ResType> types = TypesInOrder(writer);
    std::vector<uint8_t> map;
    PutBig32(&map, 8);
    PutBig32(&map, static_cast<uint32_t>(types.size()));
    // The first reference list follows the header and type records. With two types of 3 and 1
    // resources it starts at 8 + 24 = 32, and the second at 32 + 3 * 266 = 830.
    uint32_t position = 8 + 12 * static_cast<uint32_t>(types.size());
    for (ResType type : types) {
        const auto count =
            static_cast<uint32_t>(std::count_if(writer->resources.begin(), writer->resources.end(),
                                                [type](const ResourceWriterItem& item) { return item.type == type; }));
        PutBig32(&map, type);
        PutBig32(&map, position);
        PutBig32(&map, count);
        position += count * kReferenceSize;
    }
    uint32_t entry = firstEntry;
    for (const ResourceWriterItem* item : MapOrder(writer)) {
        PutBig32(&map, entry++);
        PutBig32(&map, item->type);
        map.push_back(static_cast<uint8_t>(static_cast<uint16_t>(item->id) >> 8));
        map.push_back(static_cast<uint8_t>(item->id));
        // Cutting at 255 leaves at least one zero byte of padding, so the stored name is
        // terminated.
        const size_t length = std::min(item->name.size(), kNameBytes - 1);
        map.insert(map.end(), item->name.begin(), item->name.begin() + static_cast<std::ptrdiff_t>(length));
        map.insert(map.end(), kNameBytes - length, 0);
    }
    return map;
}

namespace {

RezWriter ContainerOf(const ResourceWriter* writer)
{
    RezWriter container;
    uint32_t firstEntry = 0;
    for (const ResourceWriterItem* item : MapOrder(writer)) {
        const uint32_t index =
            RezWriter_AddEntry(&container, nullptr, item->data.data(), static_cast<uint32_t>(item->data.size()));
        // Zero stands for not yet set. Only the first index is kept, since BuildMap counts up from
        // it.
        if (firstEntry == 0) firstEntry = index;
    }
    const std::vector<uint8_t> map = ResourceWriter_BuildMap(writer, firstEntry == 0 ? 1 : firstEntry);
    RezWriter_AddEntry(&container, "resource.map", map.data(), static_cast<uint32_t>(map.size()));
    return container;
}

}  // namespace

int32_t ResourceWriter_Build(const ResourceWriter* writer, std::vector<uint8_t>* image)
{
    const RezWriter container = ContainerOf(writer);
    return RezWriter_Build(&container, image);
}

int32_t ResourceWriter_Save(const ResourceWriter* writer, const char* path)
{
    const RezWriter container = ContainerOf(writer);
    return RezWriter_Save(&container, path);
}
