// Writes resource files: the resources are gathered in memory, then laid out
// as a .rez container whose last entry is the resource map (Resources.h), in
// the form the plug-in converter writes: the type list at position 8, then the
// references of each type in turn; each resource's data in its own unnamed
// entry, in map order. Types appear in the order of their first resource and
// references in the order added.
//
// Used by rezconvert, the sample-universe builder and test fixtures. The data
// are written as given: records of the converted types must already be in file
// order (ApplySwapTemplate turns a native record into it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/ResType.h"

struct ResourceWriterItem {
    ResType type;
    int16_t id;
    std::string name;  // at most 255 bytes are written
    std::vector<uint8_t> data;
};

struct ResourceWriter {
    std::vector<ResourceWriterItem> resources;
};

void ResourceWriter_Add(ResourceWriter* writer, ResType type, int16_t id, const char* name, const void* data,
                        uint32_t size);

// The resource map alone, as it is stored in "resource.map", with the
// resources' data in container entries from firstEntry on.
std::vector<uint8_t> ResourceWriter_BuildMap(const ResourceWriter* writer, uint32_t firstEntry);

// The whole file in image. 0, or 1 when it exceeds the container's limits.
int32_t ResourceWriter_Build(const ResourceWriter* writer, std::vector<uint8_t>* image);

// Builds and saves to the numbered path (a failed save keeps the old file).
// 0, or 1 on failure.
int32_t ResourceWriter_Save(const ResourceWriter* writer, const char* path);
