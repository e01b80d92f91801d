// The escort-orders panel's state and the orders the player last gave each
// escort group. Game thread only.
#pragma once

#include <cstdint>

// Frames the panel stays open; while above 0 the digit keys are read as up
// (they choose escort groups there).
extern int16_t EscortPanelTime;
// The tick the panel was last used; the group it orders (-1 all, 0..3 one);
// the escort count it last drew (-1 after closing).
extern uint32_t EscortPanelStamp;
extern int16_t SelectedEscortGroup;
extern int16_t EscortPanelCount;

// Opens the panel for 32 frames (or keeps it open) and draws it.
void ShowEscortOrdersPanel();

// The last order given to each escort group, kept in the pilot file; -1
// none.
constexpr int kEscortSizeClasses = 4;
extern int16_t EscortGroupOrder[kEscortSizeClasses];
