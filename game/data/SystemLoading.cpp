// Star systems (sÿst): the record rules, then over all systems the
// equivalent groups, the link repairs and the stellars that no system lists.
// Those passes stop at the slots reached: a system or stellar not reached yet
// is neither defined nor existing and already has no successor or owner.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "toolbox/RecordFieldsStellar.h"
#include "platform/Forbidden.h"

namespace {

constexpr uint8_t kShortNameLength = kShortNameSize - 1;
constexpr int kLinkCount = 16;
constexpr int kSystemStellars = 16;
constexpr int kTraffic = 8;
constexpr int kMaxAsteroids = 16;

// Byte offsets into the raw record. The list fields are read in steps of two bytes, one 16-bit
// entry at a time.
constexpr uint16_t kX = FieldOffset(kSystemFields, "x");
constexpr uint16_t kY = FieldOffset(kSystemFields, "y");
constexpr uint16_t kLinks = FieldOffset(kSystemFields, "links");
constexpr uint16_t kStellars = FieldOffset(kSystemFields, "stellars");
constexpr uint16_t kDudes = FieldOffset(kSystemFields, "dudes");
constexpr uint16_t kDudeWeights = FieldOffset(kSystemFields, "dudeWeights");
constexpr uint16_t kInitialShips = FieldOffset(kSystemFields, "initialShips");
constexpr uint16_t kGovernment = FieldOffset(kSystemFields, "government");
constexpr uint16_t kArrivalMessage = FieldOffset(kSystemFields, "arrivalMessage");
constexpr uint16_t kAsteroids = FieldOffset(kSystemFields, "asteroids");
constexpr uint16_t kInterference = FieldOffset(kSystemFields, "interference");
constexpr uint16_t kPersons = FieldOffset(kSystemFields, "persons");
constexpr uint16_t kPersonChances = FieldOffset(kSystemFields, "personChances");
constexpr uint16_t kBackColor = FieldOffset(kSystemFields, "backColor");
constexpr uint16_t kObscurity = FieldOffset(kSystemFields, "obscurity");
constexpr uint16_t kAsteroidTypes = FieldOffset(kSystemFields, "asteroidTypes");
// Kept as a whole field, not just an offset, because the copy of the text is also bounded by the
// field's size.
constexpr RecordField kVisibility = FindField(kSystemFields, "visibility");
constexpr uint16_t kReinforcementFleet = FieldOffset(kSystemFields, "reinforcementFleet");
constexpr uint16_t kReinforcementDelay = FieldOffset(kSystemFields, "reinforcementDelay");
constexpr uint16_t kReinforcementInterval = FieldOffset(kSystemFields, "reinforcementInterval");

// An ID of the range first..last as a table index, else none.
int16_t IndexInRange(int16_t value, int32_t first, int32_t last)
{
    // Maps kFirstRecordID to 0, and anything outside the range silently to -1. The limits are
    // 32-bit, so a sum passed as the upper limit is not cut to 16 bits.
    return value >= first && value <= last ? static_cast<int16_t>(value - kFirstRecordID) : int16_t{-1};
}

// Takes 32-bit input so that sums and products can pass the 16-bit range before they are limited;
// a plain cast would wrap them.
int16_t Clamp16(int32_t value, int32_t low, int32_t high) { return static_cast<int16_t>(std::clamp(value, low, high)); }

// At depth 16 each channel is cut to its top 6 bits and rounded to 5; the
// rounding of the brightest values is held at 31 so it cannot spill into the
// next channel.
uint16_t BackgroundTo555(RecordColor c)
{
    if (LoadScreenSize.depth == 8) return ColorTo555(c);
    // A full channel, 0xFFFF, is cut to 0xFC00 = 64512; adding 2049 and shifting gives 32, one
    // more than five bits can hold, so the minimum makes it 31.
    auto channel = [](uint16_t v) { return std::min((static_cast<uint32_t>(v & 0xFC00) + 2049) >> 11, 31u); };
    return static_cast<uint16_t>(channel(c.red) << 10 | channel(c.green) << 5 | channel(c.blue));
}

// Traffic: a negative entry names a fleet and moves to the fleet list; the
// chances of the remaining düde entries are scaled to add up to 100.
void LoadTraffic(StarSystem& s, const uint8_t* data)
{
    int32_t dudeSum = 0;
    for (int i = 0; i < kTraffic; ++i) {
        const int16_t value = RecordS16(data, kDudes + 2 * i);
        const int16_t chance = RecordS16(data, kDudeWeights + 2 * i);
        s.dudes[i] = IndexInRange(value, kFirstRecordID, kFirstRecordID + kDudeCount - 1);
        // A düde keeps its slot number, so a slot that names none stays in the list as -1 and gets
        // weight 0, which keeps its chance out of the sum.
        s.dudeWeights[i] = s.dudes[i] >= 0 ? chance : int16_t{0};
        // Fleets are packed from the front, unlike the düdes. The index is the distance below
        // -kFirstRecordID: an entry of -(kFirstRecordID + 3) becomes fleet 3.
        if (value >= -(kFirstRecordID + kFleetCount - 1) && value <= -kFirstRecordID && s.fleetCount < kTraffic) {
            s.fleets[s.fleetCount] = static_cast<int16_t>(-kFirstRecordID - value);
            s.fleetWeights[s.fleetCount] = chance;
            ++s.fleetCount;
            // The fleet chances are only summed, not scaled; the sum saturates instead of
            // wrapping.
            s.fleetChanceSum = Clamp16(s.fleetChanceSum + chance, INT16_MIN, INT16_MAX);
        }
        dudeSum += s.dudeWeights[i];
    }
    // A sum of zero or less is left alone, which also avoids dividing by zero. Weights 50, 50 and
    // 100 add up to 200 and become 25, 25 and 50. Fractions are cut off, so the result can fall
    // short: three weights of 50 become 33 each, 99 in all.
    if (dudeSum > 0 && dudeSum != 100) {
        const double scale = 100.0 / dudeSum;
        for (int16_t& w : s.dudeWeights) w = Clamp16(static_cast<int32_t>(w * scale), INT16_MIN, INT16_MAX);
    }
}

// Fills one slot from its record. The stellars must be loaded already, as their exists flags are
// read here. Links, düdes and persons get only a range check, and later passes test whether their
// targets exist.
void LoadSystem(int16_t index, const uint8_t* data, const uint8_t* name)
{
    StarSystem& s = SystemAt(index);
    const int16_t id = RecordID(index);
    CopyName(s.name, name, kShortNameLength);
    s.defined = 1;
    s.active = 1;
    s.x = RecordS16(data, kX);
    s.y = RecordS16(data, kY);
    constexpr int32_t kLastStellarID = kFirstRecordID + kStellarCount - 1;
    for (int i = 0; i < kLinkCount; ++i) {
        // The linked system may not be loaded yet, so whether it is defined is left to
        // RepairLinks.
        s.links[i] = IndexInRange(RecordS16(data, kLinks + 2 * i), kFirstRecordID, kFirstRecordID + kSystemCount - 1);
    }
    for (int i = 0; i < kSystemStellars; ++i) {
        const int16_t stellarId = RecordS16(data, kStellars + 2 * i);
        s.stellars[i] = IndexInRange(stellarId, kFirstRecordID, kLastStellarID);
        // The index test comes first, so StellarAt is never asked for -1.
        if (s.stellars[i] >= 0 && !StellarAt(s.stellars[i]).exists) {
            LoadWarning("ignoring reference to nonexistent stellar ID %d in system %.*s (%d)\n", stellarId, s.name[0],
                        reinterpret_cast<const char*>(s.name + 1), id);
            s.stellars[i] = -1;
        }
    }
    // LoadTraffic appends at fleetCount and adds to fleetChanceSum, so both must start at zero;
    // otherwise a second load would add to the fleets of the first.
    s.fleetCount = 0;
    s.fleetChanceSum = 0;
    LoadTraffic(s, data);
    s.initialShips = RecordS16(data, kInitialShips);
    s.government = IndexInRange(RecordS16(data, kGovernment), kFirstRecordID, kFirstRecordID + kGovernmentCount - 1);
    s.arrivalMessage = RecordS16(data, kArrivalMessage);
    const int32_t asteroids = RecordS16(data, kAsteroids);
    // The record's number is meant for a window 640 wide and grows with the width: at 1280, 6
    // becomes 12, while 10 would become 20 and is held at 16.
    s.asteroids = asteroids > 0 ? Clamp16(asteroids * LoadScreenSize.width / 640, 0, kMaxAsteroids) : int16_t{0};
    s.interference = RecordS16(data, kInterference);
    for (int i = 0; i < 8; ++i) {
        // The upper limit is one lower than the count would allow, so index kPersonCount - 1 is
        // never taken from a record.
        s.persons[i] =
            IndexInRange(RecordS16(data, kPersons + 2 * i), kFirstRecordID, kFirstRecordID + kPersonCount - 2);
        s.personChances[i] = Clamp16(RecordS16(data, kPersonChances + 2 * i), 0, 100);
    }
    s.backColor = ColorFromResource(RecordU32(data, kBackColor));
    s.backColor555 = BackgroundTo555(s.backColor);
    const int16_t haze = RecordS16(data, kObscurity);
    // Limits haze to 100, folds all negatives into -1 and drops faint values from 1 to 7 to zero:
    // 120 gives 100, -5 gives -1, 5 gives 0 and 40 stays 40.
    s.obscurity = haze > 100 ? int16_t{100} : haze < 0 ? int16_t{-1} : haze < 8 ? int16_t{0} : haze;
    s.asteroidTypes = RecordU16(data, kAsteroidTypes);
    CopyFieldText(s.visibility, data, kVisibility.offset, kVisibility.size - 1);
    s.reinforcementFleet = ReferenceIndex(RecordS16(data, kReinforcementFleet), kFleetCount, s.name, id, "fl\x91t");
    s.reinforcementDelay = RecordS16(data, kReinforcementDelay);
    s.reinforcementInterval = RecordS16(data, kReinforcementInterval);
    // With a fleet set the interval is at least 1; without one the record's value is kept as it
    // is.
    if (s.reinforcementFleet >= 0 && s.reinforcementInterval < 1) s.reinforcementInterval = 1;
    // The counter and the timer are not in the record; they start afresh with each load.
    s.reinforcementCounter = 0;
    s.reinforcementTimer = 0.0f;
}

// Only the flags are cleared. The passes below test defined before they use a system's other
// fields.
void MissingSystem(int16_t index)
{
    SystemAt(index).defined = 0;
    SystemAt(index).active = 0;
}

// Systems at one map position form a group chained in index order; the
// lowest index is the base of every member. The defined systems are sorted by
// position and then index, so that each group lies together in index order:
// each as one number, x, y and index from the top, which sorts as the three.
void LinkEquivalentSystems()
{
    // Flipping the top bit makes signed coordinates sort correctly as unsigned ones: -1 becomes
    // 0x7FFF and 0 becomes 0x8000, so -1 still comes first. The index is never negative and needs
    // no flip.
    const auto place = [](int16_t i) {
        const StarSystem& s = SystemAt(i);
        return static_cast<uint64_t>(static_cast<uint16_t>(s.x ^ 0x8000)) << 32 |
               static_cast<uint64_t>(static_cast<uint16_t>(s.y ^ 0x8000)) << 16 | static_cast<uint16_t>(i);
    };
    const auto index = [](uint64_t p) { return static_cast<int16_t>(p & 0xFFFF); };
    // Drops the index bits, so two systems compare equal exactly when both x and y match.
    const auto position = [](uint64_t p) { return p >> 16; };
    std::vector<uint64_t> places;
    places.reserve(SystemsReached);
    for (int16_t i = 0; i < SystemsReached; ++i) {
        // Done for undefined slots too, so no chain from an earlier load survives.
        SystemAt(i).nextEquivalent = -1;
        if (SystemAt(i).defined) places.push_back(place(i));
    }
    std::sort(places.begin(), places.end());
    for (size_t p = 0; p < places.size(); ++p) {
        StarSystem& s = SystemAt(index(places[p]));
        // A new position starts a group, and its first entry is the base. Each later member copies
        // the base from the entry before it, which is already set, and is hung onto that entry's
        // chain. Systems 3, 7 and 12 at one position all get base 3, with the chain 3, 7, 12 and
        // then -1.
        if (p == 0 || position(places[p - 1]) != position(places[p])) {
            s.baseSystem = index(places[p]);
        } else {
            s.baseSystem = SystemAt(index(places[p - 1])).baseSystem;
            SystemAt(index(places[p - 1])).nextEquivalent = index(places[p]);
        }
    }
}

// Turns the links of one system into links to group bases. It needs the bases of all systems, so
// LinkEquivalentSystems must have run.
void RepairLinks(int16_t index)
{
    StarSystem& s = SystemAt(index);
    for (int i = 0; i < kLinkCount; ++i) {
        int16_t& link = s.links[i];
        if (link < 0) continue;
        if (!SystemAt(link).defined) {
            LoadWarning("ignoring link from %.*s (%d) to nonexistent system %d\n", s.name[0],
                        reinterpret_cast<const char*>(s.name + 1), RecordID(index), RecordID(link));
            link = -1;
            continue;
        }
        link = SystemAt(link).baseSystem;
        // Two links can fall together once each is replaced by its base, so duplicates are sought
        // only now, among the entries already repaired. Links 5, 9, 5 become 5, 9, -1. The first
        // occurrence stays, and freed slots are left as gaps.
        if (link == index || std::find(s.links, s.links + i, link) != s.links + i) link = -1;
    }
}

// Run after every defined system's links are repaired: each link then names a
// group's base, whose base is itself, so a system links back to a group when
// it lists the group's base.
void AddReciprocalLinks(int16_t a)
{
    const StarSystem& from = SystemAt(a);
    const int16_t base = from.baseSystem;
    for (int16_t b : from.links) {
        // Skipping b == a also means that the list being walked is never the one being written.
        if (b < 0 || b == a) continue;
        StarSystem& to = SystemAt(b);
        // Looks for the base and not for a itself, because repaired links name nothing but bases.
        if (std::find(to.links, to.links + kLinkCount, base) != to.links + kLinkCount) continue;
        LoadWarning("assuming implicit reciprocal link from %.*s (%d) to %.*s (%d)\n", from.name[0],
                    reinterpret_cast<const char*>(from.name + 1), RecordID(a), to.name[0],
                    reinterpret_cast<const char*>(to.name + 1), RecordID(b));
        // Takes the first free slot, which may be a gap left by RepairLinks. When all 16 are in
        // use, the list stays as it is.
        int16_t* empty = std::find(to.links, to.links + kLinkCount, int16_t{-1});
        if (empty != to.links + kLinkCount) *empty = base;
    }
}

// A stellar must belong to a system; it remembers the first that lists it.
void DropStellarsInNoSystem()
{
    // Every owner is cleared first, because the pass below takes a negative index to mean not yet
    // claimed.
    for (int i = 0; i < StellarsReached; ++i) StellarAt(i).systemIndex = -1;
    for (int16_t i = 0; i < SystemsReached; ++i) {
        if (!SystemAt(i).defined) continue;
        for (int16_t st : SystemAt(i).stellars) {
            // Systems are walked in index order, so the lowest one wins: a stellar listed by
            // systems 2 and 9 belongs to 2.
            if (st >= 0 && StellarAt(st).systemIndex < 0) StellarAt(st).systemIndex = i;
        }
    }
    for (int16_t i = 0; i < StellarsReached; ++i) {
        Stellar& s = StellarAt(i);
        if (!s.exists || s.systemIndex >= 0) continue;
        if (s.name[0] == 0) {
            LoadWarning("stellar \"\" (%d) does not exist in any system\n", RecordID(i));
        } else {
            LoadWarning("stellar %.*s (%d) does not exist in any system\n", s.name[0],
                        reinterpret_cast<const char*>(s.name + 1), RecordID(i));
        }
        // From here on it counts as absent, and CheckTradeCenters passes over it. No defined
        // system lists it, so no system's list needs changing.
        s.exists = 0;
        s.active = 0;
    }
}

}  // namespace

// Runs after LoadStellars. The passes build on each other: groups give the bases, repair rewrites
// the links to them, and only then can missing return links be found.
void LoadSystems()
{
    LoadRecordsOfType({kResTypeSyst, kSystemCount, kSystemLayout.size, true, "warning: no s\xD8st resources found\n",
                       LoadSystem, MissingSystem});
    LinkEquivalentSystems();
    for (int16_t i = 0; i < SystemsReached; ++i) {
        if (SystemAt(i).defined) RepairLinks(i);
    }
    // A loop of its own, because AddReciprocalLinks reads and writes other systems' lists, which
    // must all be repaired by then.
    for (int16_t i = 0; i < SystemsReached; ++i) {
        if (SystemAt(i).defined) AddReciprocalLinks(i);
    }
    DropStellarsInNoSystem();
}

// Needs the düde and person tables loaded, since it tests their exists flags; for that reason it
// is separate from LoadSystems.
void CheckSystemTraffic()
{
    for (int16_t i = 0; i < SystemsReached; ++i) {
        StarSystem& s = SystemAt(i);
        if (!s.defined) continue;
        // One loop serves both lists because each has eight entries; a change to kTraffic would
        // also change how many persons are checked.
        for (int t = 0; t < kTraffic; ++t) {
            if (s.dudes[t] >= 0 && !Dudes[s.dudes[t]].exists) {
                LoadWarning("system %d makes reference to nonexistent d\237de resource %d\n", RecordID(i),
                            RecordID(s.dudes[t]));
                s.dudes[t] = -1;
                // The other weights are not scaled again, so they can then add up to less than
                // 100: losing a 25 from 25, 25 and 50 leaves 75.
                s.dudeWeights[t] = 0;
            }
            if (s.persons[t] >= 0 && !PersonAt(s.persons[t]).exists) {
                LoadWarning("system %d makes reference to nonexistent p\x91rs resource %d\n", RecordID(i),
                            RecordID(s.persons[t]));
                s.persons[t] = -1;
            }
        }
    }
}

// Needs the junk table loaded and the stellars without a system already dropped.
void CheckTradeCenters()
{
    constexpr uint32_t kTradeCenter = 0x1 | 0x2;
    constexpr uint32_t kPriceLevels = 0x77777700;
    for (int16_t i = 0; i < StellarsReached; ++i) {
        Stellar& s = StellarAt(i);
        // Both bits of kTradeCenter must be set. A single bit of kPriceLevels is enough to show
        // that goods are traded, and then the junk search is not needed.
        if (!s.exists || (s.flags & kTradeCenter) != kTradeCenter || (s.flags2 & 0x3000) != 0 ||
            (s.flags & kPriceLevels) != 0) {
            continue;
        }
        bool traded = false;
        for (int j = 0; j < kJunkCount && !traded; ++j) {
            const JunkType& junk = JunkTypes[j];
            // The lists hold stellar indexes, so they are compared with i and not with a record
            // ID. The search ends at the first junk type sold or bought here.
            traded = junk.exists && (std::find(junk.soldAt, junk.soldAt + 8, i) != junk.soldAt + 8 ||
                                     std::find(junk.boughtAt, junk.boughtAt + 8, i) != junk.boughtAt + 8);
        }
        if (traded) continue;
        // Clears only the 0x2 bit; the 0x1 bit and the rest of the flags stay set as they were.
        s.flags &= ~0x2u;
        RecordWarning(s.name, RecordID(i), "has a trade center but trades no goods\n");
    }
}
