#include "game/missions/MissionRecords.h"

#include <algorithm>
#include <cstring>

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
    for (auto& list : OfferedMissionLists) std::fill(std::begin(list), std::end(list), int16_t{-1});
}

void SetOfferingShip(int16_t slot)
{
    MissionOfferInFlight = slot != -1;
    OfferingShipSlot = slot;
}
