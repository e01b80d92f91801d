// The load loop shared by every record type, the warnings and the reference
// checks, and the order of the whole load.
#include "game/data/UniverseLoading.h"

#include <cstdarg>
#include <cstring>
#include <vector>

#include "game/data/DebugLogHooks.h"
#include "game/data/LoadingHooks.h"
#include "game/data/RecordTables.h"
#include "platform/Display.h"
#include "platform/MMMemoryManager.h"
#include "platform/Text.h"
#include "toolbox/Description.h"
#include "toolbox/Ports.h"
#include "toolbox/Resources.h"
#include "toolbox/Strings.h"
#include "platform/Forbidden.h"

void (*LoadWarningObserver)(const char* line) = nullptr;
LoadScreen LoadScreenSize = {640, 16};

namespace {

constexpr int kWarningSize = 1024;

void EmitWarning(const char* line)
{
    // The observer gets the line first and does not depend on the state of the log.
    if (LoadWarningObserver != nullptr) LoadWarningObserver(line);
    DebugLog().string(line);
}

// "warning: " and the formatted text.
void EmitFormatted(char* line, size_t used, const char* format, va_list args)
{
    // The text goes behind the used bytes already in the line and is given only the space left, so
    // a long message is limited by the buffer. The caller owns args and ends it.
    Platform_VSNPrintf(line + used, kWarningSize - used, format, args);
    EmitWarning(line);
}

}  // namespace

void LoadWarning(const char* format, ...)
{
    char line[kWarningSize] = "warning: ";
    va_list args;
    va_start(args, format);
    EmitFormatted(line, std::strlen(line), format, args);
    va_end(args);
}

// The line is passed as an argument, not as the format, so a percent sign in it is printed as it
// stands.
void ResourceWarning(const char* line) { LoadWarning("%s", line); }

void RecordWarning(const uint8_t* name, int16_t id, const char* format, ...)
{
    char line[kWarningSize] = "warning: ";
    size_t used = std::strlen(line);
    // A length-prefixed name has at most 255 characters, so prefix and name take at most 264 of
    // the 1024 bytes. The length is measured again after the ID is printed, so the message starts
    // exactly at the terminator.
    std::memcpy(line + used, name + 1, name[0]);
    used += name[0];
    Platform_SNPrintf(line + used, kWarningSize - used, " (%d) ", id);
    used = std::strlen(line);
    va_list args;
    va_start(args, format);
    EmitFormatted(line, used, format, args);
    va_end(args);
}

int16_t ReferenceIndex(int16_t referenceId, int32_t capacity, const uint8_t* name, int16_t id, const char* field)
{
    // With a capacity of 64, ID 128 gives 0, 191 gives 63, and 192 gives -1 with the warning. IDs
    // below 128 return before the range check and so stay silent.
    if (referenceId < kFirstRecordID) return -1;
    if (referenceId - kFirstRecordID < capacity) return static_cast<int16_t>(referenceId - kFirstRecordID);
    RecordWarning(name, id, "refers to %s ID %d past its table\n", field, referenceId);
    return -1;
}

void CopyFieldText(char* dst, const uint8_t* data, uint32_t offset, uint32_t fieldSize)
{
    const uint8_t* text = data + offset;
    // A field filled to its last byte has no terminator of its own; the width ends the scan, and
    // the terminator is added to the copy.
    uint32_t n = 0;
    while (n < fieldSize && text[n] != 0) ++n;
    std::memcpy(dst, text, n);
    dst[n] = 0;
}

void CopyFieldPString(uint8_t* dst, const uint8_t* data, uint32_t offset, uint32_t fieldSize, uint8_t maxLength)
{
    const uint8_t* text = data + offset;
    uint32_t n = 0;
    while (n < fieldSize && n < maxLength && text[n] != 0) ++n;
    // The count cannot pass maxLength, so it fits the length byte; dst needs maxLength + 1 bytes.
    dst[0] = static_cast<uint8_t>(n);
    std::memcpy(dst + 1, text, n);
}

void CopyName(uint8_t* dst, const uint8_t* name, uint8_t maxLength)
{
    const uint8_t n = name[0] < maxLength ? name[0] : maxLength;
    dst[0] = n;
    std::memcpy(dst + 1, name + 1, n);
}

RecordColor ColorFromResource(uint32_t rgb)
{
    return {static_cast<uint16_t>(((rgb >> 16) & 0xFF) << 8), static_cast<uint16_t>(((rgb >> 8) & 0xFF) << 8),
            static_cast<uint16_t>((rgb & 0xFF) << 8)};
}

uint16_t ColorTo555(RecordColor colour)
{
    const RGBColor rgb{colour.red, colour.green, colour.blue};
    return RGBTo555(&rgb);
}

bool StripNameComment(uint8_t* name)
{
    // Characters stand at 1 to name[0], so reaching 0 means that no ';' was found and the name
    // stays untouched.
    int at = name[0];
    while (at > 0 && name[at] != ';') --at;
    if (at == 0) return false;
    // In "Shuttle ; fast" the ';' is character 9; end starts at 8, steps over the space and stops
    // at 7, leaving "Shuttle". A name that starts with its only ';' becomes empty, and the result
    // is still true.
    int end = at - 1;  // the characters before the ';' run from 1 to end
    while (end > 0 && (name[end] == ' ' || name[end] == ';')) --end;
    name[0] = static_cast<uint8_t>(end);
    return true;
}

void LoadRecordsOfType(const RecordTypeLoad& load)
{
    const int32_t count = CountResources(load.type);
    // This text is written as it stands, with no "warning: " put before it, so it has to bring its
    // own.
    if (count == 0 && load.noneFoundWarning != nullptr) EmitWarning(load.noneFoundWarning);
    int32_t found = 0;
    for (int32_t index = 0; index < load.capacity; ++index) {
        // With three resources 128, 130 and 131, index 1 is reported missing and the loop ends at
        // index 4. Records from there on are not passed to missingRecord.
        if (load.stopAtCount && found >= count) break;
        Handle h = GetResource(load.type, RecordID(index));
        if (h == nullptr || *h == nullptr) {
            if (load.missingRecord != nullptr) load.missingRecord(static_cast<int16_t>(index));
            continue;
        }
        // The loader reads through a raw pointer into the resource, so the block must not move
        // until it returns.
        HLock(h);
        ++found;
        uint8_t name[kResourceNameSize] = {};
        GetResInfo(h, nullptr, nullptr, name);
        StripNameComment(name);
        // A type without a conversion template is not grown by the resource
        // manager: a short one is read from a zero-filled copy.
        const size_t size = GetHandleSize(h);
        const uint8_t* data = reinterpret_cast<const uint8_t*>(*h);
        std::vector<uint8_t> grown;
        // The copy lives only for this pass and the resource is released below, so a loader must
        // copy what it keeps and never store data or name.
        if (size < load.sizeRead) {
            grown.assign(data, data + size);
            grown.resize(load.sizeRead, 0);
            data = grown.data();
        }
        load.loadRecord(static_cast<int16_t>(index), data, name);
        HUnlock(h);
        ReleaseResource(h);
        GetLoadingHooks().idleMusic();
    }
}

void LoadObjectData()
{
    if (GetDebugSwitch(0)) return;
    // Must come before the steps, since the weapon loader picks its colour conversion by this
    // depth. Any depth other than 8 counts as 16.
    if (gDisplay.width > 0) LoadScreenSize = {gDisplay.width, gDisplay.depth == 8 ? 8 : 16};
    // The screen idles between types while start-up still runs.
    void (*const steps[])() = {
        LoadStellars, LoadSystems,        LoadOutfits,       LoadWeapons,         LoadShipClasses,
        LoadDudes,    LoadGovernments,    LoadPersons,       CheckSystemTraffic,  LoadDisasters,
        LoadNebulae,  LoadExplosionTypes, LoadFleets,        LoadJunkTypes,       CheckTradeCenters,
        LoadCrons,    LoadRanks,          LoadAsteroidTypes, LoadInterfaceColors,
    };
    // The order carries dependencies: the düdes ask whether their ship classes are loaded, and the
    // ammunition check at the end of the weapons reads the outfits.
    for (auto step : steps) {
        step();
        if (!GetLoadingHooks().gameReady()) GetLoadingHooks().idleScreen(10);
    }
    LeetSpeakOn = CountResources(kResTypeLeet) > 0;
}
