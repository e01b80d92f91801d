/*
 * Exercises the resource look-ups against real files: a test writes containers into the fixture's
 * folder, opens them in a chosen order and compares what comes back by ID, index, name or handle,
 * with later files answering first. Well-formed files come from ResourceWriter, while damaged or
 * unusual maps are put together byte by byte and stored with RezWriter. Gets and releases have to
 * balance, and the fixture compares free memory at the end. RezJustLoaded and the count of
 * releases carry over from call to call, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/RezFile.h"
#include "platform/RezFileInternal.h"
#include "platform/Text.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/ResourceConversion.h"
#include "toolbox/Resources.h"
#include "toolbox/ResourcesInternal.h"

#include "platform/Forbidden.h"

namespace resources {

using ResourcesTest = ResourceTest;

// Returns the buffer, so the converted name can be passed on in the same expression. A Pascal
// string has its length in front, so 255 characters need 256 bytes.
uint8_t* Pascal(uint8_t* buffer, const char* text)
{
    CToPascalString(buffer, text);
    return buffer;
}

struct Expected {
    int16_t id;
    const char* data;
    const char* name;
};

TEST_F(ResourcesTest, NewerFilesTakePrecedenceAndShadowedResourcesStayReachable)
{
    ResourceWriter app, base, plugIn;
    Add(&app, kResTypeStrList, 130, "app 130", "Strings");
    Add(&app, kResTypeStrList, 128, "app 128");
    Add(&base, kResTypeDesc, 130, "a description");
    Add(&base, kResTypeStrList, 130, "base 130", "Base strings");
    Add(&base, kResTypeStrList, 131, "base 131");
    Add(&plugIn, kResTypeStrList, 130, "plug-in 130");
    Add(&plugIn, kResTypeStrList, -1, "plug-in -1");
    OpenFile("Halcyra.rez", app);
    OpenFile("base.rez", base);
    OpenFile("plug-in.rez", plugIn);

    // Two from each file: the shadowed copies of 130 count too.
    EXPECT_EQ(CountResources(kResTypeStrList), 6);
    EXPECT_EQ(CountResources(kResTypeDesc), 1);
    EXPECT_EQ(CountResources(kResTypePict), 0);

    // Indexes run through the newest file first and, within a file, in the order its resources
    // were added.
    const Expected byIndex[] = {{130, "plug-in 130", ""},          {-1, "plug-in -1", ""},
                                {130, "base 130", "Base strings"}, {131, "base 131", ""},
                                {130, "app 130", "Strings"},       {128, "app 128", ""}};
    std::vector<Handle> held;
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        Handle h = GetIndResource(kResTypeStrList, i + 1);
        EXPECT_EQ(Bytes(h), byIndex[i].data);
        int16_t id = 0;
        ResType type = 0;
        uint8_t name[256];
        ASSERT_NE(GetResInfo(h, &id, &type, name), 0);
        EXPECT_EQ(id, byIndex[i].id);
        EXPECT_EQ(type, kResTypeStrList);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), byIndex[i].name);
        // Each get adds a hold that needs its own release. The plug-in's 130 is fetched by index
        // and again by ID, so it goes into the list twice.
        held.push_back(h);
    }
    EXPECT_EQ(GetIndResource(kResTypeStrList, 0), nullptr);
    EXPECT_EQ(GetIndResource(kResTypeStrList, 7), nullptr);

    const struct {
        int16_t id;
        const char* data;
    } byID[] = {{130, "plug-in 130"}, {131, "base 131"}, {128, "app 128"}, {-1, "plug-in -1"}, {129, "<null>"}};
    for (const auto& c : byID) {
        SCOPED_TRACE(c.id);
        Handle h = GetResource(kResTypeStrList, c.id);
        EXPECT_EQ(Bytes(h), c.data);
        EXPECT_EQ(HasResource(kResTypeStrList, c.id), h != nullptr);
        if (h != nullptr) held.push_back(h);
    }
    EXPECT_EQ(GetResource(kResTypeDesc, 131), nullptr) << "IDs belong to their type";

    uint8_t name[256];
    // Its ID is shadowed twice, but no newer STR# has this name, so the search by name reaches the
    // oldest file.
    Handle named = GetNamedResource(kResTypeStrList, Pascal(name, "Strings"));
    EXPECT_EQ(Bytes(named), "app 130");
    held.push_back(named);
    EXPECT_EQ(GetNamedResource(kResTypeStrList, Pascal(name, "strings")), nullptr) << "names match case";
    EXPECT_EQ(GetNamedResource(kResTypeDesc, Pascal(name, "Strings")), nullptr);

    for (Handle h : held) ReleaseResource(h);
    EXPECT_EQ(GetResInfo(nullptr, nullptr, nullptr, nullptr), 0);
    Handle stranger = NewHandle(4, 0);
    ReleaseResource(stranger);  // held by no file: ignored
    EXPECT_EQ(GetResInfo(stranger, nullptr, nullptr, nullptr), 0);
    DisposeHandle(stranger);
}

TEST_F(ResourcesTest, RecordsAreConvertedOnceAndAfreshAfterAPurge)
{
    std::string switches(64, 0);
    switches[0] = 0x12;
    switches[1] = 0x34;
    ResourceWriter writer;
    Add(&writer, kResTypeBug, 128, switches);
    Add(&writer, kResTypeStrList, 1, "other");
    OpenResources(writer);
    // Reads the first word in native order: on a little-endian machine, bytes 12 34 give 0x1234
    // once converted and 0x3412 if left alone or converted twice.
    auto first = [](Handle h) {
        uint16_t value = 0;
        std::memcpy(&value, *h, 2);
        return value;
    };

    Handle h = GetResource(kResTypeBug, 128);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(RezJustLoaded);
    EXPECT_EQ(first(h), 0x1234);
    EXPECT_EQ(GetResource(kResTypeBug, 128), h);
    EXPECT_FALSE(RezJustLoaded);
    EXPECT_EQ(first(h), 0x1234) << "converted a second time";
    // One release for each get, the first and second of the ten that lead to a purge. The figures
    // assume that no release was counted before this test.
    ReleaseResource(h);
    ReleaseResource(h);

    // Releases 3 to 9 leave the unheld data in memory; the tenth purges them.
    for (int i = 3; i <= 9; ++i) ReleaseResource(GetResource(kResTypeStrList, 1));
    EXPECT_EQ(GetResource(kResTypeBug, 128), h);
    EXPECT_FALSE(RezJustLoaded);
    // The tenth release. Nothing holds the record now, so it is purged, and the next get reads
    // big-endian bytes from the file that need converting again.
    ReleaseResource(h);

    Handle again = GetResource(kResTypeBug, 128);
    EXPECT_TRUE(RezJustLoaded);
    EXPECT_EQ(first(again), 0x1234);
    ReleaseResource(again);
}

TEST_F(ResourcesTest, EveryTenthReleasePurgesTheFileItTouched)
{
    ResourceWriter older, newer;
    Add(&older, kResTypeStrList, 1, "older");
    Add(&newer, kResTypeStrList, 2, "newer");
    OpenResources(older);
    OpenResources(newer);

    // One release goes to the older file and nine to the newer one, so the tenth touches the newer
    // and leaves the older file's data in memory.
    ReleaseResource(GetResource(kResTypeStrList, 1));
    for (int i = 2; i <= 10; ++i) ReleaseResource(GetResource(kResTypeStrList, 2));

    ReleaseResource(GetResource(kResTypeStrList, 1));
    EXPECT_FALSE(RezJustLoaded) << "the older file was not the one released to";
    ReleaseResource(GetResource(kResTypeStrList, 2));
    EXPECT_TRUE(RezJustLoaded);
}

TEST_F(ResourcesTest, DetachedDataBelongToTheCaller)
{
    ResourceWriter writer;
    Add(&writer, kResTypeStrList, 5, "detach me");
    OpenResources(writer);
    Handle h = GetResource(kResTypeStrList, 5);
    // Detaching cuts the link between handle and file entry. The next get has to load a second
    // copy, and the two are then given back in different ways: DisposeHandle for the detached one,
    // ReleaseResource for the file's.
    DetachResource(h);
    EXPECT_EQ(FindResourceRefByHandle(h), nullptr);
    Handle fresh = GetResource(kResTypeStrList, 5);
    EXPECT_TRUE(RezJustLoaded);
    EXPECT_NE(fresh, h);
    EXPECT_EQ(Bytes(fresh), "detach me");
    DisposeHandle(h);
    ReleaseResource(fresh);
}

// Outlives the tests so that warning procs without captures can reach it; a test clears it before
// installing its proc.
std::vector<std::string>& Warnings()
{
    static std::vector<std::string> lines;
    return lines;
}

// A plug-in record whose data cannot be read is passed over with one warning
// that names the plug-in, and the base record it would have replaced answers.
TEST_F(ResourcesTest, AnUnreadableRecordLeavesTheOneItWouldReplace)
{
    ResourceWriter base;
    // A full 134 bytes, so no warning about growth mixes in, and all alike, so that the byte swaps
    // leave them recognizable.
    Add(&base, kResTypeWeap, 128, std::string(134, 'b'));
    OpenFile("base.rez", base);
    ResourceWriter plugIn;
    Add(&plugIn, kResTypeWeap, 128, std::string(134, 'p'));
    std::vector<uint8_t> image;
    ASSERT_EQ(ResourceWriter_Build(&plugIn, &image), 0);
    // Only the data offset of the first entry is moved; the resource map stays intact, so the file
    // still opens.
    PointEntryPastTheEnd(&image, 1);
    WriteImage(folder_ / "plug.rez", image);
    ASSERT_EQ(OpenResFile("9:plug.rez"), 0);
    Warnings().clear();
    SetResourceWarningProc([](const char* line) { Warnings().push_back(line); });
    for (int get = 0; get < 2; ++get) {
        Handle h = GetResource(kResTypeWeap, 128);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(std::string(*h, 4), "bbbb");
        ReleaseResource(h);
    }
    // A look-up by index names one position, so it does not fall back to the base file.
    EXPECT_EQ(GetIndResource(kResTypeWeap, 1), nullptr) << "the plug-in's own stays passed over";
    // The octal escape 221 is 0x91, the MacRoman byte in this type. An octal escape ends after
    // three digits, while a hexadecimal one would take in the "a" that follows.
    EXPECT_EQ(Warnings(), std::vector<std::string>{"w\221ap 128 of plug.rez cannot be read and is passed over\n"});
    SetResourceWarningProc(nullptr);
}

// A plug-in cut short after it was opened: records whose bytes went, read
// through the container's window or straight into their handle, are passed
// over with the warning and the base records answer.
TEST_F(ResourcesTest, RecordsCutFromAnOpenFileArePassedOver)
{
    ResourceWriter base;
    Add(&base, kResTypePict, 128, "base 128");
    Add(&base, kResTypePict, 129, "base 129");
    OpenFile("base.rez", base);
    ResourceWriter plugIn;
    // Two sizes, one at kRezDirectReadSize itself, so that both ways of reading meet missing
    // bytes.
    Add(&plugIn, kResTypePict, 128, std::string(kRezDirectReadSize, 'p'));
    Add(&plugIn, kResTypePict, 129, std::string(997, 'q'));
    OpenFile("plug.rez", plugIn);
    // The cut comes after opening, so the map has already been accepted and both records are still
    // found; 64 bytes are too few to hold their data.
    std::filesystem::resize_file(folder_ / "plug.rez", 64);
    Warnings().clear();
    SetResourceWarningProc([](const char* line) { Warnings().push_back(line); });
    for (int16_t id : {128, 129}) {
        Handle h = GetResource(kResTypePict, id);
        EXPECT_EQ(Bytes(h), "base " + std::to_string(id));
        ReleaseResource(h);
    }
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"PICT 128 of plug.rez cannot be read and is passed over\n",
                                                    "PICT 129 of plug.rez cannot be read and is passed over\n"}));
    SetResourceWarningProc(nullptr);
}

TEST_F(ResourcesTest, ShortRecordsGrowWithZerosIntoNativeOrder)
{
    std::string weapon(100, 0);
    for (int i = 0; i < 100; ++i) weapon[i] = static_cast<char>(i + 1);
    ResourceWriter writer;
    Add(&writer, kResTypeWeap, 128, weapon);
    OpenResources(writer);
    Warnings().clear();
    SetResourceWarningProc([](const char* line) { Warnings().push_back(line); });
    Handle h = GetResource(kResTypeWeap, 128);
    // Taken out before the checks, so a failing ASSERT that ends the test cannot leave the proc
    // installed.
    SetResourceWarningProc(nullptr);
    EXPECT_EQ(Warnings(),
              std::vector<std::string>{"w\221ap 128 of test0.rez is shorter than its type's 134 bytes and is "
                                       "grown with zeros\n"});
    ASSERT_EQ(GetHandleSize(h), 134u);
    const auto* data = reinterpret_cast<const uint8_t*>(*h);
    uint16_t firstWord = 0;
    std::memcpy(&firstWord, data, 2);
    EXPECT_EQ(firstWord, 0x0102);
    uint32_t firstLong = 0;  // the L behind S x 22
    // 22 words take 44 bytes; the values stored there are 45 to 48, hence 0x2D2E2F30.
    std::memcpy(&firstLong, data + 44, 4);
    EXPECT_EQ(firstLong, 0x2D2E2F30u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data) + 100, 34), std::string(34, 0));
    ReleaseResource(h);
}

TEST_F(ResourcesTest, ARecordThatCannotGrowCountsAsMissing)
{
    std::string weapon(100, 0);
    weapon[1] = 7;
    ResourceWriter writer;
    Add(&writer, kResTypeWeap, 128, weapon);
    OpenResources(writer);

    // Fill the heap, then free one hole that takes the 100 bytes as read but
    // not the 134 bytes the record needs.
    std::vector<Handle> fillers;
    // Going from large to small, each size fills the gaps the one before could not use, until not
    // even 16 bytes can be had.
    for (size_t size : {size_t{1} << 20, size_t{4096}, size_t{112}, size_t{16}}) {
        while (Handle h = NewHandle(size, 0)) fillers.push_back(h);
    }
    Handle hole = nullptr;
    // Takes one 112-byte block out of the list by putting the last handle in its place. The loop
    // has to end at once, since pop_back shortens the vector it runs over.
    for (Handle& h : fillers) {
        if (GetHandleSize(h) == 112) {
            hole = h;
            h = fillers.back();
            fillers.pop_back();
            break;
        }
    }
    ASSERT_NE(hole, nullptr);
    DisposeHandle(hole);
    // The 100 bytes fit the hole, but growing them to 134 fails; the caller gets null instead of a
    // record too short for its type.
    EXPECT_EQ(GetResource(kResTypeWeap, 128), nullptr);
    for (Handle h : fillers) DisposeHandle(h);

    // With the heap free again the same record loads, so the failure was not remembered as an
    // unreadable record would be.
    Handle h = GetResource(kResTypeWeap, 128);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(RezJustLoaded) << "the unconverted data were not kept";
    EXPECT_EQ(GetHandleSize(h), 134u);
    uint16_t first = 0;
    std::memcpy(&first, *h, 2);
    EXPECT_EQ(first, 7);
    ReleaseResource(h);
}

// Files hold the same entry indexes, so their handles carry the same IDs;
// each handle must still lead back to its own file and resource, before and
// after purges, and a newer file's resource must shadow an older one.
TEST_F(ResourcesTest, HandlesLeadBackToTheirOwnResourceInEveryFile)
{
    ResourceWriter older, newer;
    // IDs 21 to 40 are in both files. The first resource in each, ID 1 in the older and 21 in the
    // newer, has the same entry index.
    for (int16_t id = 1; id <= 40; ++id) Add(&older, kResTypeStrList, id, "older " + std::to_string(id), "old");
    for (int16_t id = 21; id <= 60; ++id) Add(&newer, kResTypeStrList, id, "newer " + std::to_string(id), "new");
    OpenResources(older);
    OpenResources(newer);
    // 60 gets and releases a pass make 180 releases in all, so purges at every tenth fall between
    // and within the passes.
    for (int pass = 0; pass < 3; ++pass) {
        for (int16_t id = 1; id <= 60; ++id) {
            SCOPED_TRACE(testing::Message() << "pass " << pass << ", ID " << id);
            Handle h = GetResource(kResTypeStrList, id);
            const char* file = id <= 20 ? "old" : "new";
            EXPECT_EQ(Bytes(h), std::string(file) + "er " + std::to_string(id));
            int16_t foundId = 0;
            uint8_t name[256];
            ASSERT_NE(GetResInfo(h, &foundId, nullptr, name), 0);
            EXPECT_EQ(foundId, id);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), file);
            ReleaseResource(h);
        }
    }
}

// A container whose resource map is given as raw bytes.
RezWriter WithMap(const std::string& map)
{
    RezWriter container;
    RezWriter_AddEntry(&container, nullptr, "data", 4);
    RezWriter_AddEntry(&container, "resource.map", map.data(), static_cast<uint32_t>(map.size()));
    return container;
}

std::string Big32(uint32_t v)
{
    // Built from a character list, so zero bytes are kept; a C string would end at the first.
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A map reference of fixed size: 4 bytes of entry number, 4 of type, 2 of ID and 256 of name, 266
// together. The resize pads a short name with zeros and cuts a long one, which then has no closing
// zero.
std::string Reference(int16_t id, const std::string& name, uint32_t entry = 1)
{
    std::string ref = Big32(entry) + "STR#" + static_cast<char>(id >> 8) + static_cast<char>(id) + name;
    ref.resize(266, 0);
    return ref;
}

TEST_F(ResourcesTest, MapsThatReachOutsideTheirEntryAreNotOpened)
{
    // The header gives the position of the type list and the number of types; each type record
    // holds a type, the position of its references and their count. One record ends at 8 + 12 =
    // 20, where the references begin.
    const std::string oneType = Big32(8) + Big32(1) + "STR#" + Big32(20) + Big32(1);
    // The position 0xFFFFFFF8 would pass a check done in 32 bits: adding a 12-byte record wraps to
    // 4, which looks as if it lay inside the 8-byte map. The reference cut to 265 bytes is short
    // by a single byte.
    const struct {
        const char* what;
        std::string map;
    } cases[] = {
        {"short header", Big32(8)},
        {"type list past the end", Big32(8) + Big32(2) + "STR#" + Big32(20) + Big32(0)},
        {"type list position past the end", Big32(0xFFFFFFF8) + Big32(1)},
        {"reference past the end", oneType + Reference(128, "").substr(0, 265)},
        {"reference count too large", Big32(8) + Big32(1) + "STR#" + Big32(20) + Big32(0x10000000)},
        {"reference position wraps", Big32(8) + Big32(1) + "STR#" + Big32(0xFFFFFFFF) + Big32(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RezWriter container = WithMap(c.map);
        ASSERT_EQ(RezWriter_Save(&container, "9:damaged.rez"), 0);
        EXPECT_EQ(OpenResFile("9:damaged.rez"), -1);
        EXPECT_EQ(CountResources(kResTypeStrList), 0);
    }
    EXPECT_EQ(OpenResFile("9:no such file.rez"), -1);
    RezWriter mapless;
    RezWriter_AddEntry(&mapless, nullptr, "data", 4);
    ASSERT_EQ(RezWriter_Save(&mapless, "9:mapless.rez"), 0);
    EXPECT_EQ(OpenResFile("9:mapless.rez"), -1);

    // A map without types opens; a name without its zero keeps 255 bytes.
    const std::string longName(300, 'n');
    const std::string maps[] = {Big32(8) + Big32(0), oneType + Reference(128, longName)};
    for (const std::string& map : maps) {
        // The address difference is the index in the array. Both files stay open together, so each
        // needs its own name.
        const std::string path = "9:sound" + std::to_string(&map - maps) + ".rez";
        RezWriter container = WithMap(map);
        ASSERT_EQ(RezWriter_Save(&container, path.c_str()), 0);
        EXPECT_EQ(OpenResFile(path.c_str()), 0);
    }
    ResourceRef* ref = FindResourceRef(kResTypeStrList, 128);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(std::string(ref->name), std::string(255, 'n')) << "names keep at most 255 bytes";
}

// A container of count data entries, 1 to count, and the map after them.
RezWriter WithEntries(const std::string& map, uint32_t count)
{
    RezWriter container;
    for (uint32_t i = 0; i < count; ++i) RezWriter_AddEntry(&container, nullptr, "data", 4);
    // The map follows as entry count + 1, so a reference to that number names the map itself.
    RezWriter_AddEntry(&container, "resource.map", map.data(), static_cast<uint32_t>(map.size()));
    return container;
}

std::string TypeRecord(const char* type, uint32_t first, uint32_t count) { return type + Big32(first) + Big32(count); }

TEST_F(ResourcesTest, MapsWhoseReferencesOverlapRepeatOrPointOutsideTheFileAreRefused)
{
    // Two records end at 8 + 2 * 12 = 32, and the reference after the first starts at 32 + 266 =
    // 298. An STR# count of 2 therefore runs into the TEXT reference.
    const std::string twoTypes = Big32(8) + Big32(2);
    const struct {
        const char* what;
        std::string map;
        bool opens;
    } cases[] = {
        {"type lists apart",
         twoTypes + TypeRecord("STR#", 32, 1) + TypeRecord("TEXT", 298, 1) + Reference(128, "", 1) +
             Reference(129, "", 2),
         true},
        {"type lists overlap",
         twoTypes + TypeRecord("STR#", 32, 2) + TypeRecord("TEXT", 298, 1) + Reference(128, "", 1) +
             Reference(129, "", 2),
         false},
        {"two references name one entry",
         twoTypes + TypeRecord("STR#", 32, 1) + TypeRecord("TEXT", 298, 1) + Reference(128, "", 2) +
             Reference(129, "", 2),
         false},
        {"a reference names the map",
         twoTypes + TypeRecord("STR#", 32, 1) + TypeRecord("TEXT", 298, 1) + Reference(128, "", 1) +
             Reference(129, "", 3),
         false},
        {"a reference names no entry",
         twoTypes + TypeRecord("STR#", 32, 1) + TypeRecord("TEXT", 298, 1) + Reference(128, "", 1) +
             Reference(129, "", 9),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RezWriter container = WithEntries(c.map, 2);
        ASSERT_EQ(RezWriter_Save(&container, "9:map.rez"), 0);
        EXPECT_EQ(OpenResFile("9:map.rez"), c.opens ? 0 : -1);
        // Reference writes STR# even for the entry listed under TEXT, yet one is counted: the type
        // list decides the type.
        EXPECT_EQ(CountResources(kResTypeStrList), c.opens ? 1 : 0);
        CloseAllResFiles();
    }
}

// Whatever a map holds, the tables made from it take at most a few bytes per
// byte of the file: lists that share their references would otherwise count
// each shared one once per type.
TEST_F(ResourcesTest, ASmallMapCannotAskForTablesManyTimesItsSize)
{
    constexpr uint32_t kTypes = 2000;
    const uint32_t afterTypes = 8 + kTypes * 12;
    // The two copies are made while emptyTypes holds just the 8-byte header; the loop then fills
    // each with its own records.
    std::string emptyTypes = Big32(8) + Big32(kTypes), sharedList = emptyTypes, ownLists = emptyTypes;
    for (uint32_t t = 0; t < kTypes; ++t) {
        emptyTypes += TypeRecord("STR#", 0, 0);
        // Each of the 2000 records points at the one reference at 8 + 2000 * 12 = 24008, whereas
        // ownLists moves on by 266 bytes a type.
        sharedList += TypeRecord("STR#", afterTypes, 1);
        ownLists += TypeRecord("STR#", afterTypes + t * 266, 1);
    }
    sharedList += Reference(128, "", 1);
    for (uint32_t t = 0; t < kTypes; ++t) ownLists += Reference(static_cast<int16_t>(t), "", t + 1);
    const struct {
        const char* what;
        std::string map;
        bool opens;
    } cases[] = {
        {"empty type lists", emptyTypes, true},
        {"every list the same reference", sharedList, false},
        {"a reference of its own each", ownLists, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RezWriter container = WithEntries(c.map, kTypes);
        ASSERT_EQ(RezWriter_Save(&container, "9:map.rez"), 0);
        ASSERT_EQ(OpenResFile("9:map.rez"), c.opens ? 0 : -1);
        if (!c.opens) continue;
        const auto* file = static_cast<const ResFile*>(OpenResFiles->head->item);
        EXPECT_LE(file->tableBytes, size_t{kTableBytesPerMapByte} * std::filesystem::file_size(folder_ / "map.rez"));
        CloseAllResFiles();
    }
}

// Maps need not list IDs in order; where a damaged map repeats an ID, the
// first reference in map order answers.
TEST_F(ResourcesTest, LookUpsAnswerInMapOrderWhateverTheOrderOfKeys)
{
    const auto reference = [](uint32_t entry, ResType type, int16_t id, const std::string& name) {
        std::string ref = Big32(entry) + Big32(type) + static_cast<char>(id >> 8) + static_cast<char>(id) + name;
        ref.resize(266, 0);
        return ref;
    };
    // Entry numbers, map order and ID order all differ here: in the STR# list ID 9 comes first
    // with entry 3, and the two references to ID 2 follow with entries 1 and 2.
    const std::string map = Big32(8) + Big32(2) + Big32(kResTypeDesc) + Big32(32) + Big32(1) + Big32(kResTypeStrList) +
                            Big32(32 + 266) + Big32(4) + reference(5, kResTypeDesc, 7, "desc") +
                            reference(3, kResTypeStrList, 9, "nine") + reference(1, kResTypeStrList, 2, "two first") +
                            reference(2, kResTypeStrList, 2, "two second") + reference(4, kResTypeStrList, -5, "below");
    RezWriter container;
    for (const char* data : {"first two", "second two", "nine", "negative", "desc"}) {
        RezWriter_AddEntry(&container, nullptr, data, static_cast<uint32_t>(std::strlen(data)));
    }
    RezWriter_AddEntry(&container, "resource.map", map.data(), static_cast<uint32_t>(map.size()));
    ASSERT_EQ(RezWriter_Save(&container, "9:unordered.rez"), 0);
    ASSERT_EQ(OpenResFile("9:unordered.rez"), 0);

    // ID 5 falls in the gap between 2 and 9; -32768 and 32767 lie beyond the lowest and highest
    // ID.
    const struct {
        int16_t id;
        const char* data;  // null: not found
        ResType infoType;
        int16_t infoId;
        const char* infoName;
    } cases[] = {
        {9, "nine", kResTypeStrList, 9, "nine"},
        {2, "first two", kResTypeStrList, 2, "two first"},
        {-5, "negative", kResTypeStrList, -5, "below"},
        {5, nullptr, 0, 0, nullptr},
        {-32768, nullptr, 0, 0, nullptr},
        {32767, nullptr, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Handle h = GetResource(kResTypeStrList, c.id);
        if (c.data == nullptr) {
            EXPECT_EQ(h, nullptr);
            continue;
        }
        EXPECT_EQ(Bytes(h), c.data);
        int16_t id = 0;
        ResType type = 0;
        uint8_t name[256];
        ASSERT_NE(GetResInfo(h, &id, &type, name), 0);
        EXPECT_EQ(type, c.infoType);
        EXPECT_EQ(id, c.infoId);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), c.infoName);
        ReleaseResource(h);
    }
    uint8_t name[256];
    // A look-up of ID 2 stops at the first of the pair, so this one is fetched by name. Its handle
    // must lead to its own reference, not to the first with that ID.
    Handle second = GetNamedResource(kResTypeStrList, Pascal(name, "two second"));
    EXPECT_EQ(Bytes(second), "second two");
    EXPECT_EQ(FindResourceRefByHandle(second), FindNamedResourceRef(kResTypeStrList, "two second"));
    ReleaseResource(second);
}

// Look-ups go through an index of the open files' types, made at the first
// look-up: a file opened later, or the files closing, must show at once.
TEST_F(ResourcesTest, LookUpsFollowFilesOpenedAfterThem)
{
    ResourceWriter base, plugIn;
    Add(&base, kResTypeStrList, 128, "base 128", "Base");
    Add(&base, kResTypeStrList, 129, "base 129");
    Add(&plugIn, kResTypeStrList, 128, "plug-in 128", "Plug-in");
    Add(&plugIn, kResTypeDesc, 128, "plug-in text");
    OpenResources(base);
    uint8_t name[256];
    // The bytes are copied before the release, which may purge them. A failed look-up passes null
    // to ReleaseResource, as the first search for Plug-in does.
    const auto got = [](Handle h) {
        const std::string bytes = Bytes(h);
        ReleaseResource(h);
        return bytes;
    };
    EXPECT_EQ(got(GetResource(kResTypeStrList, 128)), "base 128");
    EXPECT_EQ(CountResources(kResTypeStrList), 2);
    // Asked before the plug-in is open, so an absence noted here must not outlast the next
    // OpenResources.
    EXPECT_EQ(CountResources(kResTypeDesc), 0);
    EXPECT_EQ(got(GetNamedResource(kResTypeStrList, Pascal(name, "Plug-in"))), "<null>");

    OpenResources(plugIn);
    EXPECT_EQ(got(GetResource(kResTypeStrList, 128)), "plug-in 128");
    EXPECT_EQ(got(GetResource(kResTypeStrList, 129)), "base 129");
    EXPECT_EQ(CountResources(kResTypeStrList), 3);
    EXPECT_EQ(got(GetIndResource(kResTypeStrList, 1)), "plug-in 128");
    EXPECT_EQ(got(GetIndResource(kResTypeStrList, 2)), "base 128");
    EXPECT_EQ(got(GetResource(kResTypeDesc, 128)), "plug-in text");
    EXPECT_EQ(got(GetNamedResource(kResTypeStrList, Pascal(name, "Plug-in"))), "plug-in 128");
    EXPECT_EQ(got(GetNamedResource(kResTypeStrList, Pascal(name, "Base"))), "base 128");

    CloseAllResFiles();
    EXPECT_EQ(CountResources(kResTypeStrList), 0);
    EXPECT_FALSE(HasResource(kResTypeStrList, 128));
    EXPECT_EQ(GetIndResource(kResTypeStrList, 1), nullptr);
    // Written again under a new file name and opened alone; a count of 0 descriptions shows that
    // nothing of the plug-in remained.
    OpenResources(base);
    EXPECT_EQ(got(GetResource(kResTypeStrList, 128)), "base 128");
    EXPECT_EQ(CountResources(kResTypeDesc), 0);
}

// A map may list one type twice: its lists answer in map order, and a newer
// file's lists all come before an older file's. Where an ID repeats, the
// first of it in map order answers.
TEST_F(ResourcesTest, ATypeListedTwiceAnswersInMapOrder)
{
    constexpr ResType kText = 0x54455854;
    const auto reference = [](uint32_t entry, ResType type, int16_t id, const std::string& name) {
        std::string ref = Big32(entry) + Big32(type) + static_cast<char>(id >> 8) + static_cast<char>(id) + name;
        ref.resize(266, 0);
        return ref;
    };
    // Three records end at 8 + 3 * 12 = 44. The first STR# list has one reference at 44, TEXT one
    // at 310 and the second STR# list three from 576.
    const uint32_t refs = 8 + 3 * 12;
    const std::string map = Big32(8) + Big32(3) + TypeRecord("STR#", refs, 1) + TypeRecord("TEXT", refs + 266, 1) +
                            TypeRecord("STR#", refs + 2 * 266, 3) + reference(1, kResTypeStrList, 1, "first list") +
                            reference(2, kText, 1, "text") + reference(3, kResTypeStrList, 1, "second list") +
                            reference(4, kResTypeStrList, 3, "second list three") +
                            reference(5, kResTypeStrList, 3, "second list three again");
    RezWriter container;
    for (const char* data : {"one of the first", "text", "one of the second", "three", "three again"}) {
        RezWriter_AddEntry(&container, nullptr, data, static_cast<uint32_t>(std::strlen(data)));
    }
    RezWriter_AddEntry(&container, "resource.map", map.data(), static_cast<uint32_t>(map.size()));
    ASSERT_EQ(RezWriter_Save(&container, "9:twice.rez"), 0);
    ResourceWriter older;
    Add(&older, kResTypeStrList, 2, "older two");
    Add(&older, kResTypeStrList, 3, "older three");
    // Opened before twice.rez and so the older file, whatever the order in which the two were
    // made.
    OpenResources(older);
    ASSERT_EQ(OpenResFile("9:twice.rez"), 0);

    // ID 2 exists only in the older file, while ID 3 is in both and the newer file's second list
    // beats the older file.
    const struct {
        int16_t id;
        const char* data;
    } byId[] = {{1, "one of the first"}, {2, "older two"}, {3, "three"}, {4, "<null>"}};
    for (const auto& c : byId) {
        SCOPED_TRACE(c.id);
        Handle h = GetResource(kResTypeStrList, c.id);
        EXPECT_EQ(Bytes(h), c.data);
        if (h != nullptr) ReleaseResource(h);
    }
    // One from the first list, three from the second, then two from the older file; the TEXT list
    // in between does not count.
    const char* const byIndex[] = {"one of the first", "one of the second", "three",
                                   "three again",      "older two",         "older three"};
    ASSERT_EQ(CountResources(kResTypeStrList), 6);
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        Handle h = GetIndResource(kResTypeStrList, i + 1);
        EXPECT_EQ(Bytes(h), byIndex[i]);
        ReleaseResource(h);
    }
    uint8_t name[256];
    Handle named = GetNamedResource(kResTypeStrList, Pascal(name, "second list"));
    EXPECT_EQ(Bytes(named), "one of the second");
    ReleaseResource(named);
}

// IDs with gaps and repeats: each look-up finds the first reference of its ID
// in map order, and none for an ID between or beyond them.
TEST_F(ResourcesTest, IdLookUpsFindTheFirstOfTheirIdWhereverTheKeysLie)
{
    ResourceWriter writer;
    const struct {
        int16_t id;
        const char* data;
    } written[] = {{1, "one"}, {3, "three"}, {4, "four"}, {6, "six"}, {-2, "minus two"}, {32767, "last"}};
    for (const auto& w : written) Add(&writer, kResTypeStrList, w.id, w.data);
    OpenResources(writer);
    // The misses cover the gaps at 2 and 5, 0 and -1 between -2 and 1, 7 between 6 and 32767, and
    // -32768 below them all.
    const struct {
        int16_t id;
        const char* data;
    } cases[] = {{1, "one"},    {3, "three"},  {4, "four"},   {6, "six"},         {-2, "minus two"}, {32767, "last"},
                 {2, "<null>"}, {5, "<null>"}, {0, "<null>"}, {-32768, "<null>"}, {7, "<null>"},     {-1, "<null>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Handle h = GetResource(kResTypeStrList, c.id);
        EXPECT_EQ(Bytes(h), c.data);
        if (h != nullptr) ReleaseResource(h);
    }
}

}  // namespace resources
