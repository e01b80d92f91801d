/*
 * Defines the state that the spaceport's drawing, filter and trade screens share, and derives the
 * stellar's index and flags from LandedStellar.
 */
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/screens/Spaceport.h"
#include "game/screens/SpaceportVisit.h"

#include "platform/Forbidden.h"

Stellar* LandedStellar = nullptr;
DialogPtr SpaceportDialog = nullptr;
float OutfitPriceFactor = 1.0f;
float ShipPriceFactor = 1.0f;
bool OutfitTraded = false;
bool ShipBought = false;
bool MissionComputerAllowed = false;

DecodedImage* SpaceportFrame = nullptr;
OffscreenBuffer LandscapeBuffer{};
char SpaceportDescription[kSpaceportDescriptionSize] = {};
SoundSample* StellarSound = nullptr;
uint32_t NextStellarSoundTick = 0;

int16_t LandedStellarIndex()
{
    if (LandedStellar != nullptr && Stellars != nullptr) {
        const auto index = LandedStellar - Stellars;
        // The pointer's distance from the table's start is the index: the third record gives 2. A
        // pointer outside the table falls back to the navigation target.
        if (index >= 0 && index < kStellarCount) return static_cast<int16_t>(index);
    }
    return ShipSlotInTable(0) ? Ships[0].navTarget : int16_t{-1};
}

uint32_t SpaceportFlags() { return LandedStellar != nullptr ? LandedStellar->flags : 0; }

// One flag rules both fuel and missions: flags 0x22 give false, 0x2 gives true.
void UpdateMissionComputerAllowed() { MissionComputerAllowed = (SpaceportFlags() & kNoRefuelStellar) == 0; }
