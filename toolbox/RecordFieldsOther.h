// Field tables of the other universe records: disasters (öops), nebulae
// (nëbu), explosion kinds (bööm), special commodities (jünk), timed events
// (crön), ranks (ränk), asteroid kinds (röid), interface colours (cölr), and
// of the records other parts of the game read: sprite sheets (spïn), ship
// sprites (shän), missions (mïsn), starting characters (chär), status-bar
// interfaces (ïntf) and the debug switches (ëbug).
#pragma once

#include "toolbox/RecordFields.h"

// bööm has no byte-order template: the resource manager returns it as stored
// (big-endian) and its reader decodes the words itself.
constexpr ResType kResTypeBoom = MakeResType('b', 0x9A, 0x9A, 'm');  // bööm

constexpr RecordField kDisasterFields[] = {
    {"StellarID", 0, 2, 1, FieldKind::Int16},
    {"Commodity", 2, 2, 1, FieldKind::Int16},
    {"PriceEffect", 4, 2, 1, FieldKind::Int16},
    {"Duration", 6, 2, 1, FieldKind::Int16},
    {"Chance", 8, 2, 1, FieldKind::Int16},
    {"StartExpression", 10, 255, 1, FieldKind::CString},
    {"Unread1", 265, 1, 1, FieldKind::Bytes},
    {"Unread", 266, 2, 8, FieldKind::Int16},
};
constexpr RecordLayout kDisasterLayout{kResTypeOops, 282, kDisasterFields};
static_assert(FieldsTile(kDisasterLayout));

constexpr RecordField kNebulaFields[] = {
    {"MapLeft", 0, 2, 1, FieldKind::Int16},
    {"MapTop", 2, 2, 1, FieldKind::Int16},
    {"MapWidth", 4, 2, 1, FieldKind::Int16},
    {"MapHeight", 6, 2, 1, FieldKind::Int16},
    {"ActivationExpression", 8, 255, 1, FieldKind::CString},
    {"ExploreExpression", 263, 255, 1, FieldKind::CString},
};
constexpr RecordLayout kNebulaLayout{kResTypeNebu, 518, kNebulaFields};
static_assert(FieldsTile(kNebulaLayout));

constexpr RecordField kExplosionFields[] = {
    {"FrameAdvance", 0, 2, 1, FieldKind::Int16},
    {"Sound", 2, 2, 1, FieldKind::Int16},
    {"Graphic", 4, 2, 1, FieldKind::Int16},
};
constexpr RecordLayout kExplosionLayout{kResTypeBoom, 6, kExplosionFields};
static_assert(FieldsTile(kExplosionLayout));

constexpr RecordField kJunkFields[] = {
    {"SellingPlaces", 0, 2, 8, FieldKind::Int16},
    {"BuyingPlaces", 16, 2, 8, FieldKind::Int16},
    {"BasePrice", 32, 2, 1, FieldKind::Int16},
    {"Value", 34, 2, 1, FieldKind::Int16},
    {"IllegalityBits", 36, 2, 1, FieldKind::Flags16},
    {"TextA", 38, 64, 1, FieldKind::CString},
    {"TextB", 102, 64, 1, FieldKind::CString},
    {"ExpressionA", 166, 255, 1, FieldKind::CString},
    {"ExpressionB", 421, 255, 1, FieldKind::CString},
};
constexpr RecordLayout kJunkLayout{kResTypeJunk, 676, kJunkFields};
static_assert(FieldsTile(kJunkLayout));

constexpr RecordField kCronFields[] = {
    {"FirstDay", 0, 2, 1, FieldKind::Int16},
    {"FirstMonth", 2, 2, 1, FieldKind::Int16},
    {"FirstYear", 4, 2, 1, FieldKind::Int16},
    {"LastDay", 6, 2, 1, FieldKind::Int16},
    {"LastMonth", 8, 2, 1, FieldKind::Int16},
    {"LastYear", 10, 2, 1, FieldKind::Int16},
    {"Chance", 12, 2, 1, FieldKind::Int16},
    {"Duration", 14, 2, 1, FieldKind::Int16},
    {"StartDelay", 16, 2, 1, FieldKind::Int16},
    {"AfterEndDays", 18, 2, 1, FieldKind::Int16},
    {"Value", 20, 2, 1, FieldKind::Int16},
    {"Flags", 22, 2, 1, FieldKind::Flags16},
    {"EnableExpression", 24, 255, 1, FieldKind::CString},
    {"StartExpression", 279, 255, 1, FieldKind::CString},
    {"EndExpression", 534, 255, 1, FieldKind::CString},
    {"Unread1", 789, 1, 1, FieldKind::Bytes},
    {"ContributeBits", 790, 4, 2, FieldKind::Flags32},
    {"RequireBits", 798, 4, 2, FieldKind::Flags32},
    {"GovernmentIDs", 806, 2, 4, FieldKind::Int16},
    {"PairedValues", 814, 2, 4, FieldKind::Int16},
};
constexpr RecordLayout kCronLayout{kResTypeCron, 822, kCronFields};
static_assert(FieldsTile(kCronLayout));

constexpr RecordField kRankFields[] = {
    {"Value", 0, 2, 1, FieldKind::Int16},
    {"GovernmentID", 2, 2, 1, FieldKind::Int16},
    {"PricePercentage", 4, 2, 1, FieldKind::Int16},
    {"DailySalary", 6, 4, 1, FieldKind::Int32},
    {"SalaryCap", 10, 4, 1, FieldKind::Int32},
    {"ContributeBits", 14, 4, 2, FieldKind::Flags32},
    {"Flags", 22, 2, 1, FieldKind::Flags16},
    {"TextA", 24, 64, 1, FieldKind::CString},
    {"TextB", 88, 64, 1, FieldKind::CString},
};
constexpr RecordLayout kRankLayout{kResTypeRank, 152, kRankFields};
static_assert(FieldsTile(kRankLayout));

constexpr RecordField kAsteroidFields[] = {
    {"Strength", 0, 2, 1, FieldKind::Int16},
    {"SpinFactor", 2, 2, 1, FieldKind::Int16},
    {"CargoKind", 4, 2, 1, FieldKind::Int16},
    {"CargoAmount", 6, 2, 1, FieldKind::Int16},
    {"DebrisCount", 8, 2, 1, FieldKind::Int16},
    {"DebrisColour", 10, 4, 1, FieldKind::Color},
    {"FragmentKinds", 14, 2, 2, FieldKind::Int16},
    {"FragmentCount", 18, 2, 1, FieldKind::Int16},
    {"ExplosionKind", 20, 2, 1, FieldKind::Int16},
    {"Mass", 22, 2, 1, FieldKind::Int16},
    {"Unread", 24, 2, 8, FieldKind::Int16},
};
constexpr RecordLayout kAsteroidLayout{kResTypeRoid, 40, kAsteroidFields};
static_assert(FieldsTile(kAsteroidLayout));

constexpr RecordField kInterfaceColorFields[] = {
    {"Colour1", 0, 4, 1, FieldKind::Color},
    {"Colour2", 4, 4, 1, FieldKind::Color},
    {"Colour3", 8, 4, 1, FieldKind::Color},
    {"FontNameA", 12, 64, 1, FieldKind::CString},
    {"FontSizeA", 76, 2, 1, FieldKind::Int16},
    {"Colour4", 78, 4, 1, FieldKind::Color},
    {"Colour5", 82, 4, 1, FieldKind::Color},
    {"Colour6", 86, 4, 1, FieldKind::Color},
    {"Colour7", 90, 4, 1, FieldKind::Color},
    {"Rectangle", 94, 2, 4, FieldKind::Int16},  // top, left, bottom, right
    {"Colour8", 102, 4, 1, FieldKind::Color},
    {"Colour9", 106, 4, 1, FieldKind::Color},
    {"Colour10", 110, 4, 1, FieldKind::Color},
    {"TwelveValues", 114, 2, 12, FieldKind::Int16},
    {"Colour11", 138, 4, 1, FieldKind::Color},
    {"Colour12", 142, 4, 1, FieldKind::Color},
    {"Colour13", 146, 4, 1, FieldKind::Color},
    {"Colour14", 150, 4, 1, FieldKind::Color},
    {"Colour15", 154, 4, 1, FieldKind::Color},
    {"FontNameB", 158, 64, 1, FieldKind::CString},
    {"FontSizeB", 222, 2, 1, FieldKind::Int16},
    {"FourValues", 224, 2, 4, FieldKind::Int16},
    {"SixValues", 232, 2, 6, FieldKind::Int16},
};
constexpr RecordLayout kInterfaceColorLayout{kResTypeColr, 244, kInterfaceColorFields};
static_assert(FieldsTile(kInterfaceColorLayout));

constexpr RecordField kSpinFields[] = {
    {"SpriteID", 0, 2, 1, FieldKind::Int16},
    {"MaskID", 2, 2, 1, FieldKind::Int16},
    {"FrameWidth", 4, 2, 1, FieldKind::Int16},
    {"FrameHeight", 6, 2, 1, FieldKind::Int16},
    {"TilesAcross", 8, 2, 1, FieldKind::Int16},
    {"TilesDown", 10, 2, 1, FieldKind::Int16},
};
constexpr RecordLayout kSpinLayout{kResTypeSpin, 12, kSpinFields};
static_assert(FieldsTile(kSpinLayout));

constexpr RecordField kShipAnimFields[] = {
    {"BaseSpriteID", 0, 2, 1, FieldKind::Int16},
    {"BaseMaskID", 2, 2, 1, FieldKind::Int16},
    {"BaseSetCount", 4, 2, 1, FieldKind::Int16},
    {"BaseFrameWidth", 6, 2, 1, FieldKind::Int16},
    {"BaseFrameHeight", 8, 2, 1, FieldKind::Int16},
    {"BaseTransparency", 10, 2, 1, FieldKind::Int16},
    {"AlternateSpriteID", 12, 2, 1, FieldKind::Int16},
    {"AlternateMaskID", 14, 2, 1, FieldKind::Int16},
    {"AlternateSetCount", 16, 2, 1, FieldKind::Int16},
    {"AlternateFrameWidth", 18, 2, 1, FieldKind::Int16},
    {"AlternateFrameHeight", 20, 2, 1, FieldKind::Int16},
    {"GlowSpriteID", 22, 2, 1, FieldKind::Int16},
    {"GlowMaskID", 24, 2, 1, FieldKind::Int16},
    {"GlowFrameWidth", 26, 2, 1, FieldKind::Int16},
    {"GlowFrameHeight", 28, 2, 1, FieldKind::Int16},
    {"LightSpriteID", 30, 2, 1, FieldKind::Int16},
    {"LightMaskID", 32, 2, 1, FieldKind::Int16},
    {"LightFrameWidth", 34, 2, 1, FieldKind::Int16},
    {"LightFrameHeight", 36, 2, 1, FieldKind::Int16},
    {"WeaponGlowSpriteID", 38, 2, 1, FieldKind::Int16},
    {"WeaponGlowMaskID", 40, 2, 1, FieldKind::Int16},
    {"WeaponGlowFrameWidth", 42, 2, 1, FieldKind::Int16},
    {"WeaponGlowFrameHeight", 44, 2, 1, FieldKind::Int16},
    {"AnimationFlags", 46, 2, 1, FieldKind::Flags16},
    {"AnimationDelay", 48, 2, 1, FieldKind::Int16},
    {"WeaponGlowDecay", 50, 2, 1, FieldKind::Int16},
    {"FramesPerSet", 52, 2, 1, FieldKind::Int16},
    {"BlinkMode", 54, 2, 1, FieldKind::Int16},
    {"BlinkValues", 56, 2, 4, FieldKind::Int16},
    {"ShieldSpriteID", 64, 2, 1, FieldKind::Int16},
    {"ShieldMaskID", 66, 2, 1, FieldKind::Int16},
    {"ShieldFrameWidth", 68, 2, 1, FieldKind::Int16},
    {"ShieldFrameHeight", 70, 2, 1, FieldKind::Int16},
    {"PointGroup1X", 72, 2, 4, FieldKind::Int16},
    {"PointGroup1Y", 80, 2, 4, FieldKind::Int16},
    {"PointGroup2X", 88, 2, 4, FieldKind::Int16},
    {"PointGroup2Y", 96, 2, 4, FieldKind::Int16},
    {"PointGroup3X", 104, 2, 4, FieldKind::Int16},
    {"PointGroup3Y", 112, 2, 4, FieldKind::Int16},
    {"PointGroup4X", 120, 2, 4, FieldKind::Int16},
    {"PointGroup4Y", 128, 2, 4, FieldKind::Int16},
    {"SpinEllipseScales", 136, 2, 4, FieldKind::Int16},  // front x, front y, rear x, rear y
    {"SixteenValues", 144, 2, 16, FieldKind::Int16},
    {"Reserved", 176, 2, 8, FieldKind::Int16},
};
constexpr RecordLayout kShipAnimLayout{kResTypeShan, 192, kShipAnimFields};
static_assert(FieldsTile(kShipAnimLayout));

constexpr RecordField kMissionFields[] = {
    {"AvailabilityPlaceCode", 0, 2, 1, FieldKind::Int16},
    {"Unread2", 2, 2, 1, FieldKind::Int16},
    {"OfferPlace", 4, 2, 1, FieldKind::Int16},
    {"LegalRequirement", 6, 2, 1, FieldKind::Int16},
    {"CombatRatingRequirement", 8, 2, 1, FieldKind::Int16},
    {"OfferChance", 10, 2, 1, FieldKind::Int16},
    {"DestinationStellarCode", 12, 2, 1, FieldKind::Int16},
    {"ReturnStellarCode", 14, 2, 1, FieldKind::Int16},
    {"CargoTypeCode", 16, 2, 1, FieldKind::Int16},
    {"CargoQuantityCode", 18, 2, 1, FieldKind::Int16},
    {"PickupMode", 20, 2, 1, FieldKind::Int16},
    {"DropOffMode", 22, 2, 1, FieldKind::Int16},
    {"Copied24", 24, 2, 1, FieldKind::Int16},
    {"Unread26", 26, 2, 1, FieldKind::Int16},
    {"PayCode", 28, 4, 1, FieldKind::Int32},
    {"SpecialShipCount", 32, 2, 1, FieldKind::Int16},
    {"SpecialShipSystemCode", 34, 2, 1, FieldKind::Int16},
    {"SpecialShipDudeID", 36, 2, 1, FieldKind::Int16},
    {"SpecialShipGoal", 38, 2, 1, FieldKind::Int16},
    {"SpecialShipBehaviour", 40, 2, 1, FieldKind::Int16},
    {"SpecialShipNamesList", 42, 2, 1, FieldKind::Int16},
    {"SpecialShipStartMode", 44, 2, 1, FieldKind::Int16},
    {"MissionGovernmentID", 46, 2, 1, FieldKind::Int16},
    {"LegalReward", 48, 2, 1, FieldKind::Int16},
    {"SpecialShipSubtitlesList", 50, 2, 1, FieldKind::Int16},
    {"AcceptText", 52, 2, 1, FieldKind::Int16},
    {"BriefingText", 54, 2, 1, FieldKind::Int16},
    {"PickupText", 56, 2, 1, FieldKind::Int16},
    {"DropOffText", 58, 2, 1, FieldKind::Int16},
    {"SuccessText", 60, 2, 1, FieldKind::Int16},
    {"FailureText", 62, 2, 1, FieldKind::Int16},
    {"TimeLimit", 64, 2, 1, FieldKind::Int16},
    {"Abortable", 66, 2, 1, FieldKind::Int16},
    {"ShipGoalText", 68, 2, 1, FieldKind::Int16},
    {"Unread70", 70, 2, 1, FieldKind::Int16},
    {"LaterShipCount", 72, 2, 1, FieldKind::Int16},
    {"LaterShipDudeID", 74, 2, 1, FieldKind::Int16},
    {"LaterShipSystemCode", 76, 2, 1, FieldKind::Int16},
    {"Unread78", 78, 2, 1, FieldKind::Int16},
    {"Flags", 80, 2, 1, FieldKind::Flags16},
    {"MoreFlags", 82, 2, 1, FieldKind::Flags16},
    {"Unread84", 84, 2, 2, FieldKind::Int16},
    {"RefusalText", 88, 2, 1, FieldKind::Int16},
    {"ShipRequirement", 90, 2, 1, FieldKind::Int16},
    {"AvailabilityTest", 92, 255, 1, FieldKind::CString},
    {"AcceptExpression", 347, 255, 1, FieldKind::CString},
    {"RefuseExpression", 602, 255, 1, FieldKind::CString},
    {"SuccessExpression", 857, 255, 1, FieldKind::CString},
    {"FailureExpression", 1112, 255, 1, FieldKind::CString},
    {"AbortExpression", 1367, 255, 1, FieldKind::CString},
    {"RequirementWord1", 1622, 4, 1, FieldKind::Flags32},
    {"RequirementWord2", 1626, 4, 1, FieldKind::Flags32},
    {"DaysOnCompletion", 1630, 2, 1, FieldKind::Int16},
    {"ShipGoalExpression", 1632, 255, 1, FieldKind::CString},
    {"AcceptButtonText", 1887, 32, 1, FieldKind::CString},
    {"RefuseButtonText", 1919, 32, 1, FieldKind::CString},
    {"Unread1951", 1951, 1, 1, FieldKind::Bytes},
    {"OfferPriority", 1952, 2, 1, FieldKind::Int16},
    {"Unread", 1954, 2, 8, FieldKind::Int16},
};
constexpr RecordLayout kMissionLayout{kResTypeMisn, 1970, kMissionFields};
static_assert(FieldsTile(kMissionLayout));

constexpr RecordField kCharacterFields[] = {
    {"StartingMoney", 0, 4, 1, FieldKind::Int32},
    {"ShipClassID", 4, 2, 1, FieldKind::Int16},
    {"StartSystemIDs", 6, 2, 4, FieldKind::Int16},
    {"GovernmentIDs", 14, 2, 4, FieldKind::Int16},
    {"Standings", 22, 2, 4, FieldKind::Int16},
    {"StartingKillScore", 30, 2, 1, FieldKind::Int16},
    {"IntroPictureIDs", 32, 2, 4, FieldKind::Int16},
    {"IntroPictureSeconds", 40, 2, 4, FieldKind::Int16},
    {"IntroTextID", 48, 2, 1, FieldKind::Int16},
    {"StartExpression", 50, 256, 1, FieldKind::CString},
    {"Flags", 306, 2, 1, FieldKind::Flags16},
    {"StartDay", 308, 2, 1, FieldKind::Int16},
    {"StartMonth", 310, 2, 1, FieldKind::Int16},
    {"StartYear", 312, 2, 1, FieldKind::Int16},
    {"DatePrefix", 314, 16, 1, FieldKind::PString},
    {"DateSuffix", 330, 16, 1, FieldKind::PString},
    {"Unread", 346, 2, 8, FieldKind::Int16},
};
constexpr RecordLayout kCharacterLayout{kResTypeChar, 362, kCharacterFields};
static_assert(FieldsTile(kCharacterLayout));

constexpr RecordField kInterfaceFields[] = {
    {"Colour1", 0, 4, 1, FieldKind::Color},
    {"Colour2", 4, 4, 1, FieldKind::Color},
    {"RadarRectangle", 8, 2, 4, FieldKind::Int16},  // each rectangle: top, left, bottom, right
    {"Colour3", 16, 4, 1, FieldKind::Color},
    {"Colour4", 20, 4, 1, FieldKind::Color},
    {"ShieldBarRectangle", 24, 2, 4, FieldKind::Int16},
    {"Colour5", 32, 4, 1, FieldKind::Color},
    {"ArmourBarRectangle", 36, 2, 4, FieldKind::Int16},
    {"Colour6", 44, 4, 1, FieldKind::Color},
    {"ThirdBarRectangle", 48, 2, 4, FieldKind::Int16},
    {"Colour7", 56, 4, 1, FieldKind::Color},
    {"Colour8", 60, 4, 1, FieldKind::Color},
    {"NavigationRectangle", 64, 2, 4, FieldKind::Int16},
    {"WeaponRectangle", 72, 2, 4, FieldKind::Int16},
    {"TargetRectangle", 80, 2, 4, FieldKind::Int16},
    {"CargoRectangle", 88, 2, 4, FieldKind::Int16},
    {"FontName", 96, 64, 1, FieldKind::CString},
    {"FontSize", 160, 2, 1, FieldKind::Int16},
    {"SecondSize", 162, 2, 1, FieldKind::Int16},
    {"BackgroundPictureID", 164, 2, 1, FieldKind::Int16},
};
constexpr RecordLayout kInterfaceLayout{kResTypeIntf, 166, kInterfaceFields};
static_assert(FieldsTile(kInterfaceLayout));

constexpr RecordField kDebugSwitchFields[] = {
    {"Switches", 0, 2, 32, FieldKind::Int16},
};
constexpr RecordLayout kDebugSwitchLayout{kResTypeBug, 64, kDebugSwitchFields};
static_assert(FieldsTile(kDebugSwitchLayout));
