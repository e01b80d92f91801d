// Records of the world's economy and calendar: disasters (öops), special
// commodities (jünk), timed events (crön) and ranks (ränk).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "toolbox/RecordFieldsOther.h"
#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kDisasterStellar = FieldOffset(kDisasterFields, "StellarID");
constexpr uint16_t kDisasterCommodity = FieldOffset(kDisasterFields, "Commodity");
constexpr uint16_t kPriceEffect = FieldOffset(kDisasterFields, "PriceEffect");
constexpr uint16_t kDisasterDuration = FieldOffset(kDisasterFields, "Duration");
constexpr uint16_t kDisasterChance = FieldOffset(kDisasterFields, "Chance");
constexpr uint16_t kDisasterStart = FieldOffset(kDisasterFields, "StartExpression");
constexpr int16_t kLastCommodity = 5;

constexpr RecordField kSelling = FindField(kJunkFields, "SellingPlaces");
constexpr uint16_t kBuying = FieldOffset(kJunkFields, "BuyingPlaces");
constexpr uint16_t kBasePrice = FieldOffset(kJunkFields, "BasePrice");
constexpr uint16_t kJunkValue = FieldOffset(kJunkFields, "Value");
constexpr uint16_t kIllegality = FieldOffset(kJunkFields, "IllegalityBits");
constexpr RecordField kTextA = FindField(kJunkFields, "TextA");
constexpr RecordField kTextB = FindField(kJunkFields, "TextB");
constexpr uint16_t kExpressionA = FieldOffset(kJunkFields, "ExpressionA");
constexpr uint16_t kExpressionB = FieldOffset(kJunkFields, "ExpressionB");
constexpr uint8_t kJunkNameLength = 63;

constexpr uint16_t kFirstDay = FieldOffset(kCronFields, "FirstDay");
constexpr uint16_t kFirstMonth = FieldOffset(kCronFields, "FirstMonth");
constexpr uint16_t kFirstYear = FieldOffset(kCronFields, "FirstYear");
constexpr uint16_t kLastDay = FieldOffset(kCronFields, "LastDay");
constexpr uint16_t kLastMonth = FieldOffset(kCronFields, "LastMonth");
constexpr uint16_t kLastYear = FieldOffset(kCronFields, "LastYear");
constexpr uint16_t kCronChance = FieldOffset(kCronFields, "Chance");
constexpr uint16_t kCronDuration = FieldOffset(kCronFields, "Duration");
constexpr uint16_t kStartDelay = FieldOffset(kCronFields, "StartDelay");
constexpr uint16_t kAfterEnd = FieldOffset(kCronFields, "AfterEndDays");
constexpr uint16_t kCronValue = FieldOffset(kCronFields, "Value");
constexpr uint16_t kCronFlags = FieldOffset(kCronFields, "Flags");
constexpr uint16_t kEnable = FieldOffset(kCronFields, "EnableExpression");
constexpr uint16_t kCronStart = FieldOffset(kCronFields, "StartExpression");
constexpr uint16_t kCronEnd = FieldOffset(kCronFields, "EndExpression");
constexpr uint16_t kCronContribute = FieldOffset(kCronFields, "ContributeBits");
constexpr uint16_t kCronRequire = FieldOffset(kCronFields, "RequireBits");
constexpr RecordField kCronGovernments = FindField(kCronFields, "GovernmentIDs");
constexpr uint16_t kPairedValues = FieldOffset(kCronFields, "PairedValues");

constexpr uint16_t kRankValue = FieldOffset(kRankFields, "Value");
constexpr uint16_t kRankGovernment = FieldOffset(kRankFields, "GovernmentID");
constexpr uint16_t kPricePercentage = FieldOffset(kRankFields, "PricePercentage");
constexpr uint16_t kSalary = FieldOffset(kRankFields, "DailySalary");
constexpr uint16_t kSalaryCap = FieldOffset(kRankFields, "SalaryCap");
constexpr uint16_t kRankContribute = FieldOffset(kRankFields, "ContributeBits");
constexpr uint16_t kRankFlags = FieldOffset(kRankFields, "Flags");
constexpr RecordField kRankTextA = FindField(kRankFields, "TextA");
constexpr RecordField kRankTextB = FindField(kRankFields, "TextB");
constexpr int kRankNameLength = 127;

// The stellar ID stays an ID (the disaster's own way to say "a random
// stellar" is -1); one past the table becomes -1 like none.
int16_t DisasterStellar(int16_t stellarId, const uint8_t* name, int16_t id)
{
    if (stellarId < kFirstRecordID) return stellarId;
    return ReferenceIndex(stellarId, kStellarCount, name, id, "stellar") < 0 ? int16_t{-1} : stellarId;
}

void LoadDisaster(int16_t index, const uint8_t* data, const uint8_t* name)
{
    Disaster& d = Disasters[index];
    const int16_t id = RecordID(index);
    CopyName(d.name, name, kRecordNameSize - 1);
    d.configuredStellar = DisasterStellar(RecordS16(data, kDisasterStellar), name, id);
    const int16_t commodity = RecordS16(data, kDisasterCommodity);
    d.commodity = commodity < 0 ? int16_t{-1} : std::min(commodity, kLastCommodity);
    d.priceDelta = RecordS16(data, kPriceEffect);
    d.duration = RecordS16(data, kDisasterDuration);
    d.chance = RecordS16(data, kDisasterChance);
    CopyFieldText(d.startTest, data, kDisasterStart, kExpressionField);
    d.remaining = 0;
    d.active = 1;
}

void MissingDisaster(int16_t index)
{
    Disasters[index].active = 0;
    Disasters[index].startTest[0] = 0;
}

void LoadJunk(int16_t index, const uint8_t* data, const uint8_t* name)
{
    JunkType& j = JunkTypes[index];
    const int16_t id = RecordID(index);
    CopyName(j.name, name, kJunkNameLength);
    for (int k = 0; k < kSelling.count; ++k) {
        j.soldAt[k] = ReferenceIndex(RecordS16(data, kSelling.offset + 2 * k), kStellarCount, name, id, "stellar");
        j.boughtAt[k] = ReferenceIndex(RecordS16(data, kBuying + 2 * k), kStellarCount, name, id, "stellar");
    }
    j.basePrice = RecordS16(data, kBasePrice);
    if (j.basePrice < 0) {
        LoadWarning("junk type %d has invalid base price\n", id);
        j.basePrice = 0;
    }
    j.value = RecordS16(data, kJunkValue);
    j.contraband = RecordU16(data, kIllegality);
    CopyFieldText(j.messageName, data, kTextA.offset, kTextA.size);
    CopyFieldText(j.textB, data, kTextB.offset, kTextB.size);
    CopyFieldText(j.soldAtTest, data, kExpressionA, kExpressionField);
    CopyFieldText(j.boughtAtTest, data, kExpressionB, kExpressionField);
    j.exists = 1;
}

void MissingJunk(int16_t index) { JunkTypes[index].exists = 0; }

void LoadCron(int16_t index, const uint8_t* data, const uint8_t* name)
{
    Cron& c = Crons[index];
    const int16_t id = RecordID(index);
    c.firstDay = RecordS16(data, kFirstDay);
    c.firstMonth = RecordS16(data, kFirstMonth);
    c.firstYear = RecordS16(data, kFirstYear);
    c.lastDay = RecordS16(data, kLastDay);
    c.lastMonth = RecordS16(data, kLastMonth);
    c.lastYear = RecordS16(data, kLastYear);
    c.chance = RecordS16(data, kCronChance);
    c.duration = RecordS16(data, kCronDuration);
    c.preHoldoff = RecordS16(data, kStartDelay);
    c.postHoldoff = RecordS16(data, kAfterEnd);
    c.independentNews = RecordS16(data, kCronValue);
    c.flags = RecordU16(data, kCronFlags);
    CopyFieldText(c.enableOn, data, kEnable, kExpressionField);
    CopyFieldText(c.onStart, data, kCronStart, kExpressionField);
    CopyFieldText(c.onEnd, data, kCronEnd, kExpressionField);
    for (int w = 0; w < 2; ++w) {
        c.contributeBits[w] = RecordU32(data, kCronContribute + 4 * w);
        c.requireBits[w] = RecordU32(data, kCronRequire + 4 * w);
    }
    for (int k = 0; k < kCronGovernments.count; ++k) {
        c.newsGovernments[k] = ReferenceIndex(RecordS16(data, kCronGovernments.offset + 2 * k), kGovernmentCount,
                                              name, id, "government");
        c.newsLists[k] = c.newsGovernments[k] < 0 ? int16_t{-1}
                                                  : std::max<int16_t>(RecordS16(data, kPairedValues + 2 * k), -1);
    }
    c.defined = 1;
}

void MissingCron(int16_t index) { Crons[index].defined = 0; }

void LoadRank(int16_t index, const uint8_t* data, const uint8_t* name)
{
    Rank& r = Ranks[index];
    const int16_t id = RecordID(index);
    const int n = std::min<int>(name[0], kRankNameLength);
    std::memcpy(r.name, name + 1, n);
    r.name[n] = 0;
    r.index = index;
    r.weight = RecordS16(data, kRankValue);
    r.government = ReferenceIndex(RecordS16(data, kRankGovernment), kGovernmentCount, name, id, "government");
    const int16_t percentage = RecordS16(data, kPricePercentage);
    r.priceModifier = percentage < 1 ? int16_t{100} : percentage;
    r.salary = RecordS32(data, kSalary);
    r.salaryCap = RecordS32(data, kSalaryCap);
    r.contributeBits[0] = RecordU32(data, kRankContribute);
    r.contributeBits[1] = RecordU32(data, kRankContribute + 4);
    r.flags = RecordU16(data, kRankFlags);
    CopyFieldText(r.title, data, kRankTextA.offset, kRankTextA.size);
    CopyFieldText(r.shortTitle, data, kRankTextB.offset, kRankTextB.size);
    r.defined = 1;
}

void MissingRank(int16_t index) { Ranks[index].defined = 0; }

}  // namespace

void LoadDisasters()
{
    LoadRecordsOfType({kResTypeOops, kDisasterCount, kDisasterLayout.size, true, nullptr, LoadDisaster,
                       MissingDisaster});
}

void LoadJunkTypes()
{
    LoadRecordsOfType({kResTypeJunk, kJunkCount, kJunkLayout.size, true, nullptr, LoadJunk, MissingJunk});
}

void LoadCrons()
{
    LoadRecordsOfType({kResTypeCron, kCronCount, kCronLayout.size, false, nullptr, LoadCron, MissingCron});
}

void LoadRanks()
{
    LoadRecordsOfType({kResTypeRank, kRankCount, kRankLayout.size, false, nullptr, LoadRank, MissingRank});
}
