// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/missions/Pending.h"

#include "platform/Forbidden.h"

// AbortMission
void AbortMission(int16_t, bool) {}

// IsMissionRunning
bool IsMissionRunning(int16_t) { return false; }

// ValidateMissionData
void ValidateMissionData() {}

// DateAfterDays
void DateAfterDays(GameDate*, int16_t) {}

// CheckMissionStellarRefs
void CheckMissionStellarRefs() {}

// UpdateMissionShipGoals
void UpdateMissionShipGoals() {}

// CountDownMissionDays, MissionShipEscortsPlayer
void CountDownMissionDays() {}
bool MissionShipEscortsPlayer(int16_t) { return false; }

// AutoAbortMission, IsMissionSystem, PrepareMissionOffer, BeginMission,
// MissionContextShip
void AutoAbortMission(int16_t) {}
bool IsMissionSystem(int16_t, int16_t) { return false; }
void PrepareMissionOffer(int16_t) {}
bool BeginMission(int16_t) { return false; }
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

// CheckMissionsOnLanding, OfferMissionsAt, ResetMissionOfferPlace,
// DoMissionComputer, MissionComputerReopen, MissionOfferPlace, NextOfferTick,
// BarOfferIndex
void CheckMissionsOnLanding() {}
bool OfferMissionsAt(int16_t) { return false; }
void ResetMissionOfferPlace() {}
void DoMissionComputer() {}
bool MissionComputerReopen = false;
int16_t MissionOfferPlace = 0;
uint32_t NextOfferTick = 0;
int16_t BarOfferIndex = -1;
