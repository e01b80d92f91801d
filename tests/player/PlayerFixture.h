// The flight fixture with the player's command sounds audible to the test:
// the mixer open without a device and a short sample of its own behind each
// of snd 150..154, so that a test can ask which answer a command gave. The
// ships of the sample system are cleared away, so each test places its own.
#pragma once

#include <gtest/gtest.h>

#include "game/data/GameSounds.h"
#include "game/player/KeyBindings.h"
#include "game/player/KeyLatches.h"
#include "game/player/SoundPlay.h"
#include "tests/ships/FlightFixture.h"
#include "tests/sound/SoundTestSamples.h"

class PlayerTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        ASSERT_EQ(Sound_OpenWithoutDevice(16, 22050u << 16), 0);
        EffectsVolume = 256;
        for (SoundSample*& sound : EffectSounds) sound = MakeTestSample(std::vector<uint8_t>(4096, 7), 22050);
        for (int16_t k = 1; k < kShipSlots; ++k) Ships[k].active = 0;
    }
    void TearDown() override
    {
        FlightTest::TearDown();  // its clean-up frees the samples
        Sound_Close();
    }

    // Whether snd id (150..154) was played and is still sounding; the mixer
    // is then silenced for the next question.
    static bool Played(int16_t id)
    {
        const bool playing = Sound_CountPlaying(EffectSounds[id - 150]) > 0;
        Sound_Stop(kSoundAllVoices);
        return playing;
    }

    // One frame of the handler step with the key down, then one with it up,
    // so that the next press acts again.
    template <typename Step>
    void Press(std::initializer_list<int16_t> codes, Step step)
    {
        for (int16_t code : codes) SetKey(code, true);
        step();
        for (int16_t code : codes) SetKey(code, false);
        held_.clear();
        step();
    }
};
