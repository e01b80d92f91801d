// The shipyard's preview: a ship class's movie looping in a rectangle of the
// dialog, given time by the dialog's filter.
#include "game/flow/Preferences.h"
#include "game/player/SoundPlay.h"
#include "game/screens/MovieParts.h"
#include "game/screens/Movies.h"
#include "platform/Ticks.h"
#include "toolbox/Present.h"

#include "platform/Forbidden.h"

namespace {

struct ShipMovieState {
    PlatformMovie* movie = nullptr;
    DialogRecord* dialog = nullptr;
    MovieCanvas canvas;
    uint32_t startTicks = 0;
};

ShipMovieState ShipMovie;

void StartFromTheTop()
{
    Platform_GoToMovieStart(ShipMovie.movie);
    ShipMovie.startTicks = TickCount();
}

}  // namespace

void PlayShipMovie(DialogRecord* dialog, const uint8_t* name, const Rect& where)
{
    if (Prefs.moviesOff != 0) return;
    CloseShipMovie();
    if (dialog == nullptr || !NewMovieCanvas(&ShipMovie.canvas, where)) return;
    ShipMovie.movie = OpenNamedMovie(name);
    if (ShipMovie.movie == nullptr) {
        DisposeMovieCanvas(&ShipMovie.canvas);
        return;
    }
    ShipMovie.dialog = dialog;
    StartFromTheTop();
    Platform_SetMovieVolume(ShipMovie.movie, EffectsVolume);
    Platform_StartMovie(ShipMovie.movie);
}

void ServiceShipMovie()
{
    if (ShipMovie.movie == nullptr) return;
    DrawMovieCanvas(ShipMovie.movie, MovieTimeSince(ShipMovie.startTicks), &ShipMovie.canvas);
    // Looping: once the last frame has had its time the first one comes again.
    if (Platform_IsMovieDone(ShipMovie.movie)) {
        StartFromTheTop();
        DrawMovieCanvas(ShipMovie.movie, 0, &ShipMovie.canvas);
    }
    // Redrawing the dialogs repaints the preview's item: the frame goes over it.
    const bool held = PresentHold;
    PresentHold = true;
    RedrawDialogs(true);
    PresentHold = held;
    ShowShipMovieFrame();
    ShowDialogBuffer(ShipMovie.dialog);
}

bool ShowShipMovieFrame()
{
    if (ShipMovie.movie == nullptr) return false;
    ShowMovieCanvas(ShipMovie.canvas, GetDialogPort(ShipMovie.dialog));
    return true;
}

void CloseShipMovie()
{
    if (ShipMovie.movie == nullptr && ShipMovie.canvas.port == nullptr) return;
    Platform_DisposeMovie(ShipMovie.movie);
    DisposeMovieCanvas(&ShipMovie.canvas);
    ShipMovie = ShipMovieState{};
}
