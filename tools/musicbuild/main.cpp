// musicbuild <output.mp3> <score>: renders the score and encodes it.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "host/mp3/HostMp3.h"
#include "tools/musicbuild/Score.h"

#include "platform/Forbidden.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: musicbuild <output.mp3> <score>\n", stderr);
        return 2;
    }
    std::ifstream input(argv[2], std::ios::binary);
    std::ostringstream text;
    text << input.rdbuf();
    Score score;
    std::string error;
    // A file that could not be opened is never parsed, so error is still empty then and the
    // message below supplies its own reason.
    if (!input || !ParseScore(text.str(), &score, &error)) {
        std::fprintf(stderr, "musicbuild: %s: %s\n", argv[2], input ? error.c_str() : "cannot be read");
        return 1;
    }
    const std::vector<int16_t> frames = RenderScore(score);
    std::vector<uint8_t> mp3;
    // The length is passed in frames, not samples; the vector holds two samples for each frame.
    if (!HostMp3_Encode(frames.data(), ScoreFrames(score), score.rate, &mp3)) {
        std::fputs("musicbuild: the encoder refused the music\n", stderr);
        return 1;
    }
    // Opened only after encoding has succeeded, because trunc would otherwise destroy an earlier
    // output on a bad score.
    std::ofstream output(argv[1], std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(mp3.data()), static_cast<std::streamsize>(mp3.size()));
    // Closing flushes the buffer, so the check below also catches late write errors.
    output.close();
    if (!output) {
        std::fprintf(stderr, "musicbuild: %s cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
