// The dossier's ranks pane: the ranks held, the weightiest first, then the
// special items the player owns.
#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/player/FlightText.h"
#include "game/screens/PlayerInfoPanes.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kAndText = 392;
constexpr int16_t kRanksHeading = 274;

// The view points into the rank table, so it holds just as long as the table does.
std::string_view RankName(int16_t r) { return ZeroTerminatedField(Ranks[r].name, sizeof Ranks[r].name); }

// Keeps ranks that are active, defined and named, heaviest first; ranks of equal weight stay in
// table order.
std::vector<int16_t> HeldRanks()
{
    std::vector<int16_t> held;
    if (Ranks == nullptr) return held;
    for (int16_t r = 0; r < kRankCount; ++r) {
        if (Ranks[r].active != 0 && Ranks[r].defined != 0 && !RankName(r).empty()) held.push_back(r);
    }
    std::stable_sort(held.begin(), held.end(), [](int16_t a, int16_t b) { return Ranks[a].weight > Ranks[b].weight; });
    return held;
}

}  // namespace

std::string RankInfoText()
{
    const std::vector<int16_t> ranks = HeldRanks();
    const std::vector<OutfitEntry> specials = OwnedOutfitEntries(true);
    // Separators are counted over both lists, so the last rank still gets one when special items
    // follow. Two ranks and one item read "A, B, and c".
    const size_t n = ranks.size() + specials.size();
    // The empty string, without even a heading, is what makes the drawing code show its "nothing"
    // line.
    if (n == 0) return {};
    std::string text = GameTextString(kRanksHeading) + "\r\r";
    // Even two items read with a comma before the "and".
    for (size_t i = 0; i < ranks.size(); ++i) {
        text += RankName(ranks[i]);
        if (i + 2 < n) {
            text += ", ";
        } else if (i + 2 == n) {
            text += ", " + GameTextString(kAndText) + " ";
        }
    }
    for (size_t k = 0; k < specials.size(); ++k) {
        std::string words = OutfitEntryWords(specials[k]);
        if (ranks.empty()) UpperFirst(words);
        text += words;
        // The position counts the ranks already written, so the last item gets no comma.
        if (ranks.size() + k + 1 < n) text += ", ";
    }
    return text + "\r";
}
