// The mission definitions as the mission engine holds them, their names, the
// offers made of them and the lists of missions on offer. The definitions
// stay unloaded (place code -32000) until the mission data are read. Game
// thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/data/Records.h"
#include "game/missions/MissionRolls.h"
#include "game/player/GameDate.h"

constexpr int16_t kMissionUnloaded = -32000;
constexpr int kMissionNameSize = 251;  // length-prefixed, at most 250 characters

struct MissionDefinition {
    int16_t availStellar = kMissionUnloaded;  // availability place code
    int16_t offerPlace = -1;
    int16_t legalRequirement = -1;
    int16_t ratingRequirement = -1;
    int16_t offerChance = 0;
    int16_t cargoQuantityCode = -1;
    int16_t cargoTypeCode = -1;
    int16_t shipRequirement = -1;
    int16_t destCode = -1;
    int16_t returnCode = -1;
    int16_t timeLimit = -1;
    uint8_t testResult = 0;  // the availability test's last result
    uint16_t flags = 0;
    uint16_t flags2 = 0;
    char availabilityTest[kExpressionSize] = {};
    uint32_t requireBits[2] = {};
    int32_t payCode = 0;
    int16_t priority = 0;
};

// One offer per definition: its places, cargo, pay and deadline resolved.
struct MissionOfferRecord {
    int16_t destStellar = -1;
    int16_t destSystem = -1;
    int16_t cargoType = -1;
    int16_t cargoQuantity = -1;
    int16_t returnStellar = -1;
    int16_t returnSystem = -1;
    int32_t payCode = 0;
    GameDate deadline{};
};

extern MissionDefinition MissionDef[kMissionCount];
extern uint8_t MissionNames[kMissionCount][kMissionNameSize];
extern MissionOfferRecord MissionOffer[kMissionCount];
// List 0 is the mission computer's, list 1 every other place's; definition
// indexes packed at the front, -1 empty.
constexpr int kOfferListCount = 2;
extern int16_t OfferedMissionLists[kOfferListCount][kMissionCount];

// A person's ship offers its mission in flight, and which ship slot it is.
extern bool MissionOfferInFlight;
extern int16_t OfferingShipSlot;
// The ship in flight whose person speaks now (its slot), or none (-1): the
// offer context that texts and availability tests read.
void SetOfferingShip(int16_t slot);

// The definition's mïsn resource, grown with zero bytes to the record's size
// when short; empty when missing.
std::vector<uint8_t> ReadMissionResource(int16_t definition);

// Every definition back to unloaded, with an empty name.
void ResetMissionDefinitions();
// Both offer lists emptied.
void EmptyOfferedMissionLists();
