/*
 * Keeps the data of the current hail and the helpers that word and price it. Message numbers
 * become string list entries through commVariant, so that must be drawn before SetCommText or
 * SetStellarCommText is called. Bribe prices are drawn from the player's cash and then bounded by
 * BoundBribe. NoteTargetChange and ResetHailTargets decide when the quote seed and the stellar
 * bribe roll are renewed.
 */
#include "game/screens/HailState.h"

#include <algorithm>
#include <cstring>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/FlightSounds.h"
#include "game/player/Util.h"
#include "platform/Truncate.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

HailStateRecord HailState{};
int16_t QuoteSeed = -1;
int16_t StellarBribeRoll = -1;

namespace {

constexpr int16_t kShipMessages = 3000;
constexpr int16_t kLaterShipMessages = 3001;
constexpr int16_t kStellarMessages = 3002;
constexpr int16_t kFirstLaterMessage = 38;
constexpr int16_t kVariants = 5;
constexpr int16_t kLaterOffset = 189;
constexpr int16_t kQuoteSeeds = 2048;

constexpr int32_t kBribeStep = 1000;
constexpr int32_t kShipBribeLimit = 20000;
constexpr int32_t kStellarBribeLimit = 900000;

int16_t NotedTarget = -1;
int16_t NotedNavTarget = -1;

// The price within a third of the cash, in whole thousands, within 1000..most.
int32_t BoundBribe(int32_t price, int32_t cash, int32_t most)
{
    // A price of 7000 against 10000 cash is cut to about 3330 and rounded down to 3000. The lower
    // bound is applied last and wins: with 500 cash the third rounds to 0 and the price is still
    // 1000, more than the player has.
    price = std::min(price, TruncToInt32(cash * 0.333));
    price -= price % kBribeStep;
    return std::max(std::min(price, most), kBribeStep);
}

}  // namespace

void PlayHailSound(int16_t id) { PlayFlightSound(id, 1); }

const Government* HailGovernment(int16_t g)
{
    return GovernmentInTable(g) && Governments != nullptr ? &Governments[g] : nullptr;
}

// Clamped before the cast, since a count of 40000 would turn negative as int16_t.
int16_t RandomBelow(int64_t n) { return RandomInt(static_cast<int16_t>(std::clamp<int64_t>(n, 1, 32767))); }

void SetCommText(int16_t m)
{
    // Message 2 in variant 3 is entry 14 of the first list. The offset restarts the count for the
    // second list: message 38 in variant 0 gives 190 - 189, entry 1.
    if (m < kFirstLaterMessage)
        GetIndString(HailState.commText, kShipMessages,
                     static_cast<int16_t>(kVariants * m + HailState.commVariant + 1));
    else
        GetIndString(HailState.commText, kLaterShipMessages,
                     static_cast<int16_t>(kVariants * m + HailState.commVariant - kLaterOffset));
}

void SetStellarCommText(int16_t m)
{
    GetIndString(HailState.commText, kStellarMessages, static_cast<int16_t>(kVariants * m + HailState.commVariant + 1));
}

void AppendCommText(const uint8_t* more, int32_t length)
{
    uint8_t* text = HailState.commText;
    const int32_t n = std::min<int32_t>(length, 255 - text[0]);
    // A full text or a length of zero or less ends here, before the size_t cast. With 250
    // characters present, 10 more are cut to 5.
    if (n <= 0) return;
    std::memcpy(text + 1 + text[0], more, static_cast<size_t>(n));
    text[0] = static_cast<uint8_t>(text[0] + n);
}

float DrawPriceFactor()
{
    float factor = static_cast<float>(RandomInt(41) + 80) / 100.0f;
    if (RandomInt(5) == 0)
        factor -= 0.5f;
    else if (RandomInt(5) == 0)
        factor += 0.5f;
    return factor;
}

int32_t ShipBribePrice(int32_t cash, float factor, bool dearer)
{
    // Below 4,000,000 cash the count is 1, the draw gives 0 and the base stays 3000.
    int32_t price = TruncToInt32((RandomBelow(std::max(TruncToInt32(cash * 0.0000005), 1)) * 1000 + 3000) *
                                 static_cast<double>(factor));
    if (dearer) {
        price = TruncToInt32((RandomBelow(std::max(TruncToInt32(cash * 0.0001), 1)) * 1000 + 10000) *
                             static_cast<double>(factor));
    }
    return BoundBribe(price, cash, kShipBribeLimit);
}

int32_t StellarBribePrice(int32_t cash, bool dearer)
{
    int32_t price = RandomBelow(std::max(TruncToInt32(cash * 0.000001), 1)) * 1000 + 3000;
    // Can leave a half thousand, which BoundBribe drops: 3000 becomes 4500 and then 4000, given
    // enough cash.
    if (dearer) price = TruncToInt32(price * 1.5);
    return BoundBribe(price, cash, kStellarBribeLimit);
}

void NoteTargetChange(const ShipObject& player)
{
    if (player.target != NotedTarget) {
        NotedTarget = player.target;
        QuoteSeed = RandomInt(kQuoteSeeds);
        StellarBribeRoll = -1;
    }
    if (player.navTarget != NotedNavTarget) {
        NotedNavTarget = player.navTarget;
        StellarBribeRoll = -1;
    }
}

void ResetHailTargets()
{
    // With the noted targets at -1, the next NoteTargetChange takes any other target as new.
    StellarBribeRoll = -1;
    QuoteSeed = -1;
    NotedTarget = -1;
    NotedNavTarget = -1;
}
