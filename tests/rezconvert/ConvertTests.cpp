// rezconvert against resource forks written here from first principles: what
// it writes must read back through the game's container and resource map
// readers, and nothing it is given may make it write outside its folder or
// leave a half-written file.
#include <gtest/gtest.h>

// POSIX for the fixture only: a unique folder name, and running the program.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "platform/RezFile.h"
#include "toolbox/Resources.h"
#include "tools/rezconvert/Convert.h"

#include "platform/Forbidden.h"

namespace fs = std::filesystem;

namespace {

// Packs four characters with the first in the highest byte, so that PutBig stores them in reading
// order: 'S', 'T', 'R', '#' gives 0x53545223. Taking uint8_t keeps a byte such as 0x91 from being
// sign-extended over the bytes beside it.
constexpr uint32_t Type(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    return (uint32_t{a} << 24) | (uint32_t{b} << 16) | (uint32_t{c} << 8) | d;
}

// None of these is converted to native order when the game reads it, so the
// bytes the game gets are the bytes stored.
constexpr uint32_t kStrList = Type('S', 'T', 'R', '#');
// The one type here with a byte above 0x7F. It is stored as the MacRoman byte 0x91 and must be
// printed as the UTF-8 pair C3 AB, as the expected report of the MacBinary round trip shows.
constexpr uint32_t kDesc = Type('d', 0x91, 's', 'c');  // dësc
constexpr uint32_t kPict = Type('P', 'I', 'C', 'T');
constexpr uint32_t kSound = Type('s', 'n', 'd', ' ');
// This type and the two below are expected to be dropped without a word: they get no line in the
// printed report, no entry in the .rez file and no record in its resource map.
constexpr uint32_t kVers = Type('v', 'e', 'r', 's');
constexpr uint32_t kBundle = Type('B', 'N', 'D', 'L');
constexpr uint32_t kIcon = Type('I', 'C', 'N', '#');

// Compared as a whole with what the program prints, so a change to the program's usage text, even
// of one space, has to be made here too.
constexpr char kUsage[] =
    "# This program will convert an Halcyra plugin, in the form of\n"
    "# a MacBinary .bin file, into an Halcyra for Windows .rez plugin\n"
    "# file.  The result plugin must be placed in the Halcyra Plugins\n"
    "# folder.\n";

// Mac resource forks ---------------------------------------------------------

struct Resource {
    // Four characters as packed by Type.
    uint32_t type;
    int16_t id;
    // Without a value the reference gets name offset 0xFFFF, which means no name. An empty string
    // is different: it is stored in the name list as a length byte of zero.
    std::optional<std::string> name;
    std::string data;
};

// Overwrites bytes that must already exist; the vector is never grown here. Only the low bytes of
// the value are kept, highest first: 0x1234 in two bytes is stored as 12 34, and a count less one
// that wrapped to 0xFFFFFFFF is stored as FF FF.
void PutBig(std::vector<uint8_t>* out, size_t at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) (*out)[at + i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
}

// The reverse of PutBig, for up to four bytes. There is no bounds check, so callers that read a
// file's contents first make sure it is long enough.
uint32_t GetBig(const std::vector<uint8_t>& in, size_t at, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | in[at + i];
    return value;
}

// A resource fork as the Mac lays it out: header, data area at 256, then the
// map with its type list, reference lists and name list. References of one
// type are kept together in the order given; types stand in the order of
// their first resource.
std::vector<uint8_t> BuildFork(const std::vector<Resource>& resources)
{
    std::vector<uint32_t> types;
    for (const Resource& r : resources) {
        // A linear search rather than a set, because the order in which types are first met is the
        // order of the type list, and the entry numbers in KeptResources depend on it.
        if (std::find(types.begin(), types.end(), r.type) == types.end()) types.push_back(r.type);
    }
    // Pointers into the caller's vector, which outlives this call. Grouping by type here lets the
    // map loop below take each type's references as one unbroken stretch.
    std::vector<const Resource*> ordered;
    for (uint32_t type : types) {
        for (const Resource& r : resources) {
            if (r.type == type) ordered.push_back(&r);
        }
    }

    std::vector<uint8_t> data, names;
    std::vector<uint32_t> dataOffsets, nameOffsets;
    for (const Resource* r : ordered) {
        // The offset is that of the four-byte length in front of the data, counted from the start
        // of the data area, not that of the data itself.
        dataOffsets.push_back(static_cast<uint32_t>(data.size()));
        data.resize(data.size() + 4);
        PutBig(&data, data.size() - 4, static_cast<uint32_t>(r->data.size()), 4);
        data.insert(data.end(), r->data.begin(), r->data.end());
        if (r->name) {
            nameOffsets.push_back(static_cast<uint32_t>(names.size()));
            // The length takes one byte, so a name can have at most 255; MixedResources uses a
            // name of exactly that length.
            names.push_back(static_cast<uint8_t>(r->name->size()));
            names.insert(names.end(), r->name->begin(), r->name->end());
        } else {
            nameOffsets.push_back(0xFFFF);
        }
    }

    // The type list follows the 28-byte map header. Its first two bytes are the type count less
    // one, then come 8 bytes for each type and 12 for each reference. With one type and one
    // resource the reference list starts at 28 + 2 + 8 = 38 and the name list at 50.
    constexpr uint32_t kTypeList = 28;
    const uint32_t refLists = kTypeList + 2 + 8 * static_cast<uint32_t>(types.size());
    const uint32_t nameList = refLists + 12 * static_cast<uint32_t>(ordered.size());
    // Zero-filled up to the name list, so fields not written below stay zero. The names are
    // appended only at the end, once all the fixed parts are in place.
    std::vector<uint8_t> map(nameList);
    PutBig(&map, 24, kTypeList, 2);
    PutBig(&map, 26, nameList, 2);
    // Counts are stored less one, here and in each type's entry, so one type is stored as 0.
    PutBig(&map, kTypeList, static_cast<uint32_t>(types.size()) - 1, 2);
    size_t refIndex = 0;
    for (size_t t = 0; t < types.size(); ++t) {
        const size_t entry = kTypeList + 2 + 8 * t;
        const size_t first = refIndex;
        // Relies on the resources being grouped in the same order as the types: the index runs on
        // from one type to the next and never goes back.
        while (refIndex < ordered.size() && ordered[refIndex]->type == types[t]) {
            const size_t at = refLists + 12 * refIndex;
            PutBig(&map, at, static_cast<uint16_t>(ordered[refIndex]->id), 2);
            PutBig(&map, at + 2, nameOffsets[refIndex], 2);
            // Written as four bytes although the offset has only the lower three: the next line
            // puts the attributes over the top byte, so the two must stay in this order. Data
            // offsets therefore have to fit in 24 bits.
            PutBig(&map, at + 4, dataOffsets[refIndex], 4);
            map[at + 4] = 0x20;  // attributes, which the converter ignores
            ++refIndex;
        }
        PutBig(&map, entry, types[t], 4);
        PutBig(&map, entry + 4, static_cast<uint32_t>(refIndex - first - 1), 2);
        // Counted from the start of the type list, not of the map: with one type that is 38 - 28 =
        // 10.
        PutBig(&map, entry + 6, static_cast<uint32_t>(refLists + 12 * first - kTypeList), 2);
    }
    map.insert(map.end(), names.begin(), names.end());

    constexpr uint32_t kDataArea = 256;
    std::vector<uint8_t> fork(kDataArea);
    fork.insert(fork.end(), data.begin(), data.end());
    const uint32_t mapOffset = static_cast<uint32_t>(fork.size());
    fork.insert(fork.end(), map.begin(), map.end());
    PutBig(&fork, 0, kDataArea, 4);
    PutBig(&fork, 4, mapOffset, 4);
    PutBig(&fork, 8, static_cast<uint32_t>(data.size()), 4);
    PutBig(&fork, 12, static_cast<uint32_t>(map.size()), 4);
    // Has to come after the four header fields are written and the map is appended; earlier it
    // would copy zeros, or write past the end of the fork.
    std::copy(fork.begin(), fork.begin() + 16, fork.begin() + mapOffset);  // the map's copy of the header
    return fork;
}

// Positions inside a fork made by BuildFork.
uint32_t MapOf(const std::vector<uint8_t>& fork) { return GetBig(fork, 4, 4); }
// The map's own start plus the 16-bit offset at byte 24 of its header.
uint32_t TypeListOf(const std::vector<uint8_t>& fork) { return MapOf(fork) + GetBig(fork, MapOf(fork) + 24, 2); }
uint32_t FirstReferenceOf(const std::vector<uint8_t>& fork)
{
    // Skips the two-byte count and then the type and count of the first entry to reach its
    // reference list offset, which is relative to the type list.
    return TypeListOf(fork) + GetBig(fork, TypeListOf(fork) + 2 + 6, 2);
}

// A MacBinary file: header, data fork and resource fork, each padded to 128 bytes.
std::vector<uint8_t> MacBinary(const std::string& name, const std::vector<uint8_t>& fork,
                               const std::string& dataFork = "")
{
    // Starts as all zeros, and bytes 0 and 74 must stay so: the damage tests set each of them to 1
    // and expect the file to be refused.
    std::vector<uint8_t> file(128);
    file[1] = static_cast<uint8_t>(name.size());
    // The name field runs from byte 2 to byte 64, so at most 63 bytes are copied; more would run
    // into the file type at 65.
    std::memcpy(file.data() + 2, name.data(), std::min<size_t>(name.size(), 63));
    std::memcpy(file.data() + 65, "rsrcRSED", 8);  // file type and creator: not looked at
    PutBig(&file, 83, static_cast<uint32_t>(dataFork.size()), 4);
    // The lengths in the header are those before padding; only the positions in the file are
    // rounded up.
    PutBig(&file, 87, static_cast<uint32_t>(fork.size()), 4);
    file.insert(file.end(), dataFork.begin(), dataFork.end());
    // Rounds up to a multiple of 128 so that the resource fork starts on a block. With the 18-byte
    // data fork of the first round trip, 146 becomes 256; with no data fork the size stays 128.
    file.resize((file.size() + 127) / 128 * 128);
    file.insert(file.end(), fork.begin(), fork.end());
    file.resize((file.size() + 127) / 128 * 128);
    return file;
}

// The fixture ----------------------------------------------------------------

std::string gPrinted;
// Handed to ConvertFile as its print function. The text piles up over successive calls, so a test
// that converts more than once clears gPrinted before it looks at a later message.
void Capture(const char* text) { gPrinted += text; }

void WriteHostFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    // Replaces a file that is already there. The stream is a temporary, so the file is closed at
    // the end of the statement, before the converter opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadHostFile(const fs::path& path)
{
    // A file that can't be opened reads as an empty string, so a comparison with expected bytes
    // fails instead of the test crashing.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Turns a host path into the colon-separated form the game's file functions take. The converted
// string is copied and then released here; a null result becomes an empty string.
std::string MacPath(const fs::path& host)
{
    char* mac = WindowsPathToMac(host.c_str());
    std::string text = mac != nullptr ? mac : "";
    DisposePtr(mac);
    // Drops one trailing colon, so the folder given to SetPathPrefix and the file paths end alike,
    // without a separator.
    if (!text.empty() && text.back() == ':') text.pop_back();
    return text;
}

// Names of folders are included, and nothing below them is. A set makes the comparison independent
// of the order in which the directory is listed, which the system doesn't fix.
std::set<std::string> FilesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Each test gets an input folder and an output folder, the latter as the
// converter's current folder (prefix 8).
class ConvertTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Run once for the whole suite, with a budget of 64 MiB. The path prefixes are set up here
        // first, because SetUp replaces one of them for every test.
        MM_SetBudget(64u << 20);
        MM_Start();
        InitPathPrefixes();
    }

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // A slash, as the names of parameterized tests contain, would otherwise split the folder
        // name into two path parts.
        for (char& c : name) {
            if (c == '/') c = '-';
        }
        // The process number keeps test runs going on at the same time apart, and the test name
        // does so within one run. Whatever an earlier run left under the same name is removed
        // next.
        root = fs::temp_directory_path() / ("halcyra-convert-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(root);
        in = root / "in";
        out = root / "out";
        fs::create_directories(in);
        fs::create_directories(out);
        // Set anew for each test because the output folder is different each time. It is an
        // assertion since, without it, a MacBinary conversion would write somewhere other than the
        // folder being examined.
        ASSERT_EQ(SetPathPrefix(kPrefixCurrentFolder, MacPath(out).c_str()), 0);
        gPrinted.clear();
    }

    void TearDown() override
    {
        // Tests leave the files they opened with OpenResFile open. Closing them here, before the
        // folder goes, keeps a later test from finding resources of an earlier one.
        CloseAllResFiles();
        fs::remove_all(root);
    }

    int32_t Convert(const fs::path& input) { return ConvertFile(MacPath(input).c_str(), Capture); }

    fs::path root, in, out;
};

// Round trips ------------------------------------------------------------------

const std::vector<Resource>& MixedResources()
{
    // Strings holding zero bytes are built with an explicit length, since a plain literal would
    // end at the first zero. The IDs include both ends of the 16-bit range, -32768 and 32767, and
    // one name has the full 255 bytes. A change here also needs one in KeptResources and in the
    // expected report.
    static const std::vector<Resource> resources = {
        {kStrList, 128, "Ship names", std::string("\x00\x02\x04Kite\x05Heron", 12)},
        {kVers, 1, std::nullopt, "1.0"},
        {kStrList, -1, std::nullopt, "negative ID"},
        {kDesc, 32767, std::string("Caf\x8E", 4), "MacRoman type and name"},
        {kBundle, 128, std::nullopt, "bundle"},
        {kPict, -32768, std::string(255, 'n'), std::string(3000, '\xA5')},
        {kSound, 200, std::nullopt, ""},  // empty: left out, with a warning
        {kStrList, 129, std::string("with\0zero", 9), std::string(1, '\0')},
        {kIcon, 128, std::nullopt, "icon"},
    };
    return resources;
}

struct Kept {
    uint32_t type;
    int16_t id;
    // As the game's reader returns it: empty for an unnamed resource, and cut at the first zero
    // byte, so "with\0zero" comes back as "with".
    std::string name;
    std::string data;
    // Number of the entry in the .rez file. Entries count from 1, and the resource map comes after
    // the last resource.
    uint32_t entry;
};

// The kept resources in map order: types as met, empty resources left out.
const std::vector<Kept>& KeptResources()
{
    // Follows the grouped order of BuildFork, not the order in MixedResources: the three STR#
    // resources take entries 1 to 3 although other types stand between them in the source list.
    static const std::vector<Kept> kept = {
        {kStrList, 128, "Ship names", std::string("\x00\x02\x04Kite\x05Heron", 12), 1},
        {kStrList, -1, "", "negative ID", 2},
        {kStrList, 129, "with", std::string(1, '\0'), 3},
        {kDesc, 32767, std::string("Caf\x8E", 4), "MacRoman type and name", 4},
        {kPict, -32768, std::string(255, 'n'), std::string(3000, '\xA5'), 5},
    };
    return kept;
}

// A missing handle becomes a readable text, so a failed load shows up as a mismatch rather than a
// null dereference. The size is taken from the handle, so zero bytes in the data are compared too.
std::string HandleBytes(Handle h) { return h == nullptr ? std::string("(none)") : std::string(*h, GetHandleSize(h)); }

// Every kept resource comes back through the game's readers: its entry through
// the container reader, its type, ID, name and data through the resource map.
void ExpectReadsBack(const std::string& path)
{
    RezFile rez;
    ASSERT_EQ(Rez_Open(&rez, path.c_str(), 0), 0);
    rez.flags &= ~kRezDiskOverride;
    // The map is the last entry: five kept resources put it at 6. As entryCount must be the same
    // number, an extra entry for the empty sound or a skipped type would show.
    const uint32_t mapEntry = static_cast<uint32_t>(KeptResources().size()) + 1;
    EXPECT_EQ(Rez_IndexOfName(&rez, "resource.map"), static_cast<int32_t>(mapEntry));
    EXPECT_EQ(rez.entryCount, mapEntry);
    for (const Kept& k : KeptResources()) {
        Handle h = Rez_LoadEntry(&rez, k.entry);
        EXPECT_EQ(HandleBytes(h), k.data) << "entry " << k.entry;
        Rez_ReleaseEntry(&rez, k.entry);
    }
    // The map holds every kept type, the one whose only resource was empty too.
    Handle map = Rez_LoadEntry(&rez, mapEntry);
    // Assertions from here on, not expectations, where later lines depend on them: the bytes are
    // read without a bounds check, and the loop below needs four type records.
    ASSERT_NE(map, nullptr);
    const std::string bytes = HandleBytes(map);
    const std::vector<uint8_t> mapBytes(bytes.begin(), bytes.end());
    EXPECT_EQ(GetBig(mapBytes, 0, 4), 8u);
    ASSERT_EQ(GetBig(mapBytes, 4, 4), 4u);
    const uint32_t expectedTypes[] = {kStrList, kDesc, kPict, kSound};
    const uint32_t expectedCounts[] = {3, 1, 1, 0};
    // Type records start at byte 8 and take 12 bytes each: the type, the offset of its references
    // and their count. The last is at offset 8 of the record, so the count for the second type is
    // read at 8 + 12 + 8 = 28.
    for (uint32_t t = 0; t < 4; ++t) {
        EXPECT_EQ(GetBig(mapBytes, 8 + 12 * t, 4), expectedTypes[t]);
        EXPECT_EQ(GetBig(mapBytes, 8 + 12 * t + 8, 4), expectedCounts[t]);
    }
    Rez_ReleaseEntry(&rez, mapEntry);
    Rez_Close(&rez);

    // The same file again, now through the resource map. It stays open until TearDown closes it.
    ASSERT_EQ(OpenResFile(path.c_str()), 0);
    for (const Kept& k : KeptResources()) {
        ResourceRef* ref = FindResourceRef(k.type, k.id);
        ASSERT_NE(ref, nullptr) << k.id;
        EXPECT_EQ(ref->entryIndex, k.entry);
        EXPECT_EQ(std::string(ref->name), k.name);
        Handle h = GetResource(k.type, k.id);
        EXPECT_EQ(HandleBytes(h), k.data) << k.id;
        ReleaseResource(h);
    }
    EXPECT_EQ(CountResources(kStrList), 3);
    // The sound type differs from the other three: it has a record in the map, but with no
    // references, so it counts as 0 all the same.
    for (uint32_t left : {kVers, kBundle, kIcon, kSound}) EXPECT_EQ(CountResources(left), 0);
}

TEST_F(ConvertTest, MacBinaryReadsBackThroughTheGamesReaders)
{
    // The file name, the name in the header and the data fork have nothing in common, so the
    // output name below can only have come from the header.
    WriteHostFile(in / "anything.bin", MacBinary("Test Plug", BuildFork(MixedResources()), "data fork, ignored"));
    ASSERT_EQ(Convert(in / "anything.bin"), kConvertDone) << gPrinted;
    EXPECT_EQ(FilesIn(out), std::set<std::string>{"Test Plug.rez"});
    ExpectReadsBack(MacPath(out / "Test Plug.rez"));
    // The five kept resources and the map make six entries, and the report has six dots and six
    // dashes. The empty sound gets a warning line but no dot of its own, and the vers, BNDL and
    // ICN# resources are not mentioned.
    EXPECT_EQ(gPrinted,
              ".# Resource STR#:128 has size 12\n"
              ".# Resource STR#:-1 has size 11\n"
              ".# Resource STR#:129 has size 1\n"
              ".# Resource d\xC3\xABsc:32767 has size 22\n"
              ".# Resource PICT:-32768 has size 3000\n"
              "# Resource snd :200 has size 0 ** WARNING **\n"
              ".------");
}

TEST_F(ConvertTest, RawForkReadsBackAndLandsBesideTheInput)
{
    // A raw fork has no name inside, so the output takes the input's name and folder. The capitals
    // in the extension check that case does not matter.
    WriteHostFile(in / "plug.RSRC", BuildFork(MixedResources()));
    ASSERT_EQ(Convert(in / "plug.RSRC"), kConvertDone) << gPrinted;
    EXPECT_EQ(FilesIn(in), (std::set<std::string>{"plug.RSRC", "plug.rez"}));
    EXPECT_TRUE(FilesIn(out).empty());
    ExpectReadsBack(MacPath(in / "plug.rez"));
}

// The smallest conversion, byte for byte: one 5-byte STR 128.
TEST_F(ConvertTest, OneResourceGivesTheCanonicalContainer)
{
    WriteHostFile(in / "one.rsrc", BuildFork({{Type('S', 'T', 'R', ' '), 128, std::nullopt, "hello"}}));
    ASSERT_EQ(Convert(in / "one.rsrc"), kConvertDone);
    EXPECT_EQ(gPrinted, ".# Resource STR :128 has size 5\n.--");

    // The container is built up in file order, so each offset can be checked by adding sizes: 12
    // bytes of file header and 49 of directory put the first data at 61, its 5 bytes put the map
    // at 66, and the map's 286 bytes end the file at 352.
    std::vector<uint8_t> expected = {'T', 'R', 'Z', 'K'};
    auto little = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) expected.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // The container's own numbers are little-endian, while those inside the resource map are
    // big-endian; hence two helpers.
    auto big = [&](uint32_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) expected.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    little(1);                 // runs
    little(12 + 2 * 12 + 13);  // directory: run head, two entries, "resource.map"
    little(1), little(1), little(2);
    little(61), little(5), little(0);     // the string's data, unnamed
    // 286 is 8 for the map header, 12 for the type record and 266 for the reference. 36 is where
    // the name starts within the directory, after the 12-byte run head and two entries of 12.
    little(66), little(286), little(36);  // the map, named
    for (char c : std::string("resource.map")) expected.push_back(static_cast<uint8_t>(c));
    expected.push_back(0);
    for (char c : std::string("hello")) expected.push_back(static_cast<uint8_t>(c));
    big(8, 4), big(1, 4);                                      // map header
    // The references follow the only type record, so they start at 8 + 12 = 20.
    big(Type('S', 'T', 'R', ' '), 4), big(20, 4), big(1, 4);   // type record
    // The reference gives the entry number, the type and the ID, followed by a name field of a
    // fixed 256 bytes.
    big(1, 4), big(Type('S', 'T', 'R', ' '), 4), big(128, 2);  // reference
    expected.resize(expected.size() + 256, 0);                 // empty name
    const std::string written = ReadHostFile(in / "one.rez");
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), expected);
}

TEST_F(ConvertTest, ForkOfSkippedTypesOnlyGivesAnEmptyMap)
{
    WriteHostFile(in / "finder.rsrc", BuildFork({{kVers, 1, std::nullopt, "1.0"}, {kBundle, 128, std::nullopt, "b"}}));
    ASSERT_EQ(Convert(in / "finder.rsrc"), kConvertDone);
    // 12 bytes of header, a directory of 12 + 12 + 13 = 37 with the map as its only entry, and a
    // map that is just its 8-byte header: 57.
    EXPECT_EQ(fs::file_size(in / "finder.rez"), 57u);
    ASSERT_EQ(OpenResFile(MacPath(in / "finder.rez").c_str()), 0);
    EXPECT_EQ(CountResources(kVers), 0);
}

// A Mac fork with no resources at all stores its type count less one as 0xFFFF.
TEST_F(ConvertTest, ForkWithoutTypesConverts)
{
    std::vector<uint8_t> fork = BuildFork({{kVers, 1, std::nullopt, "1.0"}});
    // Only the count is changed. The old type entry is still in the fork, so a reader that took
    // 0xFFFF for 65,536 types instead of none would run off the map.
    PutBig(&fork, TypeListOf(fork), 0xFFFF, 2);
    WriteHostFile(in / "empty.rsrc", fork);
    EXPECT_EQ(Convert(in / "empty.rsrc"), kConvertDone) << gPrinted;
    EXPECT_EQ(fs::file_size(in / "empty.rez"), 57u);
}

// The entry table holds 12,000 entries with the map: 11,999 resources fit.
TEST_F(ConvertTest, EntryLimit)
{
    for (uint32_t count : {11999u, 12000u}) {
        SCOPED_TRACE(count);
        // Two types, so that both reference lists start within the 16-bit
        // offsets of the type list; every reference shares one byte of data.
        std::vector<uint8_t> fork = BuildFork({{kStrList, 0, std::nullopt, "x"}, {kPict, 0, std::nullopt, "y"}});
        const uint32_t map = MapOf(fork), typeList = TypeListOf(fork);
        // The second list starts 18 + 12 * 5000 = 60,018 bytes into the type list, still below
        // 65,536. A much larger first part would no longer fit the 16-bit offset.
        const uint32_t firstCount = 5000, secondCount = count - firstCount;
        // Left at zero, the attributes and data offset of every reference point at the first
        // resource's data. Only the ID and the missing name need filling in.
        std::vector<uint8_t> refs(12 * count, 0);
        for (uint32_t r = 0; r < count; ++r) {
            PutBig(&refs, 12 * r, r, 2);
            PutBig(&refs, 12 * r + 2, 0xFFFF, 2);
        }
        // Cuts the fork off right after the two type entries, dropping the original references, so
        // that the new ones can be appended in their place.
        fork.resize(typeList + 2 + 16);
        const uint32_t refStart = typeList + 2 + 16 - typeList;
        PutBig(&fork, typeList + 2 + 4, firstCount - 1, 2);
        PutBig(&fork, typeList + 2 + 6, refStart, 2);
        PutBig(&fork, typeList + 2 + 8 + 4, secondCount - 1, 2);
        PutBig(&fork, typeList + 2 + 8 + 6, refStart + 12 * firstCount, 2);
        fork.insert(fork.end(), refs.begin(), refs.end());
        // The map has grown by the new references. With the old length in the header the reference
        // lists would lie outside the map, and the fork would be refused for the wrong reason.
        PutBig(&fork, 12, static_cast<uint32_t>(fork.size() - map), 4);
        WriteHostFile(in / "many.rsrc", fork);
        gPrinted.clear();
        const int32_t result = Convert(in / "many.rsrc");
        if (count == 11999) {
            // Only the end of the report is shown on failure, as it has a line for each of the
            // thousands of resources.
            ASSERT_EQ(result, kConvertDone) << gPrinted.substr(gPrinted.size() - 200);
            RezFile rez;
            ASSERT_EQ(Rez_Open(&rez, MacPath(in / "many.rez").c_str(), 0), 0);
            EXPECT_EQ(rez.entryCount, 12000u);
            Rez_Close(&rez);
            // Removed so that the next round, with 12,000 resources, can check that no output file
            // appears.
            fs::remove(in / "many.rez");
        } else {
            EXPECT_EQ(result, kConvertFailed);
            EXPECT_NE(gPrinted.find("more resources than a .rez file can hold"), std::string::npos);
            EXPECT_FALSE(fs::exists(in / "many.rez"));
        }
    }
}

// Names ------------------------------------------------------------------------

// The name inside a MacBinary header comes from whoever made the file: the
// output is always one file of the current folder, never the game's own.
TEST_F(ConvertTest, MacBinaryNameCanOnlyNameAFileOfTheCurrentFolder)
{
    // An extension .bin or .rez gives way to .rez instead of being kept in front of it.
    // Separators, control bytes, a leading or trailing dot and a leading $, * or @ each become an
    // underscore: in "../../etc/x" the first six characters give six underscores. The game's own
    // name gets an underscore in front whatever its case. 63 bytes is the longest name the header
    // field holds.
    const struct {
        std::string macName;
        std::string file;  // UTF-8, in the output folder
    } cases[] = {
        {"Test Plug", "Test Plug.rez"},
        {"Plug.bin", "Plug.rez"},
        {std::string("Pl\x8Ag", 4), "Pl\xC3\xA4g.rez"},  // MacRoman becomes UTF-8
        {"9:Halcyra.rez", "9_Halcyra.rez"},
        {"9.bin", "9.rez"},  // not prefix 9
        {"12", "12.rez"},
        {"::up:and:away", "__up_and_away.rez"},
        {"../../etc/x", "______etc_x.rez"},
        {"a\\b", "a_b.rez"},
        {"$system", "_system.rez"},
        {"*root", "_root.rez"},
        {"@data", "_data.rez"},
        {".", "_.rez"},
        {"..", "__.rez"},
        {".hidden", "_hidden.rez"},
        {"end.", "end_.rez"},
        {std::string("nul\0bell\x07", 9), "nul_bell_.rez"},
        {"Halcyra", "_Halcyra.rez"},
        {"HALCYRA.REZ", "_Halcyra.rez"},
        {std::string(63, 'L'), std::string(63, 'L') + ".rez"},
    };
    const std::vector<uint8_t> fork = BuildFork({{kStrList, 128, std::nullopt, "x"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.macName);
        // Emptied for each case, so the one file found afterwards is the one just written. The
        // folder keeps its path, so the prefix set in SetUp still leads to it.
        fs::remove_all(out);
        fs::create_directories(out);
        WriteHostFile(in / "plug.bin", MacBinary(c.macName, fork));
        EXPECT_EQ(Convert(in / "plug.bin"), kConvertDone) << gPrinted;
        EXPECT_EQ(FilesIn(out), std::set<std::string>{c.file});
        // The input folder and the one above it are looked at as well, since a name that got
        // through as a path could put a file there while the conversion still succeeded.
        EXPECT_EQ(FilesIn(in), std::set<std::string>{"plug.bin"});
        EXPECT_EQ(FilesIn(root), (std::set<std::string>{"in", "out"}));
    }
}

TEST_F(ConvertTest, RawForkIsKnownByTheExtensionOfTheFileItself)
{
    const std::vector<uint8_t> fork = BuildFork({{kStrList, 128, std::nullopt, "x"}});
    // An extension that merely begins with .rsrc is accepted for a raw fork too, and is replaced
    // as a whole: the output is a.rez.
    WriteHostFile(in / "a.rsrcx", fork);
    EXPECT_EQ(Convert(in / "a.rsrcx"), kConvertDone);
    EXPECT_TRUE(fs::exists(in / "a.rez"));

    // A folder's extension does not count: this file is taken for MacBinary.
    fs::create_directories(in / "folder.rsrc");
    // A raw fork read as MacBinary is refused because its first four bytes, the data offset 256,
    // are 00 00 01 00: byte 1 is the name length, and an empty name is not accepted.
    WriteHostFile(in / "folder.rsrc" / "plug", fork);
    gPrinted.clear();
    EXPECT_EQ(Convert(in / "folder.rsrc" / "plug"), kConvertFailed);
    EXPECT_NE(gPrinted.find("is not a MacBinary file"), std::string::npos) << gPrinted;
    EXPECT_FALSE(fs::exists(in / "folder.rez"));
}

// Damaged input ----------------------------------------------------------------

// Each damage is refused with a message and exit code 10, and an output file
// that was there before stays as it was.
TEST_F(ConvertTest, DamagedInputIsRefusedAndWritesNothing)
{
    using Fork = std::vector<uint8_t>;
    // Each entry has just one of the two damage functions. The undamaged map is 55 bytes: the name
    // list starts at 50 with a length byte and "Name". For "name runs past the map" the list is
    // moved to 54, where the letter 'e' is then read as a length of 101.
    const struct {
        const char* what;
        // Applied before the fork is wrapped, so the MacBinary header around it is sound and gives
        // the damaged fork's true length. The same bytes can then be tried as a raw fork.
        std::function<void(Fork*)> damageFork;  // on the fork
        // Applied to the finished file, for faults of the MacBinary header or of the file's
        // length. These have no raw counterpart.
        std::function<void(Fork*)> damageFile;  // on the MacBinary file
        // Only a part of the printed text is looked for.
        const char* message;
    } cases[] = {
        {"truncated header", nullptr, [](Fork* f) { f->resize(100); }, "is not a MacBinary file"},
        {"first byte not zero", nullptr, [](Fork* f) { (*f)[0] = 1; }, "is not a MacBinary file"},
        {"empty name", nullptr, [](Fork* f) { (*f)[1] = 0; }, "is not a MacBinary file"},
        {"name of 64 bytes", nullptr, [](Fork* f) { (*f)[1] = 64; }, "is not a MacBinary file"},
        {"byte 74 not zero", nullptr, [](Fork* f) { (*f)[74] = 1; }, "is not a MacBinary file"},
        {"data fork length beyond 2 GB", nullptr, [](Fork* f) { PutBig(f, 83, 0x80000000, 4); },
         "is not a MacBinary file"},
        {"data fork past the end", nullptr, [](Fork* f) { PutBig(f, 83, 0x10000, 4); }, "is not a MacBinary file"},
        {"resource fork past the end", nullptr, [](Fork* f) { PutBig(f, 87, GetBig(*f, 87, 4) + 1000, 4); },
         "is not a MacBinary file"},
        {"resource fork cut short", nullptr, [](Fork* f) { f->resize(kMacBinaryHeaderSize + 200); },
         "is not a MacBinary file"},
        {"fork shorter than its header", [](Fork* f) { f->resize(10); }, nullptr,
         "the fork is shorter than its header"},
        {"map offset past the end", [](Fork* f) { PutBig(f, 4, 0xFFFFFFF0, 4); }, nullptr,
         "the map lies outside the fork"},
        {"map length past the end", [](Fork* f) { PutBig(f, 12, GetBig(*f, 12, 4) + 1, 4); }, nullptr,
         "the map lies outside the fork"},
        {"map too short", [](Fork* f) { PutBig(f, 12, 20, 4); }, nullptr, "the map is shorter than its header"},
        {"data area past the end", [](Fork* f) { PutBig(f, 8, 0x7FFFFFFF, 4); }, nullptr,
         "the data area lies outside the fork"},
        {"type list outside the map", [](Fork* f) { PutBig(f, MapOf(*f) + 24, 0xFFF0, 2); }, nullptr,
         "the type list lies outside the map"},
        {"too many types", [](Fork* f) { PutBig(f, TypeListOf(*f), 0x00FF, 2); }, nullptr,
         "the type list lies outside the map"},
        {"reference list outside the map", [](Fork* f) { PutBig(f, TypeListOf(*f) + 2 + 6, 0xFF00, 2); }, nullptr,
         "a reference list lies outside the map"},
        {"too many references", [](Fork* f) { PutBig(f, TypeListOf(*f) + 2 + 4, 0x0FFF, 2); }, nullptr,
         "a reference list lies outside the map"},
        {"data offset past the data area", [](Fork* f) { PutBig(f, FirstReferenceOf(*f) + 5, 0xFFFF00, 3); }, nullptr,
         "resource data lie outside the fork"},
        {"data length past the data area", [](Fork* f) { PutBig(f, GetBig(*f, 0, 4), 0x7FFFFFF0, 4); }, nullptr,
         "resource data lie outside the fork"},
        {"name offset past the map", [](Fork* f) { PutBig(f, FirstReferenceOf(*f) + 2, 0x8000, 2); }, nullptr,
         "a name lies outside the map"},
        {"name runs past the map", [](Fork* f) { PutBig(f, MapOf(*f) + 26, GetBig(*f, 12, 4) - 1, 2); }, nullptr,
         "a name lies outside the map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fork fork = BuildFork({{kStrList, 128, "Name", "hello"}});
        if (c.damageFork) c.damageFork(&fork);
        Fork file = MacBinary("Plug", fork);
        if (c.damageFile) c.damageFile(&file);
        WriteHostFile(in / "plug.bin", file);
        // Written anew for every case. If the converter opened its output before it had checked
        // the input, these three bytes would be gone.
        WriteHostFile(out / "Plug.rez", {'o', 'l', 'd'});
        gPrinted.clear();
        EXPECT_EQ(Convert(in / "plug.bin"), kConvertFailed);
        EXPECT_NE(gPrinted.find(c.message), std::string::npos) << gPrinted;
        // Also shows that no temporary file was left beside the old one.
        EXPECT_EQ(FilesIn(out), std::set<std::string>{"Plug.rez"});
        EXPECT_EQ(ReadHostFile(out / "Plug.rez"), "old");

        // The same fork given raw.
        if (c.damageFork) {
            WriteHostFile(in / "plug.rsrc", fork);
            gPrinted.clear();
            EXPECT_EQ(Convert(in / "plug.rsrc"), kConvertFailed);
            EXPECT_NE(gPrinted.find(c.message), std::string::npos) << gPrinted;
            EXPECT_FALSE(fs::exists(in / "plug.rez"));
        }
    }
}

TEST_F(ConvertTest, OutputThatCannotBeCreatedIsAFailure)
{
    fs::create_directories(out / "Plug.rez");  // a folder where the file should go
    WriteHostFile(in / "plug.bin", MacBinary("Plug", BuildFork({{kStrList, 128, std::nullopt, "x"}})));
    EXPECT_EQ(Convert(in / "plug.bin"), kConvertFailed);
    // The error comes after the resource line and the map's dot but before any dash: the output is
    // opened only when the whole input has been gone through. The path is shown in Mac form, with
    // prefix 8 for the current folder.
    EXPECT_EQ(gPrinted, ".# Resource STR#:128 has size 1\n.# Can't open the output file 8:Plug.rez\n");
    EXPECT_TRUE(fs::is_directory(out / "Plug.rez"));
}

TEST_F(ConvertTest, MissingInputIsAFailure)
{
    const std::string path = MacPath(in / "missing.bin");
    // Called directly rather than through Convert, because the message must repeat exactly the Mac
    // path that was passed in.
    EXPECT_EQ(ConvertFile(path.c_str(), Capture), kConvertFailed);
    EXPECT_EQ(gPrinted, "Can't open the file " + path + "\n");
    EXPECT_TRUE(FilesIn(out).empty());
}

// The program ------------------------------------------------------------------

struct ProgramRun {
    // -1 if the program could not be started or did not end by itself, for example when a signal
    // killed it; no real exit code has that value.
    int exitCode;
    // Standard output only; the error stream is not redirected.
    std::string output;
};

ProgramRun RunProgram(const fs::path& program, const std::vector<std::string>& args, const fs::path& outputFile)
{
    std::vector<char*> argv;
    // posix_spawn takes pointers to writable characters, so the texts are copied into strings that
    // live until the call is over. The vector of copies must not change once pointers into it have
    // been taken.
    std::string programText = program.string();
    // The first argument is the path as given, without resolving links, so a program started
    // through a link sees the link's name.
    argv.push_back(programText.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opens the file as the child's descriptor 1. It is cut to zero length first, so one output
    // file can serve several runs in the same test.
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {-1, "(not started)"};
    int status = 0;
    // The child must have ended before its output is read, or the text could be incomplete.
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadHostFile(outputFile)};
}

TEST_F(ConvertTest, ProgramPrintsUsageUnlessGivenOneFile)
{
    const std::vector<std::vector<std::string>> argumentLists = {{}, {"a.bin", "b.bin"}};
    for (const auto& args : argumentLists) {
        const ProgramRun run = RunProgram(REZCONVERT_PROGRAM, args, root / "stdout");
        EXPECT_EQ(run.exitCode, 10);
        EXPECT_EQ(run.output, kUsage);
    }
}

TEST_F(ConvertTest, ProgramConvertsItsArgument)
{
    WriteHostFile(in / "plug.rsrc", BuildFork({{Type('S', 'T', 'R', ' '), 128, std::nullopt, "hello"}}));
    // The program is given a host path, while its error message further down shows the Mac form:
    // it converts its arguments before calling the converter.
    ProgramRun run = RunProgram(REZCONVERT_PROGRAM, {(in / "plug.rsrc").string()}, root / "stdout");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, ".# Resource STR :128 has size 5\n.--\nDone!\n");
    // The same single resource as in OneResourceGivesTheCanonicalContainer: 66 bytes up to the map
    // and 286 for the map.
    EXPECT_EQ(fs::file_size(in / "plug.rez"), 352u);

    // Failures end with code 10; "Done!" is still printed.
    run = RunProgram(REZCONVERT_PROGRAM, {(in / "missing.rsrc").string()}, root / "stdout");
    EXPECT_EQ(run.exitCode, 10);
    EXPECT_EQ(run.output, "Can't open the file " + MacPath(in / "missing.rsrc") + "\n\nDone!\n");
}

// Started under a Windows program name, the files given are converted each in
// its own folder, and any failure makes the exit code 10.
TEST_F(ConvertTest, DropInModeConvertsEachFileInItsFolder)
{
    const fs::path exe = root / "rezconvert.exe";
    // A link is enough to change the name the program is started under, without copying it.
    fs::create_symlink(REZCONVERT_PROGRAM, exe);
    fs::create_directories(in / "second");
    const std::vector<uint8_t> fork = BuildFork({{kStrList, 128, std::nullopt, "x"}});
    WriteHostFile(in / "one.bin", MacBinary("One", fork));
    WriteHostFile(in / "second" / ".two.bin", MacBinary("Two", fork));
    const std::string second = (in / "second" / ".two.bin").string();  // a leading dot is no parent folder
    ProgramRun run = RunProgram(exe, {(in / "one.bin").string(), second}, root / "stdout");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // In this mode a MacBinary file's output goes beside its input, still named after the header:
    // One.rez, not one.rez, and not in the current folder.
    EXPECT_TRUE(fs::exists(in / "One.rez"));
    EXPECT_TRUE(fs::exists(in / "second" / "Two.rez"));

    // A good file together with a missing one: partial success still has to end with 10. One.rez
    // is already there from the first run.
    run = RunProgram(exe, {(in / "one.bin").string(), (in / "missing.bin").string()}, root / "stdout");
    EXPECT_EQ(run.exitCode, 10) << run.output;
}

}  // namespace
