// The records of the universe and of the run-time pools. Every table is a
// fixed array reached by index (RecordTables.h); references between records
// are 16-bit table indexes, -1 none. The in-memory layout is ours: no file
// stores a copy of these structures, the loaders and the pilot file read and
// write them field by field.
//
// Each record holds the fields its loader and the game's rules use; widths
// follow the resource layouts, and a field filled from a resource shares its
// name with the field table entry it comes from (toolbox/RecordFields*.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolbox/QuickDraw.h"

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
    int16_t launchAngle;  // 0..359 the heading of ships leaving or arriving; also the sound
    int16_t systemIndex;  // the first system that lists it, -1 none ("system" is a poisoned name)
    int16_t sound;
    int16_t defenceDude;  // DudeType index, -1 none
    int16_t weapon;       // WeaponType index of the defence weapon, -1 none
    int16_t altGraphic;   // the stellar type shown while destroyed
    int16_t animDelay;
    int16_t frame0Bias;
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
    uint8_t defended;  // a ship defends it; rebuilt each step for the player's system
    Sprite* sprite;    // the stellar sprite bound to it, none
    // The animation survives rebinding; only a newly made sprite resets it.
    int16_t frameCount;
    int16_t currentFrame;
    int16_t nextFrame;
    float animTimer;    // frame steps toward the next frame
    float reloadTimer;  // frame steps until the defence weapon may fire
    int16_t burstCounter;
    uint8_t name[kShortNameSize];  // length-prefixed
    char onDominate[kExpressionSize];
    char onRelease[kExpressionSize];
    char onRegenerate[kExpressionSize];
    char onDestroy[kExpressionSize];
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
    int16_t personChances[8];  // 0..100
    int16_t fleets[8];
    int16_t fleetWeights[8];
    int16_t fleetCount;
    int16_t fleetChanceSum;
    int16_t initialShips;
    int16_t government;
    int16_t explored;
    int16_t asteroids;
    int16_t interference;
    int16_t obscurity;       // the haze: -1, 0 or 8..100
    uint16_t asteroidTypes;  // bit t: asteroid type t may appear
    int16_t baseSystem;
    int16_t nextEquivalent;
    int16_t dailyCounter;
    int16_t arrivalMessage;
    int16_t reinforcementFleet;
    int16_t reinforcementDelay;
    int16_t reinforcementInterval;  // game days
    int16_t reinforcementCounter;
    float reinforcementTimer;
    int16_t overlayCellX;
    int16_t overlayCellY;
    RecordColor backColor;
    uint16_t backColor555;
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
    int16_t sortKey;
    int16_t upgradeTo;
    int16_t bayShipClass;
    int16_t shipyardAvailability;
    int16_t hireAvailability;
    int16_t shipyardRoll;
    int16_t hireRoll;
    int32_t price;
    int32_t upgradePrice;
    int32_t escortSaleValue;
    uint16_t flags;
    uint16_t flags2;
    uint16_t flags3;
    uint16_t animFlags;
    int16_t animFrames;
    int16_t escortGroup;     // the escort type 0..3 (0 fighter)
    int16_t interceptValue;  // 80, 90 or 100 by escort type
    uint8_t cargoToOutfits;
    uint8_t available;  // the last result of the appearance expression; 0 while missing
    float hyperSpeed;
    float acceleration;
    float topSpeed;
    float turnRate;
    float shieldRecharge;
    float armourRecharge;
    float chargeDecay;
    int16_t chargeCapacity;
    int16_t fuel;
    int16_t fuelRegeneration;
    int16_t outfitSpace;  // with the mass of the default equipment added
    int16_t slotLimit1;   // guns
    int16_t slotLimit2;   // turrets
    int16_t deathDelay;
    int16_t smallExplosion;
    int16_t finalExplosion;
    int16_t deathExplosions;
    int16_t displayedSize;
    int16_t crew;
    int16_t scaleSpread;  // 1..50 percent
    uint32_t contributeBits[2];
    uint32_t requireBits[2];
    int16_t defaultOutfits[8];
    int16_t defaultOutfitCounts[8];
    int16_t defaultWeaponCounts[256];
    int16_t defaultAmmo[256];
    int16_t spriteSourceClass;
    // From the class's shän record (ship sprite loading).
    int16_t rotationFrames;  // frames per set: one full turn
    int16_t baseSetsInUse;
    int16_t alternateSetsInUse;  // 0 without alternate frames
    int16_t baseTransparency;
    int16_t animationDelay;
    float weaponGlowDecay;
    int16_t blinkMode;  // running lights; set only with a light sprite
    int16_t blinkValues[4];
    int16_t mountPoints[4][4][2];  // four groups of four (x, y)
    int16_t mountHeights[16];
    float spinScales[4];  // front x, front y, rear x, rear y
    int16_t* spinAngles;  // rotationFrames headings of the drawn frames; null when the class has none
    int16_t targetPictureClass;
    int16_t shipyardPicture;
    uint8_t name[kRecordNameSize];
    uint8_t subtitle[kRecordNameSize];  // the target-panel name
    char availabilityTest[kExpressionSize];
    char appearanceTest[kExpressionSize];
    char onPurchase[kExpressionSize];
    char onCapture[kExpressionSize];
    char onRetire[kExpressionSize];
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
    int16_t burstReload;
    int16_t beamLength;
    float range;
    uint16_t flags;  // bits in WeaponFlags.h
    uint16_t flags2;
    uint16_t flags3;
    uint16_t flags4;
    uint16_t colors[4];  // 5:5:5: beam and glow (beam guidances only), hit spark, charge
    int16_t lifetime;
    float speed;
    int16_t inaccuracy;
    int16_t explosionType;
    int16_t smokeGraphic;
    int16_t period;
    int16_t particleCount;
    int16_t particleSpeed;
    int16_t particleLifeMin;
    int16_t particleLifeMax;
    RecordColor particleColor;
    int16_t beamWidth;
    int16_t glowStep;
    RecordColor beamColor;
    RecordColor glowColor;
    int16_t subCount;
    int16_t subType;  // WeaponType index, -1 none
    int16_t subAngle;
    int16_t subLimit;
    int16_t launchFrameTime;
    int16_t hitSparkCount;
    int16_t hitSparkLife;
    float hitSparkSpeed;
    int16_t value;
    int16_t burstCount;
    int16_t jamming[4];  // 0..100
    int16_t durability;
    float turnRate;
    int16_t segmentDensity;
    int16_t beamJitter;
    struct {
        uint16_t color;  // 5:5:5
        float speed;
    } particleShades[8];
};

struct OutfitType {
    int16_t techLevel;
    int16_t group;  // loot kind
    int16_t availability;
    int16_t dailyRoll;
    uint16_t flags;
    int16_t mass;
    int16_t modifierType[4];
    int16_t modifierValue[4];
    int16_t maximum;
    int16_t govtRule;
    int32_t price;
    int16_t sortKey;     // outfitter order
    int16_t contraband;  // illegality bits
    int16_t listedAs;    // the group: the first outfit with the same singular name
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
    int16_t aiType;            // below 1: each ship takes its class's own
    uint16_t bootyFlags;       // the dude's flags word
    uint16_t chatterFlags;     // its second flags word
    int16_t shipClasses[16];   // class indexes, -1 none
    int16_t classWeights[16];  // the chance of each class entry
};

constexpr int kGovtHailNameSize = 17;  // length-prefixed, at most 16 characters
constexpr int kGovtLongNameSize = 65;  // at most 64 characters

struct Government {
    uint8_t exists;
    uint16_t flags;
    uint16_t flags2;
    int16_t voice;          // 0..7, -1 none
    int16_t voiceModifier;  // 0 or 1, -1 none
    int16_t tolerance;
    int16_t initialRecord;
    int16_t scanFine;
    uint16_t scanMask;        // illegal-cargo mask
    int16_t crimePenalty[8];  // crime kinds 0..4
    int16_t classes[4];
    int16_t allyClasses[4];
    int16_t enemyClasses[4];
    RecordColor color1;
    uint8_t color[3];  // colour 1's 8-bit channels (star map)
    RecordColor shipColor;
    int16_t jamming[4];   // 0..100
    int16_t interfaceId;  // an ïntf ID, -1 none
    int16_t newsPicture;  // a PICT ID, -1 none
    float retreatOdds;    // the odds threshold, at least 0.01
    float speedFactor;    // at least 1.0
    uint32_t requireBits[2];
    uint8_t outfitFriendly;
    uint8_t reinforcementBlocked;
    uint8_t rankPrivilege[2];
    uint8_t name[kShortNameSize];  // length-prefixed, at most 31 characters
    uint8_t hailName[kGovtHailNameSize];
    uint8_t panelName[kGovtHailNameSize];
    uint8_t longName[kGovtLongNameSize];
};

constexpr int kPersonShipNameSize = 65;  // length-prefixed, at most 64 characters

struct Person {
    uint8_t exists;
    uint8_t available;  // alive
    uint8_t enabled;    // may appear now; the story state decides
    uint8_t grudge;
    uint8_t met;  // the player has met the person
    int16_t systemCode;
    int16_t shipClass;
    int16_t government;
    int16_t aiType;
    int16_t aggression;  // temperament
    uint16_t flags;
    uint16_t flags2;
    int16_t hailText;     // hail quote, -1 none
    int16_t commText;     // dialog text number
    int16_t commPicture;  // hail PICT ID, -1 none
    int16_t fleeShield;   // the person's value, a percentage
    float multiplier;     // strength multiplier
    int32_t money;        // boarding value
    int16_t bootyGroup;   // loot kind, -1 none
    int16_t bootyChance;  // percent, 0..100
    int16_t bootyCount;
    int16_t linkedMission;  // mission index, -1 none
    int16_t counters[2];
    int16_t nameGroup;     // the index of the person heading its group
    uint8_t shipColor[3];  // 5-bit red, green, blue
    int16_t weaponCounts[256];
    int16_t weaponAmmo[256];
    uint8_t name[kShortNameSize];  // length-prefixed, at most 30 characters
    uint8_t shipName[kPersonShipNameSize];
    char activation[kExpressionSize];
};

struct Disaster {
    uint8_t active;  // the resource was loaded
    int16_t stellar;
    int16_t configuredStellar;  // the stellar ID of the data; -1 a random stellar
    int16_t commodity;          // 0..5, -1 none
    int16_t priceDelta;
    int16_t remaining;  // running counter
    int16_t chance;
    int16_t duration;
    uint8_t name[kRecordNameSize];
    char startTest[kExpressionSize];
};

struct Nebula {
    uint8_t defined;
    uint8_t active;
    uint8_t explored;
    int16_t mapX;
    int16_t mapY;
    int16_t mapWidth;
    int16_t mapHeight;
    char activation[kExpressionSize];
    char onExplore[kExpressionSize];
};

struct ExplosionType {
    uint8_t exists;
    int16_t graphic;
    int16_t sound;
    float frameAdvance;
};

struct Fleet {
    uint8_t exists;
    uint8_t active;  // may appear now: set at load until its appearance expression decides
    int16_t leaderClass;
    int16_t escortClasses[4];  // -1 none
    int16_t escortMin[4];
    int16_t escortMax[4];
    int16_t government;
    int16_t linkSystem;  // system code
    int16_t quoteList;   // STR# ID, 0 none
    uint16_t flags;
    char activation[kExpressionSize + 1];  // its field holds 256 characters
};

struct JunkType {
    uint8_t exists;
    int16_t soldAt[8];  // stellar indexes, -1 none
    int16_t boughtAt[8];
    int16_t basePrice;
    int16_t value;
    int16_t held;
    uint16_t contraband;  // illegality bits
    uint16_t flags;
    uint8_t name[kRecordNameSize];      // length-prefixed, at most 63 characters
    char messageName[kRecordNameSize];  // text A
    char textB[kRecordNameSize];
    char soldAtTest[kExpressionSize];    // expression A
    char boughtAtTest[kExpressionSize];  // expression B
};

struct Cron {
    uint8_t active;   // running
    uint8_t defined;  // the resource was loaded
    int16_t firstYear;
    int16_t firstMonth;
    int16_t firstDay;
    int16_t lastYear;
    int16_t lastMonth;
    int16_t lastDay;
    int16_t chance;
    int16_t duration;
    int16_t preHoldoff;   // start delay
    int16_t postHoldoff;  // after-end days
    int16_t daysLeft;
    int16_t countdown;
    uint16_t flags;
    uint32_t contributeBits[2];
    uint32_t requireBits[2];
    int16_t newsGovernments[4];  // government indexes, -1 none
    int16_t newsLists[4];        // the paired values, at least -1
    int16_t independentNews;     // the cron's value
    char enableOn[kExpressionSize];
    char onStart[kExpressionSize];
    char onEnd[kExpressionSize];
};

struct Rank {
    uint8_t active;
    uint8_t defined;
    int16_t index;
    int16_t government;
    int16_t priceModifier;  // percent, at least 1
    int16_t weight;         // the rank's value
    int32_t salary;
    int32_t salaryCap;
    uint16_t flags;
    uint32_t contributeBits[2];
    char name[kRecordNameSize];        // zero-terminated, at most 127 characters
    char title[kRecordNameSize];       // text A
    char shortTitle[kRecordNameSize];  // text B
};

struct AsteroidType {
    int16_t strength;
    float spinFactor;
    int16_t cargoKind;  // 0..6 or 1000..1127, -1 none
    int16_t cargoAmount;
    int16_t debrisCount;
    int16_t debrisColor;       // 5:5:5
    int16_t fragmentKinds[2];  // 0..15, -1 none
    int16_t fragmentCount;
    int16_t explosionType;  // 0..63 or 1000..1063, -1 none
    int16_t mass;
};

// The first cölr record: colours, fonts and values of the game screens.
constexpr int kInterfaceColorCount = 15;
struct InterfaceColorSet {
    RecordColor colors[kInterfaceColorCount];  // colours 1-15
    int16_t fontA;                             // font numbers
    int16_t fontSizeA;
    int16_t fontB;
    int16_t fontSizeB;
    int16_t rect[4];  // top, left, bottom, right
    int16_t values12[12];
    int16_t values4[4];
    int16_t values6[6];
};

// Run-time pools. Each record but the beam begins with its sprite, created once
// by sprite configuration.

// Explosions, smoke and pods: one record shape for three pools, each using
// the fields of its kind.
struct EffectEntry {
    Sprite* sprite;
    float x;
    float y;
    int16_t kind;         // explosions: ExplosionType row; smoke: frame-sequence kind
    float framePosition;  // explosions and smoke: below 0 free, -1 when freed
    float delay;          // explosions: frame steps before it shows; smoke: 0
    float dx;             // pods: motion per frame step
    float dy;
    float life;  // pods: frame steps left; below 0 free
};

// A beam weapon's line, drawn straight into the world's frames; segments are
// in view pixels.
struct BeamObject {
    Point start;  // the segment to draw
    Point end;
    Point previousStart;  // the segment drawn last frame, to erase
    Point previousEnd;
    int16_t life;         // frames: 0 or more drawn, -1 erased once more, below -1 free
    int16_t fadeStep;     // counts up while a fading weapon lingers after its life
    int16_t weapon;       // WeaponType index
    int16_t owner;        // ship slot, -1 none
    int16_t target;       // ship slot, or shot slot for target kind 1; -1 none
    int16_t mountPoint;   // 0..3, -1 none
    int16_t mountSet;     // the weapon's mount kind
    int16_t targetKind;   // 1 a shot, -1 a ship
    uint8_t disableOnly;  // its hits never take armour below 1
};

struct AsteroidObject {
    Sprite* sprite;
    float x;
    float y;
    float dx;  // change per frame step
    float dy;
    float frame;        // the sprite frame shown
    float spin;         // frames per step; negative turns the other way
    int16_t hitPoints;  // below -31999 destroyed
    int16_t type;       // AsteroidType index 0..15
    uint8_t inUse;
};

struct CargoBox {
    Sprite* sprite;
    float x;
    float y;
    float dx;  // change per frame step
    float dy;
    float life;           // frame steps; free below -1.0, -2.0 at start
    float spinAngle;      // 0 up to 36, the sprite frame shown
    int16_t systemIndex;  // ("system" is a poisoned name)
    int16_t kind;         // box graphic: 0 jettisoned, asteroid type / 4 + 1
    int16_t spin;         // -1, 0 or +1 frames per step
    int16_t commodity;    // 0..5 a commodity, 1000..1127 a special cargo
    uint8_t collectable;
};

// A shot whose life falls to 0 or less is finished (-1.0); its slot is taken
// again only below -1.0 (-2.0 finished, -32000.0 dropped without its end).
struct ShotObject {
    Sprite* sprite;
    float x;
    float y;
    float dx;  // per frame step
    float dy;
    float life;         // frame steps
    float periodTimer;  // -1.0 when the weapon has no period
    float animTimer;
    float heading;    // degrees 0..360
    float fadeLevel;  // 0..32
    int16_t weapon;
    int16_t target;  // ship slot, or an asteroid in asteroid mode; -1 none
    int16_t owner;   // ship slot, -1 fired by no ship
    int16_t systemIndex;
    int16_t specialCode;  // 0 normal, 1 asteroid mode, 999 wandering, 998 target lost
    int16_t periodCount;
    int16_t animFrame;
    int16_t generation;  // 0 fired, a parent's + 1 for a sub-munition
    int16_t jamming[4];  // vulnerability 0..100 per jamming kind
    int16_t hitPoints;   // 0 cannot be shot down
    int16_t interceptRoll;
    uint8_t disableOnly;  // its hits never take armour below 1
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
// file byte for byte, so each is kept as its byte image and every field is
// read and written at its fixed offset, little-endian, whatever the host. The
// fields themselves are named in game/missions/ActiveMissions.h.
constexpr int kActiveMissionSize = 2278;
constexpr int kActiveMissionStateSize = 20;

// How a field of such an image reads: its offset and its kind.
struct SlotWord {  // signed 16-bit
    int offset;
};
struct SlotFlags {  // unsigned 16-bit
    int offset;
};
struct SlotLong {  // signed 32-bit
    int offset;
};
struct SlotByte {
    int offset;
};
struct SlotText {  // length-prefixed, at most size - 1 characters
    int offset;
    int size;
};
struct SlotExpression {  // zero-terminated within its 255 bytes
    int offset;
};
struct SlotDate {  // year, month and day, 16-bit each
    int offset;
};
struct GameDate;

struct ActiveMission {
    uint8_t bytes[kActiveMissionSize];

    int16_t get(SlotWord f) const;
    uint16_t get(SlotFlags f) const;
    int32_t get(SlotLong f) const;
    uint8_t get(SlotByte f) const;
    std::string get(SlotText f) const;
    std::string get(SlotExpression f) const;
    void set(SlotWord f, int16_t value);
    void set(SlotFlags f, uint16_t value);
    void set(SlotLong f, int32_t value);
    void set(SlotByte f, uint8_t value);
    void set(SlotText f, std::string_view text);  // cut to the field
    void set(SlotExpression f, std::string_view text);
};
struct ActiveMissionState {
    uint8_t bytes[kActiveMissionStateSize];

    uint8_t get(SlotByte f) const;
    uint16_t get(SlotFlags f) const;
    GameDate get(SlotDate f) const;
    void set(SlotByte f, uint8_t value);
    void set(SlotFlags f, uint16_t value);
    void set(SlotDate f, const GameDate& date);
};
