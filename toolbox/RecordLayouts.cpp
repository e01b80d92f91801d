/*
 * Gathers the record layouts from the field-table headers into one constant array and hands it out
 * as a span, so callers can walk them without naming each.
 */
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/RecordFieldsOutfit.h"
#include "toolbox/RecordFieldsPeople.h"
#include "toolbox/RecordFieldsShip.h"
#include "toolbox/RecordFieldsStellar.h"
#include "platform/Forbidden.h"

namespace {

constexpr RecordLayout kLayouts[] = {
    kStellarLayout,    kSystemLayout,  kOutfitLayout,    kWeaponLayout,    kShipClassLayout,      kDudeLayout,
    kGovernmentLayout, kPersonLayout,  kFleetLayout,     kDisasterLayout,  kNebulaLayout,         kExplosionLayout,
    kJunkLayout,       kCronLayout,    kRankLayout,      kAsteroidLayout,  kInterfaceColorLayout, kSpinLayout,
    kShipAnimLayout,   kMissionLayout, kCharacterLayout, kInterfaceLayout, kDebugSwitchLayout,
};

}  // namespace

// The span views static storage, so it stays valid for the whole run.
std::span<const RecordLayout> RecordLayouts() { return kLayouts; }
