// The title music's score (data/music/*.score) and its rendering: a few
// synthesised voices, each a line of notes, mixed to 16-bit stereo. The same
// score always renders to the same frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class Wave { Sine, Triangle, Square, Saw };

struct ScoreNote {
    int32_t key;  // MIDI-style: 69 is A4 at 440 Hz; -1 is a rest
    double beats;
};

struct ScoreVoice {
    std::string name;
    Wave wave;
    double volume;   // 0..1
    double attack;   // seconds
    double release;  // seconds
    double pan;      // -1 left .. 1 right
    std::vector<ScoreNote> notes;
};

struct Score {
    uint32_t rate = 0;
    double tempo = 0;  // beats a minute
    std::vector<ScoreVoice> voices;
};

// False with a line's number and reason in error when the text is not a score.
bool ParseScore(const std::string& text, Score* score, std::string* error);
// The rendered length in frames: the longest voice and its last release.
uint32_t ScoreFrames(const Score& score);
// Left and right samples, ScoreFrames(score) frames.
std::vector<int16_t> RenderScore(const Score& score);
