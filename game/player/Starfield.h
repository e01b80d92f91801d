// The background stars of the flight view: up to 20 stars scattered around
// the player, each drifting with a depth of its own. Game thread only.
#pragma once

// The stars placed anew around the player: 20 per 600 pixels of the world's
// height (truncated), at most the table's 20, none when the star sprite has no frames;
// the entries past them are hidden. A system with negative obscurity has no
// stars.
void InitStarfield();
// Every star hidden.
void ClearStarfield();
// Every shown star with a depth above 0 moves by (-dx, -dy) times its depth.
void ScrollStarfield(float dx, float dy);
