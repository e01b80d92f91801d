#include "game/screens/Refuel.h"

#include <algorithm>
#include <cmath>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/player/Credits.h"
#include "game/player/StatusBar.h"
#include "game/screens/Spaceport.h"
#include "game/ships/ShipAttributes.h"
#include "platform/Truncate.h"
#include "sprites/SpriteWorld.h"

#include "platform/Forbidden.h"

void RefuelAtSpaceport()
{
    if (!ShipSlotInTable(0)) return;
    ShipObject& player = Ships[0];
    player.fuel = std::trunc(player.fuel);
    // A tank above its maximum (an outfit that raised it was sold) takes
    // nothing and pays nothing back.
    int32_t amount = std::max(0, TruncToInt32(static_cast<double>(GetMaxFuel(0)) - player.fuel));
    const bool free = LandedStellar != nullptr && LandedStellar->dominated != 0;
    if (!free) {
        amount = std::min(amount, std::max(player.credits, 0));
        ChangePlayerCredits(-amount);
    }
    player.fuel += static_cast<float>(amount);
    FuelPanelDirty = CargoPanelDirty = true;
    if (GameWorld == nullptr) {
        DrawStatus();
        return;
    }
    // The panels reach the window at once, not with the next frame.
    const uint8_t copies = GameWorld->screenCopyEnabled;
    GameWorld->screenCopyEnabled = 1;
    DrawStatus();
    GameWorld->screenCopyEnabled = copies;
}
