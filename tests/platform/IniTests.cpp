// INI text in memory: parsing, look-up, editing and saving.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Ini.h"
#include "platform/MMMemoryManager.h"

namespace fs = std::filesystem;

namespace {

// Five lines: a section, a quoted pair, two kept lines and a pair
// with an empty key.
const std::string kExample =
    "[Strings]\n"
    "S12 = \"Hello world \"\n"
    "; note\n"
    "plain words\n"
    "  = 5\n";

// The length comes from the string and not from a terminator, so text with a zero byte inside
// reaches the parser whole.
IniNode* Parse(const std::string& text) { return Ini_Parse(text.data(), static_cast<int32_t>(text.size())); }

// The ring in order, one entry per line: "[name]", "key=value" or the kept text.
std::vector<std::string> Lines(const IniNode* ini)
{
    std::vector<std::string> lines;
    // The ring closes on its head node, so the walk starts behind the head and ends when it comes
    // back to it. The head itself gives no entry, and a ring of only the head gives an empty list.
    for (const IniNode* p = ini->next; p != ini; p = p->next) {
        // Checks the back link of the following node as well; for the last node that is the head's
        // own link to the end of the ring.
        EXPECT_EQ(p->next->previous, p);
        if (p->kind == kIniSection)
            lines.push_back("[" + std::string(p->text) + "]");
        else if (p->kind == kIniPair)
            lines.push_back(std::string(p->text) + "=" + p->value);
        else
            lines.push_back(p->text);
    }
    return lines;
}

// The buffer starts as "untouched", so a call that writes nothing can be told from one that writes
// the default or an empty text. The size passed in must not exceed the 64 bytes of buf.
std::string Value(const IniNode* section, const char* key, const char* def = "default", int32_t size = 64)
{
    char buf[64] = "untouched";
    Ini_GetValue(section, key, def, buf, size);
    return buf;
}

class IniTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { MM_Start(); }

    void SetUp() override
    {
        // The folder carries the test's name, so tests of this suite do not see each other's
        // files. Removing it first clears what a run that never reached TearDown left behind.
        folder = fs::temp_directory_path() /
                 ("halcyra-ini-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The converted path is a block that the caller gives back with DisposePtr. Once prefix 21
        // is set, a name such as "21:Halcyra.ini" lands in this test's folder.
        char* mac = WindowsPathToMac(folder.c_str());
        ASSERT_EQ(SetPathPrefix(21, mac), 0);
        DisposePtr(mac);
    }

    void TearDown() override { fs::remove_all(folder); }

    std::string ReadSaved(const char* name)
    {
        // Binary mode keeps CR LF pairs as they are on disk, so the tests can compare exact bytes.
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path folder;
};

TEST_F(IniTest, ParsesEveryKindOfLine)
{
    IniNode* ini = Parse(kExample);
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(ini->kind, kIniHead);
    // Five lines give four entries: "  = 5" leaves no node. S12 still has its quotes here, because
    // they stay in the node's value and are only taken off by Ini_GetValue.
    EXPECT_EQ(Lines(ini), (std::vector<std::string>{"[Strings]", "S12=\"Hello world \"", "; note", "plain words"}));

    IniNode* strings = Ini_FindSection(ini, "STRINGS");
    ASSERT_NE(strings, nullptr);
    EXPECT_EQ(Value(strings, "s12"), "Hello world ");  // quotes removed, the blank inside kept
    EXPECT_EQ(Ini_FindSection(ini, "Other"), nullptr);
    Ini_Free(ini);
}

TEST_F(IniTest, LineSyntaxEdgeCases)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // The '=' stands behind 1,100 characters, past the 1,023 that are kept of a line, so it is cut
    // off with the rest and the line ends up without a value.
    const std::string longLine = std::string(1100, 'k') + "=v";
    // A section keeps only its bracketed part, so "[Sec] trailing" becomes "[Sec]", while a '['
    // that is never closed makes no section. The line "=c" stays in the ring, unlike "  = 5" in
    // kExample. Lines prints a pair and a kept line of the same text alike, so an entry such as
    // "//a=1" does not show its kind.
    const Case cases[] = {
        {"", {}},
        {"a=1\r\nb=2\rc=3\nd=4", {"a=1", "b=2", "c=3", "d=4"}},
        {"\n\n", {"", ""}},  // empty lines are kept
        {"\t key \t=\t value \t\n", {"key=value"}},
        {"[Sec] trailing\n[open\n[half=1\n", {"[Sec]", "[open", "[half=1"}},
        {"[]\n", {"[]"}},
        {"//a=1\n;b=2\n=c\n", {"//a=1", ";b=2", "=c"}},
        {"k=a=b\n", {"k=a=b"}},                                         // the first '=' splits
        {std::string("a=1\0b=2\n", 8), {"a=1", "b=2"}},                 // a zero byte ends a line
        {longLine + "\nnext=1\n", {std::string(1023, 'k'), "next=1"}},  // the rest of a long line is dropped
    };
    for (const Case& c : cases) {
        IniNode* ini = Parse(c.text);
        ASSERT_NE(ini, nullptr);
        EXPECT_EQ(Lines(ini), c.lines) << c.text;
        Ini_Free(ini);
    }
}

TEST_F(IniTest, LookingUpValues)
{
    IniNode* ini = Parse(
        "top=before any section\n"
        "[One]\n"
        "empty=\n"
        "quotedEmpty=\"\"\n"
        "dup=first\n"
        "DUP=second\n"
        "quote=\"say \"\"hi\"\"\tnow\" ignored\n"
        "long=abcdefgh\n"
        "[Two]\n"
        "only=two\n");
    ASSERT_NE(ini, nullptr);
    IniNode* one = Ini_FindSection(ini, "one");
    struct Case {
        const IniNode* section;
        const char* key;
        const char* def;
        int32_t size;
        const char* value;
    };
    // A look-up covers the nodes from the given one up to the next section, so the head reaches
    // "top" but not "dup". Size 4 leaves room for three characters and the zero byte: "abcdefgh"
    // gives "abc". Inside quotes a doubled quote becomes one and a tab becomes a blank, and what
    // follows the closing quote is dropped. A null default counts as empty text.
    const Case cases[] = {
        {one, "empty", "default", 64, "default"},  // an empty value gives the default
        {one, "quotedempty", "default", 64, ""},   // a quoted empty text does not
        {one, "dup", "default", 64, "first"},     {one, "quote", "default", 64, "say \"hi\" now"},
        {one, "long", "default", 4, "abc"},       {one, "only", "default", 64, "default"},  // in the next section
        {one, "missing", nullptr, 64, ""},        {ini, "top", "default", 64, "before any section"},
        {ini, "dup", "default", 64, "default"},   {nullptr, "top", "default", 64, "default"},
    };
    for (const Case& c : cases) EXPECT_EQ(Value(c.section, c.key, c.def, c.size), c.value) << c.key;
    // With size 0 there is no room even for the zero byte, so the buffer must stay as it was.
    EXPECT_EQ(Value(one, "dup", "default", 0), "untouched");
    Ini_Free(ini);
}

TEST_F(IniTest, AddingSectionsAndPairs)
{
    IniNode* ini = Parse("early=1\n[A]\na=1\n; kept\n[B]\nb=1\n");
    ASSERT_NE(ini, nullptr);
    IniNode* a = Ini_FindSection(ini, "A");
    Ini_AddPair(a, "a2", "2");        // at the end of A, before B
    Ini_AddPair(a->next, "a3", "3");  // through any node of A
    Ini_AddPair(ini, "early2", "2");  // the head: before the first section
    IniNode* c = Ini_AddSection(ini, "C");
    ASSERT_NE(c, nullptr);
    Ini_AddPair(c, "c", "x");
    // Without a section the pair is dropped; the list below has no "lost".
    Ini_AddPair(nullptr, "lost", "x");
    EXPECT_EQ(Lines(ini), (std::vector<std::string>{"early=1", "early2=2", "[A]", "a=1", "; kept", "a2=2", "a3=3",
                                                    "[B]", "b=1", "[C]", "c=x"}));
    EXPECT_EQ(Value(Ini_FindSection(ini, "c"), "C"), "x");
    Ini_Free(ini);
    Ini_Free(nullptr);
}

TEST_F(IniTest, SavesAndReadsBack)
{
    // The added pair has an empty value. It must survive saving as "a = " and come back as a pair,
    // not as a kept line.
    IniNode* ini = Parse(kExample + "a=\n");
    ASSERT_NE(ini, nullptr);
    ASSERT_EQ(Ini_Save(ini, "21:Halcyra.ini"), 0);
    // Saving writes its own layout: each line ends in CR LF and a pair gets one blank on both
    // sides of '='.
    const std::string saved =
        "[Strings]\r\n"
        "S12 = \"Hello world \"\r\n"
        "; note\r\n"
        "plain words\r\n"
        "a = \r\n";
    EXPECT_EQ(ReadSaved("Halcyra.ini"), saved);
    Ini_Free(ini);

    // What was saved parses to the same ring and saves to the same bytes.
    IniNode* again = Ini_Load("21:halcyra.INI");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Lines(again),
              (std::vector<std::string>{"[Strings]", "S12=\"Hello world \"", "; note", "plain words", "a="}));
    ASSERT_EQ(Ini_Save(again, "21:Again.ini"), 0);
    EXPECT_EQ(ReadSaved("Again.ini"), saved);
    Ini_Free(again);

    // Empty text still gives a head node, and saving that alone succeeds with no bytes in the
    // file.
    IniNode* empty = Parse("");
    EXPECT_EQ(Ini_Save(empty, "21:Empty.ini"), 0);
    EXPECT_EQ(ReadSaved("Empty.ini"), "");
    Ini_Free(empty);
}

TEST_F(IniTest, SaveAndLoadFailures)
{
    IniNode* ini = Parse(kExample);
    EXPECT_NE(Ini_Save(ini, "21:no such folder:Halcyra.ini"), 0);
    // A null ring is refused before any file is created, as the next check shows.
    EXPECT_NE(Ini_Save(nullptr, "21:x.ini"), 0);
    EXPECT_FALSE(fs::exists(folder / "x.ini"));
    Ini_Free(ini);
    EXPECT_EQ(Ini_Load("21:missing.ini"), nullptr);
}

}  // namespace
