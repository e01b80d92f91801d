/*
 * Checks the resource compiler, which turns source text into a resource file: first its field
 * layouts at compile time, then its error messages, then whole resources built and read back. The
 * round trips share one path, in which RezBuild_AddText fills a ResourceWriter, OpenResources
 * makes the result available to the resource manager, and GetResource returns the bytes that the
 * toolbox's readers or a direct comparison check. The record tests walk the layout tables
 * themselves, so a layout added there is covered without a new case here. The last test runs the
 * program's entry point on real files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "platform/MacRomanNames.h"
#include "sound/SoundMixer.h"
#include "sound/SoundResources.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/DialogResources.h"
#include "toolbox/Pictures.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/RecordFieldsStellar.h"
#include "toolbox/ResourceConversion.h"
#include "toolbox/SoundResource.h"
#include "tools/rezbuild/RezBuild.h"

namespace {

// The framework's own rules, at compile time: tiling and template derivation.
constexpr RecordField kGap[] = {{"A", 0, 2, 1, FieldKind::Int16}, {"B", 4, 2, 1, FieldKind::Int16}};
// B starts at byte 2, inside the bytes 0 to 3 that A already covers.
constexpr RecordField kOverlap[] = {{"A", 0, 4, 1, FieldKind::Int32}, {"B", 2, 2, 1, FieldKind::Int16}};
// Four bytes are claimed for a kind that is two bytes wide.
constexpr RecordField kBadWidth[] = {{"A", 0, 4, 1, FieldKind::Int16}};
// Three 2-byte values fill bytes 0 to 5, so this table tiles a record of 6 bytes but leaves the
// end of one of 8 uncovered.
constexpr RecordField kShort[] = {{"A", 0, 2, 3, FieldKind::Int16}};
// kGap covers bytes 0, 1, 4 and 5 and leaves 2 and 3 to no field. Unused bytes in a record
// therefore need a field of their own.
static_assert(!FieldsTile({0, 6, kGap}));
static_assert(!FieldsTile({0, 4, kOverlap}));
static_assert(!FieldsTile({0, 4, kBadWidth}));
static_assert(!FieldsTile({0, 8, kShort}));
static_assert(FieldsTile({0, 6, kShort}));

// A run of more than 255 values is split, since a run word counts only its low byte.
constexpr RecordField kLong[] = {{"Words", 0, 2, 300, FieldKind::Int16},
                                 {"Text", 600, 10, 1, FieldKind::CString},
                                 {"Word", 610, 4, 1, FieldKind::Color}};
// The 300 words become runs of 255 and 45, which is 600 bytes; the text is skipped for 10 more,
// and the colour is swapped as one 4-byte value, ending at 614.
static_assert(SameSwapEffect(DeriveSwapTemplate({0, 614, kLong}).data(),
                             MakeSwapTemplate({S(255), S(45), Skip(10), L()}).data(), 614));
// This template also ends at 614, but its runs cover 299 words, so the word at byte 598 would stay
// unswapped. The comparison must look at what happens to each byte, not at the total length.
static_assert(!SameSwapEffect(DeriveSwapTemplate({0, 614, kLong}).data(),
                              MakeSwapTemplate({S(255), S(44), Skip(12), L()}).data(), 614));

// These tie the tables to fixed numbers, so a field inserted or resized ahead of landingFee stops
// the build here.
static_assert(FieldOffset(kStellarFields, "landingFee") == 564);
static_assert(FindField(kSystemFields, "links").count == 16);

TEST(RecordFields, EveryLayoutTilesItsRecordAndGivesItsTypesConversion)
{
    for (const RecordLayout& layout : RecordLayouts()) {
        SCOPED_TRACE(layout.type);
        EXPECT_TRUE(FieldsTile(layout));
        const ResourceConversion* conversion = FindResourceConversion(layout.type);
        if (layout.type == kResTypeBoom) {
            EXPECT_EQ(conversion, nullptr);  // read as stored
            continue;
        }
        ASSERT_NE(conversion, nullptr);
        EXPECT_EQ(conversion->minimumSize, layout.size);
        // The conversion used at run time must swap the same bytes as the one derived from the
        // field table. If they drifted apart, the compiler would write a field in one shape and
        // the game would read it in another.
        EXPECT_TRUE(SameSwapEffect(conversion->swapTemplate.data(), DeriveSwapTemplate(layout).data(), layout.size));
    }
}

// The name src.txt is just a label that comes back in the messages. Each call also checks that the
// returned flag agrees with the list: success means no errors, and failure means at least one.
std::vector<std::string> BuildErrors(const std::string& text, ResourceWriter* writer)
{
    std::vector<std::string> errors;
    const bool ok = RezBuild_AddText(writer, text, "src.txt", &errors);
    EXPECT_EQ(ok, errors.empty());
    return errors;
}

TEST(RezBuildText, ReportsEachProblemWithItsFileAndLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"spöb 128\n    Nonsense = 1\n", "src.txt:2: unknown field Nonsense"},
        {"spöb 128\n    tribute = 40000\n", "src.txt:2: 40000 does not fit tribute"},
        {"sÿst 128\n    backColor = 0x1000000\n", "src.txt:2: 16777216 does not fit backColor"},
        {"sÿst 128\n    persons = 1 2 3 4 5 6 7 8 9\n", "src.txt:2: persons has only 8 values"},
        {"spöb 128\n    onDominate = 5\n", "src.txt:2: onDominate takes text, not a number"},
        {"spöb 128\n    tribute = \"x\"\n", "src.txt:2: tribute takes numbers, not text"},
        {"gövt 128\n    hailName = \"sixteen letters!\"\n", "src.txt:2: hailName holds at most 15 characters"},
        {"spöb 128\n    tribute = 1\n    tribute = 2\n", "src.txt:3: tribute is given twice"},
        {"spöb 128\n    tribute = 12x\n", "src.txt:2: bad number 12x"},
        {"spöb 128\n    tribute = 1 two\n", "src.txt:2: expected a number, not two"},
        {"STR# 128\n    \"open\n", "src.txt:2: unterminated string"},
        {"STR# 128\n    \"\\q\"\n", "src.txt:2: unknown escape \\q"},
        {"STR# 128\n    Key = \"x\"\n", "src.txt:2: expected one quoted string"},
        {"STR 128\n    \"a\"\n    \"b\"\n", "src.txt:1: a STR resource holds one string"},
        {"\n# notes\nclut 128\n", "src.txt:3: no way to build resources of type clut"},
        {"snd 128\n    Synth = chord\n    Duration = 100\n    Pitch = 440\n",
         "src.txt:1: a sound needs a known Synth kind, a Duration and a Pitch in range"},
        {"snd 128\n    Synth = tone\n    Duration = 0\n    Pitch = 440\n",
         "src.txt:1: a sound needs a known Synth kind, a Duration and a Pitch in range"},
        {"snd 128\n    Synth = sweep\n    Duration = 100\n    Pitch = 440 9000\n",
         "src.txt:1: a sound needs a known Synth kind, a Duration and a Pitch in range"},
        {"snd 128\n    Synth = tone\n    Pitch = 1 2 3\n",
         "src.txt:3: expected Synth = kind, Duration = milliseconds, Pitch = hertz..., or Seed = n"},
        {"spöb 99999\n", "src.txt:1: expected: type, ID (-32768..32767) and an optional quoted name"},
        {"spöb\n", "src.txt:1: expected: type, ID (-32768..32767) and an optional quoted name"},
        {"toolong 128\n", "src.txt:1: bad resource type toolong"},
        {"    X = 1\n", "src.txt:1: an indented line before the first resource"},
        {"STR# 128\nSTR# 128\n", "src.txt:2: STR# 128 is defined twice"},
        {"PICT 10000\n    Art = mural\n    Size = 10 10\n",
         "src.txt:1: a picture needs a known Art kind and a Size of 1..2048"},
        {"STR# 128\n    \"\xE4\xB8\xAD\"\n", "src.txt:2: text \"\xE4\xB8\xAD\" has characters MacRoman lacks"},
        {"DLOG 128\n    Items = 129\n", "src.txt:1: a dialog needs its Bounds"},
        {"DLOG 128\n    Bounds = 0 0 10\n", "src.txt:2: expected Bounds = top left bottom right, or Items = DITL ID"},
        {"DITL 128\n    Slider = 0 0 10 10\n",
         "src.txt:2: expected an item kind (Button, CheckBox, Radio, Text, Edit, User, Control, Icon, Picture) = rect "
         "..."},
        {"DITL 128\n    Button = 0 0 10\n", "src.txt:2: expected the item's rectangle: top left bottom right"},
        {"DITL 128\n    Button = 0 0 10 10 5\n",
         "src.txt:2: Button takes its rectangle and a quoted text of at most 255 characters"},
        {"DITL 128\n    Icon = 0 0 10 10 \"x\"\n", "src.txt:2: Icon takes its rectangle and a resource ID"},
        {"DITL 128\n", "src.txt:1: an item list holds 1 to 32767 items"},
        {"MENU 128\n    \"\"\n",
         "src.txt:2: expected Title = \"text\" or one quoted entry (1..255 characters, at most 256)"},
        {"CNTL 128\n    Proc = 1008\n", "src.txt:1: a control needs its Bounds"},
        {"CNTL 128\n    Bounds = 0 0 1 1\n    RefCon = \"abc\"\n",
         "src.txt:3: expected Bounds = rect, Value, Visible, Maximum, Minimum or Proc = number, RefCon = number or "
         "\"type\", or Title = \"text\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ResourceWriter writer;
        // Exactly one message is expected, so a bad line must not set off a second complaint. The
        // sound with three pitches also lacks a Duration, yet only its Pitch line is reported.
        EXPECT_EQ(BuildErrors(c.text, &writer), std::vector<std::string>{c.error});
        EXPECT_TRUE(writer.resources.empty()) << "a file with errors adds nothing";
    }
}

TEST(RezBuildText, AResourceIDTakenByAnEarlierFileIsAnError)
{
    ResourceWriter writer;
    EXPECT_TRUE(BuildErrors("STR 200\n    \"first\"\n", &writer).empty());
    // Both calls share one writer, so the clash is with a resource from an earlier text. STR 201
    // has nothing wrong with it but is dropped along with the rest of its text, which is why the
    // count below stays at 1.
    EXPECT_EQ(BuildErrors("\n\nSTR 200\n    \"again\"\nSTR 201\n    \"fine\"\n", &writer),
              std::vector<std::string>{"src.txt:3: STR 200 is defined twice"});
    ASSERT_EQ(writer.resources.size(), 1u);
}

TEST(RezBuildRecords, SetRecordValueWritesBigEndianAndRefusesWhatDoesNotFit)
{
    RecordImage record = MakeRecord(kResTypeSyst);
    ASSERT_EQ(record.bytes.size(), 428u);
    std::string error;
    const RecordField links = FindField(kSystemFields, "links");
    // Element 15 is the last of 16 and lies 30 bytes into the field. The value -2 is 0xFFFE,
    // stored high byte first.
    EXPECT_TRUE(SetRecordValue(&record, "links", 15, -2, &error));
    EXPECT_EQ(record.bytes[links.offset + 30], 0xFF);
    EXPECT_EQ(record.bytes[links.offset + 31], 0xFE);
    // The colour takes the four bytes 142 to 145 as 00 12 34 56.
    EXPECT_TRUE(SetRecordValue(&record, "backColor", 0, 0x123456, &error));
    EXPECT_EQ(record.bytes[142], 0x00);
    EXPECT_EQ(record.bytes[143], 0x12);
    EXPECT_EQ(record.bytes[145], 0x56);
    const std::vector<uint8_t> before = record.bytes;
    // Three refusals: an index one past the end, a negative value for a field that does not take
    // one, and a text that is too long. The bytes are compared afterwards because a refused call
    // must leave the record untouched.
    EXPECT_FALSE(SetRecordValue(&record, "links", 16, 1, &error));
    EXPECT_FALSE(SetRecordValue(&record, "asteroidTypes", 0, -1, &error));
    EXPECT_FALSE(SetRecordText(&record, "visibility", std::string(256, 'x'), &error));
    EXPECT_EQ(record.bytes, before);
    // String lists have no fixed record layout, and the null layout is how a caller can tell.
    EXPECT_EQ(MakeRecord(kResTypeStrList).layout, nullptr);
}

// A value for each element of every numeric field, and a text for every text field, all different.
struct FieldValues {
    // The source text for one resource, ready for the compiler once the caller has put in the
    // type.
    std::string text;
    std::vector<std::vector<int64_t>> numbers;  // per field
    std::vector<std::string> texts;             // per field
};

FieldValues ValuesFor(const RecordLayout& layout, int16_t id)
{
    FieldValues v;
    // The caller overwrites the six letters of "record" with the real type. The quoted name
    // contains a semicolon, which has to come back as part of the name.
    v.text = "record " + std::to_string(id) + " \"Named;comment\"\n";
    // Runs on across all the fields of a layout, so neighbouring elements and fields get different
    // values and a read from the wrong offset shows.
    int64_t seed = 1;
    for (const RecordField& f : layout.fields) {
        // An entry is added to both lists even for a field that gets no value, so that the index
        // of a field in the layout is also its index here.
        v.numbers.emplace_back();
        v.texts.emplace_back();
        // Raw byte fields get no source line and are not compared later.
        if (f.kind == FieldKind::Bytes) continue;
        v.text += std::string("    ") + f.name + " =";
        if (IsTextField(f.kind)) {
            // One byte of the field is kept free for the terminator or the length byte, so the
            // text has at most size - 1 characters.
            v.texts.back() = std::string(f.name).substr(0, f.size - 1u);
            v.text += " \"" + v.texts.back() + "\"";
        }
        for (uint16_t i = 0; i < f.count && !IsTextField(f.kind); ++i, ++seed) {
            // For seed 3 an Int16 gets -291 and an Int32 gets -(3 * 65536 + 21) = -196629. The two
            // halves of a 4-byte value differ, so a wrong swap shows. Seeds must stay small enough
            // for the field: a signed word holds seed * 97 up to seed 337, and a 24-bit colour
            // holds its value up to seed 255.
            int64_t value = seed * 97;
            if (f.kind == FieldKind::Int16) value = -value;  // signed 16-bit values keep their sign
            if (SwappedWidth(f.kind) == 4) value = (seed << 16) + seed * 7;
            if (f.kind == FieldKind::Int32) value = -value;
            v.numbers.back().push_back(value);
            v.text += " " + std::to_string(value);
        }
        v.text += "\n";
    }
    return v;
}

// Reads one element of a field from a record as the game gets it from the
// resource manager: converted to native order, or as stored for a type
// without a template.
int64_t ReadBack(const uint8_t* data, const RecordField& f, uint16_t i, bool converted)
{
    const uint32_t at = f.offset + i * f.size;
    if (!converted) {
        // The stored order is big-endian, so the value is put together by hand, high byte first,
        // whatever the order of the host.
        const uint32_t v = f.size == 2
                               ? (data[at] << 8) | data[at + 1]
                               : (uint32_t{data[at]} << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3];
        // The sign has to be restored from 16 bits: the stored bytes FF 9F read as 65439 until the
        // cast makes them -97.
        return f.kind == FieldKind::Int16 ? int64_t{static_cast<int16_t>(v)} : int64_t{v};
    }
    switch (f.kind) {
        case FieldKind::Int16: return RecordS16(data, at);
        case FieldKind::Int32: return RecordS32(data, at);
        default: return f.size == 2 ? int64_t{RecordU16(data, at)} : int64_t{RecordU32(data, at)};
    }
}

// Adds nothing of its own; the tests take the resource file handling and the temporary folder from
// the base fixture.
class RezBuildRoundTrip : public ResourceTest {};

TEST_F(RezBuildRoundTrip, EveryFieldOfEveryRecordTypeReadsBackThroughTheResourceManager)
{
    ResourceWriter writer;
    std::vector<std::pair<const RecordLayout*, FieldValues>> built;
    int16_t id = 128;
    for (const RecordLayout& layout : RecordLayouts()) {
        std::string typeName(4, ' ');
        // The type code packs its four characters high byte first, so the shifts are 24, 16, 8 and
        // 0.
        for (int i = 0; i < 4; ++i) typeName[i] = static_cast<char>(layout.type >> (24 - 8 * i));
        char utf8[32];
        // Type codes are in MacRoman but the source text is UTF-8, so a letter such as ö takes one
        // byte in the code and two in the text.
        ASSERT_TRUE(MacRomanToUtf8(typeName.c_str(), utf8, sizeof utf8));
        FieldValues values = ValuesFor(layout, id);
        values.text.replace(0, 6, utf8);
        std::vector<std::string> errors;
        ASSERT_TRUE(RezBuild_AddText(&writer, values.text, "all.txt", &errors)) << errors[0];
        built.emplace_back(&layout, std::move(values));
        ++id;
    }
    OpenResources(writer);
    // The IDs start over and rise in the order in which the resources were built, so each lookup
    // meets the values generated for it.
    id = 128;
    for (const auto& [layout, values] : built) {
        SCOPED_TRACE(layout->type);
        Handle h = GetResource(layout->type, id);
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(GetHandleSize(h), layout->size);
        // Room for a length byte and the 255 characters it can count.
        uint8_t name[256];
        GetResInfo(h, nullptr, nullptr, name);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Named;comment");
        const auto* data = reinterpret_cast<const uint8_t*>(*h);
        // The resource manager converts a record only if its type has a conversion; the others
        // arrive as stored, and ReadBack has to know which it is given.
        const bool converted = FindResourceConversion(layout->type) != nullptr;
        for (size_t f = 0; f < layout->fields.size(); ++f) {
            const RecordField& field = layout->fields[f];
            SCOPED_TRACE(field.name);
            // The list is empty for text and raw byte fields, so the loop passes over them.
            for (uint16_t i = 0; i < values.numbers[f].size(); ++i) {
                EXPECT_EQ(ReadBack(data, field, i, converted), values.numbers[f][i]) << "element " << i;
            }
            if (field.kind == FieldKind::CString) {
                EXPECT_STREQ(reinterpret_cast<const char*>(data + field.offset), values.texts[f].c_str());
            } else if (field.kind == FieldKind::PString) {
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(data + field.offset + 1), data[field.offset]),
                          values.texts[f]);
            }
        }
        ReleaseResource(h);
        ++id;
    }
}

TEST_F(RezBuildRoundTrip, TextResourcesAndPicturesAreStoredInTheirReadersForms)
{
    ResourceWriter writer;
    std::vector<std::string> errors;
    // The source is UTF-8, and its \\t reaches the compiler as a backslash and a letter, to be
    // turned into a tab there. The three descriptions cover no extra fields, all of them, and just
    // one.
    const char* text =
        "STR# 300 \"List\"\n    \"Caf\xC3\xA9\"\n    \"\"\n    \"two\\tparts\"\n"
        "STR 301\n    \"single\"\n"
        "d\xC3\xABsc 302\n    \"First line.\"\n    \"Second line.\"\n"
        "d\xC3\xABsc 304\n    \"Bar.\"\n    Picture = 8600\n    Movie = \"Pour.mov\"\n    Flags = 0x5\n"
        "d\xC3\xABsc 305\n    \"Plain.\"\n    Picture = -1\n"
        "PICT 303\n    Art = outfit\n    Size = 24 16\n    Colors = 0xFF0000 0x00FF00\n    Seed = 4\n";
    ASSERT_TRUE(RezBuild_AddText(&writer, text, "t.txt", &errors));
    OpenResources(writer);
    // Drawing depends only on the arguments, so the same kind, size, colours and seed give the
    // bytes that the source text must have produced.
    const std::vector<uint8_t> picture = DrawArtPicture("outfit", 24, 16, {0xFF0000, 0x00FF00}, 4);
    struct Expected {
        ResType type;
        int16_t id;
        std::string bytes;
    };
    // The list is a count word, then strings with a length byte: 2 + 5 + 1 + 10 = 18 bytes, with é
    // as the single byte 8E. A description joins its strings with carriage returns and ends in a
    // zero. Picture 8600 is 0x2198 and -1 is 0xFFFF. Once one extra field is given, all three are
    // stored, so resource 305 has 34 zero bytes for the movie name and flags.
    const Expected expected[] = {
        {kResTypeStrList, 300, std::string("\0\3\4Caf\x8E\0\11two\tparts", 18)},
        {kResTypeStr, 301, "\6single"},
        {kResTypeDesc, 302, std::string("First line.\rSecond line.\0", 25)},
        // The text, then picture, movie name in 32 bytes and flags, big-endian.
        {kResTypeDesc, 304, std::string("Bar.\0\x21\x98Pour.mov", 15) + std::string(24, '\0') + std::string("\0\5", 2)},
        {kResTypeDesc, 305, std::string("Plain.\0\xFF\xFF", 9) + std::string(34, '\0')},
        {kResTypePict, 303, std::string(picture.begin(), picture.end())},
    };
    for (const Expected& e : expected) {
        Handle h = GetResource(e.type, e.id);
        EXPECT_EQ(Bytes(h), e.bytes) << e.id;
        ReleaseResource(h);
    }
    // The picture's frame: top 0, left 0, bottom 16, right 24.
    EXPECT_EQ(std::string(picture.begin() + 2, picture.begin() + 10), std::string("\0\0\0\0\0\x10\0\x18", 8));
}

bool SameRect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Every item kind, odd and even text lengths (items start at even bytes),
// and a pop-up control listing resources by a type with a MacRoman letter.
TEST_F(RezBuildRoundTrip, DialogsItemListsMenusAndControlsReadBackThroughTheToolbox)
{
    ResourceWriter writer;
    std::vector<std::string> errors;
    // The check box text is split after \xAF because a hex escape takes in every hex digit that
    // follows, and the c of "ct" is one. The rectangles count upwards through the items so that
    // the reading side can work them out.
    const char* text =
        "DLOG 500 \"Ask\"\n    Bounds = 10 20 130 380\n    Items = 501\n"
        "DLOG 502\n    Bounds = -5 -6 7 8\n"
        "DITL 501\n"
        "    Button = 1 2 3 4 \"OK\"\n"
        "    CheckBox = 5 6 7 8 \"Str\xC3\xAF"
        "ct\"\n"
        "    Radio = 9 10 11 12 \"r\"\n"
        "    Text = 13 14 15 16 \"\"\n"
        "    Edit = 17 18 19 20 \"name\"\n"
        "    User = 21 22 23 24\n"
        "    Control = 25 26 27 28 503\n"
        "    Icon = 29 30 31 32 -7\n"
        "    Picture = 33 34 35 36 8000\n"
        "MENU 504\n    Title = \"Gender\"\n    \"Male\"\n    \"Female\"\n"
        "CNTL 503\n    Bounds = 40 41 60 200\n    Value = 2\n    Visible = 0\n    Maximum = 9\n"
        "    Minimum = 504\n    Proc = 1012\n    RefCon = \"ch\xC3\xA4r\"\n    Title = \"Start\"\n"
        "CNTL 505\n    Bounds = 0 0 1 1\n    RefCon = 0xFFFFFFFF\n";
    ASSERT_TRUE(RezBuild_AddText(&writer, text, "d.txt", &errors)) << errors[0];
    OpenResources(writer);
    // An ASSERT that fails inside a reader leaves only that reader, so the handle is still
    // released and the checks on other resources still run.
    const auto read = [](ResType type, int16_t id, auto reader) {
        Handle h = GetResource(type, id);
        ASSERT_NE(h, nullptr) << id;
        reader(reinterpret_cast<const uint8_t*>(*h), GetHandleSize(h));
        ReleaseResource(h);
    };

    // Dialog 502 names no item list and falls back on its own ID. Its bounds also show that
    // negative coordinates keep their sign.
    const struct {
        int16_t id;
        Rect bounds;
        int16_t items;
    } dialogs[] = {{500, {10, 20, 130, 380}, 501}, {502, {-5, -6, 7, 8}, 502}};
    for (const auto& d : dialogs) {
        read(kResTypeDlog, d.id, [&d](const uint8_t* data, size_t size) {
            DialogTemplate dialog{};
            ASSERT_TRUE(ReadDialogTemplate(data, size, &dialog));
            EXPECT_TRUE(SameRect(dialog.bounds, d.bounds));
            EXPECT_EQ(dialog.itemListID, d.items);
        });
    }

    read(kResTypeDitl, 501, [](const uint8_t* data, size_t size) {
        const std::vector<ItemTemplate> items = ReadItemList(data, size);
        // Items without a text are expected to have an empty one, and items without a resource ID
        // to have 0.
        const struct {
            uint8_t kind;
            std::string text;
            int16_t id;
        } expected[] = {{kButtonItem, "OK", 0},
                        {kCheckBoxItem,
                         "Str\x95"
                         "ct",
                         0},
                        {kRadioButtonItem, "r", 0},
                        {kStaticTextItem, "", 0},
                        {kEditTextItem, "name", 0},
                        {kUserItem, "", 0},
                        {kControlItem, "", 503},
                        {kIconItem, "", -7},
                        {kPictureItem, "", 8000}};
        ASSERT_EQ(items.size(), std::size(expected));
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(i + 1);
            // Item i, counted from 0, has the coordinates 4i + 1 to 4i + 4: the radio button at i
            // = 2 has 9, 10, 11 and 12.
            const auto n = static_cast<int16_t>(4 * i + 1);
            EXPECT_TRUE(SameRect(items[i].rect, Rect{n, static_cast<int16_t>(n + 1), static_cast<int16_t>(n + 2),
                                                     static_cast<int16_t>(n + 3)}));
            EXPECT_EQ(items[i].kind, expected[i].kind);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(items[i].text + 1), items[i].text[0]),
                      expected[i].text);
            EXPECT_EQ(items[i].resourceID, expected[i].id);
        }
    });

    read(kResTypeMenu, 504, [](const uint8_t* data, size_t size) {
        auto menu = std::make_unique<PopupMenu>();
        ASSERT_TRUE(ReadMenu(data, size, menu.get()));
        EXPECT_STREQ(menu->title, "Gender");
        ASSERT_EQ(menu->count, 2);
        EXPECT_STREQ(menu->entries[0].text, "Male");
        EXPECT_STREQ(menu->entries[1].text, "Female");
    });

    // Control 505 gives just its bounds and RefCon, so its other values are the defaults: visible,
    // with zeros and an empty title. Control 503 checks that a quoted RefCon is packed into a
    // four-character type code, while 505 checks that a number may use all 32 bits.
    const struct {
        int16_t id;
        ControlTemplate control;
    } controls[] = {
        {503, {{40, 41, 60, 200}, 2, 0, 9, 504, kPopupResourceMenuProc, kResTypeChar, "\5Start"}},
        {505, {{0, 0, 1, 1}, 0, 1, 0, 0, 0, 0xFFFFFFFF, ""}},
    };
    for (const auto& c : controls) {
        read(kResTypeCntl, c.id, [&c](const uint8_t* data, size_t size) {
            ControlTemplate control{};
            ASSERT_TRUE(ReadControlTemplate(data, size, &control));
            EXPECT_TRUE(SameRect(control.bounds, c.control.bounds));
            EXPECT_EQ(control.value, c.control.value);
            EXPECT_EQ(control.visible, c.control.visible);
            EXPECT_EQ(control.maximum, c.control.maximum);
            EXPECT_EQ(control.minimum, c.control.minimum);
            EXPECT_EQ(control.procID, c.control.procID);
            EXPECT_EQ(control.refCon, c.control.refCon);
            // The length byte is compared along with the characters, hence the + 1.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(control.title), control.title[0] + 1),
                      std::string(reinterpret_cast<const char*>(c.control.title), c.control.title[0] + 1));
        });
    }
}

TEST_F(RezBuildRoundTrip, EveryArtKindDecodesToAPictureOfItsSize)
{
    for (const char* kind : {"landscape", "ship", "outfit", "title", "splash", "panel", "mainscreen", "slide"}) {
        SCOPED_TRACE(kind);
        // The odd width and height would show a decoder or encoder that only manages even rows.
        const std::vector<uint8_t> data = DrawArtPicture(kind, 37, 21, {0x204080, 0xC0A060}, 9);
        DecodedImage image{};
        ASSERT_EQ(DecodePICT(&image, data.data(), data.size()), 0);
        EXPECT_EQ(image.width, 37);
        EXPECT_EQ(image.height, 21);
        EXPECT_EQ(image.depth, kDepth555);
        auto pixel = [&image](int x, int y) {
            // Rows are found by rowBytes, which counts bytes and may include padding, so the cast
            // to 16-bit pixels comes after the row step.
            return reinterpret_cast<const uint16_t*>(image.pixels + image.rowBytes * y)[x];
        };
        EXPECT_NE(pixel(0, 0), pixel(18, 10)) << "drawn, not one flat colour";
        ClearDecodedImage(&image);
        EXPECT_EQ(DrawArtPicture(kind, 37, 21, {0x204080, 0xC0A060}, 9), data)
            << "the same seed draws the same picture";
    }
    // An unknown kind or a size of zero gives an empty result and no picture.
    EXPECT_TRUE(DrawArtPicture("mural", 10, 10, {}, 1).empty());
    EXPECT_TRUE(DrawArtPicture("ship", 0, 10, {}, 1).empty());
}

// Labels fill the rows of the first column, then the next; each stays in its
// own cell of the grid, so that a dialog can place boxes beside them.
TEST_F(RezBuildRoundTrip, LabelPicturesKeepEachLabelInItsCell)
{
    // Three labels in two columns need two rows, so the 80 by 40 picture has cells of 40 by 20.
    // "Ab-1" is at the top left, the empty label below it and "z" at the top right.
    const std::string text =
        "PICT 139\n    Art = labels\n    Size = 80 40\n    Columns = 2\n    Colors = 0xFFFFFF 0x000000\n"
        "    Text = \"Ab-1\"\n    Text = \"\"\n    Text = \"z\"\n";
    ResourceWriter writer;
    std::vector<std::string> errors;
    ASSERT_TRUE(RezBuild_AddText(&writer, text, "l.txt", &errors)) << errors.front();
    // The source text above is checked for being accepted; the pixels are examined on a picture
    // drawn directly with the same values.
    const std::vector<uint8_t> data = DrawLabelPicture(80, 40, 2, {0xFFFFFF, 0x000000}, {"Ab-1", "", "z"});
    DecodedImage image{};
    ASSERT_EQ(DecodePICT(&image, data.data(), data.size()), 0);
    ASSERT_EQ(image.width, 80);
    ASSERT_EQ(image.height, 40);
    // Cells of 40 x 20: ink in the first row of each column, none below.
    auto inked = [&image](int cellX, int cellY) {
        for (int y = cellY * 20; y < cellY * 20 + 20; ++y) {
            for (int x = cellX * 40; x < cellX * 40 + 40; ++x) {
                // The ground is black, which decodes to 0, so a nonzero pixel is part of a letter.
                if (reinterpret_cast<const uint16_t*>(image.pixels + image.rowBytes * y)[x] != 0) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inked(0, 0));
    EXPECT_FALSE(inked(0, 1)) << "an empty label draws nothing";
    EXPECT_TRUE(inked(1, 0));
    EXPECT_FALSE(inked(1, 1));
    ClearDecodedImage(&image);

    // No columns or no labels gives an empty result, and the compiler refuses a label picture
    // without Text lines.
    EXPECT_TRUE(DrawLabelPicture(80, 40, 0, {}, {"A"}).empty());
    EXPECT_TRUE(DrawLabelPicture(80, 40, 2, {}, {}).empty());
    EXPECT_FALSE(RezBuild_AddText(&writer, "PICT 140\n    Art = labels\n    Size = 80 40\n", "m.txt", &errors));
}

TEST_F(RezBuildRoundTrip, EverySynthKindLoadsAsASampleOfItsLength)
{
    const std::string text =
        "snd 128\n    Synth = tone\n    Duration = 100\n    Pitch = 440\n"
        "snd 129\n    Synth = sweep\n    Duration = 250\n    Pitch = 90 700\n"
        "snd 130\n    Synth = noise\n    Duration = 1000\n";
    ResourceWriter writer;
    std::vector<std::string> errors;
    ASSERT_TRUE(RezBuild_AddText(&writer, text, "s.txt", &errors));
    OpenResources(writer);
    SetSoundResourceLoader(LoadSndResource);
    // The length is Duration * 11025 / 1000, rounded down: 100 ms gives 1102.5 and so 1102 frames,
    // and 250 ms gives 2756.
    const struct {
        int16_t id;
        uint32_t frames;
    } sounds[] = {{128, 1102}, {129, 2756}, {130, 11025}};
    for (const auto& sound : sounds) {
        SoundSample* sample = GetSoundResource(sound.id);
        ASSERT_NE(sample, nullptr) << sound.id;
        // The mixer rounds its sample count up to a whole block of 8.
        EXPECT_EQ(sample->header.sampleCount, (sound.frames + 7) / 8 * 8) << sound.id;
        // The rate is a 16.16 fixed-point number, with the whole hertz in the upper half.
        EXPECT_EQ(sample->header.sampleRate, 11025u << 16) << sound.id;
        Sound_Dispose(sample);
    }
    SetSoundResourceLoader(nullptr);
    // The seed alone decides the noise, so builds can be repeated, and another seed must give
    // other samples.
    EXPECT_EQ(SynthesizeSound("noise", 100, 0, 0, 7), SynthesizeSound("noise", 100, 0, 0, 7));
    EXPECT_NE(SynthesizeSound("noise", 100, 0, 0, 7), SynthesizeSound("noise", 100, 0, 0, 8));
}

// Collects the lines that the program prints. It is shared between runs, so each run clears it
// first.
std::vector<std::string> printed;
void Collect(const char* line) { printed.emplace_back(line); }

TEST_F(RezBuildRoundTrip, TheProgramWritesNothingAndFailsOnABadSource)
{
    const std::string good = (folder_ / "good.txt").string(), bad = (folder_ / "bad.txt").string();
    const std::string out = (folder_ / "out.rez").string();
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // before the program reads it.
    std::ofstream(good) << "STR 128\n    \"fine\"\n";
    std::ofstream(bad) << "STR 129\n    \"fine\"\n\nspöb 128\n    tribute = many\n";
    std::vector<std::string> args = {"rezbuild", out, good, bad};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change while argv is in use.
    for (std::string& a : args) argv.push_back(a.data());
    printed.clear();
    EXPECT_EQ(RezBuildMain(static_cast<int>(argv.size()), argv.data(), Collect), 1);
    EXPECT_EQ(printed, std::vector<std::string>{bad + ":5: expected a number, not many"});
    EXPECT_FALSE(std::filesystem::exists(out));

    // Drops the bad source and runs again with the good one alone.
    argv.pop_back();
    printed.clear();
    EXPECT_EQ(RezBuildMain(static_cast<int>(argv.size()), argv.data(), Collect), 0);
    EXPECT_TRUE(printed.empty());
    // The 9: prefix leads to the test folder, so this opens the file just written to out.
    ASSERT_EQ(OpenResFile("9:out.rez"), 0);
    Handle h = GetResource(kResTypeStr, 128);
    EXPECT_EQ(Bytes(h), "\4fine");
    ReleaseResource(h);
}

}  // namespace
