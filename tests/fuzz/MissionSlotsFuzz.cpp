// The 16 running-mission slots filled from the input, as a pilot file from
// outside could leave them, then run through what reads them in play: the
// goals of their special ships, the places they name, the checks on landing
// (pay, legal records, their expressions) and their texts. No resource file is
// open, so no description is found and no dialog opens.
//
// Input, for each slot in turn until it ends: the state's 20 bytes, the
// mission's bytes up to the end of the special ship's subtitle, then its six
// expressions and its name, each a length byte and that many bytes. What the
// input does not reach stays zero (a slot not in use). The days a slot passes
// at its end are cut to a few (kMostDays).
//
// A small universe is set up once; every run puts back what the checks may
// change in it (the ship table, the stellar and system records but for their
// names and expressions, which only loading writes, the control bits, the
// player's records, the daily rolls, what the story state decides, the
// offers), so that each input gives the same run whatever came before it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/flow/GameHooks.h"
#include "game/flow/GameLoop.h"
#include "game/flow/Preferences.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/LandingChecks.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/MissionRolls.h"
#include "game/missions/MissionShipGoals.h"
#include "game/missions/MissionText.h"
#include "game/missions/Parser.h"
#include "game/player/Approach.h"
#include "game/player/GameDate.h"
#include "game/player/StatusBar.h"
#include "game/player/Util.h"
#include "game/screens/StarMapState.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/Description.h"
#include "tests/fuzz/MemoryRegions.h"

#include "platform/Forbidden.h"

namespace {

constexpr int kSystems = 5;
constexpr int kHeadBytes = Mission::shipSubtitle.offset + Mission::shipSubtitle.size;
constexpr SlotExpression kExpressions[] = {Mission::onAccept,  Mission::onRefuse, Mission::onSuccess,
                                           Mission::onFailure, Mission::onAbort,  Mission::onShipGoal};
// Each slot's text holds the tokens its own values fill; the player's tokens
// read nothing of a slot and are expanded once. Every expansion still runs
// every replacement over what the values put in.
constexpr char kSlotTokens[] = "<DST> <DSY> <RST> <RSY> <CT> <CQ> <SN> <DL> <PAY>";
constexpr char kPlayerTokens[] = "<PN> <PNN> <PSN> <PST> <OSN> <PRK> <SRK> <RRK> <PRK128> <SRK129>";
// A day passed runs the daily passes over whole tables, and a slot's 16-bit
// count could ask for 32,767 of them: a few days reach the same code, and
// from the last days of a year they cross a month and a year.
constexpr int16_t kMostDays = 3;

void SetName(uint8_t* pascal, char letter, int index)
{
    pascal[0] = 2;
    pascal[1] = static_cast<uint8_t>(letter);
    pascal[2] = static_cast<uint8_t>('0' + index);
}

// Systems 0, 3 and 4 in play, 1 and 2 variants of one system (2 in play),
// a landable stellar in each system in play, governments 0..3 (1 allied with
// 0, 2 its enemy), the player landed on stellar 0.
void BuildUniverse()
{
    for (int16_t s = 0; s < kSystems; ++s) {
        SystemAt(s).defined = 1;
        SystemAt(s).active = s != 1 ? 1 : 0;
        SystemAt(s).government = static_cast<int16_t>(s % 4);
        SetName(SystemAt(s).name, 'S', s);
    }
    SystemAt(1).baseSystem = SystemAt(2).baseSystem = 1;
    SystemAt(1).nextEquivalent = 2;
    SystemAt(0).links[0] = 3;
    SystemAt(3).links[0] = 0;
    const int16_t systemOf[] = {0, 2, 3, 4};
    for (int16_t k = 0; k < 4; ++k) {
        Stellar& st = StellarAt(k);
        st.exists = st.active = 1;
        st.flags = 0x1;
        st.systemIndex = systemOf[k];
        SetName(st.name, 'P', k);
        SystemAt(systemOf[k]).stellars[0] = k;
    }
    for (int16_t g = 0; g < 4; ++g) {
        Governments[g].exists = 1;
        Governments[g].classes[0] = static_cast<int16_t>(10 + g);
    }
    Governments[1].allyClasses[0] = 10;
    Governments[2].enemyClasses[0] = 10;
    Ships[0].active = 1;
    Ships[0].systemIndex = 0;
    Ships[0].navTarget = 0;
    Ships[0].credits = 10000;
    Ships[0].fuel = 300.0f;
    Prefs.moviesOff = 1;
    CurrentGameDate = GameDate{1250, 12, 30};
}

std::vector<Region>& Regions()
{
    static std::vector<Region> regions = [] {
        MM_SetBudget(256u << 20);
        MM_Start();
        // The loaders reach the game's log, rules and random generator as at start-up.
        InstallDataHooks();
        InitArrays();
        InitObjects();
        // The regions below put back whole tables: every slot holds its
        // default from the start, so that none is first reached by an input.
        ReachAllSlots();
        BuildUniverse();
        // A day passed rolls the shipyard and outfitter chances again, and the
        // story state decides anew which classes, persons, fleets, nebulae
        // and missions may appear; a mission's end rolls the offers again.
        std::vector<Region> r = {Table(Ships, kShipSlots),
                                 Head(Stellars, kStellarCount, &Stellar::name),
                                 Head(Systems, kSystemCount, &StarSystem::name),
                                 Table(ControlBits, kControlBitCount),
                                 Whole(PlayerLegalRecord),
                                 Whole(PlayerOutfitCounts),
                                 Whole(CurrentGameDate),
                                 Field(ShipClasses, kShipClassCount, &ShipClass::shipyardRoll),
                                 Field(ShipClasses, kShipClassCount, &ShipClass::hireRoll),
                                 Field(ShipClasses, kShipClassCount, &ShipClass::available),
                                 Field(Outfits, kOutfitCount, &OutfitType::dailyRoll),
                                 Field(Persons, kPersonCount, &Person::enabled),
                                 Field(Fleets, kFleetCount, &Fleet::active),
                                 Field(Nebulae, kNebulaCount, &Nebula::active),
                                 Field(MissionDef, kMissionCount, &MissionDefinition::testResult),
                                 Whole(MissionOffer),
                                 Whole(MissionOfferRoll),
                                 Whole(QueuedSoundID),
                                 Whole(MapPreviewKeepsIcon),
                                 Whole(FuelPanelDirty),
                                 Whole(ExpressionBuffer)};
        for (Region& region : r) region.Save();
        return r;
    }();
    return regions;
}

class Input {
public:
    Input(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}
    // Copies up to n bytes to out; what the input lacks stays as it is.
    void Take(uint8_t* out, size_t n)
    {
        const size_t take = std::min(n, static_cast<size_t>(end_ - at_));
        std::memcpy(out, at_, take);
        at_ += take;
    }
    size_t Byte() { return at_ < end_ ? *at_++ : 0; }

private:
    const uint8_t* at_;
    const uint8_t* end_;
};

void FillSlots(Input* in)
{
    std::memset(ActiveMissions, 0, sizeof(ActiveMission) * kActiveMissionCount);
    std::memset(ActiveMissionStates, 0, sizeof(ActiveMissionState) * kActiveMissionCount);
    for (int s = 0; s < kActiveMissionCount; ++s) {
        uint8_t* mission = ActiveMissions[s].bytes;
        in->Take(ActiveMissionStates[s].bytes, kActiveMissionStateSize);
        in->Take(mission, kHeadBytes);
        for (const SlotExpression& e : kExpressions)
            in->Take(mission + e.offset, std::min<size_t>(in->Byte(), Mission::kExpressionFieldSize));
        in->Take(mission + Mission::name.offset, in->Byte());
        const int16_t days = ActiveMissions[s].get(Mission::daysOnEnd);
        if (days > kMostDays) ActiveMissions[s].set(Mission::daysOnEnd, static_cast<int16_t>(days % (kMostDays + 1)));
    }
}

void ExpandAndCheck(const char* text, int16_t slot)
{
    std::memcpy(TextWorkBuffer, text, std::strlen(text) + 1);
    ExpandMissionText(false, slot);
    if (std::memchr(TextWorkBuffer, 0, kTextWorkBufferSize) == nullptr) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RestoreAll(Regions());
    LandedAtStellar = true;
    LastLandedStellar = 0;
    MissionContextSlot = -1;
    RandomSeed = 1234;
    Input in(data, size);
    FillSlots(&in);

    UpdateMissionShipGoals();
    bool freeSlotExpanded = false;
    for (int16_t slot = -1; slot <= kActiveMissionCount; ++slot) {
        for (int16_t s = -1; s <= kSystems; ++s) IsMissionSystem(s, slot);
        // Slots not in use give one text: the first stands for the rest.
        if (MissionSlotInTable(slot) && !ActiveMissionInUse(slot)) {
            if (freeSlotExpanded) continue;
            freeSlotExpanded = true;
        }
        ExpandAndCheck(kSlotTokens, slot);
    }
    ExpandAndCheck(kPlayerTokens, -1);
    CheckMissionsOnLanding();
    UpdateMissionShipGoals();
    return 0;
}
