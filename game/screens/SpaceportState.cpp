#include "game/data/RecordTables.h"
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

uint32_t SpaceportFlags() { return LandedStellar != nullptr ? LandedStellar->flags : 0; }

void UpdateMissionComputerAllowed() { MissionComputerAllowed = (SpaceportFlags() & kNoRefuelStellar) == 0; }
