// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/missions/Pending.h"

#include "platform/Forbidden.h"

// AbortMission
void AbortMission(int16_t, bool) {}

// IsMissionRunning
bool IsMissionRunning(int16_t) { return false; }

// ValidateMissionData, EnsureActiveSystem
void ValidateMissionData() {}
void EnsureActiveSystem() {}

// SetControlBits
void SetControlBits(const char*) {}

// DateAfterDays
void DateAfterDays(GameDate*, int16_t) {}

// ExpandMissionText, CheckMissionStellarRefs
void ExpandMissionText(bool, int16_t) {}
void CheckMissionStellarRefs() {}

// UpdateMissionShipGoals
void UpdateMissionShipGoals() {}

// TestControlBits: until the control-bit language exists, only the empty test
// is known to hold.
bool TestControlBits(const char* expression) { return expression != nullptr && expression[0] == 0; }

// CountDownMissionDays, MissionShipEscortsPlayer
void CountDownMissionDays() {}
bool MissionShipEscortsPlayer(int16_t) { return false; }

// AutoAbortMission, IsMissionSystem, PrepareMissionOffer,
// MissionContextShip
void AutoAbortMission(int16_t) {}
bool IsMissionSystem(int16_t, int16_t) { return false; }
void PrepareMissionOffer(int16_t) {}
int16_t MissionContextShip = -1;

// QuickFailMission, FailMission
void QuickFailMission(int16_t) {}
void FailMission(int16_t) {}

// IsMissionAvailable
bool IsMissionAvailable(int16_t, int16_t) { return false; }

// PrepareMissionOffers, ResetMissionShipTimers
void PrepareMissionOffers() {}
void ResetMissionShipTimers() {}

// OfferMission, CheckMissionCargoSpace
int16_t OfferMission(int16_t) { return 0; }
bool CheckMissionCargoSpace(int16_t, int16_t) { return false; }

// MissionOfferInFlight, OfferingShipSlot
bool MissionOfferInFlight = false;
int16_t OfferingShipSlot = -1;
