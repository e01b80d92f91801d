// Movies: full-screen story and landing movies, and the shipyard's looping
// preview of a ship class. Files are looked up in "Halcyra Plug-ins" first,
// then in "Halcyra Files"; one that is missing or cannot be played is skipped
// as if it had ended. With movies switched off in the preferences nothing is
// opened. Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/Dialogs.h"
#include "toolbox/QuickDraw.h"

// The movie of the given name (length-prefixed) played centred in the window
// until it ends or the player skips it.
void PlayMovieFullScreen(const uint8_t* name, bool doubleSize, bool fade);
// The description record loaded; when it names a movie, that movie played
// full screen with the record's double-size and fade flags.
void PlayDescMovie(int16_t descId);
// Whether the description loaded last names a movie that plays after its
// text (flag 0x1) or before it, with movies on.
bool DescMovieWanted(bool afterText);
// The description loaded last's movie, full screen with its flags.
void PlayLoadedDescMovie();

// The looping preview in a rectangle of the dialog; an open preview is closed
// first.
void PlayShipMovie(DialogRecord* dialog, const uint8_t* name, const Rect& where);
// The preview's next frames drawn; nothing without one.
void ServiceShipMovie();
// The preview's current frame copied into its rectangle of the dialog's
// port; false without a preview.
bool ShowShipMovieFrame();
void CloseShipMovie();
