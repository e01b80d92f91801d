// Field tables of the stellar (spöb) and star system (sÿst) records.
#pragma once

#include "toolbox/RecordFields.h"

constexpr RecordField kStellarFields[] = {
    {"XPosition", 0, 2, 1, FieldKind::Int16},
    {"YPosition", 2, 2, 1, FieldKind::Int16},
    {"StellarType", 4, 2, 1, FieldKind::Int16},
    {"Flags", 6, 4, 1, FieldKind::Flags32},
    {"Tribute", 10, 2, 1, FieldKind::Int16},
    {"TechLevel", 12, 2, 1, FieldKind::Int16},
    {"ExtraValues1To3", 14, 2, 3, FieldKind::Int16},
    {"GovernmentID", 20, 2, 1, FieldKind::Int16},
    {"LandingStanding", 22, 2, 1, FieldKind::Int16},
    {"LandingPictureID", 24, 2, 1, FieldKind::Int16},
    {"LaunchAngle", 26, 2, 1, FieldKind::Int16},
    {"DefenceDudeID", 28, 2, 1, FieldKind::Int16},
    {"DefenceCount", 30, 2, 1, FieldKind::Int16},
    {"SecondFlags", 32, 2, 1, FieldKind::Flags16},
    {"AnimationDelay", 34, 2, 1, FieldKind::Int16},
    {"Frame0Bias", 36, 2, 1, FieldKind::Int16},
    {"DefenceIDs", 38, 2, 8, FieldKind::Int16},
    {"DominateExpression", 54, 255, 1, FieldKind::CString},
    {"ReleaseExpression", 309, 255, 1, FieldKind::CString},
    {"LandingFee", 564, 4, 1, FieldKind::Int32},
    {"GravityStrength", 568, 2, 1, FieldKind::Int16},
    {"WeaponID", 570, 2, 1, FieldKind::Int16},
    {"FullStrength", 572, 4, 1, FieldKind::Int32},
    {"AlternateType", 576, 2, 1, FieldKind::Int16},
    {"RegenerationValue", 578, 2, 1, FieldKind::Int16},
    {"DestructionExplosion", 580, 2, 1, FieldKind::Int16},
    {"DestroyExpression", 582, 255, 1, FieldKind::CString},
    {"RegenerateExpression", 837, 255, 1, FieldKind::CString},
    {"ExtraValues4To8", 1092, 2, 5, FieldKind::Int16},
    {"Unread", 1102, 2, 8, FieldKind::Int16},
};
constexpr RecordLayout kStellarLayout{kResTypeSpob, 1118, kStellarFields};
static_assert(FieldsTile(kStellarLayout));

constexpr RecordField kSystemFields[] = {
    {"MapX", 0, 2, 1, FieldKind::Int16},
    {"MapY", 2, 2, 1, FieldKind::Int16},
    {"HyperlinkIDs", 4, 2, 16, FieldKind::Int16},
    {"StellarIDs", 36, 2, 16, FieldKind::Int16},
    {"TrafficIDs", 68, 2, 8, FieldKind::Int16},
    {"TrafficChances", 84, 2, 8, FieldKind::Int16},
    {"InitialShipCount", 100, 2, 1, FieldKind::Int16},
    {"GovernmentID", 102, 2, 1, FieldKind::Int16},
    {"ArrivalMessage", 104, 2, 1, FieldKind::Int16},
    {"AsteroidCount", 106, 2, 1, FieldKind::Int16},
    {"Interference", 108, 2, 1, FieldKind::Int16},
    {"PersonIDs", 110, 2, 8, FieldKind::Int16},
    {"PersonChances", 126, 2, 8, FieldKind::Int16},
    {"BackgroundColour", 142, 4, 1, FieldKind::Color},
    {"Haze", 146, 2, 1, FieldKind::Int16},
    {"AsteroidTypes", 148, 2, 1, FieldKind::Flags16},
    {"ActivationExpression", 150, 256, 1, FieldKind::CString},
    {"ReinforcementFleetID", 406, 2, 1, FieldKind::Int16},
    {"ReinforcementDelay", 408, 2, 1, FieldKind::Int16},
    {"ReinforcementInterval", 410, 2, 1, FieldKind::Int16},
    {"Unread", 412, 2, 8, FieldKind::Int16},
};
constexpr RecordLayout kSystemLayout{kResTypeSyst, 428, kSystemFields};
static_assert(FieldsTile(kSystemLayout));
