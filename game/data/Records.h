// The records of the universe and of the run-time pools. Every table is a
// fixed array reached by index (RecordTables.h); references between records
// are 16-bit table indexes, -1 none. The in-memory layout is ours: no file
// stores a copy of these structures, the loaders and the pilot file read and
// write them field by field.
//
// Each record holds the fields its loader and the game's rules use; names and
// widths follow the resource layouts.
#pragma once

#include <cstdint>

struct Sprite;

constexpr int kRecordNameSize = 256;  // a length-prefixed name
constexpr int kShortNameSize = 32;    // stellar and system names: at most 31 characters
constexpr int kExpressionSize = 256;  // a zero-terminated control-bit expression

struct RecordColor {  // 16-bit channels, byte x 256 from a resource's 0x00RRGGBB
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};

struct Stellar {
    int16_t index;
    uint8_t exists;
    uint8_t active;
    int16_t x;
    int16_t y;
    int16_t graphic;  // stellar type
    uint32_t flags;
    uint16_t flags2;
    int16_t tribute;
    int16_t techLevel;
    int16_t specialTech[8];
    int16_t extraValues[8];
    int16_t government;
    int16_t minLegal;
    int16_t landscapePicture;
    int16_t launchAngle;
    int16_t system;
    int16_t sound;
    int16_t defences[8];
    int16_t defenceCount;
    int16_t defenceSetting;
    int32_t strength;
    int32_t maxStrength;
    int16_t regenDays;
    int16_t regenCountdown;
    int16_t explosionType;
    int16_t gravity;
    int16_t gateLinks[8];
    int16_t dominatedDays;
    int16_t dailyCount;
    int32_t dailyTotal;
    int32_t landingFee;
    uint8_t dominated;
    uint8_t hostile;
    Sprite* sprite;
    uint8_t name[kShortNameSize];  // length-prefixed
    char onDominate[kExpressionSize];
    char onRelease[kExpressionSize];
    char onRegenerate[kExpressionSize];
};

struct StarSystem {
    uint8_t defined;
    uint8_t active;
    uint8_t mapShown;
    int16_t x;
    int16_t y;
    int16_t links[16];
    int16_t stellars[16];
    int16_t dudes[8];
    int16_t dudeWeights[8];
    int16_t persons[8];
    int16_t fleets[8];
    int16_t fleetWeights[8];
    int16_t fleetCount;
    int16_t government;
    int16_t explored;
    int16_t asteroids;
    int16_t interference;
    int16_t obscurity;
    int16_t baseSystem;
    int16_t nextEquivalent;
    int16_t dailyCounter;
    int16_t arrivalMessage;
    int16_t reinforcementFleet;
    int16_t reinforcementDelay;
    float reinforcementTimer;
    int16_t overlayCellX;
    int16_t overlayCellY;
    RecordColor backColor;
    uint8_t name[kShortNameSize];  // length-prefixed
    char visibility[kExpressionSize];
};

struct ShipClass {
    int16_t techLevel;
    int16_t aiType;
    int16_t government;
    int16_t commGovernment;
    int16_t cargoSpace;
    int16_t mass;
    int32_t maxShield;
    int32_t maxArmour;
    int16_t strength;
    int16_t shipyardOrder;
    int16_t upgradeClass;
    int16_t bayShipClass;
    int16_t shipyardAvailability;
    int16_t hiringAvailability;
    int16_t shipyardRoll;
    int16_t hiringRoll;
    int32_t price;
    int32_t upgradePrice;
    int32_t escortSaleValue;
    uint16_t flags;
    uint16_t flags2;
    uint16_t flags3;
    uint16_t animFlags;
    int16_t animFrames;
    int16_t escortGroup;
    uint8_t cargoToOutfits;
    float hyperSpeed;
    uint32_t contributeBits[2];
    uint32_t requireBits[2];
    int16_t defaultOutfits[8];
    int16_t defaultOutfitCounts[8];
    int16_t defaultWeaponCounts[256];
    int16_t defaultAmmo[256];
    int16_t spriteSourceClass;
    float spinScales[4];
    int16_t targetPictureClass;
    int16_t shipyardPicture;
    uint8_t name[kRecordNameSize];
    uint8_t subtitle[kRecordNameSize];
    char availabilityTest[kExpressionSize];
};

// The four flags words are numbered in the order they stand in the resource.
struct WeaponType {
    float reloadTime;
    int16_t guidance;
    int16_t ammoType;
    int16_t ammoPerLauncher;
    int16_t graphic;
    int16_t sound;
    int16_t armourDamage;
    int16_t shieldDamage;
    int16_t recoil;
    int16_t safetyDistance;
    int16_t blastRadius;
    int16_t chargePerHit;
    int16_t mountKind;
    uint16_t shotsPerUnit;
    int16_t burstReload;
    int16_t beamLength;
    float range;
    uint16_t flags;
    uint16_t flags2;
    uint16_t flags3;
    uint16_t flags4;
    uint16_t chargeFlags;
    uint32_t effectBits;
    uint16_t colors[4];
};

struct OutfitType {
    int16_t techLevel;
    int16_t group;
    int16_t availability;
    int16_t dailyRoll;
    uint16_t flags;
    int16_t mass;
    int16_t modifierType[4];
    int16_t modifierValue[4];
    int16_t maximum;
    int16_t govtRule;
    int32_t price;
    int16_t sortKey;
    int16_t contraband;
    int16_t listedAs;
    uint8_t keptOnShipChange;
    uint32_t contributeBits[2];
    uint32_t requireBits[2];
    uint8_t name[kRecordNameSize];  // length-prefixed, at most 63 characters
    char availabilityTest[kExpressionSize];
    char onPurchase[kExpressionSize];
    char onSell[kExpressionSize];
};

struct DudeType {
    uint8_t exists;
    int16_t government;
    int16_t aiType;
    uint16_t bootyFlags;
    uint16_t chatterFlags;
    int16_t shipClasses[16];
    int16_t classWeights[16];
};

struct Government {
    uint8_t exists;
    uint16_t flags;
    uint16_t flags2;
    int16_t voice;
    int16_t tolerance;
    int16_t initialRecord;
    int16_t scanFine;
    uint16_t scanMask;
    int16_t crimePenalty[8];
    int16_t classes[4];
    int16_t allyClasses[4];
    int16_t enemyClasses[4];
    int16_t shipColor[3];
    uint16_t color[3];
    int16_t newsPicture;
    float retreatOdds;
    uint32_t requireBits[2];
    uint8_t outfitFriendly;
    uint8_t reinforcementBlocked;
    uint8_t rankPrivilege[2];
    uint8_t name[kRecordNameSize];
};

struct Person {
    uint8_t exists;
    uint8_t available;
    uint8_t grudge;
    int16_t shipClass;
    int16_t government;
    int16_t aiType;
    int16_t aggression;
    uint16_t flags;
    uint16_t flags2;
    int16_t hailText;
    int16_t commText;
    int16_t commPicture;
    int16_t fleeShield;
    float multiplier;
    int32_t money;
    int16_t bootyGroup;
    int16_t bootyChance;
    int16_t bootyCount;
    int16_t linkedMission;
    int16_t counters[2];
    uint8_t name[kRecordNameSize];
};

struct Disaster {
    uint8_t active;
    int16_t stellar;
    int16_t configuredStellar;
    int16_t commodity;
    int16_t priceDelta;
    int16_t remaining;
    int16_t chance;
    int16_t duration;
    uint8_t name[kRecordNameSize];
};

struct Nebula {
    uint8_t defined;
    uint8_t active;
    uint8_t explored;
    int16_t mapX;
    int16_t mapY;
    int16_t mapWidth;
    int16_t mapHeight;
    char onExplore[kExpressionSize];
};

struct ExplosionType {
    uint8_t exists;
    int16_t graphic;
    int16_t sound;
    int16_t frameAdvance;
};

struct Fleet {
    uint8_t exists;
    int16_t leaderClass;
    int16_t escortClasses[4];
    int16_t escortMin[4];
    int16_t escortMax[4];
    int16_t government;
    int16_t linkSystem;
};

struct JunkType {
    uint8_t exists;
    int16_t soldAt[8];
    int16_t boughtAt[8];
    int16_t basePrice;
    int16_t held;
    int16_t contraband;
    uint16_t flags;
    uint8_t name[kRecordNameSize];
    char messageName[kRecordNameSize];
    char soldAtTest[kExpressionSize];
    char boughtAtTest[kExpressionSize];
};

struct Cron {
    uint8_t active;
    uint8_t defined;
    int16_t firstYear;
    int16_t firstMonth;
    int16_t firstDay;
    int16_t lastYear;
    int16_t lastMonth;
    int16_t lastDay;
    int16_t chance;
    int16_t duration;
    int16_t preHoldoff;
    int16_t postHoldoff;
    int16_t daysLeft;
    int16_t countdown;
    uint16_t flags;
    uint32_t contributeBits[2];
    uint32_t requireBits[2];
    int16_t newsGovernments[4];
    int16_t newsLists[4];
    int16_t independentNews;
    char enableOn[kExpressionSize];
    char onStart[kExpressionSize];
    char onEnd[kExpressionSize];
};

struct Rank {
    uint8_t active;
    uint8_t defined;
    int16_t index;
    int16_t government;
    int16_t priceModifier;
    int16_t weight;
    int32_t salary;
    int32_t salaryCap;
    uint16_t flags;
    uint32_t contributeBits[2];
    char name[kRecordNameSize];
    char title[kRecordNameSize];
    char shortTitle[kRecordNameSize];
};

struct AsteroidType {
    int16_t strength;
    float spinFactor;
    int16_t explosionType;
    int16_t debrisColor;  // 5:5:5
};

// Run-time pools. Each record but the beam begins with its sprite, created once
// by sprite configuration.

// Explosions, smoke and pods.
struct EffectEntry {
    Sprite* sprite;
    int16_t framePosition;  // -1 free (explosions and smoke)
    int16_t value;
    float life;  // pods: -1.0 free
    float x;
    float y;
    float dx;
    float dy;
};

struct BeamObject {
    float life;  // free below -1
    int16_t owner;
    int16_t weapon;
    float x;
    float y;
    float endX;
    float endY;
};

struct AsteroidObject {
    Sprite* sprite;
    uint8_t inUse;
    int16_t type;
    float x;
    float y;
    float dx;
    float dy;
    float strength;
};

struct CargoBox {
    Sprite* sprite;
    float life;  // -2.0 free
    int16_t commodity;
    int16_t amount;
    float x;
    float y;
    float dx;
    float dy;
};

// A shot whose life falls to 0 or less is finished (-1.0); its slot is taken
// again only below -1.0.
struct ShotObject {
    Sprite* sprite;
    float life;
    int16_t weapon;
    int16_t owner;
    int16_t target;
    float x;
    float y;
    float dx;
    float dy;
    float heading;
};

struct StarfieldTable {
    Sprite* sprite;
    uint8_t visible;
    int16_t frame;
    float depthFactor;
    float x;
    float y;
};

// The player's running missions and their flags are written into the pilot
// file byte for byte: the mission engine reads and writes their fields at
// fixed little-endian offsets of these images.
constexpr int kActiveMissionSize = 2278;
constexpr int kActiveMissionStateSize = 20;
struct ActiveMission {
    uint8_t bytes[kActiveMissionSize];
};
struct ActiveMissionState {
    uint8_t bytes[kActiveMissionStateSize];
};
