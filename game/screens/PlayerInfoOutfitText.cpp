// The dossier's outfits pane: every owned outfit with a name, grouped by the
// outfit it is listed as and ordered by sort key.
#include <algorithm>
#include <array>

#include "game/data/RecordTables.h"
#include "game/data/RecordTexts.h"
#include "game/data/Records.h"
#include "game/player/FlightText.h"
#include "game/player/OutfitRules.h"
#include "game/screens/PlayerInfoPanes.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

// Outfits with this flag are left out of this pane and listed after the ranks instead.
constexpr uint16_t kSpecialItem = 0x2000;
constexpr int16_t kArticleText = 393;
constexpr int16_t kVowelArticleText = 394;
constexpr int16_t kAndText = 392;
constexpr int16_t kOutfitsHeading = 272;
constexpr int16_t kTradeInText = 273;
constexpr int16_t kCreditText = 32;
constexpr int16_t kCreditsText = 33;
constexpr int16_t kTwoWord = 30;
constexpr int16_t kThreeWord = 31;

// Takes a length-prefixed name, so name[1] is the first letter. The choice goes by letter and not
// by sound: "hour" counts as a consonant.
bool StartsWithVowel(const uint8_t* name)
{
    if (name[0] == 0) return false;
    switch (name[1]) {
        case 'a':
        case 'e':
        case 'i':
        case 'o':
        case 'u':
        case 'A':
        case 'E':
        case 'I':
        case 'O':
        case 'U': return true;
        default: return false;
    }
}

std::string CountWord(int16_t index)
{
    uint8_t text[kStringSize] = {};
    GetIndString(text, kCountWords, index);
    return PascalText(text);
}

// A group leader comes before the outfits listed as it.
int16_t EntryOf(int16_t outfit)
{
    // Looks one step up and accepts just a lower index: outfit 10 listed as 4 counts under 4, but
    // listed as 12 or -1 it stands for itself.
    const int16_t listedAs = Outfits[outfit].listedAs;
    return listedAs < 0 || listedAs >= outfit ? outfit : listedAs;
}

}  // namespace

void UpperFirst(std::string& text)
{
    // Changes plain ASCII letters alone; text that starts with a digit, such as "4 engines", stays
    // as it is.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
}

// Works in two passes: counts are first summed onto their leaders, then the leaders are collected
// in index order. Owning 2 of outfit 4 and 3 of outfit 9, listed as 4, gives one entry {4, 5}.
std::vector<OutfitEntry> OwnedOutfitEntries(bool special)
{
    std::vector<OutfitEntry> entries;
    if (Outfits == nullptr) return entries;
    // Sums are kept in 64 bits so that several large counts cannot overflow before the clamp
    // below.
    std::array<int64_t, kOutfitCount> counts{};
    for (int16_t o = 0; o < kOutfitCount; ++o) {
        // The tests look at the owned outfit itself, not its leader, so an entry can name a leader
        // of which the player has none.
        if (PlayerOutfitCounts[o] <= 0 || OutfitSingularNames[o][0] == 0) continue;
        if (((Outfits[o].flags & kSpecialItem) != 0) != special) continue;
        counts[EntryOf(o)] += PlayerOutfitCounts[o];
    }
    for (int16_t o = 0; o < kOutfitCount; ++o) {
        if (counts[o] > 0) entries.push_back({o, static_cast<int32_t>(std::min<int64_t>(counts[o], INT32_MAX))});
    }
    return entries;
}

std::string OutfitEntryWords(const OutfitEntry& entry)
{
    const uint8_t* singular = OutfitSingularNames[entry.outfit];
    // Entries from OwnedOutfitEntries hold at least one, so zero needs no wording here.
    if (entry.count == 1) {
        return GameTextString(StartsWithVowel(singular) ? kVowelArticleText : kArticleText) + " " +
               PascalText(singular);
    }
    std::string count;
    if (entry.count == 2) {
        count = CountWord(kTwoWord);
    } else if (entry.count == 3) {
        count = CountWord(kThreeWord);
    } else {
        count = std::to_string(entry.count);
    }
    return count + " " + PascalText(OutfitPluralNames[entry.outfit]);
}

std::string OutfitInfoText()
{
    std::vector<OutfitEntry> entries = OwnedOutfitEntries(false);
    // The highest sort key comes first; the stable sort keeps equal keys in outfit order.
    std::stable_sort(entries.begin(), entries.end(), [](const OutfitEntry& a, const OutfitEntry& b) {
        return Outfits[a.outfit].sortKey > Outfits[b.outfit].sortKey;
    });
    std::string list;
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        list += OutfitEntryWords(entries[i]);
        // Three entries read "A, B, and C" and two read "A and B". Adding 2 to i, rather than
        // taking it from the unsigned n, avoids wrapping round for a single entry.
        if (i + 2 < n) {
            list += ", ";
        } else if (i + 2 == n) {
            list += (n > 2 ? ", " : " ") + GameTextString(kAndText) + " ";
        }
    }
    // Done after joining, because only the first entry opens the sentence.
    UpperFirst(list);
    // With no entries this still yields a heading and a full stop, which is why the drawing code
    // tests the entries and not this text.
    std::string text = GameTextString(kOutfitsHeading) + "\r\r" + list + ".\r\r";
    const int32_t tradeIn = GetShipTradeInValue();
    if (tradeIn > 0) {
        text += GameTextString(kTradeInText) + " " + NumberText(tradeIn) + " " +
                GameTextString(tradeIn == 1 ? kCreditText : kCreditsText) + "\r";
    }
    return text;
}
