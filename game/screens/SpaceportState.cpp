#include "game/screens/Spaceport.h"

#include "platform/Forbidden.h"

Stellar* LandedStellar = nullptr;
DialogPtr SpaceportDialog = nullptr;
float OutfitPriceFactor = 1.0f;
float ShipPriceFactor = 1.0f;
bool OutfitTraded = false;
bool ShipBought = false;
