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

// Byte offsets into the raw records, worked out at compile time from the field names in the layout
// tables, so a moved field needs no change here.
constexpr uint16_t kConfiguredStellar = FieldOffset(kDisasterFields, "configuredStellar");
constexpr uint16_t kCommodity = FieldOffset(kDisasterFields, "commodity");
constexpr uint16_t kPriceDelta = FieldOffset(kDisasterFields, "priceDelta");
constexpr uint16_t kDisasterDuration = FieldOffset(kDisasterFields, "duration");
constexpr uint16_t kDisasterChance = FieldOffset(kDisasterFields, "chance");
constexpr uint16_t kStartTest = FieldOffset(kDisasterFields, "startTest");
// The highest commodity number a disaster can name; larger ones are lowered to it.
constexpr int16_t kLastCommodity = 5;

constexpr RecordField kSoldAt = FindField(kJunkFields, "soldAt");
constexpr uint16_t kBoughtAt = FieldOffset(kJunkFields, "boughtAt");
constexpr uint16_t kBasePrice = FieldOffset(kJunkFields, "basePrice");
constexpr uint16_t kValue = FieldOffset(kJunkFields, "value");
constexpr uint16_t kContraband = FieldOffset(kJunkFields, "contraband");
constexpr RecordField kMessageName = FindField(kJunkFields, "messageName");
constexpr RecordField kTextB = FindField(kJunkFields, "textB");
constexpr uint16_t kSoldAtTest = FieldOffset(kJunkFields, "soldAtTest");
constexpr uint16_t kBoughtAtTest = FieldOffset(kJunkFields, "boughtAtTest");
// The longest name kept for a junk type, without its terminator.
constexpr uint8_t kJunkNameLength = 63;

constexpr uint16_t kFirstDay = FieldOffset(kCronFields, "firstDay");
constexpr uint16_t kFirstMonth = FieldOffset(kCronFields, "firstMonth");
constexpr uint16_t kFirstYear = FieldOffset(kCronFields, "firstYear");
constexpr uint16_t kLastDay = FieldOffset(kCronFields, "lastDay");
constexpr uint16_t kLastMonth = FieldOffset(kCronFields, "lastMonth");
constexpr uint16_t kLastYear = FieldOffset(kCronFields, "lastYear");
constexpr uint16_t kCronChance = FieldOffset(kCronFields, "chance");
constexpr uint16_t kCronDuration = FieldOffset(kCronFields, "duration");
constexpr uint16_t kPreHoldoff = FieldOffset(kCronFields, "preHoldoff");
constexpr uint16_t kPostHoldoff = FieldOffset(kCronFields, "postHoldoff");
constexpr uint16_t kIndependentNews = FieldOffset(kCronFields, "independentNews");
constexpr uint16_t kCronFlags = FieldOffset(kCronFields, "flags");
constexpr uint16_t kEnableOn = FieldOffset(kCronFields, "enableOn");
constexpr uint16_t kOnStart = FieldOffset(kCronFields, "onStart");
constexpr uint16_t kOnEnd = FieldOffset(kCronFields, "onEnd");
constexpr uint16_t kCronContributeBits = FieldOffset(kCronFields, "contributeBits");
constexpr uint16_t kRequireBits = FieldOffset(kCronFields, "requireBits");
constexpr RecordField kNewsGovernments = FindField(kCronFields, "newsGovernments");
constexpr uint16_t kNewsLists = FieldOffset(kCronFields, "newsLists");

constexpr uint16_t kWeight = FieldOffset(kRankFields, "weight");
constexpr uint16_t kGovernment = FieldOffset(kRankFields, "government");
constexpr uint16_t kPriceModifier = FieldOffset(kRankFields, "priceModifier");
constexpr uint16_t kSalary = FieldOffset(kRankFields, "salary");
constexpr uint16_t kSalaryCap = FieldOffset(kRankFields, "salaryCap");
constexpr uint16_t kRankContributeBits = FieldOffset(kRankFields, "contributeBits");
constexpr uint16_t kRankFlags = FieldOffset(kRankFields, "flags");
constexpr RecordField kTitle = FindField(kRankFields, "title");
constexpr RecordField kShortTitle = FindField(kRankFields, "shortTitle");
constexpr int kRankNameLength = 127;

// The stellar ID stays an ID (the disaster's own way to say "a random
// stellar" is -1); one past the table becomes -1 like none.
int16_t DisasterStellar(int16_t stellarId, const uint8_t* name, int16_t id)
{
    // ReferenceIndex serves only as the range check here and its index is dropped. An ID of 200
    // that the table holds stays 200, and values below the first record ID pass through untouched,
    // so a reader must be ready for more negative values than -1.
    if (stellarId < kFirstRecordID) return stellarId;
    return ReferenceIndex(stellarId, kStellarCount, name, id, "stellar") < 0 ? int16_t{-1} : stellarId;
}

// Fills one slot of the disaster table from its raw record. The name is used twice, as the stored
// name and in the warnings about a bad stellar reference.
void LoadDisaster(int16_t index, const uint8_t* data, const uint8_t* name)
{
    Disaster& d = Disasters[index];
    const int16_t id = RecordID(index);
    CopyName(d.name, name, kRecordNameSize - 1);
    d.configuredStellar = DisasterStellar(RecordS16(data, kConfiguredStellar), name, id);
    const int16_t commodity = RecordS16(data, kCommodity);
    // Any negative number becomes -1 and anything above 5 becomes 5: -3 gives -1, 3 stays 3 and 9
    // gives 5.
    d.commodity = commodity < 0 ? int16_t{-1} : std::min(commodity, kLastCommodity);
    d.priceDelta = RecordS16(data, kPriceDelta);
    d.duration = RecordS16(data, kDisasterDuration);
    d.chance = RecordS16(data, kDisasterChance);
    CopyFieldText(d.startTest, data, kStartTest, kExpressionField);
    // These two are not in the record: no time is left to run on a freshly loaded disaster, and
    // active marks the slot as filled.
    d.remaining = 0;
    d.active = 1;
}

// Only the flag and the start test are reset; the other fields keep whatever they held, so active
// has to be checked before they are used.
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
    // The count of the soldAt field bounds both lists, which therefore need the same number of
    // entries. Entries are 16 bits wide, so the third one (k = 2) lies 4 bytes after the start.
    for (int k = 0; k < kSoldAt.count; ++k) {
        // Unlike a disaster's stellar, these are stored as table indexes and not as resource IDs,
        // with a negative index for none.
        j.soldAt[k] = ReferenceIndex(RecordS16(data, kSoldAt.offset + 2 * k), kStellarCount, name, id, "stellar");
        j.boughtAt[k] = ReferenceIndex(RecordS16(data, kBoughtAt + 2 * k), kStellarCount, name, id, "stellar");
    }
    j.basePrice = RecordS16(data, kBasePrice);
    // A negative price is reported and set to 0, so later code never meets one from a record; a
    // price of 0 is accepted without a warning.
    if (j.basePrice < 0) {
        LoadWarning("junk type %d has invalid base price\n", id);
        j.basePrice = 0;
    }
    j.value = RecordS16(data, kValue);
    j.contraband = RecordU16(data, kContraband);
    // The two plain texts take their sizes from the layout, while the two tests use the common
    // width of expression fields.
    CopyFieldText(j.messageName, data, kMessageName.offset, kMessageName.size);
    CopyFieldText(j.textB, data, kTextB.offset, kTextB.size);
    CopyFieldText(j.soldAtTest, data, kSoldAtTest, kExpressionField);
    CopyFieldText(j.boughtAtTest, data, kBoughtAtTest, kExpressionField);
    j.exists = 1;
}

void MissingJunk(int16_t index) { JunkTypes[index].exists = 0; }

// A cron keeps no name of its own; the name passed in serves only the warnings about bad
// government references. Dates, chance, duration and holdoffs are stored just as the record gives
// them, so their special values are left to the code that runs the crons.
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
    c.preHoldoff = RecordS16(data, kPreHoldoff);
    c.postHoldoff = RecordS16(data, kPostHoldoff);
    c.independentNews = RecordS16(data, kIndependentNews);
    c.flags = RecordU16(data, kCronFlags);
    CopyFieldText(c.enableOn, data, kEnableOn, kExpressionField);
    CopyFieldText(c.onStart, data, kOnStart, kExpressionField);
    CopyFieldText(c.onEnd, data, kOnEnd, kExpressionField);
    // Each bit set is 64 bits wide, stored as two 32-bit words 4 bytes apart, the word at the
    // lower offset going to entry 0.
    for (int w = 0; w < 2; ++w) {
        c.contributeBits[w] = RecordU32(data, kCronContributeBits + 4 * w);
        c.requireBits[w] = RecordU32(data, kRequireBits + 4 * w);
    }
    for (int k = 0; k < kNewsGovernments.count; ++k) {
        c.newsGovernments[k] =
            ReferenceIndex(RecordS16(data, kNewsGovernments.offset + 2 * k), kGovernmentCount, name, id, "government");
        // Each news list belongs to the government at the same position. With no valid government
        // the list is dropped, so a list of 500 becomes -1; with one, 500 stays and -7 is raised
        // to -1.
        c.newsLists[k] =
            c.newsGovernments[k] < 0 ? int16_t{-1} : std::max<int16_t>(RecordS16(data, kNewsLists + 2 * k), -1);
    }
    c.defined = 1;
}

// Clears only the flag; the dates and expressions of the slot are not reset.
void MissingCron(int16_t index) { Crons[index].defined = 0; }

void LoadRank(int16_t index, const uint8_t* data, const uint8_t* name)
{
    Rank& r = Ranks[index];
    const int16_t id = RecordID(index);
    // The name arrives with its length in the first byte and is stored as a terminated text. A
    // name of 200 characters is cut to 127, and the terminator then goes to position 127, so the
    // array needs at least 128 bytes.
    const int n = std::min<int>(name[0], kRankNameLength);
    std::memcpy(r.name, name + 1, n);
    r.name[n] = 0;
    // Lets code that holds only the rank tell which slot it came from.
    r.index = index;
    r.weight = RecordS16(data, kWeight);
    r.government = ReferenceIndex(RecordS16(data, kGovernment), kGovernmentCount, name, id, "government");
    const int16_t percentage = RecordS16(data, kPriceModifier);
    // Zero and negative percentages are read as 100, so a field left at 0 does not make things
    // free; 85 stays 85.
    r.priceModifier = percentage < 1 ? int16_t{100} : percentage;
    r.salary = RecordS32(data, kSalary);
    r.salaryCap = RecordS32(data, kSalaryCap);
    r.contributeBits[0] = RecordU32(data, kRankContributeBits);
    r.contributeBits[1] = RecordU32(data, kRankContributeBits + 4);
    r.flags = RecordU16(data, kRankFlags);
    CopyFieldText(r.title, data, kTitle.offset, kTitle.size);
    CopyFieldText(r.shortTitle, data, kShortTitle.offset, kShortTitle.size);
    r.defined = 1;
}

void MissingRank(int16_t index) { Ranks[index].defined = 0; }

}  // namespace

// Hands the shared loader the resource type, the number of slots, the record size and two
// functions, one to fill a slot and one to mark it as absent. The other three loaders below work
// the same way with their own tables.
void LoadDisasters()
{
    LoadRecordsOfType(
        {kResTypeOops, kDisasterCount, kDisasterLayout.size, true, nullptr, LoadDisaster, MissingDisaster});
}

void LoadJunkTypes()
{
    LoadRecordsOfType({kResTypeJunk, kJunkCount, kJunkLayout.size, true, nullptr, LoadJunk, MissingJunk});
}

void LoadCrons()
{
    LoadRecordsOfType({kResTypeCron, kCronCount, kCronLayout.size, false, nullptr, LoadCron, MissingCron});
}

// The size comes from the layout table, so a new rank field has to be added there and then read in
// LoadRank.
void LoadRanks()
{
    LoadRecordsOfType({kResTypeRank, kRankCount, kRankLayout.size, false, nullptr, LoadRank, MissingRank});
}
