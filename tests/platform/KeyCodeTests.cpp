/*
 * Checks how SDL input becomes 16-bit event words and how those words are queued, read and
 * tracked. Tests push SDL events, and GetKeyEvent or PumpMessages turns them into words, key map
 * entries and mouse bits. In a word the high byte is the key code, with 0x80 added for a key-up,
 * and the low byte is the character: 0x1E41 is key 0x1E going down with 'A', 0x9E41 the same key
 * coming up. Ring, key map and click bits are shared by the whole program, so tests drain or
 * initialise them first. The remaining tests cover key codes and names, pump callbacks and the
 * conversion of typed text to CP1252.
 */
#include "host/HostWindow.h"
#include "platform/Events.h"
#include "tests/platform/SdlTestWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

SDL_Event Key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE)
{
    // Zeroing the whole union first leaves the fields not set below, such as the repeat count and
    // the window, at 0.
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}
SDL_Event Down(SDL_Scancode sc, SDL_Keycode sym = 0, Uint16 mod = KMOD_NONE) { return Key(SDL_KEYDOWN, sc, sym, mod); }
SDL_Event Up(SDL_Scancode sc, SDL_Keycode sym = 0, Uint16 mod = KMOD_NONE) { return Key(SDL_KEYUP, sc, sym, mod); }
SDL_Event Text(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // At most size - 1 bytes are copied into a zeroed event, so the text is ended by a zero byte
    // even when it is cut.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

// Pushes the whole sequence before reading anything, then takes words until GetKeyEvent gives 0,
// which means that none are left. The loop copies each event because SDL_PushEvent wants a pointer
// to a non-const one.
std::vector<uint16_t> Feed(const std::vector<SDL_Event>& events)
{
    for (SDL_Event e : events) SDL_PushEvent(&e);
    std::vector<uint16_t> words;
    while (const uint16_t word = GetKeyEvent()) words.push_back(word);
    return words;
}

class KeyEventTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OpenTestWindow(); }
    // Feed reads until nothing is left, so events from an earlier test would otherwise appear at
    // the front of its result.
    void SetUp() override { DrainEvents(); }
};

struct SequenceCase {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<uint16_t> words;
};

TEST_F(KeyEventTest, SdlEventSequencesGiveTheEventWords)
{
    // The character of a key-down comes from the text event that follows, that of a key-up from
    // the key itself: "a" gives 0x1E61 and then 0x9E41. Ctrl+C has no text event, so its key-down
    // carries 0x03 and its key-up 0x43. Text without a CP1252 byte gives no key-down word at all,
    // only the key-up. Num Lock and the Windows keys give a single word, the one with 0x80 set.
    const SequenceCase cases[] = {
        {"shift A",
         {Down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), Down(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), Text("A"),
          Up(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), Up(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT)},
         {0x2A00, 0x1E41, 0x9E41, 0xAA00}},
        {"a", {Down(SDL_SCANCODE_A, SDLK_a), Text("a"), Up(SDL_SCANCODE_A, SDLK_a)}, {0x1E61, 0x9E41}},
        {"right shift", {Down(SDL_SCANCODE_RSHIFT), Up(SDL_SCANCODE_RSHIFT)}, {0x3600, 0xB600}},
        {"left arrow", {Down(SDL_SCANCODE_LEFT), Up(SDL_SCANCODE_LEFT)}, {0x6396, 0xE396}},
        {"up arrow", {Down(SDL_SCANCODE_UP), Up(SDL_SCANCODE_UP)}, {0x610B, 0xE10B}},
        {"home", {Down(SDL_SCANCODE_HOME), Up(SDL_SCANCODE_HOME)}, {0x6091, 0xE091}},
        {"delete", {Down(SDL_SCANCODE_DELETE), Up(SDL_SCANCODE_DELETE)}, {0x6997, 0xE997}},
        {"enter", {Down(SDL_SCANCODE_RETURN, SDLK_RETURN), Up(SDL_SCANCODE_RETURN)}, {0x1C0D, 0x9C0D}},
        {"keypad enter", {Down(SDL_SCANCODE_KP_ENTER), Up(SDL_SCANCODE_KP_ENTER)}, {0x6A0D, 0xEA0D}},
        {"escape", {Down(SDL_SCANCODE_ESCAPE), Up(SDL_SCANCODE_ESCAPE)}, {0x011B, 0x811B}},
        {"backspace", {Down(SDL_SCANCODE_BACKSPACE), Up(SDL_SCANCODE_BACKSPACE)}, {0x0E08, 0x8E08}},
        {"tab", {Down(SDL_SCANCODE_TAB), Up(SDL_SCANCODE_TAB)}, {0x0F09, 0x8F09}},
        {"ctrl C",
         {Down(SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL), Down(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL),
          Up(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL), Up(SDL_SCANCODE_LCTRL, SDLK_LCTRL)},
         {0x1D00, 0x2E03, 0xAE43, 0x9D00}},
        {"right ctrl", {Down(SDL_SCANCODE_RCTRL), Up(SDL_SCANCODE_RCTRL)}, {0x6B00, 0xEB00}},
        {"left alt", {Down(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT), Up(SDL_SCANCODE_LALT)}, {0x3800, 0xB800}},
        {"right alt", {Down(SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT), Up(SDL_SCANCODE_RALT)}, {0x6F00, 0xEF00}},
        {"F1", {Down(SDL_SCANCODE_F1), Up(SDL_SCANCODE_F1)}, {0x3B81, 0xBB81}},
        {"F10", {Down(SDL_SCANCODE_F10), Up(SDL_SCANCODE_F10)}, {0x448A, 0xC48A}},
        {"F12", {Down(SDL_SCANCODE_F12), Up(SDL_SCANCODE_F12)}, {0x588C, 0xD88C}},
        {"pause", {Down(SDL_SCANCODE_PAUSE), Up(SDL_SCANCODE_PAUSE)}, {0x6E80, 0xEE80}},
        {"print", {Down(SDL_SCANCODE_PRINTSCREEN), Up(SDL_SCANCODE_PRINTSCREEN)}, {0x6D8F, 0xED8F}},
        {"num lock", {Down(SDL_SCANCODE_NUMLOCKCLEAR), Up(SDL_SCANCODE_NUMLOCKCLEAR)}, {0xC590}},
        {"keypad /", {Down(SDL_SCANCODE_KP_DIVIDE), Text("/"), Up(SDL_SCANCODE_KP_DIVIDE)}, {0x6C2F, 0xEC6F}},
        {"left windows key", {Down(SDL_SCANCODE_LGUI), Up(SDL_SCANCODE_LGUI)}, {0xF15B}},
        {"right windows key", {Down(SDL_SCANCODE_RGUI), Up(SDL_SCANCODE_RGUI)}, {0xF05C}},
        {"e acute", {Down(SDL_SCANCODE_E, SDLK_e), Text("\xC3\xA9"), Up(SDL_SCANCODE_E, SDLK_e)}, {0x12E9, 0x9245}},
        {"euro sign", {Down(SDL_SCANCODE_E, SDLK_e), Text("\xE2\x82\xAC"), Up(SDL_SCANCODE_E)}, {0x1280, 0x9245}},
        {"text outside CP1252", {Down(SDL_SCANCODE_A), Text("\xE6\x97\xA5"), Up(SDL_SCANCODE_A)}, {0x9E41}},
    };
    for (const SequenceCase& c : cases) {
        EXPECT_EQ(Feed(c.events), c.words) << c.what;
    }
}

TEST_F(KeyEventTest, KeyMapFollowsTheKeys)
{
    Feed({Down(SDL_SCANCODE_LEFT)});
    // Key code 99 is 0x63, the high byte of the left arrow's word 0x6396.
    EXPECT_TRUE(TestKeyMap(99));
    EXPECT_FALSE(TestKeyMap(100));
    Feed({Up(SDL_SCANCODE_LEFT)});
    EXPECT_FALSE(TestKeyMap(99));
    // Codes run up to 127, so a larger one must read as not held.
    EXPECT_FALSE(TestKeyMap(200));
}

// A flush empties the key map, but the keyboard still holds the key until it
// comes up; its repeats bring it back into the map.
TEST_F(KeyEventTest, AFlushForgetsTheKeyMapNotTheKeyboard)
{
    Feed({Down(SDL_SCANCODE_ESCAPE)});
    FlushKeyQueue();
    EXPECT_FALSE(TestKeyMap(1));
    EXPECT_TRUE(KeyHeldOnKeyboard(1));
    // A second key-down with no key-up between them stands for a repeat.
    Feed({Down(SDL_SCANCODE_ESCAPE)});
    EXPECT_TRUE(TestKeyMap(1));
    Feed({Up(SDL_SCANCODE_ESCAPE)});
    EXPECT_FALSE(TestKeyMap(1));
    EXPECT_FALSE(KeyHeldOnKeyboard(1));
    EXPECT_FALSE(KeyHeldOnKeyboard(200));
}

TEST_F(KeyEventTest, MouseButtonsAndClickBits)
{
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.clicks = 2;
    SDL_PushEvent(&e);
    // The pushed event has to be pumped before the button state is read. The press carries two
    // clicks, and its click bit outlives the release below until the flush.
    PumpMessages();
    EXPECT_EQ(GetMouseButtons(), kMouseRight);
    EXPECT_EQ(MouseClickBits, kMouseRight);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    PumpMessages();
    EXPECT_EQ(GetMouseButtons(), 0);
    EXPECT_EQ(MouseClickBits, kMouseRight) << "only readers clear the click bits";
    FlushKeyQueue();
    EXPECT_EQ(MouseClickBits, 0);
}

TEST(KeyCodes, ScanCodesGiveKeyCodes)
{
    struct Case {
        uint8_t scan;
        bool extended;
        uint8_t code;
    };
    // The extended flag selects another key for the same scan code: 0x45 gives 110 without it and
    // 69 with it. An extended code that has no key gives 0, and so does a scan code of 0x80 or
    // more, while 0x7F still passes through.
    const Case cases[] = {
        {0x01, false, 1},   {0x1E, false, 30}, {0x45, false, 110}, {0x45, true, 69},  {0x47, false, 71},
        {0x47, true, 96},   {0x53, true, 105}, {0x1C, true, 106},  {0x1D, true, 107}, {0x35, true, 108},
        {0x38, true, 111},  {0x5B, true, 113}, {0x5C, true, 112},  {0x37, true, 0},   {0x1E, true, 0},
        {0x7F, false, 127}, {0x80, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCodeFromScanCode(c.scan, c.extended), c.code) << std::hex << int(c.scan) << " " << c.extended;
    }
}

// Every key the game can name can be typed.
TEST(KeyCodes, EveryNamedKeyComesFromSomeSdlKey)
{
    // One entry for each key code from 0 to 127. Both indexes below must stay under 128; entry 0
    // collects the keys without a code and is not checked.
    std::vector<bool> reachable(128, false);
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        uint8_t scan = 0;
        bool extended = false;
        uint8_t vk = 0;
        if (!HostWindow_TranslateKey(sc, scan, extended, vk)) continue;
        reachable[KeyCodeFromScanCode(scan, extended)] = true;
        // A code counts as reachable by either route, straight from the scan code or as the high
        // byte of the special key's word, so both are marked.
        reachable[SpecialKeyWord(vk, scan, extended) >> 8] = true;
    }
    for (uint32_t code = 1; code < 128; ++code) {
        char name[16];
        GetKeyName(name, sizeof name, code);
        // Codes without a name are left out, since the game cannot show them.
        if (name[0] != '\0') {
            EXPECT_TRUE(reachable[code]) << "key code " << code << " " << name;
        }
    }
}

TEST(KeyNames, FirstRowWinsAndNamesAreCut)
{
    struct Case {
        uint32_t code;
        size_t size;
        const char* name;
    };
    // The size includes the zero byte: "Escape" in 3 bytes becomes "Es", and a size of 1 leaves
    // only the empty string. Codes without a name, such as 84 and 200, also give an empty string.
    const Case cases[] = {{26, 16, "["},  {106, 16, "KPdEnt"}, {200, 16, ""}, {1, 3, "Es"}, {1, 16, "Escape"},
                          {43, 16, "\\"}, {109, 16, "PrtScn"}, {84, 16, ""},  {57, 1, ""},  {111, 16, "RAlt"}};
    for (const Case& c : cases) {
        char buf[16] = "unchanged";
        GetKeyName(buf, c.size, c.code);
        EXPECT_STREQ(buf, c.name) << c.code;
    }
    char untouched[4] = "abc";
    // Size 0 must write nothing, not even a zero byte.
    GetKeyName(untouched, 0, 1);
    EXPECT_STREQ(untouched, "abc");
}

TEST(EventRing, HoldsAtMost127AndLosesTheNewest)
{
    InitEvents();
    // A full ring turns away the new word and keeps the old ones, so of these 130 words 128, 129
    // and 130 are lost.
    for (uint16_t w = 1; w <= 130; ++w) QueueKeyEvent(w);
    for (uint16_t w = 1; w <= 127; ++w) ASSERT_EQ(GetKeyEvent(), w);
    EXPECT_EQ(GetKeyEvent(), 0);
    // Still usable after wrapping round.
    QueueKeyEvent(0x1E41);
    EXPECT_EQ(GetKeyEvent(), 0x1E41);
}

TEST(EventRing, PeekSkipsKeyUpsAndWordsWithoutCharacter)
{
    InitEvents();
    // The first word has character 0 and the second has the key-up bit, so PeekKeyDown finds
    // nothing to report.
    QueueKeyEvent(0x2A00);
    QueueKeyEvent(0x9E41);
    EXPECT_EQ(PeekKeyDown(), 0);
    QueueKeyEvent(0x1E41);
    // Peeking gives only the low byte and takes nothing out; the reads below still start with the
    // Shift word.
    EXPECT_EQ(PeekKeyDown(), 0x41);
    // A result of 0 can be a pending word without a character, so it does not prove that the ring
    // is empty.
    EXPECT_EQ(GetKeyIfPending(), 0x00) << "the Shift word is taken first";
    EXPECT_EQ(GetKeyIfPending(), 0x41) << "the key-up is passed over";
    EXPECT_EQ(GetKeyIfPending(), 0);
}

TEST(PumpCallbacks, RunNewestFirstAndMayRemoveThemselves)
{
    // Static, as are the callbacks below: a lambda without captures, which a plain function
    // pointer needs, can only name variables of static storage.
    static std::string calls;
    calls.clear();
    static PumpCallback removeSelf = [](void* data) {
        calls += static_cast<const char*>(data);
        RemovePumpCallback(removeSelf, data);
    };
    // Pumps from inside a pump. The inner call must not run the callbacks again, so one outer
    // PumpMessages adds a single "P".
    static PumpCallback pumpAgain = [](void* data) {
        calls += static_cast<const char*>(data);
        PumpMessages();
    };
    ASSERT_NE(AddPumpCallback(pumpAgain, const_cast<char*>("P")), nullptr);
    ASSERT_NE(AddPumpCallback(removeSelf, const_cast<char*>("R")), nullptr);
    PumpMessages();
    EXPECT_EQ(calls, "RP");
    PumpMessages();
    EXPECT_EQ(calls, "RPP");
    RemovePumpCallback(pumpAgain, const_cast<char*>("P"));
    PumpMessages();
    EXPECT_EQ(calls, "RPP");
}

TEST(HostText, Utf8BecomesCp1252)
{
    struct Case {
        const char* utf8;
        std::vector<uint8_t> bytes;
    };
    // In the third case U+20AC becomes 0x80, U+2019 becomes 0x92 and U+0178 becomes 0x9F.
    // Characters that cannot be converted are skipped and the rest goes on, as the 'x' behind the
    // four-byte sequence shows.
    const Case cases[] = {
        {"Az~", {'A', 'z', '~'}},
        {"\xC3\xA9\xC3\xBF\xC2\xA0", {0xE9, 0xFF, 0xA0}},
        {"\xE2\x82\xAC\xE2\x80\x99\xC5\xB8", {0x80, 0x92, 0x9F}},
        {"\t\x7F\xC2\x81", {}},        // control characters come from key-downs
        {"\xF0\x9F\x98\x80x", {'x'}},  // no CP1252 byte
        {"\xFF\xC3", {}},              // malformed and cut short
    };
    for (const Case& c : cases) {
        uint8_t out[16];
        const size_t n = HostWindow_Utf8ToCp1252(c.utf8, out, sizeof out);
        EXPECT_EQ(std::vector<uint8_t>(out, out + n), c.bytes) << c.utf8;
    }
    uint8_t small[2];
    // The result is the number of bytes written and no zero byte is added, so a two-byte buffer
    // takes "ab" in full.
    EXPECT_EQ(HostWindow_Utf8ToCp1252("abc", small, sizeof small), 2u);
}

}  // namespace
