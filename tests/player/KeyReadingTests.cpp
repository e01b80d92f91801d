// The key tests over the platform's key map, the choice of a key for the key
// dialog, and the copies between the stored bindings and the live keys.
#include <gtest/gtest.h>

#include <string>

#include "game/player/EscortPanel.h"
#include "game/flow/GameLoop.h"
#include "game/player/KeyBindings.h"
#include "game/player/KeyLatches.h"
#include "game/player/KeyTests.h"
#include "host/HostWindow.h"
#include "platform/Events.h"

#include "platform/Forbidden.h"

namespace {

// Key codes below 96 are their set-1 scan codes.
void Press(int16_t code, bool down)
{
    // The scan code is cut to one byte and sent without any extended mark, so this suits only the
    // low codes described above.
    HostEvent event;
    event.message = down ? HostMessage::KeyDown : HostMessage::KeyUp;
    event.scanCode = static_cast<uint8_t>(code);
    HandleInputMessage(event);
}

// Key states, InputBlocked and EscortPanelTime are global and outlive a test. Hold therefore notes
// what it presses for TearDown to release; a test that calls Press directly has to release the key
// itself.
class KeyReading : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tables below count on these defaults, such as code 97 in slot 0 and 30 in slot 5.
        SetDefaultKeys();
        InputBlocked = false;
        EscortPanelTime = 0;
    }
    void TearDown() override
    {
        for (int16_t code : held_) Press(code, false);
        InputBlocked = false;
        EscortPanelTime = 0;
    }
    void Hold(std::initializer_list<int16_t> codes)
    {
        for (int16_t code : codes) {
            Press(code, true);
            held_.push_back(code);
        }
    }
    std::vector<int16_t> held_;
};

TEST_F(KeyReading, GameKeysFollowSuppressionAndTheEscortPanel)
{
    constexpr int16_t kDigit3 = 4;
    constexpr int16_t kA = 30;
    Hold({kDigit3, kA});
    // Both keys stay down for the whole table, so only the two globals vary. The open panel takes
    // digits from IsGameKeyDown alone, blocked input silences both game tests, and IsKeyDown heeds
    // neither. Codes outside the map read as up.
    const struct {
        const char* what;
        bool blocked;
        int16_t panelTime;
        int16_t code;
        bool game, always, plain;
    } cases[] = {
        {"a letter", false, 0, kA, true, true, true},
        {"a digit", false, 0, kDigit3, true, true, true},
        {"a digit, panel open", false, 32, kDigit3, false, true, true},
        {"a letter, panel open", false, 32, kA, true, true, true},
        {"a letter, input blocked", true, 0, kA, false, false, true},
        {"a key that is up", false, 0, 31, false, false, false},
        {"a code below the map", false, 0, -1, false, false, false},
        {"a code above it", false, 0, 200, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InputBlocked = c.blocked;
        EscortPanelTime = c.panelTime;
        EXPECT_EQ(IsGameKeyDown(c.code), c.game);
        EXPECT_EQ(IsGameKeyDownAlways(c.code), c.always);
        EXPECT_EQ(IsKeyDown(c.code), c.plain);
    }
}

TEST_F(KeyReading, PressedKeySkipsTheFixedDigitsAndFunctionKeys)
{
    constexpr int16_t kF6 = 64;
    // A reserved key alone gives -1. With F6 added the answer is F6, although its code 64 is
    // higher than the reserved ones: the search has to pass over them, not stop there.
    for (int16_t reserved : {2, 3, 4, 5, 58, 59, 60, 61, 62, 63}) {
        SCOPED_TRACE(reserved);
        Press(reserved, true);
        EXPECT_EQ(GetPressedKey(), -1);
        Press(kF6, true);
        EXPECT_EQ(GetPressedKey(), kF6);
        Press(kF6, false);
        Press(reserved, false);
    }
    // The lowest code held wins; digit 5 is not reserved.
    Hold({30, 6});
    EXPECT_EQ(GetPressedKey(), 6);
}

TEST_F(KeyReading, KeyLatchClearsAlone)
{
    KeyLatch = true;
    EscortPanelTime = 12;
    ClearKeyLatch();
    EXPECT_FALSE(KeyLatch);
    EXPECT_EQ(EscortPanelTime, 12);
}

TEST_F(KeyReading, BoundKeysIgnoreTheirOwnSlot)
{
    KeyBindings.keys[7] = 30;  // A, also slot 5's default
    // Code 30 sits in slots 5 and 7, so ignoring one still finds the other. Code 97 is only in
    // slot 0 and 88 only in slot 33: ignoring that slot leaves them free. An ignored slot of -1
    // leaves out none.
    const struct {
        int16_t code, ignored;
        bool bound;
    } cases[] = {
        {30, 5, true}, {30, 7, true}, {97, 0, false}, {97, 1, true}, {88, 33, false}, {-1, -1, false}, {43, -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsKeyBound(c.code, c.ignored), c.bound) << c.code << " ignoring slot " << c.ignored;
    }
}

TEST_F(KeyReading, TableAndLiveKeysCopyOnlyWhenAsked)
{
    // Loading copies the table to the live keys and saving copies the live keys back, so the save
    // below replaces the unloaded 16 with 97.
    LoadKeyBindings();
    KeyBindings.keys[0] = 16;
    EXPECT_EQ(GameKeys[0], 97) << "editing the table left the live key alone";
    SaveKeyBindings();
    EXPECT_EQ(KeyBindings.keys[0], 97);
    KeyBindings.keys[33] = 87;
    LoadKeyBindings();
    EXPECT_EQ(GameKeys[33], 87);
}

TEST_F(KeyReading, OnlyCodesOfTheMapHaveNames)
{
    const struct {
        int16_t code;
        bool named;
    } cases[] = {{30, true}, {97, true}, {0, false}, {-1, false}, {128, false}, {-32768, false}};
    for (const auto& c : cases) {
        // Filled beforehand, so a code without a name passes only if the buffer is really emptied.
        char name[64] = "junk";
        GetKeyCodeName(name, sizeof name, c.code);
        EXPECT_EQ(name[0] != '\0', c.named) << c.code << " gave \"" << name << "\"";
    }
}

}  // namespace
