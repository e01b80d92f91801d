// Finding, loading and releasing resources across the open files.
#include <algorithm>
#include <cstring>

#include "toolbox/ResourceConversion.h"
#include "toolbox/Resources.h"
#include "toolbox/ResourcesInternal.h"
#include "platform/Text.h"
#include "platform/Forbidden.h"

uint32_t ResourceReleaseCount = 0;

namespace {

constexpr uint32_t kReleasesPerPurge = 10;

// Calls visit(typeList) for every type record of the type, newest file first,
// until visit returns a reference.
template <typename Visit>
ResourceRef* ForEachTypeList(ResType type, Visit visit)
{
    const ResTypeLists found = FindResTypeLists(type);
    for (uint32_t i = 0; i < found.listCount; ++i) {
        if (ResourceRef* ref = visit(*found.lists[i])) return ref;
    }
    return nullptr;
}

// The resource whose data the last get answered with: its caller most often
// asks for its information and releases it next.
ResourceRef* gLastLoaded = nullptr;

bool IsLastLoaded(Handle h)
{
    return gLastLoaded != nullptr && Rez_EntryData(&gLastLoaded->file->container, gLastLoaded->entryIndex) == h;
}

// The open file whose container holds h (its entry index in *index), or null.
ResFile* FileHolding(Handle h, uint32_t* index)
{
    if (OpenResFiles == nullptr || h == nullptr) return nullptr;
    if (IsLastLoaded(h)) {
        *index = gLastLoaded->entryIndex;
        return gLastLoaded->file;
    }
    for (ListNode* node = OpenResFiles->head; node != nullptr; node = node->next) {
        auto* file = static_cast<ResFile*>(node->item);
        if (Rez_FindHandle(&file->container, h, index, nullptr, 0) == 0) return file;
    }
    return nullptr;
}

ResourceWarningProc gWarn = nullptr;

// One line about the reference, naming its file.
void Warn(const ResourceRef* ref, const char* what)
{
    if (gWarn == nullptr) return;
    const char type[5] = {static_cast<char>(ref->type >> 24), static_cast<char>(ref->type >> 16),
                          static_cast<char>(ref->type >> 8), static_cast<char>(ref->type), 0};
    char line[2 * kResourceNameSize];
    Platform_SNPrintf(line, sizeof line, "%s %d of %s %s\n", type, ref->id, ref->file->fileName, what);
    gWarn(line);
}

// Marks the reference so that no getter tries it again, and warns once.
Handle PassOver(ResourceRef* ref)
{
    ref->passedOver = true;
    Warn(ref, "cannot be read and is passed over");
    return nullptr;
}

// A record shorter than its type's size still loads, grown with zeros; its
// author hears of it once, however often its data are read again.
void WarnIfShort(ResourceRef* ref, Handle h, const ResourceConversion* conversion)
{
    if (conversion == nullptr || GetHandleSize(h) >= conversion->minimumSize || ref->toldShort) return;
    ref->toldShort = true;
    char what[80];
    Platform_SNPrintf(what, sizeof what, "is shorter than its type's %u bytes and is grown with zeros",
                      conversion->minimumSize);
    Warn(ref, what);
}

// Loads the reference's data, converting it when it was just read. Data that
// cannot be read are passed over: a plug-in's damaged record must not take
// away the one it replaces. Data that cannot be grown to their record size
// count as missing and are dropped, so that the next get reads them afresh.
Handle Load(ResourceRef* ref)
{
    if (ref == nullptr || ref->passedOver) return nullptr;
    RezFile* container = &ref->file->container;
    Handle h = Rez_LoadEntry(container, ref->entryIndex);
    if (h == nullptr) return PassOver(ref);
    gLastLoaded = ref;
    if (!RezJustLoaded) return h;
    const ResourceConversion* conversion = FindResourceConversion(ref->type);
    WarnIfShort(ref, h, conversion);
    if (SwapResource(h, conversion)) return h;
    Rez_DetachEntry(container, ref->entryIndex);
    DisposeHandle(h);
    return nullptr;
}

// The first key of the ID, or where it would be. IDs mostly run without gaps
// from the first, so the key at the ID's distance from the first is tried
// before a binary search.
const ResIdKey* FirstKeyOf(const ResTypeList& list, int16_t id)
{
    const ResIdKey* begin = list.byId;
    const ResIdKey* end = begin + list.count;
    if (begin == end) return end;
    const int32_t guess = int32_t{id} - begin->id;
    if (guess >= 0 && static_cast<uint32_t>(guess) < list.count && begin[guess].id == id &&
        (guess == 0 || begin[guess - 1].id != id)) {
        return begin + guess;
    }
    return std::lower_bound(begin, end, id, [](const ResIdKey& key, int16_t wanted) { return key.id < wanted; });
}

}  // namespace

ResourceRef* FindResourceRef(ResType type, int16_t id)
{
    return ForEachTypeList(type, [id](const ResTypeList& list) -> ResourceRef* {
        const ResIdKey* at = FirstKeyOf(list, id);
        for (const ResIdKey* end = list.byId + list.count; at != end && at->id == id; ++at) {
            if (!list.refs[at->ref].passedOver) return &list.refs[at->ref];
        }
        return nullptr;
    });
}

ResourceRef* FindIndResourceRef(ResType type, int32_t index)
{
    if (index < 0) return nullptr;
    uint32_t left = static_cast<uint32_t>(index);
    return ForEachTypeList(type, [&left](const ResTypeList& list) -> ResourceRef* {
        if (left < list.count) return &list.refs[left];
        left -= list.count;
        return nullptr;
    });
}

ResourceRef* FindNamedResourceRef(ResType type, const char* name)
{
    return ForEachTypeList(type, [name](const ResTypeList& list) -> ResourceRef* {
        for (uint32_t r = 0; r < list.count; ++r) {
            if (std::strcmp(list.refs[r].name, name) == 0) return &list.refs[r];
        }
        return nullptr;
    });
}

void ForgetLastLoadedResource() { gLastLoaded = nullptr; }

ResourceRef* FindResourceRefByHandle(Handle h)
{
    if (OpenResFiles != nullptr && h != nullptr && IsLastLoaded(h)) return gLastLoaded;
    uint32_t index = 0;
    ResFile* file = FileHolding(h, &index);
    if (file == nullptr) return nullptr;
    const ResEntryKey* begin = file->byEntry;
    const ResEntryKey* end = begin + file->refCount;
    const ResEntryKey* at = std::lower_bound(
        begin, end, index, [](const ResEntryKey& key, uint32_t wanted) { return key.entryIndex < wanted; });
    return at != end && at->entryIndex == index ? at->ref : nullptr;
}

void SetResourceWarningProc(ResourceWarningProc warn) { gWarn = warn; }

// A reference passed over sends the look-up on to the file below, until one
// loads or none is left; memory running out ends it at once.
Handle GetResource(ResType type, int16_t id)
{
    while (ResourceRef* ref = FindResourceRef(type, id)) {
        if (Handle h = Load(ref)) return h;
        if (!ref->passedOver) return nullptr;
    }
    return nullptr;
}

Handle GetIndResource(ResType type, int32_t index)
{
    return index <= 0 ? nullptr : Load(FindIndResourceRef(type, index - 1));
}

Handle GetNamedResource(ResType type, const uint8_t* name)
{
    char text[kResourceNameSize];
    PascalToCString(text, name);
    return Load(FindNamedResourceRef(type, text));
}

int32_t CountResources(ResType type) { return static_cast<int32_t>(FindResTypeLists(type).resourceCount); }

bool HasResource(ResType type, int16_t id) { return FindResourceRef(type, id) != nullptr; }

int32_t GetResInfo(Handle h, int16_t* id, ResType* type, uint8_t* name)
{
    const ResourceRef* ref = FindResourceRefByHandle(h);
    if (ref == nullptr) return 0;
    if (id != nullptr) *id = ref->id;
    if (type != nullptr) *type = ref->type;
    if (name != nullptr) CToPascalString(name, ref->name);
    return 1;
}

void ReleaseResource(Handle h)
{
    uint32_t index = 0;
    ResFile* file = FileHolding(h, &index);
    if (file == nullptr) return;
    Rez_ReleaseEntry(&file->container, index);
    if (++ResourceReleaseCount % kReleasesPerPurge == 0) Rez_PurgeUnheld(&file->container);
}

void DetachResource(Handle h)
{
    uint32_t index = 0;
    ResFile* file = FileHolding(h, &index);
    if (file != nullptr) Rez_DetachEntry(&file->container, index);
}
