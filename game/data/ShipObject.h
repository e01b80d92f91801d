// One ship present in play. The table holds 64 slots; slot 0 is always the
// player's ship, which also carries the player's money. A slot is live while
// active is set; every per-frame pass scans all 64.
//
// Fields stand in the record's order; the start value of each (given to every
// slot by InitObjects) is in its comment where it has one.
#pragma once

#include <cstdint>

struct Sprite;

constexpr int kShipWeaponEntries = 256;  // one per WeaponType index

struct ShipWeaponEntry {
    int16_t count;       // 0
    int16_t ammo;        // 0
    float reload;        // frames until the weapon may fire again; 0
    int16_t burstCount;  // shots of the current burst; 0
};

struct ShipObject {
    Sprite* baseSprite;        // hull; none
    Sprite* glowSprite;        // engine glow; none
    Sprite* lightSprite;       // running lights; none
    Sprite* weaponGlowSprite;  // none
    Sprite* alternateSprite;   // alternate hull frames; none
    Sprite* shieldSprite;      // shield flash; none
    float x;
    float y;
    float vx;  // change per frame step
    float vy;
    float thrust;              // acceleration asked for this frame
    float speedLimit;          // arrival speed: < 0 arriving from hyperspace, > 0 a cap, 0 none
    float fuel;                // a jump needs 100; 100
    float deathTimer;          // frames; > 0 while dying; 0
    float classScale;          // 1.0
    float heading;             // degrees 0..360, 0 up, clockwise; 0
    float speed;               // along the heading, for ships with special motion
    float waitTimer;           // > 0 holds still (the AI's countdown; the player's lock-out); 0
    float jumpTimer;           // hyperspace state: > 0 jumping, -999 arriving; 0
    float shield;              // 0
    float armour;              // 0
    float charge;              // ionisation; slows the ship; 0
    float lightLevel;          // 0..32; 0
    float cloakLevel;          // 0..32; 0
    int16_t desiredHeading;    // whole degrees; 0
    int16_t navMode;           // -1 idle, 2 landing, 3 hyperspace, 4 gate chosen; -1
    int16_t navTarget;         // Stellar index or a leader slot; -1
    int16_t target;            // ship slot, -1 none, -2 the leader's target; -1
    int16_t secondaryWeapon;   // WeaponType index; -1
    int16_t systemIndex;       // StarSystem index; -1 (player 0) ("system" is a poisoned name)
    int16_t shipClass;         // ShipClass index; 0
    int16_t dude;              // DudeType index
    int16_t cargo[6];          // 0
    int16_t slot;              // the slot's own index
    int16_t aiType;            // 1..6; 5 follower, 6 escort; 0
    int16_t missionExtraLink;  // link of an extra mission ship
    int16_t defendedStellar;   // -1
    int16_t formationIndex;    // -1
    int16_t lastStellar;       // -2 none yet
    int16_t previousSystem;    // system being left; -1 (player)
    int16_t damageTally;  // raised by damage; the AI's provocation: a non-combat ship reacts while above 0
    int16_t government;  // -1 none
    int16_t leader;      // 0 the player, -1 none; -1
    int32_t credits;     // the player's money in slot 0; 0
    uint32_t jumpStartTick;  // stamped when a jump-out starts
    uint32_t secondaryFireTick;  // last secondary firing attempt; a folding class reopens 45 ticks after
    uint32_t lastHailTick;
    uint32_t ionColor;       // pixel value tinting the hull while charged; 0
    uint32_t attachedStamp;  // tick when the speed match began
    uint8_t active;          // in use: the slot holds a ship; 0
    uint8_t boarded;         // boarded, hailed or launched as a defender; 0
    uint8_t fireSecondary;
    uint8_t hiredEscort;
    uint8_t hailedOnce;    // has hailed the player
    uint8_t trait;         // decided at creation
    uint8_t keptFlags[2];  // kept in the pilot file
    uint8_t hasEscorts;    // has escorts in formation
    uint8_t formationLinked;
    uint8_t formationDirty;  // re-arrange the formation
    uint8_t scoopEnabled;
    uint8_t beingBoarded;
    ShipWeaponEntry weapons[kShipWeaponEntries];  // all 0
    int16_t aiGoal;
    int16_t aiBehaviour;
    int16_t aggression;      // temperament
    int16_t shotsAimedAt;    // live shots aiming at it
    int16_t person;          // Person index, -1
    int16_t missionSlot;     // ActiveMission slot, -1
    int16_t engineGlow;      // 0..32
    int16_t blinkCount;      // 0
    int16_t cloakDirection;  // +1 rising, -1 falling, -2, 0; 0
    int16_t attachedTo;   // speed-match partner slot, -1
    int16_t captureKind;  // -1; 0 escort, 1 hired escort, 2 other; -1
    float animTimer;      // animation phase
    float bank;           // -8..8; the fold timer of folding classes; 0
    float fireFlash;      // weapon glow, falls to -1; 0
    float blinkTimer;
    float shieldFlash;  // falls one step a frame; 0
    int16_t alternateSet;
    int16_t animFrame;  // animation frame set
    int16_t bankFrame;  // -1, 0, 1; 0
    int16_t foldState;  // +1 unfolding, -1 folding, 0 still; 0 (the AI's animation state)
    int16_t foldSet;    // starts at the class's set count - 1; 0 (the AI's animation frame)
    int16_t podCountdown;
    int16_t wingLink;         // lower slot of the same side this one keeps formation with; -1
    int16_t deathExplosions;  // remaining death explosions
    int16_t formationLink;    // an escort's current order or role; -1
    float provocation;        // the player's hits raise it; decays; 0
    float aiOdds;             // rolling combat odds; -1 recompute
    float fuelRegenCache;     // -1 recompute
    int16_t fuelRegenComputed;
    int16_t cloakSight[3];  // -1 not worked out
    int16_t colorIndex;
    int16_t cachedAttributes[5];  // 0x8000 not yet computed
    int16_t formationLeader;      // slot whose formation the ship is a member of; -1 none

    // Run-time state of the AI, the player's rules and the ship display.
    int16_t voice;       // voice set 0 or 1
    float searchTimer;   // -1 idle
    int16_t targetMode;  // 1 a ship; 1
    uint8_t hasOrders;
    uint8_t sellAtShipyard;
    uint8_t upgradeAtShipyard;
    int16_t mountCursor[4];   // next mount point per mount kind
    int16_t scannerFlags[2];  // -1 not yet computed
    float hitAccumulator;
    int16_t lastInspected;  // -1 none
    int16_t missionTag;     // -1 unless placed by a mission
    int16_t leadWeapon;     // -1 none
    int16_t veerHeading;
    float formationPoint[2];  // the member's slot point in its formation
};
