// The orders the player gives the ships that follow him (leader slot 0),
// all at once or by escort group, and the escort-orders panel's keys. The
// panel's state is in EscortPanel.h. Game thread only.
#pragma once

#include <cstdint>

struct ShipObject;

// Order codes of the keys: F 2, D 1, V 4, C 0, Alt+C 3. Order 3 is kept only
// by escorts of AI type 5; the others fall back to 0.
constexpr int16_t kEscortOrderCount = 5;

// Hands the order to every escort of the group (-1 all, 0..3 one) in slot
// order. An escort on order 2 turns on the player's target when that is not
// of the player's side; one heading home is called back. Unless silent, a
// change is answered on the message line and by one escort's voice. 1 when
// any escort's orders or target changed.
uint8_t IssueEscortOrder(int16_t group, int16_t order, bool silent);

// The player's escort keys of one frame, in order: Enter, E, the panel's
// upkeep and closing, the group keys 1 to 5 while it is open, the order keys
// and the groups' fall-back of orders no escort can carry.
void HandleEscortPanelKeys(ShipObject& ship);
