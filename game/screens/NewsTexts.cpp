/*
 * Writes the bar's headline and news item into NewsTexts. The item is settled in order of rank: a
 * running disaster is written first, an event's news then overwrites it, and the fallback list and
 * the fixed text are tried only while the item is still empty. The order of calls in
 * PrepareNewsTexts is therefore what sets the priority. Disasters and events are drawn at random,
 * so two visits can differ.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/player/Governments.h"
#include "game/player/Util.h"
#include "game/screens/News.h"
#include "game/screens/Spaceport.h"
#include "toolbox/Description.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

NewsTextPair NewsTexts{};

namespace {

constexpr int16_t kHeadlineList = 8100;
constexpr int16_t kFallbackNewsList = 8101;
constexpr int16_t kGameTexts = 2002;
constexpr int16_t kNewsHeadlineText = 190;
constexpr int16_t kNoNewsText = 191;
constexpr int16_t kDisasterLeadText = 192;
constexpr int16_t kRiseText = 193;
constexpr int16_t kFallText = 194;
constexpr int16_t kOfText = 181;
constexpr int16_t kAtText = 60;
constexpr int16_t kEverywhere = -2;

std::string Pascal(const uint8_t* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

void SetPascal(uint8_t* out, const std::string& text)
{
    // The length has to fit in the one byte before the text, so longer text is cut at 255
    // characters; out needs room for 256 bytes.
    const size_t length = std::min<size_t>(text.size(), 255);
    out[0] = static_cast<uint8_t>(length);
    std::memcpy(out + 1, text.data(), length);
}

// A game text followed by the space every one of them gets in the item.
std::string GameText(int16_t index)
{
    uint8_t text[kStringSize];
    GetIndString(text, kGameTexts, index);
    return Pascal(text) + " ";
}

// A disaster with a remaining count of 1 is no longer news.
bool DisasterRunning(const Disaster& d) { return d.active != 0 && d.remaining > 1; }

// Local disasters (striking here, or set to be news everywhere) are chosen
// over the others.
int16_t ChooseDisaster(int16_t here)
{
    if (Disasters == nullptr) return -1;
    int16_t local[kDisasterCount];
    int16_t all[kDisasterCount];
    int16_t localCount = 0;
    int16_t allCount = 0;
    for (int16_t i = 0; i < kDisasterCount; ++i) {
        const Disaster& d = Disasters[i];
        if (!DisasterRunning(d)) continue;
        // Local disasters are entered here as well, but this list is used only when there are no
        // local ones.
        all[allCount++] = i;
        if (d.stellar == here || d.configuredStellar == kEverywhere) local[localCount++] = i;
    }
    if (localCount > 0) return local[RandomInt(localCount)];
    if (allCount > 0) return all[RandomInt(allCount)];
    return -1;
}

void DisasterItem(int16_t here)
{
    const int16_t chosen = ChooseDisaster(here);
    if (chosen < 0) return;
    const Disaster& d = Disasters[chosen];
    // A disaster can count as local through its configured value and still have no valid stellar
    // to name. The item then stays empty; no other disaster is drawn.
    if (!StellarInTable(d.stellar) || d.name[0] == 0) return;
    // The pieces run: text 190, the disaster's name, text 192, fall or rise, text 181, the
    // commodity, text 60, the stellar's name and a full stop. A priceDelta of 0 counts as a fall.
    std::string item = GameText(kNewsHeadlineText) + Pascal(d.name) + " " + GameText(kDisasterLeadText) +
                       GameText(d.priceDelta < 1 ? kFallText : kRiseText) + GameText(kOfText);
    // An index outside 0 to 255 leaves out only the commodity's name; the rest of the sentence is
    // kept.
    if (d.commodity >= 0 && d.commodity < 256) item += Pascal(CommodityNames[d.commodity]);
    item += " " + GameText(kAtText) + Pascal(StellarAt(d.stellar).name) + ".";
    SetPascal(NewsTexts.item, item);
}

// A running event's news list for the government: the list of its last news
// government allied with it, 0 or less for none. *allied tells whether any
// was.
int16_t CronGovernmentNews(const Cron& cron, int16_t government, bool* allied)
{
    int16_t list = 0;
    *allied = false;
    for (int k = 0; k < 4; ++k) {
        const int16_t g = cron.newsGovernments[k];
        if (!GovernmentInTable(g) || !GovtsAllied(g, government)) continue;
        // A later match overwrites an earlier one, even with 0: lists of 500 in the first slot and
        // 0 in the last, both allied, give 0 with *allied true.
        list = cron.newsLists[k];
        *allied = true;
    }
    return list;
}

// The events' news replaces the disaster's: government news first, else
// independent news, each from an event drawn at random among those that
// have it.
void CronItem(int16_t here)
{
    if (Crons == nullptr) return;
    const int16_t government = StellarInTable(here) ? StellarAt(here).government : int16_t{-1};
    // These arrays outlive the call, so the loop clears each entry before deciding whether the
    // event counts.
    static int16_t governmentNews[kCronCount];
    static int16_t independentNews[kCronCount];
    bool anyGovernment = false;
    bool anyIndependent = false;
    for (int c = 0; c < kCronCount; ++c) {
        governmentNews[c] = 0;
        independentNews[c] = 0;
        const Cron& cron = Crons[c];
        // An event whose countdown is still 1 or more gives no news.
        if (cron.active == 0 || cron.defined == 0 || cron.countdown >= 1) continue;
        bool allied = false;
        governmentNews[c] = CronGovernmentNews(cron, government, &allied);
        // An allied government shuts out the event's independent news, even when its own list is
        // 0.
        if (!allied) independentNews[c] = cron.independentNews;
        anyGovernment = anyGovernment || governmentNews[c] > 0;
        anyIndependent = anyIndependent || independentNews[c] > 0;
    }
    // One government list anywhere puts all independent news aside for this visit.
    const int16_t* lists = anyGovernment ? governmentNews : anyIndependent ? independentNews : nullptr;
    if (lists == nullptr) return;
    // Draws again until it hits an event with a list, which gives each such event the same chance.
    // The loop can end because the chosen array is known to hold at least one positive entry.
    int16_t c = RandomInt(kCronCount);
    while (lists[c] <= 0) c = RandomInt(kCronCount);
    GetRandomIndString(NewsTexts.item, lists[c]);
}

}  // namespace

void PrepareNewsTexts()
{
    const int16_t here = LandedStellarIndex();
    GetRandomIndString(NewsTexts.headline, kHeadlineList);
    if (NewsTexts.headline[0] == 0) GetIndString(NewsTexts.headline, kGameTexts, kNewsHeadlineText);
    // Cleared first, as the tests below take a non-empty item as chosen and would keep the last
    // visit's news.
    NewsTexts.item[0] = 0;
    DisasterItem(here);
    CronItem(here);
    if (NewsTexts.item[0] == 0) GetRandomIndString(NewsTexts.item, kFallbackNewsList);
    if (NewsTexts.item[0] == 0) GetIndString(NewsTexts.item, kGameTexts, kNoNewsText);
}
