// Ships of the sample universe in the real frame update, seeded, one frame
// step a frame: fresh ships of the sample's dudes and classes placed at rest,
// run until a condition holds, and a jump's timing checked.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "game/ai/AIGoals.h"
#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/player/SoundPlay.h"
#include "game/ships/ShipCreation.h"
#include "platform/Ticks.h"
#include "tests/ships/FlightFixture.h"

// The sample's dudes and classes.
constexpr int16_t kConcordPatrol = 0;
constexpr int16_t kGuildTraders = 1;
constexpr int16_t kReaverRaiders = 2;
constexpr int16_t kWren = 0;
constexpr int16_t kKestrel = 1;
constexpr int16_t kHalberd = 2;
constexpr int16_t kCaravel = 3;
constexpr int16_t kCutter = 4;
constexpr int16_t kGnat = 5;
constexpr int16_t kGnatBay = 6;
// Far enough from the system's centre that a jump needs no run-up.
constexpr float kOpenSpace = 2500.0f;
constexpr int kLongEnough = 3000;  // frames: every errand here ends well before

// The player alone and at rest in the start system, the seed fixed.
class AIFlightScene : public FlightTest {
public:
    void SetUp() override
    {
        FlightTest::SetUp();
        if (HasFatalFailure()) return;
        for (int16_t slot = 1; slot < kShipSlots; ++slot) Ships[slot].active = 0;
        Ships[0].vx = Ships[0].vy = 0.0f;
        RandomSeed = kSeed;
    }

    // A ship of the dude at rest at the offset from the player, flying for
    // nobody.
    static int16_t MakeBeside(int16_t dude, float dx, float dy)
    {
        const int16_t slot = CreateShipFromDude(dude, GetCurrentSystem(), 8, true);
        EXPECT_GT(slot, 0);
        if (slot <= 0) return -1;
        ShipObject& ship = Ships[slot];
        ship.leader = -1;
        ship.x = Ships[0].x + dx;
        ship.y = Ships[0].y + dy;
        ship.vx = ship.vy = ship.thrust = 0.0f;
        ship.jumpTimer = ship.speedLimit = 0.0f;
        return slot;
    }
};

class AISceneTest : public AIFlightScene {
public:
    void SetUp() override
    {
        AIFlightScene::SetUp();
        if (HasFatalFailure()) return;
        // No sounds are loaded here: a jump spools for the time the game
        // gives a missing spool sound.
        savedSpool_ = SpoolTicks[0];
        SpoolTicks[0] = kDefaultSpoolTicks;
    }
    void TearDown() override
    {
        SpoolTicks[0] = savedSpool_;
        FlightTest::TearDown();
    }

    // A fresh ship of the dude and class at rest at (x, y), idle, heading up.
    static int16_t Make(int16_t dude, int16_t shipClass, float x, float y)
    {
        const int16_t slot = CreateShipFromDude(dude, GetCurrentSystem(), 8, true);
        EXPECT_GT(slot, 0);
        if (slot <= 0) return -1;
        ShipObject& ship = Ships[slot];
        ship.shipClass = shipClass;
        FitShipFromClass(slot);
        ResetShipAI(slot);
        ship.leader = -1;
        ship.x = x;
        ship.y = y;
        ship.heading = 0.0f;
        ship.vx = ship.vy = ship.thrust = 0.0f;
        ship.jumpTimer = ship.speedLimit = ship.waitTimer = 0.0f;
        return slot;
    }

    // Frames until done() holds, at most kLongEnough; -1 when it never did.
    int RunUntil(const std::function<bool()>& done)
    {
        for (int frame = 1; frame <= kLongEnough; ++frame) {
            RunGameFrame();
            if (done()) return frame;
        }
        return -1;
    }

    // The ship's jump: it stays while fewer than the jump's ticks have passed
    // since its stamp (read before the frame, the tick count only grows) and
    // is gone from the system once they have.
    void ExpectJumpTakesItsTime(int16_t slot)
    {
        const ShipObject& ship = Ships[slot];
        const uint32_t jumpTicks = static_cast<uint32_t>(GetPlayerModeValue() / ShipClasses[ship.shipClass].hyperSpeed);
        for (int frame = 0; frame < kLongEnough && ship.active != 0; ++frame) {
            const uint32_t before = TickCount();
            const bool jumping = ship.aiBehaviour == kBehaviourHypJmp && ship.jumpTimer > 0.0f;
            RunGameFrame();
            // A jump that began within the frame began after before was read:
            // its time so far counts as none.
            if (jumping && ship.active != 0) {
                EXPECT_LT(static_cast<int32_t>(before - ship.jumpStartTick), static_cast<int32_t>(jumpTicks)) << frame;
            }
        }
        ASSERT_EQ(ship.active, 0);
        EXPECT_GE(TickCount() - ship.jumpStartTick, jumpTicks);
        EXPECT_EQ(ship.systemIndex, -1);
        EXPECT_EQ(ship.jumpTimer, 0.0f);
    }

private:
    int16_t savedSpool_ = 0;
};
