// The empty state of the traffic, event and space records before loading.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "game/data/OtherRecordsInit.h"
#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "platform/Forbidden.h"

namespace {

// The debris grey: 0x8012 on each channel through RGBTo555 at depth 8, the
// 5:5:5 value 0x1CE7 otherwise.
constexpr uint16_t kDebrisGrey = 0x8012;
// This is 7 out of 31 on each channel: 7 x 1024 + 7 x 32 + 7 = 7399.
constexpr int16_t kDebrisGrey555 = 0x1CE7;
// The first field of an empty disaster.
constexpr int16_t kEmptyDisasterStellar = static_cast<int16_t>(0x8001 - 0x10000);

// Taking the record by reference makes sizeof cover the whole record; a pointer parameter would
// clear just the first few bytes. It overwrites raw memory, so it suits plain data records without
// constructors to respect or owned storage. Each Empty function calls it first and then sets the
// fields whose empty value is not zero.
template <typename T>
void Clear(T& record)
{
    std::memset(static_cast<void*>(&record), 0, sizeof record);
}

void EmptyDude(DudeType& d)
{
    Clear(d);
    // Index 0 is a real government, so the zero left by Clear would tie an empty record to the
    // first one.
    d.government = -1;
    std::fill(std::begin(d.shipClasses), std::end(d.shipClasses), -1);
}

void EmptyGovernment(Government& g)
{
    Clear(g);
    g.voice = -1;
    g.voiceModifier = -1;
    // The three class lists are filled to their full length, so an unused entry holds -1 and not
    // the number 0.
    std::fill(std::begin(g.classes), std::end(g.classes), -1);
    std::fill(std::begin(g.allyClasses), std::end(g.allyClasses), -1);
    std::fill(std::begin(g.enemyClasses), std::end(g.enemyClasses), -1);
    g.interfaceId = -1;
    g.newsPicture = -1;
}

void EmptyDisaster(Disaster& d)
{
    Clear(d);
    // The constant works out as 32769 - 65536 = -32767, which stays distinct from the -1 in the
    // resolved stellar below.
    d.configuredStellar = kEmptyDisasterStellar;
    d.stellar = -1;
    d.commodity = -1;
    d.remaining = -1;
    d.duration = -1;
}

void EmptyFleet(Fleet& f)
{
    Clear(f);
    f.leaderClass = -1;
    std::fill(std::begin(f.escortClasses), std::end(f.escortClasses), -1);
    f.government = -1;
    f.linkSystem = -1;
}

void EmptyJunk(JunkType& j)
{
    Clear(j);
    std::fill(std::begin(j.soldAt), std::end(j.soldAt), -1);
    std::fill(std::begin(j.boughtAt), std::end(j.boughtAt), -1);
}

void EmptyCron(Cron& c)
{
    Clear(c);
    c.daysLeft = -1;
    c.countdown = -1;
    std::fill(std::begin(c.newsGovernments), std::end(c.newsGovernments), -1);
    std::fill(std::begin(c.newsLists), std::end(c.newsLists), -1);
    c.independentNews = -1;
}

void EmptyRank(Rank& r, int16_t index)
{
    Clear(r);
    // The rank carries its own table position, which has to be written after Clear or it would be
    // wiped to 0.
    r.index = index;
    r.government = -1;
}

}  // namespace

void EmptyAsteroidType(AsteroidType& a)
{
    Clear(a);
    a.strength = 100;
    a.spinFactor = 1.0f;
    const RecordColor grey{kDebrisGrey, kDebrisGrey, kDebrisGrey};
    // The depth is read at this moment and the result stored, so LoadScreenSize must be set before
    // this runs. A later change of depth leaves the colour as it was.
    a.debrisColor = LoadScreenSize.depth == 8 ? static_cast<int16_t>(ColorTo555(grey)) : kDebrisGrey555;
    a.cargoKind = -1;
    a.fragmentKinds[0] = -1;
    a.fragmentKinds[1] = -1;
    a.explosionType = -1;
}

void InitOtherRecords()
{
    for (int i = 0; i < kDudeCount; ++i) EmptyDude(Dudes[i]);
    for (int i = 0; i < kGovernmentCount; ++i) EmptyGovernment(Governments[i]);
    for (int i = 0; i < kDisasterCount; ++i) EmptyDisaster(Disasters[i]);
    // Nebulae have no field with a special empty value here, so clearing is enough.
    for (int i = 0; i < kNebulaCount; ++i) Clear(Nebulae[i]);
    for (int i = 0; i < kFleetCount; ++i) EmptyFleet(Fleets[i]);
    for (int i = 0; i < kJunkCount; ++i) EmptyJunk(JunkTypes[i]);
    for (int i = 0; i < kCronCount; ++i) EmptyCron(Crons[i]);
    for (int i = 0; i < kRankCount; ++i) EmptyRank(Ranks[i], static_cast<int16_t>(i));
    // Uses the same function that the header offers to other code, so a single type emptied later
    // gets the same values as at start-up.
    for (AsteroidType& a : AsteroidTypes) EmptyAsteroidType(a);
}
