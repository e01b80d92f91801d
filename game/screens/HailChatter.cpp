// The greeting a hailed ship has ready: a price tip, disaster news, a quote,
// its government's line, or its person's own words.
#include <cstring>
#include <string>

#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/MissionText.h"
#include "game/player/Cargo.h"
#include "game/player/ContactRules.h"
#include "game/player/FlightText.h"
#include "game/screens/HailShip.h"
#include "game/player/Util.h"
#include "game/screens/HailState.h"
#include "platform/Text.h"
#include "toolbox/Description.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kDefaultText = 175;
// Indexed by the kind that ChooseHailChatter switches on: 0 price tip, 1 disaster news, 2 quote, 3
// government line. The twelve bits below these choose the quote list.
constexpr uint16_t kKindBits[4] = {0x1000, 0x2000, 0x4000, 0x8000};
constexpr uint16_t kAnyKind = 0xF000;
constexpr uint16_t kPersonNews = 0x8000;
constexpr uint32_t kTradeFlags = 0x3;
constexpr uint32_t kSilentStellar = 0x20;
constexpr uint32_t kAnyPriceLevel = 0x55555500;
constexpr uint32_t kStationFlag = 0x10;
constexpr int16_t kCommodities = 6;
constexpr int16_t kLowPrice = 1;
constexpr int16_t kHighPrice = 4;
constexpr int16_t kFirstQuoteList = 7500;
constexpr int16_t kGovernmentLines = 7000;
constexpr int16_t kPersonTexts = 7100;
constexpr int16_t kFirstPersonString = 15000;

// Stored length-prefixed without a terminator. The length byte holds at most 255, so a text of 300
// characters keeps its first 255.
void SetChatter(const std::string& text)
{
    const size_t n = std::min<size_t>(text.size(), 255);
    HailState.chatterText[0] = static_cast<uint8_t>(n);
    std::memcpy(HailState.chatterText + 1, text.data(), n);
}

std::string Name(const uint8_t* name) { return PascalText(name); }

bool TipStellar(int16_t s)
{
    const Stellar& st = StellarAt(s);
    return st.active != 0 && (st.flags & kTradeFlags) != 0 && (st.flags & kSilentStellar) == 0 &&
           (st.flags & kAnyPriceLevel) != 0;
}

bool TipPair(int16_t s, int16_t c)
{
    if (!TipStellar(s)) return false;
    const int16_t level = CommodityPriceLevel(c, StellarAt(s).flags);
    return level == kLowPrice || level == kHighPrice;
}

// Drawing stops only at a stellar and commodity priced low or high: without
// such a pair the tip is the default.
void PriceTip()
{
    if (Stellars == nullptr) return;
    // This scan takes no draws. It proves that a pair exists, without which the drawing loop below
    // would never end.
    bool found = false;
    for (int16_t s = 0; s < kStellarCount && !found; ++s) {
        for (int16_t c = 0; c < kCommodities && !found; ++c) found = TipPair(s, c);
    }
    if (!found) return;
    int16_t c = 0;
    int16_t s = 0;
    // Commodity and stellar are redrawn together, so a stellar with two extreme prices comes up
    // twice as often as one with a single extreme price.
    do {
        c = RandomInt(kCommodities);
        s = RandomInt(kStellarCount);
    } while (!TipPair(s, c));
    // TipPair lets through only the low and the high level, so whatever is not low here is high.
    const bool low = CommodityPriceLevel(c, StellarAt(s).flags) == kLowPrice;
    SetChatter(Name(StellarAt(s).name) + " " + GameTextString(176) + " " + GameTextString(low ? 177 : 178) + " " +
               Name(CommodityNames[c]) + ".");
}

// A disaster with a remaining count of 1 no longer counts as news.
bool Running(int i) { return Disasters[i].active != 0 && Disasters[i].remaining > 1; }

// The disaster the news tells of, or -1. Only a choice among several takes
// draws: every draw shifts the game's later chances.
int ChooseDisaster()
{
    int count = 0;
    int last = -1;
    for (int i = 0; i < kDisasterCount; ++i) {
        if (!Running(i)) continue;
        ++count;
        last = i;
    }
    if (count <= 1) return last;
    // At least two disasters are running at this point, so the redrawing ends.
    int chosen = 0;
    do {
        chosen = RandomInt(kDisasterCount);
    } while (!Running(chosen));
    return chosen;
}

// Each early return leaves the chatter as it was, which is the default text ChooseHailChatter set
// first.
void DisasterNews()
{
    if (Disasters == nullptr) return;
    const int chosen = ChooseDisaster();
    if (chosen < 0) return;
    const Disaster& d = Disasters[chosen];
    if (!StellarInTable(d.stellar)) return;
    const Stellar& st = StellarAt(d.stellar);
    // The range check guards the index into the names; a disaster without a listed commodity gets
    // an empty name.
    const std::string commodity =
        d.commodity >= 0 && d.commodity < kCommodities ? Name(CommodityNames[d.commodity]) : "";
    std::string text = GameTextString(179) + " " + GameTextString((st.flags & kStationFlag) != 0 ? 180 : 60) + " " +
                       Name(st.name) + ", " + GameTextString(181) + " " + commodity + " ";
    // One draw picks among three wordings, texts 182 to 184.
    text += GameTextString(static_cast<int16_t>(182 + RandomInt(3))) + " ";
    text += GameTextString(d.priceDelta >= 0 ? 186 : 185) + ".";
    SetChatter(text);
}

// The low twelve bits pick the list: flags 0x4003 give list 7503. The seed sets how far into the
// list the draw may reach: seed 7 with 5 quotes gives 7 % 5 + 1 = 3, so one of the first three is
// drawn. A missing or empty list, or a quote that expands to nothing, leaves the chatter
// unchanged.
void Quote(uint16_t chatterFlags)
{
    const auto list = static_cast<int16_t>(kFirstQuoteList + (chatterFlags & 0x0FFF));
    const int16_t n = CountIndStrings(list);
    if (n < 1) return;
    // After a stellar hail there is no seed: the first quote, without a draw
    // (a draw below 1 would reseed the generator from the clock).
    const auto entry =
        QuoteSeed < 0 ? int16_t{1} : static_cast<int16_t>(RandomInt(static_cast<int16_t>(QuoteSeed % n + 1)) + 1);
    uint8_t text[kStringSize];
    GetIndString(text, list, entry);
    // The length-prefixed quote becomes a terminated string in the shared buffer, where
    // ExpandConditionalText works on it in place.
    std::memcpy(ExpressionBuffer, text + 1, text[0]);
    ExpressionBuffer[text[0]] = 0;
    ExpandConditionalText();
    const std::string expanded(ExpressionBuffer, strnlen(ExpressionBuffer, kExpressionBufferSize));
    if (!expanded.empty()) SetChatter(expanded);
}

void GovernmentLine(const ShipObject& ship)
{
    const int16_t g = ship.government;
    if (!GovernmentInTable(g)) return;
    const int16_t v = HailState.commVariant;
    // Each government owns ten ids, five for traders and five for other ships, so a variant of 0
    // to 4 keeps the halves apart. Government 2 with variant 3 gives 10033 for a trader and 10038
    // otherwise. If that string does not exist, list 7002 is read at entry 4 or 9, as entries
    // count from 1.
    const auto id = static_cast<int16_t>((IsTraderAIType(ship.aiType) ? 10010 : 10015) + 10 * g + v);
    uint8_t text[kStringSize];
    if (!GetString(id, text))
        GetIndString(text, static_cast<int16_t>(kGovernmentLines + g),
                     static_cast<int16_t>(IsTraderAIType(ship.aiType) ? v + 1 : v + 6));
    SetChatter(Name(text));
}

// A person with the news flag and a commText of -1 gets disaster news without a draw. Otherwise
// kinds are redrawn until one is allowed by the ship's dude: flags 0xA000 allow only 1 and 3.
// Flags with no kind bit return -1 before the loop, which could not end on them, and the default
// text stays.
int16_t DrawKind(const ShipObject& ship, const Person* person)
{
    if (person != nullptr && (person->flags & kPersonNews) != 0 && person->commText == -1) return 1;
    const uint16_t flags =
        ship.dude >= 0 && ship.dude < kDudeCount && Dudes != nullptr ? Dudes[ship.dude].chatterFlags : 0;
    if ((flags & kAnyKind) == 0) return -1;
    int16_t kind = 0;
    do {
        kind = RandomInt(4);
    } while ((flags & kKindBits[kind]) == 0);
    return kind;
}

}  // namespace

// Later steps overwrite earlier ones: the default text, the drawn kind, the replacement for an
// unusable text, and last the person's own words. The default must come first because the kinds
// may return without setting anything.
void ChooseHailChatter(int16_t slot)
{
    SetChatter(GameTextString(kDefaultText));
    const ShipObject& ship = Ships[slot];
    const Person* person = ShipPerson(ship);
    const uint16_t chatterFlags =
        ship.dude >= 0 && ship.dude < kDudeCount && Dudes != nullptr ? Dudes[ship.dude].chatterFlags : 0;
    switch (DrawKind(ship, person)) {
        case 0: PriceTip(); break;
        case 1: DisasterNews(); break;
        case 2: Quote(chatterFlags); break;
        case 3: GovernmentLine(ship); break;
        default: break;
    }
    const uint8_t* t = HailState.chatterText;
    // A text of two characters or fewer, or with an asterisk in its first two places, counts as no
    // text.
    if (t[0] <= 2 || t[1] == '*' || t[2] == '*') {
        // The replacement is fetched through commText, so that field holds text 9 afterwards as
        // well.
        SetCommText(9);
        std::memcpy(HailState.chatterText, HailState.commText, sizeof(HailState.chatterText));
    }
    // Tested last, so a person's words win over any kind drawn above, whose draws have still been
    // taken. An individual string is tried first, then the entry of the same number in the shared
    // list: commText 12 reads string 15012, then entry 12.
    if (person != nullptr && person->commText >= 1) {
        uint8_t text[kStringSize];
        if (!GetString(static_cast<int16_t>(kFirstPersonString + person->commText), text))
            GetIndString(text, kPersonTexts, person->commText);
        std::memcpy(HailState.chatterText, text, sizeof(HailState.chatterText));
    }
}
