// Governments (gövt), and the check that no two of them are both allies and
// enemies through their class lists.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "toolbox/RecordFieldsPeople.h"
#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kVoice = FieldOffset(kGovernmentFields, "voice");
constexpr uint16_t kFlags = FieldOffset(kGovernmentFields, "flags");
constexpr uint16_t kFlags2 = FieldOffset(kGovernmentFields, "flags2");
constexpr uint16_t kScanFine = FieldOffset(kGovernmentFields, "scanFine");
constexpr uint16_t kTolerance = FieldOffset(kGovernmentFields, "tolerance");
constexpr RecordField kCrimePenalty = FindField(kGovernmentFields, "crimePenalty");
constexpr uint16_t kInitialRecord = FieldOffset(kGovernmentFields, "initialRecord");
constexpr uint16_t kRetreatOdds = FieldOffset(kGovernmentFields, "retreatOdds");
constexpr uint16_t kClasses = FieldOffset(kGovernmentFields, "classes");
constexpr uint16_t kAllyClasses = FieldOffset(kGovernmentFields, "allyClasses");
constexpr uint16_t kEnemyClasses = FieldOffset(kGovernmentFields, "enemyClasses");
constexpr uint16_t kSpeedFactor = FieldOffset(kGovernmentFields, "speedFactor");
constexpr uint16_t kScanMask = FieldOffset(kGovernmentFields, "scanMask");
constexpr RecordField kHailName = FindField(kGovernmentFields, "hailName");
constexpr RecordField kPanelName = FindField(kGovernmentFields, "panelName");
constexpr uint16_t kRequireBits = FieldOffset(kGovernmentFields, "requireBits");
constexpr RecordField kJamming = FindField(kGovernmentFields, "jamming");
constexpr RecordField kLongName = FindField(kGovernmentFields, "longName");
constexpr uint16_t kColor1 = FieldOffset(kGovernmentFields, "color1");
constexpr uint16_t kShipColor = FieldOffset(kGovernmentFields, "shipColor");
constexpr uint16_t kInterfaceId = FieldOffset(kGovernmentFields, "interfaceId");
constexpr uint16_t kNewsPicture = FieldOffset(kGovernmentFields, "newsPicture");

// The number of class numbers in each of a government's three lists; the member pointer type in
// PairsNamingClasses depends on it too.
constexpr int kClassSlots = 4;
// The names are stored with a length byte in front, so each array must be exactly one byte larger
// than its field. A change to either side stops the build instead of letting a copy run past the
// array.
static_assert(kHailName.size + 1 == kGovtHailNameSize && kPanelName.size + 1 == kGovtHailNameSize);
static_assert(kLongName.size + 1 == kGovtLongNameSize);

// Voice codes 0..7 have no modifier; 1000..1007 and 2000..2007 give the voice
// with modifier 1 and 0.
void SetVoice(Government& g, int16_t code)
{
    // Both start at -1, which is what any code outside the three ranges leaves. Code 1003 gives
    // voice 3 with modifier 1, 2003 gives voice 3 with modifier 0, 3 gives voice 3 with modifier
    // -1, and 999 gives no voice.
    g.voice = -1;
    g.voiceModifier = -1;
    if (code >= 0 && code <= 7) {
        g.voice = code;
    } else if (code >= 1000 && code <= 1007) {
        g.voice = static_cast<int16_t>(code - 1000);
        g.voiceModifier = 1;
    } else if (code >= 2000 && code <= 2007) {
        g.voice = static_cast<int16_t>(code - 2000);
        g.voiceModifier = 0;
    }
}

// An ID field below 128 reads as none; it stays an ID.
int16_t OptionalID(int16_t id) { return id < kFirstRecordID ? int16_t{-1} : id; }

void LoadGovernment(int16_t index, const uint8_t* data, const uint8_t* name)
{
    Government& g = Governments[index];
    CopyName(g.name, name, kShortNameSize - 1);
    SetVoice(g, RecordS16(data, kVoice));
    g.flags = RecordU16(data, kFlags);
    g.flags2 = RecordU16(data, kFlags2);
    g.scanFine = RecordS16(data, kScanFine);
    g.tolerance = RecordS16(data, kTolerance);
    for (int k = 0; k < kCrimePenalty.count; ++k) g.crimePenalty[k] = RecordS16(data, kCrimePenalty.offset + 2 * k);
    g.initialRecord = RecordS16(data, kInitialRecord);
    // Turns a percentage into a fraction with a floor of one percent: 25 gives 0.25, while 0 and
    // negative values give 0.01, so the odds are never zero.
    g.retreatOdds = std::max(RecordS16(data, kRetreatOdds) / 100.0f, 0.01f);
    for (int k = 0; k < kClassSlots; ++k) {
        // Class numbers are kept raw, negative ones included; PairsNamingClasses skips those as
        // unused.
        g.classes[k] = RecordS16(data, kClasses + 2 * k);
        g.allyClasses[k] = RecordS16(data, kAllyClasses + 2 * k);
        g.enemyClasses[k] = RecordS16(data, kEnemyClasses + 2 * k);
    }
    const int16_t speed = RecordS16(data, kSpeedFactor);
    // A field below 1 means normal speed and not a standstill: 0 gives 1.0, 150 gives 1.5.
    g.speedFactor = speed < 1 ? 1.0f : speed / 100.0f;
    g.scanMask = RecordU16(data, kScanMask);
    CopyFieldPString(g.hailName, data, kHailName.offset, kHailName.size, kHailName.size);
    CopyFieldPString(g.panelName, data, kPanelName.offset, kPanelName.size, kPanelName.size);
    CopyFieldPString(g.longName, data, kLongName.offset, kLongName.size, kLongName.size);
    g.requireBits[0] = RecordU32(data, kRequireBits);
    g.requireBits[1] = RecordU32(data, kRequireBits + 4);
    for (int k = 0; k < kJamming.count; ++k) {
        // Values outside the range are brought to its nearer end without a warning, so -5 gives 0
        // and 130 gives 100.
        g.jamming[k] = std::clamp<int16_t>(RecordS16(data, kJamming.offset + 2 * k), 0, 100);
    }
    // The colour is kept in two forms, converted by ColorFromResource and as three separate bytes.
    // 0x00336699 gives 0x33, 0x66 and 0x99; the top byte is dropped from the second form.
    const uint32_t color1 = RecordU32(data, kColor1);
    g.color1 = ColorFromResource(color1);
    g.color[0] = static_cast<uint8_t>(color1 >> 16);
    g.color[1] = static_cast<uint8_t>(color1 >> 8);
    g.color[2] = static_cast<uint8_t>(color1);
    g.shipColor = ColorFromResource(RecordU32(data, kShipColor));
    g.interfaceId = OptionalID(RecordS16(data, kInterfaceId));
    g.newsPicture = OptionalID(RecordS16(data, kNewsPicture));
    g.exists = 1;
}

// The old fields stay in the slot, so exists must be checked first, as PairsNamingClasses does.
void MissingGovernment(int16_t index) { Governments[index].exists = 0; }

// Every pair of existing governments where a class of one is in the other's
// list (allies or enemies), as lower index << 16 | higher index: sorted, each
// once. Class numbers below 0 are unused slots and match nothing. The
// governments are grouped by class number, so that only those naming one
// class are paired.
std::vector<uint32_t> PairsNamingClasses(const int16_t (Government::*list)[kClassSlots])
{
    // One used class slot of one government. A government yields up to eight of these, four for
    // its own classes and four from the chosen list.
    struct Mention {
        int16_t classNumber;
        int16_t government;
        bool inList;  // else among the government's own classes
    };
    std::vector<Mention> mentions;
    for (int16_t g = 0; g < kGovernmentCount; ++g) {
        const Government& government = Governments[g];
        if (!government.exists) continue;
        for (int k = 0; k < kClassSlots; ++k) {
            if (government.classes[k] >= 0) mentions.push_back({government.classes[k], g, false});
            if ((government.*list)[k] >= 0) mentions.push_back({(government.*list)[k], g, true});
        }
    }
    // Brings equal class numbers together for the grouping below. The order inside a group does
    // not matter, because every combination in it is tried.
    std::sort(mentions.begin(), mentions.end(),
              [](const Mention& a, const Mention& b) { return a.classNumber < b.classNumber; });
    std::vector<uint32_t> pairs;
    // Each pass handles one run of equal class numbers, from begin up to but not including end.
    // The run holds at least the mention at begin, so end moves on each time and the loop
    // finishes.
    for (size_t begin = 0, end = 0; begin < mentions.size(); begin = end) {
        while (end < mentions.size() && mentions[end].classNumber == mentions[begin].classNumber) ++end;
        for (size_t a = begin; a < end; ++a) {
            for (size_t b = begin; b < end; ++b) {
                // Only an own class on side a and a list entry on side b make a match. If
                // government 2 has class 5 and government 7 lists class 5, the pair is 2 << 16 |
                // 7, or 131079.
                if (mentions[a].inList || !mentions[b].inList) continue;
                const auto [low, high] = std::minmax(mentions[a].government, mentions[b].government);
                // A government that lists a class of its own would be paired with itself and is
                // left out.
                if (low != high) pairs.push_back(static_cast<uint32_t>(low) << 16 | static_cast<uint32_t>(high));
            }
        }
    }
    // The same pair turns up again when two governments list each other or share several classes.
    // Sorting puts the repeats side by side for unique, and the intersection in
    // CheckGovernmentPairs needs the order as well.
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

// Reported only, in index order; the alliance rules decide such pairs in play.
void CheckGovernmentPairs()
{
    const std::vector<uint32_t> allied = PairsNamingClasses(&Government::allyClasses);
    const std::vector<uint32_t> enemies = PairsNamingClasses(&Government::enemyClasses);
    std::vector<uint32_t> both;
    std::set_intersection(allied.begin(), allied.end(), enemies.begin(), enemies.end(), std::back_inserter(both));
    for (uint32_t pair : both) {
        // Unpacks the two indexes from the halves of the pair and turns them back into resource
        // IDs, the numbers a data author knows.
        LoadWarning("govts %d and %d are simultaneously allies and enemies\n", RecordID(static_cast<int>(pair >> 16)),
                    RecordID(static_cast<int>(pair & 0xFFFF)));
    }
}

}  // namespace

void LoadGovernments()
{
    LoadRecordsOfType(
        {kResTypeGovt, kGovernmentCount, kGovernmentLayout.size, true, nullptr, LoadGovernment, MissingGovernment});
    // Has to wait until the whole table is filled, since a government may name classes of one
    // loaded after it.
    CheckGovernmentPairs();
}
