#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/MMMemoryManager.h"
#include "platform/RezFile.h"
#include "platform/RezFileInternal.h"
#include "tests/support/UniqueTag.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

// Containers built entry by entry in any of the three forms the reader takes,
// independently of the writer, so that each can be checked against the other.
enum class Form { LittleEndian, BigEndian, Older };

struct EntryPlan {
    const char* name;  // null: unnamed
    std::string data;
    uint32_t offsetBits = 0;  // codec and high-end bits of the newer layout
    bool noData = false;      // offset 0
};

struct RunPlan {
    uint32_t kind;
    uint32_t first;
    std::vector<EntryPlan> entries;
};

void Put(std::vector<uint8_t>* out, uint32_t value, bool bigEndian)
{
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(value >> (bigEndian ? 24 - 8 * i : 8 * i)));
}

std::vector<uint8_t> Encode(const std::vector<RunPlan>& runs, Form form)
{
    const bool older = form == Form::Older;
    const bool big = form == Form::BigEndian;
    const uint32_t header = older ? 24 : 12, runHead = older ? 8 : 12, entrySize = older ? 16 : 12;
    uint32_t table = 0, names = 0;
    for (const RunPlan& run : runs) {
        table += runHead + entrySize * static_cast<uint32_t>(run.entries.size());
        for (const EntryPlan& e : run.entries) names += e.name ? static_cast<uint32_t>(std::strlen(e.name)) + 1 : 0;
    }
    const uint32_t directorySize = table + names;
    std::vector<uint8_t> out = {'T', 'R', 'Z', 'K'};
    Put(&out, static_cast<uint32_t>(runs.size()), big);
    Put(&out, directorySize, big);
    if (older) out.insert(out.end(), 12, 0x20);
    uint32_t dataAt = header + directorySize, nameAt = table;
    std::string nameBytes, dataBytes;
    for (const RunPlan& run : runs) {
        if (!older) Put(&out, run.kind, big);
        Put(&out, run.first, big);
        Put(&out, static_cast<uint32_t>(run.entries.size()), big);
        for (const EntryPlan& e : run.entries) {
            Put(&out, e.noData ? 0 : (dataAt | e.offsetBits), big);
            Put(&out, static_cast<uint32_t>(e.data.size()), big);
            Put(&out, e.name ? nameAt : 0, big);
            if (older) Put(&out, static_cast<uint32_t>(e.data.size()), big);
            if (e.name) {
                nameBytes.append(e.name, std::strlen(e.name) + 1);
                nameAt += static_cast<uint32_t>(std::strlen(e.name)) + 1;
            }
            dataBytes += e.data;
            dataAt += static_cast<uint32_t>(e.data.size());
        }
    }
    out.insert(out.end(), nameBytes.begin(), nameBytes.end());
    out.insert(out.end(), dataBytes.begin(), dataBytes.end());
    return out;
}

std::vector<uint8_t> Written(const std::vector<EntryPlan>& entries)
{
    RezWriter writer;
    for (const EntryPlan& e : entries)
        RezWriter_AddEntry(&writer, e.name, e.data.data(), static_cast<uint32_t>(e.data.size()));
    std::vector<uint8_t> image;
    EXPECT_EQ(RezWriter_Build(&writer, &image), 0);
    return image;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
void WriteFile(const fs::path& path, const std::string& text)
{
    WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string Bytes(Handle h)
{
    return h != nullptr && *h != nullptr ? std::string(*h, GetHandleSize(h)) : std::string("<null>");
}

// Each test runs in a fresh temporary current folder (prefix 8 is left empty,
// so bare names resolve there) with a started memory manager.
class RezFileTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MM_SetBudget(64u << 20);
        MM_Start();
        freeBytes = FreeMemWithPurging();
    }
    void SetUp() override
    {
        previous_ = fs::current_path();
        folder_ = fs::temp_directory_path() / ("rez-test-" + UniqueTag());
        fs::create_directories(folder_ / "inner");
        fs::current_path(folder_ / "inner");
    }
    void TearDown() override
    {
        Rez_Close(&rez_);
        EXPECT_EQ(MM_CheckHeap(), nullptr);
        EXPECT_EQ(FreeMemWithPurging(), freeBytes) << "blocks left behind";
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }
    // The image behind base bytes of something else.
    int32_t Open(const std::vector<uint8_t>& image, uint32_t base = 0)
    {
        Rez_Close(&rez_);
        std::vector<uint8_t> file(base, 0xEE);
        file.insert(file.end(), image.begin(), image.end());
        WriteFile("test.rez", file);
        return Rez_Open(&rez_, "test.rez", base);
    }
    std::string Load(uint32_t index) { return Bytes(Rez_LoadEntry(&rez_, index)); }

    static inline size_t freeBytes = 0;
    RezFile rez_{};
    fs::path previous_;
    fs::path folder_;
};

const std::vector<EntryPlan> kNamedContent = {
    {"alpha", "first entry"},
    {"Beta", std::string(1000, 'b')},
    {"resource.map", std::string("\0\0\0\x08\0\0\0\0", 8)},
};

TEST_F(RezFileTest, WriterLaysOutTheCanonicalForm)
{
    // One resource of 4 bytes and a 286-byte map: the form rezconvert writes.
    const std::string map(286, 'm');
    const std::vector<uint8_t> image = Written({{nullptr, "ABCD"}, {"resource.map", map}});
    const uint8_t head[] = {'T', 'R', 'Z', 'K', 1,    0, 0, 0, 49, 0, 0, 0,   // R = 1, D = 49
                            1,   0,   0,   0,   1,    0, 0, 0, 2,  0, 0, 0,   // run {1, 1, 2}
                            61,  0,   0,   0,   4,    0, 0, 0, 0,  0, 0, 0,   // data at 61, unnamed
                            65,  0,   0,   0,   0x1E, 1, 0, 0, 36, 0, 0, 0};  // 286 bytes, name at 36
    ASSERT_EQ(image.size(), 351u);
    EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + sizeof head),
              std::vector<uint8_t>(head, std::end(head)));
    EXPECT_EQ(std::string(image.begin() + 48, image.begin() + 61), std::string("resource.map", 13));
    EXPECT_EQ(std::string(image.begin() + 61, image.begin() + 65), "ABCD");
    EXPECT_EQ(std::string(image.begin() + 65, image.end()), map);

    // Several entries, named and not, come out as the independent encoder lays them out.
    const std::vector<EntryPlan> mixed = {{nullptr, "one"}, {"two", "2"}, {nullptr, ""}, {"three", "333"}};
    EXPECT_EQ(Written(mixed), Encode({{1, 1, mixed}}, Form::LittleEndian));

    RezWriter empty;
    std::vector<uint8_t> none;
    EXPECT_EQ(RezWriter_Build(&empty, &none), 1) << "a container needs a run";
}

TEST_F(RezFileTest, EveryFormOpensToTheSameEntries)
{
    const struct {
        const char* form;
        std::vector<uint8_t> image;
    } cases[] = {
        {"written (little-endian)", Written(kNamedContent)},
        {"big-endian", Encode({{1, 1, kNamedContent}}, Form::BigEndian)},
        {"older layout", Encode({{1, 1, kNamedContent}}, Form::Older)},
    };
    for (const auto& c : cases) {
        for (const uint32_t base : {0u, 7u}) {
            SCOPED_TRACE(std::string(c.form) + " at " + std::to_string(base));
            ASSERT_EQ(Open(c.image, base), 0);
            EXPECT_EQ(rez_.runCount, 1u);
            EXPECT_EQ(rez_.nameCount, 3u);
            for (uint32_t i = 0; i < kNamedContent.size(); ++i) {
                EXPECT_EQ(Load(i + 1), kNamedContent[i].data);
                EXPECT_EQ(Rez_IndexOfName(&rez_, kNamedContent[i].name), static_cast<int32_t>(i + 1));
            }
            EXPECT_EQ(Rez_LoadEntry(&rez_, 0), nullptr);
            EXPECT_EQ(Rez_LoadEntry(&rez_, 4), nullptr);
            // Names compare without regard to case, and a leading prefix number is skipped.
            EXPECT_EQ(Rez_IndexOfName(&rez_, "9:RESOURCE.MAP"), 3);
            EXPECT_EQ(Rez_IndexOfName(&rez_, "beta"), 2);
            EXPECT_EQ(Rez_IndexOfName(&rez_, "gamma"), -1);
        }
    }
}

TEST_F(RezFileTest, RunsOfKindFiveStart5000Higher)
{
    const std::vector<uint8_t> image =
        Encode({{1, 1, {{nullptr, "plain"}}}, {5, 3, {{nullptr, "raised 3"}, {nullptr, "raised 4"}}}}, Form::BigEndian);
    ASSERT_EQ(Open(image), 0);
    EXPECT_EQ(Load(1), "plain");
    EXPECT_EQ(Load(5003), "raised 3");
    EXPECT_EQ(Load(5004), "raised 4");
    EXPECT_EQ(Rez_LoadEntry(&rez_, 3), nullptr);
}

// Every row must fail to open without reading outside the file (the
// sanitizer build runs this too).
TEST_F(RezFileTest, DirectoriesThatDoNotAddUpDoNotOpen)
{
    const std::vector<uint8_t> good = Written({{nullptr, "data one"}, {nullptr, "data two"}, {"resource.map", "map"}});
    const std::vector<uint8_t> older = Encode({{1, 1, {{"a", "x"}, {"b", "y"}}}}, Form::Older);
    auto word = [](uint32_t at, uint32_t value) {
        return [=](std::vector<uint8_t>& b) {
            for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
        };
    };
    // In the good image: R at 4, D at 8 (= 61), run count at 20, entries at 24/36/48
    // with their name offsets at 32/44/56, names area 48..61.
    const struct {
        const char* what;
        const std::vector<uint8_t>& base;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"wrong magic", good, [](auto& b) { b[3] = 'X'; }},
        {"no runs", good, word(4, 0)},
        {"more runs than the directory holds", good, word(4, 1000)},
        {"more entries than the directory holds", good, word(20, 5)},
        {"entry count near 2^32", good, word(20, 0xFFFFFFFF)},
        {"directory smaller than a run head", good, word(8, 4)},
        {"directory smaller than its entries", good, word(8, 30)},
        {"directory size 0", good, word(8, 0)},
        {"directory past the end of the file", good, word(8, 0x7FFFFF00)},
        {"name at the directory's end", good, word(56, 61)},
        {"name far past the directory", good, word(56, 0x00FFFFFF)},
        {"name inside the entry table", good, word(56, 12)},
        {"names area without a terminator", good, [](auto& b) { b[12 + 61 - 1] = 'x'; }},
        {"file cut inside the directory", good, [](auto& b) { b.resize(40); }},
        {"file shorter than a header", good, [](auto& b) { b.resize(10); }},
        {"empty file", good, [](auto& b) { b.clear(); }},
        {"older layout: unnamed entry", older, word(24 + 8 + 8, 0)},
        {"older layout: more entries than the directory holds", older, word(24 + 4, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> image = c.base;
        c.damage(image);
        EXPECT_EQ(Open(image), 1);
        EXPECT_EQ(rez_.directory, nullptr);
        EXPECT_EQ(rez_.stream, nullptr);
    }
    EXPECT_EQ(Open(good), 0) << "the undamaged image opens";
    EXPECT_EQ(Open(older), 0) << "the undamaged older image opens";
}

TEST_F(RezFileTest, NamePositionsBeyond19BitsAreRefused)
{
    // The second name lies 600,000 bytes into the names area.
    const std::string longName(600000, 'n');
    const std::vector<EntryPlan> content = {{longName.c_str(), "a"}, {"second", "b"}};
    EXPECT_EQ(Open(Encode({{1, 1, content}}, Form::LittleEndian)), 1);
    RezWriter writer;
    for (const EntryPlan& e : content) RezWriter_AddEntry(&writer, e.name, e.data.data(), 1);
    std::vector<uint8_t> image;
    EXPECT_EQ(RezWriter_Build(&writer, &image), 1) << "the writer never makes what the reader refuses";
}

TEST_F(RezFileTest, WrittenDirectorySizesAlwaysReadAsLittleEndian)
{
    // One entry with a name that makes the directory 0x020100 bytes: a size the
    // byte-order test would take for big-endian unless the writer pads it.
    const std::string name(0x020100 - 12 - 12 - 1, 'n');
    const std::vector<uint8_t> image = Written({{name.c_str(), "payload"}});
    ASSERT_EQ(Open(image), 0);
    EXPECT_EQ(Load(1), "payload");
    EXPECT_EQ(Rez_IndexOfName(&rez_, name.c_str()), 1);
}

TEST_F(RezFileTest, DataPastTheEndFailsOnlyItsOwnLoad)
{
    std::vector<uint8_t> image = Written({{nullptr, "first"}, {nullptr, "second"}, {nullptr, "third"}});
    // Entry 2's size becomes far larger than the file.
    image[12 + 12 + 12 + 4] = 0xFF;
    image[12 + 12 + 12 + 5] = 0xFF;
    image[12 + 12 + 12 + 6] = 0xFF;
    ASSERT_EQ(Open(image), 0);
    EXPECT_EQ(Load(1), "first");
    EXPECT_EQ(Rez_LoadEntry(&rez_, 2), nullptr);
    EXPECT_EQ(Load(3), "third");
}

TEST_F(RezFileTest, EntriesLoadWholeInAnyOrder)
{
    // Odd sizes straddle the reader's window; some lie on either side of the
    // size read straight into the handle, one is larger than the window, and
    // the file ends with a small entry or with one read straight.
    for (const uint32_t lastSize : {997u, kRezDirectReadSize}) {
        SCOPED_TRACE(lastSize);
        std::vector<EntryPlan> entries;
        for (uint32_t i = 0; i < 700; ++i) {
            const uint32_t size = i == 699   ? lastSize
                                  : i == 350 ? 300000
                                  : i == 7   ? kRezDirectReadSize - 1
                                  : i == 8   ? kRezDirectReadSize
                                             : 997;
            std::string data(size, '\0');
            for (size_t b = 0; b < data.size(); ++b) data[b] = static_cast<char>(i * 13 + b);
            entries.push_back({nullptr, data});
        }
        ASSERT_EQ(Open(Written(entries)), 0);
        std::vector<uint32_t> order;
        for (uint32_t i = 1; i <= entries.size(); ++i) order.push_back(i);
        for (int i = static_cast<int>(entries.size()); i >= 1; i -= 3) order.push_back(static_cast<uint32_t>(i));
        for (uint32_t index : order) {
            ASSERT_EQ(Load(index), entries[index - 1].data) << index;
            Rez_ReleaseEntry(&rez_, index);
            Rez_PurgeUnheld(&rez_);
        }
    }
}

// Where an entry's bytes lie in the file: a directory that places entries at
// will shows gaps, overlaps and ends that the writer never makes.
struct Span {
    uint32_t position;
    uint32_t size;
};

char BytePlacedAt(uint64_t position) { return static_cast<char>(position * 7 + (position >> 9)); }

std::string BytesPlacedAt(Span span)
{
    std::string bytes(span.size, '\0');
    for (uint32_t i = 0; i < span.size; ++i) bytes[i] = BytePlacedAt(uint64_t{span.position} + i);
    return bytes;
}

// One run of unnamed entries at those spans, in a file of fileSize bytes whose
// byte at p is BytePlacedAt(p).
std::vector<uint8_t> Placed(const std::vector<Span>& spans, uint32_t fileSize)
{
    std::vector<uint8_t> image = {'T', 'R', 'Z', 'K'};
    Put(&image, 1, false);
    Put(&image, 12 + 12 * static_cast<uint32_t>(spans.size()), false);
    for (uint32_t word : {1u, 1u, static_cast<uint32_t>(spans.size())}) Put(&image, word, false);
    for (const Span& span : spans) {
        for (uint32_t word : {span.position, span.size, 0u}) Put(&image, word, false);
    }
    for (size_t p = image.size(); p < fileSize; ++p) image.push_back(static_cast<uint8_t>(BytePlacedAt(p)));
    return image;
}

// Small entries are read several at a time, straight into their handles:
// whatever lies between, around or across them, each load gives its own bytes
// and reads them then, and a load that fails fails alone.
TEST_F(RezFileTest, EntriesReadTogetherEachGetTheirOwnBytes)
{
    constexpr uint32_t kData = 4096;  // past any of the directories below
    const auto backToBack = [](uint32_t count, uint32_t size, uint32_t gap) {
        std::vector<Span> spans;
        for (uint32_t i = 0, at = kData; i < count; ++i, at += size + gap) spans.push_back({at, size});
        return spans;
    };
    const struct {
        const char* layout;
        std::vector<Span> spans;
        uint32_t fileSize;
    } cases[] = {
        {"more entries than are read at once, and more bytes than a window", backToBack(300, 1500, 0), 500000},
        {"gaps of one byte", backToBack(40, 700, 1), 40000},
        {"gaps too large to read over", backToBack(40, 700, 5000), 300000},
        {"overlapping entries and one earlier than the one before",
         {{kData, 900}, {kData + 500, 900}, {kData + 1400, 100}, {kData + 20, 100}, {kData + 1500, 900}},
         8000},
        {"entries past the end among others",
         {{kData, 600}, {kData + 600, 9000}, {kData + 600, 600}, {kData + 1200, 600}, {kData + 1800, 600}},
         kData + 2000},
        {"sizes on either side of the size read straight",
         {{kData, 100},
          {kData + 100, kRezDirectReadSize - 1},
          {kData + 100 + kRezDirectReadSize - 1, kRezDirectReadSize},
          {kData + 100 + 2 * kRezDirectReadSize - 1, 100}},
         kData + 2 * kRezDirectReadSize + 199},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const uint32_t count = static_cast<uint32_t>(c.spans.size());
        std::vector<uint32_t> inOrder, scattered;
        for (uint32_t i = 1; i <= count; ++i) inOrder.push_back(i);
        for (uint32_t i = count; i >= 1; i -= std::min(i, 3u)) scattered.push_back(i);
        for (uint32_t i = 1; i <= count; ++i) scattered.push_back(i);
        for (const auto& order : {inOrder, scattered}) {
            ASSERT_EQ(Open(Placed(c.spans, c.fileSize)), 0);
            for (uint32_t index : order) {
                const Span span = c.spans[index - 1];
                const bool inside = uint64_t{span.position} + span.size <= c.fileSize;
                ASSERT_EQ(Load(index), inside ? BytesPlacedAt(span) : "<null>") << index;
                EXPECT_EQ(RezJustLoaded, inside && Rez_Holds(Rez_FindEntry(&rez_, index)) == 1) << index;
            }
        }
    }
}

// An entry read ahead of its load is not loaded yet: nothing shows its data,
// a disk file still comes first, and data the manager purged meanwhile are
// read again. Such data go before any other when room is needed.
TEST_F(RezFileTest, EntriesReadAheadStayUnloadedUntilAskedFor)
{
    WriteFile("named.dat", "from the disk");
    ASSERT_EQ(Open(Written({{nullptr, "one"},
                            {nullptr, "two"},
                            {"named.dat", "three"},
                            {nullptr, "four"},
                            {nullptr, "five"},
                            {nullptr, "six"},
                            {nullptr, "seven"}})),
              0);
    rez_.flags &= ~kRezDiskOverride;
    ASSERT_EQ(Load(7), "seven");
    Rez_ReleaseEntry(&rez_, 7);  // purgeable, and no purge would take it before entries read ahead
    ASSERT_EQ(Load(1), "one");
    EXPECT_EQ(Rez_EntryData(&rez_, 2), nullptr);
    rez_.flags |= kRezDiskOverride;
    EXPECT_EQ(Load(3), "from the disk");
    EXPECT_EQ(PurgeMem(1), 1);  // one entry's data: those read ahead go first
    EXPECT_NE(*Rez_EntryData(&rez_, 7), nullptr);
    PurgeMem(SIZE_MAX);
    const struct {
        uint32_t index;
        const char* data;
    } readAhead[] = {{2, "two"}, {4, "four"}, {5, "five"}, {6, "six"}};
    for (const auto& [index, data] : readAhead) {
        EXPECT_EQ(Load(index), data);
        EXPECT_TRUE(RezJustLoaded);
        uint32_t found = 0;
        EXPECT_EQ(Rez_FindHandle(&rez_, Rez_EntryData(&rez_, index), &found, nullptr, 0), 0);
        EXPECT_EQ(found, index);
    }
}

// Where runs overlap, an index finds the entry of the earlier run: the
// entries read along with one of a later run stop short of such an index.
TEST_F(RezFileTest, EntriesReadAheadStopAtAnIndexAnEarlierRunHolds)
{
    ASSERT_EQ(Open(Encode({{1, 3, {{nullptr, "earlier three"}}},
                           {1, 1, {{nullptr, "one"}, {nullptr, "two"}, {nullptr, "later three"}, {nullptr, "four"}}}},
                          Form::LittleEndian)),
              0);
    const char* const found[] = {"one", "two", "earlier three", "four"};
    for (uint32_t index = 1; index <= 4; ++index) EXPECT_EQ(Load(index), found[index - 1]) << index;
}

// The file may shrink while it is open: entries read with the one asked for
// are kept only when the read reached their end, and every one cut short
// fails its own load.
TEST_F(RezFileTest, AFileCutShortKeepsTheEntriesReadWhole)
{
    std::vector<EntryPlan> entries;
    for (int i = 0; i < 10; ++i) entries.push_back({nullptr, std::string(1000, static_cast<char>('a' + i))});
    const std::vector<uint8_t> image = Written(entries);
    ASSERT_EQ(Open(image), 0);
    // Entries lie at the end of the file in index order: cut in the middle of the sixth.
    fs::resize_file("test.rez", image.size() - 4500);
    for (uint32_t index = 1; index <= 10; ++index) {
        EXPECT_EQ(Load(index), index <= 5 ? entries[index - 1].data : "<null>") << index;
    }
}

TEST_F(RezFileTest, HoldsPurgesAndReloads)
{
    ASSERT_EQ(Open(Written({{nullptr, "cached"}, {nullptr, "other"}})), 0);
    Handle first = Rez_LoadEntry(&rez_, 1);
    EXPECT_TRUE(RezJustLoaded);
    EXPECT_EQ(Rez_LoadEntry(&rez_, 1), first);
    EXPECT_FALSE(RezJustLoaded) << "the second load returns the data in memory";

    Rez_ReleaseEntry(&rez_, 1);
    Rez_PurgeUnheld(&rez_);
    EXPECT_EQ(Bytes(first), "cached") << "one hold is left";

    Rez_ReleaseEntry(&rez_, 1);
    Rez_ReleaseEntry(&rez_, 1);  // no hold left: nothing happens
    Rez_PurgeUnheld(&rez_);
    EXPECT_EQ(Load(1), "cached");
    EXPECT_TRUE(RezJustLoaded) << "purged data is read from the file again";

    // The manager may purge unheld data by itself; the next load reads it again.
    Handle again = Rez_LoadEntry(&rez_, 1);
    Rez_ReleaseEntry(&rez_, 1);
    Rez_ReleaseEntry(&rez_, 1);
    EmptyHandle(again);
    EXPECT_EQ(Load(1), "cached");
    EXPECT_TRUE(RezJustLoaded);
}

TEST_F(RezFileTest, A256thHoldDoesNotWrapTheCount)
{
    ASSERT_EQ(Open(Written({{nullptr, "popular"}})), 0);
    Handle h = nullptr;
    for (int i = 0; i < 300; ++i) h = Rez_LoadEntry(&rez_, 1);
    for (int i = 0; i < 300; ++i) Rez_ReleaseEntry(&rez_, 1);
    Rez_PurgeUnheld(&rez_);
    EXPECT_EQ(Bytes(h), "popular") << "a saturated count keeps its data for good";
    EXPECT_EQ(Rez_LoadEntry(&rez_, 1), h);
    EXPECT_FALSE(RezJustLoaded);
}

TEST_F(RezFileTest, TheLastReleaseDisposesWhenAskedTo)
{
    ASSERT_EQ(Open(Written({{nullptr, "short-lived"}})), 0);
    rez_.flags |= kRezDisposeOnRelease;
    Handle h = Rez_LoadEntry(&rez_, 1);
    uint32_t index = 0;
    EXPECT_EQ(Rez_FindHandle(&rez_, h, &index, nullptr, 0), 0);
    Rez_ReleaseEntry(&rez_, 1);
    EXPECT_EQ(Rez_FindHandle(&rez_, h, &index, nullptr, 0), 1) << "the handle was disposed";
}

TEST_F(RezFileTest, FindAndDetachHandles)
{
    ASSERT_EQ(Open(Written({{nullptr, "unnamed"}, {"a rather long name", "named"}})), 0);
    Handle unnamed = Rez_LoadEntry(&rez_, 1);
    Handle named = Rez_LoadEntry(&rez_, 2);
    uint32_t index = 0;
    char name[7] = "junk";
    EXPECT_EQ(Rez_FindHandle(&rez_, named, &index, name, sizeof name), 0);
    EXPECT_EQ(index, 2u);
    EXPECT_STREQ(name, "a rath");
    EXPECT_EQ(Rez_FindHandle(&rez_, unnamed, &index, name, sizeof name), 0);
    EXPECT_EQ(index, 1u);
    EXPECT_STREQ(name, "");

    RezEntry* entry = Rez_DetachEntry(&rez_, 2);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->data, nullptr);
    EXPECT_EQ(Rez_FindHandle(&rez_, named, &index, name, sizeof name), 1);
    Handle fresh = Rez_LoadEntry(&rez_, 2);
    EXPECT_NE(fresh, named);
    EXPECT_TRUE(RezJustLoaded);
    EXPECT_EQ(Bytes(named), "named") << "the detached data belongs to the caller";
    DisposeHandle(named);
    EXPECT_EQ(Rez_DetachEntry(&rez_, 9), nullptr);
}

// A handle's ID carries only the low 16 bits of its entry's index: entries
// 65536 apart, in any run, must still each find their own handle, and no
// handle that an entry no longer holds.
TEST_F(RezFileTest, HandlesLeadBackToTheirEntryAlone)
{
    const std::vector<uint8_t> image =
        Encode({{1, 1, {{nullptr, "one"}, {"two", "two"}}},
                {1, 65537, {{nullptr, "65537"}, {nullptr, "65538"}}},
                {5, 60537, {{nullptr, "raised 65537"}}},  // read 5000 higher, like the run before it
                {1, 131073, {{"far", "131073"}}}},
               Form::BigEndian);
    ASSERT_EQ(Open(image), 0);
    const uint32_t indexes[] = {1, 2, 65537, 65538, 131073};
    std::vector<Handle> handles;
    for (uint32_t index : indexes) handles.push_back(Rez_LoadEntry(&rez_, index));
    for (size_t i = 0; i < handles.size(); ++i) {
        SCOPED_TRACE(indexes[i]);
        uint32_t index = 0;
        char name[8] = "junk";
        ASSERT_EQ(Rez_FindHandle(&rez_, handles[i], &index, name, sizeof name), 0);
        EXPECT_EQ(index, indexes[i]);
        EXPECT_STREQ(name, indexes[i] == 2 ? "two" : indexes[i] == 131073 ? "far" : "");
    }
    EXPECT_EQ(Load(65537), "65537") << "the first run holding an index wins";

    // A handle of the same ID that no entry holds.
    Handle stranger = NewHandle(4, 1u << 16);
    EXPECT_EQ(Rez_FindHandle(&rez_, stranger, nullptr, nullptr, 0), 1);
    DisposeHandle(stranger);

    // Purged, reloaded and detached data.
    Rez_ReleaseEntry(&rez_, 1);
    Rez_PurgeUnheld(&rez_);
    Handle reloaded = Rez_LoadEntry(&rez_, 1);
    ASSERT_TRUE(RezJustLoaded);
    uint32_t index = 0;
    EXPECT_EQ(Rez_FindHandle(&rez_, reloaded, &index, nullptr, 0), 0);
    EXPECT_EQ(index, 1u);
    RezEntry* detached = Rez_DetachEntry(&rez_, 65538);
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(Rez_FindHandle(&rez_, handles[3], nullptr, nullptr, 0), 1);
    DisposeHandle(handles[3]);
}

// A purge disposes exactly the loaded entries without holds, however many
// lost their last hold since the one before, and whatever came in between.
TEST_F(RezFileTest, PurgesDisposeEveryUnheldEntryAndNoOther)
{
    std::vector<EntryPlan> entries;
    for (int i = 0; i < 80; ++i) entries.push_back({nullptr, "entry " + std::to_string(i + 1)});
    for (uint32_t released : {1u, kRezReleasedSlots - 1, kRezReleasedSlots, kRezReleasedSlots + 1, 70u}) {
        SCOPED_TRACE(released);
        ASSERT_EQ(Open(Written(entries)), 0);
        for (uint32_t i = 1; i <= released + 2; ++i) Rez_LoadEntry(&rez_, i);
        Rez_LoadEntry(&rez_, 1);  // two holds
        for (uint32_t i = 1; i <= released; ++i) Rez_ReleaseEntry(&rez_, i);
        Rez_LoadEntry(&rez_, released);  // held again before the purge
        Rez_ReleaseEntry(&rez_, released + 1);
        Rez_LoadEntry(&rez_, released + 1);
        Rez_ReleaseEntry(&rez_, released + 1);             // noted twice
        ASSERT_EQ(Rez_AddNamedEntry(&rez_, "added"), 81);  // the directory is rebuilt
        Rez_PurgeUnheld(&rez_);
        for (uint32_t i = 1; i <= released + 2; ++i) {
            const bool held = i == 1 || i == released || i == released + 2;
            EXPECT_EQ(Rez_FindEntry(&rez_, i)->data != nullptr, held) << i;
        }
        EXPECT_EQ(Load(released + 1), "entry " + std::to_string(released + 1));
        EXPECT_TRUE(RezJustLoaded);
    }
}

// A test codec: every byte of the chunk XOR 0x5A, appended to the data.
struct XorCodec {
    static inline uint32_t size = 0, written = 0, finishes = 0;
    static int32_t Decode(void* data, const void* chunk, uint32_t decodedSize, uint32_t chunkSize)
    {
        if (data == nullptr) {
            ++finishes;
            return written == size ? 0 : 1;
        }
        if (decodedSize != 0) size = decodedSize, written = 0;
        if (chunkSize > size - written) return 1;
        for (uint32_t i = 0; i < chunkSize; ++i) {
            static_cast<uint8_t*>(data)[written + i] = static_cast<const uint8_t*>(chunk)[i] ^ 0x5A;
        }
        written += chunkSize;
        return 0;
    }
    static std::string Stored(const std::string& plain)
    {
        std::string stored(4, '\0');
        for (int i = 0; i < 4; ++i) stored[i] = static_cast<char>(plain.size() >> (8 * i));
        for (char c : plain) stored += static_cast<char>(c ^ 0x5A);
        return stored;
    }
};

TEST_F(RezFileTest, CodecEntriesDecodeInChunks)
{
    std::string plain(150000, '\0');
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>(i * 31);
    const std::vector<uint8_t> image = Encode(
        {{1, 1, {{nullptr, XorCodec::Stored(plain), 0x20000000}, {nullptr, XorCodec::Stored("slot 2"), 0x40000000}}}},
        Form::BigEndian);
    ASSERT_EQ(Open(image), 0);
    EXPECT_EQ(Rez_LoadEntry(&rez_, 1), nullptr) << "no routine installed";
    rez_.codecs[0] = XorCodec::Decode;
    XorCodec::finishes = 0;
    EXPECT_EQ(Load(1), plain);
    EXPECT_EQ(XorCodec::finishes, 1u);
    Rez_ReleaseEntry(&rez_, 1);
    Rez_PurgeUnheld(&rez_);
    EXPECT_EQ(Load(1), plain) << "the decoded size is kept after the first load";
    EXPECT_EQ(Rez_LoadEntry(&rez_, 2), nullptr) << "slot 2 is empty";
}

TEST_F(RezFileTest, FailedLoadsKeepNoHold)
{
    std::vector<uint8_t> image = Encode(
        {{1, 1, {{nullptr, "no data", 0, true}, {nullptr, "x", 0x20000000}, {nullptr, "past"}}}}, Form::LittleEndian);
    image[12 + 12 + 24 + 5] = 0x10;  // entry 3 grows past the end of the file
    ASSERT_EQ(Open(image), 0);
    for (uint32_t index = 1; index <= 3; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Rez_LoadEntry(&rez_, index), nullptr);
        EXPECT_EQ(Rez_Holds(Rez_FindEntry(&rez_, index)), 0u);
    }
}

TEST_F(RezFileTest, DiskFilesReplaceNamedEntries)
{
    ASSERT_EQ(Open(Written({{"override.dat", "container"},
                            {"later.dat", "container"},
                            {nullptr, "unnamed"},
                            {"folder.dat", "container"}})),
              0);
    WriteFile("override.dat", std::string("from disk"));
    EXPECT_EQ(Load(1), "from disk");
    EXPECT_TRUE(RezJustLoaded);

    // Only a file replaces an entry, not a folder of its name.
    fs::create_directory("folder.dat");
    EXPECT_EQ(Load(4), "container");

    // Absent on the first try: not looked for again.
    EXPECT_EQ(Load(2), "container");
    Rez_ReleaseEntry(&rez_, 2);
    Rez_PurgeUnheld(&rez_);
    WriteFile("later.dat", std::string("too late"));
    EXPECT_EQ(Load(2), "container");

    // A name the container lacks gets an entry whose data only the disk file gives.
    WriteFile("extra.dat", std::string("extra"));
    EXPECT_EQ(Bytes(Rez_LoadEntryByName(&rez_, "extra.dat")), "extra");
    EXPECT_EQ(Rez_LoadEntryByName(&rez_, "missing.dat"), nullptr);
    EXPECT_EQ(std::string(Rez_LockEntryByName(&rez_, "9:OVERRIDE.DAT"), 9), "from disk");
}

TEST_F(RezFileTest, DiskFilesAreNeverFoundThroughPathForms)
{
    // Each name gets a disk file at every place it could reach if it were
    // taken as a path; the container's data must come back every time.
    const struct {
        const char* name;
        std::vector<fs::path> planted;
    } cases[] = {
        {"sub:file", {"sub/file"}},
        {"..:secret", {"../secret"}},
        {"8:plain", {"plain"}},
        {".hidden", {".hidden", "hidden"}},
        {"..", {}},
        {"a/b", {"a/b", "a:b"}},
        {"a\\b", {"a\\b"}},
        {"$dollar", {"$dollar", "dollar"}},
        {"@at", {"@at", "at"}},
        {"*star", {"*star", "star"}},
        {"x..y", {"x..y"}},
    };
    std::vector<EntryPlan> entries;
    for (const auto& c : cases) entries.push_back({c.name, "container"});
    ASSERT_EQ(Open(Written(entries)), 0);
    fs::create_directories("sub");
    fs::create_directories("a");
    for (const auto& c : cases) {
        for (const fs::path& p : c.planted) WriteFile(p, std::string("planted"));
    }
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(Load(i + 1), "container");
    }
}

TEST_F(RezFileTest, AddedNamesNeverDisturbExistingIndexes)
{
    const EntryPlan kept = {"kept", "kept data"};
    const EntryPlan other = {nullptr, "other data"};
    const struct {
        const char* shape;
        std::vector<RunPlan> runs;
        int32_t expected;
        uint32_t runsAfter;
    } cases[] = {
        {"first run at 1: appended", {{1, 1, {kept, other}}}, 3, 1},
        {"appended, then joined with the next run", {{1, 1, {kept, other}}, {1, 4, {other}}}, 3, 1},
        {"the next index taken by a later run", {{1, 1, {kept, other}}, {1, 3, {other}}}, 4, 3},
        {"first run at 2: new index 1 in front", {{1, 2, {kept, other}}}, 1, 1},
        {"first run at 0 would renumber its entries", {{1, 0, {kept, other}}}, 2, 2},
        {"first run at 3 or above: a run in front", {{1, 7, {kept, other}}}, 1, 2},
        {"index 1 taken by a later run", {{1, 7, {kept}}, {1, 1, {other}}}, 8, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        ASSERT_EQ(Open(Encode(c.runs, Form::LittleEndian)), 0);
        std::vector<std::pair<uint32_t, std::string>> before;
        for (const RunPlan& run : c.runs) {
            for (uint32_t e = 0; e < run.entries.size(); ++e) before.push_back({run.first + e, run.entries[e].data});
        }
        EXPECT_EQ(Rez_AddNamedEntry(&rez_, "3:Added.dat"), c.expected);
        EXPECT_EQ(rez_.runCount, c.runsAfter);
        EXPECT_EQ(Rez_AddNamedEntry(&rez_, "added.DAT"), c.expected) << "stored without its prefix";
        EXPECT_EQ(Rez_IndexOfName(&rez_, "kept"), static_cast<int32_t>(c.runs[0].first));
        for (const auto& [index, data] : before) EXPECT_EQ(Load(index), data) << index;
        WriteFile("Added.dat", std::string("added on disk"));
        EXPECT_EQ(Load(static_cast<uint32_t>(c.expected)), "added on disk");
        uint32_t found = 0;
        char name[32];
        EXPECT_EQ(Rez_FindHandle(&rez_, Rez_LoadEntry(&rez_, c.expected), &found, name, sizeof name), 0);
        EXPECT_STREQ(name, "Added.dat");
    }

    // A closed container starts a directory of its own.
    Rez_Close(&rez_);
    EXPECT_EQ(Rez_AddNamedEntry(&rez_, "fresh"), 1);
    EXPECT_EQ(Rez_IndexOfName(&rez_, "fresh"), 1);
}

}  // namespace
