/*
 * Turns score text into 16-bit stereo samples in two steps. ParseScore reads the text line by line
 * into a Score, keeps notes in the order written and stops with a reason at the first bad line.
 * RenderScore then sizes a floating-point mix with ScoreFrames, lets RenderVoice add the voices to
 * it one after another, and converts the sum to integers at the end. Parsing has to succeed before
 * rendering, because the frame arithmetic divides by the tempo that ParseScore checks.
 */
#include "tools/musicbuild/Score.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kChannels = 2;

bool Fail(std::string* error, int line, const std::string& reason)
{
    *error = "line " + std::to_string(line) + ": " + reason;
    return false;
}

bool ParseWave(const std::string& word, Wave* wave)
{
    static const std::pair<const char*, Wave> kWaves[] = {
        {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw}};
    for (const auto& [name, value] : kWaves) {
        if (word == name) {
            *wave = value;
            return true;
        }
    }
    return false;
}

// "C4", "F#3", "Bb5" or "r", each followed by "/beats".
bool ParseNote(const std::string& word, ScoreNote* note)
{
    const size_t slash = word.find('/');
    if (slash == std::string::npos) return false;
    std::istringstream beats(word.substr(slash + 1));
    // The number must use up the whole word, which is what eof tests: "1.5" passes, "1.5x" does
    // not.
    if (!(beats >> note->beats) || note->beats <= 0 || !beats.eof()) return false;
    const std::string pitch = word.substr(0, slash);
    if (pitch == "r") {
        note->key = -1;
        return true;
    }
    // Semitones above C, since octaves start at C although the letters are indexed from A.
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (pitch.empty() || pitch[0] < 'A' || pitch[0] > 'G') return false;
    int key = kSteps[pitch[0] - 'A'];
    size_t at = 1;
    if (at < pitch.size() && (pitch[at] == '#' || pitch[at] == 'b')) key += pitch[at++] == '#' ? 1 : -1;
    if (at + 1 != pitch.size() || pitch[at] < '0' || pitch[at] > '8') return false;
    // C0 is key 12, hence the extra octave: Bb5 gives 11 - 1 + 6 * 12 = 82. The lowest pitch, Cb0,
    // is 11, so none can be taken for the -1 of a rest.
    note->key = key + (pitch[at] - '0' + 1) * 12;
    return true;
}

ScoreVoice* FindVoice(Score* score, const std::string& name)
{
    for (ScoreVoice& voice : score->voices) {
        if (voice.name == name) return &voice;
    }
    return nullptr;
}

double Oscillator(Wave wave, double phase)  // phase in 0..1
{
    switch (wave) {
        case Wave::Sine: return std::sin(2 * std::numbers::pi * phase);
        // Climbs from -1 at phase 0 to 1 at phase 0.5 and back down, so the two halves meet
        // without a jump.
        case Wave::Triangle: return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
        case Wave::Square: return phase < 0.5 ? 1.0 : -1.0;
        case Wave::Saw: return 2 * phase - 1;
    }
    return 0;
}

// At tempo 120 and rate 22050 one beat lasts half a second, which is 11025 frames.
uint32_t FramesOf(const Score& score, double beats)
{
    return static_cast<uint32_t>(std::lround(beats * 60.0 / score.tempo * score.rate));
}

void RenderVoice(const Score& score, const ScoreVoice& voice, std::vector<double>& mix)
{
    // A centred voice (pan 0) puts half its volume on each side; pan -1 puts the full volume on
    // the left and none on the right.
    const double leftGain = voice.volume * (1 - voice.pan) / 2;
    const double rightGain = voice.volume * (1 + voice.pan) / 2;
    // At least one frame, because the envelope divides by both lengths and a score may give 0
    // seconds.
    const uint32_t attack = std::max<uint32_t>(1, static_cast<uint32_t>(voice.attack * score.rate));
    const uint32_t release = std::max<uint32_t>(1, static_cast<uint32_t>(voice.release * score.rate));
    double beat = 0;
    for (const ScoreNote& note : voice.notes) {
        // Start and end are both rounded from the running total of beats, not from the note's own
        // length, so rounding errors do not pile up and each note starts where the one before
        // ended.
        const uint32_t start = FramesOf(score, beat);
        beat += note.beats;
        if (note.key < 0) continue;
        const uint32_t held = FramesOf(score, beat) - start;
        const double hertz = 440.0 * std::pow(2.0, (note.key - 69) / 12.0);
        for (uint32_t i = 0; i < held + release; ++i) {
            double envelope = std::min(1.0, static_cast<double>(i) / attack);
            // The release multiplies the attack ramp instead of replacing it, so a note held for
            // less than its attack still fades without a jump. The tail sounds on under the next
            // note.
            if (i >= held) envelope *= 1.0 - static_cast<double>(i - held) / release;
            const double phase = std::fmod(hertz * i / score.rate, 1.0);
            const double value = Oscillator(voice.wave, phase) * envelope;
            mix[(start + i) * kChannels] += value * leftGain;
            mix[(start + i) * kChannels + 1] += value * rightGain;
        }
    }
}

}  // namespace

bool ParseScore(const std::string& text, Score* score, std::string* error)
{
    *score = Score{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string head;
        if (!(words >> head)) continue;
        if (head == "rate") {
            if (!(words >> score->rate) || score->rate < 8000 || score->rate > 48000)
                return Fail(error, number, "rate must be 8000..48000");
        } else if (head == "tempo") {
            if (!(words >> score->tempo) || score->tempo < 20 || score->tempo > 400)
                return Fail(error, number, "tempo must be 20..400");
        } else if (head == "voice") {
            ScoreVoice voice;
            std::string wave;
            if (!(words >> voice.name >> wave >> voice.volume >> voice.attack >> voice.release >> voice.pan) ||
                !ParseWave(wave, &voice.wave) || voice.volume < 0 || voice.volume > 1 || voice.attack < 0 ||
                voice.release < 0 || voice.pan < -1 || voice.pan > 1)
                return Fail(error, number, "voice <name> <wave> <volume> <attack> <release> <pan>");
            if (FindVoice(score, voice.name) != nullptr) return Fail(error, number, "voice named twice");
            score->voices.push_back(voice);
        } else if (head.back() == ':') {
            // The voice line must come before its notes. The pointer stays valid here because no
            // voice is added while the notes are read; further lines for the same voice append to
            // it.
            ScoreVoice* voice = FindVoice(score, head.substr(0, head.size() - 1));
            if (voice == nullptr) return Fail(error, number, "notes for an unknown voice");
            for (std::string word; words >> word;) {
                ScoreNote note{};
                if (!ParseNote(word, &note)) return Fail(error, number, "not a note: " + word);
                voice->notes.push_back(note);
            }
        } else {
            return Fail(error, number, "unknown line: " + head);
        }
    }
    // Zero is what Score starts with, so it means the line never appeared.
    if (score->rate == 0 || score->tempo == 0) return Fail(error, number, "rate and tempo are needed");
    return true;
}

uint32_t ScoreFrames(const Score& score)
{
    uint32_t frames = 0;
    for (const ScoreVoice& voice : score.voices) {
        double beats = 0;
        for (const ScoreNote& note : voice.notes) beats += note.beats;
        // Must match the release length in RenderVoice, which writes this many frames past the
        // last note without checking the size of the mix.
        const uint32_t release = std::max<uint32_t>(1, static_cast<uint32_t>(voice.release * score.rate));
        frames = std::max(frames, FramesOf(score, beats) + release);
    }
    return frames;
}

std::vector<int16_t> RenderScore(const Score& score)
{
    const uint32_t frames = ScoreFrames(score);
    std::vector<double> mix(static_cast<size_t>(frames) * kChannels, 0.0);
    for (const ScoreVoice& voice : score.voices) RenderVoice(score, voice, mix);
    std::vector<int16_t> samples(mix.size());
    // Voices add up and can pass 1.0, so the sum is clamped before scaling; without that the cast
    // to 16 bits would wrap. The range is -32767 to 32767.
    for (size_t i = 0; i < mix.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32767));
    return samples;
}
