// Calls into the game screens that are not built yet; their temporary bodies
// are in Pending.cpp.
#pragma once

#include <cstdint>

#include "toolbox/Dialogs.h"

// Every screen's current selection becomes none and its flags off.
void ClearScreenSelections();

// Frees the offscreen buffers of the screen buttons that exist.
void DisposeButtonArt();

// Composes the screen buttons' artwork and loads their labels.
void LoadButtonArt();
// The message line at the bottom of the flight screen, redrawn.
void RedrawStatusMessage(bool whole);
// A departure message (length-prefixed) queued for the next pass in flight;
// empty for the standard one.
extern uint8_t PendingDepartureText[256];
// The navigation map panel, redrawn around the current system.
void DrawNavMapPanel();
// The long-text dialog over MessageDialogText, with its picture and movie when
// withMedia is on.
constexpr int kMessageDialogTextSize = 8192;
extern char MessageDialogText[kMessageDialogTextSize];
void ShowMessageDialog(bool withMedia);
// The escort-orders panel redrawn into its frame.
void DrawEscortOrdersPanel();

// The star map from flight; the player information and mission information
// screens.
void DoStarMap();
void DoPlayerInfo();
void DoMissionInfoDialog();

// The navigation map panel shows the jump target; the hyperspace destination
// becomes the link towards the plotted route's next hop.
void ResetNavMapPanel();
void TargetNextRouteHop();
