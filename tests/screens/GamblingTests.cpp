// The cup game: where the prize lies, what is staked, and what a game pays.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/screens/Gambling.h"
#include "game/screens/MessageDialog.h"
#include "host/HostWindow.h"
#include "platform/Events.h"
#include "tests/screens/BarFixture.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

namespace {

// The first seed from 1 on whose first RandomInt(4) is cup.
uint32_t SeedDrawing(int16_t cup)
{
    // Needs a cup from 0 to 3, since no other value would end the loop. The matching draw has
    // already moved RandomSeed on, so callers must assign the returned seed to RandomSeed to get
    // that draw again.
    for (uint32_t seed = 1;; ++seed) {
        RandomSeed = seed;
        if (RandomInt(kCupCount) == cup) return seed;
    }
}

// Feeds a key change through the normal input path, so that code asking for held keys sees it.
void PressKey(int16_t code, bool down)
{
    HostEvent event;
    event.message = down ? HostMessage::KeyDown : HostMessage::KeyUp;
    event.scanCode = static_cast<uint8_t>(code);
    HandleInputMessage(event);
}

using GamblingTest = BarTest;

// A first draw that differs from the previous place stands, even on the chosen cup. One that
// repeats it is replaced by a place that is neither the previous one nor the player's cup: with
// previous 2 and cup 0, only 1 or 3 can come out. A previous place of -1 matches no draw.
TEST_F(GamblingTest, TheFirstDrawStandsUnlessItRepeatsThePreviousPlace)
{
    const struct {
        const char* name;
        int16_t previous;
        int16_t first;  // the first draw
        int16_t cup;
        bool stands;
    } cases[] = {
        {"first game of a visit, on the cup", -1, 2, 2, true},
        {"away from the previous place, on the cup", 1, 2, 2, true},
        {"away from the previous place and the cup", 1, 3, 0, true},
        {"the previous place again", 2, 2, 0, false},
        {"the previous place again, which is the cup", 2, 2, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RandomSeed = SeedDrawing(c.first);
        Gamble.previous = c.previous;
        Gamble.games = 0;
        const int16_t result = DrawPrizeCup(c.cup);
        if (c.stands) {
            EXPECT_EQ(result, c.first);
        } else {
            EXPECT_NE(result, c.previous);
            EXPECT_NE(result, c.cup) << "such a game is always lost";
        }
        // The result is stored as the previous place, which is what the next draw is compared
        // with.
        EXPECT_EQ(Gamble.previous, result);
        EXPECT_EQ(Gamble.games, 1);
    }
}

TEST_F(GamblingTest, NoPrizePlaceTwiceInARow)
{
    RandomSeed = 4242;
    int16_t last = -1;
    for (int game = 0; game < 400; ++game) {
        // Nothing is reset between calls, so each draw works against the place stored by the one
        // before, while the chosen cup cycles through 0 to 3. The fixed seed makes a failure
        // repeatable.
        const int16_t result = DrawPrizeCup(static_cast<int16_t>(game % kCupCount));
        ASSERT_NE(result, last) << "game " << game;
        ASSERT_GE(result, 0);
        ASSERT_LT(result, kCupCount);
        last = result;
    }
}

// Without Alt the stake is the cash up to 1000. With Alt the quantity dialog asks, and its offer
// is the cash up to 10000, so 50000 in hand offers 10000.
TEST_F(GamblingTest, TheStakeIsAThousandAtMostOrWhatTheQuantityDialogAllowsWithAlt)
{
    ResourceWriter writer;
    AddDialog(&writer, 1003, {0, 0, 110, 260},
              {
                  {kButtonItem, {75, 175, 97, 250}, "OK"},
                  {kStaticTextItem, {12, 15, 30, 250}, ""},
                  {kEditTextItem, {40, 15, 58, 120}, ""},
                  {kButtonItem, {75, 90, 97, 165}, "Cancel"},
              });
    OpenResources(writer);
    constexpr int16_t kLeftAlt = 56;
    const struct {
        int32_t cash;
        bool alt;
        int32_t stake;
    } cases[] = {
        {500, false, 500}, {5000, false, 1000}, {0, false, 0}, {5000, true, 5000}, {50000, true, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cash) + (c.alt ? " with Alt" : ""));
        Ships[0].credits = c.cash;
        if (c.alt) {
            // Both the held key and the Return must be in place before the call, because the
            // dialog runs inside GamblingStake and takes its answer from the queue.
            PressKey(kLeftAlt, true);
            QueueKeyEvent(kReturnKey);  // the offered maximum taken as it is
        }
        EXPECT_EQ(GamblingStake(), c.stake);
        if (c.alt) PressKey(kLeftAlt, false);
        FlushKeyQueue();
        EXPECT_EQ(CurrentDialog(), nullptr);
    }
}

// The stake is taken first and a win pays four times it: 2500 - 1000 + 4000 = 5500, against 1500
// after a loss. Close to the limit the sum would pass INT32_MAX by 2990, so the cash is held
// there.
TEST_F(GamblingTest, AGameTakesTheStakeAndAWinPaysFourTimesIt)
{
    ResourceWriter writer;
    Add(&writer, kResTypeStrList, 2002, PlaceholderTexts());
    for (int16_t cup = 0; cup < kCupCount; ++cup) {
        // The outcome text is chosen by the cup that held the prize, not by the cup pressed, one
        // description for each cup from 32760 on.
        Add(&writer, kResTypeDesc, static_cast<int16_t>(32760 + cup),
            Description("The prize was under cup " + std::to_string(cup) + "."));
    }
    OpenResources(writer);
    // This label ends the winnings line, as in "4,000 credits".
    std::snprintf(CreditsLabelText, sizeof CreditsLabelText, "credits");
    const struct {
        const char* name;
        int32_t cash;
        int16_t result;  // the result showing before the press, -1 none
        int16_t prize;   // where the draw puts the prize
        int32_t stake;
        int32_t cashAfter;
        const char* text;  // the outcome shown; null: none (the cups are covered)
    } cases[] = {
        {"a win", 2500, -1, 1, 1000, 5500, "The prize was under cup 1.\r\r<370>:  4,000 credits."},
        {"a loss", 2500, -1, 3, 1000, 1500, "The prize was under cup 3."},
        {"a press while the result shows", 2500, 2, 1, 1000, 2500, nullptr},
        {"no stake", 0, -1, 1, 0, 0, nullptr},
        {"a win near the cash's limit", INT32_MAX - 10, -1, 1, 1000, INT32_MAX, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ships[0].credits = c.cash;
        Gamble.result = c.result;
        // With no previous place the first draw stands, so the seed set below decides where the
        // prize lies.
        Gamble.previous = -1;
        // Emptied so that a text left by the case before can't pass for one written by this press.
        MessageDialogText[0] = '\0';
        RandomSeed = SeedDrawing(c.prize);
        PressCup(1, c.stake);
        EXPECT_EQ(Ships[0].credits, c.cashAfter);
        // A press while a result shows only covers the cups again: no stake is taken and no game
        // is played. The loop doesn't reset the choice, so after the two games before it, the -1
        // here comes from PressCup. A stake of 0 starts no game either.
        if (c.result >= 0 || c.stake == 0) {
            EXPECT_EQ(Gamble.result, -1);
            EXPECT_EQ(Gamble.choice, -1);
            EXPECT_STREQ(MessageDialogText, "");
            continue;
        }
        EXPECT_EQ(Gamble.result, c.prize);
        EXPECT_EQ(Gamble.choice, 1);
        if (c.text != nullptr) {
            EXPECT_STREQ(MessageDialogText, c.text);
        }
    }
}

// Cup c in look k is one solid colour; the cups stand in a row.
uint16_t CupColour(int look, int cup) { return static_cast<uint16_t>(0x0100 * (look + 1) + cup); }
// Cups are 40 by 40, the size of the pictures, with gaps of 10: cup 3 runs from 170 to 210, inside
// the dialog's width of 240.
Rect CupRect(int cup)
{
    return Rect{60, static_cast<int16_t>(20 + 50 * cup), 100, static_cast<int16_t>(60 + 50 * cup)};
}

TEST_F(GamblingTest, TheCupsShowTheirLooks)
{
    ResourceWriter writer;
    AddButtonArt(&writer);
    // Two button items come first, so cup c is item 3 + c.
    std::vector<DitlEntry> items{{kUserItem, {120, 20, 144, 100}, ""}, {kUserItem, {120, 120, 144, 200}, ""}};
    for (int cup = 0; cup < kCupCount; ++cup) items.push_back({kUserItem, CupRect(cup), ""});
    AddDialog(&writer, kGamblingDialog, {100, 100, 260, 340}, items);
    for (int look = 0; look < kCupLooks; ++look) {
        for (int cup = 0; cup < kCupCount; ++cup) {
            // Ids step by ten for a look and by one for a cup, so look 2 of cup 3 is 8553.
            // GetPicture below uses the same sum.
            Add(&writer, kResTypePict, static_cast<int16_t>(8530 + cup + 10 * look),
                PictOf(40, 40, std::vector<uint16_t>(40 * 40, CupColour(look, cup))));
        }
    }
    OpenResources(writer);
    LoadButtonArt();
    Gamble.dialog = GetNewDialog(kGamblingDialog, DrawGambling, GamblingFilter);
    ASSERT_NE(Gamble.dialog, nullptr);
    for (int look = 0; look < kCupLooks; ++look) {
        for (int cup = 0; cup < kCupCount; ++cup) {
            Gamble.cups[look][cup] = GetPicture(static_cast<int16_t>(8530 + cup + 10 * look));
        }
    }
    // Look 0 is a covered cup. Once there is a result, the prize cup takes look 2 and the other
    // three look 3. The case name counts cups from one, so its cup 3 is result 2.
    const struct {
        const char* name;
        int16_t result;
        int looks[kCupCount];
    } cases[] = {
        {"covered", -1, {0, 0, 0, 0}},
        {"the prize under cup 3", 2, {3, 3, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Gamble.result = c.result;
        // DrawGambling takes no port, so the dialog's own must be made current first.
        SetPortDialogPort(Gamble.dialog);
        DrawGambling();
        for (int cup = 0; cup < kCupCount; ++cup) {
            const Rect r = CupRect(cup);
            // Samples the middle of each cup. The colour encodes both look and cup, so a wrong
            // look and a swapped cup both show: look 2 of cup 2 is 0x0302.
            EXPECT_EQ(PortPixel(GetDialogPort(Gamble.dialog), r.left + 20, r.top + 20), CupColour(c.looks[cup], cup))
                << "cup " << cup;
        }
    }
    // The test loaded these pictures into Gamble itself, so it also releases them.
    for (auto& look : Gamble.cups) {
        for (DecodedImage*& cup : look) KillPicture(cup);
    }
    Gamble.dialog = nullptr;
}

}  // namespace
