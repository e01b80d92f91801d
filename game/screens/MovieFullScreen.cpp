// Full-screen story and landing movies: centred in the window until they end
// or the player skips them.
#include "game/flow/Preferences.h"
#include "game/player/Fades.h"
#include "game/player/GameCursor.h"
#include "game/player/KeyTests.h"
#include "game/player/SoundPlay.h"
#include "game/screens/MovieParts.h"
#include "game/screens/Movies.h"
#include "platform/Events.h"
#include "platform/Ticks.h"
#include "toolbox/Description.h"
#include "toolbox/EventServices.h"
#include "toolbox/Ports.h"
#include "toolbox/Present.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kSpaceKey = 57;
constexpr int16_t kReturnKey = 28;
constexpr int16_t kKeypadEnterKey = 106;
constexpr uint32_t kPassTicks = 2;
constexpr uint16_t kMovieAfterText = 0x1;
constexpr uint16_t kMovieDoubleSize = 0x2;
constexpr uint16_t kMovieFade = 0x4;
constexpr int32_t kDescriptionTextSize = 2048;

bool SkipAsked()
{
    // These read the present state, not queued events, so a key already held when the movie starts
    // skips it too.
    return Button() != 0 || IsKeyDown(kSpaceKey) || IsKeyDown(kReturnKey) || IsKeyDown(kKeypadEnterKey);
}

// Plays until the movie has ended or the player skips it. Every new frame is
// copied to the window and presented.
void RunMovie(PlatformMovie* movie, MovieCanvas* canvas)
{
    Platform_GoToMovieStart(movie);
    Platform_SetMovieVolume(movie, EffectsVolume);
    Platform_StartMovie(movie);
    // Read after the movie is started, so frame times count from the start of play.
    const uint32_t start = TickCount();
    for (;;) {
        if (DrawMovieCanvas(movie, MovieTimeSince(start), canvas)) {
            ShowMovieCanvas(*canvas, &GameWindowPort);
            PresentScreen();
        }
        // Tested after drawing, so a frame that came due on the last pass is still shown.
        if (Platform_IsMovieDone(movie)) break;
        PumpMessages();
        if (SkipAsked()) {
            // Drops the click or key that skipped the movie, so that the next screen does not take
            // it as its own.
            FlushEvents(0, 0);
            break;
        }
        WaitFrameTicks(kPassTicks);
    }
    Platform_StopMovie(movie);
}

}  // namespace

void PlayMovieFullScreen(const uint8_t* name, bool doubleSize, bool fade)
{
    if (Prefs.moviesOff != 0) return;
    PlatformMovie* movie = OpenNamedMovie(name);
    // Nothing has been faded or hidden yet, so a missing movie leaves the screen as it was.
    if (movie == nullptr) return;
    if (fade) {
        FadeOut();
        HideGameCursor();
    }
    int32_t width = 0;
    int32_t height = 0;
    Platform_GetMovieNaturalSize(movie, &width, &height);
    const Rect screen = GetPortBounds(&GameWindowPort);
    const Rect box = FullScreenMovieBox(width, height, doubleSize, RectWidth(screen), RectHeight(screen));
    MovieCanvas canvas;
    // FrameRect below draws into the current port, which must be the window.
    SetPort(&GameWindowPort);
    if (NewMovieCanvas(&canvas, box)) {
        Rect frame = box;
        // A negative inset grows the rectangle, so the line lies just outside the picture: 10 to
        // 50 becomes 9 to 51. Where the movie fills the window the line falls outside it.
        InsetRect(&frame, -1, -1);
        FrameRect(&frame);
        // The screen comes back only once the border is drawn.
        if (fade) FadeIn();
        RunMovie(movie, &canvas);
    }
    // Outside the canvas test, so the cursor hidden above returns even when no canvas could be
    // made.
    if (fade) {
        FadeOut();
        ShowGameCursor();
    }
    Platform_DisposeMovie(movie);
    DisposeMovieCanvas(&canvas);
    SetPort(&GameWindowPort);
    const RGBColor black{0, 0, 0};
    RGBForeColor(&black);
    RedrawBehindDialogs(true);
}

void PlayDescMovie(int16_t descId)
{
    // The text itself is not used; loading it is what sets DescMovieName and DescFlags.
    char text[kDescriptionTextSize];
    LoadDescription(text, sizeof text, descId);
    if (DescMovieName[0] == 0) return;
    PlayLoadedDescMovie();
}

bool DescMovieWanted(bool afterText)
{
    // The flag has to agree with the moment asked about: with 0x1 set the answer is yes only for
    // afterText true, with it clear only for false.
    return Prefs.moviesOff == 0 && DescMovieName[0] > 0 && ((DescFlags & kMovieAfterText) != 0) == afterText;
}

void PlayLoadedDescMovie()
{
    // Name and flags are globals of the last load, so play the movie before loading another
    // description.
    PlayMovieFullScreen(DescMovieName, (DescFlags & kMovieDoubleSize) != 0, (DescFlags & kMovieFade) != 0);
}
