/*
 * Plays one game at a time on the player's credits. GamblingStake gives the sum at risk, and
 * PressCup either clears a shown result or takes the stake, has DrawPrizeCup place the prize,
 * reports the outcome and pays a win. Gamble carries the state between presses: a result of -1
 * means the cups are covered and the next press may start a game, and the remembered prize place
 * bends the odds of the game after it.
 */
#include <algorithm>
#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/player/Credits.h"
#include "game/player/KeyTests.h"
#include "game/player/StatusBar.h"
#include "game/player/Util.h"
#include "game/screens/Gambling.h"
#include "game/screens/MessageDialog.h"
#include "game/screens/QuantityDialog.h"
#include "platform/Text.h"
#include "toolbox/Description.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int32_t kPlainStakeLimit = 1000;
constexpr int32_t kChosenStakeLimit = 10000;
constexpr int16_t kLeftAltKey = 56;
constexpr int16_t kRightAltKey = 111;
constexpr int32_t kPrizeFactor = 4;
constexpr int16_t kFirstOutcomeDescription = 32760;
constexpr int16_t kGameTexts = 2002;
constexpr int16_t kWinningsText = 370;

// The outcome description, and on a win the winnings line.
void ShowOutcome(int16_t result, bool won, int32_t winnings)
{
    // The outcome descriptions follow each other by prize cup: a prize under cup 2 loads 32762.
    LoadDescription(MessageDialogText, kMessageDialogTextSize, static_cast<int16_t>(kFirstOutcomeDescription + result));
    if (won) {
        char* text = MessageDialogText;
        Platform_StrNCat(text, "\r\r", kMessageDialogTextSize);
        AppendIndString(text, kMessageDialogTextSize, kGameTexts, kWinningsText);
        Platform_StrNCat(text, ":  ", kMessageDialogTextSize);
        AppendNumber(winnings, text, kMessageDialogTextSize);
        Platform_StrNCat(text, " ", kMessageDialogTextSize);
        Platform_StrNCat(text, CreditsLabelText, kMessageDialogTextSize);
        Platform_StrNCat(text, ".", kMessageDialogTextSize);
    }
    ShowMessageDialog(false, false, true);
}

}  // namespace

int32_t GamblingStake()
{
    // A stake of 0 makes PressCup play no game.
    if (!ShipSlotInTable(0)) return 0;
    const int32_t cash = Ships[0].credits;
    if (IsKeyDown(kLeftAltKey) || IsKeyDown(kRightAltKey)) {
        return AskQuantity(std::min(cash, kChosenStakeLimit), QuantityMode::Staking);
    }
    return std::min(cash, kPlainStakeLimit);
}

int16_t DrawPrizeCup(int16_t cup)
{
    int16_t result = RandomInt(kCupCount);
    // With previous 1 and cup 3, a first draw of 1 is redrawn until it gives 0 or 2; at least two
    // places always remain, so the loop ends. Playing the previous prize cup itself can therefore
    // never win. A previous of -1 matches no draw, which leaves the first game a plain draw.
    if (result == Gamble.previous) {
        while (result == Gamble.previous || result == cup) result = RandomInt(kCupCount);
    }
    Gamble.previous = result;
    ++Gamble.games;
    return result;
}

void PressCup(int16_t cup, int32_t stake)
{
    if (Gamble.result >= 0 || stake <= 0 || !ShipSlotInTable(0)) {
        Gamble.result = -1;
        Gamble.choice = -1;
        return;
    }
    Gamble.choice = cup;
    Gamble.stake = stake;
    // The stake is gone before the draw, so the winnings include it: 1000 staked pays 4000, a gain
    // of 3000.
    ChangePlayerCredits(-stake);
    DrawStatusBar(true);
    Gamble.result = DrawPrizeCup(cup);
    const bool won = Gamble.result == cup;
    const int32_t winnings = stake * kPrizeFactor;
    ShowOutcome(Gamble.result, won, winnings);
    if (!won) return;
    ChangePlayerCredits(winnings);
    DrawStatusBar(true);
}
