// The flight as the game runs it, for frame-by-frame tests: the sample
// universe built with the project, loaded as the game's loader reads it, a
// 16-bit sprite world of 800 x 600 off screen (the display-less window) with
// the default preferences (every ship detail drawn), the
// player's ship fresh in its character's start system, a fixed random seed,
// FrameStep 1.0 and the manual clock, so that every run of UpdateFrame takes
// the same course.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/data/Characters.h"
#include "game/data/DataFiles.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/ShipSprites.h"
#include "game/data/SpriteLoading.h"
#include "game/data/SpriteSetup.h"
#include "game/data/UniverseLoading.h"
#include "game/data/WorldReset.h"
#include "game/flow/FrameUpdate.h"
#include "game/flow/ScreenBounds.h"
#include "game/flow/GameLoop.h"
#include "game/flow/Preferences.h"
#include "game/player/KeyBindings.h"
#include "game/player/KeyLatches.h"
#include "game/player/LegalStatus.h"
#include "game/player/ShipState.h"
#include "game/player/Util.h"
#include "game/ships/Geometry.h"
#include "host/HostWindow.h"
#include "toolbox/Dialogs.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "platform/Ticks.h"
#include "sprites/SpriteWorld.h"
#include "tests/platform/SdlTestWindow.h"
#include "tests/support/KeyEvents.h"
#include "tests/support/TestClock.h"
#include "tests/support/SampleUniverseFiles.h"
#include "toolbox/EventServices.h"
#include "toolbox/Resources.h"

class FlightTest : public testing::Test {
protected:
    static constexpr uint32_t kSeed = 20240611;
    static constexpr int16_t kWidth = 800;
    static constexpr int16_t kHeight = 600;

    static void SetUpTestSuite()
    {
        MM_SetBudget(256u << 20);
        MM_Start();
        OpenTestWindow();
        MakeTrigTables();
    }
    void SetUp() override
    {
        clock_ = std::make_unique<ManualClock>();
        savedPrefs_ = Prefs;
        SetDefaultPrefs();
        OpenSampleUniverseFiles();
        ASSERT_EQ(SetDisplayMode(kWidth, kHeight, 16, kDisplayNotStored), 0);
        MainWindowRect = Rect{0, 0, kHeight, kWidth};
        InitArrays();
        CreateMainWindow();
        InitSpriteWorld();
        CreateOffscreenBuffers();
        InitColorConstants();
        ASSERT_NE(GameWorld, nullptr);
        RandomSeed = kSeed;
        InitObjects();
        LoadObjectData();
        LoadSprites();
        LoadShipSprites();
        ConfigureSprites();
        StartPlayer();
        SetDefaultKeys();
        LoadKeyBindings();
        for (int i = 0; i < static_cast<int>(FlightLatch::Count); ++i)
            KeyLatchState(static_cast<FlightLatch>(i)) = false;
        ResetFrameTiming();
        FrameStep = 1.0;
        // A message the flight brings up (the rescue's text, say) is closed
        // at once: its dialog would otherwise wait for a player.
        DialogHooks hooks{};
        hooks.idleMusic = [] { QueueKeyEvent(0x1C0D); };
        SetDialogHooks(&hooks);
    }
    void TearDown() override
    {
        SetDialogHooks(nullptr);
        ReleaseInput();
        DoCleanup();
        CloseDisplay();
        CloseAllResFiles();
        Prefs = savedPrefs_;
        clock_.reset();
    }

    // A new game's player of the first starting character, in space at rest.
    static void StartPlayer()
    {
        InitPlayer(true);
        InitLegalStatus(true);
        ApplyStartingCharacter(kCharacter, true);
    }

    // The current system's first stellar, -1 none.
    static int16_t FirstStellar()
    {
        for (int16_t i : SystemAt(GetCurrentSystem()).stellars) {
            if (i >= 0) return i;
        }
        return -1;
    }

    // A ship of the player's class in the slot, in play at rest beside the
    // player (offset dx, dy), heading up, whole, visible and alone.
    static ShipObject& PlaceBeside(int16_t slot, float dx, float dy)
    {
        ShipObject& ship = Ships[slot];
        ship.active = 1;
        ship.shipClass = Ships[0].shipClass;
        ship.systemIndex = Ships[0].systemIndex;
        ship.x = Ships[0].x + dx;
        ship.y = Ships[0].y + dy;
        ship.vx = ship.vy = 0.0f;
        ship.heading = 0.0f;
        ship.leader = -1;
        ship.armour = 100.0f;
        ship.shield = 100.0f;
        ship.fuel = 100.0f;
        ship.cloakLevel = 0.0f;
        ship.cloakDirection = 0;
        ship.jumpTimer = 0.0f;
        std::fill(std::begin(ship.cloakSight), std::end(ship.cloakSight), int16_t{-1});
        return ship;
    }

    // An unguided bolt of the sample's first weapon's graphic: no spread, no
    // sub-munitions, no flags.
    static WeaponType PlainWeapon()
    {
        WeaponType w = Weapons[0];
        w.guidance = -1;
        w.inaccuracy = 0;
        w.speed = 5.0f;
        w.lifetime = 40;
        w.flags = w.flags2 = w.flags3 = w.flags4 = 0;
        w.subType = -1;
        w.subCount = 0;
        w.subAngle = 0;
        w.subLimit = 0;
        w.ammoType = -1;
        w.mountKind = -1;
        w.particleCount = 0;
        w.period = 0;
        w.blastRadius = 0;
        w.explosionType = -1;
        w.turnRate = 0.0f;
        std::fill(std::begin(w.jamming), std::end(w.jamming), int16_t{0});
        return w;
    }

    static constexpr uint8_t kCharacter[] = "\012Freelancer";

    // Holds or lets go of a key by the game's key code (set-1 codes, the
    // extended keys from 96), through the pump's own message handling.
    void SetKey(int16_t code, bool down)
    {
        ASSERT_TRUE(SendKeyEvent(code, down)) << "no scan code gives key code " << code;
        if (down) held_.push_back(code);
    }
    // Moves the mouse to the window point and presses or releases the left
    // button there.
    void SetMouse(int32_t x, int32_t y, bool down)
    {
        HostEvent move;
        move.message = HostMessage::MouseMove;
        move.x = x;
        move.y = y;
        HandleInputMessage(move);
        HostEvent button;
        button.message = down ? HostMessage::ButtonDown : HostMessage::ButtonUp;
        button.button = kMouseLeft;
        button.x = x;
        button.y = y;
        HandleInputMessage(button);
    }
    void ReleaseInput()
    {
        for (int16_t code : held_) SetKey(code, false);
        held_.clear();
        SetMouse(0, 0, false);
        MouseClickBits = 0;
    }

    // The manual clock moved on by ms. The tick thread keeps the tick count
    // and meets the jump a moment later (on a loaded machine in the middle of
    // a case): wait until it has.
    void AdvanceTicks(uint64_t ms)
    {
        const uint32_t before = TickCount();
        const uint32_t ticks = static_cast<uint32_t>(ms * 60 / 1000);
        clock_->Advance(ms);
        for (int i = 0; i < 500 && TickCount() - before < ticks; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GE(TickCount() - before, ticks);
    }

    // One pass of the game: collisions are tested only when the sprite
    // world's tick is due, as it is every pass at the game's frame rate.
    void RunGameFrame()
    {
        GameWorld->tickDue = 1;
        ThirdFrame = FrameCounterModulo(3) == 0;
        UpdateFrame(true);
        AdvanceFrameCounter(DateTimeRec{});
        clock_->Advance(33);
    }

    std::vector<int16_t> held_;

    std::unique_ptr<ManualClock> clock_;
    Preferences savedPrefs_{};
};
