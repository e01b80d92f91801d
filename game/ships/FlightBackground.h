// The flight view's background objects, drawn once per frame: the stars, the
// cargo boxes and the asteroids. Game thread only.
#pragma once

// The stars shown at the current system's haze level; a star that has left
// the view by more than twice its size comes back in on the far side.
void DrawStarfield();
// The boxes drift, spin and fade; a box whose life has run out is freed.
void DrawCargoBoxes();
// The asteroids drift and spin; an asteroid that leaves the view is freed
// for the field to bring a new one.
void DrawAsteroids();

// Set by DrawCargoBoxes while a collectable box is in play: ships then
// collide with boxes.
extern bool CargoBoxesPresent;
