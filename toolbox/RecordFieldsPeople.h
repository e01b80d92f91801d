// Field tables of the traffic records: dudes (düde), governments (gövt),
// persons (përs) and fleets (flët).
#pragma once

#include "toolbox/RecordFields.h"

constexpr RecordField kDudeFields[] = {
    {"AIType", 0, 2, 1, FieldKind::Int16},
    {"GovernmentID", 2, 2, 1, FieldKind::Int16},
    {"Flags", 4, 2, 1, FieldKind::Flags16},
    {"SecondFlags", 6, 2, 1, FieldKind::Flags16},
    {"ShipClassIDs", 8, 2, 16, FieldKind::Int16},
    {"Chances", 40, 2, 16, FieldKind::Int16},
    {"Unread", 72, 2, 8, FieldKind::Int16},
};
constexpr RecordLayout kDudeLayout{kResTypeDude, 88, kDudeFields};
static_assert(FieldsTile(kDudeLayout));

constexpr RecordField kGovernmentFields[] = {
    {"VoiceCode", 0, 2, 1, FieldKind::Int16},
    {"Flags", 2, 2, 1, FieldKind::Flags16},
    {"SecondFlags", 4, 2, 1, FieldKind::Flags16},
    {"ScanFine", 6, 2, 1, FieldKind::Int16},
    {"Tolerance", 8, 2, 1, FieldKind::Int16},
    {"CrimePenalties", 10, 2, 5, FieldKind::Int16},
    {"InitialStanding", 20, 2, 1, FieldKind::Int16},
    {"OddsThreshold", 22, 2, 1, FieldKind::Int16},
    {"GovernmentClasses", 24, 2, 4, FieldKind::Int16},
    {"AllyClasses", 32, 2, 4, FieldKind::Int16},
    {"EnemyClasses", 40, 2, 4, FieldKind::Int16},
    {"SpeedFactor", 48, 2, 1, FieldKind::Int16},
    {"IllegalCargoMask", 50, 2, 1, FieldKind::Flags16},
    {"HailName", 52, 16, 1, FieldKind::CString},
    {"PanelName", 68, 16, 1, FieldKind::CString},
    {"RequireBits", 84, 4, 2, FieldKind::Flags32},
    {"JammingValues", 92, 2, 4, FieldKind::Int16},
    {"LongName", 100, 64, 1, FieldKind::CString},
    {"Colour1", 164, 4, 1, FieldKind::Color},
    {"ShipColour", 168, 4, 1, FieldKind::Color},
    {"InterfaceID", 172, 2, 1, FieldKind::Int16},
    {"NewsPictureID", 174, 2, 1, FieldKind::Int16},
    {"Unread", 176, 2, 8, FieldKind::Int16},
};
constexpr RecordLayout kGovernmentLayout{kResTypeGovt, 192, kGovernmentFields};
static_assert(FieldsTile(kGovernmentLayout));

constexpr RecordField kPersonFields[] = {
    {"SystemCode", 0, 2, 1, FieldKind::Int16},
    {"GovernmentID", 2, 2, 1, FieldKind::Int16},
    {"AIType", 4, 2, 1, FieldKind::Int16},
    {"Temperament", 6, 2, 1, FieldKind::Int16},
    {"Value", 8, 2, 1, FieldKind::Int16},
    {"ShipClassID", 10, 2, 1, FieldKind::Int16},
    {"WeaponIDs", 12, 2, 4, FieldKind::Int16},
    {"WeaponCounts", 20, 2, 4, FieldKind::Int16},
    {"WeaponAmmunition", 28, 2, 4, FieldKind::Int16},
    {"BoardingValue", 36, 4, 1, FieldKind::Int32},
    {"StrengthMultiplier", 40, 2, 1, FieldKind::Int16},
    {"HailPictureID", 42, 2, 1, FieldKind::Int16},
    {"DialogTextNumber", 44, 2, 1, FieldKind::Int16},
    {"HailQuote", 46, 2, 1, FieldKind::Int16},
    {"LinkMissionID", 48, 2, 1, FieldKind::Int16},
    {"Flags", 50, 2, 1, FieldKind::Flags16},
    {"ActivationExpression", 52, 255, 1, FieldKind::CString},
    {"Unread1", 307, 1, 1, FieldKind::Bytes},
    {"LootKind", 308, 2, 1, FieldKind::Int16},
    {"LootCount", 310, 2, 1, FieldKind::Int16},
    {"LootChance", 312, 2, 1, FieldKind::Int16},
    {"ShipName", 314, 64, 1, FieldKind::CString},
    {"ShipColour", 378, 4, 1, FieldKind::Color},
    {"SecondFlags", 382, 2, 1, FieldKind::Flags16},
    {"Unread", 384, 2, 8, FieldKind::Int16},
};
constexpr RecordLayout kPersonLayout{kResTypePers, 400, kPersonFields};
static_assert(FieldsTile(kPersonLayout));

constexpr RecordField kFleetFields[] = {
    {"LeadShipClassID", 0, 2, 1, FieldKind::Int16},
    {"EscortClassIDs", 2, 2, 4, FieldKind::Int16},
    {"MinimumCounts", 10, 2, 4, FieldKind::Int16},
    {"MaximumCounts", 18, 2, 4, FieldKind::Int16},
    {"GovernmentID", 26, 2, 1, FieldKind::Int16},
    {"SystemCode", 28, 2, 1, FieldKind::Int16},
    {"Expression", 30, 256, 1, FieldKind::CString},
    {"QuoteList", 286, 2, 1, FieldKind::Int16},
    {"Flags", 288, 2, 1, FieldKind::Flags16},
    {"Unread", 290, 2, 8, FieldKind::Int16},
};
constexpr RecordLayout kFleetLayout{kResTypeFlet, 306, kFleetFields};
static_assert(FieldsTile(kFleetLayout));
