/*
 * Holds the escort panel's state at its resting values and opens the panel by restarting its
 * 32-frame countdown, then drawing it.
 */
#include "game/player/EscortPanel.h"

#include "game/screens/FlightDialogs.h"

#include "platform/Forbidden.h"

int16_t EscortPanelTime = 0;
uint32_t EscortPanelStamp = 0;
int16_t SelectedEscortGroup = -1;
int16_t EscortPanelCount = -1;
int16_t EscortGroupOrder[kEscortSizeClasses] = {-1, -1, -1, -1};

void ShowEscortOrdersPanel()
{
    constexpr int16_t kPanelFrames = 32;
    EscortPanelTime = kPanelFrames;
    DrawEscortOrdersPanel();
}
