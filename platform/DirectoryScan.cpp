// Folder enumeration. The host returns a folder's entries in no useful order;
// they are sorted here by the game's own comparison of their MacRoman names, so
// that the plug-ins of a folder open in the same order on every machine.
#include <algorithm>
#include <cstring>
#include <vector>

#include "host/HostFiles.h"
#include "platform/Files.h"
#include "platform/MacRomanNames.h"
#include "platform/Text.h"
#include "platform/Forbidden.h"

// The sorted entries of one scan. DirectoryScan::find owns it from BeginDirectoryScan until
// EndDirectoryScan deletes it.
struct DirectoryListing {
    std::vector<DirectoryEntry> entries;
};

namespace {

DirectoryTime ToDirectoryTime(const HostDateTime& t)
{
    return DirectoryTime{static_cast<int16_t>(t.year),  static_cast<int16_t>(t.month),
                         static_cast<int16_t>(t.day),   static_cast<int16_t>(t.dayOfWeek),
                         static_cast<int16_t>(t.hour),  static_cast<int16_t>(t.minute),
                         static_cast<int16_t>(t.second)};
}

// False for a name MacRoman cannot spell: the game could not name it back.
bool ToDirectoryEntry(const HostFolderEntry& host, DirectoryEntry& entry)
{
    std::string name = host.name;
    for (char& c : name) {
        // A ':' separates folders in a Mac path, so a name that kept one would be taken for two.
        if (c == ':') c = '/';
    }
    if (!Utf8ToMacRoman(name.c_str(), entry.name, sizeof entry.name)) return false;
    // Sizes that do not fit 32 bits are held at the largest value instead of wrapping, so a file
    // of exactly 4 GB does not look empty to NextFileWithExtension.
    entry.size = host.size >= 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(host.size);
    entry.created = ToDirectoryTime(host.created);
    entry.modified = ToDirectoryTime(host.modified);
    entry.isFolder = host.isFolder;
    entry.isHidden = entry.name[0] == '.';
    entry.isSystem = false;
    entry.isReadOnly = host.isReadOnly;
    return true;
}

bool SortsBefore(const DirectoryEntry& a, const DirectoryEntry& b)
{
    int order = CaseCompareStrings(a.name, b.name);
    // Names that differ just in case are ordered by the exact comparison; otherwise their order
    // would depend on the host's, as std::sort does not keep equal entries in place.
    return order != 0 ? order < 0 : Platform_StrCmp(a.name, b.name) < 0;
}

}  // namespace

int BeginDirectoryScan(DirectoryScan* scan, const char* path)
{
    // Frees the listing of an earlier scan, so find must be null or valid on entry. If a later
    // step fails, the scan stays ended and NextDirectoryEntry returns 1.
    EndDirectoryScan(scan);
    char host[kPathBufferSize];
    if (MacPathToWindows(host, path) == kPathUnusable) return 1;
    std::vector<HostFolderEntry> found;
    if (!HostFiles_ListFolder(host[0] != 0 ? host : ".", found)) return 1;

    auto* listing = new DirectoryListing;
    listing->entries.reserve(found.size());
    for (const HostFolderEntry& h : found) {
        DirectoryEntry entry{};
        if (ToDirectoryEntry(h, entry)) listing->entries.push_back(entry);
    }
    std::sort(listing->entries.begin(), listing->entries.end(), SortsBefore);
    scan->find = listing;
    scan->next = 0;
    scan->state = 1;
    return 0;
}

int NextDirectoryEntry(DirectoryScan* scan)
{
    // The state is tested first because find is null while no scan is open.
    if (scan->state == 0 || scan->next >= scan->find->entries.size()) return 1;
    scan->entry = scan->find->entries[scan->next++];
    scan->state = 2;
    return 0;
}

int NextFileWithExtension(DirectoryScan* scan, const char* ext)
{
    // Goes on from the last entry returned, so repeated calls step through the matches. Folders
    // and empty files are passed over.
    while (NextDirectoryEntry(scan) == 0) {
        const DirectoryEntry& e = scan->entry;
        if (!e.isFolder && e.size > 0 && CaseCompareStrings(GetExtension(e.name), ext) == 0) return 0;
    }
    return 1;
}

// May be called again on an ended scan. The last entry copied into scan->entry is left as it was.
void EndDirectoryScan(DirectoryScan* scan)
{
    delete scan->find;
    scan->find = nullptr;
    scan->next = 0;
    scan->state = 0;
}
