// The resource manager: every piece of game data is addressed by a resource
// type and a signed 16-bit ID across the open resource files.
//
// A resource file is a .rez container with one named entry "resource.map"
// (big-endian; positions count from the start of the map's data):
//   header, 8 bytes:       u32 position of the type list, u32 type count
//   type record, 12 bytes: type, u32 position of its first reference, u32 count
//   reference, 266 bytes:  u32 container entry index of the data, type,
//                          i16 ID, 256-byte zero-padded name
// Files opened later take precedence: the open-file list runs from the newest
// file to the oldest, so a plug-in replaces a base resource of the same type
// and ID. Files stay open while the game runs.
//
// A map is refused whole when two types' reference lists overlap, when two
// references name the same container entry (or the map's own), when one names
// an entry the container does not hold, or when its tables would take more
// than kTableBytesPerMapByte bytes per byte of the map.
//
// A resource whose data cannot be read is passed over for good with a warning
// naming its file, and GetResource then answers with the one it would have
// replaced.
//
// Records of the types in the conversion table are converted to native order
// once, when their data are read from the file, and grown with zero bytes to
// the type's minimum size (ResourceConversion.h), with a warning the first
// time a record is found short. Every getter adds one hold
// on the data and every ReleaseResource removes one; every tenth release frees
// the unheld data of the file it touched.
//
// Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/MMMemoryManager.h"
#include "platform/RezFile.h"
#include "toolbox/ResType.h"

struct ResFile;

constexpr int kResourceNameSize = 256;  // a name of at most 255 bytes and its terminator
constexpr uint32_t kTableBytesPerMapByte = 3;

// One resource of an open file, filled once when the file is opened.
struct ResourceRef {
    ResFile* file;
    // Zero-terminated, at most 255 bytes: the name's place in the file's map,
    // which stays in memory while the file is open.
    const char* name;
    uint32_t entryIndex;  // container entry that holds the data
    ResType type;
    int16_t id;
    bool passedOver;  // its data could not be read: every getter skips it
    bool toldShort;   // the warning of a record shorter than its type was given
};

// Keys of the look-ups by ID and by entry: sorted, map order among equals.
struct ResIdKey {
    int16_t id;
    uint32_t ref;  // place in the type's refs
};
struct ResEntryKey {
    uint32_t entryIndex;
    ResourceRef* ref;
};

struct ResTypeList {
    ResType type;
    ResourceRef* refs;  // count records, null for an empty type
    ResIdKey* byId;     // count keys
    uint32_t count;
};

// One open resource file (a pointer block).
struct ResFile {
    RezFile container;
    ResTypeList* types;  // typeCount records, null when there are none
    uint32_t typeCount;
    ResEntryKey* byEntry;  // refCount keys, over every type's records
    uint32_t refCount;
    size_t tableBytes;                 // what the types, references and keys take
    char fileName[kResourceNameSize];  // the last part of the path, for warnings
};

// 0, or -1 when the numbered path is not a container, has no resource map, or
// its map does not lie within the map entry or is refused (a damaged file is
// not opened).
int32_t OpenResFile(const char* path);

// Told of each resource passed over, with a line that ends in a line feed;
// nothing is told until one is set (null sets none).
using ResourceWarningProc = void (*)(const char* line);
void SetResourceWarningProc(ResourceWarningProc warn);

// Closes every open resource file and forgets the open-file list. The game
// never closes its files; tests and tools start afresh with it.
void CloseAllResFiles();

// The data handle (unlocked), one more hold, or null. The newest file that has
// the type and the ID, and whose resource is not passed over, wins.
Handle GetResource(ResType type, int16_t id);
// 1-based over the resources of the type in all files, newest file first and
// in map order within a file; shadowed resources are counted and reachable.
Handle GetIndResource(ResType type, int32_t index);
// Exact (case-sensitive) comparison with a length-prefixed name.
Handle GetNamedResource(ResType type, const uint8_t* name);

// The resources of the type over all files, shadowed ones included.
int32_t CountResources(ResType type);
// True when GetResource would find the resource (nothing is loaded).
bool HasResource(ResType type, int16_t id);

// Nonzero when h is the loaded data of a resource; each out-pointer may be
// null; the name comes out as a length-prefixed string (256 bytes).
int32_t GetResInfo(Handle h, int16_t* id, ResType* type, uint8_t* name);

// Gives back one hold; a handle no file holds is ignored.
void ReleaseResource(Handle h);
// The file forgets the handle: the caller owns and disposes the data, and the
// next get reads the file again.
void DetachResource(Handle h);

// Look-ups of the getters, without loading anything.
ResourceRef* FindResourceRef(ResType type, int16_t id);
ResourceRef* FindIndResourceRef(ResType type, int32_t index);  // 0-based
ResourceRef* FindNamedResourceRef(ResType type, const char* name);
ResourceRef* FindResourceRefByHandle(Handle h);
