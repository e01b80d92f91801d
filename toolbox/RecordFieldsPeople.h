// Field tables of the traffic records: dudes (düde), governments (gövt),
// persons (përs) and fleets (flët).
#pragma once

#include "toolbox/RecordFields.h"

// Describes the bytes of four traffic records as compile-time tables. A row gives a field's name,
// byte offset, item width, item count and kind, so the next row starts at offset + width * count:
// shipClasses, at 8 with 16 items of 2 bytes, ends at 40, where classWeights begins. A
// RecordLayout then binds each table to its resource type and total size, and a static_assert
// checks it during the build. ResourceConversion.cpp derives its swap templates from these
// layouts, so a wrong width or kind here corrupts converted records.
constexpr RecordField kDudeFields[] = {
    {"aiType", 0, 2, 1, FieldKind::Int16},       {"government", 2, 2, 1, FieldKind::Int16},
    {"bootyFlags", 4, 2, 1, FieldKind::Flags16}, {"chatterFlags", 6, 2, 1, FieldKind::Flags16},
    {"shipClasses", 8, 2, 16, FieldKind::Int16}, {"classWeights", 40, 2, 16, FieldKind::Int16},
    {"unread", 72, 2, 8, FieldKind::Int16},
};
// The size doubles as the minimum size in the conversion table: SwapResource grows a shorter
// resource to 88 bytes with zeros.
constexpr RecordLayout kDudeLayout{kResTypeDude, 88, kDudeFields};
static_assert(FieldsTile(kDudeLayout));

// Array rows move the offset by their whole length: jamming, at 92 with four 2-byte items, ends at
// 100, where the 64-byte longName runs on to color1 at 164.
constexpr RecordField kGovernmentFields[] = {
    {"voice", 0, 2, 1, FieldKind::Int16},          {"flags", 2, 2, 1, FieldKind::Flags16},
    {"flags2", 4, 2, 1, FieldKind::Flags16},       {"scanFine", 6, 2, 1, FieldKind::Int16},
    {"tolerance", 8, 2, 1, FieldKind::Int16},      {"crimePenalty", 10, 2, 5, FieldKind::Int16},
    {"initialRecord", 20, 2, 1, FieldKind::Int16}, {"retreatOdds", 22, 2, 1, FieldKind::Int16},
    {"classes", 24, 2, 4, FieldKind::Int16},       {"allyClasses", 32, 2, 4, FieldKind::Int16},
    {"enemyClasses", 40, 2, 4, FieldKind::Int16},  {"speedFactor", 48, 2, 1, FieldKind::Int16},
    {"scanMask", 50, 2, 1, FieldKind::Flags16},    {"hailName", 52, 16, 1, FieldKind::CString},
    {"panelName", 68, 16, 1, FieldKind::CString},  {"requireBits", 84, 4, 2, FieldKind::Flags32},
    {"jamming", 92, 2, 4, FieldKind::Int16},       {"longName", 100, 64, 1, FieldKind::CString},
    {"color1", 164, 4, 1, FieldKind::Color},       {"shipColor", 168, 4, 1, FieldKind::Color},
    {"interfaceId", 172, 2, 1, FieldKind::Int16},  {"newsPicture", 174, 2, 1, FieldKind::Int16},
    {"unread", 176, 2, 8, FieldKind::Int16},
};
constexpr RecordLayout kGovernmentLayout{kResTypeGovt, 192, kGovernmentFields};
static_assert(FieldsTile(kGovernmentLayout));

// The 255-byte activation ends at 307, so the single byte unread1 is needed to bring bootyGroup to
// 308. The 4-byte shipColor sits at 378, not a multiple of four, which a plain struct with default
// alignment would not reproduce.
constexpr RecordField kPersonFields[] = {
    {"systemCode", 0, 2, 1, FieldKind::Int16},      {"government", 2, 2, 1, FieldKind::Int16},
    {"aiType", 4, 2, 1, FieldKind::Int16},          {"aggression", 6, 2, 1, FieldKind::Int16},
    {"fleeShield", 8, 2, 1, FieldKind::Int16},      {"shipClass", 10, 2, 1, FieldKind::Int16},
    {"weapons", 12, 2, 4, FieldKind::Int16},        {"weaponCounts", 20, 2, 4, FieldKind::Int16},
    {"weaponAmmo", 28, 2, 4, FieldKind::Int16},     {"money", 36, 4, 1, FieldKind::Int32},
    {"multiplier", 40, 2, 1, FieldKind::Int16},     {"commPicture", 42, 2, 1, FieldKind::Int16},
    {"commText", 44, 2, 1, FieldKind::Int16},       {"hailText", 46, 2, 1, FieldKind::Int16},
    {"linkedMission", 48, 2, 1, FieldKind::Int16},  {"flags", 50, 2, 1, FieldKind::Flags16},
    {"activation", 52, 255, 1, FieldKind::CString}, {"unread1", 307, 1, 1, FieldKind::Bytes},
    {"bootyGroup", 308, 2, 1, FieldKind::Int16},    {"bootyCount", 310, 2, 1, FieldKind::Int16},
    {"bootyChance", 312, 2, 1, FieldKind::Int16},   {"shipName", 314, 64, 1, FieldKind::CString},
    {"shipColor", 378, 4, 1, FieldKind::Color},     {"flags2", 382, 2, 1, FieldKind::Flags16},
    {"unread", 384, 2, 8, FieldKind::Int16},
};
constexpr RecordLayout kPersonLayout{kResTypePers, 400, kPersonFields};
static_assert(FieldsTile(kPersonLayout));

// Here activation takes 256 bytes, not 255 as in the person record: 30 + 256 = 286, so quoteList
// follows without a filler byte.
constexpr RecordField kFleetFields[] = {
    {"leaderClass", 0, 2, 1, FieldKind::Int16},     {"escortClasses", 2, 2, 4, FieldKind::Int16},
    {"escortMin", 10, 2, 4, FieldKind::Int16},      {"escortMax", 18, 2, 4, FieldKind::Int16},
    {"government", 26, 2, 1, FieldKind::Int16},     {"linkSystem", 28, 2, 1, FieldKind::Int16},
    {"activation", 30, 256, 1, FieldKind::CString}, {"quoteList", 286, 2, 1, FieldKind::Int16},
    {"flags", 288, 2, 1, FieldKind::Flags16},       {"unread", 290, 2, 8, FieldKind::Int16},
};
constexpr RecordLayout kFleetLayout{kResTypeFlet, 306, kFleetFields};
static_assert(FieldsTile(kFleetLayout));
