// moviebuild <output.avi>: draws and synthesises the sample landing movie and
// encodes it.
#include <cstdio>

#include "host/movie/HostMovieWriter.h"
#include "tools/moviebuild/LandingScene.h"

#include "platform/Forbidden.h"

// Exits with 2 for wrong usage and 1 when the movie cannot be written, so a calling script can
// tell them apart.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: moviebuild <output.avi>\n", stderr);
        return 2;
    }
    const std::vector<uint8_t> pictures = DrawLandingPictures();
    const std::vector<int16_t> sound = SynthesiseLandingSound();
    // The source is given pointers into both vectors, which therefore have to live until the write
    // returns. Sound is counted in frames of two samples, hence the halved size.
    const MovieSource source{kSceneWidth,
                             kSceneHeight,
                             kScenePicturesPerSecond,
                             kScenePictureCount,
                             pictures.data(),
                             kSceneSoundRate,
                             static_cast<uint32_t>(sound.size() / 2),
                             sound.data()};
    if (!HostMovieWriter_Write(argv[1], source)) {
        std::fprintf(stderr, "moviebuild: %s cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
