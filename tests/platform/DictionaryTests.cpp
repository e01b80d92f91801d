/*
 * Checks the dictionary's text form in both directions, its key rules and its entry order, and the
 * percent coding of raw handles. Most tests build a dictionary by parsing or inserting, flatten it
 * with Entries into plain records and compare those with a literal list, so order, separator and
 * exact bytes all count. Writing goes through ToText or Dict_ToText, and the round-trip tests feed
 * that text back to the parser and compare the two dictionaries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Dictionary.h"

namespace {

// One entry copied out of a dictionary, to be compared and printed. The separator is 0 for a key
// that stands alone; a key with an empty quoted value keeps its '=', which is how k='' differs
// from k=.
struct Entry {
    std::string key;
    std::string value;
    char separator;
    bool operator==(const Entry&) const = default;
};

// Lets gtest print a failed comparison readably: key a with value 1 comes out as a[=]'1', a bare
// key as a''.
std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    os << e.key;
    if (e.separator) os << "[" << e.separator << "]";
    return os << "'" << e.value << "'";
}

// Entries in insertion order; keys and values as raw bytes (UTF-16 text as its
// units' bytes).
std::vector<Entry> Entries(const Dictionary* dict)
{
    std::vector<Entry> entries;
    // keyLength counts characters but valueLength counts bytes, so only the key is scaled: a wide
    // key of three units gives 6 bytes.
    const uint32_t keyUnit = (Dict_GetFlags(dict) & kDictWideKeys) ? 2 : 1;
    // The strings are built with explicit lengths, since a binary key or value may hold zero
    // bytes.
    for (const DictEntry* e = dict->head; e; e = e->orderNext)
        entries.push_back({std::string(reinterpret_cast<const char*>(e->key), e->keyLength * keyUnit),
                           std::string(reinterpret_cast<const char*>(DictEntryValue(e)), e->valueLength),
                           char(e->separator)});
    return entries;
}

// Copies by the handle's size, so zero bytes survive; the caller still has to dispose of the
// handle.
std::string Text(PlatformHandle h) { return std::string(reinterpret_cast<const char*>(h->data), h->size); }

std::string ToText(const Dictionary* dict)
{
    PlatformHandle h = Dict_ToText(dict);
    std::string text = Text(h);
    Platform_DisposeHandle(h);
    return text;
}

// Frees its dictionary at the end of the scope, also when an ASSERT leaves the test early. It may
// hold the null of a refused parse, as Dict_Free ignores null.
struct DictPtr {
    Dictionary* d;
    explicit DictPtr(Dictionary* dict) : d(dict) {}
    ~DictPtr() { Dict_Free(d); }
    Dictionary* operator->() const { return d; }
    operator Dictionary*() const { return d; }
};

// This flag also makes keys case-insensitive, and such keys are stored in upper case: a<5 is
// expected back as A.
constexpr uint32_t kDollar = kDictDollarKeys;

// Whole entry lists are compared, so a missing, extra or misplaced entry fails as a wrong byte
// does. With kDictUnique the first of two equal keys stays: a=1 A=2 b leaves A=1 and B when case
// is ignored.
TEST(DictParseText, ReadsEveryRuleOfTheTextForm)
{
    // A doubled separator collapses, so k==v gives v, but after a blank the next '=' belongs to
    // the value, so k= =v gives =v. An unclosed quote runs to the end of the text. An escape needs
    // two hex digits, so %zz and the %4 before a blank stay as they are, while %00 becomes a blank
    // and not a zero byte.
    const struct {
        uint32_t flags;
        const char* text;
        std::vector<Entry> entries;
    } cases[] = {
        {kDollar,
         "ZOLPER RESULT VERSION $PRODUCT='Halcyra PC' $VERSION=\"1.0.A\"",
         {{"ZOLPER", "", 0},
          {"RESULT", "", 0},
          {"VERSION", "", 0},
          {"$PRODUCT", "Halcyra PC", '='},
          {"$VERSION", "1.0.A", '='}}},
        // '$' is then unexpected and read as a blank.
        {0,
         "ZOLPER RESULT VERSION $PRODUCT='Halcyra PC' $VERSION=\"1.0.A\"",
         {{"ZOLPER", "", 0},
          {"RESULT", "", 0},
          {"VERSION", "", 0},
          {"PRODUCT", "Halcyra PC", '='},
          {"VERSION", "1.0.A", '='}}},
        {0, "a=1 b = 2 c d='x%20y'", {{"a", "1", '='}, {"b", "2", '='}, {"c", "", 0}, {"d", "x y", '='}}},
        {0, "", {}},
        {0, " \t\r\n ", {}},
        {0, "\ta\r\nb\nc", {{"a", "", 0}, {"b", "", 0}, {"c", "", 0}}},
        {0, "k=`a b` j=\"it's\" i='say \"hi\"'", {{"k", "a b", '='}, {"j", "it's", '='}, {"i", "say \"hi\"", '='}}},
        {0, "k='never closed", {{"k", "never closed", '='}}},
        {0, "k='' j", {{"k", "", '='}, {"j", "", 0}}},
        {0, "k='x'j=2", {{"k", "x", '='}, {"j", "2", '='}}},
        {0, "k=x'y\"z` j", {{"k", "x'y\"z`", '='}, {"j", "", 0}}},
        {0, "k=", {{"k", "", 0}}},
        {0, "k = ", {{"k", "", 0}}},
        {0, "k==v", {{"k", "v", '='}}},
        {0, "k= =v", {{"k", "=v", '='}}},
        // Without flag 0x8 '<' is a separator character only in the wrong place.
        {0, "k=<v", {{"k", "v", '='}}},
        {0, "k<v", {{"k", "", 0}, {"v", "", 0}}},
        {0, "#a b#c d#=e", {{"a", "", 0}, {"b", "", 0}, {"c", "", 0}, {"d", "e", '='}}},
        {0, "k=a%00b%2fc%2F%zz%4 50%", {{"k", "a b/c/%zz%4", '='}, {"50", "", 0}}},
        {0, "pct=50%", {{"pct", "50%", '='}}},
        {0, "k=caf\xE9 \xE9t\xE9", {{"k", "caf\xE9", '='}, {"t", "", 0}}},
        {0, "a=1 a=2", {{"a", "1", '='}, {"a", "2", '='}}},
        {kDictUnique, "a=1 b a=2 A=3", {{"a", "1", '='}, {"b", "", 0}, {"A", "3", '='}}},
        {kDictUnique | kDictCaseInsensitive, "a=1 A=2 b", {{"A", "1", '='}, {"B", "", 0}}},
        {kDictCaseInsensitive, "Key=Value", {{"KEY", "Value", '='}}},
        {kDollar,
         "a<5 b!x c~ d e<=6 f:",
         {{"A", "5", '<'}, {"B", "x", '!'}, {"C", "d", '~'}, {"E", "6", '<'}, {"F", "", 0}}},
        {kDollar, "a=<5 b=>6", {{"A", "5", '='}, {"B", "6", '='}}},
        {kDictBinaryKeys, "k=v", {{"k", "v", '='}}},
    };
    for (const auto& c : cases) {
        DictPtr dict(Dict_ParseText(c.flags, c.text));
        // An empty or blank text must give an empty dictionary too, not null.
        ASSERT_NE(dict.d, nullptr) << c.text;
        EXPECT_EQ(Entries(dict), c.entries) << "flags " << c.flags << ": " << c.text;
    }
}

// A key without a value gives an empty string and a missing key gives null, so a caller can tell
// the two apart.
TEST(DictParseText, LooksUpAsTheFlagsSay)
{
    DictPtr dict(Dict_ParseText(kDollar, "ZOLPER RESULT VERSION $PRODUCT='Halcyra PC' $VERSION=\"1.0.A\""));
    // Null as the previous value asks for the first match.
    EXPECT_STREQ(Dict_GetValue(dict, "$version", nullptr), "1.0.A");
    EXPECT_STREQ(Dict_GetValue(dict, "zolper", nullptr), "");
    EXPECT_EQ(Dict_GetValue(dict, "$MISSING", nullptr), nullptr);

    DictPtr exact(Dict_ParseText(0, "Key=1"));
    EXPECT_EQ(Dict_GetValue(exact, "KEY", nullptr), nullptr);
    EXPECT_STREQ(Dict_GetValue(exact, "Key", nullptr), "1");
}

// Byte text cannot fill a dictionary of wide keys, nor UTF-16 text one of binary keys. The answer
// is null, not an empty dictionary, so there is nothing to free.
TEST(DictParseText, RefusesTheWrongKindOfText)
{
    EXPECT_EQ(Dict_ParseText(kDictWideKeys, "a=1"), nullptr);
    EXPECT_EQ(Dict_ParseWideText(kDictBinaryKeys, u"a=1"), nullptr);
}

// The string's bytes as they lie in memory, two per unit, to match what Entries copies from a wide
// dictionary.
std::string Units(const std::u16string& s)
{
    return std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2);
}

// Percent escapes in wide text stand for UTF-8 bytes: %C3%A9 becomes the single unit U+00E9 and
// %F0%9F%98%80 the surrogate pair of U+1F600. U+10428 turning into U+10400 shows that upper-casing
// works on whole pairs and not on single units.
TEST(DictParseText, ReadsUtf16Text)
{
    DictPtr dict(Dict_ParseWideText(kDictCaseInsensitive,
                                    u"caf\u00E9=\"cr\u00E8me br\u00FBl\u00E9e\" "
                                    u"k=%C3%A9%F0%9F%98%80 \U0001F600=x \u00E9l\u00E8ve \U00010428=d"));
    ASSERT_NE(dict.d, nullptr);
    // Keys are stored upper-cased, beyond ASCII too.
    EXPECT_EQ(Entries(dict), (std::vector<Entry>{{Units(u"CAF\u00C9"), Units(u"cr\u00E8me br\u00FBl\u00E9e"), '='},
                                                 {Units(u"K"), Units(u"\u00E9\U0001F600"), '='},
                                                 {Units(u"\U0001F600"), Units(u"x"), '='},
                                                 {Units(u"\u00C9L\u00C8VE"), "", 0},
                                                 {Units(u"\U00010400"), Units(u"d"), '='}}));
    const char16_t* value = Dict_GetWideValue(dict, u"caf\u00E9", nullptr);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::u16string(value), u"cr\u00E8me br\u00FBl\u00E9e");
    EXPECT_NE(Dict_GetWideValue(dict, u"\u00E9L\u00C8ve", nullptr), nullptr);
}

// A value with a blank gets double quotes, one that holds double quotes gets single ones, and an
// empty value leaves the key alone. Each entry ends in a blank, the last one too.
TEST(DictToText, WritesThePlainestFormThatReadsBack)
{
    DictPtr dict(Dict_New(0));
    Dict_AppendString(dict, "a", "1");
    Dict_AppendString(dict, "name", "Halcyra PC");
    Dict_AppendString(dict, "pct", "50%");
    Dict_AppendString(dict, "q", "say \"hi\"");
    Dict_AppendString(dict, "e", "");
    EXPECT_EQ(ToText(dict), "a=1 name=\"Halcyra PC\" pct=50% q='say \"hi\"' e ");

    // These values need escapes inside double quotes. A '%' stays bare in "1 2%", but once another
    // byte is escaped it is written as %25 as well, as in a&b%.
    DictPtr mixed(Dict_New(0));
    Dict_AppendString(mixed, "both", "it's \"x\"");
    Dict_AppendString(mixed, "ctl", "a\tb");
    Dict_AppendString(mixed, "pct", "1 2%");
    Dict_AppendString(mixed, "amp", "a&b%");
    // The length is given because the value starts with a zero byte, where a C string would end.
    Dict_AppendBytes(mixed, "bin", "\0\xFF", 2);
    EXPECT_EQ(ToText(mixed), "both=\"it%27s %22x%22\" ctl=\"a%09b\" pct=\"1 2%\" amp=\"a%26b%25\" bin=\"%00%FF\" ");
}

// The text form has no quoting for keys: "a b" would read back as two keys and the empty key as
// none.
TEST(DictToText, LeavesOutKeysItCannotWrite)
{
    DictPtr dict(Dict_New(kDictBinaryKeys));
    // A key length of -1 takes the key up to its terminating zero.
    ASSERT_EQ(Dict_Insert(dict, "a b", -1, "1", 1, '=', false, kDictKeyBinary), 0);
    ASSERT_EQ(Dict_Insert(dict, "", -1, "2", 1, '=', false, kDictKeyBinary), 0);
    ASSERT_EQ(Dict_Insert(dict, "ok", -1, "3", 1, '=', false, kDictKeyBinary), 0);
    EXPECT_EQ(ToText(dict), "ok=3 ");
}

// Whatever the values hold, the text form reads back to the same entries.
TEST(DictToText, RoundTripsAwkwardValues)
{
    // Each value tries one rule of the writer: lone and doubled percent signs, text that already
    // looks like an escape (%41 must not come back as A), both quotes, blanks at the ends, control
    // bytes, bytes above 126 and nothing at all. None holds a zero byte, since reading turns %00
    // into a blank.
    const std::string values[] = {
        "plain",      "Halcyra PC", "50%",          "%",       "% ",    "x%",     "7%%",   "%41",    "100%25",
        "say \"hi\"", "it's",       "\"'",          "`tick`",  "a=b",   "<>",     " lead", "trail ", "tab\there",
        "new\nline",  "\r",         "\x01\x1F\x7F", "caf\xE9", "&amp;", "[x]{y}", "",      "'",      "\"",
    };
    for (uint32_t flags : {0u, kDollar}) {
        DictPtr dict(Dict_New(flags));
        int i = 0;
        for (const std::string& v : values) {
            std::string key = "k" + std::to_string(i++);
            ASSERT_EQ(Dict_AppendBytes(dict, key.c_str(), v.data(), uint32_t(v.size())), 0);
        }
        if (flags & kDollar) {
            // Other separators, with and without a value.
            ASSERT_EQ(Dict_Insert(dict, "$LT", -1, "5", 1, '<', false, kDictKeyCString), 0);
            // The entry after this one shows that the reader does not take the next key for the
            // missing value.
            ASSERT_EQ(Dict_Insert(dict, "$EMPTY", -1, "", 0, '!', false, kDictKeyCString), 0);
            ASSERT_EQ(Dict_Insert(dict, "$NEXT", -1, "n", 1, '=', false, kDictKeyCString), 0);
        }
        const std::string text = ToText(dict);
        DictPtr back(Dict_ParseText(flags, text.c_str()));
        ASSERT_NE(back.d, nullptr);
        // Compared with the source dictionary, not the literals, so keys and separators count as
        // much as values.
        EXPECT_EQ(Entries(back), Entries(dict)) << text;
    }
}

TEST(DictToText, RoundTripsUtf16)
{
    const std::u16string values[] = {u"plain", u"cr\u00E8me", u"\U0001F600 smile", u"say \"hi\"", u"it's",
                                     u"50%",   u"a%20b",      u"\u00FF\u0100"};
    DictPtr dict(Dict_New(kDictWideKeys));
    char16_t index = u'0';
    for (const std::u16string& v : values) {
        const std::u16string key = std::u16string(u"k\u00E9") + index++;
        // The value's length is in bytes even for UTF-16, hence twice the units.
        ASSERT_EQ(Dict_AppendWide(dict, key.c_str(), v.data(), uint32_t(v.size() * 2)), 0);
    }
    PlatformHandle text = Dict_ToText(dict);
    ASSERT_NE(text, nullptr);
    // An odd size would mean half a unit, which the division below would silently drop.
    ASSERT_EQ(text->size % 2, 0u);
    std::u16string wide(reinterpret_cast<const char16_t*>(text->data), text->size / 2);
    Platform_DisposeHandle(text);
    // Nothing above 126 is written as it is: it goes through UTF-8 percent escapes.
    EXPECT_NE(wide.find(u"=\"cr%C3%A8me\""), std::u16string::npos);
    // No flags are passed: the wide parser marks the keys as wide itself, or Entries would copy
    // half of each key.
    DictPtr back(Dict_ParseWideText(0, wide.c_str()));
    ASSERT_NE(back.d, nullptr);
    EXPECT_EQ(Entries(back), Entries(dict));
}

// Neither setting nor appending replaces a value here: the second call fails and the first value
// stays.
TEST(Dictionary, UniqueKeysRefuseDuplicates)
{
    DictPtr unique(Dict_New(kDictUnique | kDictCaseInsensitive));
    EXPECT_EQ(Dict_SetString(unique, "key", "1"), 0);
    EXPECT_EQ(Dict_SetString(unique, "KEY", "2"), kDictErrKeyPresent);
    EXPECT_EQ(Dict_AppendString(unique, "Key", "3"), kDictErrKeyPresent);
    EXPECT_EQ(Entries(unique), (std::vector<Entry>{{"KEY", "1", '='}}));

    // Binary keys are compared over their whole length: a\0b and a\0c differ only after the zero
    // byte, and a alone is a third key.
    DictPtr binary(Dict_New(kDictUnique | kDictBinaryKeys));
    EXPECT_EQ(Dict_Insert(binary, "a\0b", 3, "x", 1, '=', false, kDictKeyBinary), 0);
    EXPECT_EQ(Dict_Insert(binary, "a\0c", 3, "y", 1, '=', false, kDictKeyBinary), 0);
    EXPECT_EQ(Dict_Insert(binary, "a\0b", 3, "z", 1, '=', false, kDictKeyBinary), kDictErrKeyPresent);
    EXPECT_EQ(Dict_Insert(binary, "a", -1, "z", 1, '=', false, kDictKeyBinary), 0);
}

// A refused key must leave nothing behind, which Dict_IsEmpty confirms after three attempts.
TEST(Dictionary, RefusesKeysOutsideTheAllowedCharacters)
{
    DictPtr plain(Dict_New(0));
    EXPECT_EQ(Dict_SetString(plain, "A B", "1"), kDictErrBadKey);
    EXPECT_EQ(Dict_SetString(plain, "$A", "1"), kDictErrBadKey);
    EXPECT_EQ(Dict_SetString(plain, "caf\xE9", "1"), kDictErrBadKey);
    EXPECT_TRUE(Dict_IsEmpty(plain));
    DictPtr dollar(Dict_New(kDollar));
    EXPECT_EQ(Dict_SetString(dollar, "$A", "1"), 0);
    EXPECT_EQ(Dict_GetFlags(dollar) & kDictCaseInsensitive, kDictCaseInsensitive);
    // A key of the wrong kind is a bad argument.
    EXPECT_EQ(Dict_AppendWide(plain, u"w", "1", 1), kPlatformErrBadData);
}

// Set puts an entry in front, where it shadows older ones of its key; Find with a
// previous value visits every entry of a key; Remove takes the first in bucket order.
TEST(Dictionary, FrontEntriesShadowAndRemoveTakesTheFirst)
{
    DictPtr dict(Dict_New(0));
    Dict_AppendString(dict, "k", "old");
    Dict_AppendString(dict, "other", "o");
    Dict_SetString(dict, "k", "new");
    EXPECT_STREQ(Dict_GetValue(dict, "k", nullptr), "new");
    std::vector<std::string> seen;
    // Passing the value just returned resumes behind its entry, so the loop sees new, then old,
    // then null.
    for (const char* v = Dict_GetValue(dict, "k", nullptr); v; v = Dict_GetValue(dict, "k", v)) seen.push_back(v);
    EXPECT_EQ(seen, (std::vector<std::string>{"new", "old"}));
    EXPECT_EQ(Entries(dict), (std::vector<Entry>{{"k", "new", '='}, {"k", "old", '='}, {"other", "o", '='}}));

    EXPECT_EQ(Dict_Remove(dict, "k"), 1);
    EXPECT_STREQ(Dict_GetValue(dict, "k", nullptr), "old");
    EXPECT_EQ(Dict_Remove(dict, "k"), 1);
    EXPECT_EQ(Dict_Remove(dict, "k"), 0);
    EXPECT_EQ(Entries(dict), (std::vector<Entry>{{"other", "o", '='}}));
}

// Reads by index out of order and between changes, so a position kept from an earlier call would
// show if it went stale. Without b the list is a c d and index 2 is d; with z in front it is z a c
// d and index 2 is c.
TEST(Dictionary, IndexedWalkFollowsChanges)
{
    DictPtr dict(Dict_New(kDictLarge));
    EXPECT_EQ(dict->bucketCount, 997u);
    for (const char* k : {"a", "b", "c", "d"}) Dict_AppendString(dict, k, k);
    const char* key;
    const char* value;
    EXPECT_STREQ(Dict_GetEntry(dict, 2, &key, &value), "c");
    EXPECT_STREQ(Dict_GetEntry(dict, 3, &key, &value), "d");
    EXPECT_STREQ(key, "d");
    EXPECT_STREQ(Dict_GetEntry(dict, 0, &key, &value), "a");
    Dict_GetEntry(dict, 2, &key, &value);
    Dict_Remove(dict, "b");
    EXPECT_STREQ(Dict_GetEntry(dict, 2, &key, &value), "d");
    Dict_SetString(dict, "z", "front");
    EXPECT_STREQ(Dict_GetEntry(dict, 2, &key, &value), "c");
    // Index 4 lies behind the four entries; key and value are cleared, so nothing of the last hit
    // remains.
    EXPECT_EQ(Dict_GetEntry(dict, 4, &key, &value), nullptr);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(value, nullptr);
}

// Setting $a puts it before $b, and the value of $c has a zero byte in the middle, so the copy
// must keep list order and go by length. The refused $A shows that the copied flags are also
// obeyed.
TEST(Dictionary, CopyKeepsKindOrderAndShadowing)
{
    DictPtr dict(Dict_New(kDollar | kDictUnique | kDictLarge));
    Dict_AppendString(dict, "$b", "2");
    Dict_SetString(dict, "$a", "1");
    Dict_AppendBytes(dict, "$c", "x\0y", 3);
    DictPtr copy(Dict_Copy(dict));
    ASSERT_NE(copy.d, nullptr);
    EXPECT_EQ(Dict_GetFlags(copy), Dict_GetFlags(dict));
    EXPECT_EQ(copy->bucketCount, 997u);
    EXPECT_EQ(Entries(copy), Entries(dict));
    EXPECT_EQ(Dict_SetString(copy, "$A", "again"), kDictErrKeyPresent);
}

// Held in a bare pointer, so that the test decides when it is freed. Dict_IsLive and a second
// Dict_Free must both accept the old pointer.
TEST(Dictionary, FreeIgnoresWhatIsNotLive)
{
    Dictionary* dict = Dict_New(0);
    Dict_SetString(dict, "a", "1");
    EXPECT_TRUE(Dict_IsLive(dict));
    Dict_Free(dict);
    EXPECT_FALSE(Dict_IsLive(dict));
    Dict_Free(dict);
    Dict_Free(nullptr);
}

TEST(PercentCoding, EncodesAndDecodesInPlace)
{
    // A '%' stays in 50% and "a b%", but becomes %25 where another byte is escaped or a second '%'
    // follows.
    const struct {
        std::string plain, encoded;
    } cases[] = {
        {"50%", "50%"},
        {"a b%", "a b%"},
        {"\x01%", "%01%25"},
        {"%%", "%25%25"},
        {"a&b'c\"d", "a%26b%27c%22d"},
        {std::string("\0\x1F\x7F\x80\xFF", 5), "%00%1F%7F%80%FF"},
        {"safe<>[]{}=`", "safe<>[]{}=`"},
    };
    for (const auto& c : cases) {
        PlatformHandle h = Platform_NewHandleFromBytes(c.plain.data(), uint32_t(c.plain.size()));
        ASSERT_EQ(PercentEncode(h), 0);
        // Text reads the size afresh, since encoding lengthens the data: the row with the zero
        // byte grows from 5 bytes to 15.
        EXPECT_EQ(Text(h), c.encoded);
        Platform_DisposeHandle(h);
    }
    // Decoding passes over the text once: in %%41 the first '%' has no hex digits after it and
    // stays, then %41 gives A, and the resulting %A is left alone.
    const struct {
        std::string encoded, plain;
    } decodes[] = {
        {"%41%2f%2F", "A//"}, {"%00", " "}, {"%4", "%4"}, {"%G1", "%G1"}, {"100%", "100%"}, {"%%41", "%A"},
    };
    for (const auto& c : decodes) {
        PlatformHandle h = Platform_NewHandleFromBytes(c.encoded.data(), uint32_t(c.encoded.size()));
        ASSERT_EQ(PercentDecode(h), 0);
        EXPECT_EQ(Text(h), c.plain);
        Platform_DisposeHandle(h);
    }
}

}  // namespace
