// Fuel bought automatically on landing. Game thread only.
#pragma once

// With an outfit of the automatic-refuel effect, the tank is filled up to its
// whole capacity at 1 credit a unit, as far as the cash goes.
void RefuelOnLanding();
