/*
 * Resets the selection state that the mission, exchange, outfitter, shipyard and map screens keep
 * in globals.
 */
#include "game/screens/ScreenSelections.h"

#include "game/missions/ActiveMissionsDialog.h"
#include "game/missions/MissionComputer.h"
#include "game/screens/ExchangePrices.h"
#include "game/screens/Outfitter.h"
#include "game/screens/Shipyard.h"
#include "game/screens/StarMapState.h"

#include "platform/Forbidden.h"

void ClearScreenSelections()
{
    MissionInfoSelection = -1;
    MissionInfoCanAbort = false;
    MissionComputerSelection = -1;
    ExchangeRow = -1;
    OutfitSelection = -1;
    GridCell = -1;
    // The flags are cleared along with the selections, since a permission to buy or sell means
    // nothing without a selected item.
    CanBuyOutfit = false;
    CanSellOutfit = false;
    Shipyard.cell = -1;
    Shipyard.selection = -1;
    Shipyard.canBuy = false;
    MapSelectedSystem = -1;
}
