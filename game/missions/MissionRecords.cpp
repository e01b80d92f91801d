/*
 * Stores the mission definitions, names, offers and offer lists shared by the mission code. It
 * also resets them, records which ship is offering in flight, and reads a mission's raw resource.
 */
#include "game/missions/MissionRecords.h"

#include <algorithm>
#include <cstring>

#include "game/data/RecordTables.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

MissionDefinition MissionDef[kMissionCount];
uint8_t MissionNames[kMissionCount][kMissionNameSize];
MissionOfferRecord MissionOffer[kMissionCount];
int16_t OfferedMissionLists[kOfferListCount][kMissionCount];
bool MissionOfferInFlight = false;
int16_t OfferingShipSlot = -1;

void ResetMissionDefinitions()
{
    std::fill(std::begin(MissionDef), std::end(MissionDef), MissionDefinition{});
    std::memset(MissionNames, 0, sizeof MissionNames);
}

void EmptyOfferedMissionLists()
{
    // Empty entries are -1 because 0 is a valid definition index.
    for (auto& list : OfferedMissionLists) std::fill(std::begin(list), std::end(list), int16_t{-1});
}

void SetOfferingShip(int16_t slot)
{
    // Flag and slot are set together so that they cannot disagree.
    MissionOfferInFlight = slot != -1;
    OfferingShipSlot = slot;
}

std::vector<uint8_t> ReadMissionResource(int16_t definition)
{
    Handle h = GetResource(kResTypeMisn, static_cast<int16_t>(definition + kFirstRecordID));
    if (h == nullptr || *h == nullptr) return {};
    // Starts as a full-size record of zeros, so a short resource leaves zero fields at its end and
    // a longer one is cut.
    std::vector<uint8_t> data(kMissionLayout.size, 0);
    HLock(h);
    std::memcpy(data.data(), *h, std::min<size_t>(GetHandleSize(h), data.size()));
    HUnlock(h);
    ReleaseResource(h);
    return data;
}
